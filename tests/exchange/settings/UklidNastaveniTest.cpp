// What every configuration download leaves behind, the keys of the dialog, a program
// directory that cannot take the new file, and the main menu's modal dialog.
#include <sys/resource.h>
#include <unistd.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <csignal>

#include "core/app/Main.h"
#include "documents/list/DokladForm.h"
#include "platform/lcl/Application.h"
#include "platform/winapi/Sip.h"
#include "tests/exchange/settings/DialogFixture.h"

namespace exchange_test {
namespace {

// Fixture for the clean-up after a settings download: Prepare brings the dialog to the moment
// before Start, and ChangeEverything moves each value the clean-up resets away from its reset
// value.
class UklidNastaveniTest : public DialogFixture {
  protected:
    // The server must run before the preset is added and the dialog shown. The preset "Firma"
    // names the file "PDA", so Start asks for PDA.XML, which is what the tests below Serve. The
    // typed company "Firma" matches that preset.
    void Prepare() {
        StartServer();
        AddPreset("Firma", "PDA");
        ShowDialog();
        Fill("Firma", "1");
    }
    // Every switch and text the clean-up sets, changed away from it.
    void ChangeEverything() {
        // The single company with ID 9 and name "Pred" shows whether Firmy was replaced.
        // PocetKopiiDokladu set to 7 is a control value that the clean-up must leave alone.
        TKonfigurace& k = DataModule1->Konfigurace;
        TAdrInfo pred;
        pred.ID = 9;
        pred.Oznaceni = "Pred";
        k.Firmy = {pred};
        k.KontrolovatCastkuObaluNaDokladu = false;
        k.ZakazatPrekroceniCastkyObaluNaDokladu = false;
        k.AutomatickeCislovaniNovychDokladu = false;
        k.PoOdeslaniUzavrit = false;
        k.VlastniFirma.PriponaOdeslaneVeskodky = "ABC";
        k.PocetKopiiDokladu = 7;
    }
};

// The served file turns PoOdeslaniUzavrit off, names one company and gives two grid columns, only
// the first of which has a width.
TEST_F(UklidNastaveniTest, AfterADownloadTheNewFileIsReadOverTheResetSwitchesAndGridsAreNew) {
    Serve("PDA.XML",
          "<Nastaveni><PoOdeslaniUzavrit>false</PoOdeslaniUzavrit>"
          "<Firmy><Firma><ID>5</ID><Oznaceni>Nova</Oznaceni></Firma></Firmy>"
          "<DokladySloupce><S><FieldName>Celkem</FieldName><Width>61</Width></S>"
          "<S><FieldName>CisloDokl</FieldName></S></DokladySloupce></Nastaveni>");
    Prepare();
    ChangeEverything();
    ClickStart();

    const TKonfigurace& k = DataModule1->Konfigurace;
    // Each entry in recreated holds the configuration seen when the grid forms were rebuilt, as
    // the fields compared below show. One entry means one rebuild per download.
    ASSERT_EQ(recreated.size(), 1u);
    // The grid forms were created after the re-read: they take the new layout.
    ASSERT_EQ(recreated[0].DokladySloupce.size(), 2u);
    EXPECT_EQ(recreated[0].DokladySloupce[0].FieldName, "Celkem");
    EXPECT_EQ(recreated[0].DokladySloupce[0].Width, 61);
    // Equal to the final list, so the rebuild saw the companies read from the file and not the
    // "Pred" list set before the download.
    EXPECT_EQ(recreated[0].Firmy, k.Firmy);
    ASSERT_EQ(k.Firmy.size(), 2u);  // the file's company and the own company
    EXPECT_EQ(k.Firmy[0].Oznaceni, "Nova");
    EXPECT_FALSE(k.PoOdeslaniUzavrit);  // the file turns it off again
    // The file does not mention these three switches or the suffix, so their values come from the
    // clean-up alone.
    EXPECT_TRUE(k.KontrolovatCastkuObaluNaDokladu);
    EXPECT_TRUE(k.ZakazatPrekroceniCastkyObaluNaDokladu);
    EXPECT_TRUE(k.AutomatickeCislovaniNovychDokladu);
    EXPECT_EQ(k.VlastniFirma.PriponaOdeslaneVeskodky, "XPR");
    EXPECT_EQ(k.Pripojeni.SouborNastaveni, "PDA");
    EXPECT_EQ(k.PocetKopiiDokladu, 7);  // other settings keep their value until a restart
}

// Uses the real document-list form, so the test checks the columns a newly made grid actually
// shows.
TEST_F(UklidNastaveniTest, TheDocumentListMadeAfterTheDownloadShowsTheNewColumns) {
    Serve("PDA.XML",
          "<Nastaveni><DokladySloupce><S><FieldName>Celkem</FieldName><Width>61</Width></S>"
          "<S><FieldName>CisloDokl</FieldName><Width>40</Width></S></DokladySloupce>"
          "</Nastaveni>");
    DokladForm = new TDokladForm;
    // Kept only for the failure message, so that a count mismatch also reports how many columns
    // the form has by design.
    const int designed = DokladForm->DBGrid1->Columns().Count();
    // Replaces the rebuild hook. Deleting before creating keeps one form alive at a time, and the
    // new form's grid is built after the re-read.
    Obrazovky.ObnovFormulareMrizek = [] {  // as the program entry does it
        delete DokladForm;
        DokladForm = new TDokladForm;
    };
    Prepare();
    ClickStart();
    const lcl::TDBGridColumns& columns = DokladForm->DBGrid1->Columns();
    ASSERT_EQ(columns.Count(), 2) << "designed: " << designed;
    EXPECT_EQ(columns[0].FieldName(), "Celkem");
    EXPECT_EQ(columns[1].FieldName(), "CisloDokl");
    // The global is cleared so that no later test reaches a deleted form through it.
    delete DokladForm;
    DokladForm = nullptr;
}

// With neither a served file nor an old Veskodky.cfg, nothing can be read at all.
TEST_F(UklidNastaveniTest, AFailedDownloadWithoutAnOldFileLeavesTheCompanyListEmpty) {
    Prepare();  // the server has no PDA.XML
    ChangeEverything();
    ClickStart();
    const TKonfigurace& k = DataModule1->Konfigurace;
    // The list is empty rather than "Pred": the clean-up clears it even when the read fails. The
    // reset switches and the suffix stay at their reset values, the rebuild still runs once, and
    // no configuration file is created.
    EXPECT_TRUE(k.Firmy.empty());
    EXPECT_TRUE(k.PoOdeslaniUzavrit);
    EXPECT_TRUE(k.KontrolovatCastkuObaluNaDokladu);
    EXPECT_EQ(k.VlastniFirma.PriponaOdeslaneVeskodky, "XPR");
    EXPECT_EQ(recreated.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(HomeFile("Veskodky.cfg")));
}

// While it lives, no file of the process may grow beyond the given size.
class FileSizeLimit {
  public:
    // The handler is set to SIG_IGN so that a write past the limit fails with an error instead of
    // ending the process through SIGXFSZ. The old handler is kept for the destructor.
    explicit FileSizeLimit(rlim_t bytes) {
        savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // Starts from the saved limits so that only the soft limit changes and the hard limit
        // stays as it was.
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Puts the limit back first and then the handler, which is the reverse of the constructor's
    // order.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedHandler_);
    }

  private:
    // The limits in force before construction, restored on destruction.
    rlimit saved_{};
    // The SIGXFSZ handler that was set before construction.
    void (*savedHandler_)(int) = nullptr;
};

// The old Veskodky.cfg must survive intact, and no partial or temporary copy may stay beside it.
TEST_F(UklidNastaveniTest, AFileThatCannotBeWrittenLeavesTheOldOne) {
    const std::string old = "<Nastaveni><Firmy><Firma><ID>3</ID><Oznaceni>Stara</Oznaceni>"
                            "</Firma></Firmy></Nastaveni>\r\n";
    core_test::WriteFile(HomeFile("Veskodky.cfg"), old);
    // 20000 blanks make the served file larger than the 10000-byte limit used for root, so the
    // write fails in either mode.
    Serve("PDA.XML", "<Nastaveni>" + std::string(20000, ' ') + "</Nastaveni>");
    Prepare();
    // Without root, owner read and execute without write keeps the home directory listable while
    // no file can be created in it.
    const bool root = ::geteuid() == 0;
    if (!root) std::filesystem::permissions(Home(), std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_exec);
    boxes.Expect({.Caption = "Načtení dat", .Flags = lcl::MB_OK | lcl::MB_ICONEXCLAMATION});
    {
        // Root writes to any directory: a full disk stands in for a read-only one.
        std::optional<FileSizeLimit> full;
        // The limit exists only inside this block, so it is lifted before the assertions read the
        // files back.
        if (root) full.emplace(10000);
        // Calls the download directly instead of ClickStart, with the record set the way Start
        // would leave it.
        Record() = DataModule1->Prednastaveni[0];  // as Start stores it
        Dialog().SpustNacitani();
    }
    // Write access is restored before reading the file and before the fixture cleans up the
    // directory.
    std::filesystem::permissions(Home(), std::filesystem::perms::owner_all);
    EXPECT_EQ(core_test::ReadFile(HomeFile("Veskodky.cfg")), old);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Shown()[0].Request.Text.find("Veskodky.cfg"), std::string::npos)
        << boxes.Shown()[0].Request.Text;
    EXPECT_EQ(Status(), "Při načítání nastavení došlo k chybě.");
    // Two entries, the old file's company "Stara" and the own company: the old file is read again
    // after the failed write.
    ASSERT_EQ(DataModule1->Konfigurace.Firmy.size(), 2u);
    EXPECT_EQ(DataModule1->Konfigurace.Firmy[0].Oznaceni, "Stara");
    // Any name that starts with "Veskodky.cfg." counts as a copy left behind by the failed write.
    for (const auto& entry : std::filesystem::directory_iterator(Home())) {
        EXPECT_EQ(entry.path().filename().string().find("Veskodky.cfg."), std::string::npos)
            << "left behind: " << entry.path();
    }
}

TEST_F(UklidNastaveniTest, InsertAndBackCloseTheDialogAndEnteringAFieldShowsTheKeyboard) {
    // With ZobrazitSWKBD on, focusing an edit must call SipShowIM with SIPF_ON exactly once.
    DataModule1->Konfigurace.ZobrazitSWKBD = true;
    ShowDialog();
    winapi::ClearSipShowIMCalls();
    Dialog().SetActiveControl(Dialog().Edit2);
    // Lets the focus change reach the dialog before the calls are counted.
    QApplication::processEvents();
    EXPECT_EQ(winapi::SipShowIMCalls(), std::vector<uint32_t>{winapi::SIPF_ON});

    QTest::keyClick(Dialog().Edit2, Qt::Key_Insert);
    EXPECT_FALSE(Dialog().Visible());
    EXPECT_NE(Log().find(" - Nacitani ukonceno.\r\n"), std::string::npos);

    ShowDialog();
    // The cursor is set to the hourglass beforehand, so the check after Button2 proves that
    // closing resets it.
    lcl::Screen.SetCursor(lcl::crHourGlass);
    winapi::ClearSipShowIMCalls();
    QTest::mouseClick(Dialog().Button2, Qt::LeftButton);
    EXPECT_FALSE(Dialog().Visible());
    EXPECT_EQ(lcl::Screen.Cursor(), lcl::crDefault);
    // Closing turns the keyboard off with a single call; the calls were cleared just before the
    // click.
    EXPECT_EQ(winapi::SipShowIMCalls(), std::vector<uint32_t>{winapi::SIPF_OFF});
}

// With no stored company, the menu shows the dialog modally and shows it again on activation until
// a company is saved.
TEST_F(UklidNastaveniTest, TheMainMenuKeepsTheDialogOpenModallyUntilACompanyIsStored) {
    Serve("PDA.XML", "<Nastaveni/>");
    StartServer();
    AddPreset("Firma", "PDA");
    // An empty company is what makes the menu open the dialog.
    Record().Firma.clear();
    // Index creation is replaced with a no-op so that showing the menu does only the dialog work.
    TFrmMainVesk::NahradaVytvoreniIndexu = [] {};
    auto menu = std::make_unique<TFrmMainVesk>();
    FrmMainVesk = menu.get();
    MainMenuLinks links;
    links.NactiNastavForm = NactiNastavForm;
    menu->NastavOdkazy(links);

    // Counts each showing of the dialog, whichever way it was opened.
    int shown = 0;
    auto driver = [&] {
        ++shown;
        EXPECT_TRUE(Dialog().InModalLoop());
        // The first showing backs out without a company. The second types a company, starts the
        // download and closes the dialog with Insert.
        if (shown == 1) {
            QTest::mouseClick(Dialog().Button2, Qt::LeftButton);  // back without a company
        } else {
            Type(Dialog().Edit1, "Firma");
            Type(Dialog().Edit2, "1");
            ClickStart();
            QTest::keyClick(Dialog().Edit1, Qt::Key_Insert);
        }
    };
    // Wraps the existing OnShow, captured by copy, and runs it first. The driver is queued with a
    // zero timer so that it runs from inside the modal loop, after the show has returned.
    Dialog().OnShow = [&, show = Dialog().OnShow] {
        show();
        QTimer::singleShot(0, &Dialog(), driver);
    };
    menu->Show();
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    ASSERT_GE(shown, 1);
    // Simulates the menu being activated again if the dialog was not already shown a second time.
    if (shown == 1) menu->FormActivate();  // still no company: the dialog comes again
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(Record().Firma, "Firma");
    EXPECT_EQ(Ini("Firma"), "Firma");
    // A company is stored now, so activation must not open the dialog again and the count stays at
    // 2.
    menu->FormActivate();  // a company is set now
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(Dialog().Visible());
    // The global is cleared before the menu is destroyed, and the hook is put back so later tests
    // create indexes normally.
    FrmMainVesk = nullptr;
    menu.reset();
    TFrmMainVesk::NahradaVytvoreniIndexu = nullptr;
}

}  // namespace
}  // namespace exchange_test
