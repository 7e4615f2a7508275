// A delivery note for the run summaries: its header, two companies in the list and a clock
// that stands still.
#pragma once

#include "printing/summaries/SouhrnyVeskodky.h"
#include "tests/printing/texts/NoteFixture.h"

namespace print_test {

inline void NastavVeskodku(TDataModule1& modul, int cislo, const std::string& ridic) {
    dbf::TDbf& t = modul.DBVeskodka;
    t.Append();
    t.FieldByName("Cislo").SetAsInteger(cislo);
    t.FieldByName("Ridic").SetAsString(ridic);
    t.Post();
}

inline TAdrInfo Firma(int id, const std::string& jmeno, const std::string& jmeno2,
                      const std::string& ulice, const std::string& obec) {
    TAdrInfo firma;
    firma.ID = id;
    firma.Jmeno = jmeno;
    firma.Jmeno2 = jmeno2;
    firma.Ulice = ulice;
    firma.Obec = obec;
    return firma;
}

inline TAddrInfoArr DveFirmy() {
    return {Firma(1, "Pivovar Dolní", "", "Hlavní 1", "Brno"),
            Firma(2, "Minerálka", "divize Jih", "", "Zlín")};
}

class SummaryFixture : public NoteFixture {
  protected:
    SummaryFixture() {
        sysutils::SetClock(
            [] { return sysutils::EncodeDate(2024, 3, 15) + sysutils::EncodeTime(14, 5, 9, 0); });
        NastavVeskodku(Modul(), 123456, "Jan Novák");
        Modul().Konfigurace.Firmy = DveFirmy();
    }

    std::vector<std::string> Obaly() {
        std::vector<std::string> radky;
        SeznamVracenychObalu(radky);
        return radky;
    }
    std::vector<std::string> Hotovost() {
        std::vector<std::string> radky;
        VyberHotovosti(radky);
        return radky;
    }
};

// The lines of each block after the one that reads `from` (blanks at both ends aside) up to
// the line that starts with `to`.
inline std::vector<std::vector<std::string>> Useky(const std::vector<std::string>& text,
                                                   const std::string& from, const std::string& to) {
    std::vector<std::vector<std::string>> useky;
    const auto jeZacatek = [&](const std::string& l) { return sysutils::Trim(l) == from; };
    for (auto it = text.begin(); (it = std::find_if(it, text.end(), jeZacatek)) != text.end();) {
        auto end = std::find_if(it + 1, text.end(),
                                [&](const std::string& l) { return l.rfind(to, 0) == 0; });
        useky.emplace_back(it + 1, end);
        it = end;
    }
    return useky;
}

}  // namespace print_test
