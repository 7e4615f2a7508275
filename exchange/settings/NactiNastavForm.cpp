/*
 * Runs the connection-settings dialog. On each show it reloads the service values and locks or
 * unlocks the server fields by whether the company and driver ID match them, and every edit of
 * those two fields re-checks the lock. "Start" first stores the fields in the ini file's Connect
 * section and in the configuration's connection record, then opens a session, requests the
 * settings file, reads it with progress shown and saves it through UlozStazeneNastaveni. Uklid
 * then runs after every download attempt, and an error it collects is raised only after the error
 * report to the user.
 */
#include "exchange/settings/NactiNastavForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <functional>

#include "core/datamodule/DataModule1.h"
#include "core/forms/Obrazovky.h"
#include "core/settings/ChraneneHeslo.h"
#include "core/settings/CteckaKonfigurace.h"
#include "core/settings/Konfigurace.h"
#include "core/settings/Pripojeni.h"
#include "exchange/session/OtevreniSpojeni.h"
#include "exchange/session/Protokol.h"
#include "exchange/session/Spojeni.h"
#include "exchange/settings/StazeneNastaveni.h"
#include "platform/ini/IniFile.h"
#include "platform/lcl/Application.h"
#include "platform/lcl/Dialogs.h"
#include "platform/lcl/FocusEvents.h"
#include "platform/lcl/Screen.h"
#include "platform/winapi/Sip.h"
#include "ui_NactiNastavForm.h"

TNactiNastavForm* NactiNastavForm = nullptr;

namespace {

// The ini section that every connection key of this dialog is written to.
constexpr const char* Connect = "Connect";

// QString::toStdString yields UTF-8, so the field text reaches the ini and the connection record
// as UTF-8.
std::string Text(const QLineEdit* pole) { return pole->text().toStdString(); }

}  // namespace

// The ui pointers are copied into public fields because the transfers menu fills Edit1 to Edit5
// and enables Button1 directly; FormCreate runs last, after every handler is attached.
TNactiNastavForm::TNactiNastavForm(QWidget* parent)
    : lcl::TForm(parent), ui_(new Ui::TNactiNastavForm) {
    ui_->setupUi(this);
    Label1 = ui_->Label1;
    Label2 = ui_->Label2;
    Label3 = ui_->Label3;
    Label4 = ui_->Label4;
    Label5 = ui_->Label5;
    Label6 = ui_->Label6;
    Edit1 = ui_->Edit1;
    Edit2 = ui_->Edit2;
    Edit3 = ui_->Edit3;
    Edit4 = ui_->Edit4;
    Edit5 = ui_->Edit5;
    ProgressBar1 = ui_->ProgressBar1;
    Button1 = ui_->Button1;
    Button2 = ui_->Button2;
    SetDefaultButton(Button1);
    SetCancelButton(Button2);

    OnClose = [this](lcl::TCloseAction& action) { FormClose(action); };
    OnKeyUp = [this](int& key, lcl::TShiftState shift) { FormKeyUp(key, shift); };
    OnShow = [this] { FormShow(); };
    // Only the company and driver ID re-check the lock; edits of the server fields never change
    // it.
    connect(Edit1, &QLineEdit::textChanged, this,
            [this] { lcl::Application.Guarded([this] { Edit1Change(); }); });
    connect(Edit2, &QLineEdit::textChanged, this,
            [this] { lcl::Application.Guarded([this] { Edit2Change(); }); });
    // Each of the five fields may bring up the on-screen keyboard when it gets focus.
    for (QLineEdit* pole : {Edit1, Edit2, Edit3, Edit4, Edit5}) {
        lcl::OnEnter(pole, [this] { EditEnter(); });
    }
    lcl::OnClick(Button1, [this] { Button1Click(); });
    lcl::OnClick(Button2, [this] { Button2Click(); });
    FormCreate();
}

TNactiNastavForm::~TNactiNastavForm() = default;

void TNactiNastavForm::FormCreate() {
    DataModule1->PripravFormular(this, HlavniMenu, Button1, Button2);
}

void TNactiNastavForm::FormShow() {
    // Read on every show, so that values the maintainers set take effect without a restart.
    servisniHodnoty_ = TServisniHodnoty::Nacti(DataModule1->AdresarProgramu);
    // The lock is set from the service values just read, so fields that the transfers menu filled
    // before the show are checked against them.
    NastavZamekPoli();
    DataModule1->PosledniOkno = Handle();
}

void TNactiNastavForm::FormClose(lcl::TCloseAction&) {
    DataModule1->ZapisDoLogu("Nacitani ukonceno.");
}

// Insert closes the dialog; the key is zeroed so that the caller sees it as handled.
void TNactiNastavForm::FormKeyUp(int& key, lcl::TShiftState) {
    if (key == lcl::VK_INSERT) {
        key = 0;
        Close();
    }
}

void TNactiNastavForm::Edit1Change() { NastavZamekPoli(); }

void TNactiNastavForm::Edit2Change() { NastavZamekPoli(); }

void TNactiNastavForm::EditEnter() {
    if (DataModule1->Konfigurace.ZobrazitSWKBD) winapi::SipShowIM(winapi::SIPF_ON);
}

// Storing comes first because Stahni opens the session with the connection record that
// UlozNastaveni has just replaced.
void TNactiNastavForm::Button1Click() {
    UlozNastaveni();
    SpustNacitani();
}

void TNactiNastavForm::Button2Click() {
    // The cursor is reset in case a download left the hourglass showing.
    lcl::Screen.SetCursor(lcl::crDefault);
    if (DataModule1->Konfigurace.ZobrazitSWKBD) winapi::SipShowIM(winapi::SIPF_OFF);
    Close();
}

void TNactiNastavForm::NastavZamekPoli() {
    // One flag drives all six widgets, the three server fields and their labels, so they are
    // always enabled or disabled together.
    const bool odemceno = servisniHodnoty_.Odpovida(Text(Edit1), Text(Edit2));
    for (QWidget* prvek : {static_cast<QWidget*>(Edit3), static_cast<QWidget*>(Edit4),
                           static_cast<QWidget*>(Edit5), static_cast<QWidget*>(Label3),
                           static_cast<QWidget*>(Label4), static_cast<QWidget*>(Label5)}) {
        prvek->setEnabled(odemceno);
    }
}

void TNactiNastavForm::UlozNastaveni() {
    if (DataModule1->Konfigurace.ZobrazitSWKBD) winapi::SipShowIM(winapi::SIPF_OFF);
    // Open fields mean the company and driver ID are the service values: the ini gets them
    // only in protected form.
    const bool servis = Edit3->isEnabled();
    // Worked on a copy: when a write fails, the record stays as it was.
    TConnectInfo pripojeni = DataModule1->Konfigurace.Pripojeni;
    // With the lock closed, service entry is not in effect: the server fields are emptied and the
    // record starts blank, though a preset found for the company below can still fill it.
    if (!servis) {
        Edit3->clear();
        Edit4->clear();
        Edit5->clear();
        pripojeni = TConnectInfo{};
    }
    const std::string firma = Text(Edit1);
    const std::string idRidice = Text(Edit2);
    const std::string adresa = Text(Edit3);
    const std::string uzivatel = Text(Edit4);
    const std::string heslo = Text(Edit5);
    // Sealed before the first write, so that a missing key changes nothing.
    const std::string ulozenaFirma = servis ? ChranHeslo(firma) : firma;
    const std::string ulozeneIdRidice = servis ? ChranHeslo(idRidice) : idRidice;
    const std::string ulozeneHeslo = ChranHeslo(heslo);

    TIniFile ini(DataModule1->AdresarProgramu + SouborIni);
    // A negative result means no preset. A found preset replaces the whole record, and the field
    // values below override it only where they are not empty.
    const int predvolba = DataModule1->NajdiFirmu(firma);
    if (predvolba >= 0) pripojeni = DataModule1->Prednastaveni[static_cast<size_t>(predvolba)];

    ini.WriteString(Connect, "Firma", ulozenaFirma);
    // The record always gets the plain company and driver ID, even when the ini gets protected
    // ones.
    pripojeni.IDRidice = idRidice;
    ini.WriteString(Connect, "IDRidice", ulozeneIdRidice);
    pripojeni.Firma = firma;

    if (const size_t dvojtecka = adresa.find(':'); dvojtecka != std::string::npos) {
        pripojeni.IPAdresa = adresa.substr(0, dvojtecka);
        pripojeni.Port = adresa.substr(dvojtecka + 1);
        ini.WriteString(Connect, "IPAdresa", pripojeni.IPAdresa);
        ini.WriteString(Connect, "Port", pripojeni.Port);
    } else {
        // Without a colon, an empty field keeps the record's or preset's address, the port falls
        // back to VychoziPort only if none is set, and the ini gets the raw field with an empty
        // Port.
        if (!adresa.empty()) pripojeni.IPAdresa = adresa;
        if (pripojeni.Port.empty()) pripojeni.Port = std::to_string(VychoziPort);
        ini.WriteString(Connect, "IPAdresa", adresa);
        ini.WriteString(Connect, "Port", "");
    }

    // An empty user or password field keeps the value already in the record, while the ini still
    // receives the empty field.
    if (!uzivatel.empty()) pripojeni.Uzivatel = uzivatel;
    ini.WriteString(Connect, "Uzivatel", uzivatel);

    if (!heslo.empty()) pripojeni.Heslo = heslo;
    ini.WriteString(Connect, "Heslo", ulozeneHeslo);
    DataModule1->Konfigurace.Pripojeni = pripojeni;
}

void TNactiNastavForm::SpustNacitani() {
    lcl::Screen.SetCursor(lcl::crHourGlass);
    Button1->setEnabled(false);
    Label6->setVisible(true);
    NastavStav("Zahájeno připojování k serveru.");
    // Lets the disabled button and the status text repaint before the connection blocks.
    lcl::Application.ProcessMessages();

    TSpojeni spojeni;
    // Holds an exception raised while the error itself was being reported, so that the clean-up
    // still runs first.
    std::exception_ptr neohlasena;
    try {
        Stahni(spojeni);
    } catch (const std::exception& chyba) {
        // Reported in the program's words; should the report itself fail, the clean-up still
        // runs and the error goes to the default report afterwards.
        try {
            NastavStav("Při načítání nastavení došlo k chybě.");
            lcl::Screen.SetCursor(lcl::crDefault);
            Button1->setEnabled(true);
            DataModule1->ZapisDoLogu(std::string("Chyba TNactiNastavForm.SpustNacitani: ") +
                                     chyba.what());
            lcl::MessageBox(this,
                            std::string("Chyba: ") + chyba.what() + " při " +
                                Label6->text().toStdString(),
                            "Načtení dat", lcl::MB_OK | lcl::MB_ICONEXCLAMATION);
        } catch (...) {
            neohlasena = std::current_exception();
        }
    }
    // Uklid runs on every path. When both the report and the re-read failed, only the report's
    // exception is raised.
    const std::exception_ptr chybaCteni = Uklid(spojeni);
    if (neohlasena) std::rethrow_exception(neohlasena);
    if (chybaCteni) std::rethrow_exception(chybaCteni);
}

// Which outcomes re-enable "Start" is chosen case by case; on success it stays disabled, so the
// same download is not started twice.
void TNactiNastavForm::Stahni(TSpojeni& spojeni) {
    switch (OtevriSpojeni(spojeni, DataModule1->Konfigurace.Pripojeni, TTokSpojeni::Nastaveni,
                          this)) {
        case TOtevreniSpojeni::Otevreno:
            break;
        case TOtevreniSpojeni::SocketNevytvoren:  // "Start" stays disabled
            return;
        case TOtevreniSpojeni::PripojeniSelhalo:
        case TOtevreniSpojeni::PrihlaseniOdmitnuto:
            Button1->setEnabled(true);
            return;
    }

    const std::string pozadavek =
        PozadavekNastaveni(DataModule1->Konfigurace.Pripojeni.SouborNastaveni);
    NastavStav("Odeslán požadavek k načtení nastavení.");
    lcl::Application.ProcessMessages();
    spojeni.PosliText(pozadavek);
    // The server announces the length first; zero or less means the file was not found, and
    // "Start" is enabled again.
    const int delka = spojeni.PrectiDelku();
    if (delka <= 0) {
        Button1->setEnabled(true);
        DataModule1->ZapisDoLogu("Nacteno 0 bytu. (Soubor nenalezen)");
        NastavStav("Načteno 0 bytů. (Soubor nenalezen)");
        return;
    }
    // Not read into memory at all when it could never be saved.
    if (static_cast<size_t>(delka) > NejvetsiSouborKonfigurace) {
        throw sysutils::Exception("Nastavení ze serveru je příliš velké (" +
                                  std::to_string(delka) + " bajtů), nebylo uloženo.");
    }

    NastavStav("Načítání nastavení.");
    lcl::Application.ProcessMessages();
    // The bar's range is the announced byte count, so each progress call can set the received
    // count directly.
    ProgressBar1->setMaximum(delka);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    std::string data;
    // On a failed read the bar is hidden and reset before the exception goes on to SpustNacitani's
    // handler, which reports it.
    try {
        data = spojeni.PrectiData(
            delka, [this, delka](const TPrubehCteni& prubeh) { PrubehCteni(prubeh, delka); });
    } catch (...) {
        ProgressBar1->hide();
        ProgressBar1->setValue(0);
        throw;
    }
    ProgressBar1->hide();
    ProgressBar1->setValue(0);

    // Fewer bytes than announced means the read ended early: nothing is saved and "Start" is
    // enabled again. UlozStazeneNastaveni can still throw, for size after line conversion or
    // invalid XML, and SpustNacitani reports that.
    if (data.size() >= static_cast<size_t>(delka)) {
        UlozStazeneNastaveni(DataModule1->AdresarProgramu + SouborKonfigurace, data);
        NastavStav(
            "Nastavení bylo načteno.\r\nZměna nastavení se projeví až\r\npo opětovném spuštění "
            "programu.");
    } else {
        Button1->setEnabled(true);
        DataModule1->ZapisDoLogu("Nastaveni nebylo nacteno cele.");
    }
}

// Example: 512 of 2048 bytes received shows "Načteno: 512/2048" with the bar at 512. The bar is
// capped at delka, and on a socket error it keeps its last value.
void TNactiNastavForm::PrubehCteni(const TPrubehCteni& prubeh, int delka) {
    const std::string celkem = std::to_string(prubeh.Prijato) + "/" + std::to_string(delka);
    if (prubeh.Chyba) {
        NastavStav(celkem + " Socket error: " + std::to_string(prubeh.KodChyby));
    } else {
        ProgressBar1->setValue(static_cast<int>(std::min<int64_t>(prubeh.Prijato, delka)));
        NastavStav("Načteno: " + celkem);
    }
    // Repainting now shows the text while the read is still blocking the event loop.
    Label6->repaint();
}

std::exception_ptr TNactiNastavForm::Uklid(TSpojeni& spojeni) {
    spojeni.Ukonci();
    VratVychoziPredCtenimNastaveni(DataModule1->Konfigurace);
    std::exception_ptr chyba;
    // Each step's exception is caught so that later steps still run; only the first one is kept
    // and returned.
    auto krok = [&chyba](const std::function<void()>& akce) {
        try {
            akce();
        } catch (...) {
            if (!chyba) chyba = std::current_exception();
        }
    };
    krok([] { DataModule1->NactiKonfiguraci(); });
    krok([] {
        // ObnovFormulareMrizek is called only when it has been set.
        if (Obrazovky.ObnovFormulareMrizek) Obrazovky.ObnovFormulareMrizek();
    });
    // The cursor is reset even when a step failed.
    lcl::Screen.SetCursor(lcl::crDefault);
    return chyba;
}

void TNactiNastavForm::NastavStav(const std::string& text) {
    Label6->setText(QString::fromStdString(text));
}
