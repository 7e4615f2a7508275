#include "tests/e2e/Cesta.h"

#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "tests/support/FileBytes.h"

namespace e2e {

namespace {

const QString kMenu = "Veskodky";
const QString kNastaveni = "Načtení nastavení";
const QString kPrenosy = "Přenosy";
const QString kNacteni = "Načtení veskodky";
const QString kDoklady = "Doklady";
const QString kMenuDokladu = "Menu dokladu";
const QString kPrijem = "Příjem hotovosti";
const QString kObaly = "Vrácené obaly";
const QString kNahled = "Náhled sestavy";
const QString kOdesilani = "Odesílání dat";
const QString kVydaje = "Výdaje v hotovosti";
const QString kDotazTisku = "Vytištěním dojde k uzavření dokladu.";

std::string Promenna(const char* jmeno) {
    const char* hodnota = std::getenv(jmeno);
    if (hodnota == nullptr) throw KrokSelhal(std::string("missing ") + jmeno);
    return hodnota;
}

void Over(bool podminka, const std::string& co) {
    if (!podminka) throw KrokSelhal("check failed: " + co);
}

bool Existuje(const std::string& cesta) { return std::filesystem::exists(cesta); }

std::string Obsah(const std::string& cesta) {
    return Existuje(cesta) ? test_support::ReadFileBytes(cesta) : std::string();
}

void ZabijSe() {
    std::fflush(nullptr);
    ::kill(::getpid(), SIGKILL);
}

// Runs akce once on the program's own GUI thread, the first time the event loop runs (the
// import and the upload let window messages through after each step) while kdy holds, so that
// the moment comes from the program's state, not from the clock.
void NaGuiKdyz(Ovladac& o, std::function<bool()> kdy, std::function<void()> akce) {
    o.NaGui([kdy = std::move(kdy), akce = std::move(akce)] {
        auto* hlidka = new QTimer(qApp);
        QObject::connect(hlidka, &QTimer::timeout, [hlidka, kdy, akce] {
            if (!kdy()) return;
            hlidka->stop();
            akce();
        });
        hlidka->start(0);
    });
}

// Stops the program hard at that moment.
void ZabijNaGuiKdyz(Ovladac& o, std::function<bool()> kdy) {
    NaGuiKdyz(o, std::move(kdy), ZabijSe);
}

// The system asks the program to end, as a power-off does.
void UkonciSe() { ::kill(::getpid(), SIGTERM); }

// When the import is to be stopped: "pripravena" while the new note is being made in its own
// folder (before the marker that makes it count), "nactena" once the import has ended and the
// document list is open.
std::function<bool()> KdyZabitImport(const Prostredi& p, const std::string& kdy) {
    if (kdy == "pripravena") {
        return [slozka = p.adresar + "NovaVeskodka", znacka = p.adresar + "NovaVeskodka.Hotovo"] {
            return Existuje(slozka) && !Existuje(znacka);
        };
    }
    if (kdy == "nactena") {
        return [] {
            for (const QWidget* okno : QApplication::topLevelWidgets()) {
                if (okno->isVisible() && okno->windowTitle() == kDoklady) return true;
            }
            return false;
        };
    }
    throw KrokSelhal("unknown stop " + kdy);
}

// The connection dialog that opens while no company is set: company and driver ID, then the
// configuration download.
void NastavPripojeni(Ovladac& o, const Prostredi& p) {
    o.CekejNaOkno(kNastaveni);
    o.Napis(kNastaveni, "Edit1", QString::fromStdString(p.firma));
    o.Napis(kNastaveni, "Edit2", "R1");
    Over(!o.Povoleno(kNastaveni, "Edit3"), "the address stays locked without the service values");
    o.Klepni(kNastaveni, "Button1");
    o.CekejNaText(kNastaveni, "Label6", "Nastavení bylo načteno.");
    Over(Existuje(p.adresar + "Veskodky.cfg"), "Veskodky.cfg saved");
    Over(Obsah(p.adresar + "Veskodky.ini").find("Firma=") != std::string::npos,
         "the company is in Veskodky.ini");
    o.Klepni(kNastaveni, "Button2");
    o.CekejAzZmizi(kNastaveni);
}

// Transfers menu, "Načíst veskodku" and the note's number, before Start.
void OtevriNacteni(Ovladac& o, const Prostredi& p) {
    o.Klepni(kMenu, "Přenosy dat");
    o.CekejNaOkno(kPrenosy);
    o.Klepni(kPrenosy, "Načíst veskodku");
    o.CekejNaOkno(kNacteni);
    o.Napis(kNacteni, "Edit1", QString::fromStdString(p.cisloVeskodky));
}

// Transfers menu and "Odeslat data", before Start.
void OtevriOdesilani(Ovladac& o) {
    o.Klepni(kMenu, "Přenosy dat");
    o.CekejNaOkno(kPrenosy);
    o.Klepni(kPrenosy, "Odeslat data");
    o.CekejNaOkno(kOdesilani);
}

// Transfers menu, "Načíst veskodku", the number, Start; ends on the document list.
void NactiVeskodku(Ovladac& o, const Prostredi& p) {
    OtevriNacteni(o, p);
    o.Klepni(kNacteni, "Button1");
    o.CekejNaOkno(kDoklady);
    o.CekejAzZmizi(kNacteni);
    Over(!o.JeVidet(kPrenosy), "the transfers menu closed after the download");
}

// The document menu of the first document of the list.
void OtevriDoklad(Ovladac& o) {
    o.Klavesa(kDoklady, Qt::Key_Return);
    o.CekejNaOkno(kMenuDokladu);
}

// The cash receipt with the amount due.
void Zaplat(Ovladac& o) {
    o.Klepni(kMenuDokladu, "Příjem hotovosti");
    o.CekejNaOkno(kPrijem);
    const QString castka = o.Text(kPrijem, "Edit1");
    Over(!castka.isEmpty(), "the amount due is proposed");
    o.Klepni(kPrijem, "Button1");
    o.CekejAzZmizi(kPrijem);
}

// Returned packaging on the current document: a quantity typed into the first row.
void VratObaly(Ovladac& o) {
    o.Klepni(kMenuDokladu, "Vrácení obalů");
    o.CekejNaOkno(kObaly);
    o.Pis(kObaly, "2");
    o.Klavesa(kObaly, Qt::Key_Return);
    o.Klepni(kObaly, "Zpět");
    o.CekejAzZmizi(kObaly);
}

// In the preview: Tisk, and Yes to the closing question when one is asked.
void Vytiskni(Ovladac& o, bool sDotazem) {
    o.CekejNaOkno(kNahled);
    o.Klepni(kNahled, "Tisk");
    if (sDotazem) o.OdpovezNaZpravu(kDotazTisku, "Ano");
}

// A print through the preview: tiskni prints, then the printer file must grow (co names what
// is awaited) and the preview is closed.
void NaTiskarnu(Ovladac& o, const Prostredi& p, const char* co,
                const std::function<void()>& tiskni) {
    const size_t predtim = Obsah(p.adresar + "bt.prn").size();
    tiskni();
    o.CekejNaSoubor(co, [&] { return Obsah(p.adresar + "bt.prn").size() > predtim; });
    o.Klepni(kNahled, "Zpět");
    o.CekejAzZmizi(kNahled);
}

void TiskniDoklad(Ovladac& o, const Prostredi& p) {
    NaTiskarnu(o, p, "the receipt on the printer", [&] {
        o.Klepni(kMenuDokladu, "Tisk dokladu");
        Vytiskni(o, true);
    });
}

void ZavriDoklad(Ovladac& o) {
    o.Klepni(kMenuDokladu, "Zpět");
    o.CekejAzZmizi(kMenuDokladu);
    o.Klepni(kDoklady, "Zpět");
    o.CekejAzZmizi(kDoklady);
}

// Opens a new cash expense for "Nafta" and touches its amount, which brings the number layout.
void DotkniSeCastkyVydaje(Ovladac& o) {
    o.Klepni(kMenu, "Výdajové platby v hotovosti");
    o.CekejNaOkno(kVydaje);
    o.Napis(kVydaje, "Edit2", "Nafta");
    o.Dotkni(kVydaje, "Edit3");
    o.CekejNaRozlozeni("numbers");
}

void VydajovyDoklad(Ovladac& o, const Prostredi& p) {
    NaTiskarnu(o, p, "the cash document on the printer", [&] {
        o.Klepni(kMenu, "Výdajové platby v hotovosti");
        o.CekejNaOkno(kVydaje);
        o.Napis(kVydaje, "Edit2", "Nafta");
        o.Napis(kVydaje, "Edit3", "150");
        o.Klepni(kVydaje, "Button1");
        Vytiskni(o, true);
    });
}

// Both run summaries; the returned-packaging one first closes every document.
void Souhrny(Ovladac& o, const Prostredi& p) {
    struct Souhrn {
        QString tlacitko;
        QString zprava;
    };
    for (const Souhrn& souhrn :
         {Souhrn{"Tisk souhrnu vrácených obalů", "Všechny doklady budou uzavřeny."},
          Souhrn{"Tisk veskodky s platbami", ""}}) {
        NaTiskarnu(o, p, "the summary on the printer", [&] {
            o.Klepni(kMenu, souhrn.tlacitko);
            o.CekejNaOkno(kNahled);
            o.Klepni(kNahled, "Tisk");
            if (!souhrn.zprava.isEmpty()) o.OdpovezNaZpravu(souhrn.zprava, "OK");
        });
    }
}

size_t PocetUploadu(const Prostredi& p) {
    size_t pocet = 0;
    if (!Existuje(p.uploady)) return 0;
    for (const auto& soubor : std::filesystem::directory_iterator(p.uploady)) {
        (void)soubor;
        ++pocet;
    }
    return pocet;
}

void Odesli(Ovladac& o, const Prostredi& p) {
    const size_t predtim = PocetUploadu(p);
    OtevriOdesilani(o);
    o.Klepni(kOdesilani, "Button1");
    o.CekejNaSoubor("the upload on the server", [&] { return PocetUploadu(p) > predtim; });
    o.CekejNaText(kOdesilani, "Label3", "Všechny veskodky byly odeslány.");
    o.Klepni(kOdesilani, "Zpět");
    o.CekejAzZmizi(kOdesilani);
    if (o.JeVidet(kPrenosy)) {
        o.Klepni(kPrenosy, "Zpět");
        o.CekejAzZmizi(kPrenosy);
    }
}

void Konec(Ovladac& o) {
    o.Klepni(kMenu, "Konec");
    o.OdpovezNaZpravu("Opravu ukončit program?", "Ano");
}

void Cesta1(Ovladac& o, const Prostredi& p) {
    NastavPripojeni(o, p);
    o.CekejNaOkno(kMenu);
    NactiVeskodku(o, p);
    OtevriDoklad(o);
    VratObaly(o);
    Zaplat(o);
    TiskniDoklad(o, p);
    ZavriDoklad(o);
    VydajovyDoklad(o, p);
    Souhrny(o, p);
    Odesli(o, p);
    Konec(o);
}

void Cesta2(Ovladac& o, const Prostredi& p) {
    o.CekejNaOkno(kMenu);
    NactiVeskodku(o, p);
    OtevriDoklad(o);
    Zaplat(o);
    TiskniDoklad(o, p);
    ZavriDoklad(o);
    Odesli(o, p);
    Konec(o);
}

// The road of the README by hand: the company is already in Veskodky.ini, so the driver loads
// the configuration through the transfers menu, then the note.
void RucniCesta(Ovladac& o, const Prostredi& p) {
    o.CekejNaOkno(kMenu);
    o.Klepni(kMenu, "Přenosy dat");
    o.CekejNaOkno(kPrenosy);
    o.Klepni(kPrenosy, "Načíst nastavení");
    o.CekejNaOkno(kNastaveni);
    Over(o.Text(kNastaveni, "Edit1") == QString::fromStdString(p.firma),
         "the dialog shows the company of Veskodky.ini");
    Over(!o.Povoleno(kNastaveni, "Edit3"), "the address stays locked without the service values");
    o.Klepni(kNastaveni, "Button1");
    o.CekejNaText(kNastaveni, "Label6", "Nastavení bylo načteno.");
    o.Klepni(kNastaveni, "Button2");
    o.CekejAzZmizi(kNastaveni);
    NactiVeskodku(o, p);
    o.Klepni(kDoklady, "Zpět");
    o.CekejAzZmizi(kDoklady);
    Konec(o);
}

// The control that has the keyboard focus is an edit box holding this text.
bool FokusMaText(const QString& text) {
    auto* pole = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return pole != nullptr && pole->text() == text;
}

// From the first start to the document menu of the first document of a freshly loaded note.
void DoMenuDokladu(Ovladac& o, const Prostredi& p) {
    NastavPripojeni(o, p);
    o.CekejNaOkno(kMenu);
    NactiVeskodku(o, p);
    OtevriDoklad(o);
}

// Returned packaging typed on the on-screen keyboard: a tap on the quantity brings the keyboard
// up, and it stays up while the driver types the quantity into the cell and confirms it.
void KlavesniceObaly(Ovladac& o, const Prostredi& p) {
    DoMenuDokladu(o, p);
    o.Klepni(kMenuDokladu, "Vrácení obalů");
    o.CekejNaOkno(kObaly);
    o.DotkniBunky(kObaly, "DBGrid1", 0, 0);
    o.CekejNaRozlozeni("numbers");
    o.KlepniNaKlavesnici("1");
    o.Cekej("the cell's editor with 1", [] { return FokusMaText("1"); });
    Over(o.KlavesniceVidet(), "the keyboard stays up when the cell's editor opens");
    o.CekejNaRozlozeni("numbers");
    o.KlepniNaKlavesnici("5");
    o.Cekej("the cell's editor with 15", [] { return FokusMaText("15"); });
    o.KlepniNaKlavesnici("\n");
    o.Cekej("the quantity posted",
            [] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) == nullptr; });
    Over(o.KlavesniceVidet(), "the keyboard stays up after the quantity is confirmed");
    o.Dotkni(kObaly, "Zpět");
    o.CekejAzZmizi(kObaly);
    Over(!o.KlavesniceVidet(), "the keyboard goes with the form");
    ZavriDoklad(o);
    Konec(o);
}

// On a 240x320 screen the keyboard covers the bottom of the cash receipt and of the new
// document: the field typed into and the buttons stay above it, and a tap reaches them.
// Saves the cash expense by a tap and leaves its preview, then ends the program.
void UlozVydajAKonec(Ovladac& o) {
    o.Dotkni(kVydaje, "Button1");
    o.CekejNaOkno(kNahled);
    o.Klepni(kNahled, "Zpět");
    o.CekejAzZmizi(kNahled);
    Konec(o);
}

void KlavesniceMalaObrazovka(Ovladac& o, const Prostredi& p) {
    DoMenuDokladu(o, p);
    o.Klepni(kMenuDokladu, "Příjem hotovosti");
    o.CekejNaOkno(kPrijem);
    o.CekejNaRozlozeni("numbers");
    for (const char* prvek : {"Edit1", "Label11", "Button1", "Button2"}) {
        o.CekejNadKlavesnici(kPrijem, prvek);
    }
    o.Dotkni(kPrijem, "Button1");
    o.CekejAzZmizi(kPrijem);
    ZavriDoklad(o);

    DotkniSeCastkyVydaje(o);
    for (const char* klavesa : {"1", "5", "0", ",", "5"}) o.KlepniNaKlavesnici(klavesa);
    o.Cekej("the amount typed", [] { return FokusMaText("150,5"); });
    for (const char* prvek : {"Edit3", "Button1", "Button2"}) o.CekejNadKlavesnici(kVydaje, prvek);
    UlozVydajAKonec(o);
}

// Taps the keys of the keyboard's number layout, each named by its text ("." is the pad's
// decimal key, right of "0").
void KlepniNaCisla(Ovladac& o, const QString& klavesy) {
    for (QChar klavesa : klavesy) o.KlepniNaKlavesnici(QString(klavesa));
}

// The text of the focused edit box, or nullopt when the focus is elsewhere.
std::optional<QString> TextFokusu() {
    auto* pole = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (pole == nullptr) return std::nullopt;
    return pole->text();
}

// Clears the focused edit box with the keyboard's backspace key, one tap per character.
void SmazNaKlavesnici(Ovladac& o) {
    std::optional<QString> text;
    o.NaGui([&] { text = TextFokusu(); });
    Over(text.has_value(), "an edit box has the focus");
    for (qsizetype zbyva = text->size(); zbyva > 0; --zbyva) {
        o.KlepniNaKodKlavesnice(Qt::Key_Backspace);
        o.Cekej("a character deleted", [&] {
            const std::optional<QString> ted = TextFokusu();
            return ted.has_value() && ted->size() < zbyva;
        });
    }
}

// Decimal amounts typed by taps in the three places that take them: the returned-packaging
// quantity and the cash receipt with the pad's decimal key (".", right of "0"), the new
// document's amount with the pad's "," key. The field shows the locale's separator
// (E2E_ODDELOVAC) for either key.
void KlavesniceDesetinna(Ovladac& o, const Prostredi& p) {
    const QString oddelovac = QString::fromStdString(Promenna("E2E_ODDELOVAC"));
    auto zobrazeno = [&](QString cislo) { return cislo.replace('.', oddelovac); };
    DoMenuDokladu(o, p);

    o.Klepni(kMenuDokladu, "Vrácení obalů");
    o.CekejNaOkno(kObaly);
    o.DotkniBunky(kObaly, "DBGrid1", 0, 0);
    o.CekejNaRozlozeni("numbers");
    KlepniNaCisla(o, "1.3");
    o.Cekej("the quantity 1.3 in the cell", [&] { return FokusMaText(zobrazeno("1.3")); });
    o.KlepniNaKlavesnici("\n");
    o.Cekej("the quantity posted",
            [] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) == nullptr; });
    o.Dotkni(kObaly, "Zpět");
    o.CekejAzZmizi(kObaly);

    o.Klepni(kMenuDokladu, "Příjem hotovosti");
    o.CekejNaOkno(kPrijem);
    o.CekejNaRozlozeni("numbers");
    SmazNaKlavesnici(o);
    KlepniNaCisla(o, "5000.5");
    o.Cekej("the amount 5000.5", [&] { return FokusMaText(zobrazeno("5000.5")); });
    o.Klepni(kPrijem, "Button1");  // the question that follows waits for its answer
    const QString dotaz = o.OdpovezNaZpravu("neodpovídá doplatku", "Ano");
    Over(dotaz.startsWith("Částka " + zobrazeno("5000.5") + " Kč"), "the question names 5000.5");
    o.CekejAzZmizi(kPrijem);
    ZavriDoklad(o);

    DotkniSeCastkyVydaje(o);
    KlepniNaCisla(o, "1250,5");
    o.Cekej("the amount 1250.5", [&] { return FokusMaText(zobrazeno("1250.5")); });
    UlozVydajAKonec(o);
}

// The focused edit box holds this text, letter case aside (the keyboard capitalises the first
// letter of a field).
bool FokusMaSlovo(const QString& text) {
    const std::optional<QString> ted = TextFokusu();
    return ted.has_value() && ted->compare(text, Qt::CaseInsensitive) == 0;
}

// Types a word of small letters by taps on the keyboard's letters.
void KlepniNaPismena(Ovladac& o, const QString& slovo) {
    QString napsano;
    for (QChar pismeno : slovo) {
        o.KlepniNaKlavesnici(QString(pismeno));
        napsano += pismeno;
        o.Cekej("\"" + napsano.toStdString() + "\" typed", [&] { return FokusMaSlovo(napsano); });
    }
}

// After typing by taps, the keyboard leaves nothing on the screen but its panel: the connection
// dialog that opens modally at the first start takes taps on the keyboard; a double tap that
// selects the word in "ID řidiče" and the key that replaces it leave no selection handle of the
// keyboard on the screen; a quantity typed into the returned-packaging grid (its
// editor opens with the old value selected) leaves none either.
void KlavesniceBezVyberu(Ovladac& o, const Prostredi& p) {
    const QString firma = QString::fromStdString(p.firma).toLower();
    o.CekejNaOkno(kNastaveni);
    o.Dotkni(kNastaveni, "Edit1");
    o.CekejNaRozlozeni("main");
    KlepniNaPismena(o, firma);
    o.Dotkni(kNastaveni, "Edit2");
    o.Cekej("the driver's ID focused", [] { return FokusMaText(""); });
    KlepniNaPismena(o, "r");
    o.DvakratDotkniTextu(kNastaveni, "Edit2");
    o.Cekej("the word selected", [] {
        auto* pole = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return pole != nullptr && pole->hasSelectedText();
    });
    // No compositing manager runs on the virtual display: the selection handles, drawn on a
    // transparent ground, would be black squares; none is on the screen while the word is
    // selected, nor, once the key replaces it, the cursor handle that the keyboard fades out.
    o.CekejNaVybery(false);
    KlepniNaPismena(o, "r");
    o.CekejNaVybery(false);
    o.Klepni(kNastaveni, "Button1");
    o.CekejNaText(kNastaveni, "Label6", "Nastavení bylo načteno.");
    Over(Obsah(p.adresar + "Veskodky.ini").find("Firma=") != std::string::npos,
         "the company typed on the keyboard is in Veskodky.ini");
    o.Klepni(kNastaveni, "Button2");
    o.CekejAzZmizi(kNastaveni);

    o.CekejNaOkno(kMenu);
    NactiVeskodku(o, p);
    OtevriDoklad(o);
    o.Klepni(kMenuDokladu, "Vrácení obalů");
    o.CekejNaOkno(kObaly);
    o.DotkniBunky(kObaly, "DBGrid1", 0, 0);
    o.CekejNaRozlozeni("numbers");
    KlepniNaCisla(o, "2");
    o.Cekej("the cell's editor with 2", [] { return FokusMaText("2"); });
    o.KlepniNaKlavesnici("\n");
    o.Cekej("the quantity posted",
            [] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) == nullptr; });
    o.CekejNaVybery(false);
    o.Dotkni(kObaly, "Zpět");
    o.CekejAzZmizi(kObaly);
    ZavriDoklad(o);
    Konec(o);
}

}  // namespace

Prostredi ProstrediZPromennych() {
    Prostredi p;
    p.adresar = Promenna("VESKODKY_HOME") + "/";
    p.uploady = Promenna("E2E_UPLOADS") + "/";
    p.firma = Promenna("E2E_FIRMA");
    p.cisloVeskodky = Promenna("E2E_VESKODKA");
    return p;
}

void SpustScenar(const std::string& jmeno, Ovladac& o, const Prostredi& p) {
    if (jmeno == "cesta1") return Cesta1(o, p);
    if (jmeno == "cesta2") return Cesta2(o, p);
    if (jmeno == "rucni-cesta") return RucniCesta(o, p);
    if (jmeno == "klavesnice-obaly") return KlavesniceObaly(o, p);
    if (jmeno == "klavesnice-mala-obrazovka") return KlavesniceMalaObrazovka(o, p);
    if (jmeno == "klavesnice-desetinna") return KlavesniceDesetinna(o, p);
    if (jmeno == "klavesnice-bez-vyberu") return KlavesniceBezVyberu(o, p);
    if (jmeno == "nastav-a-nacti") {
        NastavPripojeni(o, p);
        o.CekejNaOkno(kMenu);
        NactiVeskodku(o, p);
        o.Klepni(kDoklady, "Zpět");
        o.CekejAzZmizi(kDoklady);
        return Konec(o);
    }
    if (jmeno == "zabij-po-platbe") {
        NastavPripojeni(o, p);
        o.CekejNaOkno(kMenu);
        NactiVeskodku(o, p);
        OtevriDoklad(o);
        Zaplat(o);
        o.CekejNaOkno(kMenuDokladu);
        return ZabijSe();
    }
    if (jmeno == "zabij-pri-importu") {
        o.CekejNaOkno(kMenu);
        OtevriNacteni(o, p);
        ZabijNaGuiKdyz(o, KdyZabitImport(p, Promenna("E2E_ZABIT_KDYZ")));
        o.Klepni(kNacteni, "Button1");
        o.CekejNaSoubor("the stop", [] { return false; });
        return;
    }
    // The system's request to end while the import runs: the import goes on to its end.
    if (jmeno == "ukonci-pri-importu") {
        o.CekejNaOkno(kMenu);
        OtevriNacteni(o, p);
        NaGuiKdyz(o, KdyZabitImport(p, "pripravena"), UkonciSe);
        o.Klepni(kNacteni, "Button1");
        return;
    }
    // ... while the upload runs, once the transfer file is written.
    if (jmeno == "ukonci-pri-odesilani") {
        o.CekejNaOkno(kMenu);
        OtevriOdesilani(o);
        const std::string soubory = p.adresar;
        const std::string predpona = "Vesk" + p.cisloVeskodky + ".";
        NaGuiKdyz(
            o,
            [soubory, predpona] {
                for (const auto& s : std::filesystem::directory_iterator(soubory))
                    if (s.path().filename().string().rfind(predpona, 0) == 0) return true;
                return false;
            },
            UkonciSe);
        o.Klepni(kOdesilani, "Button1");
        return;
    }
    // ... while a window waits for the driver: the connection dialog of a first start, or the
    // box about the last run's improper end.
    if (jmeno == "ukonci-v-okne") {
        o.CekejNaOkno(QString::fromStdString(Promenna("E2E_OKNO")));
        UkonciSe();
        return;
    }
    if (jmeno == "zabij-pri-odesilani") {
        o.OdpovezNaZpravu("Program nebyl minule řádně ukončen.", "OK");
        o.CekejNaOkno(kMenu);
        OtevriOdesilani(o);
        o.Klepni(kOdesilani, "Button1");
        const int poMs = std::atoi(Promenna("E2E_ZABIT_PO_MS").c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(poMs));
        return ZabijSe();
    }
    if (jmeno == "po-zabiti") {
        // The restart after a hard stop reports it, then the program ends properly.
        o.OdpovezNaZpravu("Program nebyl minule řádně ukončen.", "OK");
        o.CekejNaOkno(kMenu);
        return Konec(o);
    }
    if (jmeno == "odesli") {
        o.CekejNaOkno(kMenu);
        Odesli(o, p);
        return Konec(o);
    }
    throw KrokSelhal("unknown scenario " + jmeno);
}

}  // namespace e2e
