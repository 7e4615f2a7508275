// The engine's stamp in an index file's header: what the keys were computed from (the record
// count and a hash of the bytes of every field a tag's expression reads) and a hash of the
// file's other bytes. A file whose stamp still fits the table holds the keys the records give
// without computing any of them; a file without a sound stamp is checked key by key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dbf::mdx {

struct IndexStamp {
    uint32_t records = 0;
    uint64_t inputs = 0;  // StampHash of the key fields' bytes, record by record
    bool operator==(const IndexStamp&) const = default;
};

// A 64-bit hash for telling changed bytes apart (not for security).
class StampHash {
  public:
    void Add(const char* bytes, size_t length);
    void Add(std::string_view bytes) { Add(bytes.data(), bytes.size()); }
    void AddNumber(uint64_t value) { Mix(value); }
    uint64_t Value() const;

  private:
    void Mix(uint64_t word) {
        state_ = (state_ ^ word) * 0x9E3779B97F4A7C15ull;
        state_ ^= state_ >> 29;
    }
    uint64_t state_ = 0x243F6A8885A308D3ull;
};

// Writes the stamp into a finished image; the image's hash covers every byte but the stamp.
void PutStamp(std::string& image, const IndexStamp& stamp);
// The image's stamp when it has one and no byte outside it changed since it was written.
std::optional<IndexStamp> ReadStamp(std::string_view image);

}  // namespace dbf::mdx
