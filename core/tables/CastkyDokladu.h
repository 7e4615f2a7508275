// Amounts of a document derived from its fields.
#pragma once

namespace dbf {
class TDbf;
}

// The amount due of the current record: Celkem - ZaObaly + ZaokrNew.
double CastkaKUhrade(dbf::TDbf& doklad);
// What is left to pay on the current record: Celkem - Zaplaceno - ZaObaly + ZaokrNew.
double ZbyvaZaplatit(dbf::TDbf& doklad);
