/*
 * The print preview form. The constructor wires the generated widgets and the event handlers, then
 * FormCreate resets the print options. Callers fill the form through the INahledTisku methods or
 * PripravTiskSouhrnu; radky_ keeps the lines and the memo shows them. Button1 applies the closing
 * rules, stores the closing and the print date, and prints through TTiskTextu. Both printing and
 * closing the form end in UkonciTisk, which clears the question, the date flag and the summary
 * mark.
 */
#include "printing/preview/TiskForm.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

#include "core/datamodule/DataModule1.h"
#include "platform/lcl/Application.h"
#include "platform/lcl/Dialogs.h"
#include "platform/lcl/updown/UpDown.h"
#include "platform/sysutils/SysUtils.h"
#include "printing/drivers/TextoveRadky.h"
#include "printing/preview/TiskTextu.h"
#include "ui_TiskForm.h"

TTiskForm* TiskForm = nullptr;

TTiskForm::TTiskForm(QWidget* parent) : lcl::TForm(parent), ui_(new Ui::TTiskForm) {
    ui_->setupUi(this);
    SetAlign(lcl::TAlign::alClient);
    Memo1 = ui_->Memo1;
    Label1 = ui_->Label1;
    Edit1 = ui_->Edit1;
    UpDown1 = ui_->UpDown1;
    Button1 = ui_->Button1;
    Button2 = ui_->Button2;
    // The arrows start at 1 and drive Edit1, whose text UpDown1Click reads back into PocetKopii.
    UpDown1->SetMin(1);
    UpDown1->SetPosition(1);
    UpDown1->SetAssociate(Edit1);
    SetDefaultButton(Button1);
    SetCancelButton(Button2);

    OnShow = [this] { FormShow(); };
    OnClose = [this](lcl::TCloseAction& action) { FormClose(action); };
    OnKeyUp = [this](int& key, lcl::TShiftState shift) { FormKeyUp(key, shift); };
    lcl::OnClick(Button1, [this] { Button1Click(); });
    lcl::OnClick(Button2, [this] { Button2Click(); });
    UpDown1->OnClick = [this](lcl::TUDBtnType) { UpDown1Click(); };
    // Runs last because it hands Button1 and Button2 to PripravFormular, and those pointers are
    // copied from the UI just above.
    FormCreate();
}

TTiskForm::~TTiskForm() = default;

void TTiskForm::setVisible(bool visible) {
    if (visible) NastavPismoTextu();
    lcl::TForm::setVisible(visible);
}

void TTiskForm::NastavPismoTextu() {
    // The flag sets the font only once, whichever comes first: showing the form or filling the
    // memo.
    if (pismoNastaveno_ || Memo1 == nullptr) return;
    pismoNastaveno_ = true;
    // The whole font at once: each font set on the memo loads a font of its own.
    Memo1->setFont([font = Memo1->font()]() mutable {
        font.setFamily(QStringLiteral("Courier New"));
        font.setFixedPitch(true);
        font.setStyleHint(QFont::TypeWriter);
        return font;
    }());
}

void TTiskForm::FormCreate() {
    TiskSouhrnu = false;
    DataModule1->PripravFormular(this, HlavniMenu, Button1, Button2);
    ZapsatDatumTisku = false;
    DotazPredTiskem.clear();
}

void TTiskForm::FormShow() {
    DataModule1->PosledniOkno = Handle();
    SetActiveControl(Memo1);
}

void TTiskForm::FormKeyUp(int& key, lcl::TShiftState) {
    if (key != lcl::VK_INSERT) return;
    key = 0;
    Close();
}

// Every close, whether by Insert, Button2 or otherwise, logs the end and resets the options, so
// the next print starts without a question, a date or a summary mark.
void TTiskForm::FormClose(lcl::TCloseAction&) {
    DataModule1->ZapisDoLogu("Tisk ukoncen.");
    UkonciTisk();
}

void TTiskForm::Button2Click() { Close(); }

void TTiskForm::UpDown1Click() {
    // Text in Edit1 that is not a number gives 0 copies, and the print loops then print nothing.
    PocetKopii = sysutils::StrToIntDef(Edit1->text().toStdString(), 0);
}

void TTiskForm::NastavPocetKopii(int pocet) {
    if (pocet < 1) pocet = 1;
    // An unchanged count leaves Edit1 alone. For example, 0 becomes 1, and if PocetKopii is
    // already 1, nothing happens.
    if (pocet == PocetKopii) return;
    Edit1->setText(QString::number(pocet));
    PocetKopii = pocet;
}

void TTiskForm::NastavDatumTisku(bool zapsat) { ZapsatDatumTisku = zapsat; }

void TTiskForm::VymazText() {
    NastavPismoTextu();
    radky_.clear();
    Memo1->clear();
}

void TTiskForm::PridejRadky(const std::vector<std::string>& radky) {
    // One memo line per printed line: a line that ends in a line break of its own is
    // followed by the empty line the printers print.
    const std::vector<std::string> tiskove = TiskoveRadky(radky);
    radky_.insert(radky_.end(), tiskove.begin(), tiskove.end());
    NastavPismoTextu();
    QStringList text;
    // The memo is rebuilt from every line added so far, not just the new ones, joined with LF.
    for (const std::string& radek : radky_) text << QString::fromStdString(radek);
    Memo1->setPlainText(text.join(QLatin1Char('\n')));
}

void TTiskForm::PripravTiskSouhrnu(int pocetKopii, bool tiskSouhrnu,
                                   const std::vector<std::string>& radky) {
    // Clearing comes first, so the summary lines replace the earlier text instead of being
    // appended to it.
    VymazText();
    DotazPredTiskem.clear();
    NastavDatumTisku(false);
    NastavPocetKopii(pocetKopii);
    TiskSouhrnu = tiskSouhrnu;
    PridejRadky(radky);
}

std::vector<std::string> TTiskForm::Radky() const { return radky_; }

std::string TTiskForm::Text() const {
    // Every line, including the last, ends with CR LF.
    return TextRadku(radky_);
}

void TTiskForm::UkonciTisk() {
    ZapsatDatumTisku = false;
    DotazPredTiskem.clear();
    TiskSouhrnu = false;
}

void TTiskForm::Button1Click() {
    dbf::TDbf& doklad = DataModule1->DBDoklad;
    // The close-all rule applies only to the summary, when the setting asks for it and some
    // document is still open. The box only informs the user; the closing always goes ahead.
    if (TiskSouhrnu && DataModule1->Konfigurace.UzavritPredTiskemVsechnyDoklady &&
        !DataModule1->VsechnyDokladyUzavreny()) {
        lcl::MessageBox(this, "Všechny doklady budou uzavřeny.", "Tisk souhrnu dokladů.",
                        lcl::MB_OK | lcl::MB_ICONINFORMATION);
        DataModule1->UzavriVsechnyDoklady();
    }
    bool uzavrit = false;
    // The question is asked only when one is set and the current document is still open. Declining
    // cancels the print and clears only the summary mark; the question and the date flag stay.
    if (!DotazPredTiskem.empty() && !doklad.FieldByName("UZAVREN").AsBoolean()) {
        if (lcl::MessageBox(this, DotazPredTiskem, kTiskDokladu,
                            lcl::MB_YESNO | lcl::MB_ICONQUESTION) != lcl::IDYES) {
            TiskSouhrnu = false;
            return;
        }
        uzavrit = true;
    }
    // The closing and the print date are stored together, once the driver has agreed.
    if (uzavrit || ZapsatDatumTisku) {
        doklad.Edit();
        if (uzavrit) doklad.FieldByName("UZAVREN").SetAsBoolean(true);
        if (ZapsatDatumTisku) doklad.FieldByName("DatTisku").SetAsFloat(sysutils::Now());
        doklad.Post();
    }
    // Printing comes after the post, so the closing and the date are stored even when the print
    // fails.
    Vytiskni();
    UkonciTisk();
}

void TTiskForm::Vytiskni() {
    // Radky() gives a copy of the lines to a temporary TTiskTextu, which prints them within this
    // statement.
    TTiskTextu(this, Radky(), PocetKopii).Vytiskni();
}
