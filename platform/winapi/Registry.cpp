#include "platform/winapi/Registry.h"

// Text stays UTF-8 bytes; no wide-character conversion is needed.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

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

using Store = CSimpleIniCaseA;

// Reads the store; a missing file is an empty store, an unreadable one an error.
void Load(const std::string& path, Store& store) {
    store.SetUnicode(true);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::FILE* probe = std::fopen(path.c_str(), "rb");
        if (probe == nullptr) return;  // no store yet
        std::fclose(probe);
        throw sysutils::Exception("Cannot read the registry store " + path);
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (store.LoadData(text.str()) < 0) {
        throw sysutils::Exception("Cannot read the registry store " + path);
    }
}

// Writes the store through a temporary file, so that a failed write keeps the old one.
void Save(const std::string& path, const Store& store) {
    std::string text;
    if (store.Save(text) < 0) throw sysutils::Exception("Cannot write the registry store " + path);
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text;
        file.flush();
        if (!file) {
            std::remove(temporary.c_str());
            throw sysutils::Exception("Cannot write the registry store " + path);
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw sysutils::Exception("Cannot write the registry store " + path);
    }
}

std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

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
    if (root.empty()) root = RootKeyName(HKEY_CURRENT_USER);
    const std::string subkey = TrimBackslashes(key);
    return subkey.empty() ? root : root + "\\" + subkey;
}

bool TRegistry::KeyExists(const std::string& key) const {
    Store store;
    Load(storePath_, store);
    const std::string section = Upper(SectionOf(key));
    Store::TNamesDepend sections;
    store.GetAllSections(sections);
    for (const auto& entry : sections) {
        const std::string name = Upper(entry.pItem);
        if (name == section || name.rfind(section + "\\", 0) == 0) return true;
    }
    return false;
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    if (!KeyExists(key)) {
        if (!canCreate) return false;
        Store store;
        Load(storePath_, store);
        store.SetValue(SectionOf(key).c_str(), nullptr, nullptr);
        Save(storePath_, store);
    }
    currentKey_ = SectionOf(key);
    return true;
}

void TRegistry::CloseKey() { currentKey_.clear(); }

bool TRegistry::ValueExists(const std::string& name) const {
    if (currentKey_.empty()) throw sysutils::Exception("No registry key is open");
    Store store;
    Load(storePath_, store);
    return store.GetValue(currentKey_.c_str(), name.c_str(), nullptr) != nullptr;
}

bool TRegistry::DeleteValue(const std::string& name) {
    if (currentKey_.empty()) throw sysutils::Exception("No registry key is open");
    Store store;
    Load(storePath_, store);
    if (!store.Delete(currentKey_.c_str(), name.c_str(), false)) return false;
    Save(storePath_, store);
    return true;
}

std::string TRegistry::ReadString(const std::string& name) const {
    if (currentKey_.empty()) throw sysutils::Exception("No registry key is open");
    Store store;
    Load(storePath_, store);
    const char* value = store.GetValue(currentKey_.c_str(), name.c_str(), nullptr);
    return value != nullptr ? value : "";
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
    if (currentKey_.empty()) throw sysutils::Exception("No registry key is open");
    Store store;
    Load(storePath_, store);
    store.SetValue(currentKey_.c_str(), name.c_str(), value.c_str());
    Save(storePath_, store);
}

}  // namespace winapi
