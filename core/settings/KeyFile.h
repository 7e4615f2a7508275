// The random key that protects the stored passwords. It lives in a file only the user can
// read, outside the program directory: $VESKODKY_KEY_FILE when set, else
// $XDG_CONFIG_HOME/Veskodky/Veskodky.key, else ~/.config/Veskodky/Veskodky.key.
#pragma once

#include <array>
#include <string>

inline constexpr const char* KeyFileVariable = "VESKODKY_KEY_FILE";
inline constexpr size_t KeySize = 32;
using PasswordKey = std::array<unsigned char, KeySize>;

// The key file's path as the environment gives it; throws sysutils::Exception when neither
// the variable nor a home directory is known.
std::string KeyFilePath();

// Reads the key; with createIfMissing, a missing key file (and its directory, rwx for the
// user only) is created with a fresh random key first. Throws sysutils::Exception when there
// is no key, the file is not exactly one key long, or others than its owner may read it.
PasswordKey LoadKey(bool createIfMissing);
