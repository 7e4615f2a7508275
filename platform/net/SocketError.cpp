/*
 * Keeps the last socket-layer error for each thread and turns POSIX errno values into the numbers
 * declared in SocketError.h. A failing call records its code with SetLastError. LastError returns
 * that code on the same thread until the next SetLastError there overwrites it.
 */
#include "platform/net/SocketError.h"

#include <cerrno>

namespace net {

namespace {
// Being thread_local, each thread sees only its own failures, and a thread that has never failed
// reads 0.
thread_local int lastError = 0;
}

int LastError() {
    return lastError;
}

void SetLastError(int code) {
    lastError = code;
}

int ErrorFromErrno(int errnoValue) {
    switch (errnoValue) {
        case EINTR:
            return WSAEINTR;
        case EBADF:
            return WSAEBADF;
        case EACCES:
            return WSAEACCES;
        case EFAULT:
            return WSAEFAULT;
        case EINVAL:
            return WSAEINVAL;
        case EMFILE:
            return WSAEMFILE;
        // On Linux EWOULDBLOCK has the same value as EAGAIN, so this one case covers both, and a
        // second case would not compile.
        case EAGAIN:
            return WSAEWOULDBLOCK;
        case EINPROGRESS:
            return WSAEINPROGRESS;
        case EALREADY:
            return WSAEALREADY;
        case ENOTSOCK:
            return WSAENOTSOCK;
        case EDESTADDRREQ:
            return WSAEDESTADDRREQ;
        case EMSGSIZE:
            return WSAEMSGSIZE;
        case EPROTOTYPE:
            return WSAEPROTOTYPE;
        case ENOPROTOOPT:
            return WSAENOPROTOOPT;
        case EPROTONOSUPPORT:
            return WSAEPROTONOSUPPORT;
        case ESOCKTNOSUPPORT:
            return WSAESOCKTNOSUPPORT;
        case EOPNOTSUPP:
            return WSAEOPNOTSUPP;
        case EAFNOSUPPORT:
            return WSAEAFNOSUPPORT;
        case EADDRINUSE:
            return WSAEADDRINUSE;
        case EADDRNOTAVAIL:
            return WSAEADDRNOTAVAIL;
        case ENETDOWN:
            return WSAENETDOWN;
        case ENETUNREACH:
            return WSAENETUNREACH;
        case ENETRESET:
            return WSAENETRESET;
        case ECONNABORTED:
            return WSAECONNABORTED;
        case ECONNRESET:
            return WSAECONNRESET;
        // A write to a peer that has closed fails with EPIPE, which is reported here as a
        // connection reset, 10054.
        case EPIPE:
            return WSAECONNRESET;
        case ENOBUFS:
            return WSAENOBUFS;
        case EISCONN:
            return WSAEISCONN;
        case ENOTCONN:
            return WSAENOTCONN;
        case ESHUTDOWN:
            return WSAESHUTDOWN;
        case ETIMEDOUT:
            return WSAETIMEDOUT;
        case ECONNREFUSED:
            return WSAECONNREFUSED;
        case EHOSTDOWN:
            return WSAEHOSTDOWN;
        case EHOSTUNREACH:
            return WSAEHOSTUNREACH;
        // Any errno value not listed, such as ENOMEM, comes back as its raw number, so callers may
        // see small values outside the 10000 range.
        default:
            return errnoValue;
    }
}

}  // namespace net
