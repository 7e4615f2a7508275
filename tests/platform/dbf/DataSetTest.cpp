// The dataset model: moving, editing, the order of events, bookmarks and attached controls.
#include "DbfFixture.h"

namespace dbftest {
namespace {

using S = dbf::TDataSetState;
using V = std::vector<std::string>;

// Every test starts from a table of three records, A, B and C; t stays open for the whole test.
class DataSetTest : public DbfTest {
  protected:
    void SetUp() override {
        DbfTest::SetUp();
        MakeGoods(t, "Goods", {{"A", 1, 1}, {"B", 2, 2}, {"C", 3, 3}});
    }
    std::string Kod() { return t.FieldByName("Kod").AsString(); }
    dbf::TDbf t;
};

// Prior on the first record and Next past the last move nowhere but set Bof or Eof. MoveBy returns
// the steps actually taken: from B, +5 moves 1 to C, then −10 moves −2 to A.
TEST_F(DataSetTest, MovingSetsBofAndEof) {
    t.First();
    EXPECT_TRUE(t.Bof());
    EXPECT_FALSE(t.Eof());
    EXPECT_EQ(Kod(), "A");
    t.Prior();
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(Kod(), "A");
    t.Next();
    EXPECT_FALSE(t.Bof());
    EXPECT_EQ(t.RecNo(), 2);
    t.Next();
    EXPECT_FALSE(t.Eof());
    t.Next();
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(Kod(), "C") << "stays on the last record";
    t.Last();
    EXPECT_TRUE(t.Eof());
    t.Prior();
    EXPECT_FALSE(t.Eof());
    EXPECT_EQ(Kod(), "B");
    EXPECT_EQ(t.MoveBy(5), 1);
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.MoveBy(-10), -2);
    EXPECT_TRUE(t.Bof());
    t.SetRecNo(2);
    EXPECT_EQ(Kod(), "B");
    EXPECT_EQ(t.PhysicalRecNo(), 2u);
}

TEST_F(DataSetTest, EmptyTableIsBofAndEofAndEditInserts) {
    // A filter that no record matches gives an empty dataset with RecNo 0 and an empty field
    // value.
    t.SetFilter("Kod = \"none\"");
    t.SetFiltered(true);
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_TRUE(t.Bof());
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.RecNo(), 0);
    EXPECT_EQ(Kod(), "");
    EXPECT_THROW(t.Delete(), dbf::EDbfError);
    // On an empty dataset Edit goes into insert state instead of edit.
    t.Edit();
    EXPECT_EQ(t.State(), S::dsInsert);
}

TEST_F(DataSetTest, EventsRunInTheClassLibrarysOrder) {
    std::vector<std::string> log;
    t.AfterInsert = [&](dbf::TDbf& ds) {
        log.push_back("AfterInsert state=" + std::to_string(static_cast<int>(ds.State())));
    };
    t.BeforeEdit = [&](dbf::TDbf& ds) {
        log.push_back("BeforeEdit state=" + std::to_string(static_cast<int>(ds.State())) +
                      " Kod=" + ds.FieldByName("Kod").AsString());
    };
    t.BeforePost = [&](dbf::TDbf& ds) {
        log.push_back("BeforePost Kod=" + ds.FieldByName("Kod").AsString());
    };
    t.AfterPost = [&](dbf::TDbf& ds) {
        log.push_back("AfterPost state=" + std::to_string(static_cast<int>(ds.State())) +
                      " count=" + std::to_string(ds.RecordCount()));
    };
    t.Append();
    t.FieldByName("Kod").SetAsString("D");
    t.Post();
    t.First();
    t.Edit();
    t.Edit();  // already editing: no second BeforeEdit
    t.FieldByName("Kod").SetAsString("A2");
    t.Next();  // a move posts the edit
    t.Edit();
    t.Cancel();
    // In this log, 3 is the state inside AfterInsert and 1 the state after each Post. The first
    // post raises the count to 4, and Cancel adds no entry because no cancel handler is set.
    EXPECT_EQ(log, (V{"AfterInsert state=3", "BeforePost Kod=D", "AfterPost state=1 count=4",
                      "BeforeEdit state=1 Kod=A", "BeforePost Kod=A2", "AfterPost state=1 count=4",
                      "BeforeEdit state=1 Kod=B"}));
}

TEST_F(DataSetTest, BeforePostMayChangeTheRecord) {
    // BeforePost runs before the write, so the doubled 10 and not the typed 5 is what the reopened
    // file holds.
    t.BeforePost = [](dbf::TDbf& ds) {
        ds.FieldByName("Cena").SetAsFloat(ds.FieldByName("Cena").AsFloat() * 2);
    };
    t.Edit();
    t.FieldByName("Cena").SetAsFloat(5);
    t.Post();
    t.Close();
    t.Open();
    EXPECT_EQ(t.FieldByName("Cena").AsFloat(), 10.0);
}

TEST_F(DataSetTest, ErrorInBeforePostOrBeforeEditStopsTheOperation) {
    t.BeforePost = [](dbf::TDbf&) { throw sysutils::Exception("refused"); };
    t.Edit();
    t.FieldByName("Kod").SetAsString("X");
    EXPECT_THROW(t.Post(), sysutils::Exception);
    // After the refused Post, Cancel still brings back the stored "A".
    EXPECT_EQ(t.State(), S::dsEdit) << "the edit stays open";
    t.BeforePost = nullptr;
    t.Cancel();
    EXPECT_EQ(Kod(), "A");
    t.BeforeEdit = [](dbf::TDbf&) { throw sysutils::Exception("closed document"); };
    EXPECT_THROW(t.Edit(), sysutils::Exception);
    EXPECT_EQ(t.State(), S::dsBrowse);
}

TEST_F(DataSetTest, CancelInsideAfterInsertDropsTheNewRecord) {
    t.Next();
    // Calling Cancel inside AfterInsert drops the new record before it reaches the file and
    // returns to B.
    t.AfterInsert = [](dbf::TDbf& ds) { ds.Cancel(); };
    t.Append();
    EXPECT_EQ(t.State(), S::dsBrowse);
    EXPECT_EQ(Kod(), "B") << "back on the record current before";
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(t.PhysicalRecordCount(), 3);
}

TEST_F(DataSetTest, UnmodifiedInsertIsDroppedByAMove) {
    // An appended record that has not been posted has RecNo 4 but is not counted, and moving away
    // drops it.
    t.Append();
    EXPECT_EQ(t.RecNo(), 4) << "the new record's place, after the last";
    EXPECT_EQ(t.RecordCount(), 3);
    t.First();
    EXPECT_EQ(t.State(), S::dsBrowse);
    EXPECT_EQ(t.PhysicalRecordCount(), 3);
    t.Insert();
    t.FieldByName("Kod").SetAsString("I");
    // CheckBrowseMode posts the modified insert; the record goes at the end, although Insert was
    // called on the first record.
    t.CheckBrowseMode();
    EXPECT_EQ(Column(t, "Kod"), (V{"A", "B", "C", "I"})) << "a new record goes to the end";
}

TEST_F(DataSetTest, BookmarksReturnToTheirRecord) {
    t.Next();
    // The bookmark stays on B through an append. Once a filter hides B it is invalid and
    // GotoBookmark throws. FreeBookmark resets it to empty.
    dbf::TBookmark mark = t.GetBookmark();
    EXPECT_TRUE(t.BookmarkValid(mark));
    t.Last();
    AppendRow(t, {"D", 4, 4});
    t.GotoBookmark(mark);
    EXPECT_EQ(Kod(), "B");
    t.SetFilter("Kod <> \"B\"");
    t.SetFiltered(true);
    EXPECT_FALSE(t.BookmarkValid(mark));
    EXPECT_THROW(t.GotoBookmark(mark), dbf::EDbfError);
    t.FreeBookmark(mark);
    EXPECT_FALSE(mark);
    EXPECT_FALSE(t.BookmarkValid(mark));
}

// Records what a control attached to a data source is told.
class Recorder : public dbf::TDataLink {
  public:
    void ActiveChanged() override { events.push_back("active"); }
    void DataSetChanged() override { events.push_back("changed"); }
    void DataSetScrolled() override { events.push_back("scrolled"); }
    // A null field means the whole record changed and is logged as "*".
    void RecordChanged(dbf::TField* f) override {
        events.push_back("record " + (f ? f->FieldName() : std::string("*")));
    }
    void StateChanged() override {
        events.push_back("state " + std::to_string(static_cast<int>(DataSet()->State())));
    }
    // Writes the pending text into Kod once and clears it, so a later UpdateData does not write it
    // again.
    void UpdateData() override {
        events.push_back("update");
        if (pending.empty()) return;
        DataSet()->FieldByName("Kod").SetAsString(pending);
        pending.clear();
    }
    std::vector<std::string> events;
    std::string pending;
};

TEST_F(DataSetTest, ControlsHearOfMovesEditsAndStates) {
    dbf::TDataSource source(&t);
    Recorder grid;
    grid.SetDataSource(&source);
    t.Next();
    t.Edit();
    grid.pending = "typed";  // an edit the control has not written yet
    t.Post();
    EXPECT_EQ(grid.events,
              (V{"scrolled", "state 2", "record *", "update", "record Kod", "state 1", "changed"}));
    EXPECT_EQ(Kod(), "typed");
    grid.events.clear();
    t.Close();
    // Closing sends only the active change, and the source then reports the inactive state.
    EXPECT_EQ(grid.events, (V{"active"}));
    EXPECT_EQ(source.State(), S::dsInactive);
}

TEST_F(DataSetTest, DisabledControlsHearOneChangeWhenEnabled) {
    dbf::TDataSource source(&t);
    Recorder grid;
    grid.SetDataSource(&source);
    // Disabling is counted: two disables need two enables, and only the last enable sends one
    // "changed" for everything done in between.
    t.DisableControls();
    t.DisableControls();
    for (int i = 0; i < 5; ++i) AppendRow(t, {"N", i, 0});
    t.First();
    t.EnableControls();
    EXPECT_TRUE(grid.events.empty());
    EXPECT_TRUE(t.ControlsDisabled());
    t.EnableControls();
    EXPECT_EQ(grid.events, (V{"changed"}));
    EXPECT_FALSE(t.ControlsDisabled());
}

TEST_F(DataSetTest, DestroyedDataSourceLeavesItsLinksDetached) {
    Recorder grid;
    {
        // The source is destroyed at the end of this block. Its link must be detached, so moving t
        // afterwards reaches no destroyed source.
        dbf::TDataSource source(&t);
        grid.SetDataSource(&source);
    }
    EXPECT_EQ(grid.DataSource(), nullptr);
    EXPECT_NO_THROW(t.Next());
}

}  // namespace
}  // namespace dbftest
