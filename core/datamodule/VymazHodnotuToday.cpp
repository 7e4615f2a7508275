// Registry clean-up: removes the value "TD" of the Today key from the program's registry store.
#include "core/datamodule/DataModule1.h"
#include "platform/sysutils/SysUtils.h"
#include "platform/winapi/Registry.h"

namespace {

constexpr const char* kKlic = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today";
constexpr const char* kHodnota = "TD";

// The root key named before the first backslash; an unknown name keeps the default root.
winapi::HKEY KorenKlice(const std::string& nazev, winapi::HKEY vychozi) {
    const std::string velkymi = sysutils::UpperCase(nazev);
    for (winapi::HKEY koren :
         {winapi::HKEY_CURRENT_USER, winapi::HKEY_LOCAL_MACHINE, winapi::HKEY_CLASSES_ROOT,
          winapi::HKEY_CURRENT_CONFIG, winapi::HKEY_DYN_DATA, winapi::HKEY_PERFORMANCE_DATA,
          winapi::HKEY_USERS}) {
        if (winapi::RootKeyName(koren) == velkymi) return koren;
    }
    return vychozi;
}

}  // namespace

std::string TDataModule1::SouborRegistru() const {
    return AdresarProgramu + "Registry.ini";
}

void TDataModule1::VymazHodnotuToday() {
    const std::string klic = kKlic;
    const size_t lomitko = klic.find('\\');
    winapi::TRegistry registr(SouborRegistru());
    registr.RootKey = KorenKlice(klic.substr(0, lomitko), registr.RootKey);
    const std::string podklic = lomitko == std::string::npos ? "" : klic.substr(lomitko + 1);
    if (registr.KeyExists(podklic) && registr.OpenKey(podklic, false) &&
        registr.ValueExists(kHodnota)) {
        registr.DeleteValue(kHodnota);
    }
}
