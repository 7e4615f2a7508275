// Reading Veskodky.cfg, the XML settings file, into the configuration record, the print line
// width and the unit rounding list. The data module's NactiKonfiguraci runs it.
#pragma once

#include <functional>
#include <pugixml.hpp>
#include <string>

#include "core/settings/Konfigurace.h"
#include "core/settings/NameValueList.h"

inline constexpr const char* SouborKonfigurace = "Veskodky.cfg";
// A settings file is a few kilobytes; a larger one than this is refused rather than read
// into memory.
inline constexpr size_t NejvetsiSouborKonfigurace = 8 * 1024 * 1024;

class TCteckaKonfigurace {
  public:
    // The three targets the file fills; vymazRegistry runs the registry clean-up when the
    // file asks for it.
    TCteckaKonfigurace(TKonfigurace& konfigurace, int& delkaRadku,
                       TNameValueList& jednotkyZaokrouhleni, std::function<void()> vymazRegistry);

    // Reads the file at path. A missing file changes nothing. A leading byte-order mark is
    // removed and the file written back with CR LF line ends. The file is parsed whole before
    // any value is applied; a file that cannot be read or parsed throws sysutils::Exception
    // with the reader's or the parser's message and leaves every target as it was.
    void NactiKonfiguraci(const std::string& path);

    void NactiSloupce(pugi::xml_node element, TSloupceArr& sloupce);
    void NactiSloupec(int index, pugi::xml_node element, TSloupceArr& sloupce);
    void NactiFirmy(pugi::xml_node element, TAddrInfoArr& firmy);
    void NactiFirmu(int index, pugi::xml_node element, TAddrInfoArr& firmy);
    void NactiZaokrouhleniJednotek(pugi::xml_node element);
    void NactiNastaveniRidice(pugi::xml_node element);
    void NactiPolozku(pugi::xml_node element);

    // The choices of the key table, given a text already in capitals.
    static int ZpusobTiskuZTextu(const std::string& text);
    static int KodovaniZTextu(const std::string& text);
    static void RizeniTiskarnyZTextu(TRizeniTiskarny& rizeni, const std::string& text);

  private:
    void Apply(pugi::xml_node root);

    TKonfigurace& konfigurace_;
    int& delkaRadku_;
    TNameValueList& jednotky_;
    std::function<void()> vymazRegistry_;
};
