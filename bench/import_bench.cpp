// import_bench NOTE.xml DIR: imports the note file into the tables of the program directory DIR
// exactly as the download does after receiving it, and measures it against its floor in the
// same run: pugixml parsing the same bytes, plus writing the seven .dbf files' bytes with one
// write and one sync per file. With python3 and its dbf module, it also times python3-dbf
// writing the same records (bench/python_dbf_write.py).
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "bench/Argumenty.h"
#include "core/datamodule/DataModule1.h"
#include "core/tables/VymenaVeskodky.h"
#include "exchange/download/FormNactiVesk.h"
#include "exchange/download/PrijataData.h"
#include "platform/lcl/Dialogs.h"
#include "platform/sysutils/FileIO.h"
#include "platform/sysutils/SysUtils.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

const char* const kTabulky[] = {"DBVeskodka.dbf", "DBObalKonto.dbf", "DBAdresy.dbf",
                                "DBDoklad.dbf",   "DBDoklDPH.dbf",   "DBObaly.dbf",
                                "DBVraceneObaly.dbf"};

std::string Precti(const std::string& cesta) {
    std::string data;
    if (!sysutils::ReadWholeFile(cesta, data)) {
        std::fprintf(stderr, "import_bench: cannot read %s\n", cesta.c_str());
        std::exit(1);
    }
    return data;
}

// The floor: parse the bytes as the import does, write each table file with one write and
// sync it.
double Podlaha(const std::string& note, const std::string& dir, const std::string& ciloveDir) {
    std::vector<std::string> soubory;
    for (const char* t : kTabulky) soubory.push_back(Precti(dir + t));
    // The bytes the import parses: as received, unless character references make it store the
    // line ends first.
    std::string kopie = note;
    const bool odkazy = ObsahujeOdkazNaZnak(kopie);
    if (odkazy) UlozRadkySCRLF(kopie);
    const auto zacatek = Clock::now();
    pugi::xml_document dokument;
    if (!dokument.load_buffer_inplace(kopie.data(), kopie.size(),
                                      VolbyParseru(!odkazy),
                                      pugi::encoding_utf8)) {
        std::fprintf(stderr, "import_bench: the note does not parse\n");
        std::exit(1);
    }
    for (size_t i = 0; i < soubory.size(); ++i) {
        const std::string cesta = ciloveDir + kTabulky[i];
        const int fd = ::open(cesta.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, soubory[i].data(), soubory[i].size()) !=
                          static_cast<ssize_t>(soubory[i].size()) ||
            ::fsync(fd) != 0) {
            std::fprintf(stderr, "import_bench: cannot write %s\n", cesta.c_str());
            std::exit(1);
        }
        ::close(fd);
    }
    return Ms(Clock::now() - zacatek);
}

// python3-dbf writing the same records; a negative time when it cannot run.
double PythonDbf(const std::string& dir, const std::string& ciloveDir) {
    const std::string skript = std::string(VESKODKY_SOURCE_DIR) + "/bench/python_dbf_write.py";
    const std::string prikaz =
        "/usr/bin/python3 '" + skript + "' '" + dir + "' '" + ciloveDir + "'";
    FILE* roura = ::popen(prikaz.c_str(), "r");
    if (roura == nullptr) return -1;
    double ms = -1;
    if (std::fscanf(roura, "%lf", &ms) != 1) ms = -1;
    return ::pclose(roura) == 0 ? ms : -1;
}

}  // namespace

int main(int argc, char** argv) {
    bench::TArgumenty argumenty(argc, argv,
                                "NOTE.xml DIR\n"
                                "  NOTE.xml  a delivery note as the server sends it\n"
                                "  DIR       the program directory whose tables it fills");
    const char* soubor = argumenty.Dalsi(true);
    const char* adresar = argumenty.Dalsi(true);
    argumenty.Hotovo();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    lcl::SetMessageBoxHandler([](const lcl::MessageBoxRequest& box) {
        std::fprintf(stderr, "%s: %s\n", box.Caption.c_str(), box.Text.c_str());
        return lcl::IDOK;
    });
    const std::string dir = std::filesystem::absolute(adresar).string() + "/";
    std::filesystem::create_directories(dir);
    const std::string note = Precti(soubor);

    sysutils::ShortDateFormat = "dd/mm/yy";
    sysutils::DateSeparator = '/';
    TDataModule1 dm;
    DataModule1 = &dm;
    dm.AdresarProgramu = dir;
    dm.OtevriLog();
    dm.VytvorSoubory(false);
    auto* form = new TFormNactiVesk;
    FormNactiVesk = form;

    // The running program has its fonts and styles loaded long before a download.
    form->show();
    QApplication::processEvents();
    form->hide();

    // Imports and floors in turns, so that both meet the same state of the machine; the best of
    // each counts, since the machine's other work only ever adds time, and the medians show
    // the spread.
    constexpr int kBehu = 10;
    const std::string pomocny = dir + "import_bench_floor/";
    std::vector<double> importy, podlahy;
    for (int beh = 0; beh < kBehu; ++beh) {
        // The download hands its received buffer over; copying the note is no part of it.
        std::string prijato = note;
        const auto zacatek = Clock::now();
        try {
            form->ZpracujPrijataData(std::move(prijato));
        } catch (const std::exception& chyba) {
            std::fprintf(stderr, "import_bench: the import failed: %s\n", chyba.what());
            return 1;
        }
        importy.push_back(Ms(Clock::now() - zacatek));
        dm.VkladaniProgramem = false;
        std::filesystem::create_directories(pomocny);
        podlahy.push_back(Podlaha(note, dir, pomocny));
    }
    std::sort(importy.begin(), importy.end());
    std::sort(podlahy.begin(), podlahy.end());
    const double importMs = importy.front(), podlahaMs = podlahy.front();
    const double importMedian = importy[kBehu / 2], podlahaMedian = podlahy[kBehu / 2];
    const double pythonMs = PythonDbf(dir, pomocny);
    std::filesystem::remove_all(pomocny);

    std::printf("note: %zu bytes; documents %d, VAT lines %d, addresses %d, account lines %d, "
                "packaging types %d, returned-packaging rows %d\n",
                note.size(), dm.DBDoklad.RecordCount(), dm.DBDoklDPH.RecordCount(),
                dm.DBAdresy.RecordCount(), dm.DBObalKonto.RecordCount(),
                dm.DBObaly.RecordCount(), dm.DBVraceneObaly.RecordCount());
    std::printf("import (best of %d): %.1f ms (median %.1f)\n", kBehu, importMs, importMedian);
    std::printf("floor (pugixml parse + one write and sync per .dbf file, best of %d): %.1f ms "
                "(median %.1f)\n",
                kBehu, podlahaMs, podlahaMedian);
    std::printf("import / floor: %.2f (medians %.2f)\n", importMs / podlahaMs,
                importMedian / podlahaMedian);
    if (pythonMs >= 0) {
        std::printf("python3-dbf writing the same records: %.1f ms\n", pythonMs);
        std::printf("import / python3-dbf: %.3f\n", importMs / pythonMs);
    } else {
        std::printf("python3-dbf: not available\n");
    }
    delete form;
    FormNactiVesk = nullptr;
    dm.DataModuleDestroy();
    DataModule1 = nullptr;
    return 0;
}
