// Index tags: key expressions, the order they give, upkeep on post and delete, the .mdx file.
#include <sys/stat.h>

#include <algorithm>
#include <functional>

#include "DbfFixture.h"
#include "platform/dbf/IndexExpression.h"
#include "platform/dbf/mdx/MdxFile.h"

namespace dbftest {
namespace {

using V = std::vector<std::string>;
constexpr auto kCI = dbf::TIndexOption::ixCaseInsensitive;

class IndexTest : public DbfTest {
  protected:
    // The key an expression gives for the current record of t.
    std::string Key(dbf::TDbf& t, const std::string& expression, bool caseInsensitive = false) {
        // The key is computed from the bytes of the current field values, with the same compiler
        // the index uses.
        return KeyOf(t, expression, Record(t), caseInsensitive);
    }

    // The bytes of the current record of t.
    static std::string Record(dbf::TDbf& t) {
        // The buffer is sized to end at the last field, Nazev (20 wide), and starts as blanks, so
        // byte 0, the deletion flag, stays blank. Each field's stored bytes are then copied in at
        // its offset.
        std::string record(static_cast<size_t>(t.FieldByName("Nazev").Offset() + 20), ' ');
        for (int i = 0; i < t.FieldCount(); ++i) {
            dbf::TField& f = t.Fields(i);
            std::string_view raw = f.RawValue();
            record.replace(static_cast<size_t>(f.Offset()), raw.size(), raw);
        }
        return record;
    }

    // The key an expression of t's fields gives for the record's bytes.
    std::string KeyOf(dbf::TDbf& t, const std::string& expression, const std::string& record,
                      bool caseInsensitive = false) {
        // Adapts the table's fields to the compiler's lookup; a name the table lacks gives
        // nullopt.
        dbf::FieldLookup lookup = [&t](std::string_view name) -> std::optional<dbf::FieldSlot> {
            dbf::TField* f = t.FindField(std::string(name));
            if (!f) return std::nullopt;
            return dbf::FieldSlot{f->FieldName(), f->DbfType(), f->Offset(), f->Size(),
                                  f->Precision()};
        };
        auto key = dbf::CompileKeyExpression(expression, lookup, caseInsensitive);
        std::string k = key->Evaluate(record.data());
        // Every key must have exactly the length the compiled expression reports.
        EXPECT_EQ(static_cast<int>(k.size()), key->KeyLength());
        return k;
    }
};

TEST_F(IndexTest, KeyExpressionsGiveDBaseKeys) {
    dbf::TDbf t;
    MakeGoods(t, "Goods", {{"b1", 12, 2.25, 1, "Pivo"}});
    struct Case {
        const char* expression;
        bool caseInsensitive;
        std::string key;
    } cases[] = {
        {"Kod", false, "b1        "},
        {"Kod", true, "B1        "},
        {"UPPER(kod)", false, "B1        "},
        {"Str(Poradi)", false, "        12"},
        {"str(Poradi, 5)", false, "   12"},
        {"Str(Cena,6,1)", false, "   2.3"},
        {"Str(Poradi,1)", false, "*"},
        {"Str(IDFirmy)+';'+Str(Poradi)", false, "         1;        12"},
        {"Str(IDFirmy)+';'+Str(Poradi)+';'+Kod", true, "         1;        12;B1        "},
        {"Str(Poradi)+\";\"+Kod", false, "        12;b1        "},
        {"Kod + Upper(Nazev)", false, "b1        PIVO                "},
        {"(Kod)+('x')", false, "b1        x"},
        {"Str(Poradi + IDFirmy, 3)", false, " 13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(Key(t, c.expression, c.caseInsensitive), c.key);
    }
}

// Str reads the number a field holds, whatever form another writer stored it in.
TEST_F(IndexTest, StrKeysReadTheFieldsNumberWhateverItsStoredForm) {
    dbf::TDbf t;
    MakeGoods(t, "Goods", {{"b1", 12, 2.25, 1, "Pivo"}});
    struct Case {
        const char* expression;
        const char* field;
        std::string raw;
        std::string key;
    } cases[] = {
        {"Str(Poradi)", "Poradi", "    12", "        12"},
        {"Str(Poradi)", "Poradi", "  0012", "        12"},
        {"Str(Poradi)", "Poradi", "   +12", "        12"},
        {"Str(Poradi)", "Poradi", "12    ", "        12"},
        {"Str(Poradi)", "Poradi", "   -12", "       -12"},
        {"Str(Poradi)", "Poradi", "    -0", "         0"},
        {"Str(Poradi)", "Poradi", "      ", "         0"},
        {"Str(Poradi)", "Poradi", "   1.5", "         2"},
        {"Str(Poradi)", "Poradi", "  12x ", "         0"},
        {"Str(Poradi,2)", "Poradi", "   123", "**"},
        {"Str(Poradi,3)", "Poradi", "   123", "123"},
        {"Str(Poradi,4,1)", "Poradi", "    12", "12.0"},
        {"Str(Cena,12,2)", "Cena", "        2.25", "        2.25"},
        {"Str(Cena,12,2)", "Cena", "         2.5", "        2.50"},
        {"Str(Cena,6,1)", "Cena", "        2.25", "   2.3"},
        {"Str(Cena,6,1)", "Cena", "         2.2", "   2.2"},
        {"Str(IDFirmy)+';'+Str(Poradi)", "Poradi", "   007", "         1;         7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expression) + " of \"" + c.raw + "\"");
        std::string record = Record(t);
        const dbf::TField& f = t.FieldByName(c.field);
        // The raw text must fill the field exactly, or the replace below would shift the later
        // fields.
        ASSERT_EQ(c.raw.size(), static_cast<size_t>(f.Size()));
        record.replace(static_cast<size_t>(f.Offset()), c.raw.size(), c.raw);
        EXPECT_EQ(KeyOf(t, c.expression, record), c.key);
    }
}

TEST_F(IndexTest, NumberAndDateKeysSortByValue) {
    dbf::TDbf t;
    MakeGoods(t, "Goods", {});
    std::vector<double> values = {-1e7, -12.5, -1, -0.25, 0, 0.25, 1, 2, 10, 1e8};
    std::vector<std::string> keys;
    // A bare number field gives a binary sort key. Its bytes, compared as strings, follow the
    // numeric order, negatives included, and SortKeyNumber decodes each one back to exactly v.
    for (double v : values) {
        t.Append();
        t.FieldByName("Cena").SetAsFloat(v);
        keys.push_back(Key(t, "Cena"));
        EXPECT_EQ(dbf::SortKeyNumber(keys.back()), v);
        // Cancel drops each appended record, so only the key is kept.
        t.Cancel();
    }
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    t.Append();
    t.FieldByName("Datum").SetAsDateTime(sysutils::EncodeDate(2000, 1, 1));
    // A date key decodes to its Julian day number; 2000-01-01 is day 2451545.
    EXPECT_EQ(dbf::SortKeyNumber(Key(t, "Datum")), 2451545.0) << "Julian day";
}

TEST_F(IndexTest, MalformedExpressionsAreRefused) {
    dbf::TDbf t;
    MakeGoods(t, "Goods", {{"A", 1, 1}});
    // Each expression is refused for a different reason: empty, unknown field, Str of text, Upper
    // of a number, text plus number, an open quote, a stray parenthesis, an unknown function, an
    // empty argument, too many decimals or too wide a Str, a logical field, a trailing +, an empty
    // literal, and six 20-wide fields joined.
    for (const char* expression :
         {"", "Nothing", "Str(Kod)", "Upper(Poradi)", "Kod+Poradi", "'open", "Kod)", "Foo(Kod)",
          "Str(Poradi,)", "Str(Poradi,5,5)", "Str(Poradi,200)", "Uzavren", "Kod+", "''",
          "Nazev+Nazev+Nazev+Nazev+Nazev+Nazev"}) {
        SCOPED_TRACE(expression);
        EXPECT_THROW(t.AddIndex("T", expression), dbf::EIndexError);
    }
    // A refused AddIndex adds no tag.
    EXPECT_TRUE(t.IndexDefs().empty());
    EXPECT_THROW(t.AddIndex("", "Kod"), dbf::EIndexError);
    // Tag names must not be empty or hold a space. On an open table, SetIndexName of an unknown
    // tag throws EDbfError.
    EXPECT_THROW(t.AddIndex("Bad name", "Kod"), dbf::EIndexError);
    EXPECT_THROW(t.SetIndexName("Missing"), dbf::EDbfError);
}

TEST_F(IndexTest, OrderFollowsTheKeyThenTheRecordNumber) {
    dbf::TDbf t;
    MakeGoods(t, "Obaly",
              {{"c", 2, 0, 1}, {"A", 10, 0, 2}, {"b", 2, 0, 1}, {"B", 1, 0, 1}, {"a", 10, 0, 2}});
    t.AddIndex("Kod", "Kod", {kCI});
    t.AddIndex("Poradi", "Poradi", {kCI});
    t.AddIndex("IDFirmyPoradi", "Str(IDFirmy)+';'+Str(Poradi)+';'+Kod", {kCI});
    EXPECT_EQ(Column(t, "Kod"), (V{"c", "A", "b", "B", "a"})) << "no active index: file order";
    struct Case {
        const char* tag;
        V order;
    } cases[] = {
        {"Kod", {"A", "a", "b", "B", "c"}},
        {"poradi", {"B", "c", "b", "A", "a"}},
        {"IDFirmyPoradi", {"B", "b", "c", "A", "a"}},
        {"", {"c", "A", "b", "B", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        t.SetIndexName(c.tag);
        EXPECT_EQ(Column(t, "Kod"), c.order);
        t.Last();
        // RecNo gives the position in the active order, not the physical record number: the last
        // row is always at position 5, whichever record it is.
        EXPECT_EQ(t.RecNo(), 5);
        EXPECT_EQ(t.FieldByName("Kod").AsString(), c.order.back());
    }
}

TEST_F(IndexTest, KeysFollowPostsAndDeletes) {
    dbf::TDbf t;
    MakeGoods(t, "Goods", {{"A", 3, 0}, {"B", 1, 0}, {"C", 2, 0}});
    t.AddIndex("Poradi", "Poradi");
    t.SetIndexName("Poradi");
    EXPECT_EQ(Column(t, "Kod"), (V{"B", "C", "A"}));
    t.First();
    t.Edit();
    t.FieldByName("Poradi").SetAsInteger(9);
    t.Post();
    // After Post the cursor stays on the edited record, and RecNo reports the place its new key
    // gives it.
    EXPECT_EQ(t.FieldByName("Kod").AsString(), "B") << "stays on the posted record";
    EXPECT_EQ(t.RecNo(), 3) << "which moved to its new place";
    AppendRow(t, {"D", 0, 0});
    // The appended record has the lowest Poradi, so it becomes position 1.
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_EQ(Column(t, "Kod"), (V{"D", "C", "A", "B"}));
    t.First();
    t.Next();
    t.Delete();
    // Delete moves the cursor to the next record in index order, and the deleted record leaves the
    // view.
    EXPECT_EQ(t.FieldByName("Kod").AsString(), "A");
    EXPECT_EQ(Column(t, "Kod"), (V{"D", "A", "B"}));
}

TEST_F(IndexTest, TagsComeBackFromTheIndexFileWhenReopened) {
    dbf::TDbf t;
    MakeGoods(t, "Goods", {{"b", 3, 0}, {"a", 1, 0}});
    t.AddIndex("IDFirmyPoradi", "Str(IDFirmy)+';'+Str(Poradi)+';'+Kod", {kCI});
    t.AddIndex("Kod", "Kod", {kCI});
    t.SetIndexName("Kod");
    AppendRow(t, {"c", 2, 0});
    t.Close();

    auto tags = dbf::mdx::readMdxTags(Path("Goods.mdx"));
    ASSERT_EQ(tags.size(), 2u);
    // Tag names are stored cut to 10 characters, while reopening still accepts the full name.
    EXPECT_EQ(tags[0].name, "IDFirmyPor") << "the file keeps 10 characters of a name";
    EXPECT_EQ(tags[0].expression, "Str(IDFirmy)+';'+Str(Poradi)+';'+Kod");
    EXPECT_EQ(tags[1].name, "Kod");

    t.Open();
    ASSERT_EQ(t.IndexDefs().size(), 2u);
    EXPECT_EQ(t.IndexDefs()[1].Expression, "Kod");
    EXPECT_EQ(t.IndexName(), "Kod");
    // The record appended while Kod was active is in the file's keys after reopening.
    EXPECT_EQ(Column(t, "Kod"), (V{"a", "b", "c"})) << "the record posted last is in order";
    t.SetIndexName("IDFirmyPoradi");
    EXPECT_EQ(Column(t, "Kod"), (V{"a", "c", "b"})) << "the long name still selects the tag";
}

TEST_F(IndexTest, IndexNameOfAMissingTagWaitsForTheTag) {
    // The rebuild closes the table, deletes its index file and reopens it with the old name.
    dbf::TDbf t;
    MakeGoods(t, "Goods", {{"b", 2, 0}, {"a", 1, 0}});
    // On an open table an unknown tag name throws. On a closed table it is kept, the table opens
    // in file order, and the tag becomes active as soon as a tag of that name is added.
    EXPECT_THROW(t.SetIndexName("Poradi"), dbf::EDbfError) << "an open table has no such tag";
    t.Close();
    t.SetIndexName("Poradi");
    t.Open();
    EXPECT_EQ(Column(t, "Kod"), (V{"b", "a"}));
    t.AddIndex("Poradi", "Poradi");
    EXPECT_EQ(Column(t, "Kod"), (V{"a", "b"})) << "the named tag became active when it was added";
}

TEST_F(IndexTest, IndexFileKeysAreSortedAndCurrentAfterClose) {
    dbf::TDbf t;
    MakeGoods(t, "Goods", {{"b", 3, 0}, {"a", 1, 0}});
    t.AddIndex("Kod", "Kod", {kCI});
    t.AddIndex("Poradi", "Poradi");
    AppendRow(t, {"C", 2, 0});
    t.Close();
    // readMdxTags may leave keys out; what it gives must be in order and complete.
    for (const auto& tag : dbf::mdx::readMdxTags(Path("Goods.mdx"))) {
        SCOPED_TRACE(tag.name);
        // Character keys have type C and number keys type N. The expected record numbers are a, b,
        // C (2, 1, 3) for Kod and Poradi 1, 2, 3 (2, 3, 1) for Poradi.
        EXPECT_EQ(tag.keyType, tag.name == "Kod" ? 'C' : 'N');
        if (tag.keys.empty()) continue;
        ASSERT_EQ(tag.keys.size(), 3u);
        std::vector<uint32_t> recnos;
        for (const auto& k : tag.keys) recnos.push_back(k.recno);
        EXPECT_EQ(recnos, tag.name == "Kod" ? (std::vector<uint32_t>{2, 1, 3})
                                            : (std::vector<uint32_t>{2, 3, 1}));
    }
}

TEST_F(IndexTest, EqualKeysAreStoredInRecordOrder) {
    dbf::TDbf t;
    std::vector<Row> rows;
    // Records 1, 4, ..., 40 (the 14 where (r - 1) % 3 == 0) hold a and the rest hold b; every
    // Poradi is 7.
    for (int i = 0; i < 40; ++i) rows.push_back({i % 3 == 0 ? "a" : "b", 7, 0});
    MakeGoods(t, "Goods", rows);
    t.AddIndexes({{"Kod", "Kod", {}}, {"Poradi", "Poradi", {}}});
    t.Close();
    for (const auto& tag : dbf::mdx::readMdxTags(Path("Goods.mdx"))) {
        SCOPED_TRACE(tag.name);
        std::vector<uint32_t> expected;
        // Poradi keys are all equal, so they must be in plain record order 1..40. Kod lists the a
        // records in record order, then the b records in record order.
        for (uint32_t r = 1; r <= 40; ++r)
            if (tag.name == "Poradi" || (r - 1) % 3 == 0) expected.push_back(r);
        for (uint32_t r = 1; r <= 40 && tag.name == "Kod"; ++r)
            if ((r - 1) % 3 != 0) expected.push_back(r);
        std::vector<uint32_t> recnos;
        for (const auto& key : tag.keys) recnos.push_back(key.recno);
        EXPECT_EQ(recnos, expected);
    }
}

// The .mdx file as it is on disk: its bytes and the inode that a replacement would change.
struct IndexFileState {
    std::string bytes;
    ino_t inode = 0;
    bool operator==(const IndexFileState&) const = default;
};

IndexFileState StateOf(const std::string& path) {
    struct stat info {};
    // A failed stat is recorded as a test failure, and the state is still returned for the
    // comparison.
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return {ReadBytes(path), info.st_ino};
}

// The three tags the tests below add, compare and ask UseIndexFileIfCurrent about.
const std::vector<dbf::TDbfIndexDef> kGoodsTags = {
    {"IDFirmyPoradi", "Str(IDFirmy)+';'+Str(Poradi)", {kCI}},
    {"Kod", "Kod", {kCI}},
    {"Poradi", "Poradi", {}},
};

// The keys' order comes from the active tag's order when that shows every record, from a
// check when the records are in key order already, and from a sort otherwise: the index file
// is the same every way.
TEST_F(IndexTest, TheIndexFileIsTheSameWhateverTheTableShowsAtClose) {
    // The index file holds dates, so the clock is pinned to make the files of all cases match byte
    // for byte.
    sysutils::SetClock([] { return sysutils::EncodeDate(2026, 5, 4); });
    // Poradi in record order; Kod with blanks, equal keys and case; IDFirmyPoradi mixed.
    std::vector<Row> rows;
    // Kod is blank for every 11th row and otherwise b or B plus i % 7. Poradi (i - 5) rises in
    // record order, and IDFirmy is (i * 7) % 4.
    for (int i = 0; i < 300; ++i)
        rows.push_back({i % 11 == 0 ? "" : (i % 2 ? "b" : "B") + std::to_string(i % 7), i - 5, 0,
                        (i * 7) % 4});
    struct Case {
        const char* name;
        const char* indexName;
        bool filtered;
    } cases[] = {
        {"Reference", "", false},      {"ActiveKod", "Kod", false},
        {"ActivePoradi", "Poradi", false}, {"ActiveFirmy", "IDFirmyPoradi", false},
        {"Filtered", "Kod", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes into its own folder. Reference, which has no active tag, comes first
        // and is what the others are compared with.
        std::filesystem::create_directory(Path(c.name));
        dbf::TDbf t;
        t.SetFilePath(Path(c.name));
        t.SetTableName("Goods");
        DefineGoods(t);
        t.CreateTable();
        t.Open();
        t.SetSyncOnPost(false);
        t.AddIndexes(kGoodsTags);
        t.SetIndexName(c.indexName);
        // In the Filtered case the filter hides the IDFirmy 2 rows, yet the index file must still
        // hold every record.
        t.SetFilter("IDFirmy <> 2");
        t.SetFiltered(c.filtered);
        for (const Row& r : rows) AppendRow(t, r);
        t.Last();
        t.Close();
        if (std::string(c.name) != "Reference") {
            EXPECT_EQ(ReadBytes(Path(c.name) + "/Goods.mdx"),
                      ReadBytes(Path("Reference/Goods.mdx")));
        }
    }
    sysutils::SetClock({});
}

// A new table filled without syncs gets its index file once, at close, with the bytes that
// writing it at once and again at close gives; until then the table file shows no index in
// use, so a reader (or a start after a crash) opens it as a table without one.
TEST_F(IndexTest, AnUnsyncedFillWritesTheIndexFileOnceAtTheEnd) {
    sysutils::SetClock([] { return sysutils::EncodeDate(2026, 5, 4); });
    for (const char* folder : {"synced", "unsynced", "flushed"}) {
        SCOPED_TRACE(folder);
        // Only the synced folder posts with syncing on. The other two differ in whether Flush is
        // called before Close.
        const bool sync = std::string(folder) == "synced";
        const std::string mdx = Path(folder) + "/Goods.mdx";
        dbf::TDbf t;
        OpenNewGoodsIn(t, folder, sync);
        t.AddIndexes(kGoodsTags);
        t.SetIndexName("Kod");
        EXPECT_EQ(std::filesystem::exists(mdx), sync);
        for (int i = 0; i < 30; ++i) AppendRow(t, {std::to_string(i % 4), 30 - i, 0, i % 3});
        if (!sync) {
            EXPECT_FALSE(std::filesystem::exists(mdx));
            // Until the index file is written, byte 28 stays zero, and a second reader opens the
            // table with no tags.
            EXPECT_EQ(ReadBytes(Path(folder) + "/Goods.dbf")[28], '\0');
            dbf::TDbf reader;
            reader.SetTableName(Path(folder) + "/Goods.dbf");
            reader.Open();
            EXPECT_TRUE(reader.IndexDefs().empty());
            reader.Close();
        }
        if (std::string(folder) == "flushed") {
            t.Flush();
            EXPECT_TRUE(std::filesystem::exists(mdx)) << "Flush writes it too";
            // Flush writes the index file and sets byte 28 to 1 in the table file.
            EXPECT_EQ(ReadBytes(Path(folder) + "/Goods.dbf")[28], '\1');
        }
        // The tags order the table from memory: Poradi runs 30 down to 1, so the Kod tag still
        // shows 30 first.
        EXPECT_EQ(Column(t, "Poradi").front(), "30") << "the tags work before their file exists";
        t.Close();
        t.Open();
        EXPECT_EQ(t.IndexDefs().size(), kGoodsTags.size());
        t.Close();
    }
    sysutils::SetClock({});
    for (const char* file : {"/Goods.dbf", "/Goods.mdx"}) {
        SCOPED_TRACE(file);
        // The clock was pinned, so all three folders must end with byte-identical table and index
        // files.
        EXPECT_EQ(ReadBytes(Path("unsynced") + file), ReadBytes(Path("synced") + file));
        EXPECT_EQ(ReadBytes(Path("flushed") + file), ReadBytes(Path("synced") + file));
    }
}

TEST_F(IndexTest, AddIndexesGivesTheFileOfTagByTagAdding) {
    const std::vector<Row> rows = {{"b", 3, 0, 2}, {"a", 1, 0, 1}, {"C", 2, 0, 1}};
    dbf::TDbf one;
    MakeGoods(one, "One", rows);
    for (const auto& def : kGoodsTags) one.AddIndex(def.Name, def.Expression, def.Options);
    one.Close();
    dbf::TDbf all;
    MakeGoods(all, "All", rows);
    all.Close();
    // The tag name is set while the table is closed, and AddIndexes activates it once the tag
    // exists.
    all.SetIndexName("Kod");
    all.Open();
    all.AddIndexes(kGoodsTags);
    EXPECT_EQ(Column(all, "Kod"), (V{"a", "b", "C"})) << "the named tag took effect";
    all.Close();
    EXPECT_EQ(ReadBytes(Path("All.dbf"))[28], '\x01');

    // Reduces each tag to its name, expression, case flag and record order, so the two files are
    // compared on those alone.
    auto read = [](const std::string& path) {
        std::vector<std::string> out;
        for (const auto& tag : dbf::mdx::readMdxTags(path)) {
            std::string line =
                tag.name + "=" + tag.expression + (tag.caseInsensitive ? " ci:" : ":");
            for (const auto& key : tag.keys) line += " " + std::to_string(key.recno);
            out.push_back(line);
        }
        return out;
    };
    EXPECT_EQ(read(Path("All.mdx")), read(Path("One.mdx")));
    EXPECT_EQ(read(Path("All.mdx")).size(), 3u);
}

TEST_F(IndexTest, AddIndexesWithABadTagChangesNothing) {
    dbf::TDbf t;
    MakeGoods(t, "Goods", {{"b", 2, 0}, {"a", 1, 0}});
    t.AddIndex("Kod", "Kod");
    const IndexFileState before = StateOf(Path("Goods.mdx"));
    // The second tag of each call is bad (an unknown field, then a name with a space). The first
    // is not kept either: only the original tag remains, and the index file keeps its bytes and
    // inode.
    EXPECT_THROW(t.AddIndexes({{"Poradi", "Poradi", {}}, {"Spatny", "Neni", {}}}),
                 dbf::EIndexError);
    EXPECT_THROW(t.AddIndexes({{"Poradi", "Poradi", {}}, {"spatne jmeno", "Kod", {}}}),
                 dbf::EIndexError);
    ASSERT_EQ(t.IndexDefs().size(), 1u);
    EXPECT_EQ(StateOf(Path("Goods.mdx")), before);
}

// A start finds the index file as the last run left it: the rebuilt tags are the same, and the
// file is neither rewritten nor replaced.
TEST_F(IndexTest, ACurrentIndexFileIsUsedAsItIs) {
    dbf::TDbf t;
    MakeGoods(t, "Goods", {{"b", 3, 0, 2}, {"a", 1, 0, 1}, {"C", 2, 0, 1}});
    t.AddIndexes(kGoodsTags);
    t.Close();
    const IndexFileState before = StateOf(Path("Goods.mdx"));
    const std::string table = ReadBytes(Path("Goods.dbf"));

    t.Open();
    // The file matches the tags asked for, so it is adopted. IndexDefs then reports the full
    // 13-character name given here.
    ASSERT_TRUE(t.UseIndexFileIfCurrent(kGoodsTags));
    EXPECT_EQ(t.IndexDefs()[0].Name, "IDFirmyPoradi") << "the names as given, not as stored";
    t.SetIndexName("IDFirmyPoradi");
    EXPECT_EQ(Column(t, "Kod"), (V{"a", "C", "b"}));
    t.Close();
    // Closing after adopting the file rewrites neither the index file nor the table file.
    EXPECT_EQ(StateOf(Path("Goods.mdx")), before);
    EXPECT_EQ(ReadBytes(Path("Goods.dbf")), table);
}

TEST_F(IndexTest, AnIndexFileOfAnotherDayStillCounts) {
    dbf::TDbf t;
    MakeGoods(t, "Goods", {{"b", 3, 0}, {"a", 1, 0}});
    t.AddIndexes(kGoodsTags);
    t.Close();
    int year = 0, month = 0, day = 0;
    sysutils::DecodeDate(sysutils::Date(), year, month, day);
    // Today's date as stored: year - 1900, month, day, one byte each.
    const std::string today{static_cast<char>(year - 1900), static_cast<char>(month),
                            static_cast<char>(day)};
    std::string mdx = ReadBytes(Path("Goods.mdx"));
    int dates = 0;
    // Every occurrence of today's date in the file is replaced; the search resumes 3 bytes on so a
    // replaced date is not found again.
    for (size_t at = mdx.find(today); at != std::string::npos; at = mdx.find(today, at + 3)) {
        mdx.replace(at, 3, std::string("\x5f\x02\x1c", 3));  // 28/02/1995
        ++dates;
    }
    EXPECT_EQ(dates, 2 + 3) << "created, updated and one date per tag";
    WriteBytes(Path("Goods.mdx"), mdx);
    t.Open();
    // The dates differ, but the file is still adopted and left exactly as written.
    EXPECT_TRUE(t.UseIndexFileIfCurrent(kGoodsTags));
    t.Close();
    EXPECT_EQ(ReadBytes(Path("Goods.mdx")), mdx);
}

// A table file changed behind its index: the index file counts as current only while it holds
// the keys a rebuild from the changed records gives, and a current one is left as it is. The
// engine's stamp in the file tells it from the fields the tags read, so a key field rewritten
// with the same value makes a rebuild too.
TEST_F(IndexTest, AnIndexFileCountsAsCurrentOnlyWhileItsKeysFitTheRecords) {
    struct Case {
        const char* what;
        const char* field;  // the field changed in record 2, or "" for its deleted flag
        const char* bytes;
        bool sameKeys;      // a rebuild gives the keys the file holds
        bool current;
    };
    const Case cases[] = {
        {"a key text", "Kod", "z", false, false},
        {"a number in a joined key", "IDFirmy", "     9", false, false},
        {"a number key", "Poradi", "     7", false, false},
        {"a number key written otherwise, same value", "Poradi", "1     ", true, false},
        {"a field no tag reads", "Cena", "       99.00", true, true},
        {"another field no tag reads", "Nazev", "Jine", true, true},
        {"the record marked deleted", "", "*", true, true},
    };
    const auto keysOf = [this](const std::string& table) {
        std::vector<std::pair<std::string, uint32_t>> keys;
        for (const auto& tag : dbf::mdx::readMdxTags(Path(table + ".mdx")))
            for (const auto& key : tag.keys) keys.emplace_back(tag.name + key.key, key.recno);
        return keys;
    };
    // Each case starts from fresh files and changes only the second record.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* file : {"Goods.dbf", "Goods.mdx", "Fresh.dbf", "Fresh.mdx"})
            std::filesystem::remove(Path(file));
        dbf::TDbf t;
        MakeGoods(t, "Goods", {{"b", 3, 0, 2, "Pivo"}, {"a", 1, 0, 1, "Voda"}, {"C", 2, 0, 1}});
        t.AddIndexes(kGoodsTags);
        // Offset 0 is the deletion flag; otherwise the field's own offset within the record.
        const size_t at =
            c.field[0] == '\0' ? 0 : static_cast<size_t>(t.FieldByName(c.field).Offset());
        t.Close();
        std::string table = ReadBytes(Path("Goods.dbf"));
        // The header length (bytes 8-9) and record length (bytes 10-11) are read little-endian, so
        // header + length + at lands in the second record.
        const size_t header = static_cast<unsigned char>(table[8]) |
                              static_cast<unsigned char>(table[9]) << 8;
        const size_t length = static_cast<unsigned char>(table[10]) |
                              static_cast<unsigned char>(table[11]) << 8;
        const std::string bytes = c.bytes;
        table.replace(header + length + at, bytes.size(), bytes);
        WriteBytes(Path("Goods.dbf"), table);
        // With the index flag cleared, Fresh opens without an index, and its AddIndexes rebuilds
        // the keys from the changed records. Comparing those keys with the stored ones checks each
        // case's sameKeys value.
        table[28] = 0;  // the same records without an index file, indexed afresh
        WriteBytes(Path("Fresh.dbf"), table);
        dbf::TDbf fresh;
        fresh.SetFilePath(dir_);
        fresh.SetTableName("Fresh");
        fresh.Open();
        fresh.AddIndexes(kGoodsTags);
        fresh.Close();
        ASSERT_EQ(keysOf("Fresh") == keysOf("Goods"), c.sameKeys) << "the case itself";

        const IndexFileState before = StateOf(Path("Goods.mdx"));
        t.Open();
        EXPECT_EQ(t.UseIndexFileIfCurrent(kGoodsTags), c.current);
        t.Close();
        // The index file is left as it was, whether or not it counted as current.
        EXPECT_EQ(StateOf(Path("Goods.mdx")), before);
    }
}

// Equal keys go in record order: a file that holds them the other way round is not current.
TEST_F(IndexTest, AnIndexFileWithEqualKeysOutOfRecordOrderIsNotUsed) {
    const std::vector<dbf::TDbfIndexDef> byCode = {{"Kod", "Kod", {kCI}}};
    dbf::TDbf t;
    MakeGoods(t, "Goods", {{"a", 1, 0}, {"A", 2, 0}});
    t.AddIndexes(byCode);
    t.Close();
    std::string mdx = ReadBytes(Path("Goods.mdx"));
    // Kod is 10 wide and the tag is case-insensitive, so a and A both give the key A followed by 9
    // blanks.
    const std::string key = "A" + std::string(9, ' ');
    const size_t first = mdx.find(key);
    ASSERT_NE(first, std::string::npos);
    const size_t second = mdx.find(key, first + 1);
    ASSERT_NE(second, std::string::npos);
    // Swaps the 4 bytes before each of the two keys, so the equal keys point at their records in
    // reverse record order.
    std::swap_ranges(mdx.begin() + static_cast<std::ptrdiff_t>(first - 4),
                     mdx.begin() + static_cast<std::ptrdiff_t>(first),
                     mdx.begin() + static_cast<std::ptrdiff_t>(second - 4));
    WriteBytes(Path("Goods.mdx"), mdx);

    t.Open();
    EXPECT_FALSE(t.UseIndexFileIfCurrent(byCode));
    t.Close();
    EXPECT_EQ(ReadBytes(Path("Goods.mdx")), mdx);
}

// Anything that makes the file differ from the tags asked for leaves the table as it was
// opened; the file stays too, for the caller to rebuild.
TEST_F(IndexTest, AnIndexFileThatDiffersIsNotUsed) {
    struct Case {
        const char* what;
        bool openFirst;  // the change would keep the table from opening
        std::function<void()> change;
        std::vector<dbf::TDbfIndexDef> asked;
    };
    // A copy of kGoodsTags with the options of tag i replaced.
    auto withOptions = [](size_t i, dbf::TIndexOptions options) {
        auto tags = kGoodsTags;
        tags[i].Options = std::move(options);
        return tags;
    };
    // Writes flag as byte 28, the table file's production-index flag.
    auto setFlag = [this](char flag) {
        std::string b = ReadBytes(Path("Goods.dbf"));
        b[28] = flag;
        WriteBytes(Path("Goods.dbf"), b);
    };
    auto appendBehindTheIndex = [this, setFlag] {
        setFlag(0);  // another writer of the table that does not know its index
        dbf::TDbf other;
        other.SetFilePath(dir_);
        other.SetTableName("Goods");
        other.Open();
        AppendRow(other, {"d", 0, 0});
        other.Close();
        // The index flag is set again, so the table claims an index that lacks record 4.
        setFlag(1);
    };
    auto damageAKey = [this] {
        std::string mdx = ReadBytes(Path("Goods.mdx"));
        // The tag is case-insensitive, so record b is stored under B followed by 9 blanks.
        const size_t at = mdx.find("B" + std::string(9, ' '));  // a key of the tag Kod
        ASSERT_NE(at, std::string::npos);
        mdx[at] = 'X';
        WriteBytes(Path("Goods.mdx"), mdx);
    };
    // The keys stay in order, each pointing at the other's record.
    auto swapTwoRecords = [this] {
        std::string mdx = ReadBytes(Path("Goods.mdx"));
        const size_t a = mdx.find("A" + std::string(9, ' '));
        const size_t b = mdx.find("B" + std::string(9, ' '));
        ASSERT_NE(a, std::string::npos);
        ASSERT_NE(b, std::string::npos);
        std::swap_ranges(mdx.begin() + static_cast<std::ptrdiff_t>(a - 4),
                         mdx.begin() + static_cast<std::ptrdiff_t>(a),
                         mdx.begin() + static_cast<std::ptrdiff_t>(b - 4));
        WriteBytes(Path("Goods.mdx"), mdx);
    };
    const Case cases[] = {
        {"a record the index does not know", false, appendBehindTheIndex, kGoodsTags},
        {"a key changed in the file", false, damageAKey, kGoodsTags},
        {"two records swapped in the file", false, swapTwoRecords, kGoodsTags},
        {"another expression", false, nullptr,
         {kGoodsTags[0], kGoodsTags[1], {"Poradi", "Str(Poradi)", {}}}},
        {"other options", false, nullptr, withOptions(1, {})},
        {"a tag fewer", false, nullptr, {kGoodsTags[0], kGoodsTags[1]}},
        {"a tag more", false, nullptr,
         {kGoodsTags[0], kGoodsTags[1], kGoodsTags[2], {"Nazev", "Nazev", {}}}},
        {"another order", false, nullptr, {kGoodsTags[1], kGoodsTags[0], kGoodsTags[2]}},
        {"the file gone", true, [this] { std::filesystem::remove(Path("Goods.mdx")); },
         kGoodsTags},
        {"the file cut short", true,
         [this] { WriteBytes(Path("Goods.mdx"), ReadBytes(Path("Goods.mdx")).substr(0, 2048)); },
         kGoodsTags},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Path("Goods.dbf"));
        std::filesystem::remove(Path("Goods.mdx"));
        dbf::TDbf t;
        MakeGoods(t, "Goods", {{"b", 3, 0, 2}, {"a", 1, 0, 1}, {"C", 2, 0, 1}});
        t.AddIndexes(kGoodsTags);
        t.Close();
        // Removing or truncating the index file would keep the table from opening, so those cases
        // open it before the change.
        if (c.openFirst) t.Open();
        if (c.change) c.change();
        if (!t.Active()) t.Open();
        // IndexDefs is copied before the call, so a refused file can be shown to leave the tags as
        // they were.
        const auto defs = t.IndexDefs();
        const bool present = std::filesystem::exists(Path("Goods.mdx"));
        const IndexFileState before = present ? StateOf(Path("Goods.mdx")) : IndexFileState{};
        EXPECT_FALSE(t.UseIndexFileIfCurrent(c.asked));
        ASSERT_EQ(t.IndexDefs().size(), defs.size());
        for (size_t i = 0; i < defs.size(); ++i) EXPECT_EQ(t.IndexDefs()[i].Name, defs[i].Name);
        t.Close();
        // When the index file still exists it keeps its bytes and inode, and is left for the
        // caller to rebuild.
        if (present) {
            EXPECT_EQ(StateOf(Path("Goods.mdx")), before);
        }
    }
}

}  // namespace
}  // namespace dbftest
