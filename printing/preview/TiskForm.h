// Print preview (Náhled sestavy); a shell with its caption until its screen is built.
#pragma once

#include "platform/lcl/Forms.h"

class TTiskForm : public lcl::TForm {
    Q_OBJECT

  public:
    explicit TTiskForm(QWidget* parent = nullptr);

    void FormShow();
};

extern TTiskForm* TiskForm;
