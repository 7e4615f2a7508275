// Creating the table files and opening the tables of the data module.
#include <filesystem>

#include "core/datamodule/DataModule1.h"
#include "core/tables/DefiniceTabulek.h"
#include "core/tables/SouborTabulky.h"
#include "core/tables/VymenaVeskodky.h"
#include "platform/sysutils/SysErrorMessage.h"

namespace {

// Offset in each newly created table file whose byte VytvorTabulku sets to 0 once the file is
// closed.
constexpr int64_t kPoziceJazyka = 29;

// Links a table member of the data module to its file name and its field definitions. The member
// pointer lets one loop reach each TDbf through this.
struct TSouborTabulky {
    dbf::TDbf TDataModule1::*Tabulka;
    const char* Soubor;
    const std::vector<TStruktura>& (*Definice)();
};

// Creation and opening order.
const TSouborTabulky kTabulky[] = {
    {&TDataModule1::DBVeskodka, "DBVeskodka.dbf", StrukturaDBVeskodka},
    {&TDataModule1::DBObalKonto, "DBObalKonto.dbf", StrukturaDBObalKonto},
    {&TDataModule1::DBAdresy, "DBAdresy.dbf", StrukturaDBAdresy},
    {&TDataModule1::DBDoklad, "DBDoklad.dbf", StrukturaDBDoklad},
    {&TDataModule1::DBDoklDPH, "DBDoklDPH.dbf", StrukturaDBDoklDPH},
    {&TDataModule1::DBObaly, "DBObaly.dbf", StrukturaDBObaly},
    {&TDataModule1::DBVraceneObaly, "DBVraceneObaly.dbf", StrukturaDBVraceneObaly},
};

// Closes the table and points it at its file in adresar.
void Nasmeruj(dbf::TDbf& tabulka, const std::string& adresar, const TSouborTabulky& t) {
    // The table is left closed; the callers open it later, or check it while it is closed.
    tabulka.Close();
    tabulka.SetFilePath(adresar);
    tabulka.SetTableName(t.Soubor);
}

}  // namespace

// Builds a table file through the scratch table DbX. With an empty file path, cesta serves as the
// whole path. The field definitions are rebuilt from definice, the table is created at level 4 and
// closed, and then one byte of the physical file is overwritten.
void TDataModule1::VytvorTabulku(const std::string& cesta,
                                 const std::vector<TStruktura>& definice) {
    DbX.Close();
    DbX.SetFilePath("");
    DbX.SetTableName(cesta);
    DbX.FieldDefs().Clear();
    for (const TStruktura& pole : definice)
        DbX.FieldDefs().Add(pole.Jmeno, pole.Typ, pole.Velikost, pole.Presnost);
    DbX.SetTableLevel(4);
    DbX.CreateTable();
    DbX.Close();
    ZapisBajtDoSouboru(DbX.PhysicalFileName(), kPoziceJazyka, 0);
}

void TDataModule1::VytvorSoubory(bool znovu) {
    // A pending delivery-note swap is finished or dropped first, so the tables are created and
    // opened against a complete set of files, never a half-moved one.
    DokonciVymenuVeskodky(AdresarProgramu);
    VytvorSouboryV(AdresarProgramu, znovu);
}

void TDataModule1::OtevriZkontrolovaneSoubory() {
    for (const TSouborTabulky& t : kTabulky) Nasmeruj(this->*t.Tabulka, AdresarProgramu, t);
    // Closed, the tables are checked on their files alone and stay closed.
    ZkontrolujSoubory();
    for (const TSouborTabulky& t : kTabulky) OtevriTabulku(this->*t.Tabulka);
}

// Points, creates where needed, and opens each table in kTabulky order. If the existence check
// fails, sysutils::Exception is raised with the system message, and the tables opened before it
// stay open.
void TDataModule1::VytvorSouboryV(const std::string& adresar, bool znovu) {
    bool vytvorenyVraceneObaly = false;
    for (const TSouborTabulky& t : kTabulky) {
        dbf::TDbf& tabulka = this->*t.Tabulka;
        Nasmeruj(tabulka, adresar, t);
        const std::string cesta = adresar + t.Soubor;
        std::error_code chyba;
        const bool existuje = std::filesystem::exists(cesta, chyba);
        if (chyba)
            throw sysutils::Exception(
                "Soubor " + cesta + " nelze otevřít: " + sysutils::SysErrorMessage(chyba.value()));
        // Example: with znovu false and only DBAdresy.dbf missing, only that file is created; the
        // others open as they are.
        if (znovu || !existuje) {
            VytvorTabulku(cesta, t.Definice());
            if (&tabulka == &DBVraceneObaly) vytvorenyVraceneObaly = true;
        }
        OtevriTabulku(tabulka);
    }
    // The indexes are built after the loop, when every table is open, and only if DBVraceneObaly
    // was created now.
    if (vytvorenyVraceneObaly) VytvoritIndexy();
}
