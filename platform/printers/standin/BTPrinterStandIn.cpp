// Stand-in "BTPrinterDLL.dll": sends the bytes of each printed line to the printer's serial
// device (an RFCOMM port bound to the Bluetooth printer) or appends them to a file, as
// BTPrinterDLL.ini beside the library says in its section [Printer].
#include <cstdio>
#include <string>

#include "platform/printers/BTPrinterApi.h"
#include "platform/printers/standin/LinkSettings.h"
#include "platform/printers/standin/PrinterLink.h"

namespace {

// This serial device is used when the settings file is missing or its [Printer] section names no
// target.
constexpr const char* kDefaultDevice = "/dev/rfcomm0";

// All entry points share this one state. initialized is set only by a successful BTP_Initialize,
// and link holds the open device, file or socket.
struct State {
    bool initialized = false;
    printers::LinkSettings settings;
    printers::PrinterLink link;
};

State& TheState() {
    static State state;
    return state;
}

void Report(const std::string& text) {
    std::fprintf(stderr, "BTPrinterDLL: %s\n", text.c_str());
}

}  // namespace

extern "C" {

int32_t BTP_Initialize(void) {
    State& state = TheState();
    // Any link left from an earlier job is closed first. If the settings cannot be read,
    // initialized stays false, so BTP_WakeUp and BTP_AutoConnect then fail.
    state.link.Close();
    state.initialized = false;
    // dladdr uses the address of this function to find the loaded library, so BTPrinterDLL.ini is
    // looked for beside the library rather than in the working directory.
    const void* self = reinterpret_cast<const void*>(&BTP_Initialize);
    std::string error;
    if (!printers::ReadLinkSettings(printers::SettingsFileBeside(self), "Printer",
                                    printers::LibraryDirectory(self), state.settings, error)) {
        Report(error);
        return BTP_RESULT_FAILED;
    }
    if (state.settings.kind == printers::LinkSettings::Kind::None) {
        state.settings.kind = printers::LinkSettings::Kind::Serial;
        state.settings.target = kDefaultDevice;
    }
    state.initialized = true;
    return BTP_RESULT_OK;
}

int32_t BTP_WakeUp(void) {
    return TheState().initialized ? BTP_RESULT_OK : BTP_RESULT_FAILED;
}

int32_t BTP_AutoConnect(int32_t enable) {
    State& state = TheState();
    if (!state.initialized) return BTP_RESULT_FAILED;
    // A zero enable succeeds without connecting, and a link that is already open is reused rather
    // than opened again.
    if (!enable) return BTP_RESULT_OK;
    if (state.link.IsOpen()) return BTP_RESULT_OK;
    std::string error;
    if (!state.link.Open(state.settings, error)) {
        Report(error);
        return BTP_RESULT_NOT_CONNECTED;
    }
    return BTP_RESULT_OK;
}

int32_t BTP_PrintText(const uint8_t* data, int32_t length) {
    State& state = TheState();
    // Only the open link is checked, not initialized. PrinterLink closes itself after a failed
    // write, so the next call returns BTP_RESULT_NOT_CONNECTED.
    if (!state.link.IsOpen()) return BTP_RESULT_NOT_CONNECTED;
    if (length < 0 || (data == nullptr && length > 0)) return BTP_RESULT_FAILED;
    std::string error;
    if (!state.link.Write(data, static_cast<size_t>(length), error)) {
        Report(error);
        return BTP_RESULT_FAILED;
    }
    return BTP_RESULT_OK;
}

int32_t BTP_GetConnectionStatus(void) {
    return TheState().link.IsOpen() ? 1 : 0;
}

// initialized stays set, so a later BTP_AutoConnect can reopen with the same settings without
// calling BTP_Initialize again.
int32_t BTP_Disconnect(void) {
    TheState().link.Close();
    return BTP_RESULT_OK;
}

int32_t BTP_Close(void) {
    State& state = TheState();
    state.link.Close();
    state.initialized = false;
    return BTP_RESULT_OK;
}

}  // extern "C"
