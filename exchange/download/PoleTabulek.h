// The fields of the tables an import fills, found by an element's name in any letter case.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/datamodule/DataModule1.h"
#include "platform/sysutils/SysUtils.h"

// One table's fields by the element spellings met in the note. Used by one thread at a time.
class TPoleTabulky {
  public:
    explicit TPoleTabulky(dbf::TDbf& tabulka) : tabulka_(&tabulka) {
        for (int i = 0; i < tabulka.FieldCount(); ++i)
            velkymi_.emplace(sysutils::UpperCase(tabulka.Fields(i).FieldName()),
                             &tabulka.Fields(i));
    }

    const dbf::TDbf* Tabulka() const { return tabulka_; }

    // nullptr when the table has no field of that name.
    dbf::TField* Najdi(const char* jmenoUzlu) {
        // Records repeat their elements in the same order: the element that followed the last
        // one found is tried first.
        if (posledni_ != nullptr && posledni_->dalsi != nullptr &&
            Stejne(posledni_->dalsi->jmeno.c_str(), jmenoUzlu)) {
            posledni_ = posledni_->dalsi;
            return posledni_->pole;
        }
        TJmeno* jmeno = Vyhledej(jmenoUzlu);
        if (posledni_ != nullptr) posledni_->dalsi = jmeno;
        posledni_ = jmeno;
        return jmeno->pole;
    }

  private:
    struct THashJmena {
        using is_transparent = void;
        size_t operator()(std::string_view jmeno) const {
            return std::hash<std::string_view>{}(jmeno);
        }
    };
    struct TJmeno {
        std::string jmeno;        // the spelling met in the note
        dbf::TField* pole;        // nullptr: no field of that name
        TJmeno* dalsi = nullptr;  // the element that followed it last time
    };

    // Names are short: compared in place, without a call.
    static bool Stejne(const char* a, const char* b) {
        while (*a != 0 && *a == *b) ++a, ++b;
        return *a == *b;
    }

    TJmeno* Vyhledej(const char* jmenoUzlu) {
        const std::string_view jmeno(jmenoUzlu);
        if (auto it = presne_.find(jmeno); it != presne_.end()) return &it->second;
        std::string velke(jmeno);
        sysutils::UpperCaseInPlace(velke);
        auto it = velkymi_.find(velke);
        dbf::TField* pole = it == velkymi_.end() ? nullptr : it->second;
        return &presne_.emplace(std::string(jmeno), TJmeno{std::string(jmeno), pole})
                    .first->second;
    }

    const dbf::TDbf* tabulka_;
    std::unordered_map<std::string, dbf::TField*> velkymi_;  // by the name in capitals
    // By each spelling met in the note (the nodes keep their addresses).
    std::unordered_map<std::string, TJmeno, THashJmena, std::equal_to<>> presne_;
    TJmeno* posledni_ = nullptr;
};

// The lookups of the six tables the note fills; each table's own may be used by the thread
// that fills that table.
class TPoleTabulek {
  public:
    explicit TPoleTabulek(TDataModule1& dm) {
        for (dbf::TDbf* t : {&dm.DBAdresy, &dm.DBObalKonto, &dm.DBVeskodka, &dm.DBDoklad,
                             &dm.DBDoklDPH, &dm.DBObaly})
            tabulky_.push_back(std::make_unique<TPoleTabulky>(*t));
    }

    TPoleTabulky& Tabulka(const dbf::TDbf& tabulka) {
        for (auto& t : tabulky_)
            if (t->Tabulka() == &tabulka) return *t;
        throw sysutils::Exception("Tabulka " + tabulka.TableName() + " se z veskodky neplní.");
    }

  private:
    std::vector<std::unique_ptr<TPoleTabulky>> tabulky_;
};
