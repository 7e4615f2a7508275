// The table object: its file's name, settings, creating the file, checks of its state.
#include "platform/dbf/Dbf.h"

#include <string>

#include "platform/dbf/DbfImpl.h"
#include "platform/dbf/FileChanges.h"

namespace dbf {

using S = TDataSetState;

TDbf::Impl::Impl(TDbf& owner) : self(owner) {
    // Before each flush the file calls WritePendingHeader. When records are lost, this table is
    // registered through AddFileChange.
    file.SetBeforeFlush([this] { WritePendingHeader(); });
    records.SetOnLost([this] { AddFileChange(self); });
}

TDbf::Impl::~Impl() = default;

void TDbf::Impl::CheckActive() const {
    // A table without a name appears in the message as "(bez jména)".
    if (state == S::dsInactive)
        throw EDbfError("Tabulka " + (tableName.empty() ? std::string("(bez jména)") : tableName) +
                        " není otevřena.");
}

void TDbf::Impl::CheckInactive(const char* what) const {
    if (state != S::dsInactive)
        throw EDbfError("Tabulce " + tableName + " nelze " + what + ", dokud je otevřena.");
}

void TDbf::Impl::CheckWritable() const {
    if (file.ReadOnly())
        throw EDbfError("Tabulka " + self.PhysicalFileName() + " je jen pro čtení.");
}

TDbf::TDbf() : d_(std::make_unique<Impl>(*this)) {}

// Close errors are swallowed because a destructor must not throw.
TDbf::~TDbf() {
    try {
        Close();
    } catch (...) {
    }
    DropFileChange(*this);
    // This iterates a copy because SetDataSet(nullptr) erases the source from d_->sources.
    for (TDataSource* source : std::vector<TDataSource*>(d_->sources)) source->SetDataSet(nullptr);
}

void TDbf::SetFilePath(const std::string& directory) {
    d_->CheckInactive("změnit cestu");
    d_->filePath = directory;
}
const std::string& TDbf::FilePath() const {
    return d_->filePath;
}
void TDbf::SetTableName(const std::string& name) {
    d_->CheckInactive("změnit jméno");
    d_->tableName = name;
}
const std::string& TDbf::TableName() const {
    return d_->tableName;
}

// For example, path "/data" with name "Firmy" gives "/data/Firmy.dbf", and "Firmy.DBF" keeps its
// extension. A dot in a directory part, as in "x.d/Firmy", does not count, so ".dbf" is still
// added.
std::string TDbf::PhysicalFileName() const {
    std::string path = d_->filePath;
    if (!path.empty() && path.back() != '/') path += '/';
    path += d_->tableName;
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) path += ".dbf";
    return path;
}

// This replaces the extension after the last slash with "mdx", so "/data/Firmy.dbf" gives
// "/data/Firmy.mdx".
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
    // Only levels 3 and 4 are accepted. Unlike the other setters, this one does not require a
    // closed table.
    if (level != 3 && level != 4)
        throw EDbfError("Úroveň tabulky " + std::to_string(level) + " není podporována.");
    d_->tableLevel = level;
}
void TDbf::SetExclusive(bool exclusive) {
    d_->CheckInactive("změnit výhradní přístup");
    d_->exclusive = exclusive;
}
bool TDbf::Exclusive() const {
    return d_->exclusive;
}
void TDbf::SetSyncOnPost(bool sync) {
    d_->syncOnPost = sync;
    // With sync off, the file is set to deferred writing.
    d_->file.SetDeferred(!sync);
}
void TDbf::Flush() {
    // On a closed table Flush does nothing. A pending index file is written before the sync.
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
    d_->CheckInactive("vytvořit soubor");
    if (d_->tableName.empty()) throw EDbfError("Tabulku bez jména nelze vytvořit.");
    format::TableHeader header =
        format::HeaderFromDefs(d_->fieldDefs, d_->tableLevel == 4 ? 0x03 : 0x00);
    sysutils::DecodeDate(sysutils::Date(), header.lastUpdate.year, header.lastUpdate.month,
                         header.lastUpdate.day);
    std::string bytes = format::BuildHeader(header);
    // The new file holds the header and the end-of-file marker, with no records.
    bytes += format::kEndOfFile;
    TableFile::ReplaceFile(PhysicalFileName(), bytes);
    // Removes any index file of the same name, so none stays beside the new empty table.
    RemoveFile(IndexFileName());
}

}  // namespace dbf
