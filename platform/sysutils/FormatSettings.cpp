/*
 * Fills the process-wide format settings from the environment's locale. InitFormatSettings takes
 * the decimal separator from the LC_NUMERIC radix character, and the long time format from the
 * LC_TIME strftime pattern rewritten into the class library's letters. It resets the date
 * separator, the time separator and the short date format to fixed values on every run. Each
 * reader opens the locale only for the call, so the process's own locale is left as it is.
 */
#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <string>

#include "platform/sysutils/SysUtils.h"

namespace sysutils {

char DecimalSeparator = '.';
char DateSeparator = '/';
char TimeSeparator = ':';
std::string ShortDateFormat = "dd/mm/yy";
std::string LongTimeFormat = "hh:nn:ss";

namespace {

// The first of LC_ALL, the given category and LANG that is set and non-empty wins; when none is,
// the name is "C".
std::string EnvironmentLocaleName(const char* category) {
    for (const char* name : {"LC_ALL", category, "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "C";
}

// Languages whose regional settings write a decimal comma, for locales the system lacks.
bool LanguageUsesDecimalComma(const std::string& localeName) {
    static const char* const languages[] = {"cs", "sk", "de", "fr", "pl", "hu", "it", "es", "pt",
                                            "nl", "da", "fi", "sv", "nb", "nn", "ru", "uk",
                                            "sl", "hr", "ro", "bg", "lt", "lv", "et", "tr", "el"};
    // The language is the part before the first '_', '.' or '@': "de_AT.UTF-8" gives "de", and a
    // bare "cs" stays whole.
    std::string language = localeName.substr(0, localeName.find_first_of("_.@"));
    for (const char* candidate : languages)
        if (language == candidate) return true;
    return false;
}

char LocaleDecimalSeparator() {
    std::string name = EnvironmentLocaleName("LC_NUMERIC");
    if (locale_t locale = newlocale(LC_NUMERIC_MASK, name.c_str(), locale_t(0))) {
        const char* radix = nl_langinfo_l(RADIXCHAR, locale);
        // A radix longer than one byte cannot fit the char setting, so it falls back to '.'.
        char separator = (radix && radix[0] && !radix[1]) ? radix[0] : '.';
        freelocale(locale);
        return separator;
    }
    // newlocale fails for a locale the system lacks; the language list then decides.
    return LanguageUsesDecimalComma(name) ? ',' : '.';
}

// Turns the locale's strftime time format into the class library's notation.
std::string LocaleLongTimeFormat() {
    std::string name = EnvironmentLocaleName("LC_TIME");
    std::string strftimeFormat = "%H:%M:%S";
    if (locale_t locale = newlocale(LC_TIME_MASK, name.c_str(), locale_t(0))) {
        const char* format = nl_langinfo_l(T_FMT, locale);
        if (format && *format) strftimeFormat = format;
        freelocale(locale);
    }
    std::string result;
    for (size_t i = 0; i < strftimeFormat.size(); ++i) {
        char c = strftimeFormat[i];
        if (c != '%' || i + 1 == strftimeFormat.size()) {
            result += c;
            continue;
        }
        // Other directives write nothing, and a lone '%' at the end is copied as it is. For
        // example, "%I:%M:%S %p" gives "hh:nn:ss ampm".
        switch (strftimeFormat[++i]) {
            case 'H': result += "hh"; break;
            case 'k': result += "h"; break;
            case 'I': result += "hh"; break;
            case 'l': result += "h"; break;
            case 'M': result += "nn"; break;
            case 'S': result += "ss"; break;
            case 'T': result += "hh:nn:ss"; break;
            case 'p': result += "ampm"; break;
            case 'r': result += "hh:nn:ss ampm"; break;
            default: break;
        }
    }
    // An empty result, as from a pattern of unknown directives only, falls back to the default.
    return result.empty() ? "hh:nn:ss" : result;
}

}  // namespace

void InitFormatSettings() {
    DecimalSeparator = LocaleDecimalSeparator();
    DateSeparator = '/';
    TimeSeparator = ':';
    ShortDateFormat = "dd/mm/yy";
    LongTimeFormat = LocaleLongTimeFormat();
}

}  // namespace sysutils
