#include "documents/menu/DetailDoklForm.h"

#include "core/datamodule/DataModule1.h"

TDetailDoklForm* DetailDoklForm = nullptr;

TDetailDoklForm::TDetailDoklForm(QWidget* parent) : lcl::TForm(parent) {
    SetCaption("Detail dokladu");
    OnShow = [this] { FormShow(); };
}

void TDetailDoklForm::FormShow() {
    if (DataModule1 != nullptr) DataModule1->PosledniOkno = Handle();
}
