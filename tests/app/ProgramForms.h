// Fixture of the tests of the program's screens: a program directory with the sample
// configuration, a generated delivery note imported into it, and every form created and
// linked as the program entry does it (the splash without its index rebuild).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <string>

#include "app/Program.h"
#include "core/app/Main.h"
#include "core/app/StartPGM.h"
#include "exchange/download/FormNactiVesk.h"
#include "platform/lcl/Application.h"
#include "tests/core/datamodule/ProgramFixture.h"
#include "tools/notegen/NoteGenerator.h"

namespace app_test {

class ProgramForms : public core_test::ProgramFixture {
  protected:
    ProgramForms() {
        InstalujSluzby();
        std::filesystem::copy_file(VESKODKY_SOURCE_DIR "/tools/notegen/Veskodky.cfg",
                                   HomeFile("Veskodky.cfg"));
        Start();
        DataModule1->Konfigurace.Pripojeni.Firma = "Zkouska";
        FrmMainVesk = new TFrmMainVesk;
        lcl::Application.SetMainForm(FrmMainVesk);
        fmStartPGM = new TfmStartPGM;
        VytvorFormulare();
        FrmMainVesk->NastavOdkazy(OdkazyHlavnihoMenu());
        FormNactiVesk->ZpracujPrijataData(notegen::GenerateNote(notegen::NoteKind::Small, 7, 1234));
        DataModule1->VkladaniProgramem = false;
        for (dbf::TDbf* table : {&DataModule1->DBDoklad, &DataModule1->DBAdresy,
                                 &DataModule1->DBObalKonto, &DataModule1->DBVraceneObaly}) {
            table->First();
        }
    }

  public:
    ~ProgramForms() override {
        ZrusFormulare();
        lcl::Application.SetMainForm(nullptr);
        lcl::Application.ResetTerminated();
        delete FrmMainVesk;  // frees the splash too
        FrmMainVesk = nullptr;
    }

    // Shows the main menu as the message loop does at the start.
    void ShowMainMenu() {
        FrmMainVesk->Show();
        Settle();
    }

    static void Settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
};

}  // namespace app_test
