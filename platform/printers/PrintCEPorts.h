// Port names of the label printing library and their numbers, in the order they are matched.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct PrintCEPort {
    std::string_view name;
    int32_t number;
};

inline constexpr std::array<PrintCEPort, 15> kPrintCEPorts = {{
    {"IR", 0},
    {"COM1", 1},
    {"COM2", 2},
    {"COM3", 3},
    {"COM4", 4},
    {"COM5", 5},
    {"COM6", 6},
    {"COM7", 7},
    {"COM8", 8},
    {"COM9", 11},
    {"COM10", 12},
    {"COM11", 13},
    {"COM12", 14},
    {"FILE", 9},
    {"NET", 10},
}};

// The port number of a name not in the table.
inline constexpr int32_t kPrintCEDefaultPort = 6;

// The name of a port number; empty for a number no name has.
inline constexpr std::string_view PrintCEPortName(int32_t number) {
    for (const auto& port : kPrintCEPorts) {
        if (port.number == number) return port.name;
    }
    return {};
}
