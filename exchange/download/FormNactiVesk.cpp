#include "exchange/download/FormNactiVesk.h"

#include "core/datamodule/DataModule1.h"

TFormNactiVesk* FormNactiVesk = nullptr;

TFormNactiVesk::TFormNactiVesk(QWidget* parent) : lcl::TForm(parent) {
    SetCaption("Načtení veskodky");
    OnShow = [this] { FormShow(); };
}

void TFormNactiVesk::FormShow() {
    if (DataModule1 != nullptr) DataModule1->PosledniOkno = Handle();
}
