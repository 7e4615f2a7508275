// The real calculator window driven offscreen by typed keys and clicks, writing into an edit box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "core/datamodule/DataModule1.h"
#include "documents/calculator/CalculatorInstall.h"
#include "documents/calculator/VROCalc.h"
#include "platform/sysutils/SysUtils.h"
#include "tests/platform/lcl/MessageBoxResponder.h"

namespace {

// Creates the QApplication only when no instance exists yet. If another suite in the same binary
// made one first, the static pointer stays null and the existing instance is returned, so there is
// never a second application.
QApplication& App() {
    static int argc = 1;
    static char name[] = "calc_window_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    return app ? *app : *static_cast<QApplication*>(QApplication::instance());
}

// Makes the application before the fixture's widgets.
struct WithApplication {
    // The base is constructed before any member of the fixture, so this call runs ahead of the
    // Screen and the dialog and their widgets always find an application.
    WithApplication() { App(); }
};

// The screen the calculator is opened from: an entry and another control.
struct Screen {
    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    QLineEdit* other = new QLineEdit(&window);
    // The second entry is moved below the first so the two do not overlap. It takes the focus so
    // that the tests can see the focus move to the edit box after "OK" rather than having been
    // there from the start.
    Screen() {
        edit->setObjectName("Edit1");
        other->move(0, 40);
        window.resize(300, 100);
        window.show();
        other->setFocus();
    }
};

class CalcWindow : public ::testing::Test, private WithApplication {
  protected:
    // Each test gets a new dialog, so the form built at its first opening is also new. "untouched"
    // is the mark that the tests compare against when a way of leaving the window must write
    // nothing.
    void SetUp() override {
        dialog_ = std::make_unique<TVROCalculatorDialog>();
        screen_.edit->setText("untouched");
    }

    // The form exists only after the first ShowFor. EXPECT is used rather than ASSERT because
    // gtest's ASSERT macros cannot be used in a function that returns a value.
    TVROCalculatorForm* Open() {
        dialog_->ShowFor(screen_.edit);
        TVROCalculatorForm* form = dialog_->Form();
        EXPECT_TRUE(form != nullptr);
        return form;
    }
    TVROCalculatorPanel* Panel() { return dialog_->Form()->CalculatorPanel(); }
    std::string Display() { return dialog_->Form()->DisplayLabel()->text().toStdString(); }
    std::string EditText() { return screen_.edit->text().toStdString(); }

    // Types the keys on the window: '<' backspace, '~' Escape, '\r' Enter.
    void Type(const std::string& keys) {
        // Characters other than the three marked ones are sent through keyClick as themselves.
        // That is how letters such as 'q', 'r' and 'c' and the '_' used by the sign key reach the
        // window's own key handling.
        for (char key : keys) {
            QWidget* form = dialog_->Form();
            if (key == '<') {
                QTest::keyClick(form, Qt::Key_Backspace);
            } else if (key == '~') {
                QTest::keyClick(form, Qt::Key_Escape);
            } else if (key == '\r') {
                QTest::keyClick(form, Qt::Key_Return);
            } else {
                QTest::keyClick(form, key);
            }
        }
    }
    // A failing ASSERT here leaves only this helper; the kind is streamed so the failure names the
    // missing button.
    void Click(int kind) {
        TVROCalcButton* button = Panel()->ButtonOfKind(kind);
        ASSERT_TRUE(button != nullptr) << kind;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Clicks the buttons that carry the keys (the same notation as Type; Enter is "=").
    void ClickKeys(const std::string& keys) {
        // Button kinds are one-based positions in calckeys::KeyString. A key found at position 0
        // clicks kind 1. Backspace and Enter are first mapped to the characters their buttons
        // carry, and a key the string lacks fails the test.
        for (char key : keys) {
            if (key == '<') key = calckeys::Backspace;
            if (key == '\r') key = '=';
            const size_t position = calckeys::KeyString.find(key);
            ASSERT_NE(position, std::string_view::npos) << key;
            Click(static_cast<int>(position) + 1);
        }
    }

    // Members are built in declaration order, so the point is the separator before the screen and
    // the dialog are made, and therefore also when the window and its separator key are built.
    sysutils::DecimalSeparatorScope point_{'.'};
    lcl_test::MessageBoxResponder boxes_;
    Screen screen_;
    std::unique_ptr<TVROCalculatorDialog> dialog_;
};

// The data module makes the dialog through the installed function, with the defaults, and no
// window until the first opening.
TEST(CalcDialog, MadeForTheDataModuleWithItsDefaults) {
    InstallCalculatorDialog();
    ASSERT_TRUE(TDataModule1::VytvorKalkulacku);
    ASSERT_TRUE(TDataModule1::UvolniKalkulacku);
    // The dialog comes from the installed factory and goes back through the installed release
    // function, never through delete here.
    TVROCalculatorDialog* dialog = TDataModule1::VytvorKalkulacku();
    ASSERT_TRUE(dialog != nullptr);
    EXPECT_EQ(dialog->Title, "Kalkulačka");
    EXPECT_EQ(dialog->Precision, 15);
    EXPECT_EQ(dialog->Value, 0);
    EXPECT_TRUE(dialog->BeepOnError);
    EXPECT_EQ(dialog->CalculatorLayout, TVROCalculatorLayout::clNormal);
    EXPECT_EQ(dialog->Memory(), 0);
    // No form until the first ShowFor: the window is built lazily.
    EXPECT_EQ(dialog->Form(), nullptr);
    TDataModule1::UvolniKalkulacku(dialog);
}

TEST_F(CalcWindow, IsBuiltOnceWithTheCaptionSizeAndKeypad) {
    TVROCalculatorForm* form = Open();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Caption(), "Kalkulačka");
    EXPECT_EQ(form->width(), 242);
    EXPECT_EQ(form->height(), 159);
    EXPECT_EQ(form->DisplayPanel()->geometry(), QRect(6, 6, 230, 23));
    EXPECT_EQ(form->DisplayLabel()->geometry(), QRect(5, 2, 217, 15));
    EXPECT_EQ(Display(), "0");
    EXPECT_EQ(Panel()->height(), 129);
    // The keypad panel sits at the bottom of the main panel's contents, below the display panel at
    // the top.
    EXPECT_EQ(Panel()->geometry().bottom(), form->MainPanel()->contentsRect().bottom());

    struct Place {
        int kind;
        QRect rect;
        const char* caption;
    };
    using namespace calcbutton;
    // Only some of the buttons are checked for place and caption. A digit's kind is Digit0 plus
    // its value, for example Digit0 + 7 for "7".
    const Place places[] = {
        {Ok, {47, 6, 36, 22}, "OK"},           {Cancel, {85, 6, 36, 22}, "Esc"},
        {Backspace, {145, 6, 44, 22}, "<-"},   {Clear, {191, 6, 44, 22}, "C"},
        {MemoryClear, {5, 32, 36, 22}, "MC"},  {Digit0 + 7, {47, 32, 36, 22}, "7"},
        {Divide, {161, 32, 36, 22}, "/"},      {SquareRoot, {199, 32, 36, 22}, "sqrt"},
        {MemoryRecall, {5, 56, 36, 22}, "MR"}, {Percent, {199, 56, 36, 22}, "%"},
        {MemoryStore, {5, 80, 36, 22}, "MS"},  {Reciprocal, {199, 80, 36, 22}, "1/x"},
        {Subtract, {161, 80, 36, 22}, "-"},    {MemoryAdd, {5, 104, 36, 22}, "MP"},
        {Digit0, {47, 104, 36, 22}, "0"},      {Sign, {85, 104, 36, 22}, "±"},
        {Separator, {123, 104, 36, 22}, "."},  {Add, {161, 104, 36, 22}, "+"},
        {Equals, {199, 104, 36, 22}, "="},     {Multiply, {161, 56, 36, 22}, "*"},
    };
    for (const Place& place : places) {
        TVROCalcButton* button = Panel()->ButtonOfKind(place.kind);
        ASSERT_TRUE(button != nullptr) << place.kind;
        EXPECT_EQ(button->geometry(), place.rect) << place.caption;
        EXPECT_EQ(button->text().toStdString(), place.caption);
    }
    // All 28 kinds exist. The first 22 carry tag kind − 1 and the rest carry −1. For example, kind
    // 1 has tag 0, kind 22 has tag 21 and kind 23 has tag −1.
    for (int kind = 1; kind <= 28; ++kind) {
        ASSERT_TRUE(Panel()->ButtonOfKind(kind) != nullptr) << kind;
        EXPECT_EQ(Panel()->ButtonOfKind(kind)->Tag(), kind <= 22 ? kind - 1 : -1);
    }
    EXPECT_EQ(Panel()->MemoryLabel()->parentWidget()->geometry(), QRect(6, 7, 34, 20));

    // Leaving with Esc only hides the window, so the next ShowFor reuses the same form object.
    Click(calcbutton::Cancel);
    dialog_->ShowFor(screen_.edit);
    EXPECT_EQ(dialog_->Form(), form);  // kept for later openings
}

// One key sequence in the notation of Type, with the display expected before "OK" and the text
// "OK" must leave in the edit box.
struct Entry {
    const char* keys;
    const char* display;  // before "OK"
    const char* written;  // into the edit box
};

// Lets gtest name a failing parameter by its keys instead of dumping the struct's bytes.
std::ostream& operator<<(std::ostream& out, const Entry& e) {
    return out << '"' << e.keys << '"';
}

// Shared by the typed and the clicked suites, so each sequence must give the same result from keys
// and from buttons. "200+10%" shows 220, "200*10%" shows 20 and "50/10%" shows 500. '_' toggles
// the sign, so "7_<" goes back to "0". A second separator is ignored, so "1.2.3" gives "1.23".
const Entry kEntries[] = {
    {"2+3", "3", "3"},  // "OK" does not complete the pending addition
    {"2+3=", "5", "5"},
    {"2+3\r", "5", "5"},
    {"200+10%", "220", "220"},
    {"200*10%", "20", "20"},
    {"50/10%", "500", "500"},
    {"12.", "12.", "12"},  // "OK" normalises the typed text
    {"1/3=", "0.333333333333333", "0.333333333333333"},
    {"7_<", "0", "0"},
    {"2+3=<", "0", "0"},
    {"1.2.3", "1.23", "1.23"},
    {"5+.5", "0.5", "0.5"},
};

class CalcWindowTyped : public CalcWindow, public ::testing::WithParamInterface<Entry> {};

// processEvents lets the focus change be delivered before both the window's and the application's
// focus widget are checked.
TEST_P(CalcWindowTyped, OkWritesTheDisplayIntoTheEditBox) {
    Open();
    Type(GetParam().keys);
    EXPECT_EQ(Display(), GetParam().display);
    Click(calcbutton::Ok);
    EXPECT_FALSE(dialog_->Form()->isVisible());
    EXPECT_EQ(EditText(), GetParam().written);
    QApplication::processEvents();
    EXPECT_EQ(screen_.window.focusWidget(), screen_.edit);
    EXPECT_EQ(QApplication::focusWidget(), screen_.edit);
}

INSTANTIATE_TEST_SUITE_P(Keys, CalcWindowTyped, ::testing::ValuesIn(kEntries));

class CalcWindowClicked : public CalcWindow, public ::testing::WithParamInterface<Entry> {};

TEST_P(CalcWindowClicked, ButtonsActLikeTheirKeys) {
    Open();
    ClickKeys(GetParam().keys);
    EXPECT_EQ(Display(), GetParam().display);
    Click(calcbutton::Ok);
    EXPECT_EQ(EditText(), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Buttons, CalcWindowClicked, ::testing::ValuesIn(kEntries));

TEST_F(CalcWindow, LowerCaseLettersWorkThroughTheirButtons) {
    Open();
    Type("9q");
    EXPECT_EQ(Display(), "3");
    Type("4r");
    EXPECT_EQ(Display(), "0.25");
    Type("c");
    EXPECT_EQ(Display(), "0");
}

// Fifteen digits is the default precision and the minus sign is not counted. The sixteenth digit
// is dropped, so "5_" followed by fifteen digits keeps -5 and the first fourteen of them.
TEST_F(CalcWindow, TypingStopsAtThePrecision) {
    Open();
    Type("1234567890123456");
    EXPECT_EQ(Display(), "123456789012345");
    Type("C5_123456789012345");
    EXPECT_EQ(Display(), "-512345678901234");
}

// The memory stored before the error (6) stays through everything the error state ignores, both
// typed and clicked. "OK" is refused as well. MemoryClear empties the memory yet leaves "Error",
// and only Clear brings the display back to "0".
TEST_F(CalcWindow, AfterAnErrorOnlyClearMemoryClearAndEscAct) {
    TVROCalculatorForm* form = Open();
    Type("6");
    Click(calcbutton::MemoryStore);
    Type("1/0=");
    ASSERT_EQ(Display(), "Error");

    Type("5+.q<");
    for (int kind :
         {calcbutton::Digit0 + 3, calcbutton::Add, calcbutton::Sign, calcbutton::MemoryAdd,
          calcbutton::MemoryStore, calcbutton::MemoryRecall, calcbutton::Ok}) {
        Click(kind);
    }
    EXPECT_EQ(Display(), "Error");
    EXPECT_TRUE(form->isVisible());  // "OK" is refused
    EXPECT_EQ(Panel()->Memory(), 6);
    EXPECT_EQ(Panel()->MemoryLabel()->text(), "M");

    Click(calcbutton::MemoryClear);
    EXPECT_EQ(Panel()->Memory(), 0);
    EXPECT_EQ(Panel()->MemoryLabel()->text(), "");
    EXPECT_EQ(Display(), "Error");

    Click(calcbutton::Clear);
    EXPECT_EQ(Display(), "0");
    Type("1/0=");
    Click(calcbutton::Cancel);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(EditText(), "untouched");
}

// The same Escape does different things: the typed key only clears the display, while the Esc
// button hides the window.
TEST_F(CalcWindow, TypedEscapeClearsWhileTheEscButtonClosesWithoutWriting) {
    TVROCalculatorForm* form = Open();
    Type("42~");
    EXPECT_EQ(Display(), "0");
    EXPECT_TRUE(form->isVisible());
    Type("42");
    Click(calcbutton::Cancel);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(EditText(), "untouched");
}

// Close() hides the window without the edit box taking the display. A later opening that ends that
// way keeps the text an earlier "OK" wrote.
TEST_F(CalcWindow, ClosingTheWindowOtherwiseWritesNothing) {
    TVROCalculatorForm* form = Open();
    Type("42");
    form->Close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(EditText(), "untouched");

    // A window left with "OK" once writes nothing when it is later closed otherwise.
    Open();
    Type("7");
    Click(calcbutton::Ok);
    ASSERT_EQ(EditText(), "7");
    Open();
    Type("9");
    dialog_->Form()->Close();
    EXPECT_EQ(EditText(), "7");
}

// 25 is stored, 5 is added to it and recalled as 30. Reopening starts with an empty memory and no
// pending operation, so "4=" gives 4 rather than 30 + 4.
TEST_F(CalcWindow, MemoryIndicatorAndNoMemoryAtTheNextOpening) {
    Open();
    Type("25");
    EXPECT_EQ(Panel()->MemoryLabel()->text(), "");
    Click(calcbutton::MemoryStore);
    EXPECT_EQ(Panel()->MemoryLabel()->text(), "M");
    Type("5");
    Click(calcbutton::MemoryAdd);
    Click(calcbutton::MemoryRecall);
    EXPECT_EQ(Display(), "30");
    Click(calcbutton::MemoryClear);
    EXPECT_EQ(Panel()->MemoryLabel()->text(), "");

    Click(calcbutton::MemoryStore);
    EXPECT_EQ(Panel()->MemoryLabel()->text(), "M");
    Type("+1");
    Click(calcbutton::Cancel);

    Open();
    EXPECT_EQ(Display(), "0");
    EXPECT_EQ(Panel()->MemoryLabel()->text(), "");
    Click(calcbutton::MemoryRecall);
    EXPECT_EQ(Display(), "0");
    // Neither the pending addition nor its operand survive the reopening.
    Type("4=");
    EXPECT_EQ(Display(), "4");
}

// Title, Value and Precision are read at each opening. With precision 4, "12345" stops at "1234",
// and the precision 0 of the second opening stops at two digits.
TEST_F(CalcWindow, DialogSettingsApplyAtEveryOpening) {
    dialog_->Title = "Počet";
    dialog_->Precision = 4;
    dialog_->Value = 2.5;
    TVROCalculatorForm* form = Open();
    EXPECT_EQ(form->Caption(), "Počet");
    EXPECT_EQ(Display(), "2.5");
    Type("*2=");
    EXPECT_EQ(Display(), "5");
    Type("C12345");
    EXPECT_EQ(Display(), "1234");
    Click(calcbutton::Cancel);

    dialog_->Precision = 0;  // counts as 2
    dialog_->Value = 0;
    Open();
    EXPECT_EQ(Display(), "0");
    Type("123");
    EXPECT_EQ(Display(), "12");
}

// The callback sees each key before the engine and may change it. keys records the '9' as typed,
// but the engine gets '8', so "9+1=" computes 8 + 1 and shows 9.
TEST_F(CalcWindow, NotificationsReachTheDialog) {
    std::string keys;
    int displayChanges = 0;
    dialog_->OnCalcKey = [&](TVROCalculatorDialog* sender, char& key) {
        EXPECT_EQ(sender, dialog_.get());
        keys += key;
        if (key == '9') key = '8';
    };
    dialog_->OnDisplayChange = [&](TVROCalculatorDialog*) { ++displayChanges; };
    Open();
    EXPECT_EQ(keys, "C");  // every opening clears through the engine
    Type("9+1=");
    EXPECT_EQ(keys, "C9+1=");
    EXPECT_EQ(Display(), "9");
    EXPECT_GE(displayChanges, 1);
    Click(calcbutton::Ok);
    EXPECT_EQ(EditText(), "9");
}

// The comma is set after the base fixture's members but before SetUp makes the dialog and Open
// builds the form, so the window is built with ','.
class CalcWindowCzech : public CalcWindow {
  protected:
    sysutils::DecimalSeparatorScope comma_{','};
};

// The typed '.' also counts as the separator, and a second one in a number is ignored: "1,5" then
// ".2" gives "1,52". After a result, the separator key starts a new number "0," instead of
// extending 0,25.
TEST_F(CalcWindowCzech, CommaSeparatorOnTheKeyInTheDisplayAndInTheResult) {
    Open();
    EXPECT_EQ(Panel()->ButtonOfKind(calcbutton::Separator)->text(), ",");
    Type("1,5");
    EXPECT_EQ(Display(), "1,5");
    Type(".2");  // a second separator, typed as the point
    EXPECT_EQ(Display(), "1,52");
    Click(calcbutton::Ok);
    EXPECT_EQ(EditText(), "1,52");

    Open();
    Type("1/4=");
    EXPECT_EQ(Display(), "0,25");
    Click(calcbutton::Separator);  // a new number after the result
    Click(calcbutton::Digit0 + 5);
    Click(calcbutton::Ok);
    EXPECT_EQ(EditText(), "0,5");
}

// The separator key keeps the caption it got when the window was built.
TEST_F(CalcWindow, SeparatorCaptionIsFixedWhenTheWindowIsBuilt) {
    Open();
    Click(calcbutton::Cancel);
    // The separator changes only after the window was built. The key keeps ".", but the display
    // takes the current ','.
    sysutils::DecimalSeparatorScope comma(',');
    Open();
    EXPECT_EQ(Panel()->ButtonOfKind(calcbutton::Separator)->text(), ".");
    Type("1.5");
    EXPECT_EQ(Display(), "1,5");
}

// Renders the window to a picture in the build directory, for a person to look at.
TEST_F(CalcWindow, RendersToAPicture) {
    TVROCalculatorForm* form = Open();
    Type("1234.5");
    Click(calcbutton::MemoryStore);
    Type("*2");
    // The grab must have the window's full fixed size of 242×159 before it is saved.
    // VESKODKY_BINARY_DIR is supplied by the build.
    const QImage image = form->grab().toImage();
    ASSERT_EQ(image.size(), QSize(242, 159));
    const QString path = QStringLiteral(VESKODKY_BINARY_DIR "/calculator.png");
    ASSERT_TRUE(image.save(path)) << path.toStdString();
    // The display is white, the window around it is not.
    EXPECT_EQ(image.pixelColor(100, 15), QColor(Qt::white));
    EXPECT_NE(image.pixelColor(3, 80), QColor(Qt::white));
}

}  // namespace
