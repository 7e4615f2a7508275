// A row of the document table as the tests write it, named as the table names its fields: a
// member left empty leaves its field blank. A fixture keeps its own values for what its cases
// leave out in a row of the same kind and fills them in with Doplneny.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/dbf/Dbf.h"
#include "platform/sysutils/SysUtils.h"

namespace test_support {

struct RadekDokladu {
    std::optional<int> IDFirmy{};
    std::optional<int> Poradi{};
    std::optional<int64_t> CisloDokl{};  // ten digits
    std::optional<int> IDAdresy{};
    std::optional<int> Rok{};
    std::optional<int> TypDokladu{};
    std::optional<int> Sklad{};
    std::optional<int> Prijem{};
    std::optional<double> Celkem{};
    std::optional<std::string> VarSymb{};
    std::optional<double> DatTisku{};
    std::optional<std::string> ICO{};
    std::optional<std::string> DIC{};
    std::optional<std::string> Poznamka2{};
    std::optional<double> Zaplaceno{};
    std::optional<double> ZaplSklad{};
    std::optional<double> ZaObaly{};
    std::optional<double> ZaokrNew{};
    std::optional<bool> Uzavren{};
    std::optional<bool> JeDobropis{};
    std::optional<std::string> OdberMisto{};
    std::optional<std::string> Jmeno{};
    std::optional<std::string> Jmeno2{};
    std::optional<std::string> Ulice{};
    std::optional<std::string> PSC{};
    std::optional<std::string> Mesto{};
    std::optional<int> PoradiNaTr{};
    std::optional<int> Splatnost{};
    std::optional<sysutils::TDateTime> DatOdeslan{};
    std::optional<sysutils::TDateTime> DatumZdani{};
    std::optional<sysutils::TDateTime> DatZaplace{};
    std::optional<sysutils::TDateTime> DatZadano{};
};

namespace detail {

// A member of the row, the field it goes to and the setter that writes it.
template <typename T, typename Setter>
struct PoleDokladu {
    const char* jmeno;
    std::optional<T> RadekDokladu::*clen;
    Setter zapis;
};
template <typename T, typename Setter>
PoleDokladu(const char*, std::optional<T> RadekDokladu::*, Setter) -> PoleDokladu<T, Setter>;

inline void ZapisText(dbf::TField& pole, const std::string& text) {
    pole.SetAsString(text);
}
inline void ZapisCislo(dbf::TField& pole, int64_t cislo) {
    pole.SetAsLargeInt(cislo);
}
inline void ZapisCastku(dbf::TField& pole, double castka) {
    pole.SetAsFloat(castka);
}
inline void ZapisPravdu(dbf::TField& pole, bool pravda) {
    pole.SetAsBoolean(pravda);
}
inline void ZapisDatum(dbf::TField& pole, sysutils::TDateTime datum) {
    pole.SetAsDateTime(datum);
}

inline const auto& PoleRadku() {
    using R = RadekDokladu;
    static const auto pole = std::make_tuple(
        PoleDokladu{"IDFirmy", &R::IDFirmy, ZapisCislo},
        PoleDokladu{"Poradi", &R::Poradi, ZapisCislo},
        PoleDokladu{"CisloDokl", &R::CisloDokl, ZapisCislo},
        PoleDokladu{"IDAdresy", &R::IDAdresy, ZapisCislo}, PoleDokladu{"Rok", &R::Rok, ZapisCislo},
        PoleDokladu{"TypDokladu", &R::TypDokladu, ZapisCislo},
        PoleDokladu{"Sklad", &R::Sklad, ZapisCislo}, PoleDokladu{"Prijem", &R::Prijem, ZapisCislo},
        PoleDokladu{"Celkem", &R::Celkem, ZapisCastku},
        PoleDokladu{"VarSymb", &R::VarSymb, ZapisText},
        PoleDokladu{"DatTisku", &R::DatTisku, ZapisCastku}, PoleDokladu{"ICO", &R::ICO, ZapisText},
        PoleDokladu{"DIC", &R::DIC, ZapisText}, PoleDokladu{"Poznamka2", &R::Poznamka2, ZapisText},
        PoleDokladu{"Zaplaceno", &R::Zaplaceno, ZapisCastku},
        PoleDokladu{"ZaplSklad", &R::ZaplSklad, ZapisCastku},
        PoleDokladu{"ZaObaly", &R::ZaObaly, ZapisCastku},
        PoleDokladu{"ZaokrNew", &R::ZaokrNew, ZapisCastku},
        PoleDokladu{"Uzavren", &R::Uzavren, ZapisPravdu},
        PoleDokladu{"JeDobropis", &R::JeDobropis, ZapisPravdu},
        PoleDokladu{"OdberMisto", &R::OdberMisto, ZapisText},
        PoleDokladu{"Jmeno", &R::Jmeno, ZapisText}, PoleDokladu{"Jmeno2", &R::Jmeno2, ZapisText},
        PoleDokladu{"Ulice", &R::Ulice, ZapisText}, PoleDokladu{"PSC", &R::PSC, ZapisText},
        PoleDokladu{"Mesto", &R::Mesto, ZapisText},
        PoleDokladu{"PoradiNaTr", &R::PoradiNaTr, ZapisCislo},
        PoleDokladu{"Splatnost", &R::Splatnost, ZapisCislo},
        PoleDokladu{"DatOdeslan", &R::DatOdeslan, ZapisDatum},
        PoleDokladu{"DatumZdani", &R::DatumZdani, ZapisDatum},
        PoleDokladu{"DatZaplace", &R::DatZaplace, ZapisDatum},
        PoleDokladu{"DatZadano", &R::DatZadano, ZapisDatum});
    return pole;
}

}  // namespace detail

// The row with each empty member taken from zaklad.
inline RadekDokladu Doplneny(RadekDokladu radek, const RadekDokladu& zaklad) {
    std::apply(
        [&](const auto&... pole) {
            ((radek.*pole.clen ? void() : void(radek.*pole.clen = zaklad.*pole.clen)), ...);
        },
        detail::PoleRadku());
    return radek;
}

// Appends the row to the document table and posts it; it becomes the current record.
inline void PridejDoklad(dbf::TDbf& doklady, const RadekDokladu& radek) {
    doklady.Append();
    std::apply(
        [&](const auto&... pole) {
            ((radek.*pole.clen ? pole.zapis(doklady.FieldByName(pole.jmeno), *(radek.*pole.clen))
                               : void()),
             ...);
        },
        detail::PoleRadku());
    doklady.Post();
}

}  // namespace test_support
