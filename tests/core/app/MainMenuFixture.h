// Fixture of the main-menu tests: a started data module with a company set, the shells of the
// later forms, and the main menu wired to them as the program entry does it.
#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include "core/app/Main.h"
#include "core/app/StartPGM.h"
#include "documents/list/DokladForm.h"
#include "documents/newdoc/NovyDoklForm.h"
#include "exchange/settings/NactiNastavForm.h"
#include "exchange/transfers/PrenosForm.h"
#include "platform/lcl/Application.h"
#include "platform/winapi/TickCount.h"
#include "platform/winapi/WindowMessages.h"
#include "printing/preview/TiskForm.h"
#include "tests/core/datamodule/ProgramFixture.h"

namespace core_test {

// Each test gets a started program from Start, a company name, fresh instances of the later forms
// and a main menu linked to them through NastavOdkazy. The destructor takes all of this down again
// so that the next test starts from the same state.
class MainMenuFixture : public ProgramFixture {
  protected:
    MainMenuFixture() {
        Start();
        // A non-empty company keeps the company check quiet. When it is cleared, showing or
        // activating the menu opens NactiNastavForm modally, as the company-check tests show.
        DataModule1->Konfigurace.Pripojeni.Firma = "Firma";
        DokladForm = new TDokladForm;
        PrenosForm = new TPrenosForm;
        NactiNastavForm = new TNactiNastavForm;
        TiskForm = new TTiskForm;
        NovyDoklForm = new TNovyDoklForm;
        FrmMainVesk = new TFrmMainVesk;
        // Tests that run lcl::Application.Run need this form registered as the main form, because
        // they watch it become hidden when the program ends.
        lcl::Application.SetMainForm(FrmMainVesk);
        MainMenuLinks links;
        links.DokladForm = DokladForm;
        links.NovyDoklForm = NovyDoklForm;
        // When a test sets typeError, this hook throws with that text and leaves the type
        // unchanged. That lets the error paths of the new-document buttons be checked without a
        // broken table. Otherwise it stores the chosen type on NovyDoklForm.
        links.NastavTypNovehoDokladu = [this](int typ) {
            if (typeError) throw sysutils::Exception(*typeError);
            NovyDoklForm->TypNovehoDokladu = typ;
        };
        links.TiskForm = TiskForm;
        // Only records its arguments, so a test can compare the copy count, the summary flag and
        // the lines that a button passed on.
        links.PripravTiskSouhrnu = [this](int copies, bool summary,
                                          const std::vector<std::string>& lines) {
            printCopies = copies;
            printSummary = summary;
            printLines = lines;
        };
        // The two sources return distinct one-line lists. A test can then tell from printLines
        // whether Button4 ("obaly") or Button5 ("hotovost") fed the print.
        links.SeznamVracenychObalu = [] { return std::vector<std::string>{"obaly"}; };
        links.VyberHotovosti = [] { return std::vector<std::string>{"hotovost"}; };
        links.PrenosForm = PrenosForm;
        links.NactiNastavForm = NactiNastavForm;
        FrmMainVesk->NastavOdkazy(links);
    }
    // The terminated flag set by the end tests is reset, and the main form is unset before it is
    // deleted. The menu goes before the forms it links to. The destructor then clears the hooks
    // that single tests install: index creation, tick count and sleep.
    ~MainMenuFixture() override {
        lcl::Application.SetMainForm(nullptr);
        lcl::Application.ResetTerminated();
        delete FrmMainVesk;
        FrmMainVesk = nullptr;
        Free(DokladForm);
        Free(PrenosForm);
        Free(NactiNastavForm);
        Free(TiskForm);
        Free(NovyDoklForm);
        TFrmMainVesk::NahradaVytvoreniIndexu = nullptr;
        winapi::SetTickCountSource({});
        winapi::SetSleepFunction({});
    }

    // Nulls the pointer after the delete so that the destructor's own Free or delete of the same
    // form does no harm. SecondStartTest frees FrmMainVesk early for this reason.
    template <typename T>
    static void Free(T*& form) {
        delete form;
        form = nullptr;
    }

    // Shows the main menu as the message loop does at the start.
    void ShowMainMenu() {
        FrmMainVesk->Show();
        QApplication::processEvents();
    }
    // Runs five event rounds because one round can leave events that other events posted, such as
    // an activation after a form closes.
    void Settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    QWidget* Focused() const { return FrmMainVesk->ActiveControl(); }

    // While this is empty, the type hook sets the type; when it holds a text, the hook throws with
    // it.
    std::optional<std::string> typeError;
    // Stays -1 and empty until the print hook is called, so an assertion can tell a call that
    // never happened from a call with zero copies.
    int printCopies = -1;
    std::optional<bool> printSummary;
    std::vector<std::string> printLines;
};

}  // namespace core_test
