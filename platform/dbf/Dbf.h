// TDbf: a dBase table (.dbf file with its production index .mdx) with the dataset model of the
// class library: states, a current record, navigation, editing with events, filters, index
// tags, bookmarks and notifications to the attached controls.
//
// Opening reads the header only; the records are read where they lie in the file (a read-only
// mapping of it), and the changes made here are kept in memory beside it. Every post is written
// through to the file at once: when Post returns, the record and the header's record count are
// in the file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbf/DataSource.h"
#include "platform/dbf/DbfErrors.h"
#include "platform/dbf/Field.h"
#include "platform/dbf/FieldDefs.h"
#include "platform/dbf/IndexDefs.h"

namespace dbf {

using TDataSetNotifyEvent = std::function<void(TDbf& DataSet)>;

// A remembered record (its physical record number); valid while the record exists.
struct TBookmark {
    uint32_t RecNo = 0;  // 1-based physical record number, 0 = no record
    explicit operator bool() const { return RecNo != 0; }
    friend bool operator==(const TBookmark&, const TBookmark&) = default;
};

class TDbf {
  public:
    TDbf();
    ~TDbf();
    TDbf(const TDbf&) = delete;
    TDbf& operator=(const TDbf&) = delete;

    // ---- File ----
    // The file is FilePath + TableName; TableName may also be a full path with an empty
    // FilePath. ".dbf" is added when the name has no extension. Only while inactive.
    void SetFilePath(const std::string& directory);
    const std::string& FilePath() const;
    void SetTableName(const std::string& name);
    const std::string& TableName() const;
    std::string PhysicalFileName() const;  // the full name of the .dbf file
    std::string IndexFileName() const;     // the same with the extension "mdx"

    // 3 or 4 (default 4). CreateTable writes the language-driver byte (offset 29) as 0 at level
    // 3 and as 0x03 (Windows ANSI) at level 4; both levels write version byte 0x03.
    void SetTableLevel(int level);

    // Exclusive use of the file while open (no other TDbf, here or in another process, may
    // have it open). Only while inactive.
    void SetExclusive(bool exclusive);
    bool Exclusive() const;

    // Sync each post and delete to the storage (fdatasync) before it returns, so that a power
    // loss loses nothing posted. On by default. A sync costs milliseconds (3 to 4 ms a post
    // measured on a desktop SSD, more on a handheld's flash): a bulk fill (an import that is
    // simply run again after a failure) switches it off and calls Flush at the end; the writes
    // still reach the file at once, so a killed process loses nothing either way.
    void SetSyncOnPost(bool sync);
    void Flush();  // sync the file now

    TFieldDefs& FieldDefs();
    const TFieldDefs& FieldDefs() const;
    // Creates (replaces) the file from FieldDefs with no records and no index; removes an old
    // .mdx of that name. Only while inactive; the table stays inactive.
    void CreateTable();

    // ---- Open and close ----
    // Open reads the header (and the tag definitions of its .mdx when the header's
    // production-index flag is set); a missing, truncated header or garbage file raises
    // EDbfError. Records cut short at the end of the file are left out. Close drops an
    // unposted edit and writes the .mdx when the keys changed.
    void Open();
    void Close();
    bool Active() const;
    TDataSetState State() const;

    // ---- Fields (valid while the table is open; kept across reopening) ----
    int FieldCount() const;
    TField& Fields(int index);
    TField* FindField(const std::string& name);    // case-insensitive; nullptr when missing
    TField& FieldByName(const std::string& name);  // EDbfError when missing

    // ---- Navigation over the visible records: not deleted and passing the filter, in the
    // order of the active index (or of the file) ----
    // Each move first posts a modified edit or cancels an unmodified one (CheckBrowseMode).
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);  // returns the distance moved
    bool Eof() const;
    bool Bof() const;
    bool IsEmpty() const;
    int RecordCount() const;  // visible records
    // 1-based position among the visible records, 0 if none; while inserting, the new
    // record's place after the last visible record (RecordCount() + 1).
    int RecNo() const;
    void SetRecNo(int recNo);
    uint32_t PhysicalRecNo() const;   // 1-based record number in the file, 0 if none
    int PhysicalRecordCount() const;  // records in the file, deleted ones included

    // ---- Editing ----
    // Append/Insert: a blank new record in dsInsert, then AfterInsert (a Cancel there drops
    // the record; the file gets new records at its end whichever is used). Edit: BeforeEdit, then
    // dsEdit (Edit of an empty table is Insert). Post: BeforePost (may change values), the record
    // and the header are written, dsBrowse, AfterPost. An exception from BeforeEdit or BeforePost
    // stops the operation and leaves the state as it was. Delete marks the current record deleted
    // (written at once) and moves to the next visible record.
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void CheckBrowseMode();
    bool Modified() const;

    TDataSetNotifyEvent AfterInsert;
    TDataSetNotifyEvent BeforeEdit;
    TDataSetNotifyEvent BeforePost;
    TDataSetNotifyEvent AfterPost;

    // ---- Bookmarks ----
    TBookmark GetBookmark() const;
    void GotoBookmark(const TBookmark& bookmark);  // EDbfError when the record is not visible
    void FreeBookmark(TBookmark& bookmark);
    bool BookmarkValid(const TBookmark& bookmark) const;

    // ---- Filter ----
    // Comparisons (=, <>, <, >, <=, >=) of a field with a number, a "text" or 'text' literal
    // (a doubled quote inside stands for one, see QuotedFilterValue) or another field, joined
    // with and/or, grouped with parentheses, negated with not; keywords and field names
    // without regard to case. Text compares exactly, apart from trailing blanks. A malformed
    // filter raises EFilterError when it is set on an open table or when the table opens.
    void SetFilter(const std::string& filter);
    const std::string& Filter() const;
    void SetFiltered(bool filtered);
    bool Filtered() const;

    // ---- Index tags ----
    // AddIndex builds (or rebuilds) a tag on the open table, writes the .mdx and sets the
    // production-index flag in the header. Without sync on post, on a table whose flag is not
    // set yet (a new table being filled), the .mdx is written once with its keys at Close or
    // Flush, and the flag after it; until then the file shows a table without an index.
    // IndexName "" is the order of the file. Tag names are significant to their first 10
    // characters (the index file keeps no more), without regard to case; an IndexName set
    // before its tag exists takes effect when it is added.
    void AddIndex(const std::string& name, const std::string& expression,
                  const TIndexOptions& options = {});
    // The same for several tags, in order, with one write of the .mdx.
    void AddIndexes(const std::vector<TDbfIndexDef>& defs);
    // When the .mdx on disk is one the engine wrote for exactly these tags, in this order, and
    // for the bytes the records' key fields hold now, unchanged since but for its dates (its
    // stamp, mdx/MdxStamp.h, tells), the table takes these tags, the files stay untouched and
    // the result is true; no key is computed. Otherwise (a file another writer made too)
    // nothing changes and the result is false.
    bool UseIndexFileIfCurrent(const std::vector<TDbfIndexDef>& defs);
    void SetIndexName(const std::string& name);  // EDbfError for an unknown tag
    const std::string& IndexName() const;
    const std::vector<TDbfIndexDef>& IndexDefs() const;

    // ---- Controls ----
    void DisableControls();
    void EnableControls();  // the last call sends DataSetChanged to the attached controls
    bool ControlsDisabled() const;

    // Rewrites the file with only the records that are not deleted and a header that agrees
    // with them; rebuilds the tags. Complete records that the file holds after the header's
    // count (a power loss between writing a record and its header) are kept too; a partial
    // record at the end is dropped. The table must be open; goes to the first record.
    void PackTable();

    // ---- Engine use (TField, TDataSource) ----
    struct Impl;
    Impl& Internal() { return *d_; }

  private:
    std::unique_ptr<Impl> d_;
};

}  // namespace dbf
