/*
 * Converts dotted IPv4 texts to addresses and looks up host names through either the system
 * resolver or a replacement lookup that a test sets. The replacement is kept behind a mutex;
 * GetHostByName copies it under the lock and calls it after the lock is released. A failed lookup
 * sets the last socket error.
 */
#include "platform/net/Address.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>
#include <mutex>

#include "platform/net/SocketError.h"
#include "platform/sysutils/SysUtils.h"

namespace net {

namespace {

std::mutex lookupMutex;
HostLookup& CustomLookup() {
    static HostLookup lookup;
    return lookup;
}

std::optional<Ipv4Bytes> SystemLookup(const std::string& name) {
    // AF_INET only, so every result's address is a sockaddr_in; only the first result is used.
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        return std::nullopt;
    }
    Ipv4Bytes bytes{};
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    // s_addr is already in network order, so its bytes are copied as they lie.
    std::memcpy(bytes.data(), &address->sin_addr.s_addr, 4);
    ::freeaddrinfo(found);
    return bytes;
}

}  // namespace

std::optional<uint32_t> InetAddr(std::string_view text) {
    Ipv4Bytes bytes{};
    size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        // The first three parts end at the next dot; the fourth runs to the end of the text, so a
        // missing dot gives nothing.
        size_t dot = part < 3 ? text.find('.', start) : text.size();
        if (dot == std::string_view::npos) return std::nullopt;
        int value = -1;
        if (!sysutils::TryStrToInt(text.substr(start, dot - start), value) || value < 0 ||
            value > 255) {
            return std::nullopt;
        }
        bytes[part] = static_cast<uint8_t>(value);
        start = dot + 1;
    }
    uint32_t address;
    std::memcpy(&address, bytes.data(), 4);
    return address;
}

std::optional<Ipv4Bytes> GetHostByName(const std::string& name) {
    HostLookup lookup;
    {
        std::lock_guard lock(lookupMutex);
        // The lookup is copied so it runs outside the lock, and it may itself call SetHostLookup
        // without blocking on the mutex.
        lookup = CustomLookup();
    }
    std::optional<Ipv4Bytes> result = lookup ? lookup(name) : SystemLookup(name);
    if (!result) SetLastError(WSAHOST_NOT_FOUND);
    return result;
}

void SetHostLookup(HostLookup lookup) {
    std::lock_guard lock(lookupMutex);
    CustomLookup() = std::move(lookup);
}

}  // namespace net
