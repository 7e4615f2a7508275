/*
 * Holds the field lists of the seven tables as function-local statics. Each list is built on its
 * first call, only once even with several threads, and lives until the program ends, so callers
 * may keep the returned reference. Entries give name, kind, width and decimals as TStruktura
 * describes, in the order the fields are created. Field names stay within ten characters, the
 * dBASE limit, which is why some of them are cut short.
 */
#include "core/tables/DefiniceTabulek.h"

using dbf::TFieldType;

const std::vector<TStruktura>& StrukturaDBVeskodka() {
    // Seven fields; this table has none of the five document key fields that FiltrDokladu matches
    // on, and its Cislo is N 9.0, so at most 999999999.
    static const std::vector<TStruktura> pole = {
        {"Cislo", TFieldType::ftInteger, 9, 0},    {"Datum", TFieldType::ftDate, 8, 0},
        {"Ridic", TFieldType::ftString, 30, 0},    {"Poznamka1", TFieldType::ftString, 100, 0},
        {"Vystavil", TFieldType::ftString, 30, 0}, {"PHMtyp", TFieldType::ftString, 10, 0},
        {"Odeslano", TFieldType::ftBoolean, 1, 0},
    };
    return pole;
}

const std::vector<TStruktura>& StrukturaDBObalKonto() {
    // Money columns are N 12.2 and hold up to 999999999.99: nine integer digits, the point and two
    // decimals fill the twelve characters. IDDPH is a width-6 number with no decimals, but it is
    // kept as ftFloat, as in the other packaging tables.
    static const std::vector<TStruktura> pole = {
        {"AdresaID", TFieldType::ftInteger, 6, 0}, {"Poradi", TFieldType::ftInteger, 6, 0},
        {"Kod", TFieldType::ftString, 10, 0},      {"Nazev", TFieldType::ftString, 100, 0},
        {"ProcDPH", TFieldType::ftFloat, 12, 2},   {"IDDPH", TFieldType::ftFloat, 6, 0},
        {"PopisDPH", TFieldType::ftString, 30, 0}, {"Cena", TFieldType::ftFloat, 12, 2},
        {"CenaKAR", TFieldType::ftFloat, 12, 2},   {"Zustatek", TFieldType::ftFloat, 12, 2},
        {"Vraceno", TFieldType::ftFloat, 12, 2},   {"MJ", TFieldType::ftString, 3, 0},
    };
    return pole;
}

const std::vector<TStruktura>& StrukturaDBAdresy() {
    // Twenty-five fields. ID is N 6.0, so IDs go up to 999999. The K-prefixed block repeats the
    // name, street, town and postcode columns. The three Pozn fields are 160 wide.
    static const std::vector<TStruktura> pole = {
        {"ID", TFieldType::ftInteger, 6, 0},       {"Prijem", TFieldType::ftInteger, 2, 0},
        {"ICO", TFieldType::ftString, 10, 0},      {"DIC", TFieldType::ftString, 14, 0},
        {"Jmeno", TFieldType::ftString, 60, 0},    {"Jmeno2", TFieldType::ftString, 60, 0},
        {"Ulice", TFieldType::ftString, 60, 0},    {"Mesto", TFieldType::ftString, 60, 0},
        {"Dealer", TFieldType::ftString, 60, 0},   {"DealerJm", TFieldType::ftString, 120, 0},
        {"PSC", TFieldType::ftString, 6, 0},       {"Telefon", TFieldType::ftString, 15, 0},
        {"Telefon2", TFieldType::ftString, 15, 0}, {"Telefon3", TFieldType::ftString, 15, 0},
        {"KJmeno", TFieldType::ftString, 60, 0},   {"KJmeno2", TFieldType::ftString, 60, 0},
        {"KUlice", TFieldType::ftString, 60, 0},   {"KMesto", TFieldType::ftString, 60, 0},
        {"KPSC", TFieldType::ftString, 6, 0},      {"TypPlatice", TFieldType::ftString, 20, 0},
        {"Uhrada", TFieldType::ftString, 20, 0},   {"Pozn1", TFieldType::ftString, 160, 0},
        {"Pozn2", TFieldType::ftString, 160, 0},   {"Pozn3", TFieldType::ftString, 160, 0},
        {"DatPoslPoh", TFieldType::ftDate, 8, 0},
    };
    return pole;
}

const std::vector<TStruktura>& StrukturaDBDoklad() {
    // CisloDokl, Rok, TypDokladu, Sklad and Prijem are also in DBDoklDPH and DBVraceneObaly, and
    // FiltrDokladu matches on them. Celkem, Zaplaceno, ZaObaly and ZaokrNew feed CastkyDokladu.
    // IDFirmy and Poradi form the IDFirmyPoradi index. ZaokrNew is N 8.2, so at most 99999.99, or
    // -9999.99 once the sign takes a place. Kurs is N 12.6, up to 99999.999999. DatTisku is a
    // 16-wide number with 10 decimals, not a date.
    static const std::vector<TStruktura> pole = {
        {"Poradi", TFieldType::ftInteger, 6, 0},     {"IDAdresy", TFieldType::ftInteger, 6, 0},
        {"Rok", TFieldType::ftInteger, 4, 0},        {"CisloDokl", TFieldType::ftInteger, 10, 0},
        {"Prijem", TFieldType::ftInteger, 2, 0},     {"Sklad", TFieldType::ftInteger, 5, 0},
        {"TypDokladu", TFieldType::ftInteger, 3, 0}, {"IDFirmy", TFieldType::ftInteger, 6, 0},
        {"JeDobropis", TFieldType::ftBoolean, 1, 0}, {"Celkem", TFieldType::ftFloat, 12, 2},
        {"OdberMisto", TFieldType::ftString, 60, 0}, {"Splatnost", TFieldType::ftInteger, 5, 0},
        {"Zaplaceno", TFieldType::ftFloat, 12, 2},   {"ZaplSklad", TFieldType::ftFloat, 12, 2},
        {"Uzavren", TFieldType::ftBoolean, 1, 0},    {"DoplnObal", TFieldType::ftBoolean, 1, 0},
        {"ZaObaly", TFieldType::ftFloat, 12, 2},     {"Mena", TFieldType::ftString, 3, 0},
        {"Uhrada", TFieldType::ftString, 10, 0},     {"RozvTrasa", TFieldType::ftString, 10, 0},
        {"TypJizdy", TFieldType::ftString, 10, 0},   {"PoradiNaTr", TFieldType::ftInteger, 5, 0},
        {"Vaha", TFieldType::ftFloat, 10, 2},        {"UcetMesic", TFieldType::ftInteger, 2, 0},
        {"ICO", TFieldType::ftString, 10, 0},        {"DIC", TFieldType::ftString, 14, 0},
        {"Jmeno", TFieldType::ftString, 60, 0},      {"Jmeno2", TFieldType::ftString, 60, 0},
        {"Ulice", TFieldType::ftString, 60, 0},      {"Mesto", TFieldType::ftString, 60, 0},
        {"PSC", TFieldType::ftString, 6, 0},         {"VarSymb", TFieldType::ftString, 10, 0},
        {"Vystavil", TFieldType::ftString, 60, 0},   {"Zakazka", TFieldType::ftString, 20, 0},
        {"CisloDL", TFieldType::ftString, 10, 0},    {"DatumObj", TFieldType::ftDate, 8, 0},
        {"Tisky", TFieldType::ftInteger, 5, 0},      {"Stredisko", TFieldType::ftInteger, 5, 0},
        {"Podnik", TFieldType::ftString, 30, 0},     {"DatPrijato", TFieldType::ftDate, 8, 0},
        {"DatZadano", TFieldType::ftDate, 8, 0},     {"Kurs", TFieldType::ftFloat, 12, 6},
        {"PocetPalet", TFieldType::ftFloat, 10, 3},  {"KontoS", TFieldType::ftString, 20, 0},
        {"Poznamka", TFieldType::ftString, 160, 0},  {"Poznamka2", TFieldType::ftString, 160, 0},
        {"DatumZdani", TFieldType::ftDate, 8, 0},    {"Priznaky", TFieldType::ftInteger, 10, 0},
        {"PoslZmena", TFieldType::ftInteger, 12, 0}, {"Sleva", TFieldType::ftFloat, 12, 2},
        {"ExtID", TFieldType::ftString, 10, 0},      {"IndivCena", TFieldType::ftString, 10, 0},
        {"Bonus", TFieldType::ftFloat, 12, 2},       {"Priznaky2", TFieldType::ftInteger, 10, 0},
        {"CenPasmo", TFieldType::ftInteger, 3, 0},   {"StavExped", TFieldType::ftString, 30, 0},
        {"CisloObj", TFieldType::ftString, 10, 0},   {"DatOdeslan", TFieldType::ftDate, 8, 0},
        {"DatZaplace", TFieldType::ftDate, 8, 0},    {"Expedoval", TFieldType::ftString, 30, 0},
        {"DatTisku", TFieldType::ftFloat, 16, 10},   {"ZaokrOld", TFieldType::ftFloat, 8, 2},
        {"ZaokrNew", TFieldType::ftFloat, 8, 2},
    };
    return pole;
}

const std::vector<TStruktura>& StrukturaDBDoklDPH() {
    // Ten fields: the five document keys, Poradi, and one VAT line made of Popis, Procento, Zaklad
    // and Dan, with the money in N 12.2.
    static const std::vector<TStruktura> pole = {
        {"Poradi", TFieldType::ftInteger, 6, 0},     {"Rok", TFieldType::ftInteger, 4, 0},
        {"CisloDokl", TFieldType::ftInteger, 10, 0}, {"Prijem", TFieldType::ftInteger, 2, 0},
        {"Sklad", TFieldType::ftInteger, 5, 0},      {"TypDokladu", TFieldType::ftInteger, 3, 0},
        {"Popis", TFieldType::ftString, 60, 0},      {"Procento", TFieldType::ftFloat, 12, 2},
        {"Zaklad", TFieldType::ftFloat, 12, 2},      {"Dan", TFieldType::ftFloat, 12, 2},
    };
    return pole;
}

const std::vector<TStruktura>& StrukturaDBObaly() {
    // Kod is C 10 and the only index tag built for this table. PopisDPH and Nazev are 60 wide
    // here, against 30 and 100 in DBObalKonto.
    static const std::vector<TStruktura> pole = {
        {"Kod", TFieldType::ftString, 10, 0},   {"Poradi", TFieldType::ftInteger, 6, 0},
        {"Nazev", TFieldType::ftString, 60, 0}, {"ProcDPH", TFieldType::ftFloat, 12, 2},
        {"IDDPH", TFieldType::ftFloat, 6, 0},   {"PopisDPH", TFieldType::ftString, 60, 0},
        {"Cena", TFieldType::ftFloat, 12, 2},   {"UrcenaCena", TFieldType::ftBoolean, 1, 0},
        {"MJ", TFieldType::ftString, 3, 0},     {"IDFirmy", TFieldType::ftInteger, 6, 0},
    };
    return pole;
}

const std::vector<TStruktura>& StrukturaDBVraceneObaly() {
    // Carries the five document keys, so FiltrDokladu can select a document's returned packaging.
    // IDFirmy, Poradi and Kod feed the two index tags; the IDFirmyPoradi key is
    // Str(IDFirmy)+';'+Str(Poradi)+';'+Kod.
    static const std::vector<TStruktura> pole = {
        {"Poradi", TFieldType::ftInteger, 6, 0},     {"AdresaID", TFieldType::ftInteger, 6, 0},
        {"Rok", TFieldType::ftInteger, 4, 0},        {"CisloDokl", TFieldType::ftInteger, 10, 0},
        {"Prijem", TFieldType::ftInteger, 2, 0},     {"Sklad", TFieldType::ftInteger, 5, 0},
        {"TypDokladu", TFieldType::ftInteger, 3, 0}, {"IDFirmy", TFieldType::ftInteger, 6, 0},
        {"Kod", TFieldType::ftString, 10, 0},        {"Nazev", TFieldType::ftString, 60, 0},
        {"CenaKAR", TFieldType::ftFloat, 12, 2},     {"ProcDPH", TFieldType::ftFloat, 12, 2},
        {"IDDPH", TFieldType::ftFloat, 6, 0},        {"PopisDPH", TFieldType::ftString, 60, 0},
        {"Vraceno", TFieldType::ftFloat, 12, 2},     {"MJ", TFieldType::ftString, 3, 0},
    };
    return pole;
}
