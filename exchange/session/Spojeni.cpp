/*
 * Drives one blocking TCP session through the platform net layer. Pripoj resolves the address and
 * connects within its limit. Prihlas runs the plain or the challenge login over PosliText and
 * PrectiOdpoved. PrectiData collects a body in pieces until the count or the idle limit is
 * reached. The socket handle is the shared state: sends and reads do nothing or return empty once
 * it is invalid, and Ukonci or the destructor releases it. The calls go in order: Pripoj, Prihlas,
 * requests and reads, then Ukonci.
 */
#include "exchange/session/Spojeni.h"

#include <algorithm>
#include <thread>

#include "core/datamodule/DataModule1.h"
#include "exchange/session/Protokol.h"
#include "exchange/session/ZakodovaniLoginu.h"
#include "platform/net/Address.h"
#include "platform/net/SocketError.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long a body read waits before it reads again after the peer closed the stream.
constexpr milliseconds PrestavkaPoKonciProudu{20};

}  // namespace

TSpojeni::TSpojeni(TLimitySpojeni limity) : limity_(limity) {}

TSpojeni::~TSpojeni() {
    if (MaSocket()) net::CloseSocket(socket_);
}

TLimitySpojeni& TSpojeni::VychoziLimity() {
    // There is one function-local instance, shared by every default-constructed session.
    static TLimitySpojeni limity;
    return limity;
}

TVysledekPripojeni TSpojeni::Pripoj(const TConnectInfo& pripojeni) {
    Ukonci();  // a session is not reused, but a second call must not leak the first socket
    pripojeni_ = pripojeni;
    // The mode is fixed at connect time, so Prihlas() keeps using it even if the configuration
    // changes later.
    kodovanyLogin_ = DataModule1 != nullptr && DataModule1->Konfigurace.KodovanyLogin;
    // This may throw before any socket exists, so nothing is left open.
    adresa_ = TDataModule1::PripravAdresu(pripojeni.IPAdresa, true);
    port_ = PortServeru(pripojeni.Port);

    socket_ = net::Socket(net::AF_INET4, net::SOCK_STREAM4, 0);
    if (socket_ == net::INVALID_SOCKET) return TVysledekPripojeni::SocketNevytvoren;

    auto adresa = net::InetAddr(adresa_);
    // The socket created above stays in socket_ until Ukonci or the destructor closes it.
    if (!adresa) return TVysledekPripojeni::PripojeniSelhalo;
    net::SockAddrIn cil;
    cil.Port = net::Htons(port_);
    cil.Addr = *adresa;
    if (net::Connect(socket_, cil, limity_.Pripojeni) != 0) {
        return TVysledekPripojeni::PripojeniSelhalo;
    }
    return TVysledekPripojeni::Pripojeno;
}

bool TSpojeni::Prihlas() {
    return Prihlas(kodovanyLogin_);
}

bool TSpojeni::Prihlas(bool kodovanyLogin) {
    return kodovanyLogin ? PrihlasVyzvou() : PrihlasJmenem();
}

// The plain login sends the user name and then the password, and keeps the first byte of each
// reply. It succeeds only when the two bytes make "00", so an empty reply leaves kod too short and
// the login fails.
bool TSpojeni::PrihlasJmenem() {
    std::string kod;
    PosliText(pripojeni_.Uzivatel);
    std::string odpoved = PrectiOdpoved();
    if (!odpoved.empty()) kod = odpoved.substr(0, 1);
    PosliText(pripojeni_.Heslo);
    odpoved = PrectiOdpoved();
    if (!odpoved.empty()) kod += odpoved[0];
    return kod == PrijatyKodPrihlaseni;
}

bool TSpojeni::PrihlasVyzvou() {
    PosliText(ZadostOKodovanyLogin);
    std::string vyzva = PrectiOdpoved();
    // A challenge equal to OdmitnutaVyzva makes the first digit "1", which fails the login
    // whatever comes next. The answer is still sent to finish the exchange.
    std::string kod = vyzva == OdmitnutaVyzva ? "1" : "0";
    PosliText(OdpovedNaVyzvu(vyzva, pripojeni_.Uzivatel, pripojeni_.Heslo));
    std::string odpoved = PrectiOdpoved();
    if (!odpoved.empty()) kod += odpoved[0];
    return kod == PrijatyKodPrihlaseni;
}

void TSpojeni::PosliText(std::string_view bajty) {
    if (!MaSocket() || bajty.empty()) return;
    net::Send(socket_, bajty, limity_.Odpoved);
}

std::string TSpojeni::PrectiOdpoved() {
    // A reply that does not arrive within the Odpoved limit gives an empty string, as a closed
    // peer does.
    if (!MaSocket() || !net::WaitReadable(socket_, limity_.Odpoved)) return {};
    char buffer[VelikostOdpovedi];
    int prijato = net::Recv(socket_, buffer, VelikostOdpovedi);
    if (prijato <= 0) return {};
    return std::string(buffer, static_cast<size_t>(prijato));
}

int TSpojeni::PrectiDelku() {
    return DelkaZOdpovedi(PrectiOdpoved());
}

std::string TSpojeni::PrectiData(int pocet, const TOznameniCteni& oznameni) {
    std::string data;
    int64_t celkem = 0;
    if (!MaSocket()) return data;
    auto posledniData = Clock::now();
    // Idle time is measured from the last data received, not from the start of the read.
    auto necinnostPrekrocena = [&] { return Clock::now() - posledniData > limity_.Necinnost; };
    std::string blok(VelikostBloku, '\0');

    while (celkem < pocet) {
        auto zbyva = limity_.Necinnost - (Clock::now() - posledniData);
        // The wait is the remaining idle time rounded down to whole milliseconds plus 1, so
        // 59999.4 ms left gives a 60000 ms wait. A negative remainder is raised to 1 ms below.
        auto cekani = std::chrono::duration_cast<milliseconds>(zbyva) + milliseconds(1);
        if (!net::WaitReadable(socket_, std::max(cekani, milliseconds(1)))) {
            // A wait that ended before the idle limit passed only retries.
            if (necinnostPrekrocena()) break;
            continue;
        }
        int prijato = net::Recv(socket_, blok.data(), VelikostBloku);
        if (prijato > 0) {
            data.append(blok.data(), static_cast<size_t>(prijato));
            // The last piece may carry celkem past pocet, and the extra bytes are kept.
            celkem += prijato;
            if (oznameni) oznameni({celkem, false, 0});
            posledniData = Clock::now();
        } else if (prijato < 0) {
            if (oznameni) oznameni({celkem, true, net::LastError()});
            break;
        } else {
            // The stream has ended, yet only the idle limit ends the read.
            if (necinnostPrekrocena()) break;
            std::this_thread::sleep_for(PrestavkaPoKonciProudu);
        }
    }
    return data;
}

void TSpojeni::Ukonci() {
    if (!MaSocket()) return;
    // The connection is shut down in both directions before the socket is closed, and the handle
    // is invalidated so that a second call does nothing.
    net::Shutdown(socket_, net::SD_BOTH);
    net::CloseSocket(socket_);
    socket_ = net::INVALID_SOCKET;
}
