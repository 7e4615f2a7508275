// The integrity check of a table file: which sizes pass, how a mismatch is logged, shown and
// repaired, and that the table ends open or closed as it was.
#include "TablesFixture.h"
#include "core/tables/SouborTabulky.h"

namespace {

using namespace tablestest;

class KontrolaSouboru : public TablesTest {
  protected:
    void SetUp() override {
        TablesTest::SetUp();
        dm_->VytvorSoubory(true);
        NewLogLines();
    }

    // Rows 1..count in DBObaly, each with Kod "K<i>"; the table is left closed.
    void NaplnObaly(int count) {
        dbf::TDbf& t = dm_->DBObaly;
        for (int i = 1; i <= count; ++i) {
            t.Append();
            t.FieldByName("Kod").SetAsString("K" + std::to_string(i));
            t.FieldByName("Poradi").SetAsInteger(i);
            t.Post();
        }
        t.Close();
    }

    int64_t DataBezKonce() const {
        const auto h = PrectiHlavickuTabulky(PathOf("DBObaly.dbf"));
        return int64_t{h.PocetZaznamu} * h.DelkaZaznamu + h.DelkaHlavicky;
    }

    std::vector<std::string> KodyObalu() {
        std::vector<std::string> kody;
        dm_->DBObaly.SetIndexName("");
        for (dm_->DBObaly.First(); !dm_->DBObaly.Eof(); dm_->DBObaly.Next())
            kody.push_back(dm_->DBObaly.FieldByName("Kod").AsString());
        return kody;
    }

    std::string Souhlasi(int zaznamu) const {
        return "Hlavicka souboru " + PathOf("DBObaly.dbf") +
               " a jeho velikost souhlasi. Soubor je OK. Obsahuje " + std::to_string(zaznamu) +
               " zaznamu.";
    }
    std::string Nesouhlasi(int64_t rozdil, int zaznamu) const {
        return "Hlavicka souboru " + PathOf("DBObaly.dbf") + " a jeho velikost nesouhlasi o " +
               std::to_string(rozdil) + "bytu. Soubor je POSKOZEN! Obsahuje " +
               std::to_string(zaznamu) + " zaznamu.";
    }

    std::string Opraven(int zaznamu) const {
        return "Soubor " + PathOf("DBObaly.dbf") + " opraven. Obsahuje " +
               std::to_string(zaznamu) + " zaznamu.";
    }

    void ExpectOneDamageBox() {
        const auto boxes = TakeBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Owner, nullptr);
        EXPECT_EQ(boxes[0].Caption, "Kontrola velikosti souboru");
        EXPECT_EQ(boxes[0].Text, "Chybná velikost souboru " + PathOf("DBObaly.dbf") +
                                     ". \r\nSoubor je POŠKOZEN!\r\nProgram se pokusi o opravu "
                                     "hlavicky.");
        EXPECT_EQ(boxes[0].Flags, lcl::MB_ICONSTOP | lcl::MB_OK);
    }
};

// Header + records, + 1 (the end-of-file byte) and + 2 pass.
TEST_F(KontrolaSouboru, SizesFromTheRecordsUpToTwoBytesMorePass) {
    NaplnObaly(5);
    for (int navic : {0, 1, 2}) {
        SCOPED_TRACE(navic);
        std::filesystem::resize_file(PathOf("DBObaly.dbf"), DataBezKonce() + navic);
        dm_->KontrolaSouboru(dm_->DBObaly);
        EXPECT_EQ(NewLogLines(), std::vector<std::string>{Souhlasi(5)});
        EXPECT_FALSE(dm_->DBObaly.Active());
    }
}

// One byte less cuts the last record; three bytes more is foreign data. Both are reported
// with the signed difference and repaired by packing, after which the file passes.
TEST_F(KontrolaSouboru, OneByteLessOrThreeMoreIsReportedAndRepaired) {
    struct Pripad {
        int navic;
        int64_t rozdil;
        size_t zivych;
    };
    for (const Pripad p : {Pripad{-1, -2, 4}, Pripad{3, 2, 5}}) {
        SCOPED_TRACE(p.navic);
        dm_->VytvorSoubory(true);
        NaplnObaly(5);
        std::filesystem::resize_file(PathOf("DBObaly.dbf"), DataBezKonce() + p.navic);
        NewLogLines();

        dm_->KontrolaSouboru(dm_->DBObaly);
        EXPECT_EQ(NewLogLines(), (std::vector<std::string>{
                                     Nesouhlasi(p.rozdil, 5),
                                     Opraven(static_cast<int>(p.zivych))}));
        ExpectOneDamageBox();
        EXPECT_FALSE(dm_->DBObaly.Active());
        EXPECT_FALSE(dm_->DBObaly.Exclusive());

        dm_->KontrolaSouboru(dm_->DBObaly);
        EXPECT_EQ(NewLogLines(), std::vector<std::string>{Souhlasi(static_cast<int>(p.zivych))});
        dm_->DBObaly.Open();
        EXPECT_EQ(KodyObalu().size(), p.zivych);
        EXPECT_EQ(KodyObalu().front(), "K1");
    }
}

TEST_F(KontrolaSouboru, RepairDropsTheRowsMarkedAsDeleted) {
    NaplnObaly(6);
    dm_->DBObaly.Open();
    dm_->DBObaly.SetIndexName("");
    dm_->DBObaly.First();
    dm_->DBObaly.Delete();  // K1
    dm_->DBObaly.Next();
    dm_->DBObaly.Delete();  // K3
    dm_->DBObaly.Close();
    std::filesystem::resize_file(PathOf("DBObaly.dbf"), DataBezKonce() + 3);

    dm_->KontrolaSouboru(dm_->DBObaly);
    ExpectOneDamageBox();
    NewLogLines();
    dm_->KontrolaSouboru(dm_->DBObaly);
    EXPECT_EQ(NewLogLines(), std::vector<std::string>{Souhlasi(4)});
    dm_->DBObaly.Open();
    EXPECT_EQ(dm_->DBObaly.PhysicalRecordCount(), 4);
    EXPECT_EQ(KodyObalu(), (std::vector<std::string>{"K2", "K4", "K5", "K6"}));
}

// A power loss after a record was written but before the header was: the header's count lags
// behind the data, so the difference is positive. The repair keeps every complete record in
// the file (the deleted ones aside) and drops only a partial one at the end.
TEST_F(KontrolaSouboru, AHeaderLaggingBehindTheDataKeepsEveryCompleteRecord) {
    struct Pripad {
        const char* proc;
        int kusZaznamu;  // bytes of a record cut short at the end
        bool smazanyZaznamMimoPocet;
        std::vector<std::string> kody;
    };
    const Pripad pripady[] = {
        {"two complete records after the count", 0, false, {"K1", "K2", "K3", "K4", "K5"}},
        {"and a partial one at the end", 7, false, {"K1", "K2", "K3", "K4", "K5"}},
        {"one of them deleted", 0, true, {"K1", "K2", "K3", "K5"}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.proc);
        dm_->VytvorSoubory(true);
        NaplnObaly(5);
        if (p.smazanyZaznamMimoPocet) {
            dm_->DBObaly.Open();
            dm_->DBObaly.SetIndexName("");
            dm_->DBObaly.Last();
            dm_->DBObaly.Prior();
            dm_->DBObaly.Delete();  // K4
            dm_->DBObaly.Close();
        }
        const auto h = PrectiHlavickuTabulky(PathOf("DBObaly.dbf"));
        std::filesystem::resize_file(PathOf("DBObaly.dbf"), DataBezKonce() + p.kusZaznamu);
        ZapisBajtDoSouboru(PathOf("DBObaly.dbf"), 4, 3);  // count 5 -> 3
        NewLogLines();

        dm_->KontrolaSouboru(dm_->DBObaly);
        EXPECT_EQ(NewLogLines(),
                  (std::vector<std::string>{
                      Nesouhlasi(2 * h.DelkaZaznamu + p.kusZaznamu - 1, 3),
                      Opraven(static_cast<int>(p.kody.size()))}));
        ExpectOneDamageBox();
        dm_->KontrolaSouboru(dm_->DBObaly);
        EXPECT_EQ(NewLogLines(),
                  std::vector<std::string>{Souhlasi(static_cast<int>(p.kody.size()))});
        dm_->DBObaly.Open();
        EXPECT_EQ(KodyObalu(), p.kody);
        dm_->DBObaly.Close();
    }
}

TEST_F(KontrolaSouboru, AnOpenTableIsOpenAgainAfterTheCheckAndTheRepair) {
    NaplnObaly(3);
    dm_->DBObaly.Open();
    dm_->KontrolaSouboru(dm_->DBObaly);
    EXPECT_TRUE(dm_->DBObaly.Active());

    dm_->DBObaly.Close();
    std::filesystem::resize_file(PathOf("DBObaly.dbf"), DataBezKonce() + 10);
    dm_->DBObaly.Open();
    dm_->KontrolaSouboru(dm_->DBObaly);
    ExpectOneDamageBox();
    EXPECT_TRUE(dm_->DBObaly.Active());
    EXPECT_FALSE(dm_->DBObaly.Exclusive());
    EXPECT_EQ(KodyObalu().size(), 3u);
}

// A header length that disagrees with the field descriptors would shift every row: the repair
// refuses the file, which stays as it was, and the error goes to the caller.
TEST_F(KontrolaSouboru, AHeaderLengthThatDisagreesWithTheFieldsIsNotRepairedIntoGarbage) {
    NaplnObaly(3);
    const auto h = PrectiHlavickuTabulky(PathOf("DBObaly.dbf"));
    ZapisBajtDoSouboru(PathOf("DBObaly.dbf"), 8,
                       static_cast<uint8_t>((h.DelkaHlavicky + 32) & 0xFF));
    ZapisBajtDoSouboru(PathOf("DBObaly.dbf"), 9, static_cast<uint8_t>((h.DelkaHlavicky + 32) >> 8));
    const std::string pred = test_support::ReadFileBytes(PathOf("DBObaly.dbf"));

    try {
        dm_->KontrolaSouboru(dm_->DBObaly);
        ADD_FAILURE() << "repaired";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("popisů polí"), std::string::npos) << e.what();
    }
    ExpectOneDamageBox();
    EXPECT_EQ(test_support::ReadFileBytes(PathOf("DBObaly.dbf")), pred);
    EXPECT_FALSE(dm_->DBObaly.Active());
    EXPECT_FALSE(dm_->DBObaly.Exclusive());
}

TEST_F(KontrolaSouboru, AFileThatCannotBeReadIsAnErrorForTheCaller) {
    dm_->DBObaly.Close();
    std::filesystem::remove(PathOf("DBObaly.dbf"));
    EXPECT_THROW(dm_->KontrolaSouboru(dm_->DBObaly), std::exception);
    std::ofstream(PathOf("DBObaly.dbf"), std::ios::binary) << "\x03\x7c";
    EXPECT_THROW(dm_->KontrolaSouboru(dm_->DBObaly), std::exception);
    EXPECT_TRUE(NewLogLines().empty());
}

// A big count in the header: the product is computed in 64 bits and the count logged unsigned.
TEST_F(KontrolaSouboru, AHugeRecordCountIsLoggedUnsigned) {
    NaplnObaly(1);
    for (int i = 4; i < 8; ++i) ZapisBajtDoSouboru(PathOf("DBObaly.dbf"), i, 0xFF);
    try {
        dm_->KontrolaSouboru(dm_->DBObaly);
    } catch (const std::exception&) {
        // The repair may refuse such a file; the report comes first.
    }
    const auto radky = NewLogLines();
    ASSERT_GE(radky.size(), 1u);
    EXPECT_NE(radky[0].find("POSKOZEN! Obsahuje 4294967295 zaznamu."), std::string::npos)
        << radky[0];
    EXPECT_NE(radky[0].find("nesouhlasi o -"), std::string::npos) << radky[0];
    TakeBoxes();
}

// After a swap the files are checked while their tables are closed and then opened: the log,
// the boxes, the files and the open tables are those of opening the tables and checking them
// open, for sound and damaged files, with indexes active.
TEST_F(KontrolaSouboru, CheckingBeforeOpeningMatchesCheckingOpenTables) {
    struct Pripad {
        const char* proc;
        const char* soubor;  // damaged file, or none
        int navic;
    };
    const Pripad pripady[] = {
        {"every file sound", nullptr, 0},
        {"a table with an index three bytes too long", "DBDoklad.dbf", 3},
        {"a table without an index cut into its last record", "DBAdresy.dbf", -2},
    };
    struct Vysledek {
        std::vector<std::string> log;
        std::vector<std::string> boxy;
        std::vector<std::string> tabulky;
        std::vector<std::string> soubory;
    };
    auto stav = [this](Vysledek& v) {
        for (const auto& box : TakeBoxes()) v.boxy.push_back(box.Caption + ": " + box.Text);
        v.log = NewLogLines();
        for (dbf::TDbf* t : {&dm_->DBVeskodka, &dm_->DBObalKonto, &dm_->DBAdresy, &dm_->DBDoklad,
                             &dm_->DBDoklDPH, &dm_->DBObaly, &dm_->DBVraceneObaly}) {
            std::string radek = t->TableName() + (t->Active() ? " open " : " closed ") +
                                t->IndexName() + " " + std::to_string(t->RecordCount());
            if (t->Active() && !t->IsEmpty()) radek += " at " + std::to_string(t->RecNo());
            v.tabulky.push_back(radek);
        }
        for (const char* soubor : kSoubory) v.soubory.push_back(ReadFile(soubor));
        for (const char* mdx : {"DBDoklad.mdx", "DBVraceneObaly.mdx", "DBObaly.mdx"})
            v.soubory.push_back(ReadFile(mdx));
    };
    auto zapis = [](dbf::TDbf& t, const char* pole, int pocet) {
        for (int i = 1; i <= pocet; ++i) {
            t.Append();
            t.FieldByName(pole).SetAsInteger(100 - i);
            t.Post();
        }
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.proc);
        dm_->VytvorSoubory(true);
        zapis(dm_->DBDoklad, "Poradi", 4);
        zapis(dm_->DBAdresy, "ID", 3);
        zapis(dm_->DBVraceneObaly, "Poradi", 2);
        for (dbf::TDbf* t : {&dm_->DBDoklad, &dm_->DBAdresy, &dm_->DBVraceneObaly}) t->Close();
        if (p.soubor != nullptr)
            std::filesystem::resize_file(PathOf(p.soubor),
                                         std::filesystem::file_size(PathOf(p.soubor)) + p.navic);
        std::vector<std::pair<std::string, std::string>> puvodni;
        for (const auto& e : std::filesystem::directory_iterator(dir_))
            if (e.path().extension() != ".Log")
                puvodni.emplace_back(e.path().string(), ReadFile(e.path().filename().string()));
        TakeBoxes();
        NewLogLines();

        Vysledek otevrene, zavrene;
        dm_->VytvorSouboryV(dm_->AdresarProgramu, false);
        dm_->ZkontrolujSoubory();
        stav(otevrene);

        for (const auto& [cesta, bajty] : puvodni) std::ofstream(cesta, std::ios::binary) << bajty;
        dm_->OtevriZkontrolovaneSoubory();
        stav(zavrene);

        EXPECT_EQ(zavrene.log, otevrene.log);
        EXPECT_EQ(zavrene.log.size(), p.soubor != nullptr ? 8u : 7u);
        EXPECT_EQ(zavrene.boxy, otevrene.boxy);
        EXPECT_EQ(zavrene.boxy.size(), p.soubor != nullptr ? 1u : 0u);
        EXPECT_EQ(zavrene.tabulky, otevrene.tabulky);
        EXPECT_TRUE(zavrene.soubory == otevrene.soubory);
    }
}

}  // namespace
