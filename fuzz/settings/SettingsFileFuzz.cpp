// Feeds arbitrary bytes to the settings reader as Veskodky.cfg: it must read them or refuse
// them with an error, and a refused file must leave every value as it was.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/settings/CteckaKonfigurace.h"
#include "fuzz/ScratchDir.h"
#include "platform/sysutils/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz_support::ScratchDir("settings_fuzz") + "/Veskodky.cfg";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    TKonfigurace konfigurace = VychoziKonfigurace();
    konfigurace.Pripojeni.IDRidice = "R12";
    int delkaRadku = 28;
    TNameValueList jednotky;
    TCteckaKonfigurace reader(konfigurace, delkaRadku, jednotky, [] {});
    const TKonfigurace before = konfigurace;
    try {
        reader.NactiKonfiguraci(path);
    } catch (const sysutils::Exception&) {
        if (!(konfigurace == before) || delkaRadku != 28 || jednotky.Count() != 0) std::abort();
    }
    return 0;
}
