#include "exchange/settings/NactiNastavForm.h"

#include "core/datamodule/DataModule1.h"

TNactiNastavForm* NactiNastavForm = nullptr;

TNactiNastavForm::TNactiNastavForm(QWidget* parent) : lcl::TForm(parent) {
    SetCaption("Načtení nastavení");
    OnShow = [this] { FormShow(); };
}

void TNactiNastavForm::FormShow() {
    if (DataModule1 != nullptr) DataModule1->PosledniOkno = Handle();
}
