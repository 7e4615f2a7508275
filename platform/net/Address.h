// IPv4 address texts and host-name lookup.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace net {

// The four bytes of an IPv4 address, first byte first (network order).
using Ipv4Bytes = std::array<uint8_t, 4>;

// Text-to-address conversion: four parts separated by "." and read in written order
// ("10.1.2.3" is 10.1.2.3), each an integer text of 0 to 255 as sysutils::TryStrToInt reads it;
// the address in network byte order, or nothing for any other text.
std::optional<uint32_t> InetAddr(std::string_view text);

// The first IPv4 address of a host name, or nothing when the name cannot be looked up
// (LastError() is then WSAHOST_NOT_FOUND).
std::optional<Ipv4Bytes> GetHostByName(const std::string& name);

// Replaces the system's lookup, so that a test can map its own names; an empty function
// restores the system's lookup.
using HostLookup = std::function<std::optional<Ipv4Bytes>(const std::string& name)>;
void SetHostLookup(HostLookup lookup);

}  // namespace net
