// Read-only document detail (Detail dokladu); a shell with its caption until its screen is built.
#pragma once

#include "platform/lcl/Forms.h"

class TDetailDoklForm : public lcl::TForm {
    Q_OBJECT

  public:
    explicit TDetailDoklForm(QWidget* parent = nullptr);

    void FormShow();
};

extern TDetailDoklForm* DetailDoklForm;
