/*
 * The transfers menu passes control to three other forms through their global pointers and does
 * nothing when a form does not exist. Before the settings dialog is shown, its five fields are
 * cleared and refilled from the ini's Connect section, and its "Start" button, which an earlier
 * download may have left disabled, is enabled again.
 */
#include "exchange/transfers/PrenosForm.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/app/ZobrazeniFormulare.h"
#include "core/datamodule/DataModule1.h"
#include "core/forms/KlavesyMenu.h"
#include "core/settings/ChraneneHeslo.h"
#include "core/settings/Pripojeni.h"
#include "exchange/download/FormNactiVesk.h"
#include "exchange/settings/NactiNastavForm.h"
#include "exchange/upload/PosliDataForm.h"
#include "platform/ini/IniFile.h"
#include "platform/lcl/Application.h"
#include "ui_PrenosForm.h"

TPrenosForm* PrenosForm = nullptr;

namespace {

constexpr const char* kConnectSection = "Connect";

// Values read from the ini are treated as UTF-8 when they become field text.
QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TPrenosForm::TPrenosForm(QWidget* parent) : lcl::TForm(parent), ui_(new Ui::TPrenosForm) {
    ui_->setupUi(this);
    SetAlign(lcl::TAlign::alClient);
    Button1 = ui_->Button1;
    Button2 = ui_->Button2;
    Button3 = ui_->Button3;
    Button4 = ui_->Button4;
    SetCancelButton(Button4);

    OnKeyUp = [this](int& key, lcl::TShiftState shift) { FormKeyUp(key, shift); };
    OnShow = [this] { FormShow(); };
    lcl::OnClick(Button1, [this] { Button1Click(); });
    lcl::OnClick(Button2, [this] { Button2Click(); });
    lcl::OnClick(Button3, [this] { Button3Click(); });
    lcl::OnClick(Button4, [this] { Button4Click(); });
    FormCreate();
}

TPrenosForm::~TPrenosForm() = default;

void TPrenosForm::FormCreate() {
    // A soft-key menu without buttons: no key does anything.
    DataModule1->PripravFormular(this, HlavniMenu, nullptr, nullptr);
}

void TPrenosForm::FormShow() {
    DataModule1->PosledniOkno = Handle();
    // Focus goes to the first button so that key navigation starts there.
    SetActiveControl(Button1);
}

void TPrenosForm::FormKeyUp(int& key, lcl::TShiftState) { KlavesaMenu(*this, key); }

void TPrenosForm::Button1Click() {
    if (FormNactiVesk != nullptr) ZobrazFormular(*FormNactiVesk);
}

void TPrenosForm::Button2Click() {
    DataModule1->ZapisDoLogu("Odesilani veskodky.");
    if (PosliDataForm == nullptr) return;
    // The upload's "Start" button is found by object name and enabled again, since a pass disables
    // it; if no such child exists the form opens as it is.
    if (auto* start = PosliDataForm->findChild<QPushButton*>(QStringLiteral("Button1"))) {
        start->setEnabled(true);
    }
    ZobrazFormular(*PosliDataForm);
}

void TPrenosForm::Button3Click() {
    DataModule1->ZapisDoLogu("Nacteni nastaveni.");
    if (NactiNastavForm == nullptr) return;
    // Fields are filled before the show, so the dialog's FormShow checks the lock against these
    // values.
    VyplnNastaveni();
    NactiNastavForm->Button1->setEnabled(true);
    ZobrazFormular(*NactiNastavForm);
}

void TPrenosForm::Button4Click() {
    Close();
}

void TPrenosForm::VyplnNastaveni() {
    TNactiNastavForm& dialog = *NactiNastavForm;
    // Clearing first makes an ini key that is missing or empty leave its field empty instead of
    // keeping old text.
    for (QLineEdit* pole : {dialog.Edit1, dialog.Edit2, dialog.Edit3, dialog.Edit4, dialog.Edit5}) {
        pole->clear();
    }
    const TIniFile ini(DataModule1->AdresarProgramu + SouborIni);
    auto vypln = [&](const char* klic, QLineEdit* pole) {
        const std::string hodnota = ini.ReadString(kConnectSection, klic);
        if (!hodnota.empty()) pole->setText(Text(hodnota));
    };
    // A protected company or driver ID is a service value of the field lock: never shown.
    auto vyplnNechranene = [&](const char* klic, QLineEdit* pole) {
        if (!IsProtectedPassword(ini.ReadString(kConnectSection, klic))) vypln(klic, pole);
    };
    vyplnNechranene("Firma", dialog.Edit1);
    vyplnNechranene("IDRidice", dialog.Edit2);
    vypln("IPAdresa", dialog.Edit3);
    const std::string port = ini.ReadString(kConnectSection, "Port");
    if (!port.empty()) dialog.Edit3->setText(dialog.Edit3->text() + ":" + Text(port));
    vypln("Uzivatel", dialog.Edit4);
    // A password that cannot be revealed leaves Edit5 empty and is only logged; other exceptions
    // propagate.
    try {
        const std::string heslo = OdkryjHeslo(ini.ReadString(kConnectSection, "Heslo"));
        if (!heslo.empty()) dialog.Edit5->setText(Text(heslo));
    } catch (const EChraneneHeslo&) {
        DataModule1->ZapisDoLogu("Heslo v Veskodky.ini nelze rozsifrovat.");
    }
}
