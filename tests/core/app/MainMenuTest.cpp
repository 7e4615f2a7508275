/*
 * Drives the main menu form through the fixture. The tests cover its layout and tab order,
 * navigation with the arrow keys and Enter, the end question and ends requested by the system, and
 * the note label and button states read from the header and document tables. They also cover the
 * action of each button and the company check. Message boxes are answered from replies queued with
 * boxes.Expect. Each test then checks the forms, the log, lcl::Application and the Spusteno.Dat
 * marker in the home directory.
 */
#include "platform/lcl/menus/MainMenu.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <csignal>

#include "core/app/OdeslaneFirmy.h"
#include "tests/core/app/MainMenuFixture.h"

namespace {

using core_test::FileExists;

class MainMenuTest : public core_test::MainMenuFixture {
  protected:
    // Queues one expected end question with the given reply; every end key or Konec press that
    // asks uses one queued entry.
    void ExpectEndQuestion(int answer) {
        boxes.Expect({.Caption = "Ukončení programu",
                      .Text = "Opravu ukončit program?",
                      .Flags = lcl::MB_YESNO | lcl::MB_ICONQUESTION,
                      .Answer = answer});
    }
};

// Covers the captions and the focus chain in the listed order, from Button1 through Button8 placed
// second, down to Button7 "Konec".
TEST_F(MainMenuTest, FormHasItsCaptionLabelsAndButtonsInTabOrder) {
    EXPECT_EQ(FrmMainVesk->Caption(), "Veskodky");
    EXPECT_EQ(FrmMainVesk->Label2->text().toStdString(), "Verze programu: 1.16");
    EXPECT_TRUE(FrmMainVesk->Label1->font().bold());
    EXPECT_FALSE(FrmMainVesk->Label2->isEnabled());
    const std::vector<std::pair<QPushButton*, std::string>> buttons = {
        {FrmMainVesk->Button1, "Přehled dokladů"},
        {FrmMainVesk->Button2, "Příjem hotovosti za jiný doklad"},
        {FrmMainVesk->Button8, "Univerzální příjem obalů"},
        {FrmMainVesk->Button3, "Výdajové platby v hotovosti"},
        {FrmMainVesk->Button4, "Tisk souhrnu vrácených obalů"},
        {FrmMainVesk->Button5, "Tisk veskodky s platbami"},
        {FrmMainVesk->Button6, "Přenosy dat"},
        {FrmMainVesk->Button7, "Konec"},
    };
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i].first->text().toStdString(), buttons[i].second);
        if (i + 1 < buttons.size()) {
            EXPECT_EQ(buttons[i].first->nextInFocusChain(), buttons[i + 1].first)
                << buttons[i].second;
            // The check passes when y is less than the next button's y plus one, so two buttons on
            // the same row also pass. It only requires that no button sits below the next one.
            EXPECT_LT(buttons[i].first->y(), buttons[i + 1].first->y() + 1);
        }
    }
    // Escape reaches Button7 as the cancel button. KeyPreview lets the form see keys such as
    // Insert before the focused button does.
    EXPECT_EQ(FrmMainVesk->CancelButton(), FrmMainVesk->Button7);
    EXPECT_TRUE(FrmMainVesk->KeyPreview);
}

TEST_F(MainMenuTest, WithoutANoteTheLabelSaysSoAndTheNewDocumentButtonsAreEnabled) {
    ShowMainMenu();
    EXPECT_EQ(FrmMainVesk->Label1->text().toStdString(), "Číslo veskodky není uvedeno.");
    EXPECT_FALSE(FrmMainVesk->Button1->isEnabled());
    for (QPushButton* b :
         {FrmMainVesk->Button2, FrmMainVesk->Button3, FrmMainVesk->Button8, FrmMainVesk->Button4,
          FrmMainVesk->Button5, FrmMainVesk->Button6, FrmMainVesk->Button7}) {
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    }
    // Showing the menu records its handle as the last window, which the forward-bringing message
    // later uses.
    EXPECT_EQ(DataModule1->PosledniOkno, FrmMainVesk->Handle());
}

// The second show checks where focus lands after a hide, with Button1 still disabled from the
// first show.
TEST_F(MainMenuTest, FocusGoesToTheSecondButtonWhenTheFirstIsDisabledAtShow) {
    ShowMainMenu();
    FrmMainVesk->Hide();
    ASSERT_FALSE(FrmMainVesk->Button1->isEnabled());
    ShowMainMenu();
    EXPECT_EQ(Focused(), FrmMainVesk->Button2);
}

// The focus order is 2, 8, 3, 4, 5, 6, 7, and disabled Button1 is skipped. Down goes 2 to 8 to 3,
// and Up twice returns to 2. Another Up wraps to 7, and Down from 7 wraps back to 2.
TEST_F(MainMenuTest, UpAndDownMoveAlongTheEnabledButtons) {
    ShowMainMenu();
    FrmMainVesk->SetActiveControl(FrmMainVesk->Button2);
    QTest::keyClick(Focused(), Qt::Key_Down);
    EXPECT_EQ(Focused(), FrmMainVesk->Button8);
    QTest::keyClick(Focused(), Qt::Key_Down);
    EXPECT_EQ(Focused(), FrmMainVesk->Button3);
    QTest::keyClick(Focused(), Qt::Key_Up);
    QTest::keyClick(Focused(), Qt::Key_Up);
    EXPECT_EQ(Focused(), FrmMainVesk->Button2);
    QTest::keyClick(Focused(), Qt::Key_Up);  // "Přehled dokladů" is disabled: round to the end
    EXPECT_EQ(Focused(), FrmMainVesk->Button7);
    QTest::keyClick(Focused(), Qt::Key_Down);
    EXPECT_EQ(Focused(), FrmMainVesk->Button2);
}

// The action key of a handheld sends Enter: on the button the arrows reached, it is a tap.
TEST_F(MainMenuTest, EnterOnTheFocusedButtonTapsIt) {
    ShowMainMenu();
    QTest::keyClick(Focused(), Qt::Key_Up);  // from "Příjem hotovosti ..." round to "Konec"
    ASSERT_EQ(Focused(), FrmMainVesk->Button7);
    ExpectEndQuestion(lcl::IDNO);
    QTest::keyClick(Focused(), Qt::Key_Return);
    // Exactly one box means Enter pressed Button7 once. The No reply leaves the menu shown.
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_TRUE(FrmMainVesk->Visible());
}

// After the arrow keys the focused button is framed: it looks different from the same button
// without the focus.
TEST_F(MainMenuTest, TheButtonTheArrowsReachedIsVisiblyMarked) {
    ShowMainMenu();
    ASSERT_EQ(Focused(), FrmMainVesk->Button2);
    QTest::keyClick(Focused(), Qt::Key_Down);
    ASSERT_EQ(Focused(), FrmMainVesk->Button8);
    // The same button is grabbed focused and unfocused. Grabbing it again after moving back must
    // give the first image, so the marking depends only on focus.
    const QImage focused = FrmMainVesk->Button8->grab().toImage();
    QTest::keyClick(Focused(), Qt::Key_Down);
    ASSERT_EQ(Focused(), FrmMainVesk->Button3);
    const QImage unfocused = FrmMainVesk->Button8->grab().toImage();
    EXPECT_NE(focused, unfocused);
    QTest::keyClick(Focused(), Qt::Key_Up);
    EXPECT_EQ(FrmMainVesk->Button8->grab().toImage(), focused);
}

// All three paths ask once each: Insert, Escape and Konec. The box is owned by the menu. With No,
// the program keeps running and the Spusteno.Dat marker is kept.
TEST_F(MainMenuTest, InsertEscapeAndKonecAskAndNoKeepsTheProgramAndTheMarker) {
    ShowMainMenu();
    for (int i = 0; i < 3; ++i) ExpectEndQuestion(lcl::IDNO);
    QTest::keyClick(Focused(), Qt::Key_Insert);
    QTest::keyClick(Focused(), Qt::Key_Escape);
    FrmMainVesk->Button7->click();
    EXPECT_EQ(boxes.Shown().size(), 3u);
    for (const auto& box : boxes.Shown()) EXPECT_EQ(box.Request.Owner, FrmMainVesk);
    EXPECT_TRUE(FrmMainVesk->Visible());
    EXPECT_FALSE(lcl::Application.Terminated());
    EXPECT_TRUE(FileExists(HomeFile("Spusteno.Dat")));
}

TEST_F(MainMenuTest, YesEndsTheMessageLoopAndDeletesTheMarker) {
    ExpectEndQuestion(lcl::IDYES);
    // Escape is queued with a zero timer so it arrives while Run's loop is running. Run returns
    // only because Yes ends that loop.
    QTimer::singleShot(0, FrmMainVesk, [] { QTest::keyClick(FrmMainVesk, Qt::Key_Escape); });
    lcl::Application.Run();
    EXPECT_TRUE(lcl::Application.Terminated());
    EXPECT_FALSE(FrmMainVesk->Visible());
    EXPECT_FALSE(FileExists(HomeFile("Spusteno.Dat")));
}

TEST_F(MainMenuTest, InsertWithYesEndsTooAndAMissingMarkerIsNoError) {
    ShowMainMenu();
    // The marker is removed before the end. The Yes path must still hide the menu and end the
    // program, with no extra box since only one is queued.
    std::remove(HomeFile("Spusteno.Dat").c_str());
    ExpectEndQuestion(lcl::IDYES);
    QTest::keyClick(Focused(), Qt::Key_Insert);
    EXPECT_FALSE(FrmMainVesk->Visible());
    EXPECT_TRUE(lcl::Application.Terminated());
}

// The system's request to end (a power-off, Ctrl+C) ends the program as "Konec" does, without
// its question: idle, while the question is up (the driver pressed "Konec" just before), and
// while the connection dialog waits modally for a company.
TEST_F(MainMenuTest, TheSystemsRequestToEndClosesWithoutTheQuestionAndDeletesTheMarker) {
    // The request is posted from inside the loop. An empty Shown() proves that no end question was
    // asked.
    QTimer::singleShot(0, FrmMainVesk, [] { lcl::Application.RequestEnd(SIGTERM); });
    lcl::Application.Run();
    EXPECT_TRUE(lcl::Application.Terminated());
    EXPECT_FALSE(FrmMainVesk->Visible());
    EXPECT_FALSE(FileExists(HomeFile("Spusteno.Dat")));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(MainMenuTest, ARequestToEndWhileTheQuestionIsUpEndsTheProgram) {
    ShowMainMenu();
    bool asked = false;
    // The question is up when the request comes; it is dismissed, which answers No.
    const lcl::MessageBoxHandler previous =
        lcl::SetMessageBoxHandler([&](const lcl::MessageBoxRequest& box) {
            asked = box.Text == "Opravu ukončit program?";
            lcl::Application.RequestEnd(SIGTERM);
            return lcl::IDNO;
        });
    FrmMainVesk->Button7->click();
    lcl::SetMessageBoxHandler(previous);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(FrmMainVesk->Visible());
    EXPECT_TRUE(lcl::Application.Terminated());
    EXPECT_FALSE(FileExists(HomeFile("Spusteno.Dat")));
}

TEST_F(MainMenuTest, ARequestToEndWhileTheConnectionDialogWaitsClosesBothAndOpensNoOther) {
    // With no company, Run opens the settings dialog modally. The request comes while that modal
    // loop waits.
    DataModule1->Konfigurace.Pripojeni.Firma.clear();
    int shown = 0;
    NactiNastavForm->OnShow = [&] {
        ++shown;
        QTimer::singleShot(0, NactiNastavForm, [] { lcl::Application.RequestEnd(SIGINT); });
    };
    lcl::Application.Run();
    // A count of one shows the dialog was not reopened by the activation that follows its close
    // during the end.
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(NactiNastavForm->Visible());
    EXPECT_FALSE(FrmMainVesk->Visible());
    EXPECT_TRUE(lcl::Application.Terminated());
    EXPECT_FALSE(FileExists(HomeFile("Spusteno.Dat")));
    EXPECT_NE(Log().find(" - Nacitani ukonceno.\r\n"), std::string::npos) << Log();
}

TEST_F(MainMenuTest, PostedMessageBringsTheFormShownLastForward) {
    ShowMainMenu();
    FrmMainVesk->Button1->setEnabled(true);
    FrmMainVesk->Button1->click();  // the document list over the main menu
    Settle();
    ASSERT_TRUE(DokladForm->Visible());
    EXPECT_EQ(DataModule1->PosledniOkno, DokladForm->Handle());
    FrmMainVesk->activateWindow();
    Settle();
    ASSERT_EQ(QApplication::activeWindow(), FrmMainVesk);
    auto window = winapi::FindWindow("Veskodky");
    ASSERT_TRUE(window.has_value());
    // Posted through the system's message queue, the message is handled only inside the event
    // loop. The test therefore polls for up to five seconds until the document list becomes
    // active.
    ASSERT_TRUE(winapi::PostMessage(*window, kZpravaZobrazOkno, 0, 0));
    QDeadlineTimer deadline(5000);
    while (QApplication::activeWindow() != DokladForm && !deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(QApplication::activeWindow(), DokladForm);
}

TEST_F(MainMenuTest, OtherMessagesAndAnEmptyLastWindowChangeNothing) {
    ShowMainMenu();
    // With a zero handle there is no window to raise. With a hidden form's handle, ZobrazOkno must
    // not show it.
    DataModule1->PosledniOkno = 0;
    FrmMainVesk->ZobrazOkno();
    DataModule1->PosledniOkno = DokladForm->Handle();  // hidden: stays hidden
    FrmMainVesk->ZobrazOkno();
    Settle();
    EXPECT_FALSE(DokladForm->Visible());
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(MainMenuTest, WithZobrazitMenuTheSecondSoftKeyEndsTheProgramLikeKonec) {
    // The menu is rebuilt after ZobrazitMenu is set because the soft-key menu is decided when the
    // form is created. The next test shows that HlavniMenu stays null without the setting.
    delete FrmMainVesk;
    DataModule1->Konfigurace.ZobrazitMenu = true;
    FrmMainVesk = new TFrmMainVesk;
    lcl::Application.SetMainForm(FrmMainVesk);
    ASSERT_NE(FrmMainVesk->HlavniMenu, nullptr);
    ASSERT_EQ(FrmMainVesk->HlavniMenu->ItemCount(), 2);
    EXPECT_EQ(FrmMainVesk->HlavniMenu->Item(0)->text().trimmed().toStdString(), "");
    EXPECT_EQ(FrmMainVesk->HlavniMenu->Item(1)->text().toStdString(), "Konec");
    ShowMainMenu();
    // With the menu, Konec moves to the second soft key and Button7 is hidden.
    EXPECT_FALSE(FrmMainVesk->Button7->isVisible());
    FrmMainVesk->HlavniMenu->Item(0)->trigger();  // does nothing
    ExpectEndQuestion(lcl::IDYES);
    FrmMainVesk->HlavniMenu->Item(1)->trigger();
    EXPECT_FALSE(FrmMainVesk->Visible());
    EXPECT_TRUE(lcl::Application.Terminated());
}

TEST_F(MainMenuTest, WithoutZobrazitMenuThereIsNoSoftKeyMenu) {
    EXPECT_EQ(FrmMainVesk->HlavniMenu, nullptr);
    ShowMainMenu();
    EXPECT_TRUE(FrmMainVesk->Button7->isVisible());
}

// ---- note label and button states, from the tables ----

struct NoteCase {
    // The header row is appended only when Number is set, so std::nullopt means a note with no
    // header at all.
    std::optional<int> Number;  // the header row, if any
    bool Sent;
    int Documents;
    std::string Label;
    bool ListEnabled;
    bool NewDocumentsEnabled;
};

class NoteStateTest : public core_test::MainMenuFixture,
                      public ::testing::WithParamInterface<NoteCase> {
  protected:
    // Appends at most one header row and numbers the documents from 1 up to Documents. The table
    // rows below depend on exactly this content.
    void LoadNote(const NoteCase& note) {
        if (note.Number) {
            dbf::TDbf& header = DataModule1->DBVeskodka;
            header.Append();
            header.FieldByName("Cislo").SetAsInteger(*note.Number);
            header.FieldByName("Odeslano").SetAsBoolean(note.Sent);
            header.Post();
        }
        for (int i = 0; i < note.Documents; ++i) {
            DataModule1->DBDoklad.Append();
            DataModule1->DBDoklad.FieldByName("CisloDokl").SetAsInteger(i + 1);
            DataModule1->DBDoklad.Post();
        }
    }
};

TEST_P(NoteStateTest, LabelAndButtonsFollowTheNote) {
    const NoteCase& note = GetParam();
    LoadNote(note);
    ShowMainMenu();
    EXPECT_EQ(FrmMainVesk->Label1->text().toStdString(), note.Label);
    EXPECT_EQ(FrmMainVesk->Button1->isEnabled(), note.ListEnabled);
    for (QPushButton* b : {FrmMainVesk->Button2, FrmMainVesk->Button3, FrmMainVesk->Button8}) {
        EXPECT_EQ(b->isEnabled(), note.NewDocumentsEnabled) << b->text().toStdString();
    }
    for (QPushButton* b :
         {FrmMainVesk->Button4, FrmMainVesk->Button5, FrmMainVesk->Button6, FrmMainVesk->Button7}) {
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    }
    // The transfers form enables its Button2 only for a note not yet sent. This matches the Sent
    // column of each row.
    FrmMainVesk->Button6->click();
    EXPECT_EQ(PrenosForm->Button2->isEnabled(), !note.Sent);
    EXPECT_TRUE(PrenosForm->Visible());
}

// Row three has header 12345, sent, and two documents: the label and the list are on, but new
// documents are locked. Row four has header 77 and no documents: the list is off while new
// documents stay allowed.
INSTANTIATE_TEST_SUITE_P(
    Notes, NoteStateTest,
    ::testing::Values(NoteCase{std::nullopt, false, 0, "Číslo veskodky není uvedeno.", false, true},
                      NoteCase{12345, false, 2, " Veskodka číslo: 12345", true, true},
                      NoteCase{12345, true, 2, " Veskodka číslo: 12345", true, false},
                      NoteCase{77, false, 0, " Veskodka číslo: 77", false, true}));

// The companies whose files the server acknowledged for the note: while a company of the list
// with documents has none, "Odeslat data" stays offered; once any is acknowledged, new
// documents stay locked, also when the header row was not saved after it.
TEST_F(MainMenuTest, SendingIsOfferedWhileACompanyWithDocumentsIsNotAcknowledged) {
    // Builds a company from its ID and the extension of its sent note. These two fields are what
    // the acknowledgement record matches on.
    auto firma = [](int id, const std::string& pripona) {
        TAdrInfo f;
        f.ID = id;
        f.PriponaOdeslaneVeskodky = pripona;
        return f;
    };
    const std::vector<TAdrInfo> firmy = {firma(1, "XPR"), firma(2, "B2"), firma(3, "C3")};
    DataModule1->Konfigurace.Firmy = firmy;  // company 3 has no document
    dbf::TDbf& header = DataModule1->DBVeskodka;
    header.Append();
    header.FieldByName("Cislo").SetAsInteger(12);
    header.Post();
    dbf::TDbf& documents = DataModule1->DBDoklad;
    // Companies 1 and 2 get documents, with 1 twice, so the list contains company 3 without any
    // document.
    for (int idFirmy : {1, 2, 1}) {
        documents.Append();
        documents.FieldByName("IDFirmy").SetAsInteger(idFirmy);
        documents.Post();
    }
    struct Case {
        const char* what{};
        bool odeslano{};                   // the header's field
        std::vector<TAdrInfo> recorded{};  // acknowledged for note 12
        bool sendOffered{};
    };
    // In the last case company 1 is recorded with extension B2 instead of its own XPR. That entry
    // does not count for company 1, so sending stays offered although both IDs appear.
    const Case cases[] = {
        {"nothing sent", false, {}, true},
        {"loaded as sent", true, {}, false},
        {"the first of two sent", true, {firmy[0]}, true},
        {"the second of two sent", true, {firmy[1]}, true},
        {"the first sent, header not saved", false, {firmy[0]}, true},
        {"both sent", true, {firmy[0], firmy[1]}, false},
        {"both sent, header not saved", false, {firmy[1], firmy[0]}, false},
        {"another extension of company 1 sent", true, {firma(1, "B2"), firmy[1]}, true},
    };
    ShowMainMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        header.Edit();
        header.FieldByName("Odeslano").SetAsBoolean(c.odeslano);
        header.Post();
        // The record is forgotten and rebuilt for each case so that acknowledgements from earlier
        // cases do not carry over.
        ZapomenOdeslaneFirmy(DataModule1->AdresarProgramu);
        TOdeslaneFirmy record(DataModule1->AdresarProgramu, "12");
        for (const TAdrInfo& f : c.recorded) record.Pridej(f);
        // The cursor is parked on record 2. The check at the end shows that counting the documents
        // per company leaves the cursor where it was.
        documents.SetRecNo(2);
        PrenosForm->Hide();

        FrmMainVesk->NastavTlacitka();
        FrmMainVesk->Button6->click();

        EXPECT_EQ(PrenosForm->Button2->isEnabled(), c.sendOffered);
        // New documents are locked once the header says sent or any company is acknowledged. This
        // holds even when the header was not saved as sent.
        const bool locked = c.odeslano || !c.recorded.empty();
        for (QPushButton* b : {FrmMainVesk->Button2, FrmMainVesk->Button3, FrmMainVesk->Button8}) {
            EXPECT_EQ(b->isEnabled(), !locked) << b->text().toStdString();
        }
        EXPECT_EQ(documents.RecNo(), 2);
    }
}

TEST_F(MainMenuTest, LabelAndButtonsAreRefreshedWhenTheMenuIsActivatedAgain) {
    ShowMainMenu();
    ASSERT_FALSE(FrmMainVesk->Button1->isEnabled());
    DataModule1->DBVeskodka.Append();
    DataModule1->DBVeskodka.FieldByName("Cislo").SetAsInteger(42);
    DataModule1->DBVeskodka.FieldByName("Odeslano").SetAsBoolean(true);
    DataModule1->DBVeskodka.Post();
    DataModule1->DBDoklad.Append();
    DataModule1->DBDoklad.Post();
    // Showing and closing another form, then activating the menu again, is what must redo the
    // label and buttons from the changed tables.
    DokladForm->Show();  // a form over the menu, closed again
    Settle();
    DokladForm->Close();
    FrmMainVesk->activateWindow();
    Settle();
    EXPECT_EQ(FrmMainVesk->Label1->text().toStdString(), " Veskodka číslo: 42");
    EXPECT_TRUE(FrmMainVesk->Button1->isEnabled());
    EXPECT_FALSE(FrmMainVesk->Button2->isEnabled());
}

TEST_F(MainMenuTest, ClosedTablesAfterAFailedStartLeaveTheMenuUsable) {
    // Both tables are closed, as after a failed start. Button2 of the transfers form is set to a
    // known state before the transfers form is opened.
    DataModule1->DBVeskodka.Close();
    DataModule1->DBDoklad.Close();
    PrenosForm->Button2->setEnabled(false);
    ShowMainMenu();
    EXPECT_EQ(FrmMainVesk->Label1->text().toStdString(), "Číslo veskodky není uvedeno.");
    EXPECT_FALSE(FrmMainVesk->Button1->isEnabled());
    EXPECT_TRUE(FrmMainVesk->Button2->isEnabled());
    FrmMainVesk->Button6->click();
    EXPECT_FALSE(PrenosForm->Button2->isEnabled());  // left as it was: no field to read
    EXPECT_TRUE(PrenosForm->Visible());
    // No box appears, so the closed tables are read as an empty note without raising an error.
    EXPECT_TRUE(boxes.Shown().empty());
}

// ---- the actions ----

TEST_F(MainMenuTest, NewDocumentButtonsPrepareTheNewDocumentForm) {
    // Type, caption, label and whether the amount field shows, expected for each new-document
    // button.
    struct Case {
        QPushButton* Button{};
        int Type{};
        std::string Caption{};
        std::string Label{};
        bool AmountVisible{};
    };
    const Case cases[] = {
        {FrmMainVesk->Button2, 999, "Příjem hotovosti", "Příjem hotovosti", true},
        {FrmMainVesk->Button3, 998, "Výdaje v hotovosti", "Výdajová hotovostní platba", true},
        {FrmMainVesk->Button8, 997, "Příjem obalů", "Příjem obalů", false},
    };
    ShowMainMenu();
    for (const Case& c : cases) {
        NovyDoklForm->Hide();
        NovyDoklForm->Label12->show();  // the form itself restores them when it closes
        NovyDoklForm->Edit3->show();
        // Label12 and Edit3 are shown again before each click so the hiding that Button8 does can
        // be observed anew.
        c.Button->click();
        Settle();
        EXPECT_EQ(NovyDoklForm->TypNovehoDokladu, c.Type);
        EXPECT_EQ(NovyDoklForm->Caption(), c.Caption);
        EXPECT_EQ(NovyDoklForm->Label1->text().toStdString(), c.Label);
        EXPECT_TRUE(NovyDoklForm->Visible());
        EXPECT_EQ(NovyDoklForm->WindowState(), lcl::TWindowState::wsNormal);
        EXPECT_EQ(NovyDoklForm->Label12->isVisibleTo(NovyDoklForm), c.AmountVisible) << c.Type;
        EXPECT_EQ(NovyDoklForm->Edit3->isVisibleTo(NovyDoklForm), c.AmountVisible) << c.Type;
        // Opening the new-document form makes it the last window, in the normal window state.
        EXPECT_EQ(DataModule1->PosledniOkno, NovyDoklForm->Handle());
    }
}

TEST_F(MainMenuTest, ErrorsOfTheCashAndPackagingReceiptsAreLoggedAndShown) {
    struct Case {
        QPushButton* Button{};
        std::string LogText{};
        std::string Caption{};
    };
    const Case cases[] = {
        {FrmMainVesk->Button2, "Chyba TMainForm.Button2Click: Tabulka je zavrena",
         "Příjem hotovosti"},
        {FrmMainVesk->Button8, "Chyba TMainForm.Button8Click: Tabulka je zavrena", "Příjem obalů"},
    };
    ShowMainMenu();
    // The log entry is expected without diacritics and with the handler name, while the box keeps
    // the original text prefixed with "Chyba: ".
    typeError = "Tabulka je zavřená";
    for (const Case& c : cases) {
        boxes.Expect({.Caption = c.Caption,
                      .Text = "Chyba: Tabulka je zavřená",
                      .Flags = lcl::MB_OK | lcl::MB_ICONEXCLAMATION});
        c.Button->click();
        EXPECT_NE(Log().find(" - " + c.LogText + "\r\n"), std::string::npos) << c.LogText;
        EXPECT_EQ(boxes.Shown().back().Request.Owner, FrmMainVesk);
        // After the error the new-document form stays hidden and the menu stays up.
        EXPECT_FALSE(NovyDoklForm->Visible());
    }
    EXPECT_TRUE(FrmMainVesk->Visible());
}

TEST_F(MainMenuTest, ErrorOfTheCashExpenseGetsTheDefaultReport) {
    ShowMainMenu();
    typeError = "Tabulka je zavřená";
    // Button3 gets the general report, with the program caption and a stop icon. The log check
    // below shows that no Button3Click entry is written.
    boxes.Expect({.Caption = "Veskodky",
                  .Text = "Tabulka je zavřená",
                  .Flags = lcl::MB_OK | lcl::MB_ICONSTOP});
    FrmMainVesk->Button3->click();
    EXPECT_EQ(Log().find("Button3Click"), std::string::npos);
    EXPECT_TRUE(FrmMainVesk->Visible());
}

TEST_F(MainMenuTest, SummaryButtonsLogAndFillThePrintPreview) {
    // The two counts differ so each button can be matched with its own configured copy count.
    DataModule1->Konfigurace.PocetKopiiVracenychObalu = 2;
    DataModule1->Konfigurace.PocetKopiiVeskodky = 3;
    ShowMainMenu();
    FrmMainVesk->Button4->click();
    EXPECT_EQ(printCopies, 2);
    EXPECT_EQ(printSummary, true);
    EXPECT_EQ(printLines, std::vector<std::string>{"obaly"});
    EXPECT_TRUE(TiskForm->Visible());
    EXPECT_NE(Log().find(" - Tisk souhrnu vracenych obalu.\r\n"), std::string::npos);
    // The print form is hidden between the two buttons so that its becoming visible after Button5
    // is a new observation.
    TiskForm->Hide();
    FrmMainVesk->Button5->click();
    EXPECT_EQ(printCopies, 3);
    EXPECT_EQ(printSummary, false);
    EXPECT_EQ(printLines, std::vector<std::string>{"hotovost"});
    EXPECT_TRUE(TiskForm->Visible());
    EXPECT_NE(Log().find(" - Tisk veskodky s platbami.\r\n"), std::string::npos);
}

TEST_F(MainMenuTest, TransfersAndDocumentListOpenOverTheMenu) {
    ShowMainMenu();
    FrmMainVesk->Button6->click();
    EXPECT_TRUE(PrenosForm->Visible());
    EXPECT_EQ(DataModule1->PosledniOkno, PrenosForm->Handle());
    // Button1 is enabled by hand because it is off while there is no header.
    FrmMainVesk->Button1->setEnabled(true);
    FrmMainVesk->Button1->click();
    EXPECT_TRUE(DokladForm->Visible());
    EXPECT_EQ(DataModule1->PosledniOkno, DokladForm->Handle());
}

// ---- the company check ----

TEST_F(MainMenuTest, WithoutACompanyTheSettingsDialogOpensModallyOnShowAndActivation) {
    DataModule1->Konfigurace.Pripojeni.Firma.clear();
    int shown = 0;
    // Each modal show is counted, and the dialog closes itself with a zero timer so that its modal
    // loop returns. The second show also sets a company, so the third activation below must not
    // open it.
    NactiNastavForm->OnShow = [&] {
        ++shown;
        EXPECT_TRUE(NactiNastavForm->InModalLoop());
        if (shown == 2) DataModule1->Konfigurace.Pripojeni.Firma = "Firma";
        QTimer::singleShot(0, NactiNastavForm, [] { NactiNastavForm->Close(); });
    };
    ShowMainMenu();
    Settle();
    EXPECT_GE(shown, 1);
    FrmMainVesk->FormActivate();  // the main menu is activated again, still without company
    Settle();
    EXPECT_EQ(shown, 2);
    FrmMainVesk->FormActivate();  // now a company is set
    Settle();
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(FrmMainVesk->Visible());
}

TEST_F(MainMenuTest, ErrorInTheStartUpBlockStillBringsUpTheMainMenu) {
    delete FrmMainVesk;
    FrmMainVesk = nullptr;
    delete DataModule1;
    DataModule1 = new TDataModule1;
    // This hook throws at one chosen start step. Two boxes are expected: first the notice about
    // the marker left by the first start, then the error box titled for creating the dbf files.
    TDataModule1::PoKrokuSpusteni = [](int step) {
        if (step == 17) throw sysutils::Exception("Soubor DBDoklad.dbf nelze vytvořit");
    };
    boxes
        .Expect({.Caption = "Spouštění programu"})  // the first start left its marker
        .Expect({.Caption = "Vytváření dbf souborů",
                 .Text = "Soubor DBDoklad.dbf nelze vytvořit",
                 .Flags = lcl::MB_OK | lcl::MB_ICONSTOP});
    Start();
    EXPECT_NE(Log().find(" - Chyba TDataModule.Create: Soubor DBDoklad.dbf nelze vytvorit\r\n"),
              std::string::npos);
    DataModule1->Konfigurace.Pripojeni.Firma = "Firma";
    FrmMainVesk = new TFrmMainVesk;
    // Sleeping is turned into a no-op so PoVytvoreni does not wait. The menu must still come up
    // with the empty-note label.
    winapi::SetSleepFunction([](uint32_t) {});
    FrmMainVesk->PoVytvoreni();
    ShowMainMenu();
    EXPECT_TRUE(FrmMainVesk->Visible());
    EXPECT_EQ(FrmMainVesk->Label1->text().toStdString(), "Číslo veskodky není uvedeno.");
}

}  // namespace
