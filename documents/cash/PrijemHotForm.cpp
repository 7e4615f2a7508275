/*
 * Runs the cash-receipt window for the current row of DataModule1->DBDoklad. The constructor binds
 * the ui widgets, points four DBText labels at dsDoklad fields and wires the events; the document
 * menu fills the text labels and the amount before showing it. OK sets zavreniPresOk_, stores the
 * payment through UlozPlatbu when the edit box holds text, and closes; FormCloseQuery then checks
 * only such OK closes against CastkaKUhrade and may ask the driver. The on-screen keyboard follows
 * focus on Edit1 when the configuration enables it, and every close hides it and clears the
 * address filter.
 */
#include "documents/cash/PrijemHotForm.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <cmath>
#include <exception>

#include "core/datamodule/DataModule1.h"
#include "core/tables/CastkyDokladu.h"
#include "core/tables/PorovnaniCastek.h"
#include "documents/calculator/VROCalcDialog.h"
#include "platform/lcl/Application.h"
#include "platform/lcl/Dialogs.h"
#include "platform/lcl/dbcontrols/DBText.h"
#include "platform/sysutils/SysUtils.h"
#include "platform/lcl/KeyboardArea.h"
#include "platform/lcl/NumberEntry.h"
#include "platform/winapi/Sip.h"
#include "ui_PrijemHotForm.h"

TPrijemHotForm* PrijemHotForm = nullptr;

namespace {

constexpr double kPovolenyRozdil = 0.009;  // a larger difference from the amount due asks

// Does nothing unless the configuration flag ZobrazitSWKBD is set.
void ZobrazKlavesnici(uint32_t stav) {
    if (DataModule1->Konfigurace.ZobrazitSWKBD) winapi::SipShowIM(stav);
}

}  // namespace

TPrijemHotForm::TPrijemHotForm(QWidget* parent)
    : lcl::TForm(parent), ui_(new Ui::TPrijemHotForm) {
    ui_->setupUi(this);
    SetAlign(lcl::TAlign::alClient);
    Label10 = ui_->Label10;
    Edit1 = ui_->Edit1;
    SpeedButton1 = ui_->SpeedButton1;
    DBText1 = ui_->DBText1;
    Label9 = ui_->Label9;
    Label13 = ui_->Label13;
    DBText5 = ui_->DBText5;
    DBText6 = ui_->DBText6;
    DBText4 = ui_->DBText4;
    Label11 = ui_->Label11;
    Button1 = ui_->Button1;
    Button2 = ui_->Button2;
    lcl::SetNumberEntry(*Edit1, lcl::TNumberEntry::Decimal);
    SetDefaultButton(Button1);
    SetCancelButton(Button2);
    SetButtonModalResult(Button1, lcl::mrOk);
    SetButtonModalResult(Button2, lcl::mrCancel);

    // The labels read from dsDoklad, so they always show the document that is current in DBDoklad.
    const std::pair<lcl::TDBText*, const char*> pole[] = {
        {DBText1, "CISLODOKL"}, {DBText5, "CELKEM"}, {DBText6, "ZAPLACENO"}, {DBText4, "ZAOBALY"}};
    for (const auto& [text, jmeno] : pole) {
        text->SetDataSource(&DataModule1->dsDoklad);
        text->SetDataField(jmeno);
    }

    OnShow = [this] { FormShow(); };
    OnKeyUp = [this](int& key, lcl::TShiftState shift) { FormKeyUp(key, shift); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    OnClose = [this](lcl::TCloseAction& action) { FormClose(action); };
    lcl::OnClick(SpeedButton1, [this] { SpeedButton1Click(); });
    lcl::OnClick(Button1, [this] { Button1Click(); });
    lcl::OnClick(Button2, [this] { Button2Click(); });
    // Focus changes of Edit1 reach eventFilter, which turns them into Edit1Enter and Edit1Exit to
    // show and hide the keyboard.
    Edit1->installEventFilter(this);
    // Runs after all controls are bound, because PripravFormular receives Button1 and Button2.
    FormCreate();
    // Under the on-screen keyboard the amounts scroll; the amount typed and the buttons stay.
    lcl::ScrollRows(*ui_->Layout, 2, 3);
}

TPrijemHotForm::~TPrijemHotForm() = default;

void TPrijemHotForm::FormCreate() {
    DataModule1->PripravFormular(this, HlavniMenu, Button1, Button2);
}

void TPrijemHotForm::FormShow() {
    // Clearing the flag on every showing means a close counts as an OK close only if OK was
    // pressed during this showing.
    DataModule1->PosledniOkno = Handle();
    SetActiveControl(Edit1);
    zavreniPresOk_ = false;
}

bool TPrijemHotForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1) {
        if (event->type() == QEvent::FocusIn) lcl::Application.Guarded([this] { Edit1Enter(); });
        if (event->type() == QEvent::FocusOut) lcl::Application.Guarded([this] { Edit1Exit(); });
    }
    // The event always continues to the base filter, so Edit1's own focus handling is unchanged.
    return lcl::TForm::eventFilter(watched, event);
}

void TPrijemHotForm::Edit1Enter() { ZobrazKlavesnici(winapi::SIPF_ON); }

void TPrijemHotForm::Edit1Exit() { ZobrazKlavesnici(winapi::SIPF_OFF); }

void TPrijemHotForm::SpeedButton1Click() {
    // The keyboard is shown before the calculator opens for Edit1; with no calculator in the data
    // module only the keyboard appears.
    ZobrazKlavesnici(winapi::SIPF_ON);
    if (DataModule1->Kalkulacka != nullptr) DataModule1->Kalkulacka->ShowFor(Edit1, nullptr);
}

void TPrijemHotForm::Button1Click() {
    // The flag must be set before Close so FormCloseQuery checks the amount; an empty box saves
    // nothing but is still checked, with the typed amount taken as 0.
    zavreniPresOk_ = true;
    if (!Edit1->text().isEmpty()) UlozPlatbu();
    Close();
}

void TPrijemHotForm::Button2Click() {
    zavreniPresOk_ = false;
    Close();
}

void TPrijemHotForm::UlozPlatbu() {
    dbf::TDbf& doklad = DataModule1->DBDoklad;
    try {
        // Editing a table without a record would append a new document instead.
        if (doklad.IsEmpty()) throw sysutils::Exception("Tabulka dokladů je prázdná.");
        doklad.Edit();
        // The payment date is today with the time part cut off by trunc.
        doklad.FieldByName("DatZaplace").SetAsDateTime(std::trunc(sysutils::Now()));
        // Any exception thrown in this block, including one from the conversion, lands in the
        // catch below.
        const double castka = sysutils::StrToFloat(Edit1->text().toStdString());
        // Zaplaceno becomes ZaplSklad plus the typed amount rather than the old Zaplaceno plus it,
        // so saving twice does not add twice: ZaplSklad 200 and 50 typed give 250 each time.
        doklad.FieldByName("ZAPLACENO")
            .SetAsFloat(doklad.FieldByName("ZaplSklad").AsFloat() + castka);
        doklad.Post();
    } catch (const std::exception& chyba) {
        const dbf::TDataSetState stav = doklad.State();
        // Cancel is called only while the record is in edit or insert state, so a failure before
        // Edit, such as the empty-table exception, leaves the table as it was.
        if (stav == dbf::TDataSetState::dsEdit || stav == dbf::TDataSetState::dsInsert) {
            doklad.Cancel();
        }
        // The log gets the exception text; the driver sees only the general message.
        DataModule1->ZapisDoLogu(std::string("Chyba TPrijemHotForm.Button1Click: ") + chyba.what());
        lcl::MessageBox(this, "Uvedená částka se nepovedla uložit.", "Příjem hotovosti.",
                        lcl::MB_ICONEXCLAMATION | lcl::MB_OK);
    }
}

void TPrijemHotForm::FormKeyUp(int& key, lcl::TShiftState) {
    // Insert closes the window; the key is cleared so nothing else handles it, and the close query
    // asks only if OK was already pressed in this showing.
    if (key == lcl::VK_INSERT) {
        key = 0;
        Close();
    }
}

void TPrijemHotForm::FormCloseQuery(bool& canClose) {
    // A close that did not come through OK is always allowed.
    canClose = true;
    if (!zavreniPresOk_) return;
    dbf::TDbf& doklad = DataModule1->DBDoklad;
    const std::string castka = Edit1->text().toStdString();
    double zaplaceno = 0;
    // Text that does not convert counts as 0 paid.
    if (!sysutils::TryStrToFloat(castka, zaplaceno)) zaplaceno = 0;
    zaplaceno += doklad.FieldByName("ZaplSklad").AsFloat();
    // The paid total is the same sum UlozPlatbu stores, ZaplSklad plus the typed amount, and it is
    // compared with CastkaKUhrade of the document.
    const double doplatek = CastkaKUhrade(doklad);
    if (Prevysuje(std::fabs(zaplaceno - doplatek), kPovolenyRozdil)) {
        // Answering No keeps the window open so the amount can be corrected; a payment already
        // stored by Button1Click stays stored.
        canClose = lcl::MessageBox(this,
                                   "Částka " + castka +
                                       " Kč neodpovídá doplatku za doklad ve výši " +
                                       sysutils::FloatToStr(doplatek) + " Kč.\r\nPokračovat?",
                                   "Příjem hotovosti", lcl::MB_YESNO | lcl::MB_ICONQUESTION) ==
                   lcl::IDYES;
    }
}

void TPrijemHotForm::FormClose(lcl::TCloseAction&) {
    // Every close, by OK, Cancel or Insert, hides the keyboard and removes both the filter text
    // and the filtered flag of DBAdresy.
    ZobrazKlavesnici(winapi::SIPF_OFF);
    DataModule1->DBAdresy.SetFiltered(false);
    DataModule1->DBAdresy.SetFilter("");
    DataModule1->ZapisDoLogu("Zadavani ukonceno.");
}
