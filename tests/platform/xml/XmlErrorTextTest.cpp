/*
 * Checks that XmlErrorText gives a Czech text for each pugixml parse status. The first test gets
 * its statuses by letting pugixml parse broken documents, so each text is tied to a fault that
 * really yields it; the second covers statuses parsing cannot reach, and a missing file.
 */
#include <gtest/gtest.h>

#include "platform/xml/XmlErrorText.h"

using xml::XmlErrorText;

namespace {

TEST(XmlErrorText, EveryBrokenDocumentIsDescribedInCzech) {
    const struct {
        const char* document;
        const char* text;
    } cases[] = {
        {"", "Chybí kořenový prvek dokumentu"},
        {" \r\n ", "Chybí kořenový prvek dokumentu"},
        {"<?xml version", "Chybná deklarace nebo instrukce pro zpracování"},
        {"<N><!-- x</N>", "Chybný komentář"},
        {"<N><![CDATA[x</N>", "Chybná sekce CDATA"},
        {"<!DOCTYPE N [", "Chybná deklarace typu dokumentu"},
        {"<N><!x></N>", "Neznámý druh značky"},
        {"<N", "Chybná počáteční značka prvku"},
        {"<N a=b></N>", "Chybný atribut prvku"},
        {"<N></N", "Chybná koncová značka prvku"},
        {"<N></M>", "Koncová značka neodpovídá počáteční"},
        {"<N><a></N>", "Koncová značka neodpovídá počáteční"},
    };
    for (const auto& c : cases) {
        pugi::xml_document document;
        // An empty or whitespace-only document gives the missing root text, and an inner element
        // left unclosed, as in <N><a></N>, gives the same text as a wrong end tag.
        const pugi::xml_parse_result result = document.load_string(c.document);
        // The document is printed on failure, so the failing case is named.
        EXPECT_EQ(XmlErrorText(result.status), c.text) << c.document;
    }
}

TEST(XmlErrorText, StatusesOutsideParsingHaveTextsToo) {
    pugi::xml_document document;
    // A path that cannot exist gives pugixml's file-not-found status.
    EXPECT_EQ(XmlErrorText(document.load_file("/nonexistent/Veskodky.cfg").status),
              "Soubor nebyl nalezen");
    const struct {
        pugi::xml_parse_status status;
        const char* text;
    } cases[] = {
        {pugi::status_ok, "Bez chyby"},
        {pugi::status_io_error, "Chyba při čtení dat"},
        {pugi::status_out_of_memory, "Nedostatek paměti"},
        {pugi::status_internal_error, "Vnitřní chyba čtení XML"},
        {pugi::status_bad_pcdata, "Chybný text prvku"},
        {pugi::status_append_invalid_root, "Uzly nelze připojit, kořen není prvek"},
    };
    // On failure the status is printed as its number.
    for (const auto& c : cases) EXPECT_EQ(XmlErrorText(c.status), c.text) << c.status;
}

}  // namespace
