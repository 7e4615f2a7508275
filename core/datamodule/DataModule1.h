// The data module: the one shared object of the program. It owns the tables, the configuration
// record, the log and the program directory; every form reaches it through DataModule1.
// Its members are declared here and defined in the folder named at each section. Core calls
// none of the later subsystems' members; a library that calls one links the library that
// defines it (documents links printing for TextDokladu).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/Konfigurace.h"
#include "core/settings/NameValueList.h"
#include "core/forms/FormServicesFwd.h"
#include "core/tables/Struktura.h"
#include "platform/dbf/Dbf.h"
#include "platform/lcl/Handle.h"

class TDataModule1 {
public:
    // Constructing sets every member to its initial value and does nothing else;
    // DataModuleCreate runs the start-up sequence and DataModuleDestroy the shut-down.
    TDataModule1();
    ~TDataModule1();
    TDataModule1(const TDataModule1&) = delete;
    TDataModule1& operator=(const TDataModule1&) = delete;

    // ---- Life cycle, log and run marker (core/datamodule) ----
    // Start-up sequence: program directory, log, first line, run marker, then in one protected
    // block defaults, settings and tables. An unusable program directory or log throws
    // sysutils::Exception; errors of the protected block are logged and shown, and the start
    // goes on.
    void DataModuleCreate();
    // Shut-down sequence: closes the tables, checks the files of those that were open (a table
    // that was not is logged and left alone), writes the last line, closes the log.
    void DataModuleDestroy();
    // Opens AdresarProgramu + "Veskodky.Log" for appending, emptied first when it is larger
    // than 100000 bytes. Throws sysutils::Exception when it cannot be opened.
    void OtevriLog();
    // Appends "d.M.yyyy hh:nn:ss - text" (the date alone at exactly midnight), the text
    // without diacritics, to the log and flushes it; opens the log first when it is not open.
    // Throws sysutils::Exception when the line cannot be written.
    void ZapisDoLogu(const std::string& text);
    // Writes the desktop shortcut once, when VytvoritZastupceProgramu is on; reports its own
    // errors.
    void VytvoritZastupce();
    // Deletes the value "TD" of HKEY_LOCAL_MACHINE\Software\Microsoft\Today when present.
    void VymazHodnotuToday();
    std::string SouborLogu() const;            // AdresarProgramu + "Veskodky.Log"
    std::string SouborZnackySpusteni() const;  // AdresarProgramu + "Spusteno.Dat"
    std::string SouborRegistru() const;        // AdresarProgramu + "Registry.ini"
    // KontrolaSouboru for DBVeskodka, DBObalKonto, DBAdresy, DBDoklad, DBDoklDPH, DBObaly and
    // DBVraceneObaly, in this order.
    void ZkontrolujSoubory();

    std::string AdresarProgramu;  // program directory with one trailing '/'
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> LogSoubor{nullptr, &std::fclose};
    int DelkaRadku = 28;
    double PuvodniVraceno = 0;
    bool VkladaniProgramem = false;
    int SirkaFormulare = 0;
    int VyskaFormulare = 0;
    lcl::HWND PosledniOkno = 0;  // the form shown last
    // Called with the step number after each step of the protected part of the start-up
    // (7 to 19); a test throws from it to fail that step.
    static std::function<void(int step)> PoKrokuSpusteni;
    // The one calculator dialog (documents/calculator). Core does not reach documents, so the
    // program entry sets the two functions (InstallCalculatorDialog): start-up step 6 makes the
    // dialog with VytvorKalkulacku and the shut-down frees it first with UvolniKalkulacku.
    // nullptr while they are unset.
    class TVROCalculatorDialog* Kalkulacka = nullptr;
    static inline std::function<class TVROCalculatorDialog*()> VytvorKalkulacku;
    static inline std::function<void(class TVROCalculatorDialog*)> UvolniKalkulacku;

    // ---- Local tables (core/tables) ----
    // The seven tables of the delivery note, each on its file in AdresarProgramu, the spare
    // table DbX that creates the files, and the data sources the screens attach to.
    dbf::TDbf DBVeskodka;
    dbf::TDbf DBDoklad;
    dbf::TDbf DBDoklDPH;
    dbf::TDbf DBObaly;
    dbf::TDbf DBObalKonto;
    dbf::TDbf DBVraceneObaly;
    dbf::TDbf DBAdresy;
    dbf::TDbf DbX;
    dbf::TDataSource dsDoklad{&DBDoklad};
    dbf::TDataSource dsAdresy{&DBAdresy};
    dbf::TDataSource dsVracObaly{&DBVraceneObaly};
    dbf::TDataSource dsObalKonto{&DBObalKonto};

    // Points the seven tables at their files in AdresarProgramu, creates the missing files (all
    // of them when znovu) and opens the tables; rebuilds the indexes when it created
    // DBVraceneObaly.dbf. First finishes (or drops) a note swap that a killed import left
    // (core/tables/VymenaVeskodky.h). The first error ends it and passes on.
    void VytvorSoubory(bool znovu);
    // The same on the files in adresar (with one trailing '/'), without the swap check: the
    // import builds a new note aside.
    void VytvorSouboryV(const std::string& adresar, bool znovu);
    // After a new note is swapped in: the seven files in AdresarProgramu go through
    // ZkontrolujSoubory while their tables are closed, then the tables are opened. The log
    // lines and messages are those of ZkontrolujSoubory on the open tables; the files are
    // read once. The first error ends it and passes on.
    void OtevriZkontrolovaneSoubory();
    // Opens the table. A production index file that cannot be read (damaged, missing, not a
    // file) is logged and set aside beside the table as its name + ".poskozeny" (a number
    // follows when that name is taken), the table's production-index flag is cleared and the
    // table opens without it; VytvoritIndexy makes the index anew. Other errors pass on.
    void OtevriTabulku(dbf::TDbf& tabulka);
    // Creates (replaces) the table file at cesta from the definition list with DbX at dBase IV
    // level, then writes the language byte 0 at header offset 29. Errors pass on.
    void VytvorTabulku(const std::string& cesta, const std::vector<TStruktura>& definice);
    // Rebuilds the production indexes of DBDoklad, DBVraceneObaly and DBObaly and selects their
    // active index. An error is logged and shown (caption "Obnova indexů"), never passed on.
    void VytvoritIndexy();
    // Writes 0 at offset 28 (production-index flag) of AdresarProgramu + jmenoSouboru (or of
    // jmenoSouboru itself when it holds a directory) and deletes the .mdx file beside it.
    void ZrusMdx(const std::string& jmenoSouboru);
    // Active index of DBVraceneObaly: "IDFirmyPoradi" when SouhrnVracenychObaluPodleIDFirmy is
    // on, else "Poradi".
    void NastavIndexVracenychObalu();
    // Checks the size of the table's file against its header; a mismatch is logged, shown
    // (caption "Kontrola velikosti souboru") and repaired by packing. The table ends open or
    // closed as it was. Errors other than a mismatch pass on.
    void KontrolaSouboru(dbf::TDbf& tabulka);

    // ---- Configuration record and presets (core/settings) ----
    // Reads AdresarProgramu + "Veskodky.cfg" over Konfigurace, DelkaRadku and
    // JednotkyZaokrouhleni (a missing file changes nothing); raises sysutils::Exception with
    // the parser's message for a file that cannot be read, and then changes nothing.
    void NactiKonfiguraci();
    // Fills Konfigurace.Pripojeni from the preset named in Veskodky.ini [Connect] and the
    // non-empty keys there. Nothing is written.
    void NactiIni();
    // Loads Prednastaveni from AdresarProgramu + "Prednastaveni.ini" (none without the file).
    void VytvorPrednastaveni();
    // Position in Prednastaveni of the first preset named firma (letter case aside), or -1.
    int NajdiFirmu(const std::string& firma) const;

    TKonfigurace Konfigurace;              // every setting; VychoziKonfigurace() before the files
    TPrednastaveni Prednastaveni;          // the connection presets
    TNameValueList JednotkyZaokrouhleni;   // unit (in capitals) = rounding step, as text

    // ---- Form services (core/forms) ----
    // Form set-up: the font character set FontCharSet on the form's own controls and, when
    // SirkaFormulare and VyskaFormulare are set, that size and a place a third in from the
    // screen's top left.
    void NastavFormular(lcl::TForm* form);
    // The soft-key menu "MainMenu1" + the form's name into menu, with one item per button
    // (a blank item without a first button); the buttons are hidden.
    void VytvorMenu(lcl::TForm* form, lcl::TMainMenu*& menu, QAbstractButton* first,
                    QAbstractButton* second);
    // What every form's FormCreate does first: VytvorMenu while ZobrazitMenu is on, then
    // NastavFormular (which also reaches the menu bar).
    void PripravFormular(lcl::TForm* form, lcl::TMainMenu*& menu, QAbstractButton* first,
                         QAbstractButton* second);
    // Replaces the grid's columns by the layout's entries whose fields the table has; an empty
    // layout keeps the designed columns.
    void NastavSloupceMrizky(lcl::TDBGrid* grid, const TSloupceArr& layout);

    // ---- Server session helpers (exchange/session) ----
    // The address text for the socket layer: a dotted quad of four parts of 0 or more comes
    // back as written; any other text is a host name, looked up when preloz is on.
    static std::string PripravAdresu(const std::string& adresa, bool preloz);
    // The first IPv4 address of the host name as "%d.%d.%d.%d"; raises sysutils::Exception
    // when the name cannot be looked up.
    static std::string AdresaZeJmena(const std::string& jmeno);
    // The MD5 digest of the text's bytes as its 16 raw bytes.
    static std::string MD5Text(const std::string& text);
    // The digest login's answer to the challenge with Uzivatel and Heslo of
    // Konfigurace.Pripojeni: 16 raw MD5 bytes.
    std::string ZakodujLogin(const std::string& vyzva) const;

    // ---- Printer port (printing/drivers) ----
    // The label printer library's number of a port name ("IR", "COM1" to "COM12", "FILE",
    // "NET", compared upper-cased); 6 for any other name.
    int32_t PortTiskarny(const std::string& jmenoPortu) const;

    // ---- Returned packaging: table events and pack rounding (documents/packaging) ----
    // The quantity rounded to the pack size of the unit: sign x step x (|quantity / step| + 0.5
    // truncated), so halves go away from zero; unchanged when the unit has no step. Raises
    // sysutils::Exception when the quotient leaves the 64-bit range.
    double ZaokrouhliNaBaleni(double mnozstvi, const std::string& jednotka);
    // The rounding step of the unit in JednotkyZaokrouhleni (names without regard to case), read
    // with "." or the current decimal separator; 0 when the unit has none or it is no number.
    double KrokJednotky(const std::string& jednotka) const;
    // -1 for a negative value, else 1.
    static int Znamenko(double hodnota);
    // A row added from a grid is cancelled at once unless VkladaniProgramem is set.
    void DBVraceneObalyAfterInsert(dbf::TDbf& DataSet);
    // PuvodniVraceno := the row's Vraceno.
    void DBVraceneObalyBeforeEdit(dbf::TDbf& DataSet);
    // The posting rule of a returned-packaging row: pack rounding, the account-limit warning,
    // the check against the document's value, the log line and the booking into the current
    // DBDoklad record and the customer's DBObalKonto row. Reports its own errors; the row is
    // written whatever happens.
    void DBVraceneObalyBeforePost(dbf::TDbf& DataSet);
    // Hooks with no effect of their own.
    void DBDokladAfterPost(dbf::TDbf& DataSet);
    void DBDoklDPHAfterPost(dbf::TDbf& DataSet);
    void DBObalKontoAfterPost(dbf::TDbf& DataSet);
    void DBVraceneObalyAfterPost(dbf::TDbf& DataSet);
    // Binds the handlers above to the tables. Core does not reach documents, so the program entry
    // sets it (InstallPackagingRules) and DataModuleCreate runs it before the tables open.
    // nullptr while unset: the tables then have no rules.
    static inline std::function<void(TDataModule1&)> PripojUdalostiTabulek;

    // ---- Text helper for every subsystem (core/datamodule) ----
    // The fill character put in front of the text until it is at least sirka characters long.
    std::string DoplnZleva(const std::string& text, char znak, int32_t sirka);

    // ---- New documents (documents/newdoc) ----
    // The proposed number of a new document.
    std::string CisloNovehoDokladu();

    // ---- Print texts (printing/texts) ----
    // Appends the receipt text of the current DBDoklad record; a string holding CR LF becomes
    // several lines.
    void TextDokladu(std::vector<std::string>& radky);
    // The text wrapped to DelkaRadku, each line with the left indent, lines joined by CR LF.
    // CR LF pairs of the text are removed first; a width below 1 keeps the text on one line.
    std::string ZalomText(const std::string& text);
    // The invoice text of the current DBDoklad record: the supplement when packaging was
    // returned, then the payment receipt when something was paid. Built with "." as the
    // decimal separator, which is set back also when an error ends the building.
    void StvrzenkaFaktury(std::vector<std::string>& radky);
    // The cash-document text of the current DBDoklad record by its type (997: the supplement
    // only), with "." as the decimal separator like StvrzenkaFaktury.
    void HotovostniDoklad(std::vector<std::string>& radky);
    // The invoice supplement of the current DBDoklad record: its returned packaging with the
    // VAT recapitulations. Appends zero VAT rows (with the document's key) to DBDoklDPH for
    // packaging rates the document lacks, posts ZaObaly when it differs from the packaging's
    // value, and leaves DBVraceneObaly unfiltered.
    void DodatekFaktury(std::vector<std::string>& radky);

    // ---- Print preview (printing/preview) ----
    // True when every DBDoklad record is closed; the current record is kept.
    bool VsechnyDokladyUzavreny();
    // Closes every open DBDoklad record; the current record is kept.
    void UzavriVsechnyDoklady();
};

// The program's data module; set by the program entry and by test fixtures.
extern TDataModule1* DataModule1;
