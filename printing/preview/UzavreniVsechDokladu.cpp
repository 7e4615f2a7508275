// The close-all rule of the returned-packaging summary: are all documents closed, close them.
#include "core/datamodule/DataModule1.h"
#include "core/tables/ZachovanyZaznam.h"

// The scan stops at the first document whose UZAVREN is false. An empty table counts as all
// closed.
bool TDataModule1::VsechnyDokladyUzavreny() {
    ZachovanyZaznam zaznam(DBDoklad);
    for (DBDoklad.First(); !DBDoklad.Eof(); DBDoklad.Next()) {
        if (!DBDoklad.FieldByName("UZAVREN").AsBoolean()) return false;
    }
    return true;
}

// Only open documents are edited and posted, one by one, so closed ones stay untouched.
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
