// Bookmarks: a remembered record and the way back to it.
#include "platform/dbf/DbfImpl.h"

namespace dbf {

using S = TDataSetState;

// Empty while inserting (the new record has no number yet), while inactive, or with no current
// record; a lost record (kLostRecord is negative) also gives an empty bookmark. Otherwise it is
// cur + 1.
TBookmark TDbf::GetBookmark() const {
    const Impl& d = *d_;
    if (d.state == S::dsInactive || d.state == S::dsInsert || d.cur < 0) return {};
    return TBookmark{static_cast<uint32_t>(d.cur) + 1};
}

bool TDbf::BookmarkValid(const TBookmark& bookmark) const {
    const Impl& d = *d_;
    // A record deleted or filtered out after the bookmark was taken is no longer valid.
    return Active() && bookmark.RecNo >= 1 && bookmark.RecNo <= d.count &&
           d.Visible(bookmark.RecNo - 1);
}

void TDbf::GotoBookmark(const TBookmark& bookmark) {
    Impl& d = *d_;
    d.CheckActive();
    CheckBrowseMode();
    if (!BookmarkValid(bookmark))
        throw EDbfError("Záznam v tabulce " + d.tableName + " nebyl nalezen.");
    d.cur = bookmark.RecNo - 1;
    d.bof = d.eof = false;
    d.NotifyChanged();
}

void TDbf::FreeBookmark(TBookmark& bookmark) {
    bookmark = {};
}

}  // namespace dbf
