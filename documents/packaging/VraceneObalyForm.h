// Returned-packaging entry (Vrácené obaly); a shell with its caption until its screen is built.
#pragma once

#include "platform/lcl/Forms.h"

class TVraceneObalyForm : public lcl::TForm {
    Q_OBJECT

  public:
    explicit TVraceneObalyForm(QWidget* parent = nullptr);

    void FormShow();
};

extern TVraceneObalyForm* VraceneObalyForm;
