// The filter text of a document's key selects exactly that document's dependent rows.
#include "TablesFixture.h"
#include "core/tables/FiltrDokladu.h"

namespace {

using namespace tablestest;

// The five fields that together identify a document and its dependent rows.
struct Klic {
    int CisloDokl, Rok, TypDokladu, Sklad, Prijem;
};

void ZapisKlic(dbf::TDbf& t, const Klic& k) {
    t.FieldByName("CisloDokl").SetAsInteger(k.CisloDokl);
    t.FieldByName("Rok").SetAsInteger(k.Rok);
    t.FieldByName("TypDokladu").SetAsInteger(k.TypDokladu);
    t.FieldByName("Sklad").SetAsInteger(k.Sklad);
    t.FieldByName("Prijem").SetAsInteger(k.Prijem);
}

class FiltrDokladuTest : public TablesTest {};

TEST_F(FiltrDokladuTest, TextNamesTheFiveKeyFieldsOfTheCurrentDocument) {
    dm_->VytvorSoubory(true);
    dbf::TDbf& doklad = dm_->DBDoklad;
    doklad.Append();
    ZapisKlic(doklad, {2024001, 2024, 1, 12, -1});
    doklad.Post();
    EXPECT_EQ(FiltrDokladu(doklad),
              "(CisloDokl = 2024001) and (Rok = 2024) and (TypDokladu = 1) and (Sklad = 12) and "
              "(Prijem = -1)");
}

TEST_F(FiltrDokladuTest, SelectsOnlyRowsThatAgreeInEveryKeyField) {
    dm_->VytvorSoubory(true);
    const Klic hledany{501, 2024, 1, 3, 0};
    // Rows of the document and of documents that differ from it in one key field only.
    const std::vector<std::pair<Klic, std::string>> radky = {
        {hledany, "ano 1"},
        {{5010, 2024, 1, 3, 0}, "cislo"},
        {{501, 2023, 1, 3, 0}, "rok"},
        {{501, 2024, 2, 3, 0}, "typ"},
        {{501, 2024, 1, 30, 0}, "sklad"},
        {{501, 2024, 1, 3, 1}, "prijem"},
        {hledany, "ano 2"},
    };
    dbf::TDbf& dph = dm_->DBDoklDPH;
    for (const auto& [klic, popis] : radky) {
        dph.Append();
        ZapisKlic(dph, klic);
        dph.FieldByName("Popis").SetAsString(popis);
        dph.Post();
    }
    dbf::TDbf& doklad = dm_->DBDoklad;
    doklad.Append();
    ZapisKlic(doklad, hledany);
    doklad.Post();

    // The filter is built from the current DBDoklad row and applied to DBDoklDPH; both matching
    // rows come back in insertion order.
    dph.SetFilter(FiltrDokladu(doklad));
    dph.SetFiltered(true);
    std::vector<std::string> vybrane;
    for (dph.First(); !dph.Eof(); dph.Next())
        vybrane.push_back(dph.FieldByName("Popis").AsString());
    EXPECT_EQ(vybrane, (std::vector<std::string>{"ano 1", "ano 2"}));
}

}  // namespace
