#include "platform/dbf/RecordStore.h"

#include <algorithm>
#include <cstring>

#include "platform/dbf/TableFile.h"

namespace dbf {

void RecordStore::Reset(TableFile* file, uint64_t firstOffset, size_t recordLength,
                        uint32_t count) {
    file_ = file;
    first_ = firstOffset;
    length_ = recordLength;
    count_ = inFile_ = count;
    blocks_.clear();
    blocks_.resize((static_cast<size_t>(count) + kMask) >> kShift);
}

void RecordStore::Clear() {
    file_ = nullptr;
    count_ = inFile_ = 0;
    blocks_.clear();
    blocks_.shrink_to_fit();
}

char* RecordStore::Load(uint32_t block) const {
    auto bytes = std::make_unique_for_overwrite<char[]>(kPerBlock * length_);
    const uint32_t from = block << kShift;
    const uint32_t records = std::min(inFile_ - std::min(inFile_, from), kPerBlock);
    if (records > 0)
        file_->ReadAt(first_ + uint64_t{from} * length_, bytes.get(), records * length_);
    blocks_[block] = std::move(bytes);
    return blocks_[block].get();
}

void RecordStore::Append(std::string_view record) {
    const uint32_t r = count_;
    if ((r >> kShift) >= blocks_.size()) blocks_.emplace_back();
    char* block = blocks_[r >> kShift].get();
    if (block == nullptr) block = Load(r >> kShift);
    std::memcpy(block + (r & kMask) * length_, record.data(), length_);
    ++count_;
}

}  // namespace dbf
