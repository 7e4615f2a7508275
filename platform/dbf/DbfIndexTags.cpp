// Index tags: their keys, the active tag, adding tags and taking an index file that is current.
#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/dbf/DbfImpl.h"
#include "platform/dbf/mdx/MdxFileAccess.h"
#include "platform/dbf/mdx/MdxStamp.h"

namespace dbf {

using S = TDataSetState;

namespace {

// Tag names are significant to their first 10 characters, as the index file keeps them.
bool SameTagName(const std::string& a, const std::string& b) {
    return sysutils::SameText(a.substr(0, 10), b.substr(0, 10));
}

}  // namespace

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

void TDbf::AddIndex(const std::string& name, const std::string& expression,
                    const TIndexOptions& options) {
    AddIndexes({TDbfIndexDef{name, expression, options}});
}

namespace {

void CheckTagName(const std::string& name) {
    if (name.empty()) throw EIndexError("Index musí mít jméno.");
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            throw EIndexError("Jméno indexu \"" + name +
                              "\" smí obsahovat jen písmena, číslice a _.");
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
    for (size_t i = 0; i < defs.size(); ++i)
        if (d.indexDefs[i].Expression != defs[i].Expression ||
            d.indexDefs[i].CaseInsensitive() != defs[i].CaseInsensitive())
            return false;
    // The engine wrote the file for these tags and for the key fields' bytes the records hold
    // now, and it is unchanged since: its keys are the ones the records give, and none needs
    // computing. The tags as opened from it stay.
    std::optional<mdx::IndexStamp> stamp;
    try {
        stamp = mdx::ReadStamp(mdx::ReadIndexFile(IndexFileName()));
    } catch (const sysutils::Exception&) {
        return false;
    }
    if (!stamp || *stamp != d.CurrentStamp()) return false;
    for (size_t i = 0; i < defs.size(); ++i) d.tags[i].def = defs[i];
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
        throw EDbfError("Tabulka " + d.tableName + " nemá index \"" + name + "\".");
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

}  // namespace dbf
