// Where a stand-in printer library sends its bytes: a serial device, a file or a TCP address,
// read from one section of the library's settings file.
#pragma once

#include <string>

namespace printers {

struct LinkSettings {
    enum class Kind { None, Serial, File, Tcp };
    Kind kind = Kind::None;
    std::string target;  // device path, file path or host name
    int port = 0;        // TCP port
    int speed = 0;       // serial line speed in bits per second; 0 keeps the device's own
    int timeoutMs = 10000;
};

// Default TCP port of CPCL label printers.
inline constexpr int kDefaultCpclPort = 6101;

// Directory (with a trailing '/') of the shared object that holds the given address.
std::string LibraryDirectory(const void* address);

// The settings file beside the library holding the address: its file name with the extension
// replaced by ".ini".
std::string SettingsFileBeside(const void* address);

// Reads the section: exactly one of Device=, File=, Address= (host:port), with the optional
// Speed= and Timeout= (milliseconds). A missing file or section gives Kind::None. A relative
// file path counts from baseDirectory. False with a reason for settings that cannot be used.
bool ReadLinkSettings(const std::string& iniPath, const std::string& section,
                      const std::string& baseDirectory, LinkSettings& settings, std::string& error);

}  // namespace printers
