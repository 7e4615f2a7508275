#include "exchange/upload/PosliDataForm.h"

#include "core/datamodule/DataModule1.h"

TPosliDataForm* PosliDataForm = nullptr;

TPosliDataForm::TPosliDataForm(QWidget* parent) : lcl::TForm(parent) {
    SetCaption("Odesílání dat");
    OnShow = [this] { FormShow(); };
}

void TPosliDataForm::FormShow() {
    if (DataModule1 != nullptr) DataModule1->PosledniOkno = Handle();
}
