// The calculating engine driven by key sequences: display text, status and memory.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "documents/calculator/VROCalcEngine.h"
#include "platform/sysutils/SysUtils.h"

namespace {

// Sequence notation: '<' backspace, '~' Escape, '\r' Enter; every other character as it is.
void Press(TVROCalcEngine& engine, const std::string& keys) {
    for (char key : keys) {
        if (key == '<') key = calckeys::Backspace;
        if (key == '~') key = calckeys::Escape;
        engine.HandleKey(key);
    }
}

class CalcEngine : public ::testing::Test {
  protected:
    sysutils::DecimalSeparatorScope point_{'.'};
    TVROCalcEngine engine_;
};

struct KeyCase {
    const char* keys;
    const char* display;
};

std::ostream& operator<<(std::ostream& out, const KeyCase& c) {
    return out << '"' << c.keys << '"';
}

class CalcKeySequence : public CalcEngine, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(CalcKeySequence, ShowsDisplay) {
    Press(engine_, GetParam().keys);
    EXPECT_EQ(engine_.Text(), GetParam().display);
}

INSTANTIATE_TEST_SUITE_P(
    Arithmetic, CalcKeySequence,
    ::testing::Values(
        // A pending operation is completed only by the next operator.
        KeyCase{"2+3", "3"}, KeyCase{"2+3=", "5"}, KeyCase{"2+3\r", "5"}, KeyCase{"2+3*", "5"},
        KeyCase{"2+3*4=", "20"}, KeyCase{"7-9=", "-2"}, KeyCase{"2*3=+1=", "7"},
        // An operator right after an operator only replaces the pending one.
        KeyCase{"2+*3=", "6"},
        // Percent takes its meaning from the pending operator.
        KeyCase{"200+10%", "220"}, KeyCase{"200-10%", "180"}, KeyCase{"200*10%", "20"},
        KeyCase{"50/10%", "500"}, KeyCase{"50%", "50"},
        // Square root, reciprocal, change of sign.
        KeyCase{"9Q", "3"}, KeyCase{"2Q", "1.4142135623731"}, KeyCase{"4R", "0.25"},
        KeyCase{"5_", "-5"}, KeyCase{"5__", "5"}, KeyCase{"1/3=", "0.333333333333333"},
        // General format: exponent form for very large and very small values.
        KeyCase{"999999999999999*10=", "9.99999999999999E15"},
        KeyCase{"100000000000000", "100000000000000"}, KeyCase{"1/10000=", "0.0001"},
        KeyCase{"1/100000=", "1E-5"}, KeyCase{"15/1000000000000=", "1.5E-11"}));

INSTANTIATE_TEST_SUITE_P(
    Typing, CalcKeySequence,
    ::testing::Values(
        KeyCase{"0", "0"}, KeyCase{"007", "7"}, KeyCase{"123456789012345", "123456789012345"},
        // The sixteenth character is refused; a leading "-" allows one more.
        KeyCase{"1234567890123456", "123456789012345"},
        KeyCase{"1234567890123.456", "1234567890123.4"},
        KeyCase{"5_12345678901234567", "-512345678901234"},
        // A second separator in one number is ignored; each separator key gives the separator.
        KeyCase{"1.2.3", "1.23"}, KeyCase{"1,2", "1.2"}, KeyCase{".5", "0.5"},
        // A separator right after an operator begins a new number.
        KeyCase{"5+.", "0."}, KeyCase{"5+.5=", "5.5"},
        // Backspace.
        KeyCase{"123<", "12"}, KeyCase{"1.5<", "1."}, KeyCase{"7<", "0"}, KeyCase{"7_<", "0"},
        KeyCase{"17_<", "-1"}, KeyCase{"2+3=<", "0"}, KeyCase{"2+3=<4", "4"},
        // Clear by "C" or Escape; the next number starts afresh.
        KeyCase{"12C", "0"}, KeyCase{"12~", "0"}, KeyCase{"2+3C4=", "4"},
        // Keys the engine does not know, Ctrl+C and Ctrl+V change nothing.
        KeyCase{"12x\x03\x16", "12"}));

TEST_F(CalcEngine, StatusFollowsTypingAndOperators) {
    EXPECT_EQ(engine_.Status(), TCalcState::NewNumber);
    Press(engine_, "4");
    EXPECT_EQ(engine_.Status(), TCalcState::Entering);
    Press(engine_, "*");
    EXPECT_EQ(engine_.Status(), TCalcState::NewNumber);
    EXPECT_EQ(engine_.Operator(), '*');
    EXPECT_EQ(engine_.Operand(), 4);
    Press(engine_, "C");
    EXPECT_EQ(engine_.Operator(), '=');
    EXPECT_EQ(engine_.Operand(), 4);  // clear keeps the operand
}

TEST_F(CalcEngine, ErrorFreezesEverythingButClearAndMemoryClear) {
    const std::vector<std::string> failing = {"1/0=", "0R", "4_Q"};
    for (const std::string& keys : failing) {
        SCOPED_TRACE(keys);
        engine_.Clear();
        engine_.SetMemory(3);
        Press(engine_, keys);
        ASSERT_EQ(engine_.Text(), "Error");
        ASSERT_EQ(engine_.Status(), TCalcState::Failed);

        Press(engine_, "5+._Q<R=%\r");
        engine_.MemoryAdd();
        engine_.MemoryStore();
        engine_.MemoryRecall();
        EXPECT_EQ(engine_.Text(), "Error");
        EXPECT_EQ(engine_.Memory(), 3);
        EXPECT_EQ(engine_.DisplayValue(), 0);
        EXPECT_FALSE(engine_.Accept());

        engine_.MemoryClear();
        EXPECT_EQ(engine_.Memory(), 0);
        EXPECT_EQ(engine_.Text(), "Error");

        Press(engine_, "C");
        EXPECT_EQ(engine_.Text(), "0");
        EXPECT_EQ(engine_.Status(), TCalcState::NewNumber);
        Press(engine_, "8");
        EXPECT_EQ(engine_.Text(), "8");
    }
}

TEST_F(CalcEngine, EscapeLeavesTheErrorLikeClear) {
    Press(engine_, "1/0=~");
    EXPECT_EQ(engine_.Text(), "0");
    EXPECT_EQ(engine_.Status(), TCalcState::NewNumber);
}

TEST_F(CalcEngine, OverflowShowsErrorInsteadOfAnUnreadableDisplay) {
    engine_.SetMemory(1e300);
    engine_.MemoryRecall();
    Press(engine_, "*");
    engine_.MemoryRecall();
    Press(engine_, "=");
    EXPECT_EQ(engine_.Text(), "Error");
    EXPECT_FALSE(engine_.Accept());
}

TEST_F(CalcEngine, MemoryKeys) {
    Press(engine_, "5");
    engine_.MemoryStore();
    EXPECT_EQ(engine_.Memory(), 5);
    EXPECT_EQ(engine_.Status(), TCalcState::NewNumber);
    Press(engine_, "3");  // a new number after MS
    EXPECT_EQ(engine_.Text(), "3");
    engine_.MemoryAdd();
    EXPECT_EQ(engine_.Memory(), 8);
    Press(engine_, "C");
    engine_.MemoryRecall();
    EXPECT_EQ(engine_.Text(), "8");
    EXPECT_EQ(engine_.Status(), TCalcState::Entering);
    Press(engine_, "1");  // digits extend the recalled number
    EXPECT_EQ(engine_.Text(), "81");
    engine_.MemoryClear();
    EXPECT_EQ(engine_.Memory(), 0);
    EXPECT_EQ(engine_.Text(), "81");
}

TEST_F(CalcEngine, PrecisionLimitsDigitsAndTyping) {
    struct Case {
        int precision;
        const char* keys;
        const char* display;
    };
    const Case cases[] = {
        {5, "2Q", "1.4142"}, {5, "123456", "12345"}, {5, "99999*10=", "9.9999E5"}, {2, "2Q", "1.4"},
        {1, "2Q", "1.4"},    {0, "123", "12"},       {1, "1_23", "-12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        TVROCalcEngine engine;
        engine.SetPrecision(static_cast<uint8_t>(c.precision));
        Press(engine, c.keys);
        EXPECT_EQ(engine.Text(), c.display);
    }
}

// A display in exponent form (a recalled memory) shortened by backspace keeps reading as the
// number it still shows; OK writes that number back in proper form.
TEST_F(CalcEngine, ExponentFormShortenedByBackspaceStillReads) {
    engine_.SetMemory(1.5e-10);
    engine_.MemoryRecall();
    ASSERT_EQ(engine_.Text(), "1.5E-10");
    Press(engine_, "7");  // digits are dropped in exponent form
    EXPECT_EQ(engine_.Text(), "1.5E-10");

    struct Step {
        const char* display;
        double value;
    };
    const Step steps[] = {{"1.5E-1", 0.15}, {"1.5E-", 1.5}, {"1.5E", 1.5}, {"1.5", 1.5},
                          {"1.", 1},        {"1", 1},       {"0", 0}};
    for (const Step& step : steps) {
        Press(engine_, "<");
        EXPECT_EQ(engine_.Text(), step.display);
        EXPECT_DOUBLE_EQ(engine_.DisplayValue(), step.value) << step.display;
    }

    engine_.MemoryRecall();
    Press(engine_, "<<<");
    ASSERT_EQ(engine_.Text(), "1.5E");
    Press(engine_, "+2=");
    EXPECT_EQ(engine_.Text(), "3.5");

    engine_.SetMemory(1e20);
    engine_.MemoryRecall();
    Press(engine_, ".");
    EXPECT_EQ(engine_.Text(), "1E20.");
    EXPECT_EQ(engine_.DisplayValue(), 1e20);
    EXPECT_TRUE(engine_.Accept());
    EXPECT_EQ(engine_.Text(), "1E20");
}

TEST_F(CalcEngine, AcceptNormalisesTheTypedText) {
    Press(engine_, "12.");
    EXPECT_TRUE(engine_.Accept());
    EXPECT_EQ(engine_.Text(), "12");
    Press(engine_, "C0.50");
    EXPECT_TRUE(engine_.Accept());
    EXPECT_EQ(engine_.Text(), "0.5");
}

TEST_F(CalcEngine, KeyNotificationSeesAndMayReplaceEachKey) {
    std::string seen;
    engine_.OnCalcKey = [&](char& key) {
        seen += key;
        if (key == '1') key = '2';
    };
    Press(engine_, "1+1=");
    EXPECT_EQ(seen, "1+1=");
    EXPECT_EQ(engine_.Text(), "4");

    Press(engine_, "1/0=");
    seen.clear();
    Press(engine_, "5C");
    EXPECT_EQ(seen, "C");  // keys dropped in the error state never reach the notification
}

TEST_F(CalcEngine, DisplayChangeOnlyWhenAWrittenValueChangesTheText) {
    int displayChanges = 0;
    int textChanges = 0;
    engine_.OnDisplayChange = [&] { ++displayChanges; };
    engine_.OnTextChanged = [&] { ++textChanges; };
    Press(engine_, "12");
    EXPECT_EQ(displayChanges, 0);
    EXPECT_EQ(textChanges, 2);
    Press(engine_, "+3=");  // 12 + 3 = 15
    EXPECT_EQ(displayChanges, 1);
    Press(engine_, "C");  // 15 -> 0
    EXPECT_EQ(displayChanges, 2);
    Press(engine_, "C");  // 0 stays 0
    EXPECT_EQ(displayChanges, 2);
}

TEST_F(CalcEngine, ResultNotificationOnEqualsPercentAndEnter) {
    int results = 0;
    engine_.OnResult = [&] { ++results; };
    Press(engine_, "2+3");
    EXPECT_EQ(results, 0);
    Press(engine_, "=");
    Press(engine_, "%");
    Press(engine_, "\r");
    EXPECT_EQ(results, 3);
}

TEST_F(CalcEngine, CommaSeparatorOfACzechLocale) {
    sysutils::DecimalSeparatorScope comma(',');
    Press(engine_, "1.5");
    EXPECT_EQ(engine_.Text(), "1,5");
    Press(engine_, ",");  // a second separator, typed as the comma
    EXPECT_EQ(engine_.Text(), "1,5");
    EXPECT_EQ(engine_.DisplayValue(), 1.5);
    Press(engine_, "C1/4=");
    EXPECT_EQ(engine_.Text(), "0,25");
    EXPECT_EQ(engine_.DisplayValue(), 0.25);
}

}  // namespace
