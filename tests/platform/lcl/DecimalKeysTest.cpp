// A field that takes a decimal number enters the pad's decimal key and both "." and "," as the
// decimal separator of the regional settings, whichever way they are typed; other fields keep
// what is typed.
#include "platform/lcl/DecimalKeys.h"

#include <gtest/gtest.h>

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "platform/lcl/Forms.h"
#include "platform/lcl/KeyPressEvent.h"
#include "platform/lcl/NumberEntry.h"
#include "platform/sysutils/SysUtils.h"
#include "tests/platform/lcl/TestApplication.h"

namespace {

// How a key reaches the field.
enum class Way {
    Key,     // a hardware key ("." or "," of the main block)
    Keypad,  // the decimal key of the hardware number pad
    Commit,  // text that the on-screen keyboard commits
};

// A form with one field; its key preview records every typed character, as a form's handlers
// would see it.
class EntryForm : public lcl::TForm {
  public:
    explicit EntryForm(lcl::TNumberEntry entry) {
        auto* layout = new QVBoxLayout(this);
        field = new QLineEdit(this);
        layout->addWidget(field);
        lcl::SetNumberEntry(*field, entry);
        OnKeyPress = [this](char32_t& key) { previewed += static_cast<char>(key); };
        Show();
        field->setFocus();
    }

    // Types text into the field: digits as key clicks, "." and "," the given way.
    void Type(const std::string& text, Way way) {
        for (char c : text) {
            const bool decimalKey = c == '.' || c == ',';
            if (decimalKey && way == Way::Commit) {
                QInputMethodEvent typed;
                typed.setCommitString(QString(QChar(c)));
                QCoreApplication::sendEvent(field, &typed);
                continue;
            }
            const Qt::KeyboardModifiers pad = decimalKey && way == Way::Keypad
                                                  ? Qt::KeypadModifier
                                                  : Qt::NoModifier;
            QTest::keyClick(field, c, pad);
        }
    }

    QLineEdit* field;
    std::string previewed;
};

class DecimalKeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        lcl_test::TestApplication();
        saved_ = sysutils::DecimalSeparator;
    }
    void TearDown() override { sysutils::DecimalSeparator = saved_; }

  private:
    char saved_ = '.';
};

TEST_F(DecimalKeysTest, BothDecimalKeysEnterTheSeparatorOfADecimalFieldOnly) {
    struct Case {
        char separator;
        lcl::TNumberEntry entry;
        std::string typed;
        Way way;
        std::string shown;
    };
    using lcl::TNumberEntry;
    const Case cases[] = {
        {',', TNumberEntry::Decimal, "1250.5", Way::Key, "1250,5"},
        {',', TNumberEntry::Decimal, "1250,5", Way::Key, "1250,5"},
        {',', TNumberEntry::Decimal, "1250.5", Way::Keypad, "1250,5"},
        {',', TNumberEntry::Decimal, "1250.5", Way::Commit, "1250,5"},
        {',', TNumberEntry::Decimal, ".5", Way::Key, ",5"},
        {'.', TNumberEntry::Decimal, "1250,5", Way::Key, "1250.5"},
        {'.', TNumberEntry::Decimal, "1250.5", Way::Key, "1250.5"},
        {'.', TNumberEntry::Decimal, "1250,5", Way::Keypad, "1250.5"},
        {'.', TNumberEntry::Decimal, "1250,5", Way::Commit, "1250.5"},
        // Fields of text or whole numbers keep what is typed.
        {',', TNumberEntry::None, "1.5,2", Way::Key, "1.5,2"},
        {',', TNumberEntry::None, "1.5", Way::Commit, "1.5"},
        {',', TNumberEntry::PreferDigits, "12.5", Way::Key, "12.5"},
        {'.', TNumberEntry::Digits, "1,5", Way::Key, "1,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.separator) + " " + c.typed + " way " +
                     std::to_string(static_cast<int>(c.way)) + " entry " +
                     std::to_string(static_cast<int>(c.entry)));
        sysutils::DecimalSeparator = c.separator;
        EntryForm form(c.entry);
        form.Type(c.typed, c.way);
        EXPECT_EQ(form.field->text().toStdString(), c.shown);
        if (c.way != Way::Commit) {
            EXPECT_EQ(form.previewed, c.shown) << "the form's key preview sees what is entered";
        }
    }
}

// The amount of a new document takes digits and the separator only: its own key filter sees
// the separator for either decimal key, so the number is never run together into another one.
TEST_F(DecimalKeysTest, AFieldsOwnKeyFilterSeesTheSeparatorForEitherDecimalKey) {
    struct Case {
        char separator;
        std::string typed;
        Way way;
        std::string shown;
    };
    const Case cases[] = {
        {',', "1250.5", Way::Key, "1250,5"},   {',', "1250,5", Way::Key, "1250,5"},
        {',', "1250.5", Way::Keypad, "1250,5"}, {'.', "1250,5", Way::Key, "1250.5"},
        {'.', "1250,5", Way::Commit, "1250.5"}, {',', "12a5", Way::Key, "125"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.separator) + " " + c.typed);
        sysutils::DecimalSeparator = c.separator;
        EntryForm form(lcl::TNumberEntry::Decimal);
        std::vector<char32_t> seen;
        lcl::OnKeyPress(form.field, [&](char32_t& key) {
            seen.push_back(key);
            const bool digit = key >= U'0' && key <= U'9';
            if (!digit && key != static_cast<char32_t>(sysutils::DecimalSeparator)) key = 0;
        });
        form.Type(c.typed, c.way);
        EXPECT_EQ(form.field->text().toStdString(), c.shown);
        const char32_t otherKey = c.separator == ',' ? U'.' : U',';
        for (char32_t key : seen) EXPECT_NE(key, otherKey) << "the filter saw the typed key";
    }
}

}  // namespace
