/*
 * Joins the current record's five key fields with " and ". Each field's text goes in unquoted, for
 * example (CisloDokl = 15).
 */
#include "core/tables/FiltrDokladu.h"

#include "platform/dbf/Dbf.h"

std::string FiltrDokladu(dbf::TDbf& doklad) {
    static const char* const kKlic[] = {"CisloDokl", "Rok", "TypDokladu", "Sklad", "Prijem"};
    std::string filtr;
    for (const char* pole : kKlic) {
        if (!filtr.empty()) filtr += " and ";
        filtr += "(";
        filtr += pole;
        filtr += " = ";
        filtr += doklad.FieldByName(pole).AsString();
        filtr += ")";
    }
    return filtr;
}
