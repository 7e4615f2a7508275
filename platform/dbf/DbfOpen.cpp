// Opening a table (header, fields, tags, filter) and closing it.
#include <algorithm>

#include "platform/dbf/DbfImpl.h"
#include "platform/dbf/FileChanges.h"

namespace dbf {

using S = TDataSetState;

// Puts every piece of per-file state back to its closed value; Close uses it, and so does an Open
// that fails partway.
void TDbf::Impl::CloseFile() {
    DropFileChange(self);
    records.Clear();
    file.Close();
    headerPending = false;
    count = 0;
    unlisted = 0;
    tags.clear();
    indexDefs.clear();
    activeTag = -1;
    filter.reset();
    view.clear();
    viewValid = false;
    cur = curBeforeInsert = -1;
    bof = eof = true;
    editBuffer.clear();
    modified = false;
    keysChanged = false;
    indexPending = false;
}

void TDbf::Open() {
    Impl& d = *d_;
    if (d.state != S::dsInactive) return;
    if (d.tableName.empty()) throw EDbfError("Tabulku bez jména nelze otevřít.");
    std::string path = PhysicalFileName();
    d.file.Open(path, d.exclusive);
    try {
        const uint64_t size = d.file.Size();
        std::string head = d.file.ReadAt(0, static_cast<size_t>(std::min<uint64_t>(size, 32)));
        // Bytes 8 and 9 hold the header length, low byte first, and the header is read again at
        // that length (at least 32 bytes, at most the file's size).
        if (head.size() >= 10) {
            const size_t length = static_cast<unsigned char>(head[8]) |
                                  static_cast<unsigned char>(head[9]) << 8;
            head = d.file.ReadAt(
                0, static_cast<size_t>(std::min<uint64_t>(size, std::max<size_t>(length, 32))));
        }
        d.header = format::ParseHeader(head, path);
        // Whole records that fit after the header; count is the smaller of that and the header's
        // count, and unlisted holds the rest: a header saying 10 in a file with room for 12 gives
        // count 10 and unlisted 2.
        const uint64_t available = (size - d.header.headerLength) / d.header.recordLength;
        d.count = static_cast<uint32_t>(std::min<uint64_t>(d.header.recordCount, available));
        d.unlisted = static_cast<uint32_t>(available - d.count);
        d.records.Reset(&d.file, d.header.headerLength, d.header.recordLength, d.count);
        d.blank.assign(d.header.recordLength, ' ');
        d.BuildFields();
        d.LoadTags();
        d.CompileCurrentFilter();
        // Any failure above resets the state to inactive, clears the file state, and rethrows, so
        // NotifyActive is only sent after a complete open.
        d.state = S::dsBrowse;
        d.ResolveActiveTag();
        d.GoFirst();
    } catch (...) {
        d.state = S::dsInactive;
        d.CloseFile();
        throw;
    }
    d.NotifyActive();
}

void TDbf::Close() {
    Impl& d = *d_;
    if (d.state == S::dsInactive) return;
    d.TakeLostRecords();  // the index file gets the keys of the records the file holds
    std::string error;
    // A failed index write does not stop the close: its message is kept and raised as EIndexError
    // only after the table is inactive and the controls are told.
    if (d.keysChanged && !d.tags.empty()) {
        try {
            d.WriteIndexFile();
        } catch (const sysutils::Exception& e) {
            error = e.Message();
        }
    }
    d.state = S::dsInactive;
    d.CloseFile();
    d.NotifyActive();
    if (!error.empty()) throw EIndexError(error);
}

bool TDbf::Active() const {
    return d_->state != S::dsInactive;
}
TDataSetState TDbf::State() const {
    return d_->state;
}

}  // namespace dbf
