/*
 * Tests that InitFormatSettings takes the decimal separator from the locale variables, with LC_ALL
 * winning over LANG. The short date format and the date and time separators stay the same whatever
 * the locale. DecimalSeparatorScope puts the old separator back. LocaleEnvironment unsets LC_ALL,
 * LC_NUMERIC, LC_TIME and LANG before each test and restores them afterwards, so the machine's own
 * locale cannot decide a result.
 */
#include <cstdlib>

#include "SeparatorFixture.h"

using namespace sysutils;

namespace {

// Sets the locale variables for one test and restores them afterwards.
class LocaleEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"LC_ALL", "LC_NUMERIC", "LC_TIME", "LANG"}) {
            const char* value = std::getenv(name);
            // std::nullopt records that a variable was unset, as distinct from set to an empty
            // value, so TearDown can restore that exact state.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        savedSeparator_ = DecimalSeparator;
    }
    // LongTimeFormat is reset to a fixed mask because these tests call InitFormatSettings, which
    // the ShortDateFormatIsFixed test shows fills it in.
    void TearDown() override {
        for (auto& [name, value] : saved_)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        DecimalSeparator = savedSeparator_;
        LongTimeFormat = "hh:nn:ss";
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
    char savedSeparator_ = '.';
};

TEST_F(LocaleEnvironment, DecimalSeparatorFollowsTheRegionalSettings) {
    struct Case {
        const char* variable;
        const char* value;
        char separator;
    };
    // Each case sets one variable, re-reads the settings and then unsets that variable again, so
    // the next case starts with none of them set.
    for (const Case& c : {Case{"LANG", "C", '.'}, Case{"LANG", "en_GB.UTF-8", '.'},
                          Case{"LANG", "cs_CZ.UTF-8", ','}, Case{"LC_NUMERIC", "de_DE", ','},
                          Case{"LC_ALL", "sk_SK.UTF-8", ','}}) {
        setenv(c.variable, c.value, 1);
        InitFormatSettings();
        EXPECT_EQ(DecimalSeparator, c.separator) << c.variable << "=" << c.value;
        unsetenv(c.variable);
    }
}

// With LANG asking for a comma and LC_ALL for a dot, the dot must win.
TEST_F(LocaleEnvironment, LcAllWinsOverLang) {
    setenv("LANG", "cs_CZ.UTF-8", 1);
    setenv("LC_ALL", "C", 1);
    InitFormatSettings();
    EXPECT_EQ(DecimalSeparator, '.');
}

// Even under a locale that writes the month first, the short date format stays dd/mm/yy.
TEST_F(LocaleEnvironment, ShortDateFormatIsFixed) {
    setenv("LANG", "en_US.UTF-8", 1);
    InitFormatSettings();
    EXPECT_EQ(ShortDateFormat, "dd/mm/yy");
    EXPECT_EQ(DateSeparator, '/');
    EXPECT_EQ(TimeSeparator, ':');
    EXPECT_FALSE(LongTimeFormat.empty());
    EXPECT_NE(LongTimeFormat.find("nn"), std::string::npos);
}

// Inside the scope FloatToStr writes '.', and leaving the scope must bring back ','.
TEST_F(FormatSettingsTest, SeparatorScopeRestores) {
    DecimalSeparator = ',';
    {
        DecimalSeparatorScope dot('.');
        EXPECT_EQ(FloatToStr(1.5), "1.5");
    }
    EXPECT_EQ(DecimalSeparator, ',');
}

}  // namespace
