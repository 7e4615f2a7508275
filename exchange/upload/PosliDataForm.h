// Upload dialog (Odesílání dat); a shell with its caption until its screen is built.
#pragma once

#include "platform/lcl/Forms.h"

class TPosliDataForm : public lcl::TForm {
    Q_OBJECT

  public:
    explicit TPosliDataForm(QWidget* parent = nullptr);

    void FormShow();
};

extern TPosliDataForm* PosliDataForm;
