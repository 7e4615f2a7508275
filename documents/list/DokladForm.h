// Document list (Doklady); a shell with its caption until its screen is built.
#pragma once

#include "platform/lcl/Forms.h"

class TDokladForm : public lcl::TForm {
    Q_OBJECT

  public:
    explicit TDokladForm(QWidget* parent = nullptr);

    void FormShow();
};

extern TDokladForm* DokladForm;
