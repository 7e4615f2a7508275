// The fields of the tables an import fills, found by an element's name in any letter case.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/datamodule/DataModule1.h"
#include "platform/sysutils/SysUtils.h"

class TPoleTabulek {
  public:
    explicit TPoleTabulek(TDataModule1& dm) {
        for (dbf::TDbf* t : {&dm.DBAdresy, &dm.DBObalKonto, &dm.DBVeskodka, &dm.DBDoklad,
                             &dm.DBDoklDPH, &dm.DBObaly}) {
            std::unordered_map<std::string, dbf::TField*> pole;
            for (int i = 0; i < t->FieldCount(); ++i)
                pole.emplace(sysutils::UpperCase(t->Fields(i).FieldName()), &t->Fields(i));
            tabulky_.emplace_back(t, std::move(pole));
        }
    }

    // nullptr when the table has no field of that name.
    dbf::TField* Najdi(const dbf::TDbf& tabulka, const char* jmenoUzlu) {
        jmeno_.assign(jmenoUzlu);
        sysutils::UpperCaseInPlace(jmeno_);
        for (const auto& [t, pole] : tabulky_) {
            if (t != &tabulka) continue;
            auto it = pole.find(jmeno_);
            return it == pole.end() ? nullptr : it->second;
        }
        return nullptr;
    }

  private:
    std::vector<std::pair<const dbf::TDbf*, std::unordered_map<std::string, dbf::TField*>>>
        tabulky_;
    std::string jmeno_;  // the upper-cased name, kept to spare an allocation per element
};
