/*
 * Connects and logs in one session, and turns each failure into a returned code after a single
 * report: the default cursor, a log line and a stop box. The three failure tables hold texts for
 * each flow, indexed by the value of TTokSpojeni, so their entries must follow that enum's order.
 */
#include "exchange/session/OtevreniSpojeni.h"

#include "core/datamodule/DataModule1.h"
#include "exchange/session/Spojeni.h"
#include "platform/lcl/Dialogs.h"
#include "platform/lcl/Screen.h"

namespace {

// One failure: its box text, and its log line and box caption for each flow, in the order of
// TTokSpojeni.
struct TSelhani {
    const char* text;
    // The index is Veskodka 0, Odeslani 1 and Nastaveni 2, as the enum is declared.
    const char* log[3];
    const char* titulek[3];
};

constexpr TSelhani SocketNevytvoren{
    "Chyba vytváření socketu.",
    {"Chyba vytvareni socketu.", "Chyba vytvareni socketu.", "Chyba vytvareni socketu."},
    {"Načítání dat", "Odeslání dat", "Načítání dat"}};
constexpr TSelhani PripojeniSelhalo{
    "Chyba při připojováni.",
    {"Chyba pri pripojovavani.", "Chyba pri pripojovani.", "Chyba pri pripojovani."},
    {"Načítání dat", "Odesílání dat", "Načítání dat"}};
constexpr TSelhani PrihlaseniOdmitnuto{
    "Chybné jméno, nebo heslo.",
    {"Chybne jmeno nebo heslo.", "Chybne jmeno nebo heslo.", "Chybne jmeno nebo heslo."},
    {"Načítání dat", "Odesílání dat", "Načítání nastavení"}};

void Ohlas(const TSelhani& selhani, TTokSpojeni tok, QWidget* vlastnik) {
    // The enum's underlying value is used directly as the table index.
    const auto i = static_cast<size_t>(tok);
    // The cursor is reset first, so the log line and the box come after it.
    lcl::Screen.SetCursor(lcl::crDefault);
    DataModule1->ZapisDoLogu(selhani.log[i]);
    lcl::MessageBox(vlastnik, selhani.text, selhani.titulek[i], lcl::MB_OK | lcl::MB_ICONSTOP);
}

}  // namespace

TOtevreniSpojeni OtevriSpojeni(TSpojeni& spojeni, const TConnectInfo& pripojeni, TTokSpojeni tok,
                               QWidget* vlastnik) {
    // An exception from the address lookup inside Pripoj is not caught here and reaches the
    // caller.
    switch (spojeni.Pripoj(pripojeni)) {
        case TVysledekPripojeni::SocketNevytvoren:
            Ohlas(SocketNevytvoren, tok, vlastnik);
            return TOtevreniSpojeni::SocketNevytvoren;
        case TVysledekPripojeni::PripojeniSelhalo:
            Ohlas(PripojeniSelhalo, tok, vlastnik);
            return TOtevreniSpojeni::PripojeniSelhalo;
        case TVysledekPripojeni::Pripojeno:
            break;
    }
    // Login runs only after Pripojeno. It uses the login mode that Pripoj read from the
    // configuration.
    if (spojeni.Prihlas()) return TOtevreniSpojeni::Otevreno;
    Ohlas(PrihlaseniOdmitnuto, tok, vlastnik);
    return TOtevreniSpojeni::PrihlaseniOdmitnuto;
}
