// Packing: the file rewritten without its deleted records.
#include "platform/dbf/DbfImpl.h"

namespace dbf {

void TDbf::PackTable() {
    Impl& d = *d_;
    d.CheckActive();
    if (!d.exclusive)
        throw EDbfError("Tabulku " + PhysicalFileName() +
                        " lze zhustit jen při výhradním přístupu.");
    d.TakeLostRecords();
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
