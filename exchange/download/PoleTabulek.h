// The fields of the tables an import fills, found by an element's name in any letter case.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/datamodule/DataModule1.h"
#include "platform/sysutils/SysUtils.h"

class TPoleTabulek {
  public:
    explicit TPoleTabulek(TDataModule1& dm) {
        for (dbf::TDbf* t : {&dm.DBAdresy, &dm.DBObalKonto, &dm.DBVeskodka, &dm.DBDoklad,
                             &dm.DBDoklDPH, &dm.DBObaly}) {
            TTabulka tabulka{t, {}, {}};
            for (int i = 0; i < t->FieldCount(); ++i)
                tabulka.velkymi.emplace(sysutils::UpperCase(t->Fields(i).FieldName()),
                                        &t->Fields(i));
            tabulky_.push_back(std::move(tabulka));
        }
    }

    // nullptr when the table has no field of that name.
    dbf::TField* Najdi(const dbf::TDbf& tabulka, const char* jmenoUzlu) {
        for (TTabulka& t : tabulky_) {
            if (t.tabulka != &tabulka) continue;
            const std::string_view jmeno(jmenoUzlu);
            // The same names come back in every record: each spelling is looked up once.
            if (auto it = t.presne.find(jmeno); it != t.presne.end()) return it->second;
            std::string velke(jmeno);
            sysutils::UpperCaseInPlace(velke);
            auto it = t.velkymi.find(velke);
            dbf::TField* pole = it == t.velkymi.end() ? nullptr : it->second;
            t.presne.emplace(std::string(jmeno), pole);
            return pole;
        }
        return nullptr;
    }

  private:
    struct THashJmena {
        using is_transparent = void;
        size_t operator()(std::string_view jmeno) const {
            return std::hash<std::string_view>{}(jmeno);
        }
    };
    using TMapaJmen =
        std::unordered_map<std::string, dbf::TField*, THashJmena, std::equal_to<>>;
    struct TTabulka {
        const dbf::TDbf* tabulka;
        TMapaJmen velkymi;  // by the field's name in capitals
        TMapaJmen presne;   // by each spelling met in the note
    };
    std::vector<TTabulka> tabulky_;
};
