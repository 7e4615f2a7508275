/*
 * Turns errno numbers into Czech texts. Text tries the program's own table first, then the C
 * library's catalogue for the Czech locale or the caller's locale, and last a generic text with
 * the number. A catalogue text counts only when LANGUAGE allows Czech and strerror_l gives
 * something other than the "C" locale's English text. The one-argument overload keeps its locale
 * for the whole process, while the other opens and frees a locale on each call.
 */
#include "platform/sysutils/SysErrorMessage.h"

#include <locale.h>
#include <string.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace sysutils {

namespace {

constexpr const char* kCzechLocale = "cs_CZ.UTF-8";

struct OwnText {
    int code;
    const char* text;
};

// The errors that the program's file, socket and device calls meet.
constexpr OwnText kOwnTexts[] = {
    {EPERM, "Operace není povolena"},
    {ENOENT, "Soubor nebo adresář neexistuje"},
    {EINTR, "Volání systému bylo přerušeno"},
    {EIO, "Chyba vstupu/výstupu"},
    {ENXIO, "Zařízení nebo adresa neexistuje"},
    {EBADF, "Chybný popisovač souboru"},
    {EAGAIN, "Prostředek je dočasně nedostupný"},
    {ENOMEM, "Nedostatek paměti"},
    {EACCES, "Přístup odepřen"},
    {EBUSY, "Zařízení nebo prostředek je používán"},
    {EEXIST, "Soubor již existuje"},
    {EXDEV, "Soubor nelze přesunout na jiné zařízení"},
    {ENODEV, "Zařízení neexistuje"},
    {ENOTDIR, "Není to adresář"},
    {EISDIR, "Je to adresář"},
    {EINVAL, "Neplatný argument"},
    {ENFILE, "V systému je otevřeno příliš mnoho souborů"},
    {EMFILE, "Program má otevřeno příliš mnoho souborů"},
    {ETXTBSY, "Soubor je používán"},
    {EFBIG, "Soubor je příliš velký"},
    {ENOSPC, "Na zařízení není volné místo"},
    {EROFS, "Systém souborů je jen pro čtení"},
    {EPIPE, "Spojení bylo přerušeno"},
    {ENAMETOOLONG, "Příliš dlouhé jméno souboru"},
    {ENOLCK, "Zámky nejsou k dispozici"},
    {ENOTEMPTY, "Adresář není prázdný"},
    {ELOOP, "Příliš mnoho úrovní symbolických odkazů"},
    {EOVERFLOW, "Hodnota je pro daný datový typ příliš velká"},
    {EOPNOTSUPP, "Operace není podporována"},
    {EADDRINUSE, "Adresa je již používána"},
    {EADDRNOTAVAIL, "Požadovanou adresu nelze přiřadit"},
    {ENETDOWN, "Síť je mimo provoz"},
    {ENETUNREACH, "Síť není dostupná"},
    {ECONNABORTED, "Spojení bylo ukončeno"},
    {ECONNRESET, "Spojení zrušeno druhou stranou"},
    {ENOBUFS, "Nedostatek místa ve vyrovnávací paměti"},
    {ENOTCONN, "Spojení není navázáno"},
    {ETIMEDOUT, "Vypršel časový limit spojení"},
    {ECONNREFUSED, "Spojení odmítnuto"},
    {EHOSTDOWN, "Počítač není v provozu"},
    {EHOSTUNREACH, "Počítač není dostupný"},
    {EALREADY, "Operace již probíhá"},
    {EINPROGRESS, "Operace probíhá"},
    {EDQUOT, "Překročena disková kvóta"},
};

// A linear search where the first entry with the code wins; it returns nullptr when the code has
// no entry.
const char* OwnTextOf(int code) {
    for (const OwnText& own : kOwnTexts)
        if (own.code == code) return own.text;
    return nullptr;
}

// LANGUAGE, when set, picks the catalogue's language before the locale does.
bool CatalogueSpeaksCzech() {
    const char* language = std::getenv("LANGUAGE");
    // An unset or empty LANGUAGE leaves the choice to the locale; otherwise only a value starting
    // with "cs" passes, so "en:cs" turns the Czech catalogue off.
    return language == nullptr || *language == '\0' || std::strncmp(language, "cs", 2) == 0;
}

// The catalogue's text, or empty when it has none: an untranslated message comes back in
// English, the same as in the "C" locale.
std::string CatalogueText(int code, locale_t catalogue) {
    // The "C" locale is opened once and kept; when it cannot be opened, no catalogue text is used
    // at all.
    static const locale_t plain = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    if (catalogue == locale_t{} || plain == locale_t{} || !CatalogueSpeaksCzech()) return {};
    const std::string english = ::strerror_l(code, plain);  // copied: both share one buffer
    std::string translated = ::strerror_l(code, catalogue);
    // When the text equals the English one, the catalogue has no translation for this code.
    return translated == english ? std::string() : translated;
}

std::string Text(int code, locale_t catalogue) {
    if (const char* own = OwnTextOf(code)) return own;
    std::string text = CatalogueText(code, catalogue);
    // A code that has neither an own text nor a catalogue text gets the generic text with its
    // decimal number, so 200 ends in "č. 200".
    return text.empty() ? "Systémová chyba č. " + std::to_string(code) : text;
}

}  // namespace

std::string SysErrorMessage(int code) {
    // As a static local it is opened once, on the first call; if the open fails it stays null, and
    // Text then gives only own texts and the number.
    static const locale_t czech = ::newlocale(LC_ALL_MASK, kCzechLocale, locale_t{});
    return Text(code, czech);
}

std::string SysErrorMessage(int code, const char* catalogueLocale) {
    // An unknown locale name makes newlocale fail, which leaves catalogue null; the locale is
    // freed once its text has been copied into the result.
    const locale_t catalogue = ::newlocale(LC_ALL_MASK, catalogueLocale, locale_t{});
    std::string text = Text(code, catalogue);
    if (catalogue != locale_t{}) ::freelocale(catalogue);
    return text;
}

}  // namespace sysutils
