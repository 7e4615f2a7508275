// An import is all or nothing: a note that cannot be read, an error in the middle, or a
// process killed at any moment leaves the previous note's files or the new note complete.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "tests/exchange/download/ImportFixture.h"
#include "tools/notegen/NoteGenerator.h"

namespace {

using namespace download_test;
using notegen::NoteKind;

class ImportWhole : public ImportFixture {
  protected:
    std::string Small(int number) { return notegen::GenerateNote(NoteKind::Small, 7, number); }

    // What identifies a loaded note: its number, its documents and the row counts.
    std::vector<std::string> Loaded() {
        TDataModule1& dm = *DataModule1;
        std::vector<std::string> state = Rows(dm.DBVeskodka, {"Cislo"});
        for (const auto& row : Rows(dm.DBDoklad, {"CisloDokl", "Celkem"})) state.push_back(row);
        for (dbf::TDbf* t : {&dm.DBObalKonto, &dm.DBAdresy, &dm.DBDoklDPH, &dm.DBObaly,
                             &dm.DBVraceneObaly})
            state.push_back(t->TableName() + " " + std::to_string(t->RecordCount()));
        return state;
    }

    bool StagingLeft() const {
        return std::filesystem::exists(HomeFile("NovaVeskodka")) ||
               std::filesystem::exists(HomeFile("NovaVeskodka.Hotovo"));
    }

    // The next start of the program on the same directory.
    void Restart() {
        delete DataModule1;
        std::filesystem::remove(HomeFile("Spusteno.Dat"));
        DataModule1 = new TDataModule1;
        Start();
    }
};

std::string Cut(const std::string& text) { return text.substr(0, text.size() / 2); }

TEST_F(ImportWhole, AFailedImportLeavesThePreviousNoteByteForByte) {
    Import(Small(77));
    const auto before = NoteFiles();
    const auto loaded = Loaded();
    const std::string deep(200000, '<');
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"not XML", "toto není XML"},
        {"cut short", Cut(Small(88))},
        {"no element", "<?xml version=\"1.0\"?>\r\n"},
        {"unclosed nesting", "<a>" + std::string(100000, 'x') + deep},
        {"text in a 64-bit number",
         Note(Veskodky("<Doklad>" + V("CisloDokl", "12a") + "</Doklad>"))},
        {"a number wider than its field", Note(Veskodky("<Doklad>" + V("CisloDokl", "1") +
                                                        V("Splatnost", "1234567") + "</Doklad>"))},
        {"an error after many records",
         Small(88).replace(Small(88).rfind("<PoslZmena t=\"N\">"), 17, "<PoslZmena t=\"N\">x")},
    };
    for (const auto& [what, note] : bad) {
        EXPECT_THROW(Import(note), std::exception) << what;
        EXPECT_EQ(ChangedFiles(before), std::vector<std::string>{}) << what;
        EXPECT_EQ(Loaded(), loaded) << what;
        EXPECT_FALSE(StagingLeft()) << what;
    }
}

// The customers are read beside the documents; the error reported is still the one a reading of
// the customers first, then the documents, meets first (wherever the sections stand in the
// note), and either error leaves the previous note.
TEST_F(ImportWhole, TheCustomersErrorComesBeforeTheDocumentsError) {
    Import(Small(77));
    const auto before = NoteFiles();
    const std::string badCustomer = "<Adresy><Adresa>" + V("ID", "1") + V("Prijem", "123") +
                                    "</Adresa></Adresy>";
    const std::string goodCustomer = "<Adresy><Adresa>" + V("ID", "1") + "</Adresa></Adresy>";
    const std::string badDocument = Veskodky("<Doklad>" + V("Splatnost", "1234567") + "</Doklad>");
    const std::string goodDocument = Veskodky("<Doklad>" + V("CisloDokl", "1") + "</Doklad>");
    const struct {
        const char* what;
        std::string note;
        const char* field;  // the field the message names
    } cases[] = {
        {"customer and document", Note(badCustomer + badDocument), "\"Prijem\""},
        {"document after the customers", Note(goodCustomer + badDocument), "\"Splatnost\""},
        {"customer before the documents", Note(badCustomer + goodDocument), "\"Prijem\""},
        {"document before the customers", Note(badDocument + badCustomer), "\"Prijem\""},
    };
    for (const auto& c : cases) {
        std::string message;
        try {
            Import(c.note);
        } catch (const std::exception& error) {
            message = error.what();
        }
        EXPECT_NE(message.find(c.field), std::string::npos) << c.what << ": " << message;
        EXPECT_EQ(ChangedFiles(before), std::vector<std::string>{}) << c.what;
    }
}

TEST_F(ImportWhole, HostileButWellFormedNotesImportWithoutHarm) {
    std::string nested;
    for (int i = 0; i < 50000; ++i) nested += "<n>";
    for (int i = 0; i < 50000; ++i) nested += "</n>";
    const std::string huge(4 << 20, 'A');
    const std::string secret = HomeFile("secret.txt");
    core_test::WriteFile(secret, "TAJNE");
    Import("<?xml version=\"1.0\"?>\n<!DOCTYPE Export [<!ENTITY e SYSTEM \"file://" + secret +
           "\">]>\n<Export><Adresy><Adresa>" + nested + V("ID", "1") + V("Jmeno", huge) +
           V("Ulice", "&e;") + "</Adresa></Adresy><Adresy><Adresa>" + V("ID", "2") +
           "</Adresa></Adresy>" + Veskodky("") + "</Export>");
    // The first of two same-named sections is read; a text keeps its field's width; an
    // entity of the document type is never loaded.
    EXPECT_EQ(Rows(DataModule1->DBAdresy, {"ID", "Jmeno", "Ulice"}),
              (std::vector<std::string>{"1|" + std::string(60, 'A') + "|&e;"}));
}

TEST_F(ImportWhole, TheLargeNoteFillsEveryTable) {
    Import(notegen::GenerateNote(NoteKind::Large, 1, 4321));
    TDataModule1& dm = *DataModule1;
    EXPECT_EQ(Rows(dm.DBVeskodka, {"Cislo"}), (std::vector<std::string>{"4321"}));
    EXPECT_EQ(dm.DBDoklad.RecordCount(), 2000);
    EXPECT_EQ(dm.DBDoklDPH.RecordCount(), 10000);
    EXPECT_EQ(dm.DBAdresy.RecordCount(), 5000);
    EXPECT_EQ(dm.DBObalKonto.RecordCount(), 20000);
    EXPECT_EQ(dm.DBObaly.RecordCount(), 40);
    EXPECT_GT(dm.DBVraceneObaly.RecordCount(), 2000);
    EXPECT_FALSE(StagingLeft());
}

TEST_F(ImportWhole, TheEdgeNoteImportsByItsRules) {
    Import(notegen::GenerateNote(NoteKind::Edge, 1, 12345));
    TDataModule1& dm = *DataModule1;
    EXPECT_EQ(Rows(dm.DBVeskodka, {"Cislo"}), (std::vector<std::string>{"12345"}));
    EXPECT_EQ(Rows(dm.DBAdresy, {"ID", "ICO"}),
              (std::vector<std::string>{"1|123456789", "2|", "3|"}));
    EXPECT_EQ(dm.DBObalKonto.RecordCount(), 5);
    EXPECT_EQ(dm.DBDoklad.RecordCount(), 5);
    EXPECT_EQ(dm.DBObaly.RecordCount(), 4);
    EXPECT_EQ(Rows(dm.DBVraceneObaly, {"CisloDokl", "Kod", "Poradi"}),
              (std::vector<std::string>{"2026000101|B1|1", "2026000101|K2|2",
                                        "2026000101|X\"Q|3", "2026000105|B1|1",
                                        "2026000105|X\"Q|3"}));
}

// The import ends with the check of the seven files of the new note, in their order, after
// which the tables are open on them.
TEST_F(ImportWhole, TheNewFilesAreCheckedOnceInTheirOrder) {
    Import(Small(77));
    const size_t mark = Log().size();
    Import(Small(88));
    std::vector<std::string> texts;
    for (const std::string& line : core_test::Lines(Log().substr(mark)))
        texts.push_back(line.substr(line.find(" - ") + 3));
    TDataModule1& dm = *DataModule1;
    std::vector<std::string> expected;
    for (dbf::TDbf* t : {&dm.DBVeskodka, &dm.DBObalKonto, &dm.DBAdresy, &dm.DBDoklad,
                         &dm.DBDoklDPH, &dm.DBObaly, &dm.DBVraceneObaly}) {
        ASSERT_TRUE(t->Active()) << t->TableName();
        expected.push_back("Hlavicka souboru " + HomeFile(t->TableName()) +
                           " a jeho velikost souhlasi. Soubor je OK. Obsahuje " +
                           std::to_string(t->RecordCount()) + " zaznamu.");
    }
    ASSERT_GE(texts.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(texts.end() - 7, texts.end()), expected);
    EXPECT_EQ(std::count_if(
                  texts.begin(), texts.end(),
                  [](const std::string& t) { return t.find("Soubor je OK") != std::string::npos; }),
              7);
    EXPECT_EQ(Rows(dm.DBVeskodka, {"Cislo"}), (std::vector<std::string>{"88"}));
}

// The old files that the swap replaces are let go: soon no handle of the process is left on
// a file that is gone.
TEST_F(ImportWhole, TheReplacedFilesAreAllLetGo) {
    auto handlesOnReplacedFiles = [this] {
        int count = 0;
        for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code error;
            const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
            if (!error && target.rfind(HomeFile(""), 0) == 0 &&
                target.find(" (deleted)") != std::string::npos)
                ++count;
        }
        return count;
    };
    for (int number : {77, 78, 79, 80}) Import(Small(number));
    int left = handlesOnReplacedFiles();
    for (int wait = 0; left > 0 && wait < 200; ++wait) {
        ::usleep(10000);
        left = handlesOnReplacedFiles();
    }
    EXPECT_EQ(left, 0);
}

// A move that fails once the marker is written: the new note already counts, so nothing of it
// is dropped and no table opens on files half moved; the next start finishes the move.
TEST_F(ImportWhole, AMoveThatFailsAfterTheMarkerIsFinishedLater) {
    Import(Small(88));
    const auto fresh = Loaded();
    Import(Small(77));
    // A directory in the place of one old file: moving the new file over it fails.
    const std::string obstacle = HomeFile("DBVraceneObaly.mdx");
    std::filesystem::remove(obstacle);
    std::filesystem::create_directories(obstacle + "/x");

    EXPECT_THROW(Import(Small(88)), std::exception);
    TDataModule1& dm = *DataModule1;
    for (dbf::TDbf* t : {&dm.DBVeskodka, &dm.DBObalKonto, &dm.DBAdresy, &dm.DBDoklad,
                         &dm.DBDoklDPH, &dm.DBObaly, &dm.DBVraceneObaly})
        EXPECT_FALSE(t->Active()) << t->TableName();
    EXPECT_TRUE(std::filesystem::exists(HomeFile("NovaVeskodka.Hotovo")));
    EXPECT_TRUE(std::filesystem::exists(HomeFile("NovaVeskodka/DBVraceneObaly.mdx")));
    EXPECT_TRUE(std::filesystem::exists(HomeFile("NovaVeskodka/DBObaly.mdx")));

    std::filesystem::remove_all(obstacle);
    Restart();
    EXPECT_EQ(Loaded(), fresh);
    EXPECT_FALSE(StagingLeft());
}

// The process is killed at every step of the swap; the next start finds one whole note.
// The threads of the process: /proc/self/task holds one entry per thread.
size_t Threads() {
    size_t count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)task;
        ++count;
    }
    return count;
}

TEST_F(ImportWhole, AKilledImportLeavesOneWholeNote) {
    const size_t threads = Threads();
    Import(Small(77));
    const auto old = Loaded();
    Import(Small(88));
    const auto fresh = Loaded();
    ASSERT_NE(old, fresh);

    for (int step = 0; step <= 12; ++step) {
        Import(Small(77));
        // The import lets the replaced files go on a thread of its own; a fork while another
        // thread runs could leave the child a lock held for ever (the sanitizers' allocator).
        for (int wait = 0; Threads() > threads && wait < 500; ++wait) ::usleep(10000);
        ASSERT_EQ(Threads(), threads) << "step " << step;
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            PoKrokuVymenyVeskodky = [step](int at) {
                if (at == step) ::raise(SIGKILL);
            };
            try {
                Import(Small(88));
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(2);  // the step was never reached
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "step " << step << ": exit " << WEXITSTATUS(status);

        Restart();
        EXPECT_EQ(Loaded(), step == 0 ? old : fresh) << "step " << step;
        EXPECT_FALSE(StagingLeft()) << "step " << step;
    }
}

}  // namespace
