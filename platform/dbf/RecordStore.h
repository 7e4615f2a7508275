// The records of an open table in memory: read from the file in blocks of 256 records when
// first touched, so opening costs the header only; the engine mirrors its writes here.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace dbf {

class TableFile;

class RecordStore {
  public:
    // Records [0, count) lie in file from firstOffset, recordLength bytes each.
    void Reset(TableFile* file, uint64_t firstOffset, size_t recordLength, uint32_t count);
    void Clear();

    uint32_t Count() const { return count_; }
    size_t RecordLength() const { return length_; }

    // r < Count(). EDbfError when the file cannot be read.
    const char* Record(uint32_t r) const {
        const char* block = blocks_[r >> kShift].get();
        if (block == nullptr) block = Load(r >> kShift);
        return block + (r & kMask) * length_;
    }
    char* MutableRecord(uint32_t r) { return const_cast<char*>(Record(r)); }

    // A record that the caller has just written to the file after the last one.
    void Append(std::string_view record);

  private:
    static constexpr uint32_t kShift = 8;
    static constexpr uint32_t kPerBlock = 1u << kShift;
    static constexpr uint32_t kMask = kPerBlock - 1;

    char* Load(uint32_t block) const;

    TableFile* file_ = nullptr;
    uint64_t first_ = 0;
    size_t length_ = 0;
    uint32_t count_ = 0;
    uint32_t inFile_ = 0;  // records that Load may read from the file
    mutable std::vector<std::unique_ptr<char[]>> blocks_;
};

}  // namespace dbf
