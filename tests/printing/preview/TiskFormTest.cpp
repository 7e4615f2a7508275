// The print preview driven as the driver uses it: prepared by a caller, "Tisk" pressed, boxes
// answered, then the printer libraries' output, the documents and the log read back.
#include <QAction>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/lcl/menus/MainMenu.h"
#include "platform/lcl/updown/UpDown.h"
#include "platform/printers/standin/LinkSettings.h"
#include "printing/preview/TiskForm.h"
#include "tests/printing/preview/StartedProgram.h"

namespace {

using lcl::MB_ICONEXCLAMATION;
using lcl::MB_ICONINFORMATION;
using lcl::MB_ICONQUESTION;
using lcl::MB_ICONSTOP;
using lcl::MB_OK;
using lcl::MB_YESNO;

// The receipt lines as the preview receives them, with diacritics.
const std::vector<std::string> kReceipt = {"Příjem hotovosti", "Částka: 120,50 Kč"};
// kReceipt in CP852, each line ended by CR LF.
const std::string kReceiptCp852 =
    "P\xFD\xA1jem hotovosti\r\n"
    "\xAC\xA0stka: 120,50 K\x9F\r\n";
// The question shown before printing a document that is not yet closed; the answer decides whether
// printing, closing and dating go ahead.
const std::string kQuestion =
    "Vytištěním dojde k uzavření dokladu.\r\nDoklad nebude možné dále upravovat.\r\n"
    "Pokračovat v tisku?";
// The end of every failure box that stops a print.
const std::string kFailureTail =
    "\r\nTisk bude přerušen.\r\nZkontrolujte doklad a podle potřeby vytiskněte znovu.";

class PreviewTest : public print_test::StartedProgram {
  protected:
    // Each test starts with a new preview and the Bluetooth printer setting on; UseLabelStandIn
    // turns that setting off.
    PreviewTest() {
        TiskForm = new TTiskForm;
        Settings().BTPrinter = true;
        // Each box also notes the cursor it was shown under.
        auto responder = lcl::SetMessageBoxHandler(nullptr);
        // The handler returned when nullptr is set is the fixture's responder. The wrapper records
        // the cursor and owner of each box and then forwards to it, so the queued expectations
        // still answer.
        lcl::SetMessageBoxHandler([this, responder](const lcl::MessageBoxRequest& box) {
            boxCursors.push_back(lcl::Screen.Cursor());
            boxOwners.push_back(box.Owner);
            return responder(box);
        });
    }
    ~PreviewTest() override {
        delete TiskForm;
        TiskForm = nullptr;
    }

    // As the document menu prepares a document print.
    void PrepareDocument(int copies, const std::vector<std::string>& lines = kReceipt) {
        // Only a document whose DatTisku still reads 0 is to have its print date written.
        TiskForm->VymazText();
        TiskForm->NastavDotazPredTiskem(kQuestion);
        TiskForm->NastavDatumTisku(Documents().FieldByName("DatTisku").AsFloat() == 0);
        TiskForm->NastavPocetKopii(copies);
        TiskForm->PridejRadky(lines);
        TiskForm->Show();
    }
    // Button1 is the Tisk button.
    void Press() { TiskForm->Button1->click(); }
    // An empty script leaves every fake call at its fallback of 0.
    void UseFake(const std::string& script = "") {
        dir.InstallFake("fake_btprinter", "BTPrinterDLL.dll");
        dir.Script(script);
    }
    // The library from the build writes the printed bytes to printer.out, as set in its ini.
    void UseBluetoothStandIn() {
        dir.InstallStandIn("BTPrinterDLL.dll");
        dir.Write("BTPrinterDLL.ini", "[Printer]\nFile=printer.out\n");
    }
    // Turns the Bluetooth printer off, selects mode 1 with the named printer and the FILE port, so
    // a label ends up in label.prn.
    void UseLabelStandIn(const std::string& printerName = "mz220") {
        Settings().BTPrinter = false;
        Settings().ZpusobTisku = 1;
        Settings().JmenoTiskarny = printerName;
        Settings().BTComPortTiskarny = "FILE";
        dir.InstallStandIn("PrintCE.dll");
        dir.Write("PrintCE.ini", "[FILE]\nFile=label.prn\n");
    }
    std::vector<std::string> PrintedByFake() const {
        std::vector<std::string> printed;
        for (const FakeCall& call : dir.Calls()) {
            // Argument 1 is the hex dump of the printed bytes.
            if (call.name == "BTP_PrintText") printed.push_back(FromHex(call.args.at(1)));
        }
        return printed;
    }
    int CallsOf(const std::string& name) const {
        int count = 0;
        // The comparison adds as 0 or 1.
        for (const FakeCall& call : dir.Calls()) count += call.name == name;
        return count;
    }
    double PrintDate() { return Documents().FieldByName("DatTisku").AsFloat(); }
    void FixClock() {
        // The clock returns noon of a fixed day, date + 0.5, so the stored print date can be
        // compared exactly.
        sysutils::SetClock([] { return sysutils::EncodeDate(2026, 12, 15) + 0.5; });
    }
    std::string LoadError(const std::string& file) const {
        return "Nenalezena DLL knihovna " + dir.Path() + file + ", nebo její součást.";
    }

    std::vector<lcl::TCursor> boxCursors;
    std::vector<const QWidget*> boxOwners;
};

std::vector<std::string> Repeat(const std::vector<std::string>& lines, int times) {
    std::vector<std::string> all;
    for (int i = 0; i < times; ++i) all.insert(all.end(), lines.begin(), lines.end());
    return all;
}

// The document is already closed, so no question box is expected.
TEST_F(PreviewTest, ArrowsTwiceFromOnePrintThreeCopiesInCp852) {
    UseBluetoothStandIn();
    AddDocument(1, {{"Uzavren", 1}});
    PrepareDocument(1);
    EXPECT_EQ(TiskForm->Edit1->text(), "1");
    // Each up arrow adds one, taking 1 to 3, and PocetKopii follows the shown text.
    TiskForm->UpDown1->UpButton()->click();
    TiskForm->UpDown1->UpButton()->click();
    EXPECT_EQ(TiskForm->Edit1->text(), "3");
    EXPECT_EQ(TiskForm->PocetKopii, 3);

    Press();
    // Three copies are the whole receipt written three times, each line in CP852 and ended by CR
    // LF.
    EXPECT_EQ(dir.Read("printer.out"), kReceiptCp852 + kReceiptCp852 + kReceiptCp852);
    EXPECT_TRUE(TiskForm->Visible());  // printing leaves the preview open
    EXPECT_EQ(lcl::Screen.Cursor(), lcl::crDefault);
}

TEST_F(PreviewTest, CopiesShareOnePrintJobWithAPauseBeforeEachLine) {
    struct Case {
        bool btPrinter;
        int mode;
        std::string printerName;
    };
    // The Bluetooth printer setting wins over the mode and the label printer's name.
    const Case cases[] = {{true, 2, "MZ220"}, {false, 0, "mz220"}};
    AddDocument(1, {{"Uzavren", 1}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printerName);
        // The call log and the fake are replaced in each round, so the counts below cover only
        // this case's print.
        std::filesystem::remove(dir.Path() + "fake-calls.txt");
        std::filesystem::remove(dir.Path() + "BTPrinterDLL.dll");
        UseFake();
        Settings().BTPrinter = c.btPrinter;
        Settings().ZpusobTisku = c.mode;
        Settings().JmenoTiskarny = c.printerName;
        PrepareDocument(3);
        Press();

        std::vector<std::string> expected;
        for (const std::string& line : {std::string("P\xFD\xA1jem hotovosti\r\n"),
                                        std::string("\xAC\xA0stka: 120,50 K\x9F\r\n")}) {
            expected.push_back(line);
        }
        EXPECT_EQ(PrintedByFake(), Repeat(expected, 3));
        // One Initialize and one Close across three copies show that the copies share one print
        // job.
        EXPECT_EQ(CallsOf("BTP_Initialize"), 1);
        EXPECT_EQ(CallsOf("BTP_Close"), 1);
        double previous = -1;
        for (const FakeCall& call : dir.Calls()) {
            if (call.name != "BTP_PrintText") continue;
            if (previous >= 0) {
                // Timestamps are in milliseconds; every PrintText after the first, across copy
                // boundaries too, must follow the previous one by at least 49 ms.
                EXPECT_GE(call.ms - previous, 49.0);
            }
            previous = call.ms;
        }
        EXPECT_FALSE(dir.Exists("label.prn"));
    }
}

TEST_F(PreviewTest, Mz220InSmallLettersPrintsOneLabelCarryingTheCopies) {
    // In both modes the lower-case name mz220 prints a single label, with the copy count 3 as the
    // header's last field rather than as repeated lines.
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        std::filesystem::remove(dir.Path() + "label.prn");
        std::filesystem::remove(dir.Path() + "PrintCE.dll");
        UseLabelStandIn("mz220");
        Settings().ZpusobTisku = mode;
        TiskForm->PripravTiskSouhrnu(3, false, kReceipt);
        Press();
        EXPECT_EQ(dir.Read("label.prn"),
                  "! 0 384 200 48 3\r\n"
                  "TEXT 7 0 0 0 Prijem hotovosti\r\n"
                  "TEXT 7 0 0 24 Castka: 120,50 Kc\r\n"
                  "FORM\r\n"
                  "PRINT\r\n");
    }
    EXPECT_TRUE(boxes.Shown().empty());
    // The Bluetooth library is never called on the label path.
    EXPECT_FALSE(dir.Exists("fake-calls.txt"));
}

TEST_F(PreviewTest, OtherLabelPrinterIsRefusedAndNothingIsSent) {
    // Each name differs from the accepted mz220: empty, a different model, or one extra character.
    for (const std::string name : {"", "MZ320", "mz2200"}) {
        SCOPED_TRACE(name);
        std::filesystem::remove(dir.Path() + "PrintCE.dll");
        UseLabelStandIn(name);
        // Every press shows two boxes: the refusal, then the general failure box with an empty
        // cause.
        boxes
            .Expect({"Tisk dokladu.",
                     "Tisk není na systému Win CE podporován.\r\n"
                     "Nechte si od správce nastavit parametr BTPrinter na True.",
                     MB_OK | MB_ICONSTOP})
            .Expect({"Tisk dokladu.", "Při tisku došlo k chybě: " + kFailureTail,
                     MB_OK | MB_ICONSTOP});
        TiskForm->PripravTiskSouhrnu(2, false, kReceipt);
        Press();
        EXPECT_EQ(boxes.Pending(), 0u);
    }
    EXPECT_FALSE(dir.Exists("label.prn"));
    // Three presses log one failure line each; the log has no diacritics, so the search text has
    // none either.
    EXPECT_EQ(LogLinesWith("Pri tisku doslo k chybe:").size(), 3u);
    // Every box was shown under the default cursor and owned by the preview.
    for (lcl::TCursor cursor : boxCursors) EXPECT_EQ(cursor, lcl::crDefault);
    for (const QWidget* owner : boxOwners) EXPECT_EQ(owner, TiskForm);
}

TEST_F(PreviewTest, LabelFailuresNameTheirCause) {
    struct Case {
        bool library;
        std::string port;
        std::vector<std::string> texts;
    };
    // Without the library, the load error box comes first and the general failure follows. With
    // COM1, the library loads but connecting fails, giving one box that names the cause.
    const Case cases[] = {
        {false, "FILE",
         {"Při pokusu o tisk došlo k chybě:\r\n" + LoadError("PrintCE.dll"),
          "Při tisku došlo k chybě: " + kFailureTail}},
        {true, "COM1",
         {"Při tisku došlo k chybě: Nepodařilo se připojit k tiskárně na portu COM1." +
          kFailureTail}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        std::filesystem::remove(dir.Path() + "PrintCE.dll");
        UseLabelStandIn();
        // UseLabelStandIn has just installed the library; removing it keeps the label settings but
        // leaves no library.
        if (!c.library) std::filesystem::remove(dir.Path() + "PrintCE.dll");
        Settings().BTComPortTiskarny = c.port;
        for (const std::string& text : c.texts) {
            boxes.Expect({"Tisk dokladu.", text, MB_OK | MB_ICONSTOP});
        }
        TiskForm->PripravTiskSouhrnu(1, false, kReceipt);
        Press();
        EXPECT_EQ(boxes.Pending(), 0u);
    }
    EXPECT_FALSE(dir.Exists("label.prn"));
    // Only the COM1 case logs the connect failure as the cause.
    EXPECT_EQ(LogLinesWith("Pri tisku doslo k chybe: Nepodarilo se pripojit").size(), 1u);
}

TEST_F(PreviewTest, MissingBluetoothLibraryIsReportedOnceAndTheDocumentStaysClosed) {
    FixClock();
    // Document 7 is not closed, so the question box comes first.
    AddDocument(7);
    PrepareDocument(2);
    const std::string text = "Při tisku došlo k chybě: " + LoadError("BTPrinterDLL.dll");
    // Yes to the question, after which the missing library makes the print fail.
    boxes.Expect({"Tisk dokladu.", kQuestion, MB_YESNO | MB_ICONQUESTION, lcl::IDYES})
        .Expect({"Tisk dokladu.", text, MB_OK | MB_ICONSTOP});
    Press();
    // The log has the box's text as it writes every text: without diacritics.
    EXPECT_EQ(LogLinesWith("Pri tisku doslo k chybe:"),
              std::vector<std::string>{sysutils::WithoutDiacritics(text)});
    EXPECT_EQ(boxOwners.back(), TiskForm);
    // Answering yes closed and dated the document, and the later print failure does not undo that.
    EXPECT_TRUE(Closed(7));
    EXPECT_DOUBLE_EQ(PrintDate(), sysutils::EncodeDate(2026, 12, 15) + 0.5);
}

TEST_F(PreviewTest, NoToTheQuestionLeavesTheDocumentAsItWasAndAsksAgain) {
    UseFake();
    FixClock();
    AddDocument(7);
    PrepareDocument(1);
    // DatTisku is still empty and reads as 0, so the preview is set to write the print date.
    ASSERT_TRUE(TiskForm->ZapsatDatumTisku);

    boxes.Expect({"Tisk dokladu.", kQuestion, MB_YESNO | MB_ICONQUESTION, lcl::IDNO});
    Press();
    // After No, no library call is made at all, so the calls file is never created.
    EXPECT_FALSE(dir.Exists("fake-calls.txt"));
    EXPECT_FALSE(Closed(7));
    EXPECT_TRUE(Documents().FieldByName("DatTisku").IsNull());
    // The per-print state survives a No, so the next press asks again.
    EXPECT_TRUE(TiskForm->ZapsatDatumTisku);

    boxes.Expect({"Tisk dokladu.", kQuestion, MB_YESNO | MB_ICONQUESTION, lcl::IDYES});
    Press();
    EXPECT_EQ(PrintedByFake().size(), kReceipt.size());
    EXPECT_TRUE(Closed(7));
    EXPECT_DOUBLE_EQ(PrintDate(), sysutils::EncodeDate(2026, 12, 15) + 0.5);
    // The press ends the per-print state: a further press prints without asking or dating.
    EXPECT_FALSE(TiskForm->ZapsatDatumTisku);
    EXPECT_EQ(TiskForm->DotazPredTiskem, "");
    // A later clock shows that the third press does not overwrite the stored date.
    sysutils::SetClock([] { return sysutils::EncodeDate(2027, 1, 2); });
    Press();
    // The third press still prints the receipt once more.
    EXPECT_EQ(PrintedByFake().size(), 2 * kReceipt.size());
    EXPECT_DOUBLE_EQ(PrintDate(), sysutils::EncodeDate(2026, 12, 15) + 0.5);
}

TEST_F(PreviewTest, ClosedDocumentPrintsWithoutAsking) {
    UseFake();
    // A closed document prints without the question box.
    AddDocument(7, {{"Uzavren", 1}});
    PrepareDocument(1);
    Press();
    EXPECT_EQ(PrintedByFake().size(), kReceipt.size());
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(PreviewTest, SummaryClosesEveryDocumentFirstWhenTheSettingAsks) {
    struct Case {
        bool closeAll;
        std::vector<int> closed;  // documents 1 to 3
        bool box;
    };
    // With the close-all setting and some document open, an info box appears and every document is
    // closed. With all already closed, no box appears. Without the setting, the documents stay as
    // they were.
    const Case cases[] = {
        {true, {1, 0, 1}, true}, {true, {1, 1, 1}, false}, {false, {0, 0, 1}, false}};
    UseFake();
    for (const Case& c : cases) {
        while (!Documents().IsEmpty()) Documents().Delete();
        for (int i = 0; i < 3; ++i) AddDocument(i + 1, {{"Uzavren", c.closed[i]}});
        // The current record is document 3, and it must still be current after printing.
        GoToDocument(3);
        Settings().UzavritPredTiskemVsechnyDoklady = c.closeAll;
        if (c.box) {
            boxes.Expect({"Tisk souhrnu dokladů.", "Všechny doklady budou uzavřeny.",
                          MB_OK | MB_ICONINFORMATION});
        }
        const size_t printedBefore = PrintedByFake().size();
        TiskForm->PripravTiskSouhrnu(1, true, {"Souhrn"});
        Press();
        EXPECT_EQ(boxes.Pending(), 0u);
        // Closing every document does not leave the current record moved away from document 3.
        EXPECT_EQ(Documents().FieldByName("CisloDokl").AsInteger(), 3);
        // Each round prints one summary line.
        EXPECT_EQ(PrintedByFake().size(), printedBefore + 1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Closed(i + 1), c.closeAll || c.closed[i] == 1) << i + 1;
        }
    }
}

TEST_F(PreviewTest, SummaryLeftWithBackLeavesNoCloseAllForTheNextDocument) {
    UseFake();
    Settings().UzavritPredTiskemVsechnyDoklady = true;
    AddDocument(1);
    AddDocument(2);
    TiskForm->PripravTiskSouhrnu(1, true, {"Souhrn"});
    TiskForm->Show();
    // Button2 hides the preview and clears the summary flag.
    TiskForm->Button2->click();
    EXPECT_FALSE(TiskForm->Visible());
    EXPECT_FALSE(TiskForm->TiskSouhrnu);
    EXPECT_EQ(LogLinesWith("Tisk ukoncen.").size(), 1u);

    GoToDocument(2);
    PrepareDocument(1);
    boxes.Expect({"Tisk dokladu.", kQuestion, MB_YESNO | MB_ICONQUESTION, lcl::IDYES});
    Press();
    // Only document 2 is closed: with the summary flag cleared, close-all is not applied even
    // though the setting is on.
    EXPECT_FALSE(Closed(1));
    EXPECT_TRUE(Closed(2));
}

TEST_F(PreviewTest, PrinterAnsweringConnectedStopsTheCopies) {
    // The first PrintText answers 0 and every later one answers 6, which stops printing after the
    // first copy's two lines. The failure box carries no cause and nothing is logged.
    UseFake("BTP_PrintText 0 6\n");
    AddDocument(1, {{"Uzavren", 1}});
    PrepareDocument(3);
    boxes.Expect(
        {"Tisk dokladu.", "Při tisku došlo k chybě: " + kFailureTail, MB_OK | MB_ICONSTOP});
    Press();
    EXPECT_EQ(PrintedByFake().size(), kReceipt.size());  // the first copy only
    EXPECT_EQ(boxOwners, std::vector<const QWidget*>{TiskForm});
    EXPECT_TRUE(LogLinesWith("Pri tisku").empty());
    EXPECT_EQ(lcl::Screen.Cursor(), lcl::crDefault);
}

TEST_F(PreviewTest, PrinterErrorIsLoggedAndShownWithoutOwnerAndStopsTheCopies) {
    // An answer of 5 on the second line instead gives a library error message. It is logged with
    // the method name and shown without an owner, and BTP_Close is still called once.
    UseFake("BTP_PrintText 0 5\n");
    AddDocument(1, {{"Uzavren", 1}});
    PrepareDocument(3);
    const std::string message = "BTPrinter last error: Not connected to printer v PrinterText( "
                                "StringList )";
    boxes.Expect({"Tisk", "Vytiskni: " + message, MB_OK | MB_ICONEXCLAMATION});
    Press();
    EXPECT_EQ(PrintedByFake().size(), 2u);
    EXPECT_EQ(LogLinesWith("Chyba TTiskForm"),
              std::vector<std::string>{"Chyba TTiskForm.Vytiskni 1: " + message});
    EXPECT_EQ(boxOwners, std::vector<const QWidget*>{nullptr});
    EXPECT_EQ(boxCursors, std::vector<lcl::TCursor>{lcl::crDefault});
    EXPECT_EQ(CallsOf("BTP_Close"), 1);
}

// A TCP port on 127.0.0.1: one nobody listens on, or one whose listener never accepts and
// whose queue is full, so that a further connection stalls.
class LocalPort {
  public:
    // The zeroed port lets the system pick a free port on loopback, which getsockname then reads
    // back.
    explicit LocalPort(bool stalling) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // To refuse, the socket is closed right after binding, leaving the port with no listener.
        if (!stalling) {
            ::close(listener_);
            listener_ = -1;
            return;
        }
        // A listener with backlog 0 never accepts, and three non-blocking fillers take up its
        // queue without waiting.
        EXPECT_EQ(::listen(listener_, 0), 0);
        for (int& filler : fillers_) {
            filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
    }
    ~LocalPort() {
        for (int filler : fillers_) ::close(filler);
        if (listener_ >= 0) ::close(listener_);
    }
    LocalPort(const LocalPort&) = delete;
    LocalPort& operator=(const LocalPort&) = delete;
    int Port() const { return port_; }

  private:
    int listener_ = -1;
    int port_ = 0;
    // Fillers stay -1 when the port only refuses; closing -1 has no effect.
    int fillers_[3] = {-1, -1, -1};
};

TEST_F(PreviewTest, PrinterThatRefusesOrStallsIsReportedWithinTheDriversLimit) {
    for (bool stalling : {false, true}) {
        SCOPED_TRACE(stalling ? "stalls" : "refuses");
        LocalPort printer(stalling);
        // A fresh copy of the library and its ini are used in each round.
        std::filesystem::remove(dir.Path() + "BTPrinterDLL.dll");
        dir.InstallStandIn("BTPrinterDLL.dll");
        // The ini points the library at the local port with a 300 ms timeout.
        dir.Write("BTPrinterDLL.ini", "[Printer]\nAddress=127.0.0.1:" +
                                          std::to_string(printer.Port()) + "\nTimeout=300\n");
        AddDocument(1, {{"Uzavren", 1}});
        PrepareDocument(2);
        boxes.Expect({"Tisk",
                      "Vytiskni: BTPrinter last error: Not connected to printer v PrinterText( "
                      "StringList )",
                      MB_OK | MB_ICONEXCLAMATION});
        QElapsedTimer clock;
        clock.start();
        Press();
        // The 300 ms of the settings, with room for a loaded machine; never the library's default.
        EXPECT_LT(clock.elapsed(), printers::LinkSettings{}.timeoutMs);
        EXPECT_EQ(boxes.Pending(), 0u);
        EXPECT_EQ(lcl::Screen.Cursor(), lcl::crDefault);
    }
    // Each round logs one error line.
    EXPECT_EQ(LogLinesWith("Chyba TTiskForm.Vytiskni 1:").size(), 2u);
}

TEST_F(PreviewTest, CopyCountShownIsTheCountPrinted) {
    UseFake();
    AddDocument(1, {{"Uzavren", 1}});
    // Pairs of copies asked and copies printed: 0 and -4 both become 1.
    const std::pair<int, int> cases[] = {{0, 1}, {-4, 1}, {2, 2}, {1, 1}};
    for (const auto& [asked, printed] : cases) {
        SCOPED_TRACE(asked);
        std::filesystem::remove(dir.Path() + "fake-calls.txt");
        PrepareDocument(asked);
        EXPECT_EQ(TiskForm->Edit1->text(), QString::number(printed));
        Press();
        // The printed line count is the copies times the two receipt lines.
        EXPECT_EQ(PrintedByFake().size(), printed * kReceipt.size());
    }
    // Typing into the count does not change it; the arrows do, never below 1.
    QTest::keyClicks(TiskForm->Edit1, "7");
    EXPECT_EQ(TiskForm->Edit1->text(), "1");
    TiskForm->UpDown1->DownButton()->click();
    EXPECT_EQ(TiskForm->Edit1->text(), "1");
    EXPECT_EQ(TiskForm->PocetKopii, 1);
}

TEST_F(PreviewTest, InsertKeyClosesAndEndsThePerPrintState) {
    AddDocument(1);
    PrepareDocument(1);
    // The summary flag is set so the check can show that Insert clears it as well.
    TiskForm->NastavTiskSouhrnu(true);
    // Pending events are processed before the key is sent to Memo1.
    QApplication::processEvents();
    QTest::keyClick(TiskForm->Memo1, Qt::Key_Insert);
    EXPECT_FALSE(TiskForm->Visible());
    EXPECT_FALSE(TiskForm->ZapsatDatumTisku);
    EXPECT_FALSE(TiskForm->TiskSouhrnu);
    EXPECT_EQ(TiskForm->DotazPredTiskem, "");
    EXPECT_EQ(LogLinesWith("Tisk ukoncen.").size(), 1u);
    // Leaving with Insert does not close the document.
    EXPECT_FALSE(Closed(1));
}

TEST_F(PreviewTest, MemoHoldsOneLinePerPrintedLine) {
    UseFake();
    AddDocument(1, {{"Uzavren", 1}});
    // The line holding CR LF becomes two lines and the empty line stays, giving four memo lines
    // and four printed lines.
    TiskForm->PripravTiskSouhrnu(1, false, {"A", "", "B\r\nC"});
    EXPECT_EQ(TiskForm->Memo1->toPlainText(), "A\n\nB\nC");
    EXPECT_TRUE(TiskForm->Memo1->isReadOnly());
    EXPECT_TRUE(TiskForm->Memo1->font().fixedPitch());
    Press();
    EXPECT_EQ(PrintedByFake(), (std::vector<std::string>{"A\r\n", "\r\n", "B\r\n", "C\r\n"}));
}

// A cash document's note whose wrapped line ends exactly at a lone line feed: the empty line
// that follows it is in the preview, on the Bluetooth printer and on the label alike.
TEST_F(PreviewTest, AWrappedLineEndingInALoneLineFeedKeepsItsEmptyLineEverywhere) {
    struct Case {
        int width;
        std::string note;
        std::vector<std::string> preview, cp852, label;  // the note's lines
    };
    const Case cases[] = {
        {28,
         "Zboží převzal zákazník\nbez výhrad",
         {"Zboží převzal zákazník", "", "bez výhrad"},
         {"Zbo\xA7\xA1 p\xFD" "evzal z\xA0kazn\xA1k", "", "bez v\xEChrad"},
         {"Zbozi prevzal zakaznik", "", "bez vyhrad"}},
        // the long word "a\n" is cut after each byte; its last piece is the line feed
        {1, "a\nb", {"a", "", "", "", "b"}, {"a", "", "", "", "b"}, {"a", "", "", "", "b"}},
    };
    AddDocument(1, {{"TypDokladu", 993}, {"Zaplaceno", 50}, {"Uzavren", 1}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // Each case sets its own note and line width before the document text is built.
        Settings().PoznamkaDoklad = c.note;
        DataModule1->DelkaRadku = c.width;
        std::vector<std::string> text;
        DataModule1->TextDokladu(text);
        PrepareDocument(1, text);

        // The note follows the due-date line and one empty line.
        const std::vector<std::string> shown = TiskForm->Radky();
        const auto date = std::find_if(shown.begin(), shown.end(), [](const std::string& l) {
            return l.rfind("Datum splatn.", 0) == 0;
        });
        ASSERT_NE(date, shown.end());
        // The note's first line sits two lines after the due-date line: the due-date line itself,
        // then the empty line.
        const size_t first = static_cast<size_t>(date - shown.begin()) + 2;
        ASSERT_LE(first + c.preview.size(), shown.size());
        EXPECT_EQ(std::vector<std::string>(shown.begin() + first,
                                           shown.begin() + first + c.preview.size()),
                  c.preview);
        QStringList memo;
        for (const std::string& line : shown) memo << QString::fromStdString(line);
        // The memo shows exactly the preview lines, joined by newlines.
        EXPECT_EQ(TiskForm->Memo1->toPlainText(), memo.join('\n'));

        std::filesystem::remove(dir.Path() + "fake-calls.txt");
        std::filesystem::remove(dir.Path() + "BTPrinterDLL.dll");
        UseFake();
        Settings().BTPrinter = true;
        Press();
        const std::vector<std::string> printed = PrintedByFake();
        // There is one PrintText per shown line.
        ASSERT_EQ(printed.size(), shown.size());
        for (size_t i = 0; i < c.cp852.size(); ++i) {
            EXPECT_EQ(printed[first + i], c.cp852[i] + "\r\n") << i;
        }

        std::filesystem::remove(dir.Path() + "label.prn");
        std::filesystem::remove(dir.Path() + "PrintCE.dll");
        UseLabelStandIn();
        // The same text is prepared again for the label printer.
        PrepareDocument(1, text);
        Press();
        std::string expected;
        for (size_t i = 0; i < c.label.size(); ++i) {
            expected += "TEXT 7 0 0 " + std::to_string(24 * (first + i)) + " " + c.label[i] +
                        "\r\n";
        }
        const std::string label = dir.Read("label.prn");
        // The header carries height 24 per shown line and copy count 1.
        EXPECT_EQ(label.rfind("! 0 384 200 " + std::to_string(24 * shown.size()) + " 1\r\n", 0),
                  0u)
            << label;
        EXPECT_NE(label.find(expected), std::string::npos) << label;
        // The preview is closed before the next case.
        TiskForm->Close();
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(PreviewTest, MemoShownBeforeAnyTextIsFixedPitch) {
    // The memo is fixed-pitch even when the preview is shown with no text.
    TiskForm->Show();
    QApplication::processEvents();
    EXPECT_TRUE(TiskForm->Memo1->font().fixedPitch());
    EXPECT_EQ(TiskForm->Memo1->font().styleHint(), QFont::TypeWriter);
}

}  // namespace

namespace {

TEST_F(PreviewTest, SoftKeysPrintAndGoBack) {
    // The preview is built again after the setting changes, and the new form has the two-item
    // menu.
    delete TiskForm;
    Settings().ZobrazitMenu = true;
    TiskForm = new TTiskForm;
    ASSERT_NE(TiskForm->HlavniMenu, nullptr);
    ASSERT_EQ(TiskForm->HlavniMenu->ItemCount(), 2);
    EXPECT_EQ(TiskForm->HlavniMenu->Item(0)->text(), "Tisk");
    EXPECT_EQ(TiskForm->HlavniMenu->Item(1)->text(), "Zpět");
    UseFake();
    AddDocument(1, {{"Uzavren", 1}});
    PrepareDocument(1);
    // With the menu shown, Button1 is hidden and menu item 0 prints instead.
    EXPECT_FALSE(TiskForm->Button1->isVisible());
    TiskForm->HlavniMenu->Item(0)->trigger();
    EXPECT_EQ(PrintedByFake().size(), kReceipt.size());
    TiskForm->HlavniMenu->Item(1)->trigger();
    EXPECT_FALSE(TiskForm->Visible());
}

}  // namespace
