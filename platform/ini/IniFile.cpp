#include "platform/ini/IniFile.h"

// Text is kept as UTF-8 bytes, so no conversion library is needed; this file holds the
// library's template bodies (Debian's header keeps them behind SI_IMPLEMENTATION).
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include "platform/ini/IniLines.h"
#include "platform/sysutils/FileIO.h"
#include "platform/sysutils/SysUtils.h"

// The reader answers every read; the lines are what the file holds, edited in place by every
// write and read again by the reader, so that both always agree.
struct TIniFile::Store {
    CSimpleIniA ini{/*a_bIsUtf8=*/true, /*a_bMultiKey=*/false, /*a_bMultiLine=*/false};
    TIniLines lines{""};
};

namespace {

// A settings file holds a few dozen keys; anything far larger is not one.
constexpr uint64_t kMaxFileSize = 1024 * 1024;

std::string SingleLine(std::string value) {
    for (char& c : value)
        if (c == '\r' || c == '\n') c = ' ';
    return value;
}

}  // namespace

TIniFile::TIniFile(std::string fileName)
    : fileName_(std::move(fileName)), store_(std::make_unique<Store>()) {
    store_->ini.SetSpaces(false);
    std::string contents;
    if (!sysutils::ReadWholeFile(fileName_, contents, kMaxFileSize)) return;
    if (store_->ini.LoadData(contents) < 0)
        throw sysutils::Exception("Soubor " + fileName_ + " nelze načíst.");
    store_->lines = TIniLines(contents);
}

TIniFile::~TIniFile() = default;

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& fallback) const {
    const char* value = store_->ini.GetValue(section.c_str(), key.c_str(), nullptr);
    return value ? std::string(value) : fallback;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int fallback) const {
    const char* value = store_->ini.GetValue(section.c_str(), key.c_str(), nullptr);
    return value ? sysutils::StrToIntDef(value, fallback) : fallback;
}

bool TIniFile::SectionExists(const std::string& section) const {
    return store_->ini.GetSection(section.c_str()) != nullptr;
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
    return store_->ini.GetValue(section.c_str(), key.c_str(), nullptr) != nullptr;
}

std::vector<std::string> TIniFile::ReadSections() const {
    CSimpleIniA::TNamesDepend sections;
    store_->ini.GetAllSections(sections);
    sections.sort(CSimpleIniA::Entry::LoadOrder());
    std::vector<std::string> names;
    for (const auto& entry : sections) names.emplace_back(entry.pItem);
    return names;
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
    store_->lines.SetValue(section, key, SingleLine(value));
    Save();
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, std::to_string(value));
}

void TIniFile::DeleteKey(const std::string& section, const std::string& key) {
    if (store_->lines.DeleteKey(section, key)) Save();
}

void TIniFile::EraseSection(const std::string& section) {
    if (store_->lines.EraseSection(section)) Save();
}

void TIniFile::Save() {
    const std::string data = store_->lines.Text();
    store_->ini.Reset();
    if (store_->ini.LoadData(data) < 0)
        throw sysutils::Exception("Soubor " + fileName_ + " nelze zapsat.");
    sysutils::WriteFileAtomically(fileName_, data);
}
