/*
 * Gives the millisecond tick count and Sleep from the system clock, unless a test has installed
 * its own function. Each function is kept in a function-local static, and storing an empty
 * function there restores the system behaviour.
 */
#include "platform/winapi/TickCount.h"

#include <chrono>
#include <thread>

namespace winapi {
namespace {

std::function<uint32_t()>& TickSource() {
    static std::function<uint32_t()> source;
    return source;
}

std::function<void(uint32_t)>& SleepFunction() {
    static std::function<void(uint32_t)> sleep;
    return sleep;
}

}  // namespace

uint32_t GetTickCount() {
    if (TickSource()) return TickSource()();
    // The steady clock's count is cut to its low 32 bits, which is what makes it wrap. Its epoch
    // is unspecified, so only differences taken through TicksSince mean anything.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void Sleep(uint32_t milliseconds) {
    if (SleepFunction()) {
        SleepFunction()(milliseconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SetTickCountSource(std::function<uint32_t()> source) { TickSource() = std::move(source); }

void SetSleepFunction(std::function<void(uint32_t)> sleep) { SleepFunction() = std::move(sleep); }

}  // namespace winapi
