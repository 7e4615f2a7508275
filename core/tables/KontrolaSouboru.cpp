// Integrity check of a table file: its size against its header, and the repair by packing.
#include "core/datamodule/DataModule1.h"
#include "core/tables/SouborTabulky.h"
#include "platform/lcl/Dialogs.h"

void TDataModule1::KontrolaSouboru(dbf::TDbf& tabulka) {
    // The table is closed so the header and size are read from the file as it stands; it is
    // reopened at the end only if it was open.
    const bool bylaOtevrena = tabulka.Active();
    if (bylaOtevrena) tabulka.Close();

    const std::string cesta = tabulka.PhysicalFileName();
    const THlavickaTabulky hlavicka = PrectiHlavickuTabulky(cesta);
    const int64_t velikost = VelikostSouboru(cesta);
    // The expected size is the header, plus records times record length, plus one trailing byte.
    // For example 322 + 10 × 100 + 1 = 1323, and a file of 1322 to 1324 bytes passes.
    const int64_t rozdil =
        velikost -
        (int64_t{hlavicka.PocetZaznamu} * hlavicka.DelkaZaznamu + hlavicka.DelkaHlavicky) - 1;
    const std::string zaznamu = std::to_string(hlavicka.PocetZaznamu) + " zaznamu.";

    if (rozdil >= -1 && rozdil <= 1) {
        ZapisDoLogu("Hlavicka souboru " + cesta +
                    " a jeho velikost souhlasi. Soubor je OK. Obsahuje " + zaznamu);
    } else {
        ZapisDoLogu("Hlavicka souboru " + cesta + " a jeho velikost nesouhlasi o " +
                    std::to_string(rozdil) + "bytu. Soubor je POSKOZEN! Obsahuje " + zaznamu);
        lcl::MessageBox(nullptr,
                        "Chybná velikost souboru " + cesta +
                            ". \r\nSoubor je POŠKOZEN!\r\nProgram se pokusi o opravu hlavicky.",
                        "Kontrola velikosti souboru", lcl::MB_ICONSTOP | lcl::MB_OK);
        // Packing needs the table to itself. On failure the table is closed and made shared again
        // before the exception goes on, and it is not reopened.
        tabulka.SetExclusive(true);
        try {
            tabulka.Open();
            tabulka.PackTable();
        } catch (...) {
            tabulka.Close();
            tabulka.SetExclusive(false);
            throw;
        }
        // Read before closing, so the count is the one left after packing.
        const int zachovano = tabulka.PhysicalRecordCount();
        tabulka.Close();
        tabulka.SetExclusive(false);
        ZapisDoLogu("Soubor " + cesta + " opraven. Obsahuje " + std::to_string(zachovano) +
                    " zaznamu.");
    }

    if (bylaOtevrena) tabulka.Open();
}
