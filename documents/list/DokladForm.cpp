#include "documents/list/DokladForm.h"

#include "core/datamodule/DataModule1.h"

TDokladForm* DokladForm = nullptr;

TDokladForm::TDokladForm(QWidget* parent) : lcl::TForm(parent) {
    SetCaption("Doklady");
    OnShow = [this] { FormShow(); };
}

void TDokladForm::FormShow() {
    if (DataModule1 != nullptr) DataModule1->PosledniOkno = Handle();
}
