// Customer's packaging account (Obalové konto); a shell with its caption until its screen is built.
#pragma once

#include "platform/lcl/Forms.h"

class TObaloveKontoForm : public lcl::TForm {
    Q_OBJECT

  public:
    explicit TObaloveKontoForm(QWidget* parent = nullptr);

    void FormShow();
};

extern TObaloveKontoForm* ObaloveKontoForm;
