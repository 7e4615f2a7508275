/*
 * Tests TPrintCE against a fake label library placed in a fresh temporary directory. Scripted
 * results decide whether the connect and each send succeed. The recorded calls show the sequence
 * for one label: init, connect, one byte-array send per label line, FORM and PRINT sent as 16-bit
 * strings, then disconnect and uninit. The tests also cover removal of diacritics, errors that
 * GetError returns once and then clears, and libraries that fail to load.
 */
#include <gtest/gtest.h>

#include "printing/drivers/PrintCE.h"
#include "tests/printing/drivers/ProgramDirectory.h"

namespace {

class PrintCETest : public ::testing::Test {
  protected:
    std::string LibraryPath() const { return dir.Path() + "PrintCE.dll"; }
    std::string LoadError() const {
        return "Nenalezena DLL knihovna " + LibraryPath() + ", nebo její součást.";
    }
    // InstallFake is a const member of ProgramDirectory, so this helper can be const too.
    void InstallFake() const { dir.InstallFake("fake_printce", "PrintCE.dll"); }

    // The bytes of every ASCII_SendArray call, in order.
    std::vector<std::string> SentLines() const {
        std::vector<std::string> lines;
        for (const auto& call : dir.Calls()) {
            // Argument 0 is the length and argument 1 is the hex dump; FromHex turns the dump back
            // into bytes, with "-" meaning none.
            if (call.name == "ASCII_SendArray") lines.push_back(FromHex(call.args.at(1)));
        }
        return lines;
    }

    ProgramDirectory dir;
};

TEST_F(PrintCETest, ThreeLinesWithTwoCopiesMakeTheLabelByteForByte) {
    InstallFake();
    {
        TPrintCE printer(LibraryPath());
        ASSERT_EQ(printer.GetError(), "");
        printer.Port = 3;
        printer.Copies = 2;
        printer.PrintLabel("First\r\nSecond\r\nThird");
        EXPECT_EQ(printer.GetError(), "");
    }
    const auto calls = dir.Calls();
    // Init, Connect, four SendArray calls (the header plus three lines), two SendString calls,
    // Disconnect and UnInit make ten.
    ASSERT_EQ(calls.size(), 10u);
    EXPECT_EQ(calls[0].name, "ASCII_Init");
    EXPECT_EQ(calls[1].name, "ASCII_Connect");
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{"3", "null"}));
    for (int i = 2; i <= 5; ++i) EXPECT_EQ(calls[i].name, "ASCII_SendArray");
    // The header's last field is the copy count, 2, and the field before it is the label height:
    // three lines of 24 give 72. The y of each TEXT line steps by 24 from 0.
    EXPECT_EQ(SentLines(),
              (std::vector<std::string>{"! 0 384 200 72 2\r\n", "TEXT 7 0 0 0 First\r\n",
                                        "TEXT 7 0 0 24 Second\r\n", "TEXT 7 0 0 48 Third\r\n"}));
    // The length passed is the byte length of the line.
    EXPECT_EQ(calls[2].args[0], "18");
    // FORM and PRINT as 16-bit texts, each with CR LF.
    EXPECT_EQ(calls[6].name, "ASCII_SendString");
    // The first argument counts the 16-bit units before the terminating zero: FORM plus CR LF
    // makes 6.
    EXPECT_EQ(calls[6].args, (std::vector<std::string>{"6", "0046004F0052004D000D000A"}));
    EXPECT_EQ(calls[7].name, "ASCII_SendString");
    // PRINT plus CR LF makes 7.
    EXPECT_EQ(calls[7].args, (std::vector<std::string>{"7", "005000520049004E0054000D000A"}));
    EXPECT_EQ(calls[8].name, "ASCII_Disconnect");
    EXPECT_EQ(calls[9].name, "ASCII_UnInit");
}

TEST_F(PrintCETest, LettersLoseTheirDiacriticsAndEmptyLinesStay) {
    InstallFake();
    TPrintCE printer(LibraryPath());
    printer.Copies = 1;
    // "\n\r" is read as two breaks, which gives the empty third line; the trailing CR LF adds no
    // line, so four lines give a height of 4 × 24 = 96.
    printer.PrintLabel("Příjem hotovosti\r\nČástka: 120,50 Kč\n\rŽluťoučký kůň\r\n");
    EXPECT_EQ(SentLines(),
              (std::vector<std::string>{"! 0 384 200 96 1\r\n", "TEXT 7 0 0 0 Prijem hotovosti\r\n",
                                        "TEXT 7 0 0 24 Castka: 120,50 Kc\r\n", "TEXT 7 0 0 48 \r\n",
                                        "TEXT 7 0 0 72 Zlutoucky kun\r\n"}));
}

TEST_F(PrintCETest, BytesOutsideTheTablePassUnchanged) {
    InstallFake();
    TPrintCE printer(LibraryPath());
    // The literal is split so that the hex escape \xC3 does not absorb the following A, which is
    // also a hex digit.
    printer.PrintLabel(
        "§ 5\xC3"
        "A\xFF");
    // The section sign's second byte reads as CP852 z; 0xC2 and 0xFF are no letter of the
    // table; a lone lead byte takes the next byte with it.
    EXPECT_EQ(SentLines().at(1), "TEXT 7 0 0 0 \xC2z 5A\xFF\r\n");
}

TEST_F(PrintCETest, EmptyTextMakesNoCall) {
    InstallFake();
    TPrintCE printer(LibraryPath());
    // An empty text yields no lines, so not even ASCII_Init is called.
    printer.PrintLabel("");
    EXPECT_EQ(printer.GetError(), "");
    EXPECT_TRUE(dir.Calls().empty());
}

TEST_F(PrintCETest, MissingLibraryGivesTheLoadErrorOnce) {
    // No fake is installed, so the library file is absent.
    TPrintCE printer(LibraryPath());
    EXPECT_FALSE(printer.Loaded());
    EXPECT_EQ(printer.GetError(), LoadError());
    EXPECT_EQ(printer.GetError(), "");
    // Printing without a library records no new error, because the load error has already been
    // taken.
    printer.PrintLabel("Text");
    EXPECT_EQ(printer.GetError(), "");
}

TEST_F(PrintCETest, LibraryLackingAnEntryPointIsNotLoadable) {
    // This fake lacks ASCII_SendString, which is enough to make the load fail.
    dir.InstallFake("fake_printce_without_sendstring", "PrintCE.dll");
    {
        TPrintCE printer(LibraryPath());
        EXPECT_FALSE(printer.Loaded());
        EXPECT_EQ(printer.GetError(), LoadError());
        printer.PrintLabel("Text");
    }
    // No entry point was reached, not even during the release.
    EXPECT_TRUE(dir.Calls().empty());
}

TEST_F(PrintCETest, FileThatIsNoLibraryIsNotLoadable) {
    // The file exists but holds no shared object, so loading it fails.
    dir.Write("PrintCE.dll", "MZ this is not a shared object");
    TPrintCE printer(LibraryPath());
    EXPECT_EQ(printer.GetError(), LoadError());
}

TEST_F(PrintCETest, LoadErrorIsCutAt255BytesOnACharacterBoundary) {
    // The cut at 255 bytes would fall inside the two bytes of the letter c caron.
    const std::string prefix = "Nenalezena DLL knihovna ";
    // The padding makes prefix + head exactly 254 bytes, so a cut at 255 would keep only the first
    // byte of the two-byte letter. The message instead stops before the letter and is 254 bytes
    // long.
    const std::string head = dir.Path() + std::string(254 - prefix.size() - dir.Path().size(), 'x');
    TPrintCE printer(head + "čč/PrintCE.dll");
    EXPECT_EQ(printer.GetError(), prefix + head);
}

TEST_F(PrintCETest, RefusedConnectionSendsNothingAndIsReported) {
    InstallFake();
    // A connect result of 0 instead of the fake's default PRINTCE_CONNECTED makes the driver give
    // up: it uninitialises without disconnecting and sends nothing.
    dir.Script("ASCII_Connect 0\n");
    TPrintCE printer(LibraryPath());
    printer.Port = 11;
    printer.Copies = 1;
    printer.PrintLabel("Text");
    EXPECT_EQ(dir.CallNames(),
              (std::vector<std::string>{"ASCII_Init", "ASCII_Connect", "ASCII_UnInit"}));
    // Port 11 is named COM9, the reverse of the PortTiskarny mapping where COM9 gives 11.
    EXPECT_EQ(printer.GetError(), "Nepodařilo se připojit k tiskárně na portu COM9.");
    EXPECT_EQ(printer.GetError(), "");
}

TEST_F(PrintCETest, FailedSendStopsTheLabelAndIsReported) {
    InstallFake();
    // The first SendArray, the 18-byte header, gets 18 and every later one gets -1. The driver
    // stops after the first short send, skips FORM and PRINT, and still disconnects and
    // uninitialises.
    dir.Script("ASCII_SendArray 18 -1\n");
    TPrintCE printer(LibraryPath());
    printer.PrintLabel("First\nSecond\nThird");
    EXPECT_EQ(dir.CallNames(),
              (std::vector<std::string>{"ASCII_Init", "ASCII_Connect", "ASCII_SendArray",
                                        "ASCII_SendArray", "ASCII_Disconnect", "ASCII_UnInit"}));
    EXPECT_EQ(printer.GetError(), "Při odesílání štítku do tiskárny došlo k chybě.");
}

TEST_F(PrintCETest, EachLabelInitialisesTheLibraryAgain) {
    InstallFake();
    TPrintCE printer(LibraryPath());
    printer.PrintLabel("A");
    printer.PrintLabel("B");
    const auto names = dir.CallNames();
    // Each PrintLabel makes its own Init/UnInit pair, so two labels give two of each.
    EXPECT_EQ(std::count(names.begin(), names.end(), "ASCII_Init"), 2);
    EXPECT_EQ(std::count(names.begin(), names.end(), "ASCII_UnInit"), 2);
    EXPECT_EQ(SentLines().back(), "TEXT 7 0 0 0 B\r\n");
}

}  // namespace
