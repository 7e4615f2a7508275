/*
 * Asks Qt's input method to show or hide the on-screen keyboard, and logs the flags of every
 * request in a process-wide list that tests read and clear.
 */
#include "platform/winapi/Sip.h"

#include <QGuiApplication>
#include <QInputMethod>

namespace winapi {
namespace {

std::vector<uint32_t>& Calls() {
    static std::vector<uint32_t> calls;
    return calls;
}

}  // namespace

bool SipShowIM(uint32_t flags) {
    // The flags are logged before any check, so a call made before the QGuiApplication exists is
    // still logged but returns false.
    Calls().push_back(flags);
    if (qGuiApp == nullptr) return false;
    QInputMethod* inputMethod = QGuiApplication::inputMethod();
    if (inputMethod == nullptr) return false;
    inputMethod->setVisible((flags & SIPF_ON) != 0);
    return true;
}

const std::vector<uint32_t>& SipShowIMCalls() { return Calls(); }

void ClearSipShowIMCalls() { Calls().clear(); }

}  // namespace winapi
