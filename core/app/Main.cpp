/*
 * The main menu form: the constructor takes the designer's widgets into public fields, ties the
 * form events and the eight buttons to their handlers, and listens for the message a second start
 * of the program posts. PoVytvoreni must follow construction; it keeps the splash up while the
 * indexes are rebuilt. Show and activation refresh the note number and the button states, and run
 * the company-settings check. The buttons open the screens set through NastavOdkazy, each only
 * when its link is set. Closing asks first unless the system asked to end, then deletes the start
 * marker file.
 */
#include "core/app/Main.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <exception>

#include "core/app/StartPGM.h"
#include "core/app/StavVeskodky.h"
#include "core/app/ZobrazeniFormulare.h"
#include "core/datamodule/DataModule1.h"
#include "core/forms/KlavesyMenu.h"
#include "platform/lcl/Application.h"
#include "platform/lcl/Dialogs.h"
#include "platform/lcl/WindowExposure.h"
#include "platform/winapi/TickCount.h"
#include "platform/winapi/WindowMessages.h"
#include "ui_Main.h"

// HlavniProgram points this at the one main menu and clears it before the menu is freed.
TFrmMainVesk* FrmMainVesk = nullptr;
// When set, PoVytvoreni calls this instead of DataModule1->VytvoritIndexy.
std::function<void()> TFrmMainVesk::NahradaVytvoreniIndexu;

namespace {

constexpr uint32_t kNejkratsiUvod = 1000;  // the splash stays at least this many milliseconds
constexpr int kNejdelsiCekaniNaUvod = 500;  // longest wait for a window to reach the screen

// Looks up a named child of type T, giving nullptr for a null form or a missing child, so callers
// can skip the step without failing.
template <typename T>
T* Prvek(lcl::TForm* formular, const char* jmeno) {
    return formular != nullptr ? formular->findChild<T*>(QString::fromLatin1(jmeno)) : nullptr;
}

}  // namespace

// FormCreate at the end dereferences DataModule1, so the data module must exist before the menu is
// constructed, as HlavniProgram ensures.
TFrmMainVesk::TFrmMainVesk(QWidget* parent) : lcl::TForm(parent), ui_(new Ui::TFrmMainVesk) {
    ui_->setupUi(this);
    SetAlign(lcl::TAlign::alClient);
    Label1 = ui_->Label1;
    Label2 = ui_->Label2;
    Button1 = ui_->Button1;
    Button2 = ui_->Button2;
    Button8 = ui_->Button8;
    Button3 = ui_->Button3;
    Button4 = ui_->Button4;
    Button5 = ui_->Button5;
    Button6 = ui_->Button6;
    Button7 = ui_->Button7;
    SetCancelButton(Button7);

    OnActivate = [this] { FormActivate(); };
    OnClose = [this](lcl::TCloseAction& action) { FormClose(action); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    OnKeyUp = [this](int& key, lcl::TShiftState shift) { FormKeyUp(key, shift); };
    OnShow = [this] { FormShow(); };
    lcl::OnClick(Button1, [this] { Button1Click(); });
    lcl::OnClick(Button2, [this] { Button2Click(); });
    lcl::OnClick(Button3, [this] { Button3Click(); });
    lcl::OnClick(Button4, [this] { Button4Click(); });
    lcl::OnClick(Button5, [this] { Button5Click(); });
    lcl::OnClick(Button6, [this] { Button6Click(); });
    lcl::OnClick(Button7, [this] { Button7Click(); });
    lcl::OnClick(Button8, [this] { Button8Click(); });

    // A second start finds the running program by the window title "Veskodky" and posts
    // kZpravaZobrazOkno, so the listener is registered under this form's caption. Other messages
    // are ignored.
    zpravy_ = std::make_unique<winapi::WindowMessageListener>(
        Caption(), [this](uint32_t zprava, uintptr_t, intptr_t) {
            if (zprava == kZpravaZobrazOkno) lcl::Application.Guarded([this] { ZobrazOkno(); });
        });
    FormCreate();
}

TFrmMainVesk::~TFrmMainVesk() {
    // The menu owns the splash that PoVytvoreni created and frees it here.
    if (fmStartPGM != nullptr) {
        delete fmStartPGM;
        fmStartPGM = nullptr;
    }
}

void TFrmMainVesk::FormCreate() {
    // The first soft key has no button (a blank caption), the second is "Konec".
    DataModule1->PripravFormular(this, HlavniMenu, nullptr, Button7);
    Label2->setText(QStringLiteral("Verze programu: 1.16"));
}

void TFrmMainVesk::PoVytvoreni() {
    // Created only on the first call; later calls show the same splash again.
    if (fmStartPGM == nullptr) fmStartPGM = new TfmStartPGM;
    fmStartPGM->Show();
    lcl::PaintWhenExposed(fmStartPGM, kNejdelsiCekaniNaUvod);  // on the screen before the work

    // If the rebuild takes 300 ms, Sleep(700) keeps the splash up for 1000 ms in all. At 1000 ms
    // or more, there is no sleep.
    const uint32_t zacatek = winapi::GetTickCount();
    if (NahradaVytvoreniIndexu) {
        NahradaVytvoreniIndexu();
    } else {
        DataModule1->VytvoritIndexy();  // every start rebuilds the production indexes
    }
    const uint32_t trvani = winapi::TicksSince(zacatek, winapi::GetTickCount());
    if (trvani < kNejkratsiUvod) winapi::Sleep(kNejkratsiUvod - trvani);
    fmStartPGM->Close();
}

void TFrmMainVesk::FormShow() {
    // ZobrazOkno brings this handle to the foreground when a second start asks for it.
    DataModule1->PosledniOkno = Handle();
    ObnovCisloVeskodky();
    // The enabled state tested here comes from the previous NastavTlacitka, because this method
    // refreshes the buttons only at its end.
    if (Button1->isEnabled()) {
        SetActiveControl(Button1);
    } else {
        SetActiveControl(Button2);
    }
    // The menu reaches the screen only after its show: the check, which may open the
    // connection dialog over it, waits until then.
    QTimer::singleShot(0, this,
                       [this] { lcl::Application.Guarded([this] { KontrolaNastaveni(); }); });
    NastavTlacitka();
}

// Unlike FormShow, this runs the check at once. While the dialog is open, kontrolaBezi_ stops a
// further activation from opening it a second time.
void TFrmMainVesk::FormActivate() {
    ObnovCisloVeskodky();
    KontrolaNastaveni();
    NastavTlacitka();
}

void TFrmMainVesk::FormKeyUp(int& key, lcl::TShiftState) { KlavesaMenu(*this, key); }

// EndRequested is read twice. The first read skips the question, and the second closes the program
// even when "No" is answered, if an end request came in while the box was up.
void TFrmMainVesk::FormCloseQuery(bool& canClose) {
    // The system's request to end (a power-off, Ctrl+C) closes the program without the
    // question, also while the question is up.
    canClose = lcl::Application.EndRequested() ||
               lcl::MessageBox(this, "Opravu ukončit program?", "Ukončení programu",
                               lcl::MB_YESNO | lcl::MB_ICONQUESTION) == lcl::IDYES ||
               lcl::Application.EndRequested();
}

void TFrmMainVesk::FormClose(lcl::TCloseAction&) {
    // A missing marker file is left alone; otherwise it is removed.
    const std::string znacka = DataModule1->SouborZnackySpusteni();
    struct stat info {};
    if (stat(znacka.c_str(), &info) == 0) unlink(znacka.c_str());
}

void TFrmMainVesk::ZobrazOkno() {
    if (DataModule1 != nullptr && DataModule1->PosledniOkno != 0) {
        lcl::SetForegroundWindow(DataModule1->PosledniOkno);
    }
}

void TFrmMainVesk::KontrolaNastaveni() {
    // Nothing happens while a check is already running, while no settings dialog is linked, or
    // once a company is configured.
    if (kontrolaBezi_ || odkazy_.NactiNastavForm == nullptr) return;
    if (!DataModule1->Konfigurace.Pripojeni.Firma.empty()) return;
    kontrolaBezi_ = true;
    // The guard clears kontrolaBezi_ on every way out, including when ShowModal throws.
    struct Konec {
        bool& bezi;
        ~Konec() { bezi = false; }
    } konec{kontrolaBezi_};
    // Paints the menu, waiting at most 500 ms, before the modal dialog covers it.
    lcl::PaintWhenExposed(this, kNejdelsiCekaniNaUvod);  // under the dialog, painted
    odkazy_.NactiNastavForm->ShowModal();
}

void TFrmMainVesk::NastavTlacitka() {
    // For example, PocetDokladu 0 disables the document list, and Odeslano true disables the three
    // new-document buttons while the list stays usable.
    const TStavVeskodky stav = CtiStavVeskodky();
    Button1->setEnabled(stav.PocetDokladu > 0);
    const bool neodeslano = !stav.Odeslano;
    Button2->setEnabled(neodeslano);
    Button3->setEnabled(neodeslano);
    Button8->setEnabled(neodeslano);
}

void TFrmMainVesk::ObnovCisloVeskodky() {
    Label1->setText(QString::fromStdString(TextCislaVeskodky(CtiStavVeskodky())));
}

// One form, NovyDoklForm, serves all three kinds of new document (999 cash receipt, 998 cash
// expense, 997 packaging receipt). Each call sets the type first, then the caption and the Label1
// text.
void TFrmMainVesk::NovyDoklad(int typ, const std::string& titulek, const std::string& popis) {
    if (odkazy_.NastavTypNovehoDokladu) odkazy_.NastavTypNovehoDokladu(typ);
    lcl::TForm* formular = odkazy_.NovyDoklForm;
    if (formular == nullptr) return;
    formular->SetCaption(titulek);
    if (auto* label = Prvek<QLabel>(formular, "Label1")) {
        label->setText(QString::fromStdString(popis));
    }
}

void TFrmMainVesk::Button1Click() {
    if (odkazy_.DokladForm != nullptr) ZobrazFormular(*odkazy_.DokladForm);
}

void TFrmMainVesk::Button2Click() {
    try {
        NovyDoklad(999, "Příjem hotovosti", "Příjem hotovosti");
        if (odkazy_.NovyDoklForm != nullptr) ZobrazFormular(*odkazy_.NovyDoklForm);
    } catch (const std::exception& error) {
        DataModule1->ZapisDoLogu(std::string("Chyba TMainForm.Button2Click: ") + error.what());
        lcl::MessageBox(this, std::string("Chyba: ") + error.what(), "Příjem hotovosti",
                        lcl::MB_OK | lcl::MB_ICONEXCLAMATION);
    }
}

void TFrmMainVesk::Button3Click() {
    NovyDoklad(998, "Výdaje v hotovosti", "Výdajová hotovostní platba");
    if (odkazy_.NovyDoklForm != nullptr) ZobrazFormular(*odkazy_.NovyDoklForm);
}

void TFrmMainVesk::Button8Click() {
    try {
        NovyDoklad(997, "Příjem obalů", "Příjem obalů");
        lcl::TForm* formular = odkazy_.NovyDoklForm;
        if (formular == nullptr) return;
        formular->SetWindowState(lcl::TWindowState::wsMinimized);
        formular->SetWindowState(lcl::TWindowState::wsNormal);
        // The amount entry is not used for a packaging receipt.
        if (auto* label = Prvek<QLabel>(formular, "Label12")) label->hide();
        if (auto* edit = Prvek<QLineEdit>(formular, "Edit3")) edit->hide();
        formular->Show();
    } catch (const std::exception& error) {
        DataModule1->ZapisDoLogu(std::string("Chyba TMainForm.Button8Click: ") + error.what());
        lcl::MessageBox(this, std::string("Chyba: ") + error.what(), "Příjem obalů",
                        lcl::MB_OK | lcl::MB_ICONEXCLAMATION);
    }
}

// The packaging summary uses the returned-packaging copy count and the flag true, with no rows
// when SeznamVracenychObalu is unset. Button5 uses the same call with false and the cash rows.
void TFrmMainVesk::Button4Click() {
    DataModule1->ZapisDoLogu("Tisk souhrnu vracenych obalu.");
    if (odkazy_.PripravTiskSouhrnu) {
        const std::vector<std::string> radky = odkazy_.SeznamVracenychObalu
                                                   ? odkazy_.SeznamVracenychObalu()
                                                   : std::vector<std::string>{};
        odkazy_.PripravTiskSouhrnu(DataModule1->Konfigurace.PocetKopiiVracenychObalu, true, radky);
    }
    if (odkazy_.TiskForm != nullptr) odkazy_.TiskForm->Show();
}

void TFrmMainVesk::Button5Click() {
    DataModule1->ZapisDoLogu("Tisk veskodky s platbami.");
    if (odkazy_.PripravTiskSouhrnu) {
        const std::vector<std::string> radky =
            odkazy_.VyberHotovosti ? odkazy_.VyberHotovosti() : std::vector<std::string>{};
        odkazy_.PripravTiskSouhrnu(DataModule1->Konfigurace.PocetKopiiVeskodky, false, radky);
    }
    if (odkazy_.TiskForm != nullptr) odkazy_.TiskForm->Show();
}

void TFrmMainVesk::Button6Click() {
    const TStavVeskodky stav = CtiStavVeskodky();
    // The send button is set only when the note has the sent field. Otherwise its enabled state is
    // left as it was.
    if (stav.MaPoleOdeslano) {
        if (auto* odeslat = Prvek<QPushButton>(odkazy_.PrenosForm, "Button2")) {
            odeslat->setEnabled(ZbyvaOdeslat(stav));
        }
    }
    if (odkazy_.PrenosForm != nullptr) ZobrazFormular(*odkazy_.PrenosForm);
}

void TFrmMainVesk::Button7Click() {
    Close();
}
