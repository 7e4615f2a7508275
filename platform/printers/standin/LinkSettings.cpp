#include "platform/printers/standin/LinkSettings.h"

#define SI_NO_CONVERSION   // narrow UTF-8 text only
#define SI_IMPLEMENTATION  // the templates are compiled into this library
#include <SimpleIni.h>
#include <dlfcn.h>

#include <charconv>
#include <filesystem>
#include <string_view>

namespace printers {

namespace {

// The whole text must be a decimal number from minimum to maximum. from_chars accepts no '+', no
// spaces and no trailing text, so "9600 " fails. A result out of range for int fails through ec,
// and value is then left unchanged.
bool ParseNumber(std::string_view text, int minimum, int maximum, int& value) {
    int parsed = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if (parsed < minimum || parsed > maximum) return false;
    value = parsed;
    return true;
}

// "host:port", "host" (default port) or "[v6 address]:port".
bool ParseAddress(std::string_view text, std::string& host, int& port) {
    // Examples: "lp:9100" gives lp and 9100, "lp" gives lp and 6101, "[fe80::1]:9100" gives
    // fe80::1 and 9100, and "lp:" fails because the empty port text is not a number.
    port = kDefaultCpclPort;
    std::string_view portText;
    if (!text.empty() && text.front() == '[') {
        const size_t close = text.find(']');
        if (close == std::string_view::npos) return false;
        host = std::string(text.substr(1, close - 1));
        std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return false;
            portText = rest.substr(1);
        }
    } else {
        // The last colon splits host from port. When there is no colon (npos), the whole text
        // becomes the host.
        const size_t colon = text.rfind(':');
        host = std::string(text.substr(0, colon));
        if (colon != std::string_view::npos) portText = text.substr(colon + 1);
    }
    if (host.empty()) return false;
    if (!portText.empty() || text.back() == ':') return ParseNumber(portText, 1, 65535, port);
    return true;
}

}  // namespace

std::string LibraryDirectory(const void* address) {
    Dl_info info{};
    // If dladdr cannot place the address, the current directory is used.
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return "./";
    std::filesystem::path path = std::filesystem::absolute(info.dli_fname);
    return path.parent_path().string() + "/";
}

std::string SettingsFileBeside(const void* address) {
    Dl_info info{};
    // An empty path here makes ReadLinkSettings find no file and return Kind::None.
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
    std::filesystem::path path = std::filesystem::absolute(info.dli_fname);
    return path.replace_extension(".ini").string();
}

bool ReadLinkSettings(const std::string& iniPath, const std::string& section,
                      const std::string& baseDirectory, LinkSettings& settings,
                      std::string& error) {
    // The settings are cleared first, so a missing file or section gives Kind::None with the
    // defaults rather than values from an earlier read.
    settings = LinkSettings{};
    std::error_code ec;
    // The error_code overload does not throw, and a path that cannot be checked counts as no file.
    if (!std::filesystem::exists(iniPath, ec)) return true;
    CSimpleIniA ini;  // sections and keys compare without regard to case
    if (ini.LoadFile(iniPath.c_str()) < 0) {
        error = "cannot read " + iniPath;
        return false;
    }
    const char* device = ini.GetValue(section.c_str(), "Device", nullptr);
    const char* file = ini.GetValue(section.c_str(), "File", nullptr);
    const char* address = ini.GetValue(section.c_str(), "Address", nullptr);
    // Only a non-empty value adds one, so "Device=" with nothing after it counts as not given. Two
    // targets, for example Device and File together, are refused rather than one of them being
    // chosen.
    const int given = (device && *device) + (file && *file) + (address && *address);
    if (given == 0) return true;
    if (given > 1) {
        error = "[" + section + "] sets more than one of Device, File and Address";
        return false;
    }
    if (device && *device) {
        settings.kind = LinkSettings::Kind::Serial;
        settings.target = device;
    } else if (file && *file) {
        settings.kind = LinkSettings::Kind::File;
        std::filesystem::path path(file);
        // baseDirectory ends in '/', so a relative labels.prn becomes the library's directory
        // followed by labels.prn.
        settings.target = path.is_absolute() ? path.string() : baseDirectory + path.string();
    } else {
        settings.kind = LinkSettings::Kind::Tcp;
        if (!ParseAddress(address, settings.target, settings.port)) {
            error = "[" + section + "] Address is not host:port";
            return false;
        }
    }
    const char* speed = ini.GetValue(section.c_str(), "Speed", nullptr);
    // Speed and Timeout are read only after a target has been found. An empty value keeps the
    // default: 0 for the speed and 10000 ms for the time-out.
    if (speed && *speed && !ParseNumber(speed, 1, 4000000, settings.speed)) {
        error = "[" + section + "] Speed is not a number";
        return false;
    }
    const char* timeout = ini.GetValue(section.c_str(), "Timeout", nullptr);
    if (timeout && *timeout && !ParseNumber(timeout, 1, 600000, settings.timeoutMs)) {
        error = "[" + section + "] Timeout is not a number of milliseconds";
        return false;
    }
    return true;
}

}  // namespace printers
