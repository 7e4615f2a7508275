/*
 * Tests TBTPrinterDLL against a fake printer library that is copied into a fresh temporary program
 * directory for each test. Each test scripts the fake's return codes, drives the wrapper, and
 * reads back the calls the fake logged. The load-failure cases cover a missing file, a library
 * lacking an entry point and a file that is no library, and check that the load error is reported
 * and no entry point is reached. Destroying the wrapper queries the connection status and may
 * disconnect, so those checks run only after the wrapper's scope has closed.
 */
#include <gtest/gtest.h>

#include "printing/drivers/BTPrinterDLL.h"
#include "tests/printing/drivers/ProgramDirectory.h"

namespace {

class BTPrinterDLLTest : public ::testing::Test {
  protected:
    // Path() already ends with '/', so the file name is appended directly.
    std::string LibraryPath() const { return dir.Path() + "BTPrinterDLL.dll"; }
    std::string LoadError() const {
        return "Nenalezena DLL knihovna " + LibraryPath() + ", nebo její součást.";
    }
    ProgramDirectory dir;
};

TEST_F(BTPrinterDLLTest, ThinOperationsPassArgumentsAndResults) {
    dir.InstallFake("fake_btprinter", "BTPrinterDLL.dll");
    // Each script line is a function name followed by its results in call order; BTP_AutoConnect
    // is unscripted and so gets the fake's fallback of 0.
    dir.Script("BTP_Initialize 3\nBTP_WakeUp 6\nBTP_PrintText 5\n");
    TBTPrinterDLL library(LibraryPath());
    ASSERT_TRUE(library.Loaded());
    EXPECT_EQ(library.TakeError(), "");
    EXPECT_EQ(library.Initialize(), 3);
    EXPECT_EQ(library.WakeUp(), 6);
    // The boolean reaches the library as the integer 1, which calls[2] checks below.
    EXPECT_EQ(library.AutoConnect(true), 0);
    const uint8_t bytes[] = {0x9F, '\r', '\n'};
    EXPECT_EQ(library.PrintText(bytes, 3), 5);
    const auto calls = dir.Calls();
    // The four calls are Initialize, WakeUp, AutoConnect and PrintText; they are read while the
    // wrapper still exists, so no release calls are among them.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2].args, std::vector<std::string>{"1"});
    // The fake records the length and then the bytes as upper-case hex, so three bytes appear as
    // six hex digits.
    EXPECT_EQ(calls[3].args, (std::vector<std::string>{"3", "9F0D0A"}));
}

TEST_F(BTPrinterDLLTest, ConnectionStatusReadsTheLowestByte) {
    dir.InstallFake("fake_btprinter", "BTPrinterDLL.dll");
    // 256 and 257 differ from 0 and 1 only above the lowest byte: 256 has low byte 0 and 257 has
    // low byte 1, which gives false, true, true, false.
    dir.Script("BTP_GetConnectionStatus 256 257 1 0\n");
    TBTPrinterDLL library(LibraryPath());
    EXPECT_FALSE(library.GetConnectionStatus());
    EXPECT_TRUE(library.GetConnectionStatus());
    EXPECT_TRUE(library.GetConnectionStatus());
    EXPECT_FALSE(library.GetConnectionStatus());
}

TEST_F(BTPrinterDLLTest, DisconnectStepDisconnectsOnlyAConnectedPrinter) {
    dir.InstallFake("fake_btprinter", "BTPrinterDLL.dll");
    // The first Disconnect reads 0 and sends no BTP_Disconnect; the second reads 1 and
    // disconnects; the release then reads 0 and does nothing more.
    dir.Script("BTP_GetConnectionStatus 0 1 0\n");
    {
        TBTPrinterDLL library(LibraryPath());
        library.Disconnect();
        library.Disconnect();
    }
    // The release asks once more and finds no printer connected.
    EXPECT_EQ(dir.CallNames(),
              (std::vector<std::string>{"BTP_GetConnectionStatus", "BTP_GetConnectionStatus",
                                        "BTP_Disconnect", "BTP_GetConnectionStatus"}));
}

TEST_F(BTPrinterDLLTest, ReleaseDisconnectsAPrinterStillConnected) {
    dir.InstallFake("fake_btprinter", "BTPrinterDLL.dll");
    // The single scripted result 1 answers every status query, so the release sees a connected
    // printer and sends BTP_Disconnect.
    dir.Script("BTP_GetConnectionStatus 1\n");
    { TBTPrinterDLL library(LibraryPath()); }
    EXPECT_EQ(dir.CallNames(),
              (std::vector<std::string>{"BTP_GetConnectionStatus", "BTP_GetConnectionStatus",
                                        "BTP_Disconnect"}));
}

TEST_F(BTPrinterDLLTest, MissingLibraryBindsNothingAndCallsNothing) {
    // Nothing is installed, so the library file does not exist.
    TBTPrinterDLL library(LibraryPath());
    EXPECT_FALSE(library.Loaded());
    EXPECT_EQ(library.TakeError(), LoadError());
    EXPECT_EQ(library.TakeError(), "");
    // With no library there is no entry point to call, so Initialize gives BTP_RESULT_FAILED and
    // the status reads as not connected.
    EXPECT_EQ(library.Initialize(), BTP_RESULT_FAILED);
    EXPECT_FALSE(library.GetConnectionStatus());
}

TEST_F(BTPrinterDLLTest, LibraryLackingACalledEntryPointIsNotLoadable) {
    // This fake lacks only BTP_WakeUp, yet that one missing entry point makes the whole load fail.
    dir.InstallFake("fake_btprinter_without_wakeup", "BTPrinterDLL.dll");
    {
        TBTPrinterDLL library(LibraryPath());
        EXPECT_FALSE(library.Loaded());
        EXPECT_EQ(library.TakeError(), LoadError());
        library.Initialize();
        library.Disconnect();
    }
    // Neither the calls nor the release reach the fake, so no calls file is ever written.
    EXPECT_TRUE(dir.Calls().empty());
}

TEST_F(BTPrinterDLLTest, FileThatIsNoLibraryIsNotLoadable) {
    // 4096 zero bytes form a file that exists but cannot be loaded as a library.
    dir.Write("BTPrinterDLL.dll", std::string(4096, '\0'));
    TBTPrinterDLL library(LibraryPath());
    EXPECT_EQ(library.TakeError(), LoadError());
}

}  // namespace
