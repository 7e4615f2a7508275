/*
 * Tests SysErrorMessage. The listed errno values have fixed Czech texts whatever the locale, and
 * other codes come from the Czech message catalogue of the C library. When no Czech text exists,
 * the result is "Systémová chyba č." followed by the code. A LANGUAGE value that asks for another
 * language first leaves the catalogue out. LanguageScope saves LANGUAGE when it is built and
 * restores it when it is destroyed.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/sysutils/SysErrorMessage.h"

using sysutils::SysErrorMessage;

namespace {

// Sets LANGUAGE (nullptr: unsets it) for one scope.
class LanguageScope {
  public:
    // If LANGUAGE was unset, kept_ stays empty and the destructor unsets it again.
    explicit LanguageScope(const char* language) {
        if (const char* kept = std::getenv("LANGUAGE")) kept_ = kept;
        Set(language);
    }
    ~LanguageScope() { Set(kept_ ? kept_->c_str() : nullptr); }
    // Copying is deleted so that only one object restores the variable.
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

    // Static, so a test can change LANGUAGE several times inside one scope while the scope still
    // restores the first value.
    static void Set(const char* language) {
        if (language)
            ::setenv("LANGUAGE", language, 1);
        else
            ::unsetenv("LANGUAGE");
    }

  private:
    std::optional<std::string> kept_;
};

TEST(SysErrorMessage, TheErrorsTheProgramMeetsHaveTextsOfItsOwn) {
    // Each code is checked once with the default locale and once with a locale name that is not
    // installed. Both must give the same text.
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {EACCES, "Přístup odepřen"},
        {EPERM, "Operace není povolena"},
        {ENOENT, "Soubor nebo adresář neexistuje"},
        {EISDIR, "Je to adresář"},
        {ENOTDIR, "Není to adresář"},
        {ENAMETOOLONG, "Příliš dlouhé jméno souboru"},
        {ENOSPC, "Na zařízení není volné místo"},
        {EROFS, "Systém souborů je jen pro čtení"},
        {EIO, "Chyba vstupu/výstupu"},
        {EMFILE, "Program má otevřeno příliš mnoho souborů"},
        {ECONNREFUSED, "Spojení odmítnuto"},
        {ECONNRESET, "Spojení zrušeno druhou stranou"},
        {ETIMEDOUT, "Vypršel časový limit spojení"},
        {EHOSTUNREACH, "Počítač není dostupný"},
        {EPIPE, "Spojení bylo přerušeno"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SysErrorMessage(c.code), c.text) << c.code;
        // A device without the Czech locale shows the same texts.
        EXPECT_EQ(SysErrorMessage(c.code, "xx_XX.UTF-8"), c.text) << c.code;
    }
}

TEST(SysErrorMessage, OtherErrorsComeFromTheCzechCatalogueOfTheCLibrary) {
    // The setup step installs the locale cs_CZ.UTF-8; without it this reads as a number.
    LanguageScope unset(nullptr);
    EXPECT_EQ(SysErrorMessage(ENOMSG), "Žádná zpráva žádaného typu");
    EXPECT_EQ(SysErrorMessage(EDOM), "Číselný rozsah mimo definiční obor funkce");
}

// The number written is the code itself, as -7 shows for a code no catalogue knows.
TEST(SysErrorMessage, WithoutATextTheNumberIsShown) {
    EXPECT_EQ(SysErrorMessage(ENOMSG, "xx_XX.UTF-8"), "Systémová chyba č. 42");
    EXPECT_EQ(SysErrorMessage(-7, "xx_XX.UTF-8"), "Systémová chyba č. -7");
    // A catalogue without a Czech translation answers in English, which is never shown.
    EXPECT_EQ(SysErrorMessage(ENOMSG, "C.UTF-8"), "Systémová chyba č. 42");
}

// Both "de" and "en:cs" list another language first, so the catalogue is left out even though cs
// comes second. The fixed texts are still used, and "cs" alone brings the catalogue back.
TEST(SysErrorMessage, LanguageAskingForAnotherLanguageLeavesTheCatalogueOut) {
    LanguageScope scope(nullptr);
    for (const char* language : {"de", "en:cs"}) {
        LanguageScope::Set(language);
        EXPECT_EQ(SysErrorMessage(ENOMSG), "Systémová chyba č. 42") << language;
        EXPECT_EQ(SysErrorMessage(EACCES), "Přístup odepřen") << language;
    }
    LanguageScope::Set("cs");
    EXPECT_EQ(SysErrorMessage(ENOMSG), "Žádná zpráva žádaného typu");
}

}  // namespace
