/*
 * Fetches a numbered note ("veskodka") from the server and loads it into the tables. Button1Click
 * runs in two phases. In the first, Stahni opens the connection, sends the request and reads the
 * announced length, then that many bytes, with the progress bar following. In the second,
 * ZpracujPrijataData prepares the text and NactiXMLDoTabulek fills the tables. Each phase has its
 * own error handler, and both make the button usable again. On success the form waits, writes 0 to
 * AutomatickeCislovaniNovychDokladu, refreshes the transfer form if it exists and opens the
 * document list.
 */
#include "exchange/download/FormNactiVesk.h"

#include <algorithm>

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "core/app/OdeslaneFirmy.h"
#include "core/datamodule/DataModule1.h"
#include "core/forms/Obrazovky.h"
#include "core/forms/ZamekBehu.h"
#include "exchange/download/PoleTabulek.h"
#include "exchange/download/PrijataData.h"
#include "exchange/session/OtevreniSpojeni.h"
#include "exchange/session/Protokol.h"
#include "exchange/session/Spojeni.h"
#include "exchange/transfers/PrenosForm.h"
#include "platform/ini/IniFile.h"
#include "platform/lcl/Application.h"
#include "platform/lcl/Dialogs.h"
#include "platform/lcl/NumberEntry.h"
#include "platform/lcl/Screen.h"
#include "platform/lcl/WindowExposure.h"
#include "platform/sysutils/SysUtils.h"
#include "platform/winapi/Sip.h"
#include "platform/winapi/TickCount.h"
#include "ui_FormNactiVesk.h"

TFormNactiVesk* FormNactiVesk = nullptr;

namespace {

constexpr const char* TitulekNacitani = "Načítání dat";
constexpr const char* TitulekChyby = "Načtení dat";
constexpr const char* TextChyby = "Při načítání vekodky došlo k chybě.";
constexpr uint32_t ZobrazeniHotovo = 2000;  // ms the success text stays before the list opens

// A table that is not open is left alone.
void PrvniZaznam(dbf::TDbf& tabulka) {
    if (tabulka.Active()) tabulka.First();
}

}  // namespace

TFormNactiVesk::TFormNactiVesk(QWidget* parent)
    : lcl::TForm(parent), ui_(new Ui::TFormNactiVesk) {
    ui_->setupUi(this);
    SetAlign(lcl::TAlign::alClient);
    Label1 = ui_->Label1;
    Edit1 = ui_->Edit1;
    lcl::SetNumberEntry(*Edit1, lcl::TNumberEntry::PreferDigits);  // a note's number, free text
    ProgressBar1 = ui_->ProgressBar1;
    Label3 = ui_->Label3;
    Button1 = ui_->Button1;
    Button2 = ui_->Button2;
    SetDefaultButton(Button1);
    SetCancelButton(Button2);
    SetButtonModalResult(Button2, lcl::mrCancel);
    // The filter catches Edit1's focus-in so that Edit1Enter can bring up the keyboard.
    Edit1->installEventFilter(this);

    OnClose = [this](lcl::TCloseAction& action) { FormClose(action); };
    OnKeyUp = [this](int& key, lcl::TShiftState shift) { FormKeyUp(key, shift); };
    OnShow = [this] { FormShow(); };
    lcl::OnClick(Button1, [this] { Button1Click(); });
    lcl::OnClick(Button2, [this] { Button2Click(); });
    FormCreate();
}

TFormNactiVesk::~TFormNactiVesk() = default;

bool TFormNactiVesk::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::FocusIn) {
        lcl::Application.Guarded([this] { Edit1Enter(); });
    }
    // The event is always passed on, so focus itself behaves as usual.
    return lcl::TForm::eventFilter(watched, event);
}

void TFormNactiVesk::FormCreate() {
    DataModule1->PripravFormular(this, HlavniMenu, Button1, Button2);
}

void TFormNactiVesk::FormShow() {
    DataModule1->PosledniOkno = Handle();
    SetActiveControl(Edit1);
}

void TFormNactiVesk::Edit1Enter() {
    if (DataModule1->Konfigurace.ZobrazitSWKBD) winapi::SipShowIM(winapi::SIPF_ON);
}

void TFormNactiVesk::FormKeyUp(int& key, lcl::TShiftState) {
    if (key == lcl::VK_INSERT) {
        key = 0;
        Close();
    }
}

void TFormNactiVesk::FormClose(lcl::TCloseAction&) {
    if (DataModule1->Konfigurace.ZobrazitSWKBD) winapi::SipShowIM(winapi::SIPF_OFF);
    // Closing makes the fetch button usable and hides the status line, so the next opening starts
    // clean.
    Button1->setEnabled(true);
    Label3->setVisible(false);
    DataModule1->ZapisDoLogu("Nacitani ukonceno.");
}

void TFormNactiVesk::Button2Click() {
    lcl::Screen.SetCursor(lcl::crDefault);
    Close();
}

void TFormNactiVesk::ZobrazStav(const char* text) {
    Label3->setText(QString::fromUtf8(text));
}

void TFormNactiVesk::Button1Click() {
    // A click that comes while stahovaniBezi_ is set, for example through the ProcessMessages
    // calls below, returns at once; beh ties the flag to this run.
    if (stahovaniBezi_) return;
    TZamekBehu beh(stahovaniBezi_);
    TDataModule1& dm = *DataModule1;

    // Phase 1: fetching.
    TSpojeni spojeni;
    std::string data;
    try {
        dm.ZapisDoLogu("Nacitani veskodky " + Edit1->text().toStdString() + " z QENu.");
        if (dm.Konfigurace.ZobrazitSWKBD) winapi::SipShowIM(winapi::SIPF_OFF);
        const std::string cislo = Edit1->text().toStdString();
        // An empty number is reported here; data stays empty, so phase 2 shows "no data".
        if (cislo.empty()) {
            lcl::Screen.SetCursor(lcl::crDefault);
            lcl::MessageBox(this, "Chybí číslo veskodky.", TitulekNacitani,
                            lcl::MB_ICONEXCLAMATION | lcl::MB_OK);
            dm.ZapisDoLogu("Chybi cislo veskodky.");
        } else {
            lcl::Screen.SetCursor(lcl::crHourGlass);
            Button1->setEnabled(false);
            ZobrazStav("Zahájeno připojování k serveru.");
            Label3->setVisible(true);
            // Lets the status text and the disabled button paint before the blocking fetch.
            lcl::Application.ProcessMessages();
            Stahni(spojeni, cislo, data);
        }
    } catch (const std::exception& chyba) {
        ChybaStahovani(chyba.what());
    }

    // Phase 2: importing.
    bool uspech = false;
    // The connection is ended before the import, so it is not held open while the tables are
    // filled.
    spojeni.Ukonci();
    // data is assigned only when PrectiData returns, so a throw in Stahni leaves it empty and a
    // failed fetch never reaches the import.
    if (!data.empty()) {
        try {
            ZpracujPrijataData(std::move(data));
            ZapomenOdeslaneFirmy(dm.AdresarProgramu);
            ZobrazStav("Hotovo veskodka byla načtena");
            lcl::RedrawNow(this);  // on the screen through the wait
            winapi::Sleep(ZobrazeniHotovo);
            TIniFile ini(dm.AdresarProgramu + "Veskodky.ini");
            ini.WriteInteger("Doklady", "AutomatickeCislovaniNovychDokladu", 0);
            if (PrenosForm != nullptr) PrenosForm->Button4Click();
            lcl::Screen.SetCursor(lcl::crDefault);
            // Set last, so any throw above goes to ChybaZpracovani and the document list is not
            // opened.
            uspech = true;
        } catch (const std::exception& chyba) {
            ChybaZpracovani(chyba.what());
        }
    } else {
        ZobrazStav("Žádná data se nenačetla!!!");
        dm.ZapisDoLogu("Zadna data se nenacetla.");
        Button1->setEnabled(true);
    }
    // Cleared whatever the outcome, because ZpracujPrijataData sets it and may throw before
    // finishing.
    dm.VkladaniProgramem = false;
    lcl::Screen.SetCursor(lcl::crDefault);
    // Puts every table the import may have moved back on its first row.
    for (dbf::TDbf* tabulka : {&dm.DBDoklad, &dm.DBAdresy, &dm.DBObalKonto, &dm.DBObaly,
                               &dm.DBVeskodka, &dm.DBVraceneObaly})
        PrvniZaznam(*tabulka);

    if (uspech) {
        // The document-list hook may be unset.
        if (Obrazovky.ZobrazSeznamDokladu) Obrazovky.ZobrazSeznamDokladu();
        Button2Click();
    }
}

void TFormNactiVesk::Stahni(TSpojeni& spojeni, const std::string& cislo, std::string& data) {
    TDataModule1& dm = *DataModule1;
    // If no connection is opened, the function returns with data empty and phase 2 reports that
    // nothing was loaded.
    if (OtevriSpojeni(spojeni, dm.Konfigurace.Pripojeni, TTokSpojeni::Veskodka, this) !=
        TOtevreniSpojeni::Otevreno)
        return;

    ZobrazStav("Odeslán požadavek k načtení veskodky.");
    lcl::Application.ProcessMessages();
    spojeni.PosliText(PozadavekVeskodky(cislo, dm.Konfigurace.PoNacteniSmazatVeskodku));
    const int pocet = spojeni.PrectiDelku();
    // A length below 1 means there is nothing to read; the button is made usable again here.
    if (pocet < 1) {
        Button1->setEnabled(true);
        return;
    }
    // A larger announced size is refused before any byte is read.
    if (pocet > NejvetsiVeskodka) {
        throw sysutils::Exception("Server ohlásil veskodku o " + std::to_string(pocet) +
                                  " bajtech, program přijme nejvýše " +
                                  std::to_string(NejvetsiVeskodka) + " bajtů.");
    }

    ZobrazStav("Načítání veskodky.");
    lcl::Application.ProcessMessages();
    ProgressBar1->setMaximum(pocet);
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    // Hides and resets the bar when Stahni ends, including when PrectiData throws.
    struct TSkryjPrubeh {
        QProgressBar* prubeh;
        ~TSkryjPrubeh() {
            prubeh->setVisible(false);
            prubeh->setValue(0);
        }
    } skryj{ProgressBar1};
    data = spojeni.PrectiData(pocet, [this](const TPrubehCteni& prubeh) {
        // Prijato is capped at the bar's maximum, so the value never passes pocet and the cast to
        // int cannot overflow.
        ProgressBar1->setValue(
            static_cast<int>(std::min<int64_t>(prubeh.Prijato, ProgressBar1->maximum())));
    });
}

void TFormNactiVesk::ChybaStahovani(const std::string& text) {
    ZobrazStav(TextChyby);
    lcl::Screen.SetCursor(lcl::crDefault);
    Button1->setEnabled(true);
    lcl::Application.ProcessMessages();
    DataModule1->ZapisDoLogu("Chyba TNactieskForm.Button1Click 1: " + text);
    lcl::MessageBox(this, "Chyba: " + text + " při " + Label3->text().toStdString(), TitulekChyby,
                    lcl::MB_ICONEXCLAMATION | lcl::MB_OK);
}

void TFormNactiVesk::ChybaZpracovani(const std::string& text) {
    TDataModule1& dm = *DataModule1;
    dm.ZapisDoLogu("Chyba TNactieskForm.Button1Click 2: " + text);
    ZobrazStav(TextChyby);
    dm.ZapisDoLogu("Nacitani veskodky doslo k chybe.");
    Button1->setEnabled(true);
    lcl::Screen.SetCursor(lcl::crDefault);
    lcl::Application.ProcessMessages();
    lcl::MessageBox(this, "Chyba: " + text + " při " + Label3->text().toStdString(), TitulekChyby,
                    lcl::MB_ICONEXCLAMATION | lcl::MB_OK);
}

void TFormNactiVesk::ZpracujPrijataData(std::string data) {
    // Set for the whole import; Button1Click clears it afterwards.
    DataModule1->VkladaniProgramem = true;
    ZobrazStav("Zpracování veskodky.");
    lcl::Application.ProcessMessages();
    // Without character references every line break of a value is a received one: only the
    // values that hold one are rewritten, which spares a pass over the whole note.
    zlomyVHodnotach_ = !ObsahujeOdkazNaZnak(data);
    if (!zlomyVHodnotach_) UlozRadkySCRLF(data);
    PrijataData = std::move(data);
    // After NactiXMLDoTabulek, even when it throws, the buffer is swapped with an empty string.
    // Unlike clear(), this also releases the memory the note took.
    struct TUvolni {
        std::string& data;
        ~TUvolni() { std::string().swap(data); }
    } uvolni{PrijataData};
    NactiXMLDoTabulek();
}
