// Stored passwords: a protected value is "enc1:" + base64(nonce | ciphertext | tag), sealed
// with AES-256-GCM under the key of KeyFile.h; any other value is a password in plain text.
#pragma once

#include <string>
#include <string_view>

#include "platform/sysutils/SysUtils.h"

inline constexpr std::string_view ProtectedPasswordPrefix = "enc1:";

// A protected value that cannot be opened: no key, another key, or a damaged value.
class EChraneneHeslo : public sysutils::Exception {
  public:
    using sysutils::Exception::Exception;
};

bool IsProtectedPassword(std::string_view stored);

// The form to store: an empty password stays empty; any other is sealed with a fresh nonce,
// the key file being created on first use. Throws EChraneneHeslo.
std::string ChranHeslo(std::string_view heslo);

// The password behind a stored value; a value without the prefix is returned as it stands.
// Throws EChraneneHeslo for a protected value that cannot be opened.
std::string OdkryjHeslo(std::string_view ulozeno);
