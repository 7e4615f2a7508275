// What reaches the file: posts written at once, reopening, deleting, packing, exclusive use.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <csignal>
#include <unistd.h>

#include "DbfFixture.h"

namespace dbftest {
namespace {

class PersistenceTest : public DbfTest {};

TEST_F(PersistenceTest, PostWritesRecordAndCountBeforeItReturns) {
    dbf::TDbf t;
    MakeGoods(t, "Goods", {{"A", 1, 1.5}});
    AppendRow(t, {"B", 2, 2.5});
    // The table is still open: a second reader sees both records and the header count.
    std::string b = ReadBytes(Path("Goods.dbf"));
    EXPECT_EQ(U32(b, 4), 2u);
    EXPECT_EQ(b.size(), U16(b, 8) + 2u * U16(b, 10) + 1);
    dbf::TDbf reader;
    reader.SetTableName(Path("Goods.dbf"));
    reader.Open();
    EXPECT_EQ(Column(reader, "Kod"), (std::vector<std::string>{"A", "B"}));
}

TEST_F(PersistenceTest, WithoutSyncOnPostTheWritesGatherAndReachTheFileWhole) {
    dbf::TDbf t;
    MakeGoods(t, "Goods", {{"A", 1, 1.5}});
    t.SetSyncOnPost(false);
    for (int i = 2; i <= 300; ++i) AppendRow(t, {"K" + std::to_string(i), i, i * 0.5});
    t.First();  // an earlier record changed between appends: a write outside the run
    t.Edit();
    t.FieldByName("Cena").SetAsFloat(7.25);
    t.Post();
    AppendRow(t, {"Z", 301, 1});
    t.Flush();
    // Everything is in the file now: count, records and the end mark.
    std::string b = ReadBytes(Path("Goods.dbf"));
    EXPECT_EQ(U32(b, 4), 301u);
    EXPECT_EQ(b.size(), U16(b, 8) + 301u * U16(b, 10) + 1);
    EXPECT_EQ(b.back(), '\x1a');
    dbf::TDbf reader;
    reader.SetTableName(Path("Goods.dbf"));
    reader.Open();
    std::vector<std::string> kody = Column(reader, "Kod");
    ASSERT_EQ(kody.size(), 301u);
    EXPECT_EQ(kody[150], "K151");
    EXPECT_EQ(kody.back(), "Z");
    reader.First();
    EXPECT_DOUBLE_EQ(reader.FieldByName("Cena").AsFloat(), 7.25);
    reader.Close();
    // Switching sync back on writes what was pending, also without a Flush.
    AppendRow(t, {"Y", 302, 1});
    t.SetSyncOnPost(true);
    EXPECT_EQ(U32(ReadBytes(Path("Goods.dbf")), 4), 302u);
}

// The same work on a table, with every post synced and without: the files end the same.
TEST_F(PersistenceTest, SyncedAndUnsyncedWorkGiveTheSameFiles) {
    sysutils::SetClock([] { return sysutils::EncodeDate(2026, 3, 9) + 0.5; });
    auto work = [this](const std::string& folder, bool sync) {
        dbf::TDbf t;
        OpenNewGoodsIn(t, folder, sync);
        t.AddIndex("Kod", "Kod", {dbf::TIndexOption::ixCaseInsensitive});
        for (int i = 0; i < 40; ++i) AppendRow(t, {"K" + std::to_string(i % 7), i, -i * 0.25});
        t.SetRecNo(5);
        t.Edit();
        t.FieldByName("Cena").SetAsFloat(-1.5);
        t.Post();
        t.SetRecNo(9);
        t.Delete();
        t.Close();
        t.Open();
        t.SetSyncOnPost(sync);
        AppendRow(t, {"", 0, 0});
        t.Close();
    };
    work("synced", true);
    work("unsynced", false);
    sysutils::SetClock({});
    for (const char* file : {"/Goods.dbf", "/Goods.mdx"}) {
        SCOPED_TRACE(file);
        const std::string synced = ReadBytes(Path("synced") + file);
        ASSERT_FALSE(synced.empty());
        EXPECT_EQ(ReadBytes(Path("unsynced") + file), synced);
    }
    const std::string b = ReadBytes(Path("unsynced/Goods.dbf"));
    EXPECT_EQ(U32(b, 4), 41u);
    EXPECT_EQ(std::string(b.data() + 1, 3), std::string("\x7e\x03\x09", 3)) << "2026-03-09";
}

// Without a sync after each post the writes go out in pieces, written behind while the next one
// is gathered; whenever records have reached the file, its header counts no record that is not
// wholly there (a piece still being written shows as records not yet counted), so another
// reader never reads a record that is missing.
TEST_F(PersistenceTest, UnsyncedRecordsReachTheFileWithTheirCount) {
    dbf::TDbf t;
    t.SetFilePath(dir_);
    t.SetTableName("Wide");
    t.FieldDefs().Add("Kod", dbf::TFieldType::ftString, 10);
    t.FieldDefs().Add("Popis", dbf::TFieldType::ftString, 250);
    t.FieldDefs().Add("Poznamka", dbf::TFieldType::ftString, 250);
    t.CreateTable();
    t.Open();
    t.SetSyncOnPost(false);
    const std::string path = Path("Wide.dbf");
    size_t counted = 0;
    for (int i = 1; i <= 1600; ++i) {
        t.Append();
        t.FieldByName("Kod").SetAsString("K" + std::to_string(i));
        t.FieldByName("Popis").SetAsString(std::string(200, 'a' + i % 26));
        t.Post();
        std::ifstream in(path, std::ios::binary);
        std::string b(12, '\0');
        in.read(b.data(), 12);
        const size_t inFile = (std::filesystem::file_size(path) - U16(b, 8)) / U16(b, 10);
        ASSERT_LE(U32(b, 4), inFile) << "after post " << i;
        counted = U32(b, 4);
    }
    EXPECT_GT(counted, 0u) << "some pieces went out before the end";
    EXPECT_LT(counted, 1600u) << "the writes were gathered";
    dbf::TDbf reader;
    reader.SetTableName(path);
    reader.Open();
    const int seen = reader.RecordCount();
    EXPECT_GE(seen, static_cast<int>(counted));
    EXPECT_LT(seen, 1600);
    reader.Last();
    EXPECT_EQ(reader.FieldByName("Kod").AsString(), "K" + std::to_string(seen));
    reader.Close();
    t.Close();
    const std::string b = ReadBytes(path);
    EXPECT_EQ(U32(b, 4), 1600u);
    EXPECT_EQ(b.size(), U16(b, 8) + 1600u * U16(b, 10) + 1);
}

// A piece written behind that fails (here: while the file may not grow past 300 KiB) is
// reported by the table's next write, never passed over.
TEST_F(PersistenceTest, APieceWrittenBehindThatFailsIsReported) {
    dbf::TDbf t;
    t.SetFilePath(dir_);
    t.SetTableName("Wide");
    t.FieldDefs().Add("Popis", dbf::TFieldType::ftString, 250);
    t.CreateTable();
    t.Open();
    t.SetSyncOnPost(false);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit limit = previous;
    limit.rlim_cur = 300 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    // Records of 251 bytes: the second piece of 256 KiB goes past the limit; the posts go on
    // until one of them reports it.
    std::string message;
    int posted = 0;
    try {
        for (; posted < 4000; ++posted) {
            t.Append();
            t.FieldByName("Popis").SetAsString(std::string(200, 'x'));
            t.Post();
        }
    } catch (const dbf::EDbfError& e) {
        message = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_NE(message.find("nelze zapsat"), std::string::npos) << message;
    EXPECT_NE(message.find("Wide.dbf"), std::string::npos) << message;
    EXPECT_LT(posted, 4000);
    t.Cancel();
    t.Close();
}

TEST_F(PersistenceTest, EditIsWrittenInPlace) {
    dbf::TDbf t;
    MakeGoods(t, "Goods", {{"A", 1, 1.5}, {"B", 2, 2.5}});
    size_t before = ReadBytes(Path("Goods.dbf")).size();
    t.Last();
    t.Edit();
    t.FieldByName("Cena").SetAsFloat(99.99);
    t.Post();
    EXPECT_EQ(ReadBytes(Path("Goods.dbf")).size(), before);
    t.Close();
    t.Open();
    t.Last();
    EXPECT_DOUBLE_EQ(t.FieldByName("Cena").AsFloat(), 99.99);
    EXPECT_EQ(t.RecordCount(), 2);
}

TEST_F(PersistenceTest, DeleteMarksTheRecordAndPackRemovesIt) {
    dbf::TDbf t;
    MakeGoods(t, "Goods", {{"A", 1, 1}, {"B", 2, 2}, {"C", 3, 3}});
    t.Next();
    t.Delete();
    EXPECT_EQ(t.FieldByName("Kod").AsString(), "C") << "moved to the next record";
    std::string b = ReadBytes(Path("Goods.dbf"));
    EXPECT_EQ(b[U16(b, 8) + U16(b, 10)], '*');
    EXPECT_EQ(U32(b, 4), 3u) << "deleting keeps the record in the file";
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.PhysicalRecordCount(), 3);

    EXPECT_THROW(t.PackTable(), dbf::EDbfError) << "packing needs exclusive use";
    t.Close();
    t.SetExclusive(true);
    t.Open();
    t.PackTable();
    t.Close();
    t.SetExclusive(false);
    b = ReadBytes(Path("Goods.dbf"));
    EXPECT_EQ(U32(b, 4), 2u);
    EXPECT_EQ(b.size(), U16(b, 8) + 2u * U16(b, 10) + 1);
    t.Open();
    EXPECT_EQ(Column(t, "Kod"), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(t.PhysicalRecordCount(), 2);
}

TEST_F(PersistenceTest, PackRepairsHeaderThatDisagreesWithTheFileSize) {
    dbf::TDbf t;
    MakeGoods(t, "Goods", {{"A", 1, 1}, {"B", 2, 2}});
    t.Close();
    // A power loss in the middle of an append: the record is there, the count lags behind.
    std::string b = ReadBytes(Path("Goods.dbf"));
    const size_t h = U16(b, 8), len = U16(b, 10);
    std::string third = b.substr(h + len, len);
    third[1] = 'Z';  // Kod "Z"
    b = b.substr(0, h + 2 * len) + third + "\x1A";
    WriteBytes(Path("Goods.dbf"), b);

    t.SetExclusive(true);
    t.Open();
    EXPECT_EQ(t.RecordCount(), 2) << "the header's count is what was posted";
    t.PackTable();
    EXPECT_EQ(Column(t, "Kod"), (std::vector<std::string>{"A", "B", "Z"}))
        << "the complete record after the count is kept";
    t.Close();
    b = ReadBytes(Path("Goods.dbf"));
    EXPECT_EQ(b.size(), h + 3 * len + 1);
    EXPECT_EQ(U32(b, 4), 3u);
}

TEST_F(PersistenceTest, TruncatedFileOpensWithItsCompleteRecords) {
    dbf::TDbf t;
    MakeGoods(t, "Goods", {{"A", 1, 1}, {"B", 2, 2}, {"C", 3, 3}});
    t.Close();
    std::string b = ReadBytes(Path("Goods.dbf"));
    WriteBytes(Path("Goods.dbf"), b.substr(0, b.size() - 5));
    t.Open();
    EXPECT_EQ(Column(t, "Kod"), (std::vector<std::string>{"A", "B"}));
}

TEST_F(PersistenceTest, ExclusiveUseKeepsOthersOut) {
    dbf::TDbf t;
    MakeGoods(t, "Goods", {{"A", 1, 1}});
    dbf::TDbf second;
    second.SetTableName(Path("Goods"));
    second.Open();  // two shared users are fine
    second.Close();
    t.Close();
    t.SetExclusive(true);
    t.Open();
    try {
        second.Open();
        FAIL() << "opened a table in exclusive use";
    } catch (const dbf::EDbfError& e) {
        EXPECT_NE(std::string(e.what()).find("je právě používán"), std::string::npos) << e.what();
    }
    EXPECT_THROW(t.SetExclusive(false), dbf::EDbfError) << "only while closed";
    t.Close();
    EXPECT_NO_THROW(second.Open());
}

TEST_F(PersistenceTest, CreatingATableThatIsOpenIsRefused) {
    dbf::TDbf t;
    MakeGoods(t, "Goods", {{"A", 1, 1}});
    dbf::TDbf other;
    other.SetTableName(Path("Goods"));
    DefineGoods(other);
    EXPECT_THROW(other.CreateTable(), dbf::EDbfError);
    EXPECT_EQ(t.RecordCount(), 1);
    t.Close();
    t.Open();
    EXPECT_EQ(t.RecordCount(), 1) << "the open table's file was left alone";
}

TEST_F(PersistenceTest, UnpostedEditIsDroppedOnClose) {
    dbf::TDbf t;
    MakeGoods(t, "Goods", {{"A", 1, 1}});
    t.Edit();
    t.FieldByName("Kod").SetAsString("X");
    t.Close();
    t.Open();
    EXPECT_EQ(t.FieldByName("Kod").AsString(), "A");
}

TEST_F(PersistenceTest, ReadOnlyFileOpensForReadingAndRefusesWrites) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
    dbf::TDbf t;
    MakeGoods(t, "Goods", {{"A", 1, 1}});
    t.Close();
    std::filesystem::permissions(Path("Goods.dbf"), std::filesystem::perms::owner_read);
    t.Open();
    EXPECT_EQ(t.FieldByName("Kod").AsString(), "A");
    EXPECT_THROW(t.Edit(), dbf::EDbfError);
}

}  // namespace
}  // namespace dbftest
