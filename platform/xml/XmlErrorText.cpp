/*
 * Maps a pugixml parse status to a short Czech text for error messages. status_ok also has a text,
 * so a caller can format any result the same way.
 */
#include "platform/xml/XmlErrorText.h"

namespace xml {

std::string XmlErrorText(pugi::xml_parse_status status) {
    // Each listed status returns its own text straight from the switch, and only a value outside
    // these cases reaches the fallback below.
    switch (status) {
        case pugi::status_ok:
            return "Bez chyby";
        case pugi::status_file_not_found:
            return "Soubor nebyl nalezen";
        case pugi::status_io_error:
            return "Chyba při čtení dat";
        case pugi::status_out_of_memory:
            return "Nedostatek paměti";
        case pugi::status_internal_error:
            return "Vnitřní chyba čtení XML";
        case pugi::status_unrecognized_tag:
            return "Neznámý druh značky";
        case pugi::status_bad_pi:
            return "Chybná deklarace nebo instrukce pro zpracování";
        case pugi::status_bad_comment:
            return "Chybný komentář";
        case pugi::status_bad_cdata:
            return "Chybná sekce CDATA";
        case pugi::status_bad_doctype:
            return "Chybná deklarace typu dokumentu";
        case pugi::status_bad_pcdata:
            return "Chybný text prvku";
        case pugi::status_bad_start_element:
            return "Chybná počáteční značka prvku";
        case pugi::status_bad_attribute:
            return "Chybný atribut prvku";
        case pugi::status_bad_end_element:
            return "Chybná koncová značka prvku";
        case pugi::status_end_element_mismatch:
            return "Koncová značka neodpovídá počáteční";
        case pugi::status_append_invalid_root:
            return "Uzly nelze připojit, kořen není prvek";
        case pugi::status_no_document_element:
            return "Chybí kořenový prvek dokumentu";
    }
    // The fallback shows the raw number, so a status of 20 would give "Neznámá chyba XML č. 20",
    // with no full stop, like the other texts.
    return "Neznámá chyba XML č. " + std::to_string(static_cast<int>(status));
}

}  // namespace xml
