// One entry of a table's definition list: the field VytvorTabulku creates.
#pragma once

#include <string>

#include "platform/dbf/FieldDefs.h"

// Kinds: text ftString (C w), integer ftInteger (N w.0), number ftFloat (N w.d),
// date ftDate (D 8), Boolean ftBoolean (L 1).
struct TStruktura {
    std::string Jmeno;
    dbf::TFieldType Typ;
    int Velikost;
    int Presnost;
};
