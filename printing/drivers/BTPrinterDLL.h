// TBTPrinterDLL: the Bluetooth printer library "BTPrinterDLL.dll" loaded at run time, its 32
// entry points bound by name and one thin operation for each of the seven the program calls.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/printers/BTPrinterApi.h"
#include "printing/drivers/SharedLibrary.h"

class TBTPrinterDLL {
  public:
    // Loads the library and binds its entry points; a missing or unloadable file, or one
    // lacking an entry point the program calls, leaves the load error and nothing bound.
    explicit TBTPrinterDLL(const std::string& cestaKnihovny);
    // When loaded: the disconnect step if a printer is connected, then the release.
    virtual ~TBTPrinterDLL();
    TBTPrinterDLL(const TBTPrinterDLL&) = delete;
    TBTPrinterDLL& operator=(const TBTPrinterDLL&) = delete;

    // The load error, empty when the library loaded; a second call returns empty.
    std::string TakeError();
    bool Loaded() const { return knihovna_.Loaded(); }

    // Each calls its entry point and returns what it returns; without a loaded library
    // nothing is called and the result codes read "unsuccessful".
    int32_t Initialize();
    int32_t WakeUp();
    int32_t AutoConnect(bool zapnout);
    int32_t PrintText(const uint8_t* data, int32_t delka);
    bool GetConnectionStatus();
    int32_t Close();
    // Asks for the connection status and disconnects only when a printer is connected.
    void Disconnect();

    // The names looked up, in order.
    static constexpr int kPocetVstupu = 32;
    static const std::array<const char*, kPocetVstupu> kJmenaVstupu;

  private:
    SharedLibrary knihovna_;
    std::string chyba_;
    BTP_Initialize_t initialize_ = nullptr;
    BTP_WakeUp_t wakeUp_ = nullptr;
    BTP_AutoConnect_t autoConnect_ = nullptr;
    BTP_PrintText_t printText_ = nullptr;
    BTP_GetConnectionStatus_t getConnectionStatus_ = nullptr;
    BTP_Disconnect_t disconnect_ = nullptr;
    BTP_Close_t close_ = nullptr;
};
