// The soft input panel (the on-screen keyboard): shown and hidden through Qt's input method.
#pragma once

#include <cstdint>
#include <vector>

namespace winapi {

constexpr uint32_t SIPF_OFF = 0x0;
constexpr uint32_t SIPF_ON = 0x1;

// Shows (SIPF_ON) or hides (SIPF_OFF) the input panel; true when the request was passed on.
bool SipShowIM(uint32_t flags);

// Every SipShowIM call of this process, oldest first (for tests).
const std::vector<uint32_t>& SipShowIMCalls();
void ClearSipShowIMCalls();

}  // namespace winapi
