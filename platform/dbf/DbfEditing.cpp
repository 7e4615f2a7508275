// Append, edit, post, cancel and delete, each written through to the file.
#include <cstring>

#include "platform/dbf/DbfImpl.h"

namespace dbf {

using S = TDataSetState;

void TDbf::Impl::WriteDateAndCount() {
    headerPending = true;
    if (syncOnPost) WritePendingHeader();
}

// Writes from offset 1 on. The date stamped is today's and the count is header.recordCount, so
// callers set the count before asking.
void TDbf::Impl::WritePendingHeader() {
    if (!headerPending) return;
    headerPending = false;
    codec::YMD today;
    sysutils::DecodeDate(sysutils::Date(), today.year, today.month, today.day);
    header.lastUpdate = today;
    file.WriteAt(1, format::DateAndCount(today, header.recordCount));
}

void TDbf::Impl::SyncIfAsked() {
    if (syncOnPost) file.Sync();
}

void TDbf::Append() {
    Impl& d = *d_;
    d.CheckActive();
    // Lost records are taken before a pending edit is posted, so that post works on the records
    // the file holds.
    d.TakeLostRecords();
    CheckBrowseMode();
    d.CheckWritable();
    // Cancel returns the cursor here when the insert is dropped.
    d.curBeforeInsert = d.cur;
    // The new record starts as a copy of the blank record; nothing reaches the file before Post.
    d.editBuffer = d.blank;
    d.modified = false;
    d.SetState(S::dsInsert);
    d.NotifyChanged();
    if (AfterInsert) AfterInsert(*this);
}

void TDbf::Insert() {
    Append();
}

void TDbf::Edit() {
    Impl& d = *d_;
    d.CheckActive();
    // Already editing: nothing happens, and BeforeEdit is not called again.
    if (d.state == S::dsEdit || d.state == S::dsInsert) return;
    d.TakeLostRecords();
    if (d.cur == Impl::kLostRecord) d.FailRecordLost();
    if (IsEmpty()) {
        Insert();
        return;
    }
    d.CheckWritable();
    if (BeforeEdit) BeforeEdit(*this);
    // BeforeEdit may have moved, cancelled or closed the table; then no edit starts.
    if (d.state != S::dsBrowse || d.cur < 0) return;
    // The edit works on a copy; the stored record changes only at Post.
    d.editBuffer.assign(d.Record(static_cast<uint32_t>(d.cur)), d.RecordLength());
    d.modified = false;
    d.SetState(S::dsEdit);
    d.NotifyRecord(nullptr);
}

void TDbf::Post() {
    Impl& d = *d_;
    d.CheckActive();
    // A record the file lost takes no post: its edit was dropped when the loss was found.
    d.TakeLostRecords();
    if (d.state != S::dsEdit && d.state != S::dsInsert) {
        if (d.cur == Impl::kLostRecord) d.FailRecordLost();
        return;
    }
    d.NotifyUpdateData();
    if (BeforePost) BeforePost(*this);
    d.TakeLostRecords();  // a box of BeforePost may have let the file's change be taken
    if (d.state != S::dsEdit && d.state != S::dsInsert) {
        if (d.cur == Impl::kLostRecord) d.FailRecordLost();
        return;
    }
    // Refuses the write when the synced file is shorter than the table's records.
    d.CheckFileHoldsRecords();

    const size_t len = d.RecordLength();
    uint32_t r;
    if (d.state == S::dsInsert) {
        // New records go at the end of the file. For example, with 5 records the new one is record
        // 5 (PhysicalRecNo 6), written at FileOffset(5) and followed by the end-of-file byte.
        r = d.count;
        d.postBuffer.assign(d.editBuffer);
        d.postBuffer += format::kEndOfFile;
        d.file.WriteAt(d.FileOffset(r), d.postBuffer);
        d.header.recordCount = r + 1;
        // If the header write or the sync fails, the count goes back to r and the state stays
        // dsInsert. The record bytes already written lie past the header's count.
        try {
            d.WriteDateAndCount();
            d.SyncIfAsked();
        } catch (...) {
            d.header.recordCount = r;
            throw;
        }
        // Memory takes the record only after the file did, so a failed write leaves the records as
        // they were.
        d.records.Append(d.editBuffer);
        d.count = r + 1;
        // Tags whose keys are not built yet compute them when first needed, so only built key
        // lists are extended.
        for (auto& tag : d.tags)
            if (tag.keysBuilt) tag.keys.push_back(tag.expr->Evaluate(d.Record(r)));
    } else {
        r = static_cast<uint32_t>(d.cur);
        d.file.WriteAt(d.FileOffset(r), d.editBuffer);
        d.WriteDateAndCount();
        d.SyncIfAsked();
        // Taken out of the view before its bytes change, because its place depends on the old
        // values; ViewInsert places it again by the new ones.
        d.ViewRemove(r);
        std::memcpy(d.records.MutableRecord(r), d.editBuffer.data(), len);
        for (auto& tag : d.tags)
            if (tag.keysBuilt) tag.keys[r] = tag.expr->Evaluate(d.Record(r));
    }
    d.ViewInsert(r);
    // The .mdx on disk no longer matches the records; Close writes it.
    if (!d.tags.empty()) d.keysChanged = true;
    d.editBuffer.clear();
    d.modified = false;
    d.cur = r;
    d.state = S::dsBrowse;
    d.Resync();
    d.NotifyState();
    d.NotifyChanged();
    if (AfterPost) AfterPost(*this);
}

void TDbf::Cancel() {
    Impl& d = *d_;
    d.CheckActive();
    if (d.state != S::dsEdit && d.state != S::dsInsert) return;
    // A cancelled insert returns to the record that was current before Append; a cancelled edit
    // keeps its record.
    if (d.state == S::dsInsert) d.cur = d.curBeforeInsert;
    d.editBuffer.clear();
    d.modified = false;
    d.state = S::dsBrowse;
    d.Resync();
    d.NotifyState();
    d.NotifyChanged();
}

void TDbf::Delete() {
    Impl& d = *d_;
    d.CheckActive();
    // Deleting an unposted new record only drops it.
    if (d.state == S::dsInsert) {
        Cancel();
        return;
    }
    // An edit is dropped, not posted, before the delete.
    if (d.state == S::dsEdit) Cancel();
    d.TakeLostRecords();
    if (d.cur == Impl::kLostRecord) d.FailRecordLost();
    if (d.cur < 0) throw EDbfError("Z prázdné tabulky " + d.tableName + " nelze mazat.");
    d.CheckWritable();
    d.CheckFileHoldsRecords();
    uint32_t r = static_cast<uint32_t>(d.cur);
    // The position is found before the record leaves the view, so the cursor can move to the
    // record that follows. When the record is not in the view, LowerBound gives the place it would
    // hold.
    const int here = d.PositionOf(r);
    size_t at = here >= 0 ? static_cast<size_t>(here) : d.LowerBound(r);
    // Only the first byte of the record, the deleted flag, is written.
    d.file.WriteAt(d.FileOffset(r), std::string(1, format::kDeletedFlag));
    d.WriteDateAndCount();
    d.SyncIfAsked();
    d.ViewRemove(r);
    d.records.MutableRecord(r)[0] = format::kDeletedFlag;
    d.bof = false;
    d.eof = false;
    if (d.view.empty()) {
        d.cur = -1;
        d.bof = d.eof = true;
    } else if (at < d.view.size()) {
        // The record after the deleted one now holds position at.
        d.cur = d.view[at];
        d.HintPosition(at);
    } else {
        // Deleting the last visible record leaves the cursor on the new last one, with Eof set.
        d.cur = d.view.back();
        d.eof = true;
    }
    d.NotifyChanged();
}

void TDbf::CheckBrowseMode() {
    Impl& d = *d_;
    d.CheckActive();
    if (d.state != S::dsEdit && d.state != S::dsInsert) return;
    d.NotifyUpdateData();
    // The attached controls are asked to update the record first. Then an edit or insert is posted
    // only if a field changed; an untouched one is dropped.
    if (d.modified)
        Post();
    else
        Cancel();
}

bool TDbf::Modified() const {
    return d_->modified;
}

}  // namespace dbf
