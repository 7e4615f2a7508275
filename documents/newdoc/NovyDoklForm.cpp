/*
 * Runs the new-document entry screen. FormShow clears the fields and fills the company list; with
 * automatic numbering it also fills in and locks the number that CisloNovehoDokladu proposes.
 * Button1 passes the entries through UlozDoklad to UlozNovyDoklad. A fault shows a message, moves
 * the focus to its field and leaves the form open; a success opens the packaging entry for 997 or
 * the print preview otherwise, then closes. Enter moves between line edits, Insert closes, and the
 * software keyboard follows the focus when ZobrazitSWKBD is on.
 */
#include "documents/newdoc/NovyDoklForm.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <optional>

#include "core/app/ZobrazeniFormulare.h"
#include "core/datamodule/DataModule1.h"
#include "core/forms/Obrazovky.h"
#include "documents/calculator/VROCalcDialog.h"
#include "documents/menu/MenuDokladForm.h"
#include "documents/newdoc/UlozeniNovehoDokladu.h"
#include "platform/lcl/Application.h"
#include "platform/lcl/Dialogs.h"
#include "platform/lcl/FocusEvents.h"
#include "platform/lcl/KeyPressEvent.h"
#include "platform/lcl/NumberEntry.h"
#include "platform/sysutils/SysUtils.h"
#include "platform/winapi/Sip.h"
#include "ui_NovyDoklForm.h"

TNovyDoklForm* NovyDoklForm = nullptr;

namespace {

const char* const kTitulek = "Vytvoření nového dokladu.";
const char* const kNevyplneno = "Nejsou vyplněny všechny položky.";
const char* const kExistuje =
    "Doklad se zadaným číslem již existuje.\r\nMusíte změnit číslo dokladu,\r\n"
    "jinak doklad neuložíte.";
const char* const kChybneCislo = "Číslo dokladu musí být celé číslo od 0 do 9999999999.";
const char* const kChybnaCastka = "Zadaná částka není platné číslo, nebo je příliš velká.";
const char* const kDotazPredTiskem =
    "Vytištěním dojde k uzavření dokladu.\r\nDoklad nebude možné dále upravovat.\r\n"
    "Pokračovat v tisku?";

std::string Text(const QLineEdit* pole) { return pole->text().toStdString(); }

// Does nothing unless the configuration asks for the software keyboard, so with ZobrazitSWKBD off,
// focus changes and FormClose leave the input panel alone.
void ZobrazKlavesnici(bool zobrazit) {
    if (DataModule1->Konfigurace.ZobrazitSWKBD) {
        winapi::SipShowIM(zobrazit ? winapi::SIPF_ON : winapi::SIPF_OFF);
    }
}

}  // namespace

TNovyDoklForm::TNovyDoklForm(QWidget* parent) : lcl::TForm(parent), ui_(new Ui::TNovyDoklForm) {
    ui_->setupUi(this);
    // The generated widgets are copied into the public pointers right after setupUi, since every
    // handler below works through those pointers.
    SetAlign(lcl::TAlign::alClient);
    Label1 = ui_->Label1;
    Label10 = ui_->Label10;
    Edit1 = ui_->Edit1;
    Label14 = ui_->Label14;
    ComboBox1 = ui_->ComboBox1;
    Label13 = ui_->Label13;
    Edit4 = ui_->Edit4;
    Label11 = ui_->Label11;
    Edit2 = ui_->Edit2;
    Label12 = ui_->Label12;
    Edit3 = ui_->Edit3;
    SpeedButton1 = ui_->SpeedButton1;
    Button1 = ui_->Button1;
    Button2 = ui_->Button2;
    SetCancelButton(Button2);
    // Edit1 takes digits only and Edit3 a decimal amount; the key filters below apply the same
    // rules to typed characters.
    lcl::SetNumberEntry(*Edit1, lcl::TNumberEntry::Digits);
    lcl::SetNumberEntry(*Edit3, lcl::TNumberEntry::Decimal);
    lcl::SetNumberEntry(*Edit4, lcl::TNumberEntry::PreferDigits);  // a variable symbol

    OnShow = [this] { FormShow(); };
    OnClose = [this](lcl::TCloseAction& action) { FormClose(action); };
    OnKeyDown = [this](int& key, lcl::TShiftState shift) { FormKeyDown(key, shift); };
    OnKeyUp = [this](int& key, lcl::TShiftState shift) { FormKeyUp(key, shift); };
    lcl::OnKeyPress(Edit1, [this](char32_t& key) { Edit1KeyPress(key); });
    lcl::OnKeyPress(Edit3, [this](char32_t& key) { Edit3KeyPress(key); });
    for (QWidget* pole : std::initializer_list<QWidget*>{ComboBox1, Edit1, Edit2, Edit3, Edit4}) {
        lcl::OnEnter(pole, [this] { PoleEnter(); });
        lcl::OnExit(pole, [this] { PoleExit(); });
    }
    QObject::connect(SpeedButton1, &QToolButton::clicked, this,
                     [this] { lcl::Application.Guarded([this] { SpeedButton1Click(); }); });
    lcl::OnClick(Button1, [this] { Button1Click(); });
    lcl::OnClick(Button2, [this] { Button2Click(); });
    FormCreate();
}

TNovyDoklForm::~TNovyDoklForm() = default;

void TNovyDoklForm::setVisible(bool visible) {
    if (visible) ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lcl::TForm::setVisible(visible);
}

void TNovyDoklForm::FormCreate() {
    DataModule1->PripravFormular(this, HlavniMenu, Button1, Button2);
}

void TNovyDoklForm::FormShow() {
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Edit4->clear();
    ComboBox1->clear();
    for (const TAdrInfo& firma : DataModule1->Konfigurace.Firmy) {
        const std::string& nazev = firma.Oznaceni.empty() ? firma.Jmeno : firma.Oznaceni;
        ComboBox1->addItem(QString::fromStdString(nazev));
    }
    // The last company is preselected; with an empty list the index is -1, which IdFirmy turns
    // into company ID -1.
    ComboBox1->setCurrentIndex(ComboBox1->count() - 1);
    DataModule1->PosledniOkno = Handle();
    if (DataModule1->Konfigurace.AutomatickeCislovaniNovychDokladu) {
        // The proposal is not reserved: the counter is raised only when the save succeeds.
        Edit1->setText(QString::fromStdString(DataModule1->CisloNovehoDokladu()));
        Edit1->setEnabled(false);
    } else {
        Edit1->setEnabled(true);
    }
    // The calculator button follows whether the amount field is hidden at show time. FormClose
    // unhides the amount again, so a mode that hides it has to do so before each show.
    SpeedButton1->setVisible(!Edit3->isHidden());
}

void TNovyDoklForm::FormKeyDown(int& key, lcl::TShiftState) {
    if (key != lcl::VK_RETURN) return;
    // Only line edits turn Enter into a move to the next control, and the key is then zeroed so it
    // goes no further; the company list keeps its own Enter.
    if (qobject_cast<QLineEdit*>(ActiveControl()) == nullptr) return;
    SelectNext(true);
    key = 0;
}

void TNovyDoklForm::FormKeyUp(int& key, lcl::TShiftState) {
    if (key != lcl::VK_INSERT) return;
    key = 0;
    Close();
}

void TNovyDoklForm::FormClose(lcl::TCloseAction&) {
    ZobrazKlavesnici(false);
    Label12->show();
    Edit3->show();
}

void TNovyDoklForm::Edit1KeyPress(char32_t& key) {
    // Backspace (8), Tab (9), Enter (13) and digits pass; any other character is set to 0 and
    // dropped.
    if (key == 8 || key == 9 || key == 13 || (key >= '0' && key <= '9')) return;
    key = 0;
}

void TNovyDoklForm::Edit3KeyPress(char32_t& key) {
    // The decimal separator is widened through unsigned char, so a separator above 127 compares by
    // its byte value rather than as a negative number; any other character gets Edit1's digit
    // rule.
    if (key == static_cast<char32_t>(static_cast<unsigned char>(sysutils::DecimalSeparator))) {
        return;
    }
    Edit1KeyPress(key);
}

void TNovyDoklForm::PoleEnter() { ZobrazKlavesnici(true); }

void TNovyDoklForm::PoleExit() { ZobrazKlavesnici(false); }

void TNovyDoklForm::SpeedButton1Click() {
    if (DataModule1->Kalkulacka != nullptr) DataModule1->Kalkulacka->ShowFor(Edit3, nullptr);
}

void TNovyDoklForm::Button1Click() { UlozDoklad(); }

// Only the number, note and amount are cleared here; FormShow clears all four fields on the next
// show anyway.
void TNovyDoklForm::Button2Click() {
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Close();
}

void TNovyDoklForm::Upozorni(const std::string& text, QWidget* pole) {
    lcl::MessageBox(this, text, kTitulek, lcl::MB_OK | lcl::MB_ICONEXCLAMATION);
    SetActiveControl(pole);
}

void TNovyDoklForm::UlozDoklad() {
    const ZadaniNovehoDokladu zadani{.Typ = TypNovehoDokladu,
                                     .Cislo = Text(Edit1),
                                     .Poznamka = Text(Edit2),
                                     .Castka = Text(Edit3),
                                     .VarSymb = Text(Edit4),
                                     .Firma = ComboBox1->currentIndex()};
    // Any fault returns before Close, so the entries stay on the form for correction.
    if (const std::optional<VadaNovehoDokladu> vada = UlozNovyDoklad(*DataModule1, zadani)) {
        switch (*vada) {
            case VadaNovehoDokladu::Nevyplneno: Upozorni(kNevyplneno, Edit1); break;
            case VadaNovehoDokladu::ChybneCislo: Upozorni(kChybneCislo, Edit1); break;
            case VadaNovehoDokladu::ExistujiciCislo: Upozorni(kExistuje, Edit1); break;
            case VadaNovehoDokladu::ChybnaCastka: Upozorni(kChybnaCastka, Edit3); break;
        }
        return;
    }
    // The packaging receipt keeps its fields; the other types clear them once the preview is
    // filled.
    if (TypNovehoDokladu == kBaliciPrijem) {
        UkazObaly();
    } else {
        UkazTisk();
        VymazPole();
    }
    Close();
}

void TNovyDoklForm::UkazObaly() {
    if (MenuDokladForm == nullptr) return;
    ZobrazFormular(*MenuDokladForm);
    // The menu's button named Button2 is found by its object name and clicked, so its own handler
    // runs after the menu is shown; without such a button the menu only shows.
    auto* vraceniObalu = MenuDokladForm->findChild<QAbstractButton*>(QStringLiteral("Button2"));
    if (vraceniObalu != nullptr) vraceniObalu->click();
}

void TNovyDoklForm::UkazTisk() {
    INahledTisku* nahled = Obrazovky.NahledTisku;
    if (nahled == nullptr) return;
    nahled->VymazText();
    nahled->NastavDotazPredTiskem(kDotazPredTiskem);
    std::vector<std::string> radky;
    // TextDokladu fills the lines from the current document, which after the save is the record
    // just posted.
    DataModule1->TextDokladu(radky);
    nahled->PridejRadky(radky);
    nahled->NastavPocetKopii(DataModule1->Konfigurace.PocetKopiiDokladu);
    lcl::TForm* formular = nahled->Formular();
    formular->SetWindowState(lcl::TWindowState::wsMinimized);
    // Whatever state the preview was left in, it ends in wsNormal before Show.
    formular->SetWindowState(lcl::TWindowState::wsNormal);
    formular->Show();
}

void TNovyDoklForm::VymazPole() {
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Edit4->clear();
}
