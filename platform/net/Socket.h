// Blocking IPv4 stream sockets over POSIX, in the shape of the calls the server session makes:
// socket, connect, send, recv, shutdown, close. Waits that could last for ever take a limit.
// Every failure sets LastError() (SocketError.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

namespace net {

using TSocket = int;
inline constexpr TSocket INVALID_SOCKET = -1;
inline constexpr int SOCKET_ERROR = -1;

inline constexpr int AF_INET4 = 2;      // address family of IPv4
inline constexpr int SOCK_STREAM4 = 1;  // stream socket type
inline constexpr int SD_BOTH = 2;       // shut down both directions

using Limit = std::chrono::milliseconds;

// The 16-byte IPv4 socket address, port and address in network byte order.
struct SockAddrIn {
    uint16_t Family = AF_INET4;
    uint16_t Port = 0;
    uint32_t Addr = 0;
};

// Host to network byte order.
uint16_t Htons(uint16_t value);

// A new socket, or INVALID_SOCKET. The descriptor is not inherited by child processes.
TSocket Socket(int family, int type, int protocol);

// Connects within the limit; 0 on success, SOCKET_ERROR on failure (WSAETIMEDOUT when the
// limit passed). The socket stays blocking afterwards.
int Connect(TSocket socket, const SockAddrIn& address, Limit limit);

// Sends every byte, waiting at most the limit for room each time the peer's window is full.
// Returns the bytes sent or SOCKET_ERROR. Never raises SIGPIPE.
int Send(TSocket socket, std::string_view bytes, Limit limit);

// True when a read would not block (data, end of stream or an error is waiting); false
// when the limit passed first (LastError() is then WSAETIMEDOUT) or the wait failed.
bool WaitReadable(TSocket socket, Limit limit);

// One read of at most length bytes: the count received, 0 at the end of the stream,
// SOCKET_ERROR on failure.
int Recv(TSocket socket, char* buffer, int length);

int Shutdown(TSocket socket, int how);
int CloseSocket(TSocket socket);

}  // namespace net
