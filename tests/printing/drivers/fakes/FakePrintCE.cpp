// Fake "PrintCE.dll" for the driver tests: records every call and answers with scripted
// results (connected, and every byte sent, unless scripted). FAKE_WITHOUT_SENDSTRING leaves
// ASCII_SendString out.
#include <string>

#include "platform/printers/PrintCEApi.h"
#include "tests/printing/drivers/fakes/FakeRecorder.h"

extern "C" {

int32_t ASCII_Init(void) {
    fake::Record("ASCII_Init");
    return fake::Result("ASCII_Init", 1);
}

int32_t ASCII_UnInit(void) {
    fake::Record("ASCII_UnInit");
    return fake::Result("ASCII_UnInit", 1);
}

int32_t ASCII_Connect(int32_t port, const uint16_t* parameter) {
    fake::Record("ASCII_Connect " + std::to_string(port) + (parameter ? " text" : " null"));
    return fake::Result("ASCII_Connect", PRINTCE_CONNECTED);
}

int32_t ASCII_SendArray(const uint8_t* data, int32_t length) {
    fake::Record("ASCII_SendArray " + std::to_string(length) + " " +
                 fake::Hex(data, length > 0 ? static_cast<size_t>(length) : 0));
    return fake::Result("ASCII_SendArray", length);
}

#ifndef FAKE_WITHOUT_SENDSTRING
int32_t ASCII_SendString(const uint16_t* text) {
    // Each 16-bit unit as four hex digits, up to the terminating zero.
    std::string units;
    int32_t count = 0;
    for (const uint16_t* c = text; c != nullptr && *c != 0; ++c, ++count) {
        const uint8_t pair[2] = {static_cast<uint8_t>(*c >> 8), static_cast<uint8_t>(*c)};
        units += fake::Hex(pair, 2);
    }
    fake::Record("ASCII_SendString " + std::to_string(count) + " " + (units.empty() ? "-" : units));
    return fake::Result("ASCII_SendString", count);
}
#endif

int32_t ASCII_Disconnect(void) {
    fake::Record("ASCII_Disconnect");
    return fake::Result("ASCII_Disconnect", 1);
}

}  // extern "C"
