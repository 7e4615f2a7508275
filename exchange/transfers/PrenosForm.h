// Transfers menu (Přenosy); a shell with its caption until its screen is built.
#pragma once

#include "platform/lcl/Forms.h"

class QPushButton;

class TPrenosForm : public lcl::TForm {
    Q_OBJECT

  public:
    explicit TPrenosForm(QWidget* parent = nullptr);

    void FormShow();

    QPushButton* Button2;  // "Odeslat data"
};

extern TPrenosForm* PrenosForm;
