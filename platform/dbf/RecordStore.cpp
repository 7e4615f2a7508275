/*
 * Reset maps the file's records when it can and points each 256-record block at its place in the
 * mapping. Otherwise blocks stay null and Load reads them from the file on first touch. Own makes
 * a block a private copy before any change, and Append adds records past the file's count. A read
 * that finds the file shorter marks the store lost once, calling onLost_.
 */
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
    mapped_ = 0;
    lost_ = false;
    // The block count is rounded up: 257 records give 2 blocks, and 0 records give none.
    const size_t blocks = (static_cast<size_t>(count) + kMask) >> kShift;
    blocks_.assign(blocks, nullptr);
    owned_.clear();
    owned_.resize(blocks);
    // The mapping starts at file offset 0, so its size includes the bytes before the first record.
    if (count > 0 && map_.Map(file->Descriptor(), first_ + uint64_t{count} * length_)) {
        mapped_ = count;
        for (size_t b = 0; b < blocks; ++b)
            blocks_[b] = map_.Data() + first_ + (b << kShift) * length_;
    }
}

void RecordStore::Clear() {
    file_ = nullptr;
    count_ = inFile_ = mapped_ = 0;
    lost_ = false;
    map_.Unmap();
    blocks_.clear();
    blocks_.shrink_to_fit();
    owned_.clear();
    owned_.shrink_to_fit();
}

const char* RecordStore::Load(uint32_t block) const {
    auto bytes = std::make_unique_for_overwrite<char[]>(kPerBlock * length_);
    const uint32_t from = block << kShift;
    // Appended records beyond inFile_ are never read from the file. For example, with inFile_ 300,
    // block 1 reads 44 records.
    const uint32_t records = std::min(inFile_ - std::min(inFile_, from), kPerBlock);
    if (records > 0) {
        try {
            file_->ReadAt(first_ + uint64_t{from} * length_, bytes.get(), records * length_);
        } catch (const EFileEndsEarly&) {
            MarkLost();
            throw;
        }
    }
    owned_[block] = std::move(bytes);
    blocks_[block] = owned_[block].get();
    return blocks_[block];
}

void RecordStore::Own(uint32_t block) {
    if (owned_[block]) return;
    if (blocks_[block] == nullptr) {
        Load(block);
        return;
    }
    const uint32_t from = block << kShift;
    const uint32_t records = std::min(mapped_ - std::min(mapped_, from), kPerBlock);
    // Each record goes through the lost-page check first, so a vanished page throws instead of
    // being copied as zeros.
    for (uint32_t r = from; r < from + records; ++r) Record(r);  // the mapping still holds them
    auto bytes = std::make_unique_for_overwrite<char[]>(kPerBlock * length_);
    std::memcpy(bytes.get(), blocks_[block], records * length_);
    owned_[block] = std::move(bytes);
    blocks_[block] = owned_[block].get();
}

void RecordStore::Append(std::string_view record) {
    const uint32_t r = count_;
    // A block is added only when the record starts one: record 256 adds block 1.
    if ((r >> kShift) >= blocks_.size()) {
        blocks_.push_back(nullptr);
        owned_.emplace_back();
    }
    std::memcpy(MutableRecord(r), record.data(), length_);
    ++count_;
}

void RecordStore::CheckInFile(uint32_t r) const {
    try {
        // A shrunk mapping is reported as the file ending early. Otherwise, reading the record
        // itself shows whether the file still holds it.
        if (map_.Shrunk()) file_->FailEndsEarly();
        (void)file_->ReadAt(first_ + uint64_t{r} * length_, length_);  // throws when it ends before
    } catch (const EFileEndsEarly&) {
        MarkLost();
        throw;
    }
}

void RecordStore::MarkLost() const {
    // onLost_ runs at most once between Resets.
    if (lost_) return;
    lost_ = true;
    if (onLost_) onLost_();
}

}  // namespace dbf
