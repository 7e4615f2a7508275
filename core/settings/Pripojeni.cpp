/*
 * Reads the connection settings from ini files through TIniFile, opening protected values with
 * OdkryjHeslo. NactiPrednastaveni turns each section into a preset, and NajdiFirmu searches the
 * presets by company name. NactiPripojeniZIni starts from the preset that the Connect section
 * names and lays that section's non-empty keys over it. ChranHeslaPrednastaveni rewrites plain
 * preset passwords in protected form in the same file.
 */
#include "core/settings/Pripojeni.h"

#include "core/settings/ChraneneHeslo.h"
#include "platform/ini/IniFile.h"
#include "platform/sysutils/SysUtils.h"

namespace {

constexpr const char* Connect = "Connect";

}  // namespace

TPrednastaveni NactiPrednastaveni(const std::string& path, const TZapisDoLogu& zapisDoLogu) {
    const TIniFile ini(path);
    TPrednastaveni prednastaveni;
    for (const std::string& section : ini.ReadSections()) {
        TConnectInfo p;
        p.Firma = ini.ReadString(section, "Firma");
        p.IPAdresa = ini.ReadString(section, "IPAdresa");
        p.Port = ini.ReadString(section, "Port");
        if (p.Port.empty()) p.Port = VychoziPortPrednastaveni;
        p.Uzivatel = ini.ReadString(section, "Uzivatel");
        try {
            // A password that cannot be opened leaves Heslo empty; the log line gives the preset's
            // position counted from 1, never the password.
            p.Heslo = OdkryjHeslo(ini.ReadString(section, "Heslo"));
        } catch (const EChraneneHeslo&) {
            if (zapisDoLogu)
                zapisDoLogu("Heslo prednastaveni c. " + std::to_string(prednastaveni.size() + 1) +
                            " nelze rozsifrovat.");
        }
        // A key that is present but empty gives an empty base name; only a missing key gets PDA.
        p.SouborNastaveni = ini.ValueExists(section, "SouborNastaveni")
                                ? ini.ReadString(section, "SouborNastaveni")
                                : VychoziSouborNastaveni;
        prednastaveni.push_back(std::move(p));
    }
    return prednastaveni;
}

int NajdiFirmu(const TPrednastaveni& prednastaveni, const std::string& firma) {
    const std::string hledana = sysutils::UpperCase(firma);
    for (size_t i = 0; i < prednastaveni.size(); ++i)
        if (sysutils::UpperCase(prednastaveni[i].Firma) == hledana) return static_cast<int>(i);
    return -1;
}

void NactiPripojeniZIni(const std::string& path, const TPrednastaveni& prednastaveni,
                        TConnectInfo& pripojeni, const TZapisDoLogu& zapisDoLogu) {
    const TIniFile ini(path);
    // The service values of the field lock stand here in protected form.
    auto open = [&](const char* key) {
        const std::string stored = ini.ReadString(Connect, key);
        try {
            return OdkryjHeslo(stored);
        } catch (const EChraneneHeslo&) {
            if (zapisDoLogu) zapisDoLogu(std::string(key) + " v Veskodky.ini nelze rozsifrovat.");
            return stored;
        }
    };
    const std::string firma = open("Firma");
    if (!firma.empty()) pripojeni.Firma = firma;
    const int preset = NajdiFirmu(prednastaveni, firma);
    // A matched preset replaces the whole record, Firma included, and the later keys override its
    // values. With no match, the record keeps its fields apart from a non-empty Firma.
    if (preset >= 0) pripojeni = prednastaveni[static_cast<size_t>(preset)];

    auto override = [&](const char* key, std::string& field) {
        const std::string value = ini.ReadString(Connect, key);
        if (!value.empty()) field = value;
    };
    const std::string idRidice = open("IDRidice");
    if (!idRidice.empty()) pripojeni.IDRidice = idRidice;
    override("IPAdresa", pripojeni.IPAdresa);
    override("Port", pripojeni.Port);
    override("Uzivatel", pripojeni.Uzivatel);
    try {
        const std::string heslo = OdkryjHeslo(ini.ReadString(Connect, "Heslo"));
        // A Heslo that opens to empty text leaves the current password in place.
        if (!heslo.empty()) pripojeni.Heslo = heslo;
    } catch (const EChraneneHeslo&) {
        if (zapisDoLogu) zapisDoLogu("Heslo v Veskodky.ini nelze rozsifrovat.");
    }
}

int ChranHeslaPrednastaveni(const std::string& path) {
    TIniFile ini(path);
    int changed = 0;
    for (const std::string& section : ini.ReadSections()) {
        const std::string stored = ini.ReadString(section, "Heslo");
        // Empty and already protected values are skipped; each other value is written back in
        // protected form and counted.
        if (stored.empty() || IsProtectedPassword(stored)) continue;
        ini.WriteString(section, "Heslo", ChranHeslo(stored));
        ++changed;
    }
    return changed;
}
