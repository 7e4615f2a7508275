// The cursor over the visible records: a long random walk of moves, edits, deletes, appends,
// index and filter changes, checked at every step against a model of the table.
#include <algorithm>
#include <random>

#include "DbfFixture.h"

namespace dbftest {
namespace {

// What the table holds and shows, worked out from the rows alone.
struct Model {
    // One row as the model sees it; the three values are the columns Append writes.
    struct Rec {
        std::string kod;
        int poradi = 0;
        int idFirmy = 0;
        bool deleted = false;
    };
    // recs is indexed by physical record number minus one. Deleted rows stay in place so that
    // numbering holds.
    std::vector<Rec> recs;
    // The active index. "" means physical order, and it is also the start, since SetUp chooses no
    // index.
    std::string tag;  // "", "Kod", "Poradi"
    bool filtered = false;  // IDFirmy <> 2

    // A record is visible if it is not deleted and, while the filter is on, its IDFirmy is not 2.
    bool Visible(size_t r) const {
        const Rec& x = recs[r];
        if (x.deleted) return false;
        return !filtered || x.idFirmy != 2;
    }
    // Ties on the key, and the no-index case, fall back to physical order. The Kod index ignores
    // case, but every code generated is upper case, so a plain comparison gives the same order.
    bool Less(size_t a, size_t b) const {
        if (tag == "Kod" && recs[a].kod != recs[b].kod) return recs[a].kod < recs[b].kod;
        if (tag == "Poradi" && recs[a].poradi != recs[b].poradi)
            return recs[a].poradi < recs[b].poradi;
        return a < b;
    }
    std::vector<size_t> Order() const {
        std::vector<size_t> order;
        for (size_t r = 0; r < recs.size(); ++r)
            if (Visible(r)) order.push_back(r);
        std::sort(order.begin(), order.end(), [this](size_t a, size_t b) { return Less(a, b); });
        return order;
    }
    // Where the cursor lands when its record is no longer visible: the first visible record
    // after it in the order, or the last one.
    int64_t Nearest(size_t r) const {
        const std::vector<size_t> order = Order();
        if (order.empty()) return -1;
        const auto at = std::find_if(order.begin(), order.end(),
                                     [&](size_t x) { return !Less(x, r); });
        return at == order.end() ? static_cast<int64_t>(order.back())
                                 : static_cast<int64_t>(*at);
    }
};

class NavigationTest : public DbfTest {
  protected:
    void SetUp() override {
        DbfTest::SetUp();
        MakeGoods(t, "Obaly", {});
        t.SetSyncOnPost(false);
        t.AddIndex("Kod", "Kod", {dbf::TIndexOption::ixCaseInsensitive});
        t.AddIndex("Poradi", "Poradi");
    }

    // Codes come from 8 values, Poradi from -3 to 5, and IDFirmy from 1 to 3. About a third of the
    // rows are hidden while the filter is on.
    Model::Rec RandomRec() {
        static const char* const kKody[] = {"A", "A1", "B", "B10", "C", "D", "E7", "F"};
        Model::Rec rec;
        rec.kod = kKody[rng() % 8];
        rec.poradi = static_cast<int>(rng() % 9) - 3;
        rec.idFirmy = static_cast<int>(rng() % 3) + 1;
        return rec;
    }

    void Append(const Model::Rec& rec) {
        AppendRow(t, {rec.kod, rec.poradi, 0, rec.idFirmy});
        m.recs.push_back(rec);
        const size_t r = m.recs.size() - 1;
        // The appended row becomes current if visible. Otherwise the cursor goes where Nearest
        // puts it.
        cur = m.Visible(r) ? static_cast<int64_t>(r) : m.Nearest(r);
    }

    int64_t FirstVisible() const {
        const std::vector<size_t> order = m.Order();
        return order.empty() ? -1 : static_cast<int64_t>(order.front());
    }

    // Gives the 0-based place of cur in the order. If cur is not there it returns order.size(), so
    // callers use it only when cur >= 0.
    int Position() const {
        const std::vector<size_t> order = m.Order();
        const auto at = std::find(order.begin(), order.end(), static_cast<size_t>(cur));
        return static_cast<int>(at - order.begin());
    }

    // The cursor, the position and the count agree with the model.
    void CheckCursor(const std::string& step) {
        SCOPED_TRACE(step);
        const std::vector<size_t> order = m.Order();
        ASSERT_EQ(t.RecordCount(), static_cast<int>(order.size()));
        // PhysicalRecNo counts from 1, while cur is 0-based and -1 when nothing is visible.
        ASSERT_EQ(static_cast<int64_t>(t.PhysicalRecNo()) - 1, cur);
        // RecNo is the 1-based position among visible records, and 0 when there are none.
        ASSERT_EQ(t.RecNo(), cur < 0 ? 0 : Position() + 1);
    }

    // A walk forwards and one backwards show exactly the model's order.
    void CheckWalks() {
        const std::vector<size_t> order = m.Order();
        std::vector<size_t> forwards, backwards;
        for (t.First(); !t.Eof(); t.Next()) forwards.push_back(t.PhysicalRecNo() - 1);
        for (t.Last(); !t.Bof(); t.Prior()) backwards.push_back(t.PhysicalRecNo() - 1);
        std::reverse(backwards.begin(), backwards.end());
        ASSERT_EQ(forwards, order);
        ASSERT_EQ(backwards, order);
        t.First();
        cur = FirstVisible();
    }

    dbf::TDbf t;
    Model m;
    int64_t cur = -1;  // the model's current record
    // A fixed seed makes every run replay the same 4000 steps, so a failing step number can be
    // reproduced.
    std::mt19937 rng{20261216};
};

TEST_F(NavigationTest, RandomWalkAgreesWithTheModel) {
    for (int i = 0; i < 40; ++i) Append(RandomRec());
    t.First();
    cur = FirstVisible();
    CheckCursor("start");

    // Each step draws 0 to 13. Next gets 3 of 14 chances, Prior and Append 2 each, and every other
    // action 1.
    for (int step = 0; step < 4000; ++step) {
        const std::vector<size_t> order = m.Order();
        const int last = static_cast<int>(order.size()) - 1;
        // p is the cursor's place before the step, and 0 when no record is visible.
        const int p = cur < 0 ? 0 : Position();
        std::string what;
        switch (rng() % 14) {
            case 0:
            case 1:
            case 2: {
                what = "Next";
                t.Next();
                if (!order.empty()) {
                    // Next on the last record stays there and sets Eof.
                    cur = static_cast<int64_t>(order[static_cast<size_t>(std::min(p + 1, last))]);
                    ASSERT_EQ(t.Eof(), p == last) << step;
                }
                break;
            }
            case 3:
            case 4: {
                what = "Prior";
                t.Prior();
                if (!order.empty()) {
                    cur = static_cast<int64_t>(order[static_cast<size_t>(std::max(p - 1, 0))]);
                    ASSERT_EQ(t.Bof(), p == 0) << step;
                }
                break;
            }
            case 5: {
                // For example, at p = 2 a move of -5 is clamped to position 0, and MoveBy must
                // return -2, the distance actually moved.
                const int distance = static_cast<int>(rng() % 11) - 5;
                what = "MoveBy " + std::to_string(distance);
                const int moved = t.MoveBy(distance);
                if (!order.empty()) {
                    const int target = std::clamp(p + distance, 0, last);
                    cur = static_cast<int64_t>(order[static_cast<size_t>(target)]);
                    ASSERT_EQ(moved, target - p) << step;
                }
                break;
            }
            case 6: {
                // recNo ranges from 0 to count + 1, so both out-of-range ends are tried. The model
                // clamps them to the first and last record.
                const int recNo = static_cast<int>(rng() % (order.size() + 2));
                what = "SetRecNo " + std::to_string(recNo);
                t.SetRecNo(recNo);
                if (!order.empty())
                    cur = static_cast<int64_t>(
                        order[static_cast<size_t>(std::clamp(recNo, 1, last + 1) - 1)]);
                break;
            }
            case 7: {
                // continue skips the cursor check for this step too, since nothing happened.
                if (order.empty()) continue;
                const size_t r = order[rng() % order.size()];
                what = "GotoBookmark " + std::to_string(r + 1);
                // Bookmarks are physical record numbers counted from 1.
                t.GotoBookmark(dbf::TBookmark{static_cast<uint32_t>(r) + 1});
                cur = static_cast<int64_t>(r);
                break;
            }
            case 8: {
                if (order.empty()) continue;
                what = "Delete";
                t.Delete();
                m.recs[static_cast<size_t>(cur)].deleted = true;
                const std::vector<size_t> after = m.Order();
                // After a delete the cursor keeps its position in the new order, or moves to the
                // last record if it was at the end.
                cur = after.empty()
                          ? -1
                          : static_cast<int64_t>(
                                after[std::min(static_cast<size_t>(p), after.size() - 1)]);
                break;
            }
            case 9:
            case 10: {
                what = "Append";
                Append(RandomRec());
                break;
            }
            case 11: {
                if (order.empty()) continue;
                what = "Edit";
                const Model::Rec rec = RandomRec();
                t.Edit();
                t.FieldByName("Kod").SetAsString(rec.kod);
                t.FieldByName("Poradi").SetAsInteger(rec.poradi);
                t.FieldByName("IDFirmy").SetAsInteger(rec.idFirmy);
                t.Post();
                Model::Rec& x = m.recs[static_cast<size_t>(cur)];
                x.kod = rec.kod;
                x.poradi = rec.poradi;
                x.idFirmy = rec.idFirmy;
                // Under an index the edited row can move in the order. The cursor stays on it
                // while it is visible, otherwise it goes to Nearest by the new key.
                if (!m.Visible(static_cast<size_t>(cur))) cur = m.Nearest(static_cast<size_t>(cur));
                break;
            }
            case 12: {
                static const char* const kTagy[] = {"", "Kod", "Poradi"};
                m.tag = kTagy[rng() % 3];
                what = "SetIndexName " + m.tag;
                // Switching index keeps the current record; only its position changes.
                t.SetIndexName(m.tag);
                break;
            }
            case 13: {
                m.filtered = !m.filtered;
                what = m.filtered ? "filter on" : "filter off";
                t.SetFilter("IDFirmy <> 2");
                t.SetFiltered(m.filtered);
                // Toggling the filter sends the model's cursor to the first visible record.
                cur = FirstVisible();
                break;
            }
        }
        ASSERT_NO_FATAL_FAILURE(CheckCursor(std::to_string(step) + " " + what));
        // Full walks run every 97 steps, starting at step 0, and once more after the loop.
        if (step % 97 == 0) {
            ASSERT_NO_FATAL_FAILURE(CheckWalks());
        }
    }
    ASSERT_NO_FATAL_FAILURE(CheckWalks());
}

}  // namespace
}  // namespace dbftest
