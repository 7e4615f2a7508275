// Inside of TDbf: the records, the open file, the tags, the filter, the visible records in
// order and the cursor. Engine use only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dbf/Dbf.h"
#include "platform/dbf/FilterExpression.h"
#include "platform/dbf/IndexExpression.h"
#include "platform/dbf/RecordStore.h"
#include "platform/dbf/TableFile.h"
#include "platform/dbf/TableFormat.h"
#include "platform/dbf/mdx/MdxFile.h"

namespace dbf {

// Sorts records by key, equal keys by record number; records already in that order (a table
// filled in key order) are only checked.
void SortByKey(std::vector<uint32_t>& records, const std::vector<std::string>& keys);

struct TDbf::Impl {
    explicit Impl(TDbf& owner);
    ~Impl();

    // ---- Buffers for TField ----
    const char* ReadBuffer() const;
    char* WriteBuffer(const TField& field) {
        if (state != TDataSetState::dsEdit && state != TDataSetState::dsInsert) [[unlikely]]
            NotWritable(field);
        return editBuffer.data();
    }
    void FieldChanged(TField& field) {
        modified = true;
        if (disableCount == 0 && !sources.empty()) NotifyRecord(&field);
    }
    [[noreturn]] void NotWritable(const TField& field) const;

    // ---- Checks ----
    void CheckActive() const;
    void CheckInactive(const char* what) const;
    void CheckWritable() const;

    // ---- Records ----
    const char* Record(uint32_t r) const { return records.Record(r); }
    // The file lost records under the open table (records.Lost()): the table takes the records
    // it still holds, read afresh from the file, and the header's count becomes their number,
    // so that the next post writes a header that agrees with the file. A current record that
    // is gone leaves the table without one (cur = kLostRecord) and drops its edit.
    void TakeRecordsFileHolds();
    void TakeLostRecords() {
        if (records.Lost()) [[unlikely]]
            TakeRecordsFileHolds();
    }
    // Before a post or delete writes: when the file no longer holds the table's records, the
    // table takes those it holds and the write is refused (EFileEndsEarly).
    void CheckFileHoldsRecords();
    // Served from the list of FileChanges.h: takes the records, tells the controls; returns
    // the error of a read of a lost record.
    std::string TakeFileChange();
    // On every move: when the file has become shorter than the records need, the table is put
    // on the list of FileChanges.h. Records held in memory are shown and stepped over only
    // while the file still holds them (one fstat a move).
    void WatchFile();
    [[noreturn]] void FailRecordLost() const { file.FailEndsEarly(); }
    // cur of a table whose current record its file lost: no current record, and no edit of it.
    static constexpr int64_t kLostRecord = -2;
    size_t RecordLength() const { return header.recordLength; }
    bool IsDeleted(uint32_t r) const { return Record(r)[0] == format::kDeletedFlag; }
    bool Visible(uint32_t r) const;
    uint64_t FileOffset(uint32_t r) const {
        return header.headerLength + static_cast<uint64_t>(r) * RecordLength();
    }
    // The header's date and record count: written at once while each post is synced,
    // otherwise when the pending writes go to the file (WritePendingHeader).
    void WriteDateAndCount();
    void WritePendingHeader();
    void SyncIfAsked();

    // ---- Visible records in order ----
    bool Less(uint32_t a, uint32_t b) const;
    void InvalidateView() { viewValid = false; }
    void EnsureView() const;
    int PositionOf(uint32_t r) const;  // index in view, -1 when not there
    size_t LowerBound(uint32_t r) const;
    void HintPosition(size_t at) const { posHint = at; }
    void ViewRemove(uint32_t r);
    void ViewInsert(uint32_t r);
    void Resync();  // keeps the cursor on a visible record, or the nearest one after it
    void GoFirst();

    // ---- Tags ----
    struct Tag {
        TDbfIndexDef def;
        std::unique_ptr<KeyExpression> expr;
        // By physical record; evaluated when first needed (an open reads no record).
        mutable std::vector<std::string> keys;
        mutable bool keysBuilt = false;
    };
    FieldLookup Lookup() const;
    Tag CompileTag(const TDbfIndexDef& def) const;
    Tag BuildTag(const TDbfIndexDef& def) const;
    void EnsureKeys(const Tag& tag) const;
    void ResolveActiveTag();
    void LoadTags();
    // The tags as the .mdx holds them.
    std::vector<mdx::TagInfo> TagInfos() const;
    std::string TableFileName() const;           // the .dbf file's name without its folder
    // What the keys of the tags are computed from now (the index file's stamp, MdxStamp.h).
    mdx::IndexStamp CurrentStamp() const;
    void WriteIndexFile();
    void SetProductionFlag();

    // ---- Filter ----
    void CompileCurrentFilter();

    // ---- State and notifications ----
    void SetState(TDataSetState s);
    template <typename F>
    void Notify(F&& f);
    void NotifyActive();
    void NotifyChanged();
    void NotifyScrolled();
    void NotifyState();
    void NotifyRecord(TField* field);
    void NotifyUpdateData();

    void BuildFields();
    void CloseFile();

    TDbf& self;

    // settings
    std::string filePath, tableName;
    int tableLevel = 4;
    bool exclusive = false;
    bool syncOnPost = true;
    TFieldDefs fieldDefs;
    std::string filterText;
    bool filtered = false;
    std::string indexName;

    // open table
    TableFile file;
    format::TableHeader header;
    RecordStore records;
    uint32_t count = 0;  // records.Count()
    uint32_t unlisted = 0;  // complete records in the file after the header's count
    bool headerPending = false;  // the date and count still to be written
    std::string postBuffer;
    TDataSetState state = TDataSetState::dsInactive;
    std::vector<std::unique_ptr<TField>> fields;
    std::string blank;
    std::string editBuffer;
    bool modified = false;

    // cursor
    int64_t cur = -1;
    int64_t curBeforeInsert = -1;
    bool bof = true, eof = true;

    // tags
    std::vector<Tag> tags;
    std::vector<TDbfIndexDef> indexDefs;
    int activeTag = -1;
    bool keysChanged = false;
    // Tags added to a table without an index file in use during a bulk fill: their file is
    // written once, with its keys, at close (or Flush), and the production flag only after it.
    bool indexPending = false;

    // filter
    std::unique_ptr<CompiledFilter> filter;

    // visible records in order
    mutable std::vector<uint32_t> view;
    mutable bool viewValid = false;
    // The view position last found or moved to; used only while view[posHint] still holds
    // the record asked for, so a stale hint costs nothing but the search it would save.
    mutable size_t posHint = 0;

    // attached controls
    std::vector<TDataSource*> sources;
    int disableCount = 0;
    TDataSetState disableState = TDataSetState::dsInactive;
};

}  // namespace dbf
