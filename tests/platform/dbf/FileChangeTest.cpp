// A table whose file is cut short, or written anew with another table's bytes, while the table
// is open: the read that meets the change fails, the program is asked once to serve the change,
// and the table then has the records the file still holds; a record the file lost is neither
// read nor written, and the posts made before stay in the file.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <optional>

#include "DbfFixture.h"
#include "platform/dbf/FileChanges.h"

namespace dbftest {
namespace {

constexpr int kRows = 300;  // more than one block of records and several pages

// What a control attached to the table is told.
class ChangeLink : public dbf::TDataLink {
  public:
    void DataSetChanged() override { ++changed; }
    int changed = 0;
};

class FileChangeTest : public DbfTest {
  protected:
    void SetUp() override {
        DbfTest::SetUp();
        dbf::SetFileChangeScheduler([this] { ++scheduled_; });
        dbf::TDbf t;
        MakeGoods(t, "Goods", {});
        for (int i = 0; i < kRows; ++i) AppendRow(t, {"K" + std::to_string(i), i, 1.5});
        t.Close();
        original_ = ReadBytes(Path("Goods.dbf"));
        header_ = U16(original_, 8);
        record_ = U16(original_, 10);
        dbf::TDbf other;
        MakeGoods(other, "Other", {{"X0", 0, 9}, {"X1", 1, 9}, {"X2", 2, 9}});
        other.Close();
        otherNote_ = ReadBytes(Path("Other.dbf"));
    }
    void TearDown() override {
        dbf::SetFileChangeScheduler({});
        DbfTest::TearDown();
    }

    void Open(dbf::TDbf& t) {
        t.SetFilePath(dir_);
        t.SetTableName("Goods");
        t.Open();
        source_.SetDataSet(&t);
        link_.SetDataSource(&source_);
    }

    // Writes the file in place, as a copy over it does: emptied, then written again.
    void WriteInPlace(const std::string& bytes) {
        const std::string path = Path("Goods.dbf");
        const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }

    // Reads every record until one fails, as a grid drawing its rows would.
    static std::optional<std::string> ReadAll(dbf::TDbf& t) {
        try {
            for (t.First(); !t.Eof(); t.Next()) (void)t.FieldByName("Kod").AsString();
        } catch (const dbf::EDbfError& e) {
            return e.what();
        }
        return std::nullopt;
    }
    static std::optional<std::string> ReadCurrent(dbf::TDbf& t) {
        try {
            (void)t.FieldByName("Kod").AsString();
        } catch (const dbf::EDbfError& e) {
            return e.what();
        }
        return std::nullopt;
    }

    std::string Lost() const {
        return "Soubor " + Path("Goods.dbf") + " končí dřív než jeho záznamy.";
    }

    // The records a fresh reader finds in the file, with its header's count.
    std::vector<std::string> InFile(const std::string& field = "Kod") {
        dbf::TDbf reader;
        reader.SetFilePath(dir_);
        reader.SetTableName("Goods");
        reader.Open();
        return Column(reader, field);
    }

    static std::vector<std::string> Kods(int from, int to, const char* prefix = "K") {
        std::vector<std::string> kods;
        for (int i = from; i < to; ++i) kods.push_back(prefix + std::to_string(i));
        return kods;
    }

    std::string original_, otherNote_;
    uint16_t header_ = 0, record_ = 0;
    int scheduled_ = 0;
    dbf::TDataSource source_;
    ChangeLink link_;
};

struct Change {
    const char* why;
    // The bytes the file keeps (from the original), or the other table written over it.
    std::function<size_t(uint16_t header, uint16_t record)> keep;
    bool otherNote = false;
    int held = 0;  // records the table has afterwards
};

std::vector<Change> Changes() {
    return {
        {"to nothing", [](uint16_t, uint16_t) { return size_t{0}; }, false, 0},
        {"inside its header", [](uint16_t h, uint16_t) { return size_t{h} / 2; }, false, 0},
        {"to its header", [](uint16_t h, uint16_t) { return size_t{h}; }, false, 0},
        {"to half, inside a record",
         [](uint16_t h, uint16_t r) { return size_t{h} + 150u * r + r / 2; }, false, 150},
        {"at a page boundary", [](uint16_t, uint16_t) { return size_t{8192}; }, false,
         (8192 - 257) / 64},
        {"another note's shorter file written over it", nullptr, true, 3},
    };
}

TEST_F(FileChangeTest, TheTableTakesTheRecordsTheFileStillHolds) {
    ASSERT_EQ(header_, 257);  // the page boundary case counts on these
    ASSERT_EQ(record_, 64);
    for (const Change& c : Changes()) {
        SCOPED_TRACE(c.why);
        WriteBytes(Path("Goods.dbf"), original_);
        scheduled_ = 0;
        dbf::TDbf t;
        Open(t);
        // A post before the change stays in the file.
        t.SetRecNo(2);
        t.Edit();
        t.FieldByName("Nazev").SetAsString("zaplaceno");
        t.Post();
        t.SetRecNo(kRows - 10);  // a record every change loses
        ASSERT_EQ(t.FieldByName("Kod").AsString(), "K289");

        const std::string posted = ReadBytes(Path("Goods.dbf"));
        WriteInPlace(c.otherNote ? otherNote_ : posted.substr(0, c.keep(header_, record_)));
        EXPECT_EQ(ReadAll(t), Lost());
        EXPECT_EQ(ReadAll(t), Lost()) << "the table waits for the change to be served";
        EXPECT_EQ(scheduled_, 1) << "the program is asked once";
        EXPECT_EQ(t.RecordCount(), kRows);

        link_.changed = 0;
        EXPECT_EQ(dbf::TakeFileChanges(), std::vector<std::string>{Lost()});
        EXPECT_EQ(link_.changed, 1);
        EXPECT_EQ(t.RecordCount(), c.held);
        // No current record: nothing of the lost one is shown, nor edited.
        EXPECT_EQ(t.RecNo(), 0);
        EXPECT_EQ(t.FieldByName("Kod").AsString(), "");
        try {
            t.Edit();
            ADD_FAILURE() << "edited a record the file lost";
        } catch (const dbf::EDbfError& e) {
            EXPECT_EQ(e.what(), Lost());
        }
        EXPECT_EQ(t.State(), dbf::TDataSetState::dsBrowse);
        const std::vector<std::string> held = c.otherNote ? Kods(0, c.held, "X") : Kods(0, c.held);
        // A step forward from no record goes to the first one.
        t.Next();
        EXPECT_EQ(t.FieldByName("Kod").AsString(), c.held > 0 ? held.front() : "");
        EXPECT_EQ(Column(t, "Kod"), held);
        if (c.held > 1 && !c.otherNote) {
            t.SetRecNo(2);
            EXPECT_EQ(t.FieldByName("Nazev").AsString(), "zaplaceno");
        }

        // Posts after the change go where the file has room for them, or nowhere.
        const size_t sizeBefore = std::filesystem::file_size(Path("Goods.dbf"));
        const bool headerWhole = c.otherNote || c.keep(header_, record_) >= header_;
        try {
            AppendRow(t, {"NEW", 7, 2.5});
            EXPECT_TRUE(headerWhole) << "appended to a file without its header";
        } catch (const dbf::EDbfError& e) {
            EXPECT_FALSE(headerWhole) << e.what();
            EXPECT_EQ(e.what(), Lost());
            EXPECT_EQ(std::filesystem::file_size(Path("Goods.dbf")), sizeBefore);
            t.Cancel();
            continue;
        }
        std::vector<std::string> expected = held;
        expected.push_back("NEW");
        EXPECT_EQ(Column(t, "Kod"), expected);
        t.Close();
        const std::string bytes = ReadBytes(Path("Goods.dbf"));
        EXPECT_EQ(U32(bytes, 4), static_cast<uint32_t>(c.held + 1)) << "header's count";
        EXPECT_EQ(bytes.size(), size_t{U16(bytes, 8)} + (c.held + 1) * record_ + 1u);
        EXPECT_EQ(InFile(), expected);
    }
}

// The file is cut while a record is being edited, and nothing has read it since: the post
// finds the change itself, writes nothing, and the table has what the file holds.
TEST_F(FileChangeTest, APostAfterACutIsRefusedAndWritesNothing) {
    struct Case {
        const char* why;
        int edited;  // 1-based record edited when the file is cut
        size_t keep;
        bool postedAfterwards;  // the same edit posted again goes through
    } cases[] = {
        {"a record the file lost", 250, 257 + 100 * 64, false},
        {"a record the file still holds", 20, 257 + 100 * 64, true},
        {"a file without its header", 20, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        WriteBytes(Path("Goods.dbf"), original_);
        dbf::TDbf t;
        Open(t);
        t.SetRecNo(c.edited);
        t.Edit();
        t.FieldByName("Cena").SetAsFloat(99);
        WriteInPlace(original_.substr(0, c.keep));
        try {
            t.Post();
            ADD_FAILURE() << "posted after the cut";
        } catch (const dbf::EDbfError& e) {
            EXPECT_EQ(e.what(), Lost());
        }
        EXPECT_EQ(std::filesystem::file_size(Path("Goods.dbf")), c.keep);
        const int held = c.keep < 257 ? 0 : 100;
        EXPECT_EQ(t.RecordCount(), held);
        if (c.postedAfterwards) {
            ASSERT_EQ(t.State(), dbf::TDataSetState::dsEdit) << "the edit of a held record stays";
            t.Post();
            t.Close();
            std::vector<std::string> prices = InFile("Cena");
            ASSERT_EQ(prices.size(), 100u);
            EXPECT_EQ(prices[c.edited - 1], "99");
            EXPECT_EQ(prices[0], "1.5");
        } else {
            EXPECT_EQ(t.State(), dbf::TDataSetState::dsBrowse);
            EXPECT_EQ(t.RecNo(), 0);
            EXPECT_THROW(t.Post(), dbf::EDbfError) << "no post of the dropped edit";
            EXPECT_EQ(std::filesystem::file_size(Path("Goods.dbf")), c.keep);
        }
    }
}

// The whole file written anew as it was: the records read afresh are the same.
TEST_F(FileChangeTest, AFileWrittenAgainWholeKeepsEveryRecord) {
    dbf::TDbf t;
    Open(t);
    t.SetRecNo(kRows);
    WriteInPlace("");
    EXPECT_EQ(ReadCurrent(t), Lost());
    WriteInPlace(original_);
    EXPECT_EQ(dbf::TakeFileChanges(), std::vector<std::string>{Lost()});
    EXPECT_EQ(t.RecordCount(), kRows);
    EXPECT_EQ(t.RecNo(), kRows) << "the current record is still there";
    EXPECT_EQ(Column(t, "Kod"), Kods(0, kRows));
}

// Records the table holds in memory (appended or changed here) are not read from the file: a
// move finds the file shorter than they need, within a fraction of a second.
TEST_F(FileChangeTest, AMoveFindsAFileCutUnderRecordsHeldInMemory) {
    dbf::TDbf t;
    OpenNewGoodsIn(t, "memory", true);
    for (int i = 0; i < 20; ++i) AppendRow(t, {"M" + std::to_string(i), i, 1});
    source_.SetDataSet(&t);
    link_.SetDataSource(&source_);
    const std::string path = Path("memory/Goods.dbf");
    const std::string bytes = ReadBytes(path);
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), 257 + 5 * 64), 257 + 5 * 64);
    ::close(fd);

    // Reads of what the table holds still answer; the moves look at the file now and then.
    const auto start = std::chrono::steady_clock::now();
    while (scheduled_ == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        t.SetRecNo(15);
        EXPECT_EQ(t.FieldByName("Kod").AsString(), "M14");
        ::usleep(10000);
    }
    ASSERT_EQ(scheduled_, 1);
    EXPECT_EQ(dbf::TakeFileChanges(),
              std::vector<std::string>{"Soubor " + path + " končí dřív než jeho záznamy."});
    EXPECT_EQ(t.RecordCount(), 5);
    EXPECT_EQ(t.RecNo(), 0);
    EXPECT_EQ(Column(t, "Kod"), Kods(0, 5, "M"));
}

}  // namespace
}  // namespace dbftest
