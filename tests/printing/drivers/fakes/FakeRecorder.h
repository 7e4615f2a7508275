// Shared part of the fake printer libraries: every call is appended to "fake-calls.txt" beside
// the library ("<milliseconds> <name> <arguments>"), and results come from "fake-script.txt"
// beside it (lines "<name> <result> <result> ..."; the n-th call gets the n-th result, later
// calls the last one; unscripted calls get the fallback).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fake {

void Record(const std::string& call);
int32_t Result(const std::string& name, int32_t fallback);
std::string Hex(const uint8_t* data, size_t length);

}  // namespace fake
