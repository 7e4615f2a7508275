// Cash receipt for a document (Příjem hotovosti); a shell with its caption until its screen is
// built.
#pragma once

#include "platform/lcl/Forms.h"

class TPrijemHotForm : public lcl::TForm {
    Q_OBJECT

  public:
    explicit TPrijemHotForm(QWidget* parent = nullptr);

    void FormShow();
};

extern TPrijemHotForm* PrijemHotForm;
