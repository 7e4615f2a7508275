// The transfers menu as the driver uses it: the four buttons, the keys, and the connection
// settings it fills in from Veskodky.ini.
#include <QLineEdit>
#include <QPushButton>

#include "core/settings/ChraneneHeslo.h"
#include "exchange/download/FormNactiVesk.h"
#include "exchange/transfers/PrenosForm.h"
#include "exchange/upload/PosliDataForm.h"
#include "tests/exchange/settings/DialogFixture.h"

namespace exchange_test {
namespace {

// Creates the transfer menu and the screens it opens as globals. The destructor deletes the menu
// first and sets each global to null.
class PrenosFormTest : public DialogFixture {
  protected:
    PrenosFormTest() {
        FormNactiVesk = new TFormNactiVesk;
        PosliDataForm = new TPosliDataForm;
        PrenosForm = new TPrenosForm;
    }
    ~PrenosFormTest() override {
        for (lcl::TForm** form : {reinterpret_cast<lcl::TForm**>(&PrenosForm),
                                  reinterpret_cast<lcl::TForm**>(&PosliDataForm),
                                  reinterpret_cast<lcl::TForm**>(&FormNactiVesk)}) {
            delete *form;
            *form = nullptr;
        }
    }
    void ShowMenu() {
        PrenosForm->Show();
        QApplication::processEvents();
    }
    void Click(QPushButton* button) {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Returns the texts of Edit1 to Edit5 in that order, which is the order the cases' expected
    // lists use.
    std::vector<std::string> Fields() const {
        std::vector<std::string> texts;
        for (QLineEdit* e : {Dialog().Edit1, Dialog().Edit2, Dialog().Edit3, Dialog().Edit4,
                             Dialog().Edit5})
            texts.push_back(e->text().toStdString());
        return texts;
    }
};

// Down moves from Button4 back to Button1 and Up moves from Button1 to Button4, so focus wraps in
// both directions.
TEST_F(PrenosFormTest, UpAndDownStepThroughTheButtonsAndInsertClosesTheMenu) {
    ShowMenu();
    EXPECT_EQ(PrenosForm->ActiveControl(), PrenosForm->Button1);
    const struct {
        Qt::Key key;
        QPushButton* focused;
    } steps[] = {
        {Qt::Key_Down, PrenosForm->Button2}, {Qt::Key_Down, PrenosForm->Button3},
        {Qt::Key_Down, PrenosForm->Button4}, {Qt::Key_Down, PrenosForm->Button1},
        {Qt::Key_Up, PrenosForm->Button4},   {Qt::Key_Up, PrenosForm->Button3},
    };
    for (const auto& step : steps) {
        QTest::keyClick(PrenosForm->ActiveControl(), step.key);
        EXPECT_EQ(PrenosForm->ActiveControl(), step.focused);
    }
    QTest::keyClick(PrenosForm->ActiveControl(), Qt::Key_Insert);
    EXPECT_FALSE(PrenosForm->Visible());
    EXPECT_EQ(Dialog().Visible(), false);  // nothing else opened on the way
}

TEST_F(PrenosFormTest, ButtonsOpenTheirScreensOverTheMenu) {
    ShowMenu();
    Click(PrenosForm->Button1);
    EXPECT_TRUE(FormNactiVesk->Visible());
    // Opening the download screen records its handle as the last window.
    EXPECT_EQ(DataModule1->PosledniOkno, FormNactiVesk->Handle());

    // The upload screen's Button1 is disabled beforehand, so the check below proves that opening
    // the screen enables it again.
    PosliDataForm->Button1->setEnabled(false);  // as an earlier upload leaves it
    Click(PrenosForm->Button2);
    EXPECT_TRUE(PosliDataForm->Visible());
    EXPECT_TRUE(PosliDataForm->Button1->isEnabled());
    EXPECT_NE(Log().find(" - Odesilani veskodky.\r\n"), std::string::npos);

    Dialog().Button1->setEnabled(false);  // as a successful download leaves it
    Click(PrenosForm->Button3);
    EXPECT_TRUE(Dialog().Visible());
    EXPECT_TRUE(Dialog().Button1->isEnabled());
    EXPECT_NE(Log().find(" - Nacteni nastaveni.\r\n"), std::string::npos);
    EXPECT_TRUE(PrenosForm->Visible());  // the menu stays under the dialogs

    // Button4 closes the menu.
    Click(PrenosForm->Button4);
    EXPECT_FALSE(PrenosForm->Visible());
}

// An address and a port are joined as "address:port", a port alone gives ":5000" and an address
// alone has no colon. The lowercase section and key still match, a plain password is taken as it
// is, a damaged "enc1:" value empties the password field, and a missing file empties all five
// fields.
TEST_F(PrenosFormTest, TheSettingsDialogIsFilledFromTheIniFileOnly) {
    const std::string protectedPassword = ChranHeslo("tajné");
    const struct {
        const char* name;
        std::string ini;
        std::vector<std::string> fields;
    } cases[] = {
        {"every key",
         "[Connect]\nFirma=Alfa\nIDRidice=12\nIPAdresa=10.0.0.5\nPort=5000\nUzivatel=jan\n"
         "Heslo=" + protectedPassword + "\n",
         {"Alfa", "12", "10.0.0.5:5000", "jan", "tajné"}},
        {"port without address", "[Connect]\nPort=5000\n", {"", "", ":5000", "", ""}},
        {"address without port", "[Connect]\nIPAdresa=server\n", {"", "", "server", "", ""}},
        {"plain password", "[connect]\nheslo=obycejne\n", {"", "", "", "", "obycejne"}},
        {"damaged password", "[Connect]\nFirma=Alfa\nHeslo=enc1:AAAA\n",
         {"Alfa", "", "", "", ""}},
        {"no file", "", {"", "", "", "", ""}},
    };
    // The record in memory never fills the dialog.
    Record().IPAdresa = "192.168.7.7";
    // These values in memory would show up in the fields if the dialog took them from the record.
    Record().Heslo = "zpameti";
    ShowMenu();
    for (const auto& c : cases) {
        // An empty ini text stands for the case with no file at all.
        if (c.ini.empty())
            std::filesystem::remove(HomeFile("Veskodky.ini"));
        else
            core_test::WriteFile(HomeFile("Veskodky.ini"), c.ini);
        // Every field is filled with "stare" beforehand, so the expected empty texts prove the
        // fields were overwritten.
        for (QLineEdit* e : {Dialog().Edit1, Dialog().Edit2, Dialog().Edit3, Dialog().Edit4,
                             Dialog().Edit5})
            e->setText("stare");
        Click(PrenosForm->Button3);
        EXPECT_EQ(Fields(), c.fields) << c.name;
        EXPECT_EQ(Dialog().Edit5->echoMode(), QLineEdit::Password);
    }
    // The damaged password is reported in the log, while no text of the protected password ever
    // reaches the log.
    EXPECT_NE(Log().find(" - Heslo v Veskodky.ini nelze rozsifrovat.\r\n"), std::string::npos);
    EXPECT_EQ(Log().find("tajn"), std::string::npos);
}

// Even stored in protected form, the service values are not filled in, so the server field stays
// locked.
TEST_F(PrenosFormTest, StoredServiceValuesAreNeverFilledIn) {
    core_test::WriteFile(HomeFile("Veskodky.ini"),
                         "[Connect]\nFirma=" + ChranHeslo(ServisFirma) +
                             "\nIDRidice=" + ChranHeslo(ServisRidic) + "\nIPAdresa=h\n");
    ShowMenu();
    Click(PrenosForm->Button3);
    EXPECT_EQ(Fields(), (std::vector<std::string>{"", "", "h", "", ""}));
    EXPECT_FALSE(Dialog().Edit3->isEnabled());
}

// The lock is applied when the dialog is shown. On the second opening, the service values typed
// earlier are replaced by the file's values, so the lock stays closed.
TEST_F(PrenosFormTest, FilledCompanyAndDriverApplyTheLockWhenTheDialogIsShown) {
    core_test::WriteFile(HomeFile("Veskodky.ini"), "[Connect]\nFirma=Alfa\nIDRidice=1\n");
    ShowMenu();
    Click(PrenosForm->Button3);
    EXPECT_FALSE(Dialog().Edit3->isEnabled());
    Dialog().Hide();
    // Typed on an earlier opening, then filled from the file again.
    Dialog().Edit1->setText(ServisFirma);
    Dialog().Edit2->setText(ServisRidic);
    core_test::WriteFile(HomeFile("Veskodky.ini"), "[Connect]\nFirma=Alfa\n");
    Click(PrenosForm->Button3);
    EXPECT_FALSE(Dialog().Edit3->isEnabled());
}

}  // namespace
}  // namespace exchange_test
