// Conversion between the engine's form of a key (MdxFile.h) and the bytes the index file
// stores: character keys blank padded, numbers as 12-byte decimal digit strings (a sign and
// exponent byte pair, then up to 20 digits two to a byte), dates as 8-byte doubles.
#pragma once

#include <string>
#include <string_view>

namespace dbf::mdx {

// 12 bytes for a number. Throws sysutils::Exception for NaN, infinity or a number whose
// decimal exponent does not fit the format (beyond about 1E200 or below 1E-50, except 0).
std::string EncodeNumericKey(double value);
// The number of 12 stored bytes. Throws sysutils::Exception when they are not a valid number.
double DecodeNumericKey(std::string_view stored);

// The engine's 8 bytes for a double (little-endian) and back.
std::string DoubleKeyBytes(double value);
double DoubleFromKeyBytes(std::string_view bytes);

// The key exactly keyLength bytes long: cut, or padded with blanks.
std::string FitCharKey(std::string_view key, int keyLength);

}  // namespace dbf::mdx
