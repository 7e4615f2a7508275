/*
 * Drives the menu for the current document of DBDoklad. It shows the number and amounts, steps
 * between documents with the navigator or the arrow keys, and opens the detail, packaging returns,
 * cash receipt, packaging account and print preview, each after filtering related tables to this
 * document or its customer. ObnovStav runs on show, on activation and after each navigation: it
 * opens or closes DBAdresy, selects the document's address, writes the delivery place and enables
 * Button2 to Button4 from the type, the closed flag and the amount paid. Filters set here are
 * removed elsewhere: DBAdresy when this menu, the detail or the cash receipt closes, DBObalKonto
 * by Button6, and DBDoklDPH when Button5Click returns.
 */
#include "documents/menu/MenuDokladForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <cmath>

#include "core/app/StavVeskodky.h"
#include "core/app/ZobrazeniFormulare.h"
#include "core/datamodule/DataModule1.h"
#include "core/forms/KlavesyMenu.h"
#include "core/forms/Obrazovky.h"
#include "core/tables/CastkyDokladu.h"
#include "core/tables/FiltrDokladu.h"
#include "core/tables/PorovnaniCastek.h"
#include "documents/cash/PrijemHotForm.h"
#include "documents/menu/DetailDoklForm.h"
#include "documents/menu/TextyDokladu.h"
#include "documents/packaging/ObaloveKontoForm.h"
#include "documents/packaging/VraceneObalyForm.h"
#include "platform/lcl/Application.h"
#include "platform/lcl/Dialogs.h"
#include "platform/lcl/Screen.h"
#include "platform/lcl/dbcontrols/DBNavigator.h"
#include "platform/lcl/dbcontrols/DBText.h"
#include "platform/lcl/dbgrid/DBGrid.h"
#include "platform/sysutils/SysUtils.h"
#include "ui_MenuDokladForm.h"

TMenuDokladForm* MenuDokladForm = nullptr;

namespace {

// Types from this value up keep the address table open even without IDADRESY, and OdberneMisto
// gives them the document's own OdberMisto.
constexpr int kPrvniTypZarizeni = 990;   // documents made on the device
// This type enables packaging returns without a customer and always disables payment.
constexpr int kUniverzalniPrijemObalu = 997;
// The limit passed to Dosahuje for the paid and packaging amounts.
constexpr double kNejmensiCastka = 0.01;

dbf::TDbf& Doklad() { return DataModule1->DBDoklad; }
int IdAdresy() { return Doklad().FieldByName("IDADRESY").AsInteger(); }
int TypDokladu() { return Doklad().FieldByName("TypDokladu").AsInteger(); }
std::string CisloDokladu() { return Doklad().FieldByName("CisloDokl").AsString(); }
// Amounts are absolute values, so a negative Zaplaceno counts like a positive one in the tests
// below.
double Castka(const char* pole) { return std::fabs(Doklad().FieldByName(pole).AsFloat()); }

// The customer's delivery place when the customer has one, else the document's OdberMisto.
std::string OdberneMisto(std::initializer_list<const char*> poleAdresy) {
    dbf::TDbf& adresy = DataModule1->DBAdresy;
    // The customer's fields are joined only when the address table is open, its KJMENO is not
    // empty and the type is below kPrvniTypZarizeni; a document of type 995 always uses
    // OdberMisto.
    if (adresy.Active() && !adresy.FieldByName("KJMENO").AsString().empty() &&
        TypDokladu() < kPrvniTypZarizeni) {
        return SpojPole(adresy, poleAdresy);
    }
    return Doklad().FieldByName("OdberMisto").AsString();
}

}  // namespace

TMenuDokladForm::TMenuDokladForm(QWidget* parent)
    : lcl::TForm(parent), ui_(new Ui::TMenuDokladForm) {
    ui_->setupUi(this);
    DBText1 = ui_->DBText1;
    DBText5 = ui_->DBText5;
    DBText11 = ui_->DBText11;
    DBText6 = ui_->DBText6;
    Label9 = ui_->Label9;
    DBNavigator1 = ui_->DBNavigator1;
    Button1 = ui_->Button1;
    Button2 = ui_->Button2;
    Button3 = ui_->Button3;
    Button4 = ui_->Button4;
    Button5 = ui_->Button5;
    Button6 = ui_->Button6;
    SetCancelButton(Button6);
    DBText1->setForegroundRole(QPalette::Highlight);  // the document number in the highlight colour

    const std::pair<lcl::TDBText*, const char*> pole[] = {
        {DBText1, "CISLODOKL"}, {DBText5, "CELKEM"}, {DBText11, "ZAOBALY"}, {DBText6, "ZAPLACENO"}};
    for (const auto& [text, jmeno] : pole) {
        text->SetDataSource(&DataModule1->dsDoklad);
        text->SetDataField(jmeno);
    }
    DBNavigator1->SetDataSource(&DataModule1->dsDoklad);
    // Only previous and next are shown; every click goes to DBNavigator1Click, which reselects the
    // address and refreshes the state.
    DBNavigator1->SetVisibleButtons({lcl::nbPrior, lcl::nbNext});
    DBNavigator1->OnClick = [this](lcl::TNavigateBtn) { DBNavigator1Click(); };

    OnShow = [this] { FormShow(); };
    OnActivate = [this] { FormActivate(); };
    OnKeyUp = [this](int& key, lcl::TShiftState shift) { FormKeyUp(key, shift); };
    OnClose = [this](lcl::TCloseAction& action) { FormClose(action); };
    lcl::OnClick(Button1, [this] { Button1Click(); });
    lcl::OnClick(Button2, [this] { Button2Click(); });
    lcl::OnClick(Button3, [this] { Button3Click(); });
    lcl::OnClick(Button4, [this] { Button4Click(); });
    lcl::OnClick(Button5, [this] { Button5Click(); });
    lcl::OnClick(Button6, [this] { Button6Click(); });
    FormCreate();
}

TMenuDokladForm::~TMenuDokladForm() = default;

void TMenuDokladForm::FormCreate() {
    DataModule1->PripravFormular(this, HlavniMenu, nullptr, Button6);
}

void TMenuDokladForm::FormShow() {
    DataModule1->PosledniOkno = Handle();
    // ObnovStav runs here and again on activation, so the state is refreshed whenever the menu
    // becomes active, e.g. after a window opened from it closes.
    ObnovStav();
    SetActiveControl(Button1);
}

void TMenuDokladForm::FormActivate() { ObnovStav(); }

void TMenuDokladForm::ObnovStav() {
    dbf::TDbf& adresy = DataModule1->DBAdresy;
    const int idAdresy = IdAdresy();
    const int typ = TypDokladu();
    // A document without a customer below the device types has no address: the table is closed and
    // the label says so. Device types open the table even with a negative IDADRESY.
    if (idAdresy < 0 && typ < kPrvniTypZarizeni) {
        adresy.Close();
        Label9->setText(QStringLiteral("Adresa není přidělena."));
    } else {
        // The table is opened on demand, since an earlier document may have closed it.
        if (!adresy.Active()) adresy.Open();
        // The detail and the cash receipt unfilter the addresses when they close.
        VyberAdresuDokladu();
        Label9->setText(QString::fromStdString(
            OdberneMisto({"KJMENO", "KJMENO2", "KUlice", "KMesto"})));
    }

    // Payment is disabled for a closed document with at least kNejmensiCastka paid, when closing
    // after sending is configured and CtiStavVeskodky reports Odeslano, and for the universal
    // packaging type.
    const bool zaplacenyUzavreny = Doklad().FieldByName("Uzavren").AsBoolean() &&
                                   Dosahuje(Castka("Zaplaceno"), kNejmensiCastka);
    const bool odeslanoAUzavreno =
        DataModule1->Konfigurace.PoOdeslaniUzavrit && CtiStavVeskodky().Odeslano;
    // Packaging returns need a customer or the universal type; the packaging account needs a
    // customer, because Button4Click filters it by IDADRESY.
    Button2->setEnabled(idAdresy >= 0 || typ == kUniverzalniPrijemObalu);
    Button3->setEnabled(!(zaplacenyUzavreny || odeslanoAUzavreno ||
                          typ == kUniverzalniPrijemObalu));
    Button4->setEnabled(idAdresy >= 0);
}

void TMenuDokladForm::FormKeyUp(int& key, lcl::TShiftState) {
    // KlavesaMenu gets the key first; when it takes the key the arrows are not checked.
    if (KlavesaMenu(*this, key)) return;
    if (key == lcl::VK_RIGHT) {
        key = 0;
        DBNavigator1->BtnClick(lcl::nbNext);
    } else if (key == lcl::VK_LEFT) {
        key = 0;
        DBNavigator1->BtnClick(lcl::nbPrior);
    }
}

void TMenuDokladForm::DBNavigator1Click() {
    // The address filter is dropped first, so the selection for the new document starts from the
    // unfiltered table.
    DataModule1->DBAdresy.SetFiltered(false);
    VyberAdresuDokladu();
    ObnovStav();
}

void TMenuDokladForm::Button1Click() {
    if (DetailDoklForm == nullptr) return;  // a screen the program has not made
    VyberAdresuDokladu();
    dbf::TDbf& adresy = DataModule1->DBAdresy;
    // Customer data is shown only with a non-negative IDADRESY and an open address table;
    // otherwise Label9 is emptied and the address labels are unbound.
    const bool maZakaznika = IdAdresy() >= 0 && adresy.Active();
    DetailDoklForm->ZobrazZakaznika(maZakaznika);
    DetailDoklForm->Label9->setText(QString::fromStdString(
        maZakaznika ? SpojPole(adresy, {"KJMENO", "KJMENO2", "KULICE", "KPSC", "KMESTO"})
                    : std::string()));
    // Label10 always shows the document's own name and address, with or without a customer.
    DetailDoklForm->Label10->setText(
        QString::fromStdString(SpojPole(Doklad(), {"JMENO", "JMENO2", "ULICE", "PSC", "MESTO"})));
    DetailDoklForm->Label11->setText(QString::fromStdString(TextZbyvaZaplatit(Doklad())));
    // Minimizing and then restoring brings the window back to its normal state even if it was left
    // minimized.
    DetailDoklForm->SetWindowState(lcl::TWindowState::wsMinimized);
    DetailDoklForm->SetWindowState(lcl::TWindowState::wsNormal);
    DetailDoklForm->DBText7->SetDataField("DealerJm");
    DetailDoklForm->Show();
}

// Each numbered checkpoint logs the current index name of DBVraceneObaly, so the log shows how far
// Button2Click got and which index was set at that point.
void TMenuDokladForm::KontrolniBod(int n) {
    DataModule1->ZapisDoLogu("TMenuDokladForm - zadavani obalu " + std::to_string(n) +
                             " : DataModule1.DBVraceneObaly.IndexName >" +
                             DataModule1->DBVraceneObaly.IndexName() + "<");
}

void TMenuDokladForm::Button2Click() {
    if (VraceneObalyForm == nullptr) return;  // a screen the program has not made
    {
        // The hourglass lasts to the end of this block, so it goes away just before the window is
        // shown.
        lcl::THourGlass hodiny;
        DataModule1->ZapisDoLogu("Zadava se vraceni obalu k dokladu " + CisloDokladu());
        KontrolniBod(1);
        {
            // The decimal separator is '.' only inside this block, while the filter text is built
            // and applied and the packaging form prepared; it reverts before the window is
            // restored.
            sysutils::DecimalSeparatorScope tecka('.');
            const std::string filtr = FiltrDokladu(Doklad());
            KontrolniBod(2);
            DataModule1->DBVraceneObaly.SetFilter(filtr);
            DataModule1->DBVraceneObaly.SetFiltered(true);
            KontrolniBod(3);
            // One answer decides both the automatic fill-in (when also configured) and whether the
            // packaging form may be edited.
            const bool otevreny = OtevrenProZmenyObalu();
            if (DataModule1->Konfigurace.AutomatickyDoplnitObalyVDokladu && otevreny) {
                // The automatic fill-in runs before the index is set and the form shown.
                VraceneObalyForm->Button1Click();
            }
            KontrolniBod(4);
            DataModule1->NastavIndexVracenychObalu();
            KontrolniBod(5);
            // Button1 appears only for an open document when the menu is hidden; for a document
            // not open for changes SpeedButton1 is hidden and the grid read-only.
            VraceneObalyForm->Button1->setVisible(!DataModule1->Konfigurace.ZobrazitMenu &&
                                                  otevreny);
            VraceneObalyForm->SpeedButton1->setVisible(otevreny);
            VraceneObalyForm->DBGrid1->SetReadOnly(!otevreny);
            KontrolniBod(6);
        }
        VraceneObalyForm->SetWindowState(lcl::TWindowState::wsMinimized);
        VraceneObalyForm->SetWindowState(lcl::TWindowState::wsNormal);
        KontrolniBod(7);
    }
    VraceneObalyForm->Show();
    KontrolniBod(8);
}

void TMenuDokladForm::Button3Click() {
    if (PrijemHotForm == nullptr) return;  // a screen the program has not made
    DataModule1->ZapisDoLogu("Zadava se platba dokladu " + CisloDokladu());
    VyberAdresuDokladu();
    // The delivery place here also joins KPSC, unlike the menu's own label.
    PrijemHotForm->Label9->setText(QString::fromStdString(
        OdberneMisto({"KJMENO", "KJMENO2", "KULICE", "KPSC", "KMESTO"})));
    PrijemHotForm->Label13->setText(
        QString::fromStdString(SpojPole(Doklad(), {"Jmeno", "Jmeno2", "Ulice", "Mesto"})));
    PrijemHotForm->Label11->setText(QString::fromStdString(TextZbyvaZaplatit(Doklad())));
    // The box is prefilled with CastkaKUhrade, so the driver can accept the due amount just by
    // pressing OK.
    PrijemHotForm->Edit1->setText(
        QString::fromStdString(sysutils::FloatToStr(CastkaKUhrade(Doklad()))));
    ZobrazFormular(*PrijemHotForm);
}

void TMenuDokladForm::Button4Click() {
    if (ObaloveKontoForm == nullptr) return;  // a screen the program has not made
    const int idAdresy = IdAdresy();
    // Without a customer the account table keeps its current filter; with one it is narrowed by
    // AdresaID, e.g. "AdresaID = 42". Button6Click removes it.
    if (idAdresy >= 0) {
        DataModule1->DBObalKonto.SetFilter("AdresaID = " + sysutils::IntToStr(idAdresy));
        DataModule1->DBObalKonto.SetFiltered(true);
    }
    ZobrazFormular(*ObaloveKontoForm);
}

void TMenuDokladForm::Button5Click() {
    DataModule1->ZapisDoLogu("Tisk dokladu " + CisloDokladu());
    dbf::TDbf& dph = DataModule1->DBDoklDPH;
    // The guard's destructor removes the DPH filter on every exit, including the early return
    // without a print preview and any exception.
    struct ZrusFiltr {
        dbf::TDbf& tabulka;
        ~ZrusFiltr() {
            tabulka.SetFiltered(false);
            tabulka.SetFilter("");
        }
    } zrus{dph};
    // The DPH filter and the returned-packaging index are set before TextDokladu builds the lines.
    dph.SetFilter(FiltrDokladu(Doklad()));
    dph.SetFiltered(true);
    DataModule1->NastavIndexVracenychObalu();

    // Anything is printed only when at least kNejmensiCastka was paid or returned as packaging; a
    // document with neither can only be closed.
    if (Dosahuje(Castka("Zaplaceno"), kNejmensiCastka) ||
        Dosahuje(Castka("ZaObaly"), kNejmensiCastka)) {
        INahledTisku* nahled = Obrazovky.NahledTisku;
        if (nahled == nullptr) return;
        nahled->VymazText();
        // NastavDatumTisku gets true when the absolute DatTisku is below 1e-5, that is, zero for
        // practical purposes.
        nahled->NastavDatumTisku(Castka("DatTisku") < 1e-5);
        nahled->NastavDotazPredTiskem(
            "Vytištěním dojde k uzavření dokladu.\r\nDoklad nebude možné dále "
            "upravovat.\r\nPokračovat v tisku?");
        nahled->NastavPocetKopii(DataModule1->Konfigurace.PocetKopiiDokladu);
        std::vector<std::string> radky;
        DataModule1->TextDokladu(radky);
        nahled->PridejRadky(radky);
        nahled->Formular()->Show();
    } else if (!Doklad().FieldByName("Uzavren").AsBoolean()) {
        const int odpoved = lcl::MessageBox(
            this,
            "Doklad není ani zaplacen, ani nebyly vráceny žádné obaly.\r\nProto nebude nic "
            "vytištěno.\r\nMá se přesto doklad uzavřít?",
            "Tisk dokladu", lcl::MB_ICONQUESTION | lcl::MB_YESNO);
        // UZAVREN is written and posted directly, then ObnovStav recomputes which buttons stay
        // enabled.
        if (odpoved == lcl::IDYES) {
            Doklad().Edit();
            Doklad().FieldByName("UZAVREN").SetAsBoolean(true);
            Doklad().Post();
            ObnovStav();
        }
    }
}

void TMenuDokladForm::Button6Click() {
    // Back removes the packaging-account filter that Button4Click set.
    DataModule1->DBObalKonto.SetFiltered(false);
    DataModule1->DBObalKonto.SetFilter("");
    Close();
}

void TMenuDokladForm::FormClose(lcl::TCloseAction&) {
    dbf::TDbf& adresy = DataModule1->DBAdresy;
    // The table is reopened if ObnovStav closed it for a document without a customer, so later
    // windows find it open and unfiltered.
    if (!adresy.Active()) adresy.Open();
    adresy.SetFilter("");
    adresy.SetFiltered(false);
}
