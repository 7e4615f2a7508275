// A registry store of the program's own: an ini file with a section per key path
// ("[HKEY_LOCAL_MACHINE\Software\Microsoft\Today]") and "name=value" lines; key paths and value
// names compare without regard to letter case. Every change is written to the file at once.
// A key exists while it or one of its subkeys holds a value.
#pragma once

#include <cstdint>
#include <string>

namespace winapi {

using HKEY = uint32_t;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;
constexpr HKEY HKEY_USERS = 0x80000003;
constexpr HKEY HKEY_PERFORMANCE_DATA = 0x80000004;
constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005;
constexpr HKEY HKEY_DYN_DATA = 0x80000006;

// Name of a root key ("HKEY_LOCAL_MACHINE"); empty for an unknown one.
std::string RootKeyName(HKEY root);

class TRegistry {
public:
    // The store file; a missing file is an empty registry.
    explicit TRegistry(std::string storePath);

    HKEY RootKey = HKEY_CURRENT_USER;

    // Key paths are relative to RootKey, parts separated by '\'; a leading '\' is ignored.
    bool KeyExists(const std::string& key) const;
    // Opens the key; with canCreate a missing key is opened too (it appears with its first
    // value). False when it does not exist and canCreate is off.
    bool OpenKey(const std::string& key, bool canCreate);
    bool HasOpenKey() const { return !currentKey_.empty(); }

    // Values of the open key. Throws sysutils::Exception when no key is open or the store
    // cannot be written.
    bool ValueExists(const std::string& name) const;
    bool DeleteValue(const std::string& name);  // false when there was no such value
    std::string ReadString(const std::string& name) const;  // empty when missing
    void WriteString(const std::string& name, const std::string& value);

private:
    std::string SectionOf(const std::string& key) const;
    std::string storePath_;
    std::string currentKey_;  // section name of the open key
};

}  // namespace winapi
