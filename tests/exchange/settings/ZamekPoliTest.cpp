// The field lock of the connection-settings dialog and what Start stores.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/settings/ChraneneHeslo.h"
#include "tests/exchange/settings/DialogFixture.h"

namespace exchange_test {
namespace {

// Fixture for the field lock, which keeps the three server edits and their labels disabled unless
// the service values are typed.
class ZamekPoliTest : public DialogFixture {
  protected:
    // Fails the test if the six controls disagree, and returns true only when all six are enabled.
    bool Unlocked() const {
        const TNactiNastavForm& d = Dialog();
        const bool all = d.Edit3->isEnabled() && d.Edit4->isEnabled() && d.Edit5->isEnabled() &&
                         d.Label3->isEnabled() && d.Label4->isEnabled() && d.Label5->isEnabled();
        const bool none = !d.Edit3->isEnabled() && !d.Edit4->isEnabled() &&
                          !d.Edit5->isEnabled() && !d.Label3->isEnabled() &&
                          !d.Label4->isEnabled() && !d.Label5->isEnabled();
        EXPECT_TRUE(all || none) << "the six controls must lock together";
        return all;
    }
};

// Each case replaces both texts, so the result depends only on that pair. The case sensitivity and
// the trailing blank show that only an exact match counts.
TEST_F(ZamekPoliTest, OnlyTheExactServiceValuesUnlockTheServerFields) {
    ShowDialog();
    EXPECT_FALSE(Unlocked());  // locked at creation
    const struct {
        std::string firma, ridic;
        bool unlocked;
    } cases[] = {
        {ServisFirma, ServisRidic, true},
        {"servis", ServisRidic, false},   // letter case counts
        {"Servis ", ServisRidic, false},  // so does a trailing blank
        {ServisFirma, "R-07", false},
        {ServisRidic, ServisFirma, false},  // swapped
        {"", "", false},
    };
    for (const auto& c : cases) {
        Fill(c.firma, c.ridic);
        EXPECT_EQ(Unlocked(), c.unlocked) << c.firma << " / " << c.ridic;
    }
}

// The lock is checked again after every keystroke. Closing it disables the fields but keeps what
// was typed in them.
TEST_F(ZamekPoliTest, TypingOpensTheLockAndOneCharacterMoreClosesItKeepingTheTexts) {
    ShowDialog();
    Type(Dialog().Edit2, ServisRidic);
    // "Servi" is a prefix of the service company, which is not enough to unlock.
    Type(Dialog().Edit1, "Servi");
    EXPECT_FALSE(Unlocked());
    Type(Dialog().Edit1, "s");
    EXPECT_TRUE(Unlocked());
    Type(Dialog().Edit3, "10.0.0.1:5000");
    // "Servisx" is one character past the exact value, so the fields lock again.
    Type(Dialog().Edit1, "x");
    EXPECT_FALSE(Unlocked());
    EXPECT_EQ(Dialog().Edit3->text().toStdString(), "10.0.0.1:5000");
    // Removing the extra "x" brings back the exact value, and the lock opens again.
    QTest::keyClick(Dialog().Edit1, Qt::Key_Backspace);
    EXPECT_TRUE(Unlocked());
}

// Without the stored service values file, neither the service values nor two empty texts match, so
// the fields stay locked.
TEST_F(ZamekPoliTest, WithoutStoredServiceValuesNothingUnlocks) {
    std::filesystem::remove(HomeFile(ServisniHodnotySoubor));
    ShowDialog();
    Fill(ServisFirma, ServisRidic);
    EXPECT_FALSE(Unlocked());
    Fill("", "");
    EXPECT_FALSE(Unlocked());
}

TEST_F(ZamekPoliTest, TheServiceValuesAreNeverWrittenOrLogged) {
    StartServer();
    ShowDialog();
    Unlock();
    Type(Dialog().Edit3, ServerAddress());
    Type(Dialog().Edit4, "ridic");
    Type(Dialog().Edit5, "heslo");
    ClickStart();
    // No preset matches the service company, so the default file PDA.XML is asked for.
    EXPECT_EQ(LastRequest(), "GETXMLFILE: PDA.XML");
    ASSERT_EQ(server->Sessions().size(), 1u);
    EXPECT_TRUE(server->Sessions()[0].loggedIn);
    // The company is looked for only as a value after "=", the driver anywhere in the text.
    // Neither may appear in the log, the service values file or the ini.
    for (const char* file : {"Veskodky.Log", ServisniHodnotySoubor, "Veskodky.ini"}) {
        const std::string text = core_test::ReadFile(HomeFile(file));
        EXPECT_EQ(text.find(std::string("=") + ServisFirma), std::string::npos) << file;
        EXPECT_EQ(text.find(ServisRidic), std::string::npos) << file;
    }
    // The ini reader still takes them back for the next start.
    TConnectInfo next;
    // Although the ini holds no plain copy of them, reading it back still yields both service
    // values.
    NactiPripojeniZIni(HomeFile("Veskodky.ini"), {}, next, {});
    EXPECT_EQ(next.Firma, ServisFirma);
    EXPECT_EQ(next.IDRidice, ServisRidic);
}

TEST_F(ZamekPoliTest, LockedStartWithAPresetStoresCompanyAndDriverAndAsksForThePresetsFile) {
    StartServer();
    AddPreset("Testovací", "RIDIC1");
    Serve("RIDIC1.XML", SettingsFile("Preset", "CisloDokl"));
    ShowDialog();
    // The lowercase text still finds the preset "Testovací", but the ini keeps exactly what was
    // typed.
    Fill("testovací", "12");  // the preset is found without regard to letter case
    // While the lock is closed, a leftover address is ignored and the edit is cleared, as the
    // check below shows.
    Dialog().Edit3->setText("10.9.9.9:1");  // left over from an earlier unlock
    ClickStart();

    EXPECT_EQ(LastRequest(), "GETXMLFILE: RIDIC1.XML");
    // The four server keys are written but left empty when the fields were locked.
    const struct {
        const char* key;
        const char* value;
    } ini[] = {{"Firma", "testovací"}, {"IDRidice", "12"}, {"IPAdresa", ""},
               {"Port", ""},           {"Uzivatel", ""},   {"Heslo", ""}};
    for (const auto& entry : ini) {
        EXPECT_TRUE(IniHas(entry.key)) << entry.key;
        EXPECT_EQ(Ini(entry.key), entry.value) << entry.key;
    }
    EXPECT_EQ(Dialog().Edit3->text().toStdString(), "");
    EXPECT_EQ(Record().Firma, "testovací");
    EXPECT_EQ(Record().IDRidice, "12");
    // The address and user in the record do not come from the dialog, because the ini has them
    // empty.
    EXPECT_EQ(Record().IPAdresa, "127.0.0.1");
    EXPECT_EQ(Record().Uzivatel, "ridic");
    EXPECT_EQ(Record().SouborNastaveni, "PDA");  // back to the default after the download
    // The downloaded file is stored with CRLF line ends.
    EXPECT_EQ(Cfg(), LfToCrLf(SettingsFile("Preset", "CisloDokl")));
    EXPECT_EQ(Status(), NactenoText);
}

TEST_F(ZamekPoliTest, LockedStartWithoutAPresetLeavesOnlyCompanyDriverAndTheDefaultPort) {
    // Host lookups are recorded and refused, so the download fails at the address lookup.
    RefuseHostNames();
    // The old address, user and password must not survive into the download.
    Record().IPAdresa = "10.1.1.1";
    Record().Uzivatel = "stary";
    Record().Heslo = "stare";
    ShowDialog();
    Fill("Neznámá", "12");
    // The empty address shows in the message as the gap between "serveru" and ".".
    boxes.Expect({.Caption = "Načtení dat",
                  .Text = "Chyba: Nelze zjistit adresu serveru . při Při načítání nastavení "
                          "došlo k chybě.",
                  .Flags = lcl::MB_OK | lcl::MB_ICONEXCLAMATION});
    ClickStart();

    // During the download the record held the typed texts, port 4567 and nothing else.
    ASSERT_EQ(lookedUp, std::vector<std::string>{""});
    // Only the company, the driver and the default port 4567 are set; all other fields are empty.
    TConnectInfo expected;
    expected.Firma = "Neznámá";
    expected.IDRidice = "12";
    expected.Port = "4567";
    EXPECT_EQ(lookupRecord, expected);
    for (const char* key : {"IPAdresa", "Port", "Uzivatel", "Heslo"}) {
        EXPECT_TRUE(IniHas(key)) << key;
        EXPECT_EQ(Ini(key), "") << key;
    }
    EXPECT_EQ(Ini("Firma"), "Neznámá");
}

// Everything after the first colon is the port, so "server.test:50:60" gives the port "50:60".
// Without a colon the record keeps its earlier port, or 4567 when that was empty, while the ini
// port stays empty. An empty address keeps "stary.test" in the record but writes an empty ini
// address.
TEST_F(ZamekPoliTest, UnlockedStartSplitsTheAddressAtTheFirstColon) {
    RefuseHostNames();
    const struct {
        std::string typed, portBefore;
        std::string recordAddress, recordPort, iniAddress, iniPort;
    } cases[] = {
        {"server.test:5000", "", "server.test", "5000", "server.test", "5000"},
        {"server.test:", "9", "server.test", "", "server.test", ""},
        {"server.test:50:60", "", "server.test", "50:60", "server.test", "50:60"},
        {"server.test", "", "server.test", "4567", "server.test", ""},
        {"server.test", "9", "server.test", "9", "server.test", ""},
        {"", "", "stary.test", "4567", "", ""},  // the record keeps its address
    };
    for (const auto& c : cases) {
        // The record is reset on each pass so that no case sees the previous case's values.
        Record() = TConnectInfo{};
        Record().IPAdresa = "stary.test";
        Record().Port = c.portBefore;
        ShowDialog();
        Unlock();
        Dialog().Edit3->setText(QString::fromStdString(c.typed));
        Dialog().Edit4->setText("uzivatel");
        // Every case ends in a message box, because host names are refused.
        boxes.Expect({.Caption = "Načtení dat"});
        ClickStart();
        EXPECT_EQ(lookupRecord.IPAdresa, c.recordAddress) << c.typed;
        EXPECT_EQ(lookupRecord.Port, c.recordPort) << c.typed;
        EXPECT_EQ(lookupRecord.Uzivatel, "uzivatel") << c.typed;
        EXPECT_EQ(Ini("IPAdresa"), c.iniAddress) << c.typed;
        EXPECT_EQ(Ini("Port"), c.iniPort) << c.typed;
        EXPECT_EQ(Ini("Uzivatel"), "uzivatel") << c.typed;
    }
}

TEST_F(ZamekPoliTest, UnlockedStartLogsInWithTheTypedUserAndStoresThePasswordProtected) {
    config.users = {{"servisni", "tajné heslo"}};
    StartServer();
    ShowDialog();
    Unlock();
    Type(Dialog().Edit3, ServerAddress());
    Type(Dialog().Edit4, "servisni");
    Type(Dialog().Edit5, "tajné heslo");
    // The password edit masks its text, so no part of the password is shown.
    EXPECT_EQ(Dialog().Edit5->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Dialog().Edit5->displayText().toStdString().find("tajn"), std::string::npos);
    ClickStart();

    EXPECT_EQ(LastRequest(), "GETXMLFILE: PDA.XML");
    ASSERT_EQ(server->Sessions().size(), 1u);
    EXPECT_TRUE(server->Sessions()[0].loggedIn);
    EXPECT_EQ(Ini("Uzivatel"), "servisni");
    const std::string stored = Ini("Heslo");
    // The ini holds the password only in protected form, and OdkryjHeslo turns it back into the
    // typed text.
    EXPECT_TRUE(IsProtectedPassword(stored)) << stored;
    EXPECT_EQ(OdkryjHeslo(stored), "tajné heslo");
    // The fragment "tajn" covers the plain password, so it must not appear in the ini or in the
    // log.
    for (const char* file : {"Veskodky.ini", "Veskodky.Log"}) {
        EXPECT_EQ(core_test::ReadFile(HomeFile(file)).find("tajn"), std::string::npos) << file;
    }
    // At the next start the ini reader takes the address, the port and the password back.
    TConnectInfo next;
    NactiPripojeniZIni(HomeFile("Veskodky.ini"), {}, next, {});
    EXPECT_EQ(next.IPAdresa, "127.0.0.1");
    // The typed address carried the test server's port, which the ini gives back split from the
    // host.
    EXPECT_EQ(next.Port, std::to_string(server->Port()));
    EXPECT_EQ(next.Heslo, "tajné heslo");
}

TEST_F(ZamekPoliTest, SettingsThatCannotBeStoredAreReportedAndNothingIsDownloaded) {
    StartServer();
    // A directory named Veskodky.ini makes storing the settings fail.
    std::filesystem::create_directory(HomeFile("Veskodky.ini"));  // no file can be read there
    Record().Firma = "Stara";
    const TConnectInfo before = Record();
    ShowDialog();
    Unlock();
    Type(Dialog().Edit3, ServerAddress());
    boxes.Expect({.Caption = "Veskodky", .Flags = lcl::MB_OK | lcl::MB_ICONSTOP});
    ClickStart();
    // After the stop box the record is unchanged, the dialog stays ready with Button1 enabled,
    // nothing is rebuilt and the server sees no session.
    EXPECT_EQ(Record(), before);
    EXPECT_FALSE(Dialog().Label6->isVisible());
    EXPECT_TRUE(Dialog().Button1->isEnabled());
    EXPECT_TRUE(recreated.empty());
    EXPECT_TRUE(server->Sessions().empty());
}

}  // namespace
}  // namespace exchange_test
