// The label printer driver with the project's stand-in library.
#include <gtest/gtest.h>

#include "printing/drivers/PrintCE.h"
#include "tests/printing/drivers/ProgramDirectory.h"

namespace {

TEST(StandInLabelTest, LabelReachesTheFileByteForByte) {
    ProgramDirectory dir;
    dir.InstallStandIn("PrintCE.dll");
    // The installed library reads PrintCE.ini and writes the output for the FILE port to the file
    // named there, inside the program directory.
    dir.Write("PrintCE.ini", "[FILE]\nFile=label.prn\n");
    {
        TPrintCE printer(dir.Path() + "PrintCE.dll");
        ASSERT_EQ(printer.GetError(), "");
        // Port 9 is FILE in the PortTiskarny table.
        printer.Port = 9;
        printer.Copies = 2;
        printer.PrintLabel("Příjem hotovosti\r\nČástka: 120,50 Kč\r\nŽluťoučký kůň\r\n");
        EXPECT_EQ(printer.GetError(), "");
    }
    // The header carries height 72 for three lines and copy count 2; the diacritics are stripped
    // before the text reaches the file.
    EXPECT_EQ(dir.Read("label.prn"),
              "! 0 384 200 72 2\r\n"
              "TEXT 7 0 0 0 Prijem hotovosti\r\n"
              "TEXT 7 0 0 24 Castka: 120,50 Kc\r\n"
              "TEXT 7 0 0 48 Zlutoucky kun\r\n"
              "FORM\r\n"
              "PRINT\r\n");
}

TEST(StandInLabelTest, UnconfiguredPortIsReportedAndNothingIsWritten) {
    ProgramDirectory dir;
    dir.InstallStandIn("PrintCE.dll");
    dir.Write("PrintCE.ini", "[FILE]\nFile=label.prn\n");
    TPrintCE printer(dir.Path() + "PrintCE.dll");
    // COM1 has no section in the ini, so connecting fails, the error names the port, and no file
    // is created.
    printer.Port = 1;
    printer.PrintLabel("Text");
    EXPECT_EQ(printer.GetError(), "Nepodařilo se připojit k tiskárně na portu COM1.");
    EXPECT_FALSE(dir.Exists("label.prn"));
}

}  // namespace
