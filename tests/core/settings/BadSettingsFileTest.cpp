// Hostile and broken settings files: each is read or refused with a message, never a crash
// or a hang.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <random>

#include "ReaderFixture.h"
#include "platform/sysutils/SysUtils.h"

namespace {

using BadSettingsFile = ReaderFixture;

TEST_F(BadSettingsFile, AFileAboveTheSizeLimitIsRefusedWithAMessage) {
    // The run of x alone is NejvetsiSouborKonfigurace bytes long, so with the tags around it the
    // file is over the limit.
    std::string huge = "<N><DelkaRadku>40</DelkaRadku><P>";
    huge.append(NejvetsiSouborKonfigurace, 'x');
    huge += "</P></N>";
    WriteFile(SouborKonfigurace, huge);
    try {
        reader_.NactiKonfiguraci(PathOf(SouborKonfigurace));
        FAIL() << "no error raised";
    } catch (const sysutils::Exception& e) {
        EXPECT_NE(e.Message().find("příliš velký"), std::string::npos) << e.Message();
    }
    // The refused file would set the line length to 40; 28 shows that nothing of it was applied.
    EXPECT_EQ(delkaRadku_, 28);
}

// What is not a regular file is refused before a byte is read: an endless device would grow
// memory without bound, a named pipe would wait for a writer for ever.
TEST_F(BadSettingsFile, AnythingButARegularFileIsRefusedAtOnce) {
    // Each case names a kind of path and a step that makes one at the given place.
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"link to an endless device",
         [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"directory", [](const std::string& p) { std::filesystem::create_directory(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = PathOf(SouborKonfigurace);
        // Clearing the path first lets each make step succeed, since mkfifo, create_symlink and
        // create_directory fail when the name is taken.
        std::filesystem::remove_all(path);
        c.make(path);
        try {
            reader_.NactiKonfiguraci(path);
            ADD_FAILURE() << "no error raised";
        } catch (const sysutils::Exception& e) {
            EXPECT_EQ(e.Message(), "Soubor " + path + " není obyčejný soubor.");
        }
        EXPECT_EQ(delkaRadku_, 28);
        // Removing the pipe, link or directory after the case keeps it from reaching later cases
        // and tests.
        std::filesystem::remove_all(path);
    }
}

TEST_F(BadSettingsFile, ManyCompaniesAndUnitsAreAllRead) {
    constexpr int count = 100000;
    std::string body = "<Firmy>";
    for (int i = 1; i <= count; ++i) body += "<F><ID>" + std::to_string(i) + "</ID></F>";
    body += "</Firmy><ZaokrouhleniJednotek>";
    for (int i = 0; i < count; ++i)
        body += "<U" + std::to_string(i) + ">1</U" + std::to_string(i) + ">";
    body += "</ZaokrouhleniJednotek>";
    ReadRoot(body);
    // One entry more than was read: the 100000 read companies come first, in file order, and the
    // last entry has ID 0.
    ASSERT_EQ(k_.Firmy.size(), static_cast<size_t>(count + 1));
    EXPECT_EQ(k_.Firmy[count - 1].ID, count);
    EXPECT_EQ(k_.Firmy[count].ID, 0);
    EXPECT_EQ(jednotky_.Count(), count);
    // The unit elements are written as U0 to U99999 and looked up in lower case.
    EXPECT_EQ(jednotky_.Values("u99999"), "1");
}

TEST_F(BadSettingsFile, DeepNestingIsReadWithoutCrashing) {
    constexpr int depth = 200000;
    std::string body = "<DelkaRadku>40</DelkaRadku>";
    for (int i = 0; i < depth; ++i) body += "<a>";
    body += "x";
    for (int i = 0; i < depth; ++i) body += "</a>";
    body += "<DokladySloupce>";
    for (int i = 0; i < 1000; ++i) body += "<S>";
    for (int i = 0; i < 1000; ++i) body += "</S>";
    body += "</DokladySloupce>";
    ReadRoot(body);
    EXPECT_EQ(delkaRadku_, 40);
    // 200000 levels of unknown elements do not stop the later DokladySloupce from being read, and
    // of the 1000 nested S elements only the outermost yields a column.
    EXPECT_EQ(k_.DokladySloupce.size(), 1u);
}

TEST_F(BadSettingsFile, DeclaredEntitiesAreNeitherExpandedNorFetched) {
    // Each entity lolN refers ten times to the one before, so lol9 would grow to 10^9 copies of
    // "lol" if expanded; xxe names a local file to be fetched.
    std::string doctype = "<!DOCTYPE N [<!ENTITY lol \"lol\">";
    for (int i = 1; i <= 9; ++i) {
        const std::string prev = i == 1 ? "lol" : "lol" + std::to_string(i - 1);
        doctype += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j) doctype += "&" + prev + ";";
        doctype += "\">";
    }
    doctype += "<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>";
    Read(doctype +
         "<N><PoznamkaDoklad>&lol9;</PoznamkaDoklad><PoznamkaJinyDoklad>&xxe;</PoznamkaJinyDoklad>"
         "<PoznamkaVydajovePlatby>&lt;&#x41;&#66;&amp;</PoznamkaVydajovePlatby></N>");
    // Declared entities stay as literal references, while predefined and numeric ones are decoded:
    // &lt; to <, &#x41; to A, &#66; to B, &amp; to &.
    EXPECT_EQ(k_.PoznamkaDoklad, "&lol9;");
    EXPECT_EQ(k_.PoznamkaJinyDoklad, "&xxe;");
    EXPECT_EQ(k_.PoznamkaVydajovePlatby, "<AB&");
}

TEST_F(BadSettingsFile, TextThatIsNotUtfEightIsKeptByteForByte) {
    // "Žluťoučký" in CP1250, and a lone continuation byte.
    ReadRoot("<Jmeno2>\x8Elu\x9Dou\xE8k\xFD</Jmeno2><Ulice>a\x80z</Ulice><Jmeno>\xE8x</Jmeno>");
    EXPECT_EQ(k_.VlastniFirma.Jmeno2, "\x8Elu\x9Dou\xE8k\xFD");
    EXPECT_EQ(k_.VlastniFirma.Ulice, "a\x80z");
    // The expected Jmeno has its ASCII letter in upper case, while the byte above 0x7F stays as it
    // was.
    EXPECT_EQ(k_.VlastniFirma.Jmeno, "\xE8X");
}

TEST_F(BadSettingsFile, AUtfSixteenFileIsReadAsText) {
    const std::string xml = "<N><Jmeno2>abc</Jmeno2></N>";
    // A little-endian byte-order mark, then each ASCII byte followed by a zero byte, gives
    // UTF-16LE text.
    std::string utf16 = "\xFF\xFE";
    for (char c : xml) {
        utf16 += c;
        utf16 += '\0';
    }
    Read(utf16);
    EXPECT_EQ(k_.VlastniFirma.Jmeno2, "abc");
}

// Cut and damaged copies of a real settings file: every one is read or refused with an
// error, and a refused one changes nothing.
TEST_F(BadSettingsFile, DamagedCopiesAreReadOrRefused) {
    // The good copy holds a UTF-8 byte-order mark, an escaped ampersand, a CDATA section and a
    // multi-byte character, so damage can strike each of them.
    const std::string good =
        "\xEF\xBB\xBF<?xml version=\"1.0\"?><Nastaveni><DelkaRadku>40</DelkaRadku>"
        "<DokladySloupce><S><FieldName>CisloDokl</FieldName><Width>60</Width></S></DokladySloupce>"
        "<Firmy><F><ID>1</ID><Jmeno>A &amp; B</Jmeno></F></Firmy>"
        "<ZaokrouhleniJednotek><KS>0.5</KS></ZaokrouhleniJednotek>"
        "<R12><PocetKopiiDokladu>2</PocetKopiiDokladu><![CDATA[x]]></R12>"
        "<PoznamkaDoklad>D\xC4\x9Bkujeme</PoznamkaDoklad></Nastaveni>";
    // A fixed seed makes the 400 rounds repeat the same damage on every run.
    std::mt19937 random(20240611);
    int refused = 0;
    for (int round = 0; round < 400; ++round) {
        std::string damaged = good;
        if (round % 2 == 0) {
            // random() % size is at most size - 1, so every even round cuts off at least one byte.
            damaged.resize(random() % damaged.size());
        } else {
            for (int flips = 0; flips < 4; ++flips)
                damaged[random() % damaged.size()] = static_cast<char>(random() % 256);
        }
        // Each round reads into fresh defaults, with the driver ID set to R12 to match the file's
        // R12 element, so the state before and after can be compared.
        TKonfigurace k = VychoziKonfigurace();
        k.Pripojeni.IDRidice = "R12";
        int delka = 28;
        TNameValueList jednotky;
        TCteckaKonfigurace reader(k, delka, jednotky, nullptr);
        WriteFile(SouborKonfigurace, damaged);
        const TKonfigurace before = k;
        try {
            reader.NactiKonfiguraci(PathOf(SouborKonfigurace));
        } catch (const sysutils::Exception& e) {
            ++refused;
            EXPECT_FALSE(e.Message().empty());
            // A refused file must leave the settings and the line length exactly as they were, not
            // half read.
            EXPECT_EQ(k, before) << "round " << round;
            EXPECT_EQ(delka, 28) << "round " << round;
        }
    }
    // At least one damaged copy must be refused, so the error path is exercised as well as the
    // reading path.
    EXPECT_GT(refused, 0);
}

}  // namespace
