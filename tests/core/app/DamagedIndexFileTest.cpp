// A production index file that cannot be read, met at the start of the program: the data
// module's creation and the main form's index rebuild bring the note up with its rows as they
// were and its indexes made anew, and the run ends with the log's closing line.
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <random>

#include "core/app/Main.h"
#include "platform/dbf/mdx/MdxFile.h"
#include "platform/winapi/TickCount.h"
#include "tests/core/datamodule/ProgramFixture.h"

namespace {

using core_test::ReadFile;
using core_test::WriteFile;

// Each kind is applied to one table's index file by the fixture's Damage().
enum class Damage { CutShort, Empty, RandomBytes, Unreadable, Directory, Missing, HugeTail };

// The tail a huge index file gets: sparse, so that it costs the disk nothing.
constexpr uintmax_t kHugeTail = uintmax_t{300} << 20;

// Gives the printed parameter and the instance names, for example "DBObaly_HugeTail".
const char* Name(Damage damage) {
    switch (damage) {
        case Damage::CutShort:
            return "CutShort";
        case Damage::Empty:
            return "Empty";
        case Damage::RandomBytes:
            return "RandomBytes";
        case Damage::Unreadable:
            return "Unreadable";
        case Damage::Directory:
            return "Directory";
        case Damage::Missing:
            return "Missing";
        case Damage::HugeTail:
            return "HugeTail";
    }
    // Reached only for a value outside the listed enumerators.
    return "?";
}

// Root reads any file whatever its mode: for as long as this lives, the calling thread (the one
// that opens the tables) works without the capabilities that bypass file permissions.
class FilePermissionsApply {
  public:
    // Acts only for an effective uid of 0. It reads the thread's capabilities in the version 3
    // layout, which has two data words, and clears the DAC override and DAC read-search bits from
    // the effective set of word 0. If either call fails, dropped_ stays false and nothing is
    // restored.
    FilePermissionsApply() {
        if (::geteuid() != 0) return;
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        dropped_ = ::syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~FilePermissionsApply() {
        // Puts back the effective set read before the drop, for this thread only.
        if (dropped_) ::syscall(SYS_capset, &header_, saved_);
    }
    FilePermissionsApply(const FilePermissionsApply&) = delete;
    FilePermissionsApply& operator=(const FilePermissionsApply&) = delete;

  private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

// Tells the test whether the drop of capabilities really made an unreadable file unreadable.
bool Readable(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
}

struct IndexCase {
    const char* Table;  // the table whose index file is damaged
    Damage Kind;
};

void PrintTo(const IndexCase& c, std::ostream* os) {
    *os << c.Table << "/" << Name(c.Kind);
}

class DamagedIndexFile : public core_test::ProgramFixture,
                         public ::testing::WithParamInterface<IndexCase> {
  protected:
    // Frees the main form made by StartTheProgram and clears its do-nothing sleep hook.
    ~DamagedIndexFile() override {
        delete FrmMainVesk;
        FrmMainVesk = nullptr;
        winapi::SetSleepFunction({});
    }

    // For example "DBDoklad" gives the home file DBDoklad.mdx.
    std::string Mdx() const { return HomeFile(std::string(GetParam().Table) + ".mdx"); }

    // A run of the program that fills the note and ends properly.
    void FirstRun() {
        Start();
        DataModule1->VytvoritIndexy();
        DataModule1->VkladaniProgramem = true;
        // IDFirmy is 4 minus Poradi, so the rows (Poradi 3, 1, 2) get IDFirmy 1, 3, 2 and numbers
        // 1003, 1001, 1002. By Poradi they read 1001, 1002, 1003; by IDFirmy they read 1003, 1002,
        // 1001, which is the order the test expects.
        for (int poradi : {3, 1, 2}) {
            dbf::TDbf& d = DataModule1->DBDoklad;
            d.Append();
            d.FieldByName("Poradi").SetAsInteger(poradi);
            d.FieldByName("IDFirmy").SetAsInteger(4 - poradi);
            d.FieldByName("CisloDokl").SetAsInteger(1000 + poradi);
            d.Post();
        }
        // All three rows have Poradi 1, so the Poradi tag, Str(Poradi)+';'+Kod, orders them by
        // code: K1, K2, K3.
        for (const char* kod : {"K2", "K3", "K1"}) {
            dbf::TDbf& v = DataModule1->DBVraceneObaly;
            v.Append();
            v.FieldByName("Poradi").SetAsInteger(1);
            v.FieldByName("IDFirmy").SetAsInteger(kod[1] == '2' ? 1 : 2);
            v.FieldByName("Kod").SetAsString(kod);
            v.Post();
            dbf::TDbf& o = DataModule1->DBObaly;
            o.Append();
            o.FieldByName("Kod").SetAsString(kod);
            o.Post();
        }
        DataModule1->VkladaniProgramem = false;
        // A fresh data module lets the next Start open every table from its files again, as a new
        // run of the program would.
        DataModule1->DataModuleDestroy();
        delete DataModule1;
        DataModule1 = new TDataModule1;
        std::filesystem::remove(HomeFile("Spusteno.Dat"));  // as the main menu's close does
    }

    void Damage(::Damage kind) {
        const std::string good = ReadFile(Mdx());
        // The good file must be larger than 1024 bytes, so halving it still leaves a partial file
        // that differs from an empty one.
        ASSERT_GT(good.size(), 1024u);
        switch (kind) {
            case Damage::CutShort:
                WriteFile(Mdx(), good.substr(0, good.size() / 2));
                break;
            case Damage::Empty:
                WriteFile(Mdx(), "");
                break;
            case Damage::RandomBytes: {
                // A fixed seed makes the random bytes the same on every run; they are as many as
                // the good file has.
                std::mt19937 random(24);
                std::string bytes(good.size(), '\0');
                for (char& b : bytes) b = static_cast<char>(random());
                WriteFile(Mdx(), bytes);
                break;
            }
            case Damage::Unreadable:
                std::filesystem::permissions(Mdx(), std::filesystem::perms::none);
                break;
            case Damage::Directory:
                std::filesystem::remove(Mdx());
                std::filesystem::create_directory(Mdx());
                WriteFile(Mdx() + "/soubor", "obsah");
                break;
            case Damage::Missing:
                std::filesystem::remove(Mdx());
                break;
            case Damage::HugeTail:
                // Extends the file with zero bytes and keeps its original start, which the
                // set-aside check compares against the good file.
                std::filesystem::resize_file(Mdx(), good.size() + kHugeTail);
                break;
        }
    }

    // The start of the program: the data module, then the main form with its index rebuild.
    void StartTheProgram() {
        Start();
        // The sleep hook is set to one that does nothing, so any wait during the start returns at
        // once.
        winapi::SetSleepFunction([](uint32_t) {});
        FrmMainVesk = new TFrmMainVesk;
        FrmMainVesk->PoVytvoreni();
    }

    std::vector<std::string> LogTexts() const {
        std::vector<std::string> texts;
        for (const std::string& line : core_test::Lines(Log())) {
            // Drops everything up to and including the first " - ", for example "... - Ukonceni
            // programu" becomes "Ukonceni programu"; a line without it is kept whole.
            const size_t dash = line.find(" - ");
            texts.push_back(dash == std::string::npos ? line : line.substr(dash + 3));
        }
        return texts;
    }

    template <typename Read>
    std::vector<std::string> Walk(dbf::TDbf& table, Read read) {
        std::vector<std::string> rows;
        // Walks in the table's current index order and leaves the cursor at Eof.
        for (table.First(); !table.Eof(); table.Next()) rows.push_back(read(table));
        return rows;
    }

    static std::vector<std::string> Tags(const std::string& mdx) {
        std::vector<std::string> tags;
        for (const auto& tag : dbf::mdx::readMdxTags(mdx))
            tags.push_back(tag.name + " = " + tag.expression + " / " +
                           std::to_string(tag.keys.size()));
        return tags;
    }
};

TEST_P(DamagedIndexFile, IsSetAsideAndMadeAnewAtTheStartWithTheRowsUntouched) {
    FirstRun();
    const std::vector<std::string> tables = {"DBVeskodka",    "DBObalKonto", "DBAdresy",
                                             "DBDoklad",      "DBDoklDPH",   "DBObaly",
                                             "DBVraceneObaly"};
    std::vector<std::string> before;
    // The table bytes are taken before the damage so the test can show that the start changed no
    // row.
    for (const std::string& t : tables) before.push_back(ReadFile(HomeFile(t + ".dbf")));
    const std::string good = ReadFile(Mdx());
    std::error_code ignored;
    Damage(GetParam().Kind);
    // Stops here if Damage() hit a fatal assertion, such as a good file that was too small.
    if (HasFatalFailure()) return;
    // Only these three kinds leave a regular readable file whose bytes can be compared with the
    // set-aside copy.
    const bool damagedFile = GetParam().Kind == Damage::CutShort ||
                             GetParam().Kind == Damage::Empty ||
                             GetParam().Kind == Damage::RandomBytes;
    const std::string damaged = damagedFile ? ReadFile(Mdx()) : "";
    // The error_code overload keeps the missing file and the directory from throwing.
    const uintmax_t damagedSize = std::filesystem::file_size(Mdx(), ignored);
    // Log lines from the first run are counted, so only the lines of the second start are checked.
    const size_t linesBefore = LogTexts().size();

    {
        // The capabilities are dropped only while the tables open and are restored at the end of
        // this block, before the checks read the set-aside file. A skip also leaves the block, so
        // they are restored then too.
        FilePermissionsApply permissions;
        if (GetParam().Kind == Damage::Unreadable && Readable(Mdx()))
            GTEST_SKIP() << "this process reads files without read permission (it runs as root "
                            "and cannot drop that capability), so no file is unreadable to it";
        StartTheProgram();
    }

    EXPECT_TRUE(boxes.Shown().empty());
    for (dbf::TDbf* t : {&DataModule1->DBVeskodka, &DataModule1->DBObalKonto,
                         &DataModule1->DBAdresy, &DataModule1->DBDoklad, &DataModule1->DBDoklDPH,
                         &DataModule1->DBObaly, &DataModule1->DBVraceneObaly})
        EXPECT_TRUE(t->Active()) << t->TableName();
    // Byte-identical table files mean the rows were not touched.
    for (size_t i = 0; i < tables.size(); ++i)
        EXPECT_EQ(ReadFile(HomeFile(tables[i] + ".dbf")), before[i]) << tables[i];

    dbf::TDbf& d = DataModule1->DBDoklad;
    EXPECT_EQ(d.IndexName(), "Poradi");
    EXPECT_EQ(Walk(d, [](dbf::TDbf& t) { return t.FieldByName("CisloDokl").AsString(); }),
              (std::vector<std::string>{"1001", "1002", "1003"}));
    d.SetIndexName("IDFirmyPoradi");
    EXPECT_EQ(Walk(d, [](dbf::TDbf& t) { return t.FieldByName("CisloDokl").AsString(); }),
              (std::vector<std::string>{"1003", "1002", "1001"}));
    d.SetIndexName("Poradi");
    EXPECT_EQ(DataModule1->DBVraceneObaly.IndexName(), "Poradi");
    EXPECT_EQ(Walk(DataModule1->DBVraceneObaly,
                   [](dbf::TDbf& t) { return t.FieldByName("Kod").AsString(); }),
              (std::vector<std::string>{"K1", "K2", "K3"}));
    EXPECT_EQ(DataModule1->DBObaly.IndexName(), "Kod");
    EXPECT_EQ(
        Walk(DataModule1->DBObaly, [](dbf::TDbf& t) { return t.FieldByName("Kod").AsString(); }),
        (std::vector<std::string>{"K1", "K2", "K3"}));
    // Each tag counts 3 keys, one per row written in the first run.
    EXPECT_EQ(Tags(HomeFile("DBDoklad.mdx")),
              (std::vector<std::string>{"IDFirmyPor = Str(IDFirmy)+';'+Str(Poradi) / 3",
                                        "Poradi = Poradi / 3"}));
    EXPECT_EQ(Tags(HomeFile("DBVraceneObaly.mdx")),
              (std::vector<std::string>{"IDFirmyPor = Str(IDFirmy)+';'+Str(Poradi)+';'+Kod / 3",
                                        "Poradi = Str(Poradi)+';'+Kod / 3"}));
    EXPECT_EQ(Tags(HomeFile("DBObaly.mdx")), std::vector<std::string>{"Kod = Kod / 3"});

    // What was set aside is kept beside the tables as it was found.
    const std::string aside = Mdx() + ".poskozeny";
    // A missing file leaves nothing to set aside. Any other kind is moved to the ".poskozeny" name
    // as it was found: the whole directory, the file with mode none, or the huge file at its full
    // size with the good bytes at its start.
    switch (GetParam().Kind) {
        case Damage::Missing:
            EXPECT_FALSE(std::filesystem::exists(aside));
            break;
        case Damage::Directory:
            EXPECT_EQ(ReadFile(aside + "/soubor"), "obsah");
            break;
        case Damage::Unreadable:
            EXPECT_EQ(std::filesystem::status(aside).permissions(), std::filesystem::perms::none);
            break;
        case Damage::HugeTail: {
            EXPECT_EQ(std::filesystem::file_size(aside), damagedSize);
            std::ifstream start(aside, std::ios::binary);
            std::string head(good.size(), '\0');
            start.read(head.data(), static_cast<std::streamsize>(head.size()));
            EXPECT_EQ(head, good);
            break;
        }
        default:
            EXPECT_EQ(ReadFile(aside), damaged);
    }

    // The data module is destroyed before the log is read, because the last text checked is the
    // closing line.
    DataModule1->DataModuleDestroy();
    std::vector<std::string> texts = LogTexts();
    texts.erase(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(linesBefore));
    const std::string setAside = "Indexovy soubor " + Mdx() + " nelze pouzit: ";
    const auto found = std::find_if(texts.begin(), texts.end(), [&](const std::string& t) {
        // rfind with position 0 matches only at the start, so this is a prefix test.
        return t.rfind(setAside, 0) == 0;
    });
    ASSERT_NE(found, texts.end()) << testing::PrintToString(texts);
    const std::string ending = GetParam().Kind == Damage::Missing
                                   ? " Indexy se vytvori znovu."
                                   : " Odlozen jako " + aside + ", indexy se vytvori znovu.";
    EXPECT_TRUE(found->size() > ending.size() &&
                found->compare(found->size() - ending.size(), ending.size(), ending) == 0)
        << *found;
    // The set-aside line itself contains "nelze pouzit", so a count of 1 means no other error line
    // was logged.
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [&](const std::string& t) {
                                return t.find("Chyba") != std::string::npos ||
                                       t.find("neni otevrena") != std::string::npos ||
                                       t.find("nelze pouzit") != std::string::npos;
                            }),
              1)
        << testing::PrintToString(texts);
    const auto rebuilt = std::find(texts.begin(), texts.end(),
                                   "Vytvareni indexu DBVraceneObaly.IndexName= >Poradi<");
    EXPECT_NE(rebuilt, texts.end());
    // The set-aside line must come before the rebuild line of the returned packaging table.
    EXPECT_LT(found, rebuilt) << "the file is set aside when the tables open, before the rebuild";
    EXPECT_EQ(texts.back(), "Ukonceni programu");
}

std::vector<IndexCase> AllCases() {
    // Three tables times seven kinds give 21 cases.
    std::vector<IndexCase> cases;
    for (const char* table : {"DBDoklad", "DBVraceneObaly", "DBObaly"})
        for (Damage kind :
             {Damage::CutShort, Damage::Empty, Damage::RandomBytes, Damage::Unreadable,
              Damage::Directory, Damage::Missing, Damage::HugeTail})
            cases.push_back({table, kind});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ThreeIndexFiles, DamagedIndexFile, ::testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<IndexCase>& info) {
                             // Table and kind joined by an underscore, for example
                             // "DBDoklad_Empty".
                             return std::string(info.param.Table) + "_" + Name(info.param.Kind);
                         });

}  // namespace
