#include "core/app/StartPGM.h"

#include "core/datamodule/DataModule1.h"
#include "ui_StartPGM.h"

TfmStartPGM* fmStartPGM = nullptr;

// The picture lives in the core library's resources, which a static library must register
// (outside any namespace, as the resource's registration function is global).
static void RegisterSplashPicture() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(StartPGM);
        return true;
    }();
    (void)registered;
}

TfmStartPGM::TfmStartPGM(QWidget* parent) : lcl::TForm(parent), ui_(new Ui::TfmStartPGM) {
    RegisterSplashPicture();
    ui_->setupUi(this);
    SetAlign(lcl::TAlign::alClient);
    Image1 = ui_->Image1;
    Label1 = ui_->Label1;
    Label2 = ui_->Label2;
    OnShow = [this] { FormShow(); };
    FormCreate();
}

TfmStartPGM::~TfmStartPGM() = default;

void TfmStartPGM::FormCreate() {
    if (DataModule1 != nullptr) DataModule1->NastavFormular(this);
    Label1->setText(QStringLiteral("Veskodky 1.16"));
}

void TfmStartPGM::FormShow() {
    if (DataModule1 != nullptr) DataModule1->PosledniOkno = Handle();
}
