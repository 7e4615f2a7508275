/*
 * Computes two amounts of the current document record from its fields on each call; for example
 * Celkem 1000, Zaplaceno 300, ZaObaly 50 and ZaokrNew 0.4 give 950.4 due and 650.4 left.
 */
#include "core/tables/CastkyDokladu.h"

#include "platform/dbf/Dbf.h"

double CastkaKUhrade(dbf::TDbf& doklad) {
    return doklad.FieldByName("Celkem").AsFloat() - doklad.FieldByName("ZaObaly").AsFloat() +
           doklad.FieldByName("ZaokrNew").AsFloat();
}

double ZbyvaZaplatit(dbf::TDbf& doklad) {
    return doklad.FieldByName("Celkem").AsFloat() - doklad.FieldByName("Zaplaceno").AsFloat() -
           doklad.FieldByName("ZaObaly").AsFloat() + doklad.FieldByName("ZaokrNew").AsFloat();
}
