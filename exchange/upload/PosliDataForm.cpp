/*
 * Runs the upload. Button1Click walks a copy of the company list; for each company, OdesliFirmu
 * builds the transfer file, opens a session, sends a header with the size, name and byte sum, then
 * the content, and expects the server's acknowledgement after each. After every company,
 * UklidPoFirme ends the session, deletes the file and rewinds the tables. Companies whose file was
 * acknowledged are recorded under the note number through TOdeslaneFirmy, so a repeated pass skips
 * them.
 */
#include "exchange/upload/PosliDataForm.h"

#include <unistd.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "core/app/OdeslaneFirmy.h"
#include "core/datamodule/DataModule1.h"
#include "core/forms/ZamekBehu.h"
#include "exchange/session/OtevreniSpojeni.h"
#include "exchange/session/Protokol.h"
#include "exchange/session/Spojeni.h"
#include "platform/lcl/Application.h"
#include "platform/lcl/Dialogs.h"
#include "platform/lcl/Screen.h"
#include "platform/sysutils/FileIO.h"
#include "platform/sysutils/SysUtils.h"
#include "ui_PosliDataForm.h"

TPosliDataForm* PosliDataForm = nullptr;

namespace {

// Title of the upload's error boxes.
constexpr const char* TitulekOdesilani = "Odesílání dat";

}  // namespace

TPosliDataForm::TPosliDataForm(QWidget* parent)
    : lcl::TForm(parent), ui_(new Ui::TPosliDataForm) {
    ui_->setupUi(this);
    SetAlign(lcl::TAlign::alClient);
    Label2 = ui_->Label2;
    Label3 = ui_->Label3;
    ProgressBar1 = ui_->ProgressBar1;
    Button1 = ui_->Button1;
    Button2 = ui_->Button2;
    SetDefaultButton(Button1);
    SetCancelButton(Button2);

    OnClose = [this](lcl::TCloseAction& action) { FormClose(action); };
    OnKeyUp = [this](int& key, lcl::TShiftState shift) { FormKeyUp(key, shift); };
    OnShow = [this] { FormShow(); };
    lcl::OnClick(Button1, [this] { Button1Click(); });
    lcl::OnClick(Button2, [this] { Button2Click(); });
    FormCreate();
}

TPosliDataForm::~TPosliDataForm() = default;

void TPosliDataForm::FormCreate() {
    DataModule1->PripravFormular(this, HlavniMenu, Button1, Button2);
}

void TPosliDataForm::FormShow() {
    DataModule1->PosledniOkno = Handle();
}

void TPosliDataForm::FormKeyUp(int& key, lcl::TShiftState) {
    if (key == lcl::VK_INSERT) {
        key = 0;
        Close();
    }
}

void TPosliDataForm::FormClose(lcl::TCloseAction&) {
    // The status and progress are hidden on close so the next show starts without the last pass's
    // text.
    Label3->clear();
    Label3->setVisible(false);
    ProgressBar1->setVisible(false);
    DataModule1->ZapisDoLogu("Odeslani ukonceno.");
}

void TPosliDataForm::Button2Click() {
    lcl::Screen.SetCursor(lcl::crDefault);
    Close();
}

void TPosliDataForm::Button1Click() {
    // ProcessMessages during a pass can deliver another click; odesilaniBezi_, handed to beh for
    // this pass, rejects it.
    if (odesilaniBezi_) return;
    TZamekBehu beh(odesilaniBezi_);
    Button1->setEnabled(false);
    bool vysledek = true;
    // The list is copied, so the loop does not depend on the configuration staying unchanged while
    // messages are processed.
    const TAddrInfoArr firmy = DataModule1->Konfigurace.Firmy;
    for (const TAdrInfo& firma : firmy) {
        std::unique_ptr<TSpojeni> spojeni;
        bool konec = false;
        // The inner catch reports a std::exception and goes on with the next company. The outer
        // catch only sees other exceptions or a failure of the report itself; it cleans up and
        // rethrows.
        try {
            try {
                konec = OdesliFirmu(firma, spojeni, vysledek);
            } catch (const std::exception& chyba) {
                ChybaOdesilani(chyba.what(), vysledek);
            }
        } catch (...) {
            UklidPoFirme(spojeni);
            throw;
        }
        UklidPoFirme(spojeni);
        // An early end skips the summary text at the bottom.
        if (konec) return;
    }
    Label3->setText(QString::fromUtf8(vysledek ? "Všechny veskodky byly odeslány."
                                               : "Při odesílání dat došlo k chybě."));
}

bool TPosliDataForm::OdesliFirmu(const TAdrInfo& firma, std::unique_ptr<TSpojeni>& spojeni,
                                 bool& vysledek) {
    // The record of acknowledged companies is kept per note number.
    TOdeslaneFirmy odeslane(DataModule1->AdresarProgramu,
                            DataModule1->DBVeskodka.FieldByName("Cislo").AsString());
    if (odeslane.Obsahuje(firma)) {
        // Sent in an earlier pass; the program may have ended before it marked the note.
        if (!DataModule1->DBVeskodka.FieldByName("Odeslano").AsBoolean()) OznacOdeslani();
        return false;
    }
    const int pocetDokladu = VytvorSouborKOdeslani(firma);
    // -1 means creating the file failed and was already reported, which ends the pass; 0 means the
    // company has no documents and is skipped.
    if (pocetDokladu < 0) return true;
    if (pocetDokladu == 0) return false;

    Label2->setText(QString::fromStdString("Odeslání veskodky: " + JmenoSouboru));
    lcl::Screen.SetCursor(lcl::crHourGlass);
    Button1->setEnabled(false);
    ZobrazStav("Zahájeno připojování k serveru.");
    lcl::Application.ProcessMessages();

    spojeni = std::make_unique<TSpojeni>();
    // A session that does not open ends the whole pass, not just this company.
    if (OtevriSpojeni(*spojeni, DataModule1->Konfigurace.Pripojeni, TTokSpojeni::Odeslani, this) !=
        TOtevreniSpojeni::Otevreno)
        return true;

    const std::string obsah = ObsahSouboru();
    // The content is read once, so the announced size is the size of the bytes sent next; both
    // steps must be answered with PotvrzeniServeru.
    spojeni->PosliText(PozadavekOdeslani(obsah.size(), JmenoSouboru, SoucetBajtuSouboru()));
    bool potvrzeno = spojeni->PrectiOdpoved() == PotvrzeniServeru;
    if (potvrzeno) {
        spojeni->PosliText(obsah);
        potvrzeno = spojeni->PrectiOdpoved() == PotvrzeniServeru;
    }
    if (potvrzeno) {
        PotvrzenySoubor(firma, odeslane);
    } else {
        // A refusal marks the pass as failed but goes on with the next company; this company is
        // not recorded, so the next pass sends it again.
        vysledek = false;
        DataModule1->ZapisDoLogu("Chyba pri odesilani veskodky.");
        ZobrazStav("Chyba při odesílání veskodky.");
    }
    lcl::Application.ProcessMessages();
    return false;
}

void TPosliDataForm::PotvrzenySoubor(const TAdrInfo& firma, TOdeslaneFirmy& odeslane) {
    // Recorded first: whatever happens next, this company is never sent again for this note.
    odeslane.Pridej(firma);
    ::unlink(CestaSouboru().c_str());
    ZobrazStav("Veskodka odeslána.");
    OznacOdeslani();
}

void TPosliDataForm::OznacOdeslani() {
    // Marks the header row that VytvorSouborKOdeslani positioned with First.
    dbf::TDbf& hlavicka = DataModule1->DBVeskodka;
    hlavicka.Edit();
    hlavicka.FieldByName("Odeslano").SetAsBoolean(true);
    hlavicka.Post();
    // Closing runs after every acknowledged company when PoOdeslaniUzavrit is on.
    if (DataModule1->Konfigurace.PoOdeslaniUzavrit) UzavriDoklady();
}

void TPosliDataForm::ChybaOdesilani(const std::string& text, bool& vysledek) {
    vysledek = false;
    lcl::Screen.SetCursor(lcl::crDefault);
    // "Start" is enabled again so the user can retry.
    Button1->setEnabled(true);
    ZobrazStav("Při odesílání dat došlo k chybě.");
    lcl::Application.ProcessMessages();
    DataModule1->ZapisDoLogu("Chyba TposliDataForm.Button1Click: " + text);
    lcl::MessageBox(this, "Chyba: " + text + " při " + Label3->text().toStdString(),
                    TitulekOdesilani, lcl::MB_OK | lcl::MB_ICONEXCLAMATION);
}

void TPosliDataForm::UklidPoFirme(std::unique_ptr<TSpojeni>& spojeni) {
    if (spojeni) spojeni->Ukonci();
    spojeni.reset();
    // An empty name means no file was started, so nothing is deleted.
    if (!JmenoSouboru.empty()) ::unlink(CestaSouboru().c_str());
    lcl::Screen.SetCursor(lcl::crDefault);
    TDataModule1& dm = *DataModule1;
    for (dbf::TDbf* tabulka : {&dm.DBDoklad, &dm.DBAdresy, &dm.DBObalKonto, &dm.DBObaly,
                               &dm.DBVeskodka, &dm.DBVraceneObaly}) {
        // Only active tables are rewound, leaving each at its first row for the other screens.
        if (tabulka->Active()) tabulka->First();
    }
}

void TPosliDataForm::UzavriDoklady() {
    dbf::TDbf& doklady = DataModule1->DBDoklad;
    // Walks every row without a filter, so documents of all companies are closed, not only the one
    // just sent.
    doklady.First();
    while (!doklady.Eof()) {
        doklady.Edit();
        doklady.FieldByName("UZAVREN").SetAsBoolean(true);
        doklady.Post();
        doklady.Next();
    }
}

void TPosliDataForm::ZobrazStav(const std::string& text) {
    Label3->setVisible(true);
    Label3->setText(QString::fromStdString(text));
}

std::string TPosliDataForm::ObsahSouboru() const {
    std::string obsah;
    // A file that cannot be read raises an exception that names its path.
    if (!sysutils::ReadWholeFile(CestaSouboru(), obsah)) {
        throw sysutils::Exception("Soubor " + CestaSouboru() + " nebyl nalezen.");
    }
    return obsah;
}

std::string TPosliDataForm::CestaSouboru() const {
    return DataModule1->AdresarProgramu + JmenoSouboru;
}
