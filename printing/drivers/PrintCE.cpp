/*
 * Loads the label printer library and binds the six entry points used for printing. It turns a
 * UTF-8 text into one CPCL label: the text goes to Latin-2 without diacritics, is split into
 * lines, and is sent between init/connect and disconnect/uninit. Failures are kept as one error
 * text, cut to 255 bytes, which GetError hands over once. The constructor either keeps all six
 * entry points bound or releases the library and leaves the load error.
 */
#include "printing/drivers/PrintCE.h"

#include <cstring>
#include <vector>

#include "platform/printers/PrintCEPorts.h"
#include "printing/codepage/TabulkaZnaku.h"
#include "printing/codepage/Utf8NaLatin2.h"
#include "printing/drivers/ChybaKnihovny.h"
#include "printing/drivers/TextoveRadky.h"

// All twelve names are looked up when the library loads, but the constructor binds and requires
// only six of them.
const std::array<const char*, TPrintCE::kPocetVstupu> TPrintCE::kJmenaVstupu = {
    "ASCII_Init",      "ASCII_UnInit",       "ASCII_SendChar",      "ASCII_SendString",
    "ASCII_SendArray", "ASCII_Connect",      "ASCII_ConnectSilent", "ASCII_Disconnect",
    "ASCII_GetState",  "ASCII_GetSentBytes", "ASCII_GetVersion",    "ASCII_SetComPortParam",
};

namespace {

constexpr size_t kNejdelsiChyba = 255;
constexpr int kVyskaRadku = 24;  // dots per text line of the label

// Cuts the text to at most the limit in bytes without splitting a UTF-8 sequence.
std::string Zkrat(std::string text, size_t limit) {
    if (text.size() <= limit) return text;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) from the limit, so the cut lands on the
    // first byte of a sequence. With limit 4 and a two-byte letter at bytes 3 and 4, byte 4 is a
    // continuation byte, so 3 bytes are kept.
    size_t delka = limit;
    while (delka > 0 && (static_cast<unsigned char>(text[delka]) & 0xC0) == 0x80) --delka;
    text.resize(delka);
    return text;
}

std::string JmenoPortu(int32_t port) {
    const std::string_view jmeno = PrintCEPortName(port);
    // A port with no name in the table is shown by its number instead.
    return jmeno.empty() ? std::to_string(port) : std::string(jmeno);
}

}  // namespace

TPrintCE::TPrintCE(const std::string& cestaKnihovny) {
    // LoadTable fails only when the file does not load; a name it cannot find is bound to nullptr,
    // and the check below catches that.
    if (knihovna_.LoadTable(cestaKnihovny, kJmenaVstupu)) {
        init_ = knihovna_.Bound<ASCII_Init_t>("ASCII_Init");
        unInit_ = knihovna_.Bound<ASCII_UnInit_t>("ASCII_UnInit");
        sendString_ = knihovna_.Bound<ASCII_SendString_t>("ASCII_SendString");
        sendArray_ = knihovna_.Bound<ASCII_SendArray_t>("ASCII_SendArray");
        connect_ = knihovna_.Bound<ASCII_Connect_t>("ASCII_Connect");
        disconnect_ = knihovna_.Bound<ASCII_Disconnect_t>("ASCII_Disconnect");
        if (init_ && unInit_ && sendString_ && sendArray_ && connect_ && disconnect_) return;
    }
    // Not loadable, or lacking an entry point the program calls: nothing stays bound.
    knihovna_.Release();
    init_ = nullptr;
    unInit_ = nullptr;
    sendString_ = nullptr;
    sendArray_ = nullptr;
    connect_ = nullptr;
    disconnect_ = nullptr;
    // The only error this constructor leaves is the load error, so a non-empty GetError right
    // after construction means a failed load.
    NastavChybu(ChybaNacteniKnihovny(cestaKnihovny));
}

TPrintCE::~TPrintCE() {
    knihovna_.Release();
}

std::string TPrintCE::GetError() {
    std::string chyba;
    // The swap hands the text over and leaves chyba_ empty, so each error is reported only once.
    chyba.swap(chyba_);
    return chyba;
}

void TPrintCE::NastavChybu(const std::string& text) {
    chyba_ = Zkrat(text, kNejdelsiChyba);
}

void TPrintCE::PrintLabel(const std::string& text) {
    if (!Loaded()) return;
    const std::vector<std::string> radky =
        RozdelNaRadky(PrevedText(Utf8NaLatin2(text), SloupecLatin2, SloupecBezDiakritiky));
    // A text with no lines, such as an empty one, sends nothing and leaves no error.
    if (radky.empty()) return;
    // init_ and unInit_ enclose every label, while disconnect_ is called only after the library
    // reports a connection.
    init_();
    const uint16_t* parametr = parametrSpojeni_.empty()
                                   ? nullptr
                                   : reinterpret_cast<const uint16_t*>(parametrSpojeni_.c_str());
    if (connect_(Port, parametr) == PRINTCE_CONNECTED) {
        if (!PosliStitek(radky)) NastavChybu("Při odesílání štítku do tiskárny došlo k chybě.");
        disconnect_();
    } else {
        NastavChybu("Nepodařilo se připojit k tiskárně na portu " + JmenoPortu(Port) + ".");
    }
    unInit_();
}

bool TPrintCE::PosliStitek(const std::vector<std::string>& radky) {
    // A line goes out up to its first zero byte, as a C text would.
    auto posliRadek = [this](const std::string& radek) {
        const std::string zakoncena = radek + "\r\n";
        const auto delka = static_cast<int32_t>(std::strlen(zakoncena.c_str()));
        // A send counts as failed unless the library reports every byte as sent.
        return sendArray_(reinterpret_cast<const uint8_t*>(zakoncena.c_str()), delka) == delka;
    };
    auto posliText16 = [this](const std::u16string& text) {
        return sendString_(reinterpret_cast<const uint16_t*>(text.c_str())) ==
               static_cast<int32_t>(text.size());
    };
    // The header gives the label height as 24 dots per line and the copies as the quantity. For
    // example, 3 lines and 2 copies give "! 0 384 200 72 2".
    const int32_t vyska = kVyskaRadku * static_cast<int32_t>(radky.size());
    if (!posliRadek("! 0 384 200 " + std::to_string(vyska) + " " + std::to_string(Copies))) {
        return false;
    }
    for (size_t i = 0; i < radky.size(); ++i) {
        const std::string y = std::to_string(kVyskaRadku * static_cast<int64_t>(i));
        if (!posliRadek("TEXT 7 0 0 " + y + " " + radky[i])) return false;
    }
    // FORM and PRINT are sent as UTF-16 text. The && stops at the first failure, so PRINT is never
    // sent after a failed FORM.
    return posliText16(u"FORM\r\n") && posliText16(u"PRINT\r\n");
}
