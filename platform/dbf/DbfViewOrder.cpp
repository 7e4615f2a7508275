// The visible records in the order of the active tag (or of the file), and the cursor kept on one
// of them.
#include <algorithm>

#include "platform/dbf/DbfImpl.h"

namespace dbf {

// Equal keys fall back to record number, which gives a total order that matches Less; a view
// already in order is not sorted again.
void SortByKey(std::vector<uint32_t>& records, const std::vector<std::string>& keys) {
    const auto less = [&keys](uint32_t a, uint32_t b) {
        const int c = keys[a].compare(keys[b]);
        return c < 0 || (c == 0 && a < b);
    };
    if (!std::is_sorted(records.begin(), records.end(), less))
        std::sort(records.begin(), records.end(), less);
}

// Deleted records are never visible; any other record is visible unless a filter rejects it.
bool TDbf::Impl::Visible(uint32_t r) const {
    const char* rec = Record(r);
    if (rec[0] == format::kDeletedFlag) return false;
    return !filter || filter->Matches(rec);
}

// The same order as SortByKey (active tag's key, then record number), which LowerBound and
// ViewInsert depend on; with no active tag this is file order.
bool TDbf::Impl::Less(uint32_t a, uint32_t b) const {
    if (activeTag >= 0) {
        const auto& keys = tags[static_cast<size_t>(activeTag)].keys;
        int c = keys[a].compare(keys[b]);
        if (c != 0) return c < 0;
    }
    return a < b;
}

// view is rebuilt only when viewValid is false; although this method is const, it fills the view,
// sorting it by the active tag's keys and building those keys first if needed.
void TDbf::Impl::EnsureView() const {
    if (viewValid) return;
    view.clear();
    view.reserve(count);
    for (uint32_t r = 0; r < count; ++r)
        if (Visible(r)) view.push_back(r);
    if (activeTag >= 0) {
        const Tag& tag = tags[static_cast<size_t>(activeTag)];
        EnsureKeys(tag);
        SortByKey(view, tag.keys);
    }
    viewValid = true;
}

size_t TDbf::Impl::LowerBound(uint32_t r) const {
    EnsureView();
    return static_cast<size_t>(
        std::lower_bound(view.begin(), view.end(), r,
                         [this](uint32_t a, uint32_t b) { return Less(a, b); }) -
        view.begin());
}

// The position last found is tried first, then a binary search; -1 when the record is not in the
// view.
int TDbf::Impl::PositionOf(uint32_t r) const {
    EnsureView();
    if (posHint < view.size() && view[posHint] == r) return static_cast<int>(posHint);
    size_t at = LowerBound(r);
    if (at >= view.size() || view[at] != r) return -1;
    posHint = at;
    return static_cast<int>(at);
}

void TDbf::Impl::ViewRemove(uint32_t r) {
    if (!viewValid) return;
    int at = PositionOf(r);
    if (at >= 0) view.erase(view.begin() + at);
}

// Does nothing when the view is not built, since the next EnsureView builds it with the record in
// place.
void TDbf::Impl::ViewInsert(uint32_t r) {
    if (!viewValid || !Visible(r)) return;
    // Where the record is most likely to go: after the last one (an append in order), or
    // back where it was (an edit that kept its key); otherwise the search.
    size_t at;
    // p fits when the record sorts after the entry before p and before the entry at p.
    const auto fitsAt = [&](size_t p) {
        return (p == 0 || Less(view[p - 1], r)) && (p == view.size() || Less(r, view[p]));
    };
    if (fitsAt(view.size()))
        at = view.size();
    else if (posHint < view.size() && fitsAt(posHint))
        at = posHint;
    else
        at = LowerBound(r);
    // A record already present is not added twice.
    if (at < view.size() && view[at] == r) return;
    view.insert(view.begin() + static_cast<std::ptrdiff_t>(at), r);
    posHint = at;
}

// The cursor stays on a record that is still visible; otherwise it moves to where that record
// would sort, or to the last record with eof set when it sorts past them all.
void TDbf::Impl::Resync() {
    bof = eof = false;
    if (cur >= 0 && static_cast<uint32_t>(cur) < count && Visible(static_cast<uint32_t>(cur)))
        return;
    EnsureView();
    if (view.empty()) {
        cur = -1;
        bof = eof = true;
        return;
    }
    size_t at = cur >= 0 ? LowerBound(static_cast<uint32_t>(cur)) : 0;
    if (at >= view.size()) {
        at = view.size() - 1;
        eof = true;
    }
    cur = view[at];
    posHint = at;
}

void TDbf::Impl::GoFirst() {
    // Without a built view or an active tag, a scan in file order finds the first visible record
    // without building the view.
    if (!viewValid && activeTag < 0) {
        // In file order the first visible record needs no view.
        for (uint32_t r = 0; r < count; ++r) {
            if (Visible(r)) {
                cur = r;
                bof = true;
                eof = false;
                return;
            }
        }
        cur = -1;
        bof = eof = true;
        return;
    }
    EnsureView();
    cur = view.empty() ? -1 : static_cast<int64_t>(view.front());
    posHint = 0;
    bof = true;
    eof = view.empty();
}

}  // namespace dbf
