// Little-endian numbers inside a byte buffer, as the index file stores them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dbf::mdx {

// Low byte first; buffer must already hold positions at and at + 1.
inline void PutU16(std::string& buffer, size_t at, uint16_t value) {
    buffer[at] = static_cast<char>(value & 0xFF);
    buffer[at + 1] = static_cast<char>(value >> 8);
}

inline void PutU32(std::string& buffer, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) buffer[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Low 32 bits go at at, high 32 bits at at + 4.
inline void PutU64(std::string& buffer, size_t at, uint64_t value) {
    PutU32(buffer, at, static_cast<uint32_t>(value));
    PutU32(buffer, at + 4, static_cast<uint32_t>(value >> 32));
}

// Reading through uint8_t means bytes of 0x80 and above are not sign-extended.
inline uint8_t GetU8(std::string_view buffer, size_t at) {
    return static_cast<uint8_t>(buffer[at]);
}

inline uint16_t GetU16(std::string_view buffer, size_t at) {
    return static_cast<uint16_t>(GetU8(buffer, at) | (GetU8(buffer, at + 1) << 8));
}

// Built from the highest byte down: bytes 01 02 03 04 give 0x04030201.
inline uint32_t GetU32(std::string_view buffer, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | GetU8(buffer, at + i);
    return value;
}

// Low word at at, high word at at + 4, as PutU64 writes them.
inline uint64_t GetU64(std::string_view buffer, size_t at) {
    return uint64_t{GetU32(buffer, at)} | uint64_t{GetU32(buffer, at + 4)} << 32;
}

}  // namespace dbf::mdx
