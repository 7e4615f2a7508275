/*
 * Loads the printer library copied by StandInDirectory and drives its BTP_ entry points, checking
 * that bytes given to BTP_PrintText reach the file or serial device named in its settings
 * unchanged and in call order. Bad settings, a missing device and bad arguments are refused with
 * the matching result codes. The tests follow initialize, then autoConnect, then printing, then
 * disconnect or closeJob; printing before connecting is refused. Each test writes the settings
 * file before Load, which opens the library on its first lookup.
 */
#include <gtest/gtest.h>

#include "platform/printers/BTPrinterApi.h"
#include "tests/platform/printers/standin/StandInFixture.h"

namespace {

class BTPrinterStandInTest : public ::testing::Test {
  protected:
    // Resolves all seven entry points from the one loaded library; the ASSERT checks that none is
    // missing.
    void Load() {
        initialize = dir.Entry<BTP_Initialize_t>("BTP_Initialize");
        wakeUp = dir.Entry<BTP_WakeUp_t>("BTP_WakeUp");
        autoConnect = dir.Entry<BTP_AutoConnect_t>("BTP_AutoConnect");
        printText = dir.Entry<BTP_PrintText_t>("BTP_PrintText");
        status = dir.Entry<BTP_GetConnectionStatus_t>("BTP_GetConnectionStatus");
        disconnect = dir.Entry<BTP_Disconnect_t>("BTP_Disconnect");
        closeJob = dir.Entry<BTP_Close_t>("BTP_Close");
        ASSERT_TRUE(initialize && wakeUp && autoConnect && printText && status && disconnect &&
                    closeJob);
    }
    // Passes the string's own length, so embedded NUL bytes are sent too.
    int32_t Print(const std::string& bytes) {
        return printText(reinterpret_cast<const uint8_t*>(bytes.data()),
                         static_cast<int32_t>(bytes.size()));
    }

    StandInDirectory dir{"BTPrinterDLL.dll"};
    BTP_Initialize_t initialize = nullptr;
    BTP_WakeUp_t wakeUp = nullptr;
    BTP_AutoConnect_t autoConnect = nullptr;
    BTP_PrintText_t printText = nullptr;
    BTP_GetConnectionStatus_t status = nullptr;
    BTP_Disconnect_t disconnect = nullptr;
    BTP_Close_t closeJob = nullptr;
};

TEST_F(BTPrinterStandInTest, WritesExactlyTheBytesItIsGivenToAFile) {
    dir.Settings("[Printer]\nFile=" + dir.Path() + "printer.out\n");
    Load();
    EXPECT_EQ(initialize(), BTP_RESULT_OK);
    EXPECT_EQ(wakeUp(), BTP_RESULT_OK);
    EXPECT_EQ(autoConnect(1), BTP_RESULT_OK);
    // The low byte of the status is the connection state: 1 while connected, 0 after disconnecting
    // or closing.
    EXPECT_EQ(status() & 0xFF, 1);
    const std::string first = "P\xFD\xA1jem hotovosti\r\n";
    // Built with an explicit length of 5 so the leading NUL byte is kept.
    const std::string second = std::string("\x00\xFF\n\r\x1B", 5) + "\r\n";
    EXPECT_EQ(Print(first), BTP_RESULT_OK);
    EXPECT_EQ(Print(second), BTP_RESULT_OK);
    EXPECT_EQ(Print("\r\n"), BTP_RESULT_OK);
    EXPECT_EQ(disconnect(), BTP_RESULT_OK);
    EXPECT_EQ(status() & 0xFF, 0);
    EXPECT_EQ(closeJob(), BTP_RESULT_OK);
    // The file holds the three prints in order, with nothing added or translated.
    EXPECT_EQ(dir.Read("printer.out"), first + second + "\r\n");
}

TEST_F(BTPrinterStandInTest, RelativeFileIsBesideTheLibraryAndJobsAppend) {
    // Lower-case section and key, blanks around '=' and a ';' comment line are all accepted; the
    // relative name is resolved in the library's directory, dir.Path().
    dir.Settings("; receipts\n[printer]\nfile = receipts.prn\n");
    Load();
    // Each pass is a whole job; the second must add to the file, not replace it.
    for (const char* job : {"one\r\n", "two\r\n"}) {
        ASSERT_EQ(initialize(), BTP_RESULT_OK);
        ASSERT_EQ(autoConnect(1), BTP_RESULT_OK);
        ASSERT_EQ(Print(job), BTP_RESULT_OK);
        closeJob();
        EXPECT_EQ(status() & 0xFF, 0);
    }
    EXPECT_EQ(dir.Read("receipts.prn"), "one\r\ntwo\r\n");
}

TEST_F(BTPrinterStandInTest, WritesRawBytesToTheSerialDevice) {
    PseudoTerminal printer;
    dir.Settings("[Printer]\nDevice=" + printer.Device() + "\nSpeed=115200\n");
    Load();
    ASSERT_EQ(initialize(), BTP_RESULT_OK);
    ASSERT_EQ(autoConnect(1), BTP_RESULT_OK);
    // No line-end translation on the way: LF stays LF, CR stays CR.
    const std::string bytes = "Kr\x9F\n\r\xA7\r\n";
    EXPECT_EQ(Print(bytes), BTP_RESULT_OK);
    // The master side of the pseudo terminal sees exactly the bytes that were sent.
    EXPECT_EQ(printer.ReadAvailable(), bytes);
    closeJob();
}

TEST_F(BTPrinterStandInTest, MissingDeviceMeansNotConnected) {
    // The device path lies in the fresh directory and does not exist.
    dir.Settings("[Printer]\nDevice=" + dir.Path() + "no-such-rfcomm\n");
    Load();
    ASSERT_EQ(initialize(), BTP_RESULT_OK);
    EXPECT_EQ(autoConnect(1), BTP_RESULT_NOT_CONNECTED);
    EXPECT_EQ(status() & 0xFF, 0);
    EXPECT_EQ(Print("x\r\n"), BTP_RESULT_NOT_CONNECTED);
}

TEST_F(BTPrinterStandInTest, PrintingBeforeConnectingIsRefused) {
    dir.Settings("[Printer]\nFile=out.prn\n");
    Load();
    EXPECT_EQ(Print("x"), BTP_RESULT_NOT_CONNECTED);
    ASSERT_EQ(initialize(), BTP_RESULT_OK);
    EXPECT_EQ(Print("x"), BTP_RESULT_NOT_CONNECTED);
    // Read gives an empty text for a file never written, so nothing was printed.
    EXPECT_FALSE(dir.Read("out.prn").size());
}

TEST_F(BTPrinterStandInTest, UnusableSettingsFailTheInitialisation) {
    // In order: both Device and File, a non-numeric Speed, a negative Timeout, and a port above
    // 65535.
    for (const char* settings :
         {"[Printer]\nDevice=/dev/null\nFile=out.prn\n", "[Printer]\nFile=out.prn\nSpeed=fast\n",
          "[Printer]\nDevice=/dev/null\nTimeout=-5\n", "[Printer]\nAddress=127.0.0.1:99999\n"}) {
        SCOPED_TRACE(settings);
        // Each pass overwrites the same settings file.
        dir.Settings(settings);
        Load();
        EXPECT_EQ(initialize(), BTP_RESULT_FAILED);
        EXPECT_EQ(wakeUp(), BTP_RESULT_FAILED);
        EXPECT_EQ(autoConnect(1), BTP_RESULT_FAILED);
    }
}

TEST_F(BTPrinterStandInTest, NullOrNegativeLengthIsRefused) {
    dir.Settings("[Printer]\nFile=out.prn\n");
    Load();
    ASSERT_EQ(initialize(), BTP_RESULT_OK);
    ASSERT_EQ(autoConnect(1), BTP_RESULT_OK);
    EXPECT_EQ(printText(nullptr, 5), BTP_RESULT_FAILED);
    EXPECT_EQ(printText(reinterpret_cast<const uint8_t*>("x"), -1), BTP_RESULT_FAILED);
    // A null buffer is accepted when its length is 0, and writes nothing.
    EXPECT_EQ(printText(nullptr, 0), BTP_RESULT_OK);
    closeJob();
    EXPECT_EQ(dir.Read("out.prn"), "");
}

}  // namespace
