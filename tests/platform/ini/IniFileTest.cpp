/*
 * Checks the settings file class against real files in a fresh temporary directory that each test
 * gets in SetUp and loses in TearDown. Reads go through TIniFile and are compared with the raw
 * bytes, which the fixture writes and reads in binary so line ends stay exactly as given. Every
 * write must reach the file at once, so a second TIniFile opened on the same path sees it, while
 * comments, blank lines, line ends and unreadable lines keep their layout. The tests also hold
 * that non-regular or oversized files are refused with a message, that a failed replacement throws
 * and leaves no temporary file behind, and that the file keeps its permissions.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "platform/ini/IniFile.h"
#include "tests/support/TempDir.h"
#include "platform/sysutils/SysUtils.h"

namespace fs = std::filesystem;

namespace {

class IniFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test gets its own directory, so files left by one test cannot reach another.
        dir_ = test_support::MakeTempDir("ini_test");
        path_ = (dir_ / "Veskodky.ini").string();
    }
    void TearDown() override { test_support::RemoveTempDir(dir_); }

    void WriteRaw(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    std::string ReadRaw() const {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Lists every entry of the test directory, which lets a test prove that no temporary file was
    // left beside the settings file.
    std::vector<std::string> FilesInDir() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
        return names;
    }

    fs::path dir_;
    std::string path_;
};

// Reading a missing file gives the empty string, the given fallback or 0, and must not create the
// file.
TEST_F(IniFileTest, MissingFileReadsAsEmptyAndIsNotCreatedByReading) {
    TIniFile ini(path_);
    EXPECT_EQ(ini.ReadString("Connect", "Firma"), "");
    EXPECT_EQ(ini.ReadString("Connect", "Firma", "x"), "x");
    EXPECT_EQ(ini.ReadInteger("Doklady", "AutomatickeCislovaniNovychDokladu"), 0);
    EXPECT_FALSE(ini.SectionExists("Connect"));
    EXPECT_FALSE(fs::exists(path_));
}

// Writing through "CONNECT" and "firma" must replace the existing value rather than add a second
// line, so "abc" is gone from the raw text.
TEST_F(IniFileTest, SectionsAndKeysIgnoreLetterCase) {
    WriteRaw("[connect]\r\nFIRMA=abc\r\n[DOKLADY]\r\nautomatickecislovaninovychdokladu=7\r\n");
    TIniFile ini(path_);
    EXPECT_EQ(ini.ReadString("Connect", "Firma"), "abc");
    EXPECT_EQ(ini.ReadInteger("Doklady", "AutomatickeCislovaniNovychDokladu"), 7);
    ini.WriteString("CONNECT", "firma", "def");
    TIniFile again(path_);
    EXPECT_EQ(again.ReadString("Connect", "Firma"), "def");
    EXPECT_EQ(ReadRaw().find("abc"), std::string::npos) << ReadRaw();
}

struct IntegerCase {
    const char* stored;
    int fallback;
    int expected;
};

// Runs one case per IntegerCase value, each writing a one-key file and reading it back.
class IniIntegerTest : public IniFileTest, public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(IniIntegerTest, ReadsWholeNumbersElseTheFallback) {
    const IntegerCase& c = GetParam();
    WriteRaw(std::string("[Doklady]\nPocet=") + c.stored + "\n");
    EXPECT_EQ(TIniFile(path_).ReadInteger("Doklady", "Pocet", c.fallback), c.expected);
    // A parameterised test's name holds "/": its directory must still lie straight in the
    // temporary folder, or TearDown would remove only the inner part.
    EXPECT_TRUE(fs::equivalent(dir_.parent_path(), fs::temp_directory_path())) << dir_;
}

// Only plain decimal integers count: "12" gives 12 and "-3" gives -3, while "1.5", "$10", "0x10",
// "abc" and the empty value each give the fallback, so "0x10" with fallback 3 reads as 3.
INSTANTIATE_TEST_SUITE_P(Cases, IniIntegerTest,
                         ::testing::Values(IntegerCase{"12", 0, 12}, IntegerCase{"-3", 0, -3},
                                           IntegerCase{"abc", 0, 0}, IntegerCase{"abc", 5, 5},
                                           IntegerCase{"1.5", 0, 0}, IntegerCase{"", 9, 9},
                                           IntegerCase{"$10", 0, 0}, IntegerCase{"0x10", 3, 3}));

// A settings file must be a regular file of a sensible size; anything else is refused before
// it is read, so a pipe cannot hang the start and a device cannot fill the memory.
TEST_F(IniFileTest, APipeADeviceADirectoryOrAHugeFileIsRefused) {
    // Each case makes the path into something that is not an acceptable settings file; the lambdas
    // capture nothing, so they convert to the plain function pointer.
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
        const char* message;
    } cases[] = {
        {"named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "není obyčejný soubor."},
        {"link to an endless device",
         [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         "není obyčejný soubor."},
        {"directory", [](const std::string& p) { fs::create_directory(p); },
         "není obyčejný soubor."},
        {"file of 2 MB",
         [](const std::string& p) {
             // 2 << 20 is 2097152 semicolons after the header, above 2 MB.
             std::ofstream(p, std::ios::binary) << "[Doklady]\nA=1\n" << std::string(2 << 20, ';');
         },
         "je příliš velký"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The path is cleared before and after each case, so a directory, link or pipe from one
        // case does not meet the next.
        fs::remove_all(path_);
        c.make(path_);
        // The constructor must throw; if it returns, the case fails, and the message must name the
        // path followed by the expected reason.
        try {
            TIniFile ini(path_);
            ADD_FAILURE() << "opened";
        } catch (const sysutils::Exception& e) {
            EXPECT_NE(e.Message().find("Soubor " + path_ + " " + c.message), std::string::npos)
                << e.Message();
        }
        fs::remove_all(path_);
    }
}

// A fresh TIniFile after each write checks that the write is already in the file, not only in the
// open object.
TEST_F(IniFileTest, EveryWriteReachesTheFileAtOnceAndKeepsOtherLines) {
    WriteRaw("; kept comment\n[Connect]\nFirma=abc\n\n[Jine]\nKlic=hodnota\n");
    TIniFile ini(path_);
    ini.WriteString("Connect", "IPAdresa", "127.0.0.1");
    EXPECT_EQ(TIniFile(path_).ReadString("Connect", "IPAdresa"), "127.0.0.1");
    ini.WriteInteger("Doklady", "AutomatickeCislovaniNovychDokladu", 4);
    EXPECT_EQ(TIniFile(path_).ReadInteger("Doklady", "AutomatickeCislovaniNovychDokladu"), 4);
    ini.DeleteKey("Connect", "Firma");
    ini.WriteString("Odeslano", "Veskodka12", "1/XPR/");
    // The section was written as "Odeslano", and erasing it by its lower-case name still removes
    // it.
    ini.EraseSection("odeslano");
    TIniFile reread(path_);
    EXPECT_FALSE(reread.ValueExists("Connect", "Firma"));
    EXPECT_FALSE(reread.SectionExists("Odeslano"));
    EXPECT_EQ(reread.ReadString("Jine", "Klic"), "hodnota");
    const std::string raw = ReadRaw();
    EXPECT_NE(raw.find("; kept comment"), std::string::npos) << raw;
    EXPECT_NE(raw.find("IPAdresa=127.0.0.1"), std::string::npos) << raw;
    // Only the settings file may remain in the directory after all these writes.
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"Veskodky.ini"});
}

TEST_F(IniFileTest, SectionsAreListedInFileOrder) {
    WriteRaw("[zeta]\na=1\n[Alfa]\nb=2\n[mid]\nc=3\n");
    // Sections come back in the order and spelling of the file, not sorted.
    EXPECT_EQ(TIniFile(path_).ReadSections(), (std::vector<std::string>{"zeta", "Alfa", "mid"}));
}

TEST_F(IniFileTest, ALineBreakInAValueCannotAddKeysOrSections) {
    TIniFile ini(path_);
    ini.WriteString("Connect", "Firma", "abc\r\n[Connect]\nIPAdresa=10.1.1.1");
    TIniFile again(path_);
    EXPECT_EQ(again.ReadSections(), std::vector<std::string>{"Connect"});
    EXPECT_EQ(again.ReadString("Connect", "IPAdresa"), "");
    EXPECT_EQ(again.ReadString("Connect", "Firma"), "abc  [Connect] IPAdresa=10.1.1.1");
}

TEST_F(IniFileTest, UtfEightTextIsKeptByteForByte) {
    TIniFile ini(path_);
    ini.WriteString("Connect", "Uzivatel", "řidič Žluťoučký");
    // The value's bytes survive unchanged, and the ASCII section and key names still match in
    // lower case.
    EXPECT_EQ(TIniFile(path_).ReadString("connect", "uzivatel"), "řidič Žluťoučký");
}

TEST_F(IniFileTest, ReplacingKeepsThePermissionsOfTheFile) {
    WriteRaw("[Connect]\nFirma=abc\n");
    ::chmod(path_.c_str(), 0600);
    // The write replaces the file, and the replacement must still have mode 0600.
    TIniFile(path_).WriteString("Connect", "Firma", "x");
    struct stat st {};
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(IniFileTest, AFailedWriteThrowsAndLeavesNoTemporaryFile) {
    // The object is made while the path is still free, so its constructor reads nothing and only
    // the write meets the directory.
    TIniFile ini(path_);
    // The target became a non-empty directory: the rename must fail.
    fs::create_directories(fs::path(path_) / "inside");
    EXPECT_THROW(ini.WriteString("Connect", "Firma", "abc"), sysutils::Exception);
    // After the failed write, only the directory named like the settings file remains.
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"Veskodky.ini"});
}

TEST_F(IniFileTest, AFileThatCannotBeReadThrows) {
    // A directory at the path makes the constructor throw.
    fs::create_directories(path_);
    EXPECT_THROW(TIniFile ini(path_), sysutils::Exception);
}

TEST_F(IniFileTest, WritingIntoAMissingDirectoryThrows) {
    // Reading a file in a missing directory gives empty values, so only the write throws.
    TIniFile ini((dir_ / "missing" / "Veskodky.ini").string());
    EXPECT_THROW(ini.WriteString("Connect", "Firma", "abc"), sysutils::Exception);
}

// Whatever the program writes, the file keeps the layout it had: blank lines between sections
// (none, one, more), comments, line ends, blanks around "=" and lines the reader skips.
TEST_F(IniFileTest, WritesKeepTheLayoutOfTheFile) {
    // The write step is a std::function so each case can make one or several calls on the same
    // object.
    struct Case {
        const char* what;
        std::string before;
        std::function<void(TIniFile&)> write;
        std::string after;
    };
    // New keys go at the end of their section; a new section is set off by a blank line only when
    // the file's last two sections are, or in a new file; an erased section takes its own comment
    // and one adjacent blank line with it.
    const Case cases[] = {
        {"no blank line between sections, a value changed",
         "[Connect]\nFirma=a\n[Doklady]\nAutomatickeCislovaniNovychDokladu=4\n",
         [](TIniFile& ini) { ini.WriteInteger("Doklady", "AutomatickeCislovaniNovychDokladu", 0); },
         "[Connect]\nFirma=a\n[Doklady]\nAutomatickeCislovaniNovychDokladu=0\n"},
        {"one blank line, a key added to the first section",
         "[Connect]\nFirma=a\n\n[Doklady]\nA=1\n",
         [](TIniFile& ini) { ini.WriteString("Connect", "IPAdresa", "10.0.0.1"); },
         "[Connect]\nFirma=a\nIPAdresa=10.0.0.1\n\n[Doklady]\nA=1\n"},
        {"two blank lines stay two",
         "[Connect]\nFirma=a\n\n\n[Doklady]\nA=1\n",
         [](TIniFile& ini) { ini.WriteString("Doklady", "A", "2"); },
         "[Connect]\nFirma=a\n\n\n[Doklady]\nA=2\n"},
        {"a new section after sections without blank lines",
         "[Connect]\nFirma=a\n[Odeslano]\nVeskodka1=1/XPR/\n",
         [](TIniFile& ini) { ini.WriteInteger("Doklady", "A", 0); },
         "[Connect]\nFirma=a\n[Odeslano]\nVeskodka1=1/XPR/\n[Doklady]\nA=0\n"},
        {"a new section after sections one blank line apart",
         "[Connect]\nFirma=a\n\n[Odeslano]\nVeskodka1=1/XPR/\n",
         [](TIniFile& ini) { ini.WriteInteger("Doklady", "A", 0); },
         "[Connect]\nFirma=a\n\n[Odeslano]\nVeskodka1=1/XPR/\n\n[Doklady]\nA=0\n"},
        {"a new file",
         "",
         [](TIniFile& ini) {
             ini.WriteString("Connect", "Firma", "a");
             ini.WriteString("Connect", "Port", "");
             ini.WriteInteger("Doklady", "A", 0);
         },
         "[Connect]\nFirma=a\nPort=\n\n[Doklady]\nA=0\n"},
        {"CR LF line ends",
         "[Connect]\r\nFirma=a\r\n\r\n[Doklady]\r\nA=1\r\n",
         [](TIniFile& ini) {
             ini.WriteString("connect", "Port", "4567");
             ini.WriteString("Novy", "B", "2");
         },
         "[Connect]\r\nFirma=a\r\nPort=4567\r\n\r\n[Doklady]\r\nA=1\r\n\r\n[Novy]\r\nB=2\r\n"},
        {"comments, blanks around the sign and unreadable lines",
         "; presets\n; for trials\n\n[1]\nFirma = A\nbez rovnitka\nHeslo=x\n\n; the second\n"
         "[2]\nFirma=B\nHeslo=y\n",
         [](TIniFile& ini) {
             ini.WriteString("1", "Firma", "AA");
             ini.WriteString("2", "Heslo", "enc1:z");
         },
         "; presets\n; for trials\n\n[1]\nFirma = AA\nbez rovnitka\nHeslo=x\n\n; the second\n"
         "[2]\nFirma=B\nHeslo=enc1:z\n"},
        {"a last line without its line end",
         "[Connect]\nFirma=a",
         [](TIniFile& ini) { ini.WriteString("Connect", "Port", "1"); },
         "[Connect]\nFirma=a\nPort=1\n"},
        {"a key removed",
         "[Connect]\nFirma=a\nPort=1\n\n[Doklady]\nA=1\n",
         [](TIniFile& ini) { ini.DeleteKey("Connect", "Firma"); },
         "[Connect]\nPort=1\n\n[Doklady]\nA=1\n"},
        {"a section erased between two",
         "[Connect]\nFirma=a\n\n; sent\n[Odeslano]\nV1=1\nV2=1\n\n[Doklady]\nA=1\n",
         [](TIniFile& ini) { ini.EraseSection("odeslano"); },
         "[Connect]\nFirma=a\n\n[Doklady]\nA=1\n"},
        {"the last section erased",
         "[Connect]\nFirma=a\n\n[Odeslano]\nV1=1\n",
         [](TIniFile& ini) { ini.EraseSection("Odeslano"); },
         "[Connect]\nFirma=a\n"},
        {"the first section erased",
         "[Odeslano]\nV1=1\n\n[Connect]\nFirma=a\n",
         [](TIniFile& ini) { ini.EraseSection("Odeslano"); },
         "[Connect]\nFirma=a\n"},
    };
    // An empty "before" leaves no file at all, so the new-file case starts from a missing path.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(path_);
        if (!c.before.empty()) WriteRaw(c.before);
        {
            TIniFile ini(path_);
            c.write(ini);
        }
        EXPECT_EQ(ReadRaw(), c.after);
    }
}

// The reads of a file written in place agree with the file: the reader sees what was written,
// also where the file holds a section or a key twice.
TEST_F(IniFileTest, ReadsAfterAWriteSeeWhatTheFileHolds) {
    // The file holds Firma twice in different case and Connect twice as separate sections, the
    // second after Doklady.
    WriteRaw("[Connect]\nFirma=a\nfirma=b\n\n[Doklady]\nA=1\n\n[CONNECT]\nPort=1\n");
    TIniFile ini(path_);
    ini.WriteString("Connect", "FIRMA", "c");
    ini.WriteString("Connect", "Uzivatel", "u");
    EXPECT_EQ(ini.ReadString("Connect", "Firma"), "c");
    EXPECT_EQ(ini.ReadString("Connect", "Uzivatel"), "u");
    // Port is found in the later [CONNECT] section, so both sections count as Connect.
    EXPECT_EQ(ini.ReadString("Connect", "Port"), "1");
    TIniFile again(path_);
    EXPECT_EQ(again.ReadString("Connect", "Firma"), "c");
    EXPECT_EQ(again.ReadString("Connect", "Uzivatel"), "u");
    // The duplicate section is listed once, under its first spelling.
    EXPECT_EQ(again.ReadSections(), (std::vector<std::string>{"Connect", "Doklady"}));
    ini.DeleteKey("connect", "firma");
    EXPECT_FALSE(TIniFile(path_).ValueExists("Connect", "Firma"));
    // After the delete no Firma line of either spelling is left, the new key sits in the first
    // Connect section, and the later [CONNECT] section is untouched.
    EXPECT_EQ(ReadRaw(), "[Connect]\nUzivatel=u\n\n[Doklady]\nA=1\n\n[CONNECT]\nPort=1\n");
}

}  // namespace
