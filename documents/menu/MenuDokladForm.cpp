#include "documents/menu/MenuDokladForm.h"

#include "core/datamodule/DataModule1.h"

TMenuDokladForm* MenuDokladForm = nullptr;

TMenuDokladForm::TMenuDokladForm(QWidget* parent) : lcl::TForm(parent) {
    SetCaption("Menu dokladu");
    OnShow = [this] { FormShow(); };
}

void TMenuDokladForm::FormShow() {
    if (DataModule1 != nullptr) DataModule1->PosledniOkno = Handle();
}
