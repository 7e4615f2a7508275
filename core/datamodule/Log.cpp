// The program's log: Veskodky.Log in the program directory, one synced line per entry, its
// text without diacritics.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/datamodule/DataModule1.h"
#include "platform/sysutils/SysErrorMessage.h"
#include "platform/sysutils/SysUtils.h"

namespace {

constexpr long long kNejvetsiLog = 100000;  // a larger log is started afresh at start-up

std::string Chyba(const std::string& co, const std::string& soubor) {
    return co + " " + soubor + ": " + sysutils::SysErrorMessage(errno);
}

// Keeps the short date format for one log line and puts back "/" and the kept format.
class LogDateFormat {
  public:
    LogDateFormat() : kept_(sysutils::ShortDateFormat) {
        sysutils::ShortDateFormat = "d.M.yyyy";
        sysutils::DateSeparator = '.';
    }
    ~LogDateFormat() {
        sysutils::DateSeparator = '/';
        sysutils::ShortDateFormat = kept_;
    }
    LogDateFormat(const LogDateFormat&) = delete;
    LogDateFormat& operator=(const LogDateFormat&) = delete;

  private:
    std::string kept_;
};

}  // namespace

std::string TDataModule1::SouborLogu() const {
    return AdresarProgramu + "Veskodky.Log";
}

void TDataModule1::OtevriLog() {
    const std::string soubor = SouborLogu();
    struct stat info {};
    const bool prilisVelky = stat(soubor.c_str(), &info) == 0 && info.st_size > kNejvetsiLog;
    std::FILE* file = std::fopen(soubor.c_str(), prilisVelky ? "wb" : "ab");
    if (file == nullptr) throw sysutils::Exception(Chyba("Nelze otevřít log", soubor));
    LogSoubor.reset(file);
}

void TDataModule1::ZapisDoLogu(const std::string& text) {
    if (!LogSoubor) OtevriLog();
    std::string radek;
    {
        LogDateFormat format;
        // The log's texts are plain letters, whatever message reaches it.
        radek = sysutils::DateTimeToStr(sysutils::Now()) + " - " +
                sysutils::WithoutDiacritics(text) + "\r\n";
    }
    std::FILE* file = LogSoubor.get();
    if (std::fwrite(radek.data(), 1, radek.size(), file) != radek.size() ||
        std::fflush(file) != 0 || (fdatasync(fileno(file)) != 0 && errno != EINVAL)) {
        const std::string chyba = Chyba("Nelze zapsat do logu", SouborLogu());
        std::clearerr(file);
        throw sysutils::Exception(chyba);
    }
}
