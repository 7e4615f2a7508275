// The close-all rule of the returned-packaging summary: are all documents closed, close them.
#include <exception>

#include "core/datamodule/DataModule1.h"

namespace {

// Keeps the current record of a table while a routine walks it, and goes back to it however
// the walk ends.
class ZachovanyZaznam {
  public:
    explicit ZachovanyZaznam(dbf::TDbf& tabulka)
        : tabulka_(tabulka), zalozka_(tabulka.GetBookmark()) {
        tabulka_.DisableControls();
    }
    ~ZachovanyZaznam() {
        try {
            if (tabulka_.BookmarkValid(zalozka_)) tabulka_.GotoBookmark(zalozka_);
        } catch (const std::exception&) {
            // The record is gone; the table stays where the walk left it.
        }
        tabulka_.FreeBookmark(zalozka_);
        tabulka_.EnableControls();
    }
    ZachovanyZaznam(const ZachovanyZaznam&) = delete;
    ZachovanyZaznam& operator=(const ZachovanyZaznam&) = delete;

  private:
    dbf::TDbf& tabulka_;
    dbf::TBookmark zalozka_;
};

}  // namespace

bool TDataModule1::VsechnyDokladyUzavreny() {
    ZachovanyZaznam zaznam(DBDoklad);
    for (DBDoklad.First(); !DBDoklad.Eof(); DBDoklad.Next()) {
        if (!DBDoklad.FieldByName("UZAVREN").AsBoolean()) return false;
    }
    return true;
}

void TDataModule1::UzavriVsechnyDoklady() {
    ZachovanyZaznam zaznam(DBDoklad);
    for (DBDoklad.First(); !DBDoklad.Eof(); DBDoklad.Next()) {
        dbf::TField& uzavren = DBDoklad.FieldByName("UZAVREN");
        if (uzavren.AsBoolean()) continue;
        DBDoklad.Edit();
        uzavren.SetAsBoolean(true);
        DBDoklad.Post();
    }
}
