/*
 * Emulates registry keys as sections of an INI store at storePath_: a key becomes the root's name,
 * a backslash and the key path, such as "HKEY_CURRENT_USER\Software\App". Each call opens the
 * store anew through TIniFile, so nothing is kept between calls. OpenKey only records the section;
 * reading, writing and deleting values need it first and throw otherwise.
 */
#include "platform/winapi/Registry.h"

#include <array>
#include <utility>

#include "platform/ini/IniFile.h"
#include "platform/sysutils/SysUtils.h"

namespace winapi {
namespace {

constexpr std::array<std::pair<HKEY, const char*>, 7> kRoots{{
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},
    {HKEY_USERS, "HKEY_USERS"},
    {HKEY_PERFORMANCE_DATA, "HKEY_PERFORMANCE_DATA"},
    {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG"},
    {HKEY_DYN_DATA, "HKEY_DYN_DATA"},
}};

// Strips the leading and trailing backslashes: "\Software\App\" gives "Software\App", and a key
// made only of backslashes gives an empty string, leaving the root alone.
std::string TrimBackslashes(const std::string& key) {
    size_t begin = key.find_first_not_of('\\');
    if (begin == std::string::npos) return {};
    size_t end = key.find_last_not_of('\\');
    return key.substr(begin, end - begin + 1);
}

}  // namespace

std::string RootKeyName(HKEY root) {
    for (const auto& [key, name] : kRoots) {
        if (key == root) return name;
    }
    return {};
}

TRegistry::TRegistry(std::string storePath) : storePath_(std::move(storePath)) {}

std::string TRegistry::SectionOf(const std::string& key) const {
    std::string root = RootKeyName(RootKey);
    // A root that is not in kRoots is written as HKEY_CURRENT_USER.
    if (root.empty()) root = RootKeyName(HKEY_CURRENT_USER);
    const std::string subkey = TrimBackslashes(key);
    return subkey.empty() ? root : root + "\\" + subkey;
}

bool TRegistry::KeyExists(const std::string& key) const {
    const std::string section = sysutils::UpperCase(SectionOf(key));
    const TIniFile store(storePath_);
    for (const std::string& name : store.ReadSections()) {
        const std::string upper = sysutils::UpperCase(name);
        // Both sides are compared in upper case, so letter case does not matter. A key also exists
        // when only a subkey has a section, and the appended backslash stops "App" from matching
        // "App2".
        if (upper == section || upper.rfind(section + "\\", 0) == 0) return true;
    }
    return false;
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    // When canCreate is set, nothing is written here; only the section name is recorded.
    if (!canCreate && !KeyExists(key)) return false;
    currentKey_ = SectionOf(key);
    return true;
}

bool TRegistry::ValueExists(const std::string& name) const {
    if (currentKey_.empty()) throw sysutils::Exception("Není otevřen žádný klíč registru.");
    return TIniFile(storePath_).ValueExists(currentKey_, name);
}

bool TRegistry::DeleteValue(const std::string& name) {
    if (currentKey_.empty()) throw sysutils::Exception("Není otevřen žádný klíč registru.");
    TIniFile store(storePath_);
    // Returns false when the value is absent, so a second delete of the same value gives false.
    if (!store.ValueExists(currentKey_, name)) return false;
    store.DeleteKey(currentKey_, name);
    return true;
}

std::string TRegistry::ReadString(const std::string& name) const {
    if (currentKey_.empty()) throw sysutils::Exception("Není otevřen žádný klíč registru.");
    return TIniFile(storePath_).ReadString(currentKey_, name);
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
    if (currentKey_.empty()) throw sysutils::Exception("Není otevřen žádný klíč registru.");
    TIniFile(storePath_).WriteString(currentKey_, name, value);
}

}  // namespace winapi
