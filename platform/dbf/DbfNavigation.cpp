// Moves over the visible records and the cursor's position among them.
#include <algorithm>

#include "platform/dbf/DbfImpl.h"

namespace dbf {

using S = TDataSetState;

// GoFirst puts the cursor on the first visible record with bof set, or on -1 with both bof and eof
// set when no record is visible.
void TDbf::First() {
    d_->CheckActive();
    d_->WatchFile();
    CheckBrowseMode();
    d_->GoFirst();
    d_->NotifyChanged();
}

void TDbf::Last() {
    Impl& d = *d_;
    d.CheckActive();
    d.WatchFile();
    CheckBrowseMode();
    d.EnsureView();
    // After Last, eof is already true while a record is current, so a following Next reports the
    // end without moving; bof is set only for an empty view.
    d.cur = d.view.empty() ? -1 : static_cast<int64_t>(d.view.back());
    if (!d.view.empty()) d.HintPosition(d.view.size() - 1);
    d.eof = true;
    d.bof = d.view.empty();
    d.NotifyChanged();
}

int TDbf::MoveBy(int distance) {
    Impl& d = *d_;
    d.CheckActive();
    d.WatchFile();
    CheckBrowseMode();
    d.EnsureView();
    if (d.view.empty()) {
        d.bof = d.eof = true;
        return 0;
    }
    // at is the cursor's place in the view; PositionOf gives -1 when the current record is no
    // longer in it, and a table without a current record starts from 0.
    int at = d.cur >= 0 ? d.PositionOf(static_cast<uint32_t>(d.cur)) : 0;
    // Without a current record (the file lost it), a step forward goes to the first record
    // and a step back to the last.
    if (d.cur == Impl::kLostRecord) at = distance > 0 ? -1 : static_cast<int>(d.view.size());
    // A current record that dropped out of the view is placed where it would sort, kept on the
    // last entry: with 5 visible records, one that sorts past them all gives 5, which becomes 4.
    if (at < 0 && d.cur >= 0)
        at = static_cast<int>(
            std::min(d.LowerBound(static_cast<uint32_t>(d.cur)), d.view.size() - 1));
    int last = static_cast<int>(d.view.size()) - 1;
    // Example: at 3, distance 5, 5 records: last is 4, target 4, eof is set, and 1 is returned.
    int target = std::clamp(at + distance, 0, last);
    if (distance > 0 && at + distance > last) d.eof = true;
    if (distance < 0 && at + distance < 0) d.bof = true;
    // The flags on the other end are cleared only by a real move, so a step that hits the edge
    // keeps them.
    if (target != at) {
        if (distance > 0) d.bof = false;
        if (distance < 0) d.eof = false;
        d.cur = d.view[static_cast<size_t>(target)];
        d.HintPosition(static_cast<size_t>(target));
        d.NotifyScrolled();
    }
    // The steps actually taken: from a lost record with distance 1, at is -1 and target 0, so 1 is
    // returned.
    return target - at;
}

void TDbf::Next() {
    MoveBy(1);
}
void TDbf::Prior() {
    MoveBy(-1);
}
bool TDbf::Eof() const {
    return d_->state == S::dsInactive || d_->eof;
}
bool TDbf::Bof() const {
    return d_->state == S::dsInactive || d_->bof;
}

bool TDbf::IsEmpty() const {
    if (!Active()) return true;
    d_->EnsureView();
    return d_->view.empty();
}

int TDbf::RecordCount() const {
    if (!Active()) return 0;
    d_->EnsureView();
    return static_cast<int>(d_->view.size());
}

int TDbf::RecNo() const {
    const Impl& d = *d_;
    // In insert state the new record counts as one past the visible records.
    if (d.state == S::dsInsert) return RecordCount() + 1;
    if (d.state == S::dsInactive || d.cur < 0) return 0;
    // A current record outside the view gives PositionOf -1, and so RecNo 0.
    return d.PositionOf(static_cast<uint32_t>(d.cur)) + 1;
}

void TDbf::SetRecNo(int recNo) {
    Impl& d = *d_;
    d.CheckActive();
    d.WatchFile();
    CheckBrowseMode();
    d.EnsureView();
    if (d.view.empty()) return;
    // Out-of-range numbers are clamped: 0 goes to the first record, and 99 among 5 goes to the
    // fifth.
    int at = std::clamp(recNo, 1, static_cast<int>(d.view.size())) - 1;
    d.cur = d.view[static_cast<size_t>(at)];
    d.HintPosition(static_cast<size_t>(at));
    d.bof = d.eof = false;
    d.NotifyScrolled();
}

uint32_t TDbf::PhysicalRecNo() const {
    const Impl& d = *d_;
    if (d.state == S::dsInactive || d.state == S::dsInsert || d.cur < 0) return 0;
    // One-based place in the file, whatever the tag order or filter.
    return static_cast<uint32_t>(d.cur) + 1;
}

int TDbf::PhysicalRecordCount() const {
    return Active() ? static_cast<int>(d_->count) : 0;
}

}  // namespace dbf
