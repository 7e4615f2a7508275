// Connection-settings dialog (Načtení nastavení); a shell with its caption until its screen is
// built.
#pragma once

#include "platform/lcl/Forms.h"

class TNactiNastavForm : public lcl::TForm {
    Q_OBJECT

  public:
    explicit TNactiNastavForm(QWidget* parent = nullptr);

    void FormShow();
};

extern TNactiNastavForm* NactiNastavForm;
