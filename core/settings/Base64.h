// Standard base64 (RFC 4648, with padding) for the protected values of the settings files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

std::string Base64Encode(std::string_view bytes);
// No value for a text that is not canonical padded base64.
std::optional<std::string> Base64Decode(std::string_view text);
