// TSpojeni: one session with the company's server over one TCP connection: connect, log in,
// send a request, read the replies or a body, shut down. Every call blocks, each wait within
// its limit.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/settings/Konfigurace.h"
#include "platform/net/Socket.h"

enum class TVysledekPripojeni { Pripojeno, SocketNevytvoren, PripojeniSelhalo };

// What a body read tells its flow: after every piece the total received; after a failed
// read the total and the socket layer's error number (Chyba set).
struct TPrubehCteni {
    int64_t Prijato = 0;
    bool Chyba = false;
    int KodChyby = 0;
};
using TOznameniCteni = std::function<void(const TPrubehCteni&)>;

// How long a session waits. A connect or a reply that does not come within its limit counts
// as the failure of that step (connection failed, empty reply).
struct TLimitySpojeni {
    std::chrono::milliseconds Pripojeni{30000};  // the connect
    std::chrono::milliseconds Odpoved{30000};    // each short reply, the length reply, a send
    std::chrono::milliseconds Necinnost{60000};  // a body read ends after more than this idle
};

class TSpojeni {
  public:
    explicit TSpojeni(TLimitySpojeni limity = VychoziLimity());
    ~TSpojeni();  // releases a socket that Ukonci did not
    TSpojeni(const TSpojeni&) = delete;
    TSpojeni& operator=(const TSpojeni&) = delete;

    // The limits new sessions take; the program may change them once at start.
    static TLimitySpojeni& VychoziLimity();

    // Prepares address and port, creates the socket and connects; KodovanyLogin of the data
    // module's Konfigurace is read here. Raises sysutils::Exception when the host name cannot
    // be looked up.
    TVysledekPripojeni Pripoj(const TConnectInfo& pripojeni);
    // Digest login when KodovanyLogin was on at Pripoj, plain login otherwise.
    bool Prihlas();
    // Digest login when kodovanyLogin is on, plain login otherwise.
    bool Prihlas(bool kodovanyLogin);
    // Sends the bytes with one send; the result is not examined.
    void PosliText(std::string_view bajty);
    // One read of at most 255 bytes; empty when nothing came within the limit, the peer
    // closed or the read failed.
    std::string PrectiOdpoved();
    // The count announced by the length reply; 0 when the reply holds no count.
    int PrectiDelku();
    // The body: reads of at most 8192 bytes until the count is reached, a read fails or more
    // than the idle limit passes without data. Notifies after every piece and after a failed
    // read. Returns what was received, more than the count when the last read brought more.
    std::string PrectiData(int pocet, const TOznameniCteni& oznameni);
    // Shuts the connection down in both directions and releases the socket.
    void Ukonci();

    const std::string& Adresa() const { return adresa_; }
    uint16_t Port() const { return port_; }
    bool MaSocket() const { return socket_ != net::INVALID_SOCKET; }

  private:
    bool PrihlasJmenem();
    bool PrihlasVyzvou();

    TLimitySpojeni limity_;
    net::TSocket socket_ = net::INVALID_SOCKET;
    std::string adresa_;
    uint16_t port_ = 0;
    TConnectInfo pripojeni_;
    bool kodovanyLogin_ = false;
};
