// Fake "BTPrinterDLL.dll" for the driver tests: records every call and answers with scripted
// codes (all 0 and "not connected" unless scripted). FAKE_WITHOUT_WAKEUP leaves BTP_WakeUp out.
#include <string>

#include "platform/printers/BTPrinterApi.h"
#include "tests/printing/drivers/fakes/FakeRecorder.h"

extern "C" {

int32_t BTP_Initialize(void) {
    fake::Record("BTP_Initialize");
    return fake::Result("BTP_Initialize", 0);
}

#ifndef FAKE_WITHOUT_WAKEUP
int32_t BTP_WakeUp(void) {
    fake::Record("BTP_WakeUp");
    return fake::Result("BTP_WakeUp", 0);
}
#endif

int32_t BTP_AutoConnect(int32_t enable) {
    fake::Record("BTP_AutoConnect " + std::to_string(enable));
    return fake::Result("BTP_AutoConnect", 0);
}

int32_t BTP_PrintText(const uint8_t* data, int32_t length) {
    fake::Record("BTP_PrintText " + std::to_string(length) + " " +
                 fake::Hex(data, length > 0 ? static_cast<size_t>(length) : 0));
    return fake::Result("BTP_PrintText", 0);
}

int32_t BTP_GetConnectionStatus(void) {
    fake::Record("BTP_GetConnectionStatus");
    return fake::Result("BTP_GetConnectionStatus", 0);
}

int32_t BTP_Disconnect(void) {
    fake::Record("BTP_Disconnect");
    return fake::Result("BTP_Disconnect", 0);
}

int32_t BTP_Close(void) {
    fake::Record("BTP_Close");
    return fake::Result("BTP_Close", 0);
}

}  // extern "C"
