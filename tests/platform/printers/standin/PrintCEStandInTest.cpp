/*
 * Drives the label printer library's ASCII_ entry points through StandInDirectory, where settings
 * sections map port numbers to a file, a serial device or a TCP address. SendLabel writes the same
 * four lines through sendArray and sendString, and each test compares what the target received
 * with kLabel. Calls go init, connect, sends, disconnect, unInit; connect fails before init or
 * without usable settings, and sends fail while not connected.
 */
#include <gtest/gtest.h>

#include "platform/printers/PrintCEApi.h"
#include "tests/platform/printers/standin/StandInFixture.h"

namespace {

class PrintCEStandInTest : public ::testing::Test {
  protected:
    void Load() {
        init = dir.Entry<ASCII_Init_t>("ASCII_Init");
        unInit = dir.Entry<ASCII_UnInit_t>("ASCII_UnInit");
        connect = dir.Entry<ASCII_Connect_t>("ASCII_Connect");
        sendArray = dir.Entry<ASCII_SendArray_t>("ASCII_SendArray");
        sendString = dir.Entry<ASCII_SendString_t>("ASCII_SendString");
        disconnect = dir.Entry<ASCII_Disconnect_t>("ASCII_Disconnect");
        ASSERT_TRUE(init && unInit && connect && sendArray && sendString && disconnect);
    }
    // One small label on an open connection: two 8-bit lines and two 16-bit texts.
    void SendLabel() {
        const std::string header = "! 0 384 200 24 1\r\n";
        const std::string line = "TEXT 7 0 0 0 Prijem\r\n";
        // sendArray returns the count of bytes written, here each line's full length.
        EXPECT_EQ(sendArray(reinterpret_cast<const uint8_t*>(header.data()), header.size()),
                  int32_t(header.size()));
        EXPECT_EQ(sendArray(reinterpret_cast<const uint8_t*>(line.data()), line.size()),
                  int32_t(line.size()));
        // sendString takes NUL-terminated 16-bit text and returns its character count, 6 and 7;
        // the target gets one byte per character, as kLabel shows.
        EXPECT_EQ(sendString(reinterpret_cast<const uint16_t*>(u"FORM\r\n")), 6);
        EXPECT_EQ(sendString(reinterpret_cast<const uint16_t*>(u"PRINT\r\n")), 7);
    }
    static constexpr const char* kLabel =
        "! 0 384 200 24 1\r\nTEXT 7 0 0 0 Prijem\r\nFORM\r\nPRINT\r\n";

    StandInDirectory dir{"PrintCE.dll"};
    ASCII_Init_t init = nullptr;
    ASCII_UnInit_t unInit = nullptr;
    ASCII_Connect_t connect = nullptr;
    ASCII_SendArray_t sendArray = nullptr;
    ASCII_SendString_t sendString = nullptr;
    ASCII_Disconnect_t disconnect = nullptr;
};

TEST_F(PrintCEStandInTest, FilePortAppendsTheLabelBytes) {
    dir.Settings("[FILE]\nFile=labels.prn\n");
    Load();
    init();
    // Port 9 is served by the [FILE] section.
    ASSERT_EQ(connect(9, nullptr), PRINTCE_CONNECTED);
    SendLabel();
    disconnect();
    unInit();
    EXPECT_EQ(dir.Read("labels.prn"), kLabel);
}

TEST_F(PrintCEStandInTest, NetPortSendsTheLabelToTheTcpAddress) {
    LocalPrinterServer printer;
    dir.Settings("[NET]\nAddress=127.0.0.1:" + std::to_string(printer.Port()) + "\n");
    Load();
    init();
    // Port 10 is served by the [NET] section.
    ASSERT_EQ(connect(10, nullptr), PRINTCE_CONNECTED);
    SendLabel();
    // Disconnecting closes the TCP connection, which lets Received stop waiting and return.
    disconnect();
    unInit();
    EXPECT_EQ(printer.Received(), kLabel);
}

TEST_F(PrintCEStandInTest, ComPortsMapToSerialDevices) {
    PseudoTerminal printer;
    // COM9 is port number 11.
    dir.Settings("[COM9]\nDevice=" + printer.Device() + "\nSpeed=9600\n[COM1]\nFile=com1.prn\n");
    Load();
    init();
    ASSERT_EQ(connect(11, nullptr), PRINTCE_CONNECTED);
    SendLabel();
    EXPECT_EQ(printer.ReadAvailable(), kLabel);
    // Connecting to another port without disconnecting first sends the next label to COM1's file.
    ASSERT_EQ(connect(1, nullptr), PRINTCE_CONNECTED);
    SendLabel();
    disconnect();
    unInit();
    EXPECT_EQ(dir.Read("com1.prn"), kLabel);
}

TEST_F(PrintCEStandInTest, UnusablePortsRefuseTheConnection) {
    const int closedPort = ClosedLocalPort();
    // Each section is unusable in its own way: COM2 names no target, COM3 a missing device, NET a
    // port nothing listens on, COM4 a non-numeric port, COM5 both a file and a device.
    dir.Settings("[COM2]\nSpeed=9600\n[COM3]\nDevice=" + dir.Path() + "missing-tty\n" +
                 "[NET]\nAddress=127.0.0.1:" + std::to_string(closedPort) + "\n" +
                 "[COM4]\nAddress=127.0.0.1:port\n[COM5]\nFile=a\nDevice=b\n");
    Load();
    init();
    // After each refused connect, a send must fail too.
    for (int32_t port : {2, 3, 10, 4, 5, 6, 0, 15, -1}) {
        EXPECT_NE(connect(port, nullptr), PRINTCE_CONNECTED) << port;
        EXPECT_LT(sendArray(reinterpret_cast<const uint8_t*>("x"), 1), 0) << port;
    }
    unInit();
}

TEST_F(PrintCEStandInTest, NothingConnectsBeforeInitOrWithoutSettings) {
    // No settings file has been written for this test.
    Load();
    EXPECT_NE(connect(9, nullptr), PRINTCE_CONNECTED);
    init();
    EXPECT_NE(connect(9, nullptr), PRINTCE_CONNECTED);
    unInit();
}

TEST_F(PrintCEStandInTest, SixteenBitTextBeyondOneByteIsRefused) {
    dir.Settings("[FILE]\nFile=labels.prn\n");
    Load();
    init();
    ASSERT_EQ(connect(9, nullptr), PRINTCE_CONNECTED);
    // Ř does not fit in one byte, so the whole text is refused.
    EXPECT_LT(sendString(reinterpret_cast<const uint16_t*>(u"Ř\r\n")), 0);
    EXPECT_LT(sendString(nullptr), 0);
    EXPECT_LT(sendArray(nullptr, 3), 0);
    disconnect();
    unInit();
    // None of the three refused sends wrote anything.
    EXPECT_EQ(dir.Read("labels.prn"), "");
}

}  // namespace
