// Czech texts of the XML reader's results, for the messages of every reader of XML documents.
#pragma once

#include <pugixml.hpp>
#include <string>

namespace xml {

// What went wrong, in a few words without a full stop, e.g. "Chybí kořenový prvek dokumentu".
std::string XmlErrorText(pugi::xml_parse_status status);

}  // namespace xml
