// The fields of the tables an import fills, found by an element's name in any letter case.
#pragma once

#include <cstring>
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
            TTabulka tabulka{t, {}, {}, nullptr};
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
            // Records repeat their elements in the same order: the element that followed the
            // last one found is tried first.
            if (t.posledni != nullptr && t.posledni->dalsi != nullptr &&
                std::strcmp(t.posledni->dalsi->jmeno.c_str(), jmenoUzlu) == 0) {
                t.posledni = t.posledni->dalsi;
                return t.posledni->pole;
            }
            TJmeno* jmeno = Vyhledej(t, jmenoUzlu);
            if (t.posledni != nullptr) t.posledni->dalsi = jmeno;
            t.posledni = jmeno;
            return jmeno->pole;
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
    struct TJmeno {
        std::string jmeno;           // the spelling met in the note
        dbf::TField* pole;           // nullptr: no field of that name
        TJmeno* dalsi = nullptr;     // the element that followed it last time
    };
    struct TTabulka {
        const dbf::TDbf* tabulka;
        std::unordered_map<std::string, dbf::TField*> velkymi;  // by the name in capitals
        // By each spelling met in the note (the nodes keep their addresses).
        std::unordered_map<std::string, TJmeno, THashJmena, std::equal_to<>> presne;
        TJmeno* posledni = nullptr;
    };

    static TJmeno* Vyhledej(TTabulka& t, const char* jmenoUzlu) {
        const std::string_view jmeno(jmenoUzlu);
        if (auto it = t.presne.find(jmeno); it != t.presne.end()) return &it->second;
        std::string velke(jmeno);
        sysutils::UpperCaseInPlace(velke);
        auto it = t.velkymi.find(velke);
        dbf::TField* pole = it == t.velkymi.end() ? nullptr : it->second;
        return &t.presne.emplace(std::string(jmeno), TJmeno{std::string(jmeno), pole})
                    .first->second;
    }

    std::vector<TTabulka> tabulky_;
};
