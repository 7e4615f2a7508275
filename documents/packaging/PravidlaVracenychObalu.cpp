// The data module's events of the returned-packaging table: rows are added only by the program,
// and posting a row books its quantity into the document and the customer's packaging account.
#include <cmath>
#include <exception>
#include <string>

#include "core/datamodule/DataModule1.h"
#include "core/forms/Zaokrouhleni.h"
#include "core/tables/PorovnaniCastek.h"
#include "platform/dbf/FilterText.h"
#include "platform/lcl/Dialogs.h"
#include "platform/sysutils/SysUtils.h"

namespace {

const char* const kVraceniObalu = "Vrácení obalů";
// An edit that a failed booking left open is dropped, so that no half-booked record is written
// by a later move.
void ZrusNeulozenouZmenu(dbf::TDbf& tabulka) noexcept {
    try {
        if (tabulka.Active()) tabulka.Cancel();
    } catch (const std::exception&) {
        // The table keeps its state; the booking error is reported.
    }
}

// The amount to the whole crown, half away from zero: the rounding difference for d, taken at
// its stored two decimals.
double RozdilZaokrouhleni(double d) {
    const double naHalere = std::round(d * 100) / 100;
    return ZaokrouhliNaKrok(naHalere, 1.0) - naHalere;
}

double Hodnota(dbf::TDbf& tabulka, const char* pole) {
    return tabulka.FieldByName(pole).AsFloat();
}

}  // namespace

void TDataModule1::DBVraceneObalyAfterInsert(dbf::TDbf& DataSet) {
    if (!VkladaniProgramem) DataSet.Cancel();
}

void TDataModule1::DBVraceneObalyBeforeEdit(dbf::TDbf& DataSet) {
    PuvodniVraceno = Hodnota(DataSet, "Vraceno");
}

void TDataModule1::DBVraceneObalyBeforePost(dbf::TDbf& DataSet) {
    if (VkladaniProgramem) return;
    dbf::TDbf& radek = DataSet;
    try {
        const std::string kod = radek.FieldByName("Kod").AsString();
        if (!kod.empty()) {
            const int adresa = radek.FieldByName("AdresaID").AsInteger();
            const bool maKonto = adresa != -1;
            const double stare = PuvodniVraceno;
            double nove = Hodnota(radek, "Vraceno");
            bool odmitnuto = false;
            bool maRadekKonta = false;
            if (maKonto) {
                DBObalKonto.SetFilter("(AdresaID = " + sysutils::IntToStr(adresa) + ") and " +
                                      "(Kod = " + dbf::QuotedFilterValue(kod) + ")");
                DBObalKonto.SetFiltered(true);
                maRadekKonta = !DBObalKonto.IsEmpty();

                radek.FieldByName("Vraceno").SetAsFloat(
                    ZaokrouhliNaBaleni(nove, radek.FieldByName("MJ").AsString()));
                nove = Hodnota(radek, "Vraceno");  // as stored

                // A type missing from the account counts with a zero balance.
                const double zustatek = maRadekKonta ? Hodnota(DBObalKonto, "Zustatek") : 0;
                const double vracenoKonta = maRadekKonta ? Hodnota(DBObalKonto, "Vraceno") : 0;
                const double povoleno = zustatek - vracenoKonta + stare;
                if (Prevysuje(nove, povoleno) && nove > 0 &&
                    Konfigurace.NahlasitPrekroceniObalovehoKonta) {
                    lcl::MessageBox(nullptr,
                                    "Vrácené množství je větší než povoluje stav obalového konta.",
                                    kVraceniObalu, lcl::MB_OK | lcl::MB_ICONEXCLAMATION);
                }

                if (Konfigurace.KontrolovatCastkuObaluNaDokladu &&
                    !DBDoklad.FieldByName("JeDobropis").AsBoolean()) {
                    const double celkem = Hodnota(DBDoklad, "Zaplaceno") +
                                          Hodnota(DBDoklad, "ZaObaly") +
                                          (nove - stare) * Hodnota(radek, "CenaKAR");
                    if (Prevysuje(celkem,
                                  Hodnota(DBDoklad, "Celkem") + Hodnota(DBDoklad, "ZaokrNew"))) {
                        lcl::MessageBox(nullptr,
                                        "!!! VRÁTIT PENÍZE ZÁKAZNÍKOVI !!!\r\nČástka za obaly "
                                        "přesahuje hodnotu dokladu.",
                                        kVraceniObalu, lcl::MB_OK | lcl::MB_ICONEXCLAMATION);
                        if (Konfigurace.ZakazatPrekroceniCastkyObaluNaDokladu) {
                            radek.FieldByName("Vraceno").SetAsFloat(stare);
                            odmitnuto = true;
                        }
                    }
                }

                ZapisDoLogu("Vraceno " + radek.FieldByName("Vraceno").AsString() + " " +
                            radek.FieldByName("Nazev").AsString() + ".");
            }

            if (!odmitnuto) {
                const double zmena = (nove - stare) * Hodnota(radek, "CenaKAR");
                // Edit of an empty table would add a blank document.
                if (DBDoklad.IsEmpty()) throw sysutils::Exception("Není vybrán žádný doklad.");
                DBDoklad.Edit();
                DBDoklad.FieldByName("ZaObaly").SetAsFloat(Hodnota(DBDoklad, "ZaObaly") + zmena);
                // The difference works from the amount as stored, in whole cents, so that the
                // amount due as the fields hold it is whole.
                const double zaObaly = Hodnota(DBDoklad, "ZaObaly");
                const double celkemDokladu = Hodnota(DBDoklad, "Celkem");
                DBDoklad.FieldByName("ZaokrNew")
                    .SetAsFloat(Prevysuje(celkemDokladu, 0.009)
                                    ? RozdilZaokrouhleni(celkemDokladu - zaObaly)
                                    : RozdilZaokrouhleni(zaObaly));
                DBDoklad.Post();

                if (maKonto) {
                    if (maRadekKonta) {
                        DBObalKonto.Edit();
                    } else {
                        // The account gets the type's row, so that it shows what came back.
                        DBObalKonto.Append();
                        DBObalKonto.FieldByName("AdresaID").SetAsInteger(adresa);
                        for (const char* pole :
                             {"Poradi", "Kod", "Nazev", "ProcDPH", "IDDPH", "PopisDPH", "MJ"}) {
                            DBObalKonto.FieldByName(pole).SetAsString(
                                radek.FieldByName(pole).AsString());
                        }
                        DBObalKonto.FieldByName("Cena").SetAsFloat(Hodnota(radek, "CenaKAR"));
                        DBObalKonto.FieldByName("CenaKAR").SetAsFloat(Hodnota(radek, "CenaKAR"));
                        DBObalKonto.FieldByName("Zustatek").SetAsFloat(0);
                        DBObalKonto.FieldByName("Vraceno").SetAsFloat(0);
                    }
                    DBObalKonto.FieldByName("Vraceno").SetAsFloat(Hodnota(DBObalKonto, "Vraceno") +
                                                                  nove - stare);
                    DBObalKonto.Post();
                }
            }
        }
    } catch (const std::exception& chyba) {
        ZrusNeulozenouZmenu(DBDoklad);
        ZrusNeulozenouZmenu(DBObalKonto);
        try {
            ZapisDoLogu(std::string("Chyba DBVraceneObalyBeforePost: ") + chyba.what());
        } catch (const std::exception&) {
            // The box below still tells the driver.
        }
        lcl::MessageBox(nullptr,
                        std::string("Při ukládání došlo k chybě.\r\nAsi nebudou souhlasit částky "
                                    "za obaly na dokladu.\r\n") +
                            chyba.what(),
                        "Ukládání dokladu", lcl::MB_OK | lcl::MB_ICONHAND);
    }
    try {
        DBObalKonto.SetFiltered(false);
        DBObalKonto.SetFilter("");
    } catch (const std::exception& chyba) {
        try {
            ZapisDoLogu(std::string("Chyba DBVraceneObalyBeforePost: ") + chyba.what());
        } catch (const std::exception&) {
            // Nothing more can be done about it here.
        }
    }
}

void TDataModule1::DBDokladAfterPost(dbf::TDbf&) {}
void TDataModule1::DBDoklDPHAfterPost(dbf::TDbf&) {}
void TDataModule1::DBObalKontoAfterPost(dbf::TDbf&) {}
void TDataModule1::DBVraceneObalyAfterPost(dbf::TDbf&) {}
