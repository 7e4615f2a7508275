// Delivery-note download dialog (Načtení veskodky); a shell with its caption until its screen is
// built.
#pragma once

#include "platform/lcl/Forms.h"

class TFormNactiVesk : public lcl::TForm {
    Q_OBJECT

  public:
    explicit TFormNactiVesk(QWidget* parent = nullptr);

    void FormShow();
};

extern TFormNactiVesk* FormNactiVesk;
