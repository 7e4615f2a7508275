/*
 * Tests TBTPrinterConnect, which loads BTPrinterDLL.dll from the program directory and drives it
 * through a fixed sequence of BTP_ calls. ProgramDirectory installs a test library that logs its
 * calls and returns codes set by a script, so each test can check the exact call order, arguments
 * and timing. DataModuleFixture supplies the log, and MessageBoxResponder checks the message boxes
 * shown. The tests cover opening and closing, load failures, result codes and their texts,
 * conversion of printed lines to CP852 with CR LF endings, the pause between lines, and a library
 * that writes its lines to a file.
 */
#include <gtest/gtest.h>

#include "core/datamodule/DataModule1.h"
#include "printing/drivers/BTPrinterConnect.h"
#include "tests/platform/lcl/MessageBoxResponder.h"
#include "tests/printing/drivers/DataModuleFixture.h"
#include "tests/printing/drivers/ProgramDirectory.h"

namespace {

using Names = std::vector<std::string>;

class BTPrinterConnectTest : public ::testing::Test {
  protected:
    // A script line names a function and the codes it returns on successive calls; for example
    // BTP_PrintText 0 5 0 makes the second print fail.
    void InstallFake(const std::string& script = "") {
        dir.InstallFake("fake_btprinter", "BTPrinterDLL.dll");
        dir.Script(script);
    }
    std::string LoadError() const {
        // The file name is appended directly to dir.Path(), so the error names the full path.
        return "Nenalezena DLL knihovna " + dir.Path() + "BTPrinterDLL.dll, nebo její součást.";
    }
    // The bytes of every BTP_PrintText call, in order.
    std::vector<std::string> PrintedLines() const {
        std::vector<std::string> lines;
        for (const auto& call : dir.Calls()) {
            if (call.name != "BTP_PrintText") continue;
            // The second argument is the line in hex and the first is its length, which must match
            // the decoded bytes.
            lines.push_back(FromHex(call.args.at(1)));
            EXPECT_EQ(std::stoul(call.args.at(0)), lines.back().size());
        }
        return lines;
    }

    ProgramDirectory dir;
    // Declared after dir, so the directory already exists when its path is passed here.
    DataModuleFixture dataModule{dir.Path()};
    lcl_test::MessageBoxResponder boxes;
};

TEST_F(BTPrinterConnectTest, OpensPrintsAndClosesInOrder) {
    InstallFake();
    {
        TBTPrinterConnect job;
        EXPECT_EQ(job.DLLError(), "");
        EXPECT_EQ(job.ErrorMessage(), "");
        EXPECT_EQ(job.LastError, 0);
        EXPECT_EQ(job.LineDelay, 50);
        // LineDelay starts at 50 ms; tests that do not check timing set it to 0.
        job.LineDelay = 0;
        EXPECT_TRUE(job.PrinterText({"Text"}));
    }
    // The destructor closes the connection at the end of the block, so the call list is checked
    // afterwards; the status is asked once before BTP_Close and once after it.
    EXPECT_EQ(dir.CallNames(),
              (Names{"BTP_Initialize", "BTP_WakeUp", "BTP_AutoConnect", "BTP_PrintText",
                     "BTP_GetConnectionStatus", "BTP_Close", "BTP_GetConnectionStatus"}));
    // The third call, BTP_AutoConnect, gets the argument 1.
    EXPECT_EQ(dir.Calls()[2].args, Names{"1"});
}

TEST_F(BTPrinterConnectTest, ClosingDisconnectsAConnectedPrinterBeforeAndAfterClose) {
    InstallFake("BTP_GetConnectionStatus 1\n");
    { TBTPrinterConnect job; }
    // With the status answering 1, BTP_Disconnect is called both before BTP_Close and after it.
    EXPECT_EQ(dir.CallNames(),
              (Names{"BTP_Initialize", "BTP_WakeUp", "BTP_AutoConnect", "BTP_GetConnectionStatus",
                     "BTP_Disconnect", "BTP_Close", "BTP_GetConnectionStatus",
                     "BTP_GetConnectionStatus", "BTP_Disconnect"}));
}

TEST_F(BTPrinterConnectTest, MissingLibraryCallsNothingAndNamesTheFullPath) {
    {
        TBTPrinterConnect job;
        EXPECT_EQ(job.DLLError(), LoadError());
        EXPECT_EQ(job.ErrorMessage(), "");
        // Without a library, printing throws EBTPrinterInvalid instead of showing a box, and no
        // call log is ever written.
        EXPECT_THROW(job.PrinterText({"Text"}), EBTPrinterInvalid);
    }
    EXPECT_FALSE(dir.Exists("fake-calls.txt"));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(BTPrinterConnectTest, LibraryLackingWakeUpIsNotLoadable) {
    // A library lacking BTP_WakeUp fails to load as a whole, with the same text as a missing file,
    // so no function is called.
    dir.InstallFake("fake_btprinter_without_wakeup", "BTPrinterDLL.dll");
    {
        TBTPrinterConnect job;
        EXPECT_EQ(job.DLLError(), LoadError());
    }
    EXPECT_FALSE(dir.Exists("fake-calls.txt"));
}

TEST_F(BTPrinterConnectTest, InitializeAnsweringConnectedSkipsWakeUpQuietly) {
    // Code 6 from BTP_Initialize counts as already connected: BTP_WakeUp is skipped, nothing is
    // shown, and LastError keeps 6.
    InstallFake("BTP_Initialize 6\n");
    TBTPrinterConnect job;
    EXPECT_EQ(job.ErrorMessage(), "");
    EXPECT_EQ(job.LastError, 6);
    EXPECT_EQ(dir.CallNames(), (Names{"BTP_Initialize", "BTP_AutoConnect"}));
    // With no lines nothing is sent, and the code 6 of the opening makes the result false.
    EXPECT_FALSE(job.PrinterText({}));
    EXPECT_TRUE(PrintedLines().empty());
}

TEST_F(BTPrinterConnectTest, InitializeAnsweringBusyIsShownAndStopsTheOpening) {
    // Code 3 from BTP_Initialize is an error: the message, which ends with the place Create 1, is
    // logged after " - " and shown once in an exclamation box, and no further call is made.
    const std::string message = "BTPrinter last error: The Bluetooth module is busy v Create 1";
    const std::string shown = "Výjimka: \r\nTBTPrinterConnect.Create:\r\n" + message;
    boxes.Expect({"TBTPrinterConnect.Create", shown, lcl::MB_OK | lcl::MB_ICONEXCLAMATION});
    InstallFake("BTP_Initialize 3\n");
    TBTPrinterConnect job;
    EXPECT_EQ(job.ErrorMessage(), shown);
    EXPECT_EQ(job.DLLError(), "");
    EXPECT_EQ(job.LastError, 3);
    EXPECT_EQ(dir.CallNames(), Names{"BTP_Initialize"});
    EXPECT_NE(dataModule.Log().find(" - " + message + "\r\n"), std::string::npos)
        << dataModule.Log();
}

TEST_F(BTPrinterConnectTest, WakeUpWithAnUnknownCodeReadsItsNumber) {
    // An unknown code gets the fallback text with its number, and the place Create 2 marks the
    // wake-up step.
    const std::string shown =
        "Výjimka: \r\nTBTPrinterConnect.Create:\r\n"
        "BTPrinter last error: Neznama chyba kod: 7 v Create 2";
    boxes.Expect({"TBTPrinterConnect.Create", shown, lcl::MB_OK | lcl::MB_ICONEXCLAMATION});
    InstallFake("BTP_WakeUp 7\n");
    TBTPrinterConnect job;
    EXPECT_EQ(job.ErrorMessage(), shown);
    EXPECT_EQ(dir.CallNames(), (Names{"BTP_Initialize", "BTP_WakeUp"}));
}

TEST_F(BTPrinterConnectTest, ErrorTextsOfTheResultCodes) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "Intended task has been successfully carried out"},
        {1, "Intended task has been unsuccessful"},
        {2, "The buffer allocated by the user is insufficient"},
        {3, "The Bluetooth module is busy"},
        {4, "Scanning failure"},
        {5, "Not connected to printer"},
        {6, "Connected to printer"},
        {7, "Neznama chyba kod: 7"},
        {-1, "Neznama chyba kod: -1"},
        {2147483647, "Neznama chyba kod: 2147483647"},
    };
    // Codes 0 to 6 have fixed texts; any other int32, negative or at the maximum, gets the
    // fallback with its decimal value.
    for (const auto& [code, text] : cases) EXPECT_EQ(TBTPrinterConnect::ErrorText(code), text);
}

TEST_F(BTPrinterConnectTest, CheckResultRaisesForEveryCodeButZeroAndSix) {
    InstallFake();
    TBTPrinterConnect job;
    // Code 6 passes and is still stored in LastError; each failing code below is stored before the
    // throw.
    EXPECT_NO_THROW(job.CheckResult(6, "X"));
    EXPECT_EQ(job.LastError, 6);
    EXPECT_NO_THROW(job.CheckResult(0, "X"));
    for (int32_t code : {1, 2, 3, 4, 5, 7, -6}) {
        try {
            job.CheckResult(code, "Misto");
            ADD_FAILURE() << code;
        } catch (const EBTPrinterInvalid& e) {
            // The exception text joins the prefix, the code's text and the place after " v ".
            EXPECT_EQ(e.Message(),
                      "BTPrinter last error: " + TBTPrinterConnect::ErrorText(code) + " v Misto");
        }
        EXPECT_EQ(job.LastError, code);
    }
}

TEST_F(BTPrinterConnectTest, ThreeLinesGoOutInCp852EachAfterThePause) {
    InstallFake();
    TBTPrinterConnect job;
    const auto start = std::chrono::steady_clock::now().time_since_epoch();
    const double startMs = std::chrono::duration<double, std::milli>(start).count();
    EXPECT_TRUE(job.PrinterText({"Příjem hotovosti", "", "Žluťoučký kůň"}));
    // Each line is converted to CP852 and gets CR LF, and an empty line still sends CR LF.
    EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"P\xFD\xA1jem hotovosti\r\n", "\r\n",
                                                        "\xA6lu\x9Cou\x9Fk\xEC k\x85\xE5\r\n"}));
    double previous = startMs;
    for (const auto& call : dir.Calls()) {
        if (call.name != "BTP_PrintText") continue;
        // Each BTP_PrintText, the first included, comes at least 49 ms after the previous one or
        // after the start, so the pause precedes every line.
        EXPECT_GE(call.ms - previous, 49.0);
        previous = call.ms;
    }
}

TEST_F(BTPrinterConnectTest, LineBreaksInsideALineMakeMoreLines) {
    InstallFake();
    TBTPrinterConnect job;
    job.LineDelay = 0;
    // CR LF, a lone LF and a trailing lone CR all end a line; the trailing CR leaves an empty last
    // line, so "c\nd\r" prints c, d and an empty line.
    EXPECT_TRUE(job.PrinterText({"a\r\nb", "c\nd\r"}));
    EXPECT_EQ(PrintedLines(),
              (std::vector<std::string>{"a\r\n", "b\r\n", "c\r\n", "d\r\n", "\r\n"}));
}

TEST_F(BTPrinterConnectTest, ErrorOnTheSecondLineStopsThePrint) {
    // The second BTP_PrintText returns 5, so printing stops there and the third line is never
    // sent.
    InstallFake("BTP_PrintText 0 5 0\n");
    TBTPrinterConnect job;
    job.LineDelay = 0;
    try {
        job.PrinterText({"one", "two", "three"});
        ADD_FAILURE() << "no exception";
    } catch (const EBTPrinterInvalid& e) {
        EXPECT_EQ(e.Message(),
                  "BTPrinter last error: Not connected to printer v PrinterText( StringList )");
    }
    EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"one\r\n", "two\r\n"}));
    EXPECT_EQ(job.LastError, 5);
}

TEST_F(BTPrinterConnectTest, CodeSixCountsOnlyOnTheLastLine) {
    // Code 6 counts only on the last line: the first print's first line returns 6 and the print
    // still succeeds, while the second print's last line returns 6 and makes it false.
    InstallFake("BTP_PrintText 6 0 0 6\n");
    TBTPrinterConnect job;
    job.LineDelay = 0;
    EXPECT_TRUE(job.PrinterText({"one", "two"}));
    EXPECT_FALSE(job.PrinterText({"three", "four"}));
}

TEST_F(BTPrinterConnectTest, BrokenUtf8PassesAsTheConverterSays) {
    InstallFake();
    TBTPrinterConnect job;
    job.LineDelay = 0;
    // A lone lead byte at the end of a line takes the CR with it; bytes outside the table stay.
    EXPECT_TRUE(job.PrinterText({"ab\xC3", "\xFF\x80\xC2\xA7"}));
    EXPECT_EQ(PrintedLines(), (std::vector<std::string>{"ab\r\n", "\xFF\x80\xC2\xA7\r\n"}));
}

TEST_F(BTPrinterConnectTest, StandInLibraryWritesTheLinesToItsFile) {
    dir.InstallStandIn("BTPrinterDLL.dll");
    // The library installed by InstallStandIn takes its output file name from BTPrinterDLL.ini in
    // the same directory.
    dir.Write("BTPrinterDLL.ini", "[Printer]\nFile=receipt.prn\n");
    {
        TBTPrinterConnect job;
        job.LineDelay = 0;
        ASSERT_EQ(job.DLLError(), "");
        EXPECT_TRUE(job.PrinterText({"Příjem hotovosti", "Celkem: 120,50 Kč"}));
        EXPECT_TRUE(job.PrinterText({"Kopie"}));
    }
    // Lines of both prints land in the same file in order, each in CP852 with CR LF.
    EXPECT_EQ(dir.Read("receipt.prn"),
              "P\xFD\xA1jem hotovosti\r\nCelkem: 120,50 K\x9F\r\nKopie\r\n");
}

}  // namespace
