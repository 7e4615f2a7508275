/*
 * Runs a Bluetooth print job over TBTPrinterDLL. The constructor loads the library and brings the
 * printer up, PrinterText sends converted lines one at a time, and the destructor disconnects and
 * closes. Every result code goes through CheckResult, which stores it in LastError and raises
 * EBTPrinterInvalid for a failure. The constructor catches std::exception so that it can log and
 * show the failure.
 */
#include "printing/drivers/BTPrinterConnect.h"

#include <chrono>
#include <exception>
#include <thread>

#include "core/datamodule/DataModule1.h"
#include "platform/lcl/Dialogs.h"
#include "printing/codepage/Utf8NaLatin2.h"
#include "printing/drivers/TextoveRadky.h"

namespace {

const char* const kKnihovna = "BTPrinterDLL.dll";
const char* const kMistoTisku = "PrinterText( StringList )";

}  // namespace

TBTPrinterConnect::TBTPrinterConnect() {
    try {
        // Without DataModule1 the directory is empty, and only the bare library name is passed.
        const std::string adresar = DataModule1 != nullptr ? DataModule1->AdresarProgramu : "";
        dll_ = std::make_unique<TBTPrinterDLL>(adresar + kKnihovna);
        const std::string chyba = dll_->TakeError();
        // After a load failure dll_ stays empty, which PrinterText and the destructor test for.
        if (!chyba.empty()) {
            dllError_ = chyba;
            dll_.reset();
            return;
        }
        CheckResult(dll_->Initialize(), "Create 1");
        // Code 6 from Initialize passes CheckResult but skips WakeUp, because only 0 lets WakeUp
        // run.
        if (LastError == 0) CheckResult(dll_->WakeUp(), "Create 2");
        dll_->AutoConnect(true);
    } catch (const std::exception& e) {
        errorMessage_ = std::string("Výjimka: \r\nTBTPrinterConnect.Create:\r\n") + e.what();
        try {
            // If logging throws too, that is swallowed so the message box is still shown.
            if (DataModule1 != nullptr) DataModule1->ZapisDoLogu(e.what());
        } catch (const std::exception&) {
            // The job still opens; the box below reports the failure.
        }
        lcl::MessageBox(nullptr, errorMessage_, "TBTPrinterConnect.Create",
                        lcl::MB_OK | lcl::MB_ICONEXCLAMATION);
    }
}

TBTPrinterConnect::~TBTPrinterConnect() {
    if (!dll_) return;
    dll_->Disconnect();
    dll_->Close();
    dll_.reset();
}

bool TBTPrinterConnect::PrinterText(const std::vector<std::string>& radky) {
    if (!dll_) throw EBTPrinterInvalid(dllError_);
    // The lines pass through TextRadku, Utf8NaLatin2 and RozdelNaRadky, and each resulting line is
    // sent on its own.
    for (const std::string& radek : RozdelNaRadky(Utf8NaLatin2(TextRadku(radky)))) {
        const std::string odeslat = radek + "\r\n";
        // The pause comes before every line, the first one included, and blocks the calling
        // thread.
        std::this_thread::sleep_for(std::chrono::milliseconds(LineDelay));
        // A failing code raises out of the loop, so the lines after it are not sent.
        CheckResult(dll_->PrintText(reinterpret_cast<const uint8_t*>(odeslat.data()),
                                    static_cast<int32_t>(odeslat.size())),
                    kMistoTisku);
    }
    // Code 6 passes CheckResult but makes the result false. When no line was sent, LastError still
    // holds the code from before.
    return LastError == 0;
}

void TBTPrinterConnect::CheckResult(int32_t kod, const std::string& misto) {
    LastError = kod;
    if (kod == BTP_RESULT_OK || kod == BTP_RESULT_CONNECTED) return;
    throw EBTPrinterInvalid("BTPrinter last error: " + ErrorText(kod) + " v " + misto);
}

std::string TBTPrinterConnect::ErrorText(int32_t kod) {
    switch (kod) {
        case 0:
            return "Intended task has been successfully carried out";
        case 1:
            return "Intended task has been unsuccessful";
        case 2:
            return "The buffer allocated by the user is insufficient";
        case 3:
            return "The Bluetooth module is busy";
        case 4:
            return "Scanning failure";
        case 5:
            return "Not connected to printer";
        case 6:
            return "Connected to printer";
        default:
            // Codes 0 to 6 have texts; any other code gives its number, for example "Neznama chyba
            // kod: 9".
            return "Neznama chyba kod: " + std::to_string(kod);
    }
}
