#include "documents/packaging/ObaloveKontoForm.h"

#include "core/datamodule/DataModule1.h"

TObaloveKontoForm* ObaloveKontoForm = nullptr;

TObaloveKontoForm::TObaloveKontoForm(QWidget* parent) : lcl::TForm(parent) {
    SetCaption("Obalové konto");
    OnShow = [this] { FormShow(); };
}

void TObaloveKontoForm::FormShow() {
    if (DataModule1 != nullptr) DataModule1->PosledniOkno = Handle();
}
