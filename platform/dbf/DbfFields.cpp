// The fields of an open table and the record buffer they read and write.
#include <memory>

#include "platform/dbf/DbfImpl.h"

namespace dbf {

using S = TDataSetState;

const char* TDbf::Impl::ReadBuffer() const {
    CheckActive();
    // Fields read the edit buffer while editing or inserting, the stored record while browsing,
    // and the blank record when there is no current record (an empty table or a lost record).
    if (state == S::dsEdit || state == S::dsInsert) return editBuffer.data();
    if (cur >= 0) return Record(static_cast<uint32_t>(cur));
    return blank.data();
}

void TDbf::Impl::NotWritable(const TField& field) const {
    // CheckActive comes first, so a closed table reports that instead of the editing error.
    CheckActive();
    throw EDbfError("Tabulka " + tableName + " není v režimu úprav ani vkládání (pole \"" +
                    field.FieldName() + "\").");
}

FieldLookup TDbf::Impl::Lookup() const {
    // The lookup captures this, so it must not outlive the Impl. Names match without regard to
    // case, and the first match wins.
    return [this](std::string_view name) -> std::optional<FieldSlot> {
        for (const FieldSlot& f : header.fields)
            if (sysutils::SameText(f.name, name)) return f;
        return std::nullopt;
    };
}

void TDbf::Impl::BuildFields() {
    // Existing TField objects are reused by name across reopening, so pointers to them stay valid
    // while the field still exists. Fields the header no longer has are destroyed when fields is
    // replaced.
    std::vector<std::unique_ptr<TField>> next;
    for (const FieldSlot& slot : header.fields) {
        TFieldDef def = format::DefOf(slot);
        std::unique_ptr<TField> field;
        for (auto& old : fields)
            if (old && sysutils::SameText(old->FieldName(), slot.name)) field = std::move(old);
        if (field)
            field->Redefine(def, slot.type, slot.offset);
        else
            field = std::make_unique<TField>(self, def, slot.type, slot.offset);
        next.push_back(std::move(field));
    }
    fields = std::move(next);
}

int TDbf::FieldCount() const {
    // Returns 0 while inactive, even though the field objects are kept.
    return Active() ? static_cast<int>(d_->fields.size()) : 0;
}

TField& TDbf::Fields(int index) {
    d_->CheckActive();
    if (index < 0 || index >= FieldCount())
        throw EDbfError("Číslo pole " + std::to_string(index) + " je mimo rozsah.");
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
        // A closed table reports that it is inactive rather than that the field is missing.
        d_->CheckActive();
        throw EDbfError("Tabulka " + d_->tableName + " nemá pole \"" + name + "\".");
    }
    return *field;
}

}  // namespace dbf
