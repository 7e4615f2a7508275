// System tick count in milliseconds (unsigned 32 bits, wraps after about 49.7 days) and Sleep;
// tests may replace both with a clock of their own.
#pragma once

#include <cstdint>
#include <functional>

namespace winapi {

uint32_t GetTickCount();
void Sleep(uint32_t milliseconds);

// Milliseconds from start to now, correct across a wrap of the counter.
inline uint32_t TicksSince(uint32_t start, uint32_t now) { return now - start; }

// Replaces the tick source and the sleep; empty functions restore the system's.
void SetTickCountSource(std::function<uint32_t()> source);
void SetSleepFunction(std::function<void(uint32_t)> sleep);

}  // namespace winapi
