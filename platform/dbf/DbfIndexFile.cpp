// The .mdx file of a table: reading its tag definitions, writing the tags with their keys.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/dbf/DbfImpl.h"

namespace dbf {

void TDbf::Impl::LoadTags() {
    tags.clear();
    indexDefs.clear();
    // Without the production-index flag the table has no tags, whatever .mdx lies beside it.
    if (header.mdxFlag == 0) return;
    std::string path = self.IndexFileName();
    // With the flag set, a missing .mdx is an error rather than a table without tags.
    if (!FileExists(path)) throw EIndexError("Indexový soubor " + path + " neexistuje.");
    std::vector<mdx::TagInfo> infos;
    try {
        infos = mdx::readMdxTagDefinitions(path);
    } catch (const sysutils::Exception& e) {
        throw EIndexError("Indexový soubor " + path + " nelze přečíst: " + e.Message());
    }
    // Only the name, the expression and the three options are taken from the file; the keys are
    // not read but computed from the records when first needed.
    for (const mdx::TagInfo& info : infos) {
        TDbfIndexDef def;
        def.Name = info.name;
        def.Expression = info.expression;
        if (info.caseInsensitive) def.Options.insert(TIndexOption::ixCaseInsensitive);
        if (info.descending) def.Options.insert(TIndexOption::ixDescending);
        if (info.unique) def.Options.insert(TIndexOption::ixUnique);
        try {
            // A tag whose expression does not fit the table fails the whole load, and the message
            // names the file and the tag.
            tags.push_back(CompileTag(def));
        } catch (const EIndexError& e) {
            throw EIndexError("Indexový soubor " + path + ", index " + info.name + ": " +
                              e.Message());
        }
        indexDefs.push_back(def);
    }
}

std::vector<mdx::TagInfo> TDbf::Impl::TagInfos() const {
    std::vector<mdx::TagInfo> infos;
    infos.reserve(tags.size());
    // One buffer of count entries is refilled for each tag.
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
            // Otherwise every record, deleted ones included, is sorted by this tag's key and then
            // by record number.
            for (uint32_t r = 0; r < count; ++r) order[r] = r;
            SortByKey(order, tag.keys);
        }
        info.keys.reserve(count);
        for (uint32_t r : order) {
            mdx::TagKey key;
            // The .mdx numbers records from 1.
            key.recno = r + 1;
            // Character keys go as computed. Any other key type is stored as the 8 bytes of the
            // double that SortKeyNumber gives, in the machine's byte order.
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
    // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
    // kept.
    return path.substr(path.find_last_of('/') + 1);
}

void TDbf::Impl::WriteIndexFile() {
    std::vector<mdx::TagInfo> infos = TagInfos();
    try {
        // The stamp is written with the keys, so that UseIndexFileIfCurrent can later tell whether
        // the file still fits the records.
        mdx::writeMdx(self.IndexFileName(), TableFileName(), infos, CurrentStamp());
    } catch (const sysutils::Exception& e) {
        throw EIndexError("Indexový soubor " + self.IndexFileName() +
                          " nelze zapsat: " + e.Message());
    }
    // keysChanged is cleared only after a successful write, so after a failed write Close still
    // sees the keys as changed.
    keysChanged = false;
    // The flag goes into the header only after the .mdx is written, so the table never claims an
    // index file that is not there.
    if (indexPending) {
        indexPending = false;
        SetProductionFlag();
    }
}

mdx::IndexStamp TDbf::Impl::CurrentStamp() const {
    // Each field any tag reads, once, in record order.
    std::vector<std::pair<int, int>> slots;
    for (const Tag& tag : tags)
        for (const FieldSlot& field : tag.expr->Inputs())
            slots.emplace_back(field.offset, field.width);
    std::sort(slots.begin(), slots.end());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    mdx::StampHash hash;
    hash.Add(TableFileName());
    hash.AddNumber(RecordLength());
    for (const auto& [offset, width] : slots)
        hash.AddNumber(uint64_t{static_cast<uint32_t>(offset)} << 32 |
                       static_cast<uint32_t>(width));
    // Every record, deleted ones included, adds the bytes of each slot in record order.
    for (uint32_t r = 0; r < count; ++r) {
        const char* record = Record(r);
        for (const auto& [offset, width] : slots)
            hash.Add(record + offset, static_cast<size_t>(width));
    }
    return {count, hash.Value()};
}

void TDbf::Impl::SetProductionFlag() {
    // Already set: no write and no sync.
    if (header.mdxFlag == 1) return;
    // One byte is written at the flag's offset; the rest of the header is left as it is.
    file.WriteAt(format::kMdxFlagOffset, std::string(1, '\x01'));
    header.mdxFlag = 1;
    SyncIfAsked();
}

}  // namespace dbf
