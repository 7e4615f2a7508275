#include "core/app/HlavniProgram.h"

#include <QApplication>

#include "platform/lcl/KeyboardArea.h"
#include "platform/lcl/KeyboardTeardown.h"
#include <exception>
#include <iostream>
#include <memory>

#include "core/app/Main.h"
#include "core/datamodule/DataModule1.h"
#include "platform/lcl/Application.h"
#include "platform/lcl/Dialogs.h"
#include "platform/sysutils/SysUtils.h"
#include "platform/winapi/NamedMutex.h"
#include "platform/winapi/WindowMessages.h"

namespace {

// The running instance keeps its token until the process ends.
std::unique_ptr<winapi::NamedMutex>& Token() {
    static std::unique_ptr<winapi::NamedMutex> token;
    return token;
}

void OznamChybu(const std::string& zprava) {
    std::cerr << "Veskodky: " << zprava << std::endl;
    lcl::MessageBox(nullptr, zprava, "Veskodky", lcl::MB_OK | lcl::MB_ICONSTOP);
}

}  // namespace

bool JedinaInstance() {
    std::unique_ptr<winapi::NamedMutex> token = winapi::NamedMutex::Create(kJmenoInstance);
    if (!token) return false;
    const uint32_t vysledek = token->WaitFor(0);
    if (vysledek != winapi::WAIT_OBJECT_0 && vysledek != winapi::WAIT_ABANDONED) return false;
    Token() = std::move(token);
    return true;
}

int HlavniProgram(int argc, char** argv, const OstatniFormulare& formulare) {
    if (!JedinaInstance()) {
        if (auto okno = winapi::FindWindow("Veskodky")) {
            winapi::PostMessage(*okno, kZpravaZobrazOkno, 0, 0);
        }
        return 0;
    }

    QApplication aplikace(argc, argv);
    // From here on SIGTERM and SIGINT end the program as "Konec" does.
    lcl::Application.ListenForSystemEnd();
    const lcl::KeyboardTeardownGuard klavesniceOdejde;  // goes before the application object
    // The on-screen keyboard shows and hides only when the program asks (SipShowIM); left to
    // Qt, it would also hide whenever a control hands its focus on, as a grid does to its editor.
    aplikace.setAutoSipEnabled(false);
    lcl::KeepWindowsAboveKeyboard();
    sysutils::InitFormatSettings();
    lcl::Application.Title = "Veskodky";

    auto dataModule = std::make_unique<TDataModule1>();
    DataModule1 = dataModule.get();
    try {
        DataModule1->DataModuleCreate();
    } catch (const std::exception& chyba) {
        OznamChybu(chyba.what());
        DataModule1 = nullptr;
        return 1;
    }

    auto hlavniMenu = std::make_unique<TFrmMainVesk>();
    FrmMainVesk = hlavniMenu.get();
    lcl::Application.SetMainForm(FrmMainVesk);
    FrmMainVesk->PoVytvoreni();
    if (formulare.Vytvor) formulare.Vytvor();
    if (formulare.Odkazy) FrmMainVesk->NastavOdkazy(formulare.Odkazy());

    lcl::Application.Run();

    int kod = 0;
    if (formulare.Zrus) formulare.Zrus();
    lcl::Application.SetMainForm(nullptr);
    FrmMainVesk = nullptr;
    hlavniMenu.reset();
    try {
        DataModule1->DataModuleDestroy();
    } catch (const std::exception& chyba) {
        // The driver has already ended the program: the error goes to the log and the error
        // output, and the exit code tells it.
        std::cerr << "Veskodky: " << chyba.what() << std::endl;
        try {
            DataModule1->ZapisDoLogu(std::string("Chyba TDataModule.Destroy: ") + chyba.what());
        } catch (const std::exception&) {
        }
        kod = 1;
    }
    DataModule1 = nullptr;
    return kod;
}
