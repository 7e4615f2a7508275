#include "exchange/transfers/PrenosForm.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "core/datamodule/DataModule1.h"

TPrenosForm* PrenosForm = nullptr;

TPrenosForm::TPrenosForm(QWidget* parent) : lcl::TForm(parent) {
    SetCaption("Přenosy");
    auto* layout = new QVBoxLayout(this);
    Button2 = new QPushButton(QStringLiteral("Odeslat data"), this);
    Button2->setObjectName("Button2");
    layout->addWidget(Button2);
    OnShow = [this] { FormShow(); };
}

void TPrenosForm::FormShow() {
    if (DataModule1 != nullptr) DataModule1->PosledniOkno = Handle();
}
