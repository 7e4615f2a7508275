// Document menu (Menu dokladu); a shell with its caption until its screen is built.
#pragma once

#include "platform/lcl/Forms.h"

class TMenuDokladForm : public lcl::TForm {
    Q_OBJECT

  public:
    explicit TMenuDokladForm(QWidget* parent = nullptr);

    void FormShow();
};

extern TMenuDokladForm* MenuDokladForm;
