// Stand-in "PrintCE.dll": sends each label to the printer on the port the program names. The
// port's section of PrintCE.ini beside the library ([COM1] to [COM12], [FILE], [NET], [IR])
// says where: a serial device, a file the bytes are appended to, or a TCP address.
#include <cstdio>
#include <string>

#include "platform/printers/PrintCEApi.h"
#include "platform/printers/PrintCEPorts.h"
#include "platform/printers/standin/LinkSettings.h"
#include "platform/printers/standin/PrinterLink.h"

namespace {

struct State {
    bool initialized = false;
    printers::PrinterLink link;
};

State& TheState() {
    static State state;
    return state;
}

void Report(const std::string& text) {
    std::fprintf(stderr, "PrintCE: %s\n", text.c_str());
}

int32_t Send(const uint8_t* data, size_t length) {
    State& state = TheState();
    std::string error;
    if (!state.link.Write(data, length, error)) {
        Report(error);
        return -1;
    }
    return static_cast<int32_t>(length);
}

}  // namespace

extern "C" {

int32_t ASCII_Init(void) {
    State& state = TheState();
    state.link.Close();
    state.initialized = true;
    return 1;
}

int32_t ASCII_UnInit(void) {
    State& state = TheState();
    state.link.Close();
    state.initialized = false;
    return 1;
}

int32_t ASCII_Connect(int32_t port, const uint16_t* /*parameter*/) {
    State& state = TheState();
    if (!state.initialized) return 0;
    state.link.Close();
    const std::string name(PrintCEPortName(port));
    if (name.empty()) {
        Report("no port number " + std::to_string(port));
        return 0;
    }
    const void* self = reinterpret_cast<const void*>(&ASCII_Connect);
    printers::LinkSettings settings;
    std::string error;
    if (!printers::ReadLinkSettings(printers::SettingsFileBeside(self), name,
                                    printers::LibraryDirectory(self), settings, error)) {
        Report(error);
        return 0;
    }
    if (settings.kind == printers::LinkSettings::Kind::None) {
        Report("port " + name + " is not configured");
        return 0;
    }
    if (!state.link.Open(settings, error)) {
        Report(error);
        return 0;
    }
    return PRINTCE_CONNECTED;
}

int32_t ASCII_SendArray(const uint8_t* data, int32_t length) {
    if (length < 0 || (data == nullptr && length > 0)) return -1;
    return Send(data, static_cast<size_t>(length));
}

int32_t ASCII_SendString(const uint16_t* text) {
    if (text == nullptr) return -1;
    std::string bytes;
    for (const uint16_t* c = text; *c != 0; ++c) {
        if (*c > 0xFF) return -1;  // the printer takes single bytes only
        bytes.push_back(static_cast<char>(*c));
    }
    return Send(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

int32_t ASCII_Disconnect(void) {
    TheState().link.Close();
    return 1;
}

}  // extern "C"
