#include "platform/dbf/Dbf.h"

#include <algorithm>
#include <cstring>

#include "platform/dbf/DbfImpl.h"
#include "platform/dbf/mdx/MdxFile.h"

namespace dbf {

using S = TDataSetState;

namespace {

// Tag names are significant to their first 10 characters, as the index file keeps them.
bool SameTagName(const std::string& a, const std::string& b) {
    return sysutils::SameText(a.substr(0, 10), b.substr(0, 10));
}

// Sorts records by key, equal keys by record number; records already in that order (a table
// filled in key order) are only checked.
void SortByKey(std::vector<uint32_t>& records, const std::vector<std::string>& keys) {
    const auto less = [&keys](uint32_t a, uint32_t b) {
        const int c = keys[a].compare(keys[b]);
        return c < 0 || (c == 0 && a < b);
    };
    if (!std::is_sorted(records.begin(), records.end(), less))
        std::sort(records.begin(), records.end(), less);
}

}  // namespace

// ===================================================================== Impl

TDbf::Impl::Impl(TDbf& owner) : self(owner) {
    file.SetBeforeFlush([this] { WritePendingHeader(); });
}

TDbf::Impl::~Impl() = default;

const char* TDbf::Impl::ReadBuffer() const {
    CheckActive();
    if (state == S::dsEdit || state == S::dsInsert) return editBuffer.data();
    if (cur >= 0) return Record(static_cast<uint32_t>(cur));
    return blank.data();
}

void TDbf::Impl::NotWritable(const TField& field) const {
    CheckActive();
    throw EDbfError("Table " + tableName + " is not in edit or insert mode (field \"" +
                    field.FieldName() + "\")");
}

void TDbf::Impl::CheckActive() const {
    if (state == S::dsInactive)
        throw EDbfError("Table " + (tableName.empty() ? std::string("(no name)") : tableName) +
                        " is not open");
}

void TDbf::Impl::CheckInactive(const char* what) const {
    if (state != S::dsInactive)
        throw EDbfError(std::string("Cannot ") + what + " of table " + tableName +
                        " while it is open");
}

void TDbf::Impl::CheckWritable() const {
    if (file.ReadOnly()) throw EDbfError("Table " + self.PhysicalFileName() + " is read-only");
}

bool TDbf::Impl::Visible(uint32_t r) const {
    const char* rec = Record(r);
    if (rec[0] == format::kDeletedFlag) return false;
    return !filter || filter->Matches(rec);
}

void TDbf::Impl::WriteDateAndCount() {
    headerPending = true;
    if (syncOnPost) WritePendingHeader();
}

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

bool TDbf::Impl::Less(uint32_t a, uint32_t b) const {
    if (activeTag >= 0) {
        const auto& keys = tags[static_cast<size_t>(activeTag)].keys;
        int c = keys[a].compare(keys[b]);
        if (c != 0) return c < 0;
    }
    return a < b;
}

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

void TDbf::Impl::ViewInsert(uint32_t r) {
    if (!viewValid || !Visible(r)) return;
    // Where the record is most likely to go: after the last one (an append in order), or
    // back where it was (an edit that kept its key); otherwise the search.
    size_t at;
    const auto fitsAt = [&](size_t p) {
        return (p == 0 || Less(view[p - 1], r)) && (p == view.size() || Less(r, view[p]));
    };
    if (fitsAt(view.size()))
        at = view.size();
    else if (posHint < view.size() && fitsAt(posHint))
        at = posHint;
    else
        at = LowerBound(r);
    if (at < view.size() && view[at] == r) return;
    view.insert(view.begin() + static_cast<std::ptrdiff_t>(at), r);
    posHint = at;
}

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

FieldLookup TDbf::Impl::Lookup() const {
    return [this](std::string_view name) -> std::optional<FieldSlot> {
        for (const FieldSlot& f : header.fields)
            if (sysutils::SameText(f.name, name)) return f;
        return std::nullopt;
    };
}

TDbf::Impl::Tag TDbf::Impl::CompileTag(const TDbfIndexDef& def) const {
    Tag tag;
    tag.def = def;
    tag.expr = CompileKeyExpression(def.Expression, Lookup(), def.CaseInsensitive());
    return tag;
}

TDbf::Impl::Tag TDbf::Impl::BuildTag(const TDbfIndexDef& def) const {
    Tag tag = CompileTag(def);
    EnsureKeys(tag);
    return tag;
}

void TDbf::Impl::EnsureKeys(const Tag& tag) const {
    if (tag.keysBuilt) return;
    tag.keys.clear();
    tag.keys.reserve(count);
    for (uint32_t r = 0; r < count; ++r) tag.keys.push_back(tag.expr->Evaluate(Record(r)));
    tag.keysBuilt = true;
}

void TDbf::Impl::ResolveActiveTag() {
    activeTag = -1;
    for (size_t i = 0; i < tags.size(); ++i)
        if (!indexName.empty() && SameTagName(tags[i].def.Name, indexName))
            activeTag = static_cast<int>(i);
    InvalidateView();
}

void TDbf::Impl::LoadTags() {
    tags.clear();
    indexDefs.clear();
    if (header.mdxFlag == 0) return;
    std::string path = self.IndexFileName();
    if (!FileExists(path)) throw EIndexError("Index file " + path + " does not exist");
    std::vector<mdx::TagInfo> infos;
    try {
        infos = mdx::readMdxTagDefinitions(path);
    } catch (const sysutils::Exception& e) {
        throw EIndexError("Index file " + path + " cannot be read: " + e.Message());
    }
    for (const mdx::TagInfo& info : infos) {
        TDbfIndexDef def;
        def.Name = info.name;
        def.Expression = info.expression;
        if (info.caseInsensitive) def.Options.insert(TIndexOption::ixCaseInsensitive);
        if (info.descending) def.Options.insert(TIndexOption::ixDescending);
        if (info.unique) def.Options.insert(TIndexOption::ixUnique);
        try {
            tags.push_back(CompileTag(def));
        } catch (const EIndexError& e) {
            throw EIndexError("Index file " + path + ": tag " + info.name + ": " + e.Message());
        }
        indexDefs.push_back(def);
    }
}

std::vector<mdx::TagInfo> TDbf::Impl::TagInfos() const {
    std::vector<mdx::TagInfo> infos;
    infos.reserve(tags.size());
    std::vector<uint32_t> order(count);
    for (size_t t = 0; t < tags.size(); ++t) {
        const Tag& tag = tags[t];
        mdx::TagInfo info;
        info.name = tag.def.Name;
        info.expression = tag.def.Expression;
        info.keyType = tag.expr->KeyType();
        info.keyLength = tag.expr->KeyLength();
        info.caseInsensitive = tag.def.CaseInsensitive();
        EnsureKeys(tag);
        // The active tag's view is this order already when it shows every record.
        if (static_cast<int>(t) == activeTag && viewValid && view.size() == count) {
            order.assign(view.begin(), view.end());
        } else {
            for (uint32_t r = 0; r < count; ++r) order[r] = r;
            SortByKey(order, tag.keys);
        }
        info.keys.reserve(count);
        for (uint32_t r : order) {
            mdx::TagKey key;
            key.recno = r + 1;
            if (info.keyType == 'C') {
                key.key = tag.keys[r];
            } else {
                double value = SortKeyNumber(tag.keys[r]);
                key.key.assign(sizeof value, '\0');
                std::memcpy(key.key.data(), &value, sizeof value);
            }
            info.keys.push_back(std::move(key));
        }
        infos.push_back(std::move(info));
    }
    return infos;
}

std::string TDbf::Impl::TableFileName() const {
    const std::string path = self.PhysicalFileName();
    return path.substr(path.find_last_of('/') + 1);
}

void TDbf::Impl::WriteIndexFile() {
    std::vector<mdx::TagInfo> infos = TagInfos();
    try {
        mdx::writeMdx(self.IndexFileName(), TableFileName(), infos);
    } catch (const sysutils::Exception& e) {
        throw EIndexError("Index file " + self.IndexFileName() +
                          " cannot be written: " + e.Message());
    }
    keysChanged = false;
    if (indexPending) {
        indexPending = false;
        SetProductionFlag();
    }
}

void TDbf::Impl::SetProductionFlag() {
    if (header.mdxFlag == 1) return;
    file.WriteAt(format::kMdxFlagOffset, std::string(1, '\x01'));
    header.mdxFlag = 1;
    SyncIfAsked();
}

void TDbf::Impl::CompileCurrentFilter() {
    filter.reset();
    if (!filtered || sysutils::Trim(filterText).empty()) return;
    filter = CompileFilter(filterText, Lookup());
}

void TDbf::Impl::SetState(TDataSetState s) {
    if (state == s) return;
    state = s;
    NotifyState();
}

template <typename F>
void TDbf::Impl::Notify(F&& f) {
    if (disableCount > 0 || sources.empty()) return;
    std::vector<TDataSource*> copy = sources;
    for (TDataSource* source : copy)
        if (std::find(sources.begin(), sources.end(), source) != sources.end()) f(*source);
}

void TDbf::Impl::NotifyActive() {
    Notify([](TDataSource& s) { s.NotifyActiveChanged(); });
}
void TDbf::Impl::NotifyChanged() {
    Notify([](TDataSource& s) { s.NotifyDataSetChanged(); });
}
void TDbf::Impl::NotifyScrolled() {
    Notify([](TDataSource& s) { s.NotifyDataSetScrolled(); });
}
void TDbf::Impl::NotifyState() {
    Notify([](TDataSource& s) { s.NotifyStateChanged(); });
}
void TDbf::Impl::NotifyRecord(TField* field) {
    Notify([field](TDataSource& s) { s.NotifyRecordChanged(field); });
}
void TDbf::Impl::NotifyUpdateData() {
    Notify([](TDataSource& s) { s.NotifyUpdateData(); });
}

void TDbf::Impl::BuildFields() {
    std::vector<std::unique_ptr<TField>> next;
    for (size_t i = 0; i < header.fields.size(); ++i) {
        const FieldSlot& slot = header.fields[i];
        TFieldDef def = format::DefOf(slot);
        std::unique_ptr<TField> field;
        for (auto& old : fields)
            if (old && sysutils::SameText(old->FieldName(), slot.name)) field = std::move(old);
        if (field)
            field->Redefine(def, slot.type, slot.offset, static_cast<int>(i) + 1);
        else
            field = std::make_unique<TField>(self, def, slot.type, slot.offset,
                                             static_cast<int>(i) + 1);
        next.push_back(std::move(field));
    }
    fields = std::move(next);
}

void TDbf::Impl::CloseFile() {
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

// ===================================================================== TDbf

TDbf::TDbf() : d_(std::make_unique<Impl>(*this)) {}

TDbf::~TDbf() {
    try {
        Close();
    } catch (...) {
    }
    for (TDataSource* source : std::vector<TDataSource*>(d_->sources)) source->SetDataSet(nullptr);
}

void TDbf::SetFilePath(const std::string& directory) {
    d_->CheckInactive("change the path");
    d_->filePath = directory;
}
const std::string& TDbf::FilePath() const {
    return d_->filePath;
}
void TDbf::SetTableName(const std::string& name) {
    d_->CheckInactive("change the name");
    d_->tableName = name;
}
const std::string& TDbf::TableName() const {
    return d_->tableName;
}

std::string TDbf::PhysicalFileName() const {
    std::string path = d_->filePath;
    if (!path.empty() && path.back() != '/') path += '/';
    path += d_->tableName;
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) path += ".dbf";
    return path;
}

std::string TDbf::IndexFileName() const {
    std::string path = PhysicalFileName();
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.resize(dot + 1);
    else
        path += '.';
    return path + "mdx";
}

void TDbf::SetTableLevel(int level) {
    if (level != 3 && level != 4)
        throw EDbfError("Table level " + std::to_string(level) + " is not supported");
    d_->tableLevel = level;
}
void TDbf::SetExclusive(bool exclusive) {
    d_->CheckInactive("change exclusive use");
    d_->exclusive = exclusive;
}
bool TDbf::Exclusive() const {
    return d_->exclusive;
}
void TDbf::SetSyncOnPost(bool sync) {
    d_->syncOnPost = sync;
    d_->file.SetDeferred(!sync);
}
void TDbf::Flush() {
    if (d_->state == S::dsInactive) return;
    if (d_->indexPending) d_->WriteIndexFile();
    d_->file.Sync();
}

TFieldDefs& TDbf::FieldDefs() {
    return d_->fieldDefs;
}
const TFieldDefs& TDbf::FieldDefs() const {
    return d_->fieldDefs;
}

void TDbf::CreateTable() {
    d_->CheckInactive("create the file");
    if (d_->tableName.empty()) throw EDbfError("Cannot create a table without a name");
    format::TableHeader header =
        format::HeaderFromDefs(d_->fieldDefs, d_->tableLevel == 4 ? 0x03 : 0x00);
    sysutils::DecodeDate(sysutils::Date(), header.lastUpdate.year, header.lastUpdate.month,
                         header.lastUpdate.day);
    std::string bytes = format::BuildHeader(header);
    bytes += format::kEndOfFile;
    TableFile::ReplaceFile(PhysicalFileName(), bytes);
    RemoveFile(IndexFileName());
}

// ---- Open and close

void TDbf::Open() {
    Impl& d = *d_;
    if (d.state != S::dsInactive) return;
    if (d.tableName.empty()) throw EDbfError("Cannot open a table without a name");
    std::string path = PhysicalFileName();
    d.file.Open(path, d.exclusive);
    try {
        const uint64_t size = d.file.Size();
        std::string head = d.file.ReadAt(0, static_cast<size_t>(std::min<uint64_t>(size, 32)));
        if (head.size() >= 10) {
            const size_t length = static_cast<unsigned char>(head[8]) |
                                  static_cast<unsigned char>(head[9]) << 8;
            head = d.file.ReadAt(
                0, static_cast<size_t>(std::min<uint64_t>(size, std::max<size_t>(length, 32))));
        }
        d.header = format::ParseHeader(head, path);
        const uint64_t available = (size - d.header.headerLength) / d.header.recordLength;
        d.count = static_cast<uint32_t>(std::min<uint64_t>(d.header.recordCount, available));
        d.unlisted = static_cast<uint32_t>(available - d.count);
        d.records.Reset(&d.file, d.header.headerLength, d.header.recordLength, d.count);
        d.blank.assign(d.header.recordLength, ' ');
        d.BuildFields();
        d.LoadTags();
        d.CompileCurrentFilter();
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
    std::string error;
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

// ---- Fields

int TDbf::FieldCount() const {
    return Active() ? static_cast<int>(d_->fields.size()) : 0;
}

TField& TDbf::Fields(int index) {
    d_->CheckActive();
    if (index < 0 || index >= FieldCount())
        throw EDbfError("Field index " + std::to_string(index) + " out of range");
    return *d_->fields[static_cast<size_t>(index)];
}

TField* TDbf::FindField(const std::string& name) {
    if (!Active()) return nullptr;
    for (auto& f : d_->fields)
        if (sysutils::SameText(f->FieldName(), name)) return f.get();
    return nullptr;
}

TField& TDbf::FieldByName(const std::string& name) {
    TField* field = FindField(name);
    if (field == nullptr) {
        d_->CheckActive();
        throw EDbfError("Table " + d_->tableName + " has no field \"" + name + "\"");
    }
    return *field;
}

// ---- Navigation

void TDbf::First() {
    d_->CheckActive();
    CheckBrowseMode();
    d_->GoFirst();
    d_->NotifyChanged();
}

void TDbf::Last() {
    Impl& d = *d_;
    d.CheckActive();
    CheckBrowseMode();
    d.EnsureView();
    d.cur = d.view.empty() ? -1 : static_cast<int64_t>(d.view.back());
    if (!d.view.empty()) d.HintPosition(d.view.size() - 1);
    d.eof = true;
    d.bof = d.view.empty();
    d.NotifyChanged();
}

int TDbf::MoveBy(int distance) {
    Impl& d = *d_;
    d.CheckActive();
    CheckBrowseMode();
    d.EnsureView();
    if (d.view.empty()) {
        d.bof = d.eof = true;
        return 0;
    }
    int at = d.cur >= 0 ? d.PositionOf(static_cast<uint32_t>(d.cur)) : 0;
    if (at < 0)
        at = static_cast<int>(
            std::min(d.LowerBound(static_cast<uint32_t>(d.cur)), d.view.size() - 1));
    int last = static_cast<int>(d.view.size()) - 1;
    int target = std::clamp(at + distance, 0, last);
    if (distance > 0 && at + distance > last) d.eof = true;
    if (distance < 0 && at + distance < 0) d.bof = true;
    if (target != at) {
        if (distance > 0) d.bof = false;
        if (distance < 0) d.eof = false;
        d.cur = d.view[static_cast<size_t>(target)];
        d.HintPosition(static_cast<size_t>(target));
        d.NotifyScrolled();
    }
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
    if (d.state == S::dsInsert) return RecordCount() + 1;
    if (d.state == S::dsInactive || d.cur < 0) return 0;
    return d.PositionOf(static_cast<uint32_t>(d.cur)) + 1;
}

void TDbf::SetRecNo(int recNo) {
    Impl& d = *d_;
    d.CheckActive();
    CheckBrowseMode();
    d.EnsureView();
    if (d.view.empty()) return;
    int at = std::clamp(recNo, 1, static_cast<int>(d.view.size())) - 1;
    d.cur = d.view[static_cast<size_t>(at)];
    d.HintPosition(static_cast<size_t>(at));
    d.bof = d.eof = false;
    d.NotifyScrolled();
}

uint32_t TDbf::PhysicalRecNo() const {
    const Impl& d = *d_;
    if (d.state == S::dsInactive || d.state == S::dsInsert || d.cur < 0) return 0;
    return static_cast<uint32_t>(d.cur) + 1;
}

int TDbf::PhysicalRecordCount() const {
    return Active() ? static_cast<int>(d_->count) : 0;
}

// ---- Editing

void TDbf::Append() {
    Impl& d = *d_;
    d.CheckActive();
    CheckBrowseMode();
    d.CheckWritable();
    d.curBeforeInsert = d.cur;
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
    if (d.state == S::dsEdit || d.state == S::dsInsert) return;
    if (IsEmpty()) {
        Insert();
        return;
    }
    d.CheckWritable();
    if (BeforeEdit) BeforeEdit(*this);
    if (d.state != S::dsBrowse || d.cur < 0) return;
    d.editBuffer.assign(d.Record(static_cast<uint32_t>(d.cur)), d.RecordLength());
    d.modified = false;
    d.SetState(S::dsEdit);
    d.NotifyRecord(nullptr);
}

void TDbf::Post() {
    Impl& d = *d_;
    d.CheckActive();
    if (d.state != S::dsEdit && d.state != S::dsInsert) return;
    d.NotifyUpdateData();
    if (BeforePost) BeforePost(*this);
    if (d.state != S::dsEdit && d.state != S::dsInsert) return;

    const size_t len = d.RecordLength();
    uint32_t r;
    if (d.state == S::dsInsert) {
        r = d.count;
        d.postBuffer.assign(d.editBuffer);
        d.postBuffer += format::kEndOfFile;
        d.file.WriteAt(d.FileOffset(r), d.postBuffer);
        d.header.recordCount = r + 1;
        try {
            d.WriteDateAndCount();
            d.SyncIfAsked();
        } catch (...) {
            d.header.recordCount = r;
            throw;
        }
        d.records.Append(d.editBuffer);
        d.count = r + 1;
        for (auto& tag : d.tags)
            if (tag.keysBuilt) tag.keys.push_back(tag.expr->Evaluate(d.Record(r)));
    } else {
        r = static_cast<uint32_t>(d.cur);
        d.file.WriteAt(d.FileOffset(r), d.editBuffer);
        d.WriteDateAndCount();
        d.SyncIfAsked();
        d.ViewRemove(r);
        std::memcpy(d.records.MutableRecord(r), d.editBuffer.data(), len);
        for (auto& tag : d.tags)
            if (tag.keysBuilt) tag.keys[r] = tag.expr->Evaluate(d.Record(r));
    }
    d.ViewInsert(r);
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
    if (d.state == S::dsInsert) {
        Cancel();
        return;
    }
    if (d.state == S::dsEdit) Cancel();
    if (d.cur < 0) throw EDbfError("Cannot delete from the empty table " + d.tableName);
    d.CheckWritable();
    uint32_t r = static_cast<uint32_t>(d.cur);
    const int here = d.PositionOf(r);
    size_t at = here >= 0 ? static_cast<size_t>(here) : d.LowerBound(r);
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
        d.cur = d.view[at];
        d.HintPosition(at);
    } else {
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
    if (d.modified)
        Post();
    else
        Cancel();
}

bool TDbf::Modified() const {
    return d_->modified;
}

// ---- Bookmarks

TBookmark TDbf::GetBookmark() const {
    const Impl& d = *d_;
    if (d.state == S::dsInactive || d.state == S::dsInsert || d.cur < 0) return {};
    return TBookmark{static_cast<uint32_t>(d.cur) + 1};
}

bool TDbf::BookmarkValid(const TBookmark& bookmark) const {
    const Impl& d = *d_;
    return Active() && bookmark.RecNo >= 1 && bookmark.RecNo <= d.count &&
           d.Visible(bookmark.RecNo - 1);
}

void TDbf::GotoBookmark(const TBookmark& bookmark) {
    Impl& d = *d_;
    d.CheckActive();
    CheckBrowseMode();
    if (!BookmarkValid(bookmark)) throw EDbfError("Record not found in table " + d.tableName);
    d.cur = bookmark.RecNo - 1;
    d.bof = d.eof = false;
    d.NotifyChanged();
}

void TDbf::FreeBookmark(TBookmark& bookmark) {
    bookmark = {};
}

// ---- Filter

void TDbf::SetFilter(const std::string& filter) {
    Impl& d = *d_;
    if (filter == d.filterText) return;
    if (d.state == S::dsInactive || !d.filtered) {
        d.filterText = filter;
        return;
    }
    CheckBrowseMode();
    std::string old = d.filterText;
    d.filterText = filter;
    try {
        d.CompileCurrentFilter();
    } catch (...) {
        d.filterText = old;
        d.CompileCurrentFilter();
        throw;
    }
    d.InvalidateView();
    d.GoFirst();
    d.NotifyChanged();
}

const std::string& TDbf::Filter() const {
    return d_->filterText;
}

void TDbf::SetFiltered(bool filtered) {
    Impl& d = *d_;
    if (filtered == d.filtered) return;
    if (d.state == S::dsInactive) {
        d.filtered = filtered;
        return;
    }
    CheckBrowseMode();
    d.filtered = filtered;
    try {
        d.CompileCurrentFilter();
    } catch (...) {
        d.filtered = !filtered;
        d.filter.reset();
        throw;
    }
    d.InvalidateView();
    d.GoFirst();
    d.NotifyChanged();
}

bool TDbf::Filtered() const {
    return d_->filtered;
}

// ---- Index tags

void TDbf::AddIndex(const std::string& name, const std::string& expression,
                    const TIndexOptions& options) {
    AddIndexes({TDbfIndexDef{name, expression, options}});
}

namespace {

void CheckTagName(const std::string& name) {
    if (name.empty()) throw EIndexError("An index tag needs a name");
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            throw EIndexError("Index tag name \"" + name +
                              "\" may hold letters, digits and _ only");
}

}  // namespace

void TDbf::AddIndexes(const std::vector<TDbfIndexDef>& defs) {
    Impl& d = *d_;
    d.CheckActive();
    CheckBrowseMode();
    d.CheckWritable();
    for (const TDbfIndexDef& def : defs) CheckTagName(def.Name);
    std::vector<Impl::Tag> built;  // all built before any is taken, so an error changes nothing
    built.reserve(defs.size());
    for (const TDbfIndexDef& def : defs) built.push_back(d.BuildTag(def));
    for (size_t n = 0; n < defs.size(); ++n) {
        const TDbfIndexDef& def = defs[n];
        Impl::Tag& tag = built[n];
        auto same = [&](const TDbfIndexDef& x) { return SameTagName(x.Name, def.Name); };
        auto it = std::find_if(d.indexDefs.begin(), d.indexDefs.end(), same);
        if (it != d.indexDefs.end()) {
            size_t i = static_cast<size_t>(it - d.indexDefs.begin());
            d.tags[i] = std::move(tag);
            d.indexDefs[i] = def;
        } else {
            d.tags.push_back(std::move(tag));
            d.indexDefs.push_back(def);
        }
    }
    if (defs.empty()) return;
    if (!d.syncOnPost && d.header.mdxFlag == 0) {
        d.indexPending = true;
        d.keysChanged = true;
    } else {
        d.WriteIndexFile();
        d.SetProductionFlag();
    }
    int before = d.activeTag;
    d.ResolveActiveTag();
    if (d.activeTag >= 0 || before >= 0) {
        d.Resync();
        d.NotifyChanged();
    }
}

bool TDbf::UseIndexFileIfCurrent(const std::vector<TDbfIndexDef>& defs) {
    Impl& d = *d_;
    d.CheckActive();
    CheckBrowseMode();
    for (const TDbfIndexDef& def : defs) CheckTagName(def.Name);
    // Only a file whose tags carry these names (as far as the file keeps them) can match.
    if (d.header.mdxFlag == 0 || d.indexDefs.size() != defs.size() || defs.empty()) return false;
    for (size_t i = 0; i < defs.size(); ++i)
        if (!SameTagName(d.indexDefs[i].Name, defs[i].Name)) return false;
    std::vector<Impl::Tag> built;
    built.reserve(defs.size());
    for (const TDbfIndexDef& def : defs) built.push_back(d.BuildTag(def));
    std::swap(d.tags, built);
    bool current = false;
    try {
        current = mdx::mdxMatches(IndexFileName(), d.TableFileName(), d.TagInfos());
    } catch (...) {
        std::swap(d.tags, built);
        throw;
    }
    if (!current) {
        std::swap(d.tags, built);
        return false;
    }
    d.indexDefs = defs;
    d.keysChanged = false;
    int before = d.activeTag;
    d.ResolveActiveTag();
    if (d.activeTag >= 0 || before >= 0) {
        d.Resync();
        d.NotifyChanged();
    }
    return true;
}

void TDbf::SetIndexName(const std::string& name) {
    Impl& d = *d_;
    if (d.state == S::dsInactive) {
        d.indexName = name;
        return;
    }
    CheckBrowseMode();
    if (!name.empty() &&
        std::none_of(d.indexDefs.begin(), d.indexDefs.end(),
                     [&](const TDbfIndexDef& x) { return SameTagName(x.Name, name); }))
        throw EDbfError("Table " + d.tableName + " has no index \"" + name + "\"");
    d.indexName = name;
    d.ResolveActiveTag();
    d.Resync();
    d.NotifyChanged();
}

const std::string& TDbf::IndexName() const {
    return d_->indexName;
}
const std::vector<TDbfIndexDef>& TDbf::IndexDefs() const {
    return d_->indexDefs;
}

// ---- Controls

void TDbf::DisableControls() {
    if (d_->disableCount++ == 0) d_->disableState = d_->state;
}

void TDbf::EnableControls() {
    Impl& d = *d_;
    if (d.disableCount == 0 || --d.disableCount > 0) return;
    bool wasActive = d.disableState != S::dsInactive;
    if (wasActive != Active()) {
        d.NotifyActive();
        return;
    }
    if (d.disableState != d.state) d.NotifyState();
    if (Active()) d.NotifyChanged();
}

bool TDbf::ControlsDisabled() const {
    return d_->disableCount > 0;
}

// ---- Pack

void TDbf::PackTable() {
    Impl& d = *d_;
    d.CheckActive();
    if (!d.exclusive)
        throw EDbfError("Table " + PhysicalFileName() +
                        " must be open for exclusive use to be packed");
    CheckBrowseMode();
    d.CheckWritable();
    const size_t len = d.RecordLength();
    std::string live;
    live.reserve(static_cast<size_t>(d.count) * len);
    uint32_t kept = 0;
    for (uint32_t r = 0; r < d.count; ++r) {
        if (d.IsDeleted(r)) continue;
        live.append(d.Record(r), len);
        ++kept;
    }
    // Records written after the header's count (a power loss between a record and the header)
    // are kept up to the first one that is not a record.
    if (d.unlisted > 0) {
        std::string rest = d.file.ReadAt(d.FileOffset(d.count), size_t{d.unlisted} * len);
        for (size_t at = 0; at < rest.size(); at += len) {
            const char flag = rest[at];
            if (flag == format::kDeletedFlag) continue;
            if (flag != ' ') break;
            live.append(rest, at, len);
            ++kept;
        }
    }
    format::TableHeader header = d.header;
    header.recordCount = kept;
    sysutils::DecodeDate(sysutils::Date(), header.lastUpdate.year, header.lastUpdate.month,
                         header.lastUpdate.day);
    std::string bytes = format::BuildHeader(header);
    bytes += live;
    bytes += format::kEndOfFile;
    d.records.Clear();
    try {
        d.file.Replace(bytes);
    } catch (...) {
        d.records.Reset(&d.file, d.header.headerLength, len, d.count);
        throw;
    }
    d.header = header;
    d.count = kept;
    d.unlisted = 0;
    d.records.Reset(&d.file, d.header.headerLength, len, d.count);
    for (auto& tag : d.tags) tag.keysBuilt = false;
    if (!d.tags.empty()) d.WriteIndexFile();
    d.InvalidateView();
    d.GoFirst();
    d.NotifyChanged();
}

}  // namespace dbf
