#include "documents/cash/PrijemHotForm.h"

#include "core/datamodule/DataModule1.h"

TPrijemHotForm* PrijemHotForm = nullptr;

TPrijemHotForm::TPrijemHotForm(QWidget* parent) : lcl::TForm(parent) {
    SetCaption("Příjem hotovosti");
    OnShow = [this] { FormShow(); };
}

void TPrijemHotForm::FormShow() {
    if (DataModule1 != nullptr) DataModule1->PosledniOkno = Handle();
}
