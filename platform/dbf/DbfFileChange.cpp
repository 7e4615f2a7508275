// A table whose file was cut short or written anew under it: the records it still holds.
#include <algorithm>
#include <limits>

#include "platform/dbf/DbfImpl.h"
#include "platform/dbf/FileChanges.h"

namespace dbf {

using S = TDataSetState;

void TDbf::Impl::TakeRecordsFileHolds() {
    uint64_t size = std::numeric_limits<uint64_t>::max();
    try {
        size = file.Size();
    } catch (const EDbfError&) {
        // The size cannot be had: the records stay as many, read afresh.
    }
    const uint64_t first = header.headerLength;
    const uint32_t held =
        size < first
            ? 0
            : static_cast<uint32_t>(std::min<uint64_t>(count, (size - first) / RecordLength()));
    if (cur >= static_cast<int64_t>(held)) {
        if (state == S::dsEdit) {
            editBuffer.clear();
            modified = false;
            state = S::dsBrowse;
        }
        cur = kLostRecord;
        bof = eof = false;
    }
    if (curBeforeInsert >= static_cast<int64_t>(held)) curBeforeInsert = kLostRecord;
    count = held;
    header.recordCount = held;
    unlisted = 0;
    records.Reset(&file, first, RecordLength(), held);
    for (Tag& tag : tags) {
        tag.keys.clear();
        tag.keysBuilt = false;
    }
    if (!tags.empty()) keysChanged = true;
    InvalidateView();
}

void TDbf::Impl::CheckFileHoldsRecords() {
    // While writes are gathered the file is behind the table; a bulk fill writes a new file.
    if (!syncOnPost) return;
    if (file.Size() >= FileOffset(count)) return;
    records.MarkLost();
    TakeRecordsFileHolds();
    FailRecordLost();
}

std::string TDbf::Impl::TakeFileChange() {
    TakeLostRecords();
    NotifyChanged();
    return file.EndsEarlyMessage();
}

void TDbf::Impl::WatchFile() {
    // While writes are gathered the file is behind the table.
    if (!syncOnPost || records.Lost()) return;
    try {
        if (file.Size() < FileOffset(count)) records.MarkLost();
    } catch (const EDbfError&) {
        // A size that cannot be had tells nothing; the reads and writes report their errors.
    }
}

bool CurrentRecordLost(const TDbf& table) {
    return const_cast<TDbf&>(table).Internal().cur == TDbf::Impl::kLostRecord;
}

void ReturnToLostRecord(TDbf& table) {
    TDbf::Impl& d = table.Internal();
    if (d.state != S::dsBrowse) return;
    d.cur = TDbf::Impl::kLostRecord;
    d.bof = d.eof = false;
}

}  // namespace dbf
