#include "documents/packaging/VraceneObalyForm.h"

#include "core/datamodule/DataModule1.h"

TVraceneObalyForm* VraceneObalyForm = nullptr;

TVraceneObalyForm::TVraceneObalyForm(QWidget* parent) : lcl::TForm(parent) {
    SetCaption("Vrácené obaly");
    OnShow = [this] { FormShow(); };
}

void TVraceneObalyForm::FormShow() {
    if (DataModule1 != nullptr) DataModule1->PosledniOkno = Handle();
}
