// Damaged and hostile table and index files: opening reports an error, never crashes.
#include <fcntl.h>
#include <unistd.h>

#include "DbfFixture.h"

namespace dbftest {
namespace {

// Each case writes bytes to Broken.dbf and opens them through OpenError, which reads every field
// of every record whenever Open succeeds.
class BrokenFileTest : public DbfTest {
  protected:
    // A sound file with two records to start the damage from.
    std::string SoundFile() {
        dbf::TDbf t;
        MakeGoods(t, "Sound", {{"A", 1, 1}, {"B", 2, 2}});
        // The table is closed before its file is read, so the bytes returned come from the
        // finished table file.
        t.Close();
        return ReadBytes(Path("Sound.dbf"));
    }

    // Opens bytes as a table; returns the error text, or "" when it opened.
    std::string OpenError(const std::string& bytes) {
        // Every call overwrites the same file, so no case sees the bytes of an earlier one.
        WriteBytes(Path("Broken.dbf"), bytes);
        dbf::TDbf t;
        t.SetTableName(Path("Broken.dbf"));
        try {
            t.Open();
            // Whatever opened must be readable to its end.
            for (t.First(); !t.Eof(); t.Next())
                for (int i = 0; i < t.FieldCount(); ++i) (void)t.Fields(i).AsString();
            return "";
        } catch (const dbf::EDbfError& e) {
            // A failed Open must leave the table inactive, not half open.
            EXPECT_FALSE(t.Active());
            return e.what();
        }
    }
};

TEST_F(BrokenFileTest, MalformedFilesAreReportedWithTheirName) {
    const std::string sound = SoundFile();
    auto with = [&](size_t at, char value) {
        std::string b = sound;
        b[at] = value;
        return b;
    };
    // In the dBase layout the field descriptors begin after the 32-byte header; byte 11 of a
    // descriptor is the field type and byte 16 the width.
    const size_t firstDescriptor = 32;
    struct Case {
        const char* why;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty file", "", "příliš krátký"},
        {"ten bytes", sound.substr(0, 10), "příliš krátký"},
        {"header cut inside the descriptors", sound.substr(0, 80), "přesahuje konec"},
        {"unknown version", with(0, 0x02), "verze"},
        {"header length too small",
         [&] {
             // Sets the 16-bit header length at bytes 8–9 to 10, which is shorter than the 32-byte
             // fixed header.
             std::string b = with(8, 10);
             b[9] = 0;
             return b;
         }(),
         "příliš malá"},
        {"no terminator",
         [&] {
             std::string b = sound;
             // The header length at byte 8 points just past the descriptor terminator, so
             // overwriting the byte before it removes the terminator.
             b[U16(b, 8) - 1] = 'X';
             return b;
         }(),
         "není ukončen"},
        {"unsupported field type", with(firstDescriptor + 11, 'M'), "typ pole"},
        {"field width zero", with(firstDescriptor + 16, 0), "šířka"},
        {"record length off by one", with(10, static_cast<char>(sound[10] + 1)), "délka záznamu"},
        {"empty field name", with(firstDescriptor, '\0'), "jméno pole"},
        {"version byte of a text line", with(0, 'C'), "verze"},
        {"version byte of dBase 7", with(0, 0x04), "verze"},
        {"header length one byte longer than the descriptors",
         with(8, static_cast<char>(sound[8] + 1)), "popisů polí"},
        {"header length a descriptor longer", with(8, static_cast<char>(sound[8] + 32)),
         "popisů polí"},
        {"text file", "This is not a table at all, just some words of text.\n", ""},
        {"text file that starts like a version",
         "Customer list\nKod;Nazev\nK1;Crate\n" + std::string(300, '-'), ""},
        {"all 0xFF", std::string(600, '\xFF'), ""},
    };
    // Cases with an empty message still must fail and name the file, since find("") matches at
    // position 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::string error = OpenError(c.bytes);
        ASSERT_FALSE(error.empty()) << "opened";
        EXPECT_NE(error.find("Broken.dbf"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(BrokenFileTest, OversizedCountOrTrailingGarbageStillOpens) {
    std::string b = SoundFile();
    std::string huge = b;
    // Bytes 4–7 hold the record count; with the high byte still zero, the claim is 0x00FFFFFF,
    // which is 16,777,215 records. It must still open and read to the end.
    huge[4] = huge[5] = huge[6] = '\xFF';  // 16 million records claimed
    EXPECT_EQ(OpenError(huge), "");
    // Bytes past the last record do not stop the table from opening.
    EXPECT_EQ(OpenError(b + std::string(1000, 'x')), "");
}

TEST_F(BrokenFileTest, MissingFileIsReported) {
    dbf::TDbf t;
    t.SetTableName(Path("Nothing.dbf"));
    try {
        t.Open();
        FAIL();
    } catch (const dbf::EDbfError& e) {
        EXPECT_NE(std::string(e.what()).find("neexistuje"), std::string::npos) << e.what();
    }
}

TEST_F(BrokenFileTest, ProductionFlagWithoutIndexFileIsReported) {
    dbf::TDbf t;
    MakeGoods(t, "Goods", {{"A", 1, 1}});
    t.AddIndex("Kod", "Kod");
    t.Close();
    std::filesystem::remove(Path("Goods.mdx"));
    // AddIndex creates Goods.mdx, so with that file removed Open must throw EIndexError and not
    // open without it.
    EXPECT_THROW(t.Open(), dbf::EIndexError);
    // Clearing the flag lets the table open although its index file is gone.
    std::string b = ReadBytes(Path("Goods.dbf"));
    // Byte 28 is the header's production index flag; at zero, no index file is looked for.
    b[28] = 0;
    WriteBytes(Path("Goods.dbf"), b);
    t.Open();
    EXPECT_TRUE(t.IndexDefs().empty());
    EXPECT_EQ(t.RecordCount(), 1);
}

TEST_F(BrokenFileTest, DamagedIndexFileIsReported) {
    dbf::TDbf t;
    MakeGoods(t, "Goods", {{"A", 1, 1}});
    t.AddIndex("Kod", "Kod");
    t.Close();
    std::string mdx = ReadBytes(Path("Goods.mdx"));
    // Three damaged index files are tried: empty, cut to 100 bytes, and 4096 bytes of 'x'.
    for (const std::string& damaged : {std::string(), mdx.substr(0, 100), std::string(4096, 'x')}) {
        WriteBytes(Path("Goods.mdx"), damaged);
        try {
            t.Open();
            FAIL() << "opened with a damaged index of " << damaged.size() << " bytes";
        } catch (const dbf::EIndexError& e) {
            EXPECT_NE(std::string(e.what()).find("Goods.mdx"), std::string::npos) << e.what();
        }
        // Each failure must leave the table inactive, so the next attempt opens from scratch.
        EXPECT_FALSE(t.Active());
    }
}

// A file cut short by someone else while the table is open: the records it still holds read
// as they were written, and the first one it lost is reported, never read as zeros nor a crash.
TEST_F(BrokenFileTest, FileCutShortUnderAnOpenTableReportsTheLostRecords) {
    const int rows = 400;
    const std::string path = Path("cut/Goods.dbf");
    off_t header = 0, record = 0;
    {
        dbf::TDbf t;
        OpenNewGoodsIn(t, "cut", false);
        for (int i = 0; i < rows; ++i) AppendRow(t, {"K" + std::to_string(i), i, 0.5});
        t.Close();
        const std::string bytes = ReadBytes(path);
        // Header and record lengths come from bytes 8 and 10 of the written file, so the cut
        // points follow the real layout.
        header = U16(bytes, 8);
        record = U16(bytes, 10);
    }
    struct Case {
        const char* why;
        off_t keep;
    } cases[] = {
        {"to nothing", 0},
        {"to its header", header},
        {"inside a record", header + 150 * record + record / 2},
        {"at a page boundary", 8192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        dbf::TDbf t;
        t.SetTableName(path);
        t.Open();
        // The table is open and on its first record before the file shrinks under it.
        ASSERT_EQ(t.FieldByName("Kod").AsString(), "K0");
        // As a copy over the file does it: the file is emptied, then partly written again.
        const std::string bytes = ReadBytes(path);
        // O_TRUNC empties the same file and the first keep bytes are written back, so the open
        // table sees a shorter file.
        const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.data(), static_cast<size_t>(c.keep)), c.keep);
        ::close(fd);

        int seen = 0;
        try {
            for (t.First(); !t.Eof(); t.Next()) {
                ASSERT_EQ(t.FieldByName("Kod").AsString(), "K" + std::to_string(seen));
                ASSERT_EQ(t.FieldByName("Poradi").AsInteger(), seen);
                ++seen;
            }
            ADD_FAILURE() << "all " << seen << " records read from a file that lost them";
        } catch (const dbf::EDbfError& e) {
            EXPECT_NE(std::string(e.what()).find("končí dřív než jeho záznamy"), std::string::npos)
                << e.what();
        }
        // Records read times record length must fit in the bytes kept past the header; for the
        // first two cases that is zero, and for the cut inside a record it is at most 150.
        EXPECT_LE(seen * record, std::max<off_t>(c.keep - header, 0))
            << "a record past the cut was read";
        t.Close();
        // Restores the full file, so every case starts from all 400 records.
        WriteBytes(path, bytes);
    }
}

}  // namespace
}  // namespace dbftest
