#include "printing/preview/TiskForm.h"

#include "core/datamodule/DataModule1.h"

TTiskForm* TiskForm = nullptr;

TTiskForm::TTiskForm(QWidget* parent) : lcl::TForm(parent) {
    SetCaption("Náhled sestavy");
    OnShow = [this] { FormShow(); };
}

void TTiskForm::FormShow() {
    if (DataModule1 != nullptr) DataModule1->PosledniOkno = Handle();
}
