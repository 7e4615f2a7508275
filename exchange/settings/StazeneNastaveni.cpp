/*
 * Saves settings text downloaded from the server. A leading byte-order mark is dropped, line ends
 * are converted to CR LF, and the size is checked. The text must also parse with pugixml before
 * the file is written atomically. Each check throws before anything is written.
 */
#include "exchange/settings/StazeneNastaveni.h"

#include <pugixml.hpp>

#include "core/settings/CteckaKonfigurace.h"
#include "platform/sysutils/FileIO.h"
#include "platform/sysutils/SysUtils.h"
#include "platform/xml/XmlErrorText.h"

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";

}  // namespace

void UlozStazeneNastaveni(const std::string& path, std::string_view data) {
    // A mark is removed only at the very start, and only once.
    if (data.starts_with(Bom)) data.remove_prefix(Bom.size());
    const std::string soubor = sysutils::CrLfLines(data);
    // The size is checked after the conversion, since adding CRs can make the text longer than
    // what was downloaded.
    if (soubor.size() > NejvetsiSouborKonfigurace) {
        throw sysutils::Exception("Stažené nastavení je příliš velké (" +
                                  std::to_string(soubor.size()) + " bajtů), nebylo uloženo.");
    }
    // The reader parses the same way at the next start; a file it refuses never replaces one
    // it can read.
    pugi::xml_document dokument;
    const pugi::xml_parse_result vysledek = dokument.load_buffer(
        soubor.data(), soubor.size(), pugi::parse_default, pugi::encoding_auto);
    if (!vysledek) {
        throw sysutils::Exception("Stažené nastavení není platné XML (" +
                                  xml::XmlErrorText(vysledek.status) + "), nebylo uloženo.");
    }
    sysutils::WriteFileAtomically(path, soubor);
}
