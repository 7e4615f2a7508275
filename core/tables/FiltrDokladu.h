// The filter text that selects a document's dependent rows (VAT lines, returned packaging) by
// the five key fields of the document.
#pragma once

#include <string>

namespace dbf {
class TDbf;
}

// "(CisloDokl = n) and (Rok = n) and (TypDokladu = n) and (Sklad = n) and (Prijem = n)" with
// the text of each key field of the table's current record.
std::string FiltrDokladu(dbf::TDbf& doklad);
