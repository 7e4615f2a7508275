/*
 * Loads the Bluetooth printer library at run time and keeps seven of its entry points as function
 * pointers. The constructor either keeps all seven or, when any is missing, releases the library
 * and keeps only an error text for TakeError. Each operation checks Loaded first and otherwise
 * returns BTP_RESULT_FAILED without calling anything. The destructor disconnects a connected
 * printer before the release.
 */
#include "printing/drivers/BTPrinterDLL.h"

#include "printing/drivers/ChybaKnihovny.h"

// The whole table is given to LoadTable, though the constructor binds only seven of these names.
const std::array<const char*, TBTPrinterDLL::kPocetVstupu> TBTPrinterDLL::kJmenaVstupu = {
    "BTP_Initialize",
    "BTP_ScanPrinters",
    "BTP_GetPrinterList",
    "BTP_GetPrinterCount",
    "BTP_WaitForPrinterEvent",
    "BTP_Connect",
    "BTP_Disconnect",
    "BTP_TestPrint",
    "BTP_PrintTextFile",
    "BTP_PrintBitmap",
    "BTP_Close",
    "BTP_SoftClose",
    "BTP_AssignFrienlyName",
    "BTP_ConnectToDefault",
    "BTP_Reset",
    "BTP_PrintText",
    "BTP_LineFeed",
    "BTP_Align",
    "BTP_FontSize",
    "BTP_Cut",
    "BTP_IdlePowerDown",
    "BTP_DeleteFriendlyName",
    "BTP_PrintBarcode",
    "BTP_SetBaudRate",
    "BTP_GetFirmwareVersion",
    "BTP_ByteTransfer",
    "BTP_GetPrinterEvent",
    "BTP_PrinterInitialize",
    "BTP_AutoConnect",
    "BTP_GetConnectedPrinter",
    "BTP_GetConnectionStatus",
    "BTP_WakeUp",
};

TBTPrinterDLL::TBTPrinterDLL(const std::string& cestaKnihovny) {
    if (knihovna_.LoadTable(cestaKnihovny, kJmenaVstupu)) {
        initialize_ = knihovna_.Bound<BTP_Initialize_t>("BTP_Initialize");
        wakeUp_ = knihovna_.Bound<BTP_WakeUp_t>("BTP_WakeUp");
        autoConnect_ = knihovna_.Bound<BTP_AutoConnect_t>("BTP_AutoConnect");
        printText_ = knihovna_.Bound<BTP_PrintText_t>("BTP_PrintText");
        getConnectionStatus_ =
            knihovna_.Bound<BTP_GetConnectionStatus_t>("BTP_GetConnectionStatus");
        disconnect_ = knihovna_.Bound<BTP_Disconnect_t>("BTP_Disconnect");
        close_ = knihovna_.Bound<BTP_Close_t>("BTP_Close");
        // A single null pointer is enough to fall through to the release below.
        if (initialize_ && wakeUp_ && autoConnect_ && printText_ && getConnectionStatus_ &&
            disconnect_ && close_) {
            return;
        }
    }
    // Not loadable, or lacking an entry point the program calls: nothing stays bound.
    knihovna_.Release();
    initialize_ = nullptr;
    wakeUp_ = nullptr;
    autoConnect_ = nullptr;
    printText_ = nullptr;
    getConnectionStatus_ = nullptr;
    disconnect_ = nullptr;
    close_ = nullptr;
    // The error text is built from the path, and TakeError hands it over.
    chyba_ = ChybaNacteniKnihovny(cestaKnihovny);
}

TBTPrinterDLL::~TBTPrinterDLL() {
    if (!Loaded()) return;
    // Disconnect checks the status again itself before calling the library.
    if (GetConnectionStatus()) Disconnect();
    knihovna_.Release();
}

std::string TBTPrinterDLL::TakeError() {
    std::string chyba;
    // The swap leaves chyba_ empty, so the text is returned only once.
    chyba.swap(chyba_);
    return chyba;
}

int32_t TBTPrinterDLL::Initialize() {
    return Loaded() ? initialize_() : BTP_RESULT_FAILED;
}

int32_t TBTPrinterDLL::WakeUp() {
    return Loaded() ? wakeUp_() : BTP_RESULT_FAILED;
}

int32_t TBTPrinterDLL::AutoConnect(bool zapnout) {
    // The Boolean is passed to the library as 1 or 0.
    return Loaded() ? autoConnect_(zapnout ? 1 : 0) : BTP_RESULT_FAILED;
}

int32_t TBTPrinterDLL::PrintText(const uint8_t* data, int32_t delka) {
    return Loaded() ? printText_(data, delka) : BTP_RESULT_FAILED;
}

bool TBTPrinterDLL::GetConnectionStatus() {
    // The library answers a Boolean in the lowest byte.
    return Loaded() && (getConnectionStatus_() & 0xFF) != 0;
}

int32_t TBTPrinterDLL::Close() {
    return Loaded() ? close_() : BTP_RESULT_FAILED;
}

void TBTPrinterDLL::Disconnect() {
    // Without a loaded library GetConnectionStatus is false, so the null disconnect_ is never
    // called.
    if (GetConnectionStatus()) disconnect_();
}
