// The records of an open table: those the file held at open are read where they lie, in a
// read-only mapping of the file (opening costs the header only, and no record is copied);
// the engine mirrors its writes in blocks of 256 records of its own, a block copied from the
// mapping when one of its records is first changed. Where the mapping cannot be made, blocks
// are read from the file when first touched.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/dbf/MappedFile.h"

namespace dbf {

class TableFile;

class RecordStore {
  public:
    // Records [0, count) lie in file from firstOffset, recordLength bytes each.
    void Reset(TableFile* file, uint64_t firstOffset, size_t recordLength, uint32_t count);
    void Clear();

    uint32_t Count() const { return count_; }
    size_t RecordLength() const { return length_; }

    // r < Count(). EDbfError when the file cannot be read, or no longer holds the record.
    const char* Record(uint32_t r) const {
        const char* block = blocks_[r >> kShift];
        if (block == nullptr) block = Load(r >> kShift);
        const char* record = block + (r & kMask) * length_;
        if (r < mapped_ && !owned_[r >> kShift]) CheckMapped(record, r);
        return record;
    }
    char* MutableRecord(uint32_t r) {
        Own(r >> kShift);
        return owned_[r >> kShift].get() + (r & kMask) * length_;
    }

    // A record that the caller has just written to the file after the last one.
    void Append(std::string_view record);

    // True once a read found that the file no longer holds the records it held (or a page of
    // the mapping was lost with them), until the next Reset: the owner then takes the records
    // as the file holds them now. onLost runs when it becomes true, inside that read.
    bool Lost() const { return lost_; }
    void MarkLost() const;
    void SetOnLost(std::function<void()> onLost) { onLost_ = std::move(onLost); }

  private:
    static constexpr uint32_t kShift = 8;
    static constexpr uint32_t kPerBlock = 1u << kShift;
    static constexpr uint32_t kMask = kPerBlock - 1;

    const char* Load(uint32_t block) const;
    void Own(uint32_t block);
    // Touches each page of a mapped record, so that a page the file has lost shows now, as
    // zeros: a record whose first or last byte is 0 (which a record of the file never holds
    // at its deleted flag) is checked against the file.
    void CheckMapped(const char* record, uint32_t r) const {
        const volatile char* bytes = record;
        for (size_t at = kPage; at < length_; at += kPage) (void)bytes[at];
        if (bytes[0] == '\0' || bytes[length_ - 1] == '\0' || map_.Shrunk()) [[unlikely]]
            CheckInFile(r);
    }
    void CheckInFile(uint32_t r) const;
    static constexpr size_t kPage = 4096;

    TableFile* file_ = nullptr;
    uint64_t first_ = 0;
    size_t length_ = 0;
    uint32_t count_ = 0;
    uint32_t inFile_ = 0;  // records that Load may read from the file
    uint32_t mapped_ = 0;  // records [0, mapped_) lie in map_
    MappedFile map_;
    mutable bool lost_ = false;
    std::function<void()> onLost_;
    mutable std::vector<const char*> blocks_;
    mutable std::vector<std::unique_ptr<char[]>> owned_;
};

}  // namespace dbf
