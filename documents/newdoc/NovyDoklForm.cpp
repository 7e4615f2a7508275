#include "documents/newdoc/NovyDoklForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/datamodule/DataModule1.h"

TNovyDoklForm* NovyDoklForm = nullptr;

TNovyDoklForm::TNovyDoklForm(QWidget* parent) : lcl::TForm(parent) {
    SetCaption("Nový doklad");
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label12 = new QLabel(QStringLiteral("Částka:"), this);
    Label12->setObjectName("Label12");
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName("Edit3");
    layout->addWidget(Label1);
    layout->addWidget(Label12);
    layout->addWidget(Edit3);
    OnShow = [this] { FormShow(); };
}

void TNovyDoklForm::FormShow() {
    if (DataModule1 != nullptr) DataModule1->PosledniOkno = Handle();
}
