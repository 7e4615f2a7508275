/*
 * Names each program form a screen test visits, together with the clicks that bring it up the way
 * a driver reaches it, and checks where a shown form lies. Each case pairs a name with an opener
 * that takes the ScreenForms fixture, an optional designed size, the kind of typing the form takes
 * and, for the calculator, a last flag set to false. WhatIsWrong and WhatCannotBeSeen return the
 * problems they find, joined by "; ", or an empty string. WaitUntilRight repeats such a check
 * while events are processed, until it comes back empty or time runs out. On X11, OuterOnScreen
 * asks the window system for the actual frame.
 */
#include "tests/app/FormCases.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "core/app/Main.h"
#include "core/app/StartPGM.h"
#include "core/app/ZobrazeniFormulare.h"
#include "documents/calculator/VROCalcDialog.h"
#include "documents/calculator/VROCalcForm.h"
#include "documents/cash/PrijemHotForm.h"
#include "documents/list/DokladForm.h"
#include "documents/menu/DetailDoklForm.h"
#include "documents/menu/MenuDokladForm.h"
#include "documents/newdoc/NovyDoklForm.h"
#include "documents/packaging/ObaloveKontoForm.h"
#include "documents/packaging/VraceneObalyForm.h"
#include "exchange/download/FormNactiVesk.h"
#include "exchange/settings/NactiNastavForm.h"
#include "exchange/transfers/PrenosForm.h"
#include "exchange/upload/PosliDataForm.h"
#include "platform/lcl/KeyboardArea.h"
#include "platform/lcl/KeyboardWindows.h"
#include "printing/preview/TiskForm.h"
#include "tests/app/ScreenUnderTest.h"
#include "tests/platform/lcl/ScreenChecks.h"

namespace app_test {
namespace {

// Climbs the parents up to the control's window and returns the nearest scroll area, or null when
// the control is not inside one.
QScrollArea* ScrolledRows(QWidget* control) {
    for (QWidget* p = control->parentWidget(); p != nullptr && !p->isWindow();
         p = p->parentWidget()) {
        if (auto* rows = qobject_cast<QScrollArea*>(p)) return rows;
    }
    return nullptr;
}

// The returned pointer is read after the click, so it is the form that the click brought up.
lcl::TForm* NewDocument(ScreenForms& p, QPushButton* menuButton) {
    p.ShowMainMenu();
    QTest::mouseClick(menuButton, Qt::LeftButton);
    return NovyDoklForm;
}

// The list form is shown directly, without the main menu; the fixture is not used.
lcl::TForm* DocumentMenu(ScreenForms&) {
    ZobrazFormular(*DokladForm);
    QTest::mouseClick(DokladForm->Button1, Qt::LeftButton);
    return MenuDokladForm;
}

// The button and the form are passed as functions, so their globals are read only after the clicks
// before them have run.
lcl::TForm* FromDocumentMenu(ScreenForms& p, QPushButton* (*button)(), lcl::TForm* (*form)()) {
    DocumentMenu(p);
    QTest::mouseClick(button(), Qt::LeftButton);
    return form();
}

lcl::TForm* ConnectionSettings(ScreenForms&) {
    ZobrazFormular(*PrenosForm);
    QTest::mouseClick(PrenosForm->Button3, Qt::LeftButton);
    return NactiNastavForm;
}

}  // namespace

// Runs once per fixture, before any case shows a form.
ScreenForms::ScreenForms() {
    qApp->setAutoSipEnabled(false);
    lcl::KeepWindowsAboveKeyboard();
    lcl::LookAfterKeyboardWindows();
}

// The list is built once, on the first call, and the openers read the form globals when they run.
// A case without a designed size must cover the work area, and only cases whose typing kind is not
// None appear in TypingForms.
const std::vector<FormCase>& AllForms() {
    static const std::vector<FormCase> forms = {
        {"MainMenu",
         [](ScreenForms& p) -> lcl::TForm* {
             p.ShowMainMenu();
             return FrmMainVesk;
         }},
        {"Splash",
         [](ScreenForms&) -> lcl::TForm* {
             fmStartPGM->Show();
             return fmStartPGM;
         }},
        {"DocumentList",
         [](ScreenForms&) -> lcl::TForm* {
             ZobrazFormular(*DokladForm);
             return DokladForm;
         }},
        {"DocumentMenu", DocumentMenu, QSize(240, 320)},
        {"DocumentDetail",
         [](ScreenForms& p) {
             return FromDocumentMenu(
                 p, [] { return MenuDokladForm->Button1; },
                 []() -> lcl::TForm* { return DetailDoklForm; });
         },
         QSize(240, 320)},
        {"DocumentDetailSecondPage",
         [](ScreenForms& p) {
             lcl::TForm* detail = FromDocumentMenu(
                 p, [] { return MenuDokladForm->Button1; },
                 []() -> lcl::TForm* { return DetailDoklForm; });
             detail->findChild<QTabWidget*>("Notebook1")->setCurrentIndex(1);
             return detail;
         },
         QSize(240, 320)},
        {"ReturnedPackaging",
         [](ScreenForms& p) {
             return FromDocumentMenu(
                 p, [] { return MenuDokladForm->Button2; },
                 []() -> lcl::TForm* { return VraceneObalyForm; });
         },
         std::nullopt, Typing::GridCells},
        {"CashReceipt",
         [](ScreenForms& p) {
             return FromDocumentMenu(
                 p, [] { return MenuDokladForm->Button3; },
                 []() -> lcl::TForm* { return PrijemHotForm; });
         },
         std::nullopt, Typing::Fields},
        {"PackagingAccount",
         [](ScreenForms& p) {
             return FromDocumentMenu(
                 p, [] { return MenuDokladForm->Button4; },
                 []() -> lcl::TForm* { return ObaloveKontoForm; });
         }},
        {"DocumentPrintPreview",
         [](ScreenForms& p) {
             dbf::TDbf& doklad = DataModule1->DBDoklad;  // paid, so that there is something
             doklad.Edit();
             doklad.FieldByName("Zaplaceno").SetAsFloat(doklad.FieldByName("Celkem").AsFloat());
             doklad.Post();
             return FromDocumentMenu(
                 p, [] { return MenuDokladForm->Button5; },
                 []() -> lcl::TForm* { return TiskForm; });
         }},
        {"SummaryPrintPreview",
         [](ScreenForms& p) -> lcl::TForm* {
             p.ShowMainMenu();
             QTest::mouseClick(FrmMainVesk->Button5, Qt::LeftButton);
             return TiskForm;
         }},
        {"CashForAnotherDocument",
         [](ScreenForms& p) { return NewDocument(p, FrmMainVesk->Button2); }, std::nullopt,
         Typing::Fields},
        {"CashExpense", [](ScreenForms& p) { return NewDocument(p, FrmMainVesk->Button3); },
         std::nullopt, Typing::Fields},
        {"UniversalPackagingReceipt",
         [](ScreenForms& p) { return NewDocument(p, FrmMainVesk->Button8); }, std::nullopt,
         Typing::Fields},
        {"Transfers",
         [](ScreenForms& p) -> lcl::TForm* {
             p.ShowMainMenu();
             QTest::mouseClick(FrmMainVesk->Button6, Qt::LeftButton);
             return PrenosForm;
         }},
        {"NoteDownload",
         [](ScreenForms&) -> lcl::TForm* {
             ZobrazFormular(*PrenosForm);
             QTest::mouseClick(PrenosForm->Button1, Qt::LeftButton);
             return FormNactiVesk;
         },
         std::nullopt, Typing::Fields},
        {"Upload",
         [](ScreenForms&) -> lcl::TForm* {
             ZobrazFormular(*PrenosForm);
             QTest::mouseClick(PrenosForm->Button2, Qt::LeftButton);
             return PosliDataForm;
         }},
        {"ConnectionSettings", ConnectionSettings, QSize(204, 278), Typing::Fields},
        // After a configuration download the status tells, on three lines, that it was loaded.
        {"ConnectionSettingsAfterDownload",
         [](ScreenForms& p) -> lcl::TForm* {
             // The sample configuration is served before the dialog opens. A failed load is
             // reported through EXPECT, and the dialog is still returned for the layout checks.
             p.Server().ServeSampleConfiguration();
             TNactiNastavForm& dialog = static_cast<TNactiNastavForm&>(*ConnectionSettings(p));
             dialog.Edit1->setText("Zkouska");
             dialog.Edit2->setText("7");
             QTest::mouseClick(dialog.Button1, Qt::LeftButton);
             EXPECT_TRUE(dialog.Label6->text().startsWith("Nastavení bylo načteno."))
                 << dialog.Label6->text().toStdString();
             return &dialog;
         },
         QSize(204, 278), Typing::Fields},
        {"Calculator",
         [](ScreenForms& p) -> lcl::TForm* {
             NewDocument(p, FrmMainVesk->Button2);
             QTest::mouseClick(NovyDoklForm->SpeedButton1, Qt::LeftButton);
             // The calculator's form is reached through the data module after SpeedButton1 of the
             // new-document form is clicked.
             return DataModule1->Kalkulacka->Form();
         },
         QSize(242, 159), Typing::None, false},
    };
    return forms;
}

// A linear search by name; an unknown name throws runtime_error.
const FormCase& Form(const std::string& name) {
    for (const FormCase& c : AllForms()) {
        if (name == c.name) return c;
    }
    throw std::runtime_error("no form " + name);
}

// Returns copies, in catalogue order, of the cases whose typing kind is not None.
std::vector<FormCase> TypingForms() {
    std::vector<FormCase> typing;
    for (const FormCase& c : AllForms()) {
        if (c.typing != Typing::None) typing.push_back(c);
    }
    return typing;
}

// The primary screen's available geometry, without the areas the desktop reserves.
QRect WorkArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QRect OuterOnScreen(const QWidget& window) {
    // The window system keeps the frame as it was last moved or sized, not as the window
    // manager has it since (after it maximises the window, for one): the frame is asked for.
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        window.windowHandle() == nullptr) {
        return window.frameGeometry();
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) return window.frameGeometry();
    xcb_connection_t* connection = x11->connection();
    xcb_window_t outer = static_cast<xcb_window_t>(window.winId());
    // Climbs the X window tree up to the window whose parent is the root, which is the outermost
    // frame. A failed query falls back to Qt's frame geometry.
    while (true) {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, outer), nullptr);
        if (tree == nullptr) return window.frameGeometry();
        // This is decided before the reply is freed, since tree cannot be used after free.
        const bool top = tree->parent == tree->root;
        if (!top) outer = tree->parent;
        std::free(tree);
        if (top) break;
    }
    xcb_get_geometry_reply_t* at =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, outer), nullptr);
    if (at == nullptr) return window.frameGeometry();
    // X geometry excludes the border, so the border is added on both sides: a width of 200 with a
    // border of 1 gives 202. The position is relative to the parent, which here is the root.
    const int border = at->border_width;
    const QRect rect(at->x, at->y, at->width + 2 * border, at->height + 2 * border);
    std::free(at);
    return rect;
}

// The first three checks return at once, so while the window is still coming up WaitUntilRight
// sees one passing reason instead of size errors.
std::string WhatIsWrong(lcl::TForm& form, const FormCase& c) {
    if (!form.isVisible()) return "not shown";
    const QWindow* window = form.windowHandle();
    if (window == nullptr || !window->isExposed()) return "not on the screen yet";
    const QRect outer = OuterOnScreen(form);
    const QRect client = form.geometry();
    const std::optional<ScreenUnderTest> screen = VirtualScreen();
    // A frame equal to the client area counts as not yet framed only when VirtualScreen reports a
    // window manager.
    if (screen && screen->windowManager && outer == client) return "not framed yet";

    std::string wrong;
    auto add = [&wrong](const std::string& what) { wrong += (wrong.empty() ? "" : "; ") + what; };
    const QRect area = WorkArea();
    std::optional<QSize> designSize = c.designSize;
    // On a large work area, the designed size becomes half the area's width and a third of its
    // height, capped at 750x550. For example, 1024x768 gives 512x256, and 1920x1080 gives 750x360.
    if (c.defaultSizeOnALargeScreen && area.width() > 750 && area.height() > 550) {
        designSize = QSize(std::min(area.width() / 2, 750), std::min(area.height() / 3, 550));
    }
    if (!designSize) {
        // Without a designed size, the frame must cover the work area exactly.
        if (outer != area) add("covers " + lcl_test::Text(outer) + ", not " + lcl_test::Text(area));
    } else {
        if (!area.contains(outer)) add("lies at " + lcl_test::Text(outer) + " off the screen");
        // Its designed size as far as the screen allows; taller only for a text that wraps or
        // for rows that would scroll.
        const QSize room = area.size() - (outer.size() - client.size());
        const QSize designed = designSize->boundedTo(room);
        // The width must match exactly; the height may grow from the designed value up to the
        // room.
        if (client.width() != designed.width() || client.height() < designed.height() ||
            client.height() > room.height()) {
            add("sized " + std::to_string(client.width()) + "x" + std::to_string(client.height()) +
                " for the designed " + std::to_string(designed.width()) + "x" +
                std::to_string(designed.height()));
        }
    }
    const std::string unseen = WhatCannotBeSeen(form, std::nullopt);
    if (!unseen.empty()) add(unseen);
    return wrong;
}

// With a keyboard rectangle, controls that meet it are reported, and the check for needless
// scrolling is skipped.
std::string WhatCannotBeSeen(lcl::TForm& form, const std::optional<QRect>& keyboard) {
    std::string wrong;
    auto add = [&wrong](const std::string& what) { wrong += (wrong.empty() ? "" : "; ") + what; };
    const std::vector<QWidget*> controls = lcl_test::VisibleControls(&form);
    if (controls.empty()) add("no control seen");
    // Side by side: the controls outside the scrolling rows and the rows' views. The rows are
    // scrolled back afterwards, so that the check changes nothing a driver sees.
    std::vector<QWidget*> side;
    std::vector<std::pair<QScrollBar*, int>> scrolled;
    for (QWidget* control : controls) {
        if (QScrollArea* rows = ScrolledRows(control)) {
            QScrollBar* bar = rows->verticalScrollBar();
            // Each scroll bar's position is recorded once, before its first scroll.
            if (std::none_of(scrolled.begin(), scrolled.end(),
                             [bar](const auto& s) { return s.first == bar; })) {
                scrolled.emplace_back(bar, bar->value());
            }
            // The driver scrolls to it (to all of it; an edit box alone would bring only its
            // cursor into the view).
            const QRect at(control->mapTo(rows->widget(), QPoint(0, 0)), control->size());
            // Margins of half the size plus one around the centre bring the whole control into
            // view wherever it fits.
            rows->ensureVisible(at.center().x(), at.center().y(), at.width() / 2 + 1,
                                at.height() / 2 + 1);
            // A viewport stands, once, for all its rows in the overlap check, since the rows move
            // inside it.
            if (std::find(side.begin(), side.end(), rows->viewport()) == side.end()) {
                side.push_back(rows->viewport());
            }
        } else {
            side.push_back(control);
        }
        // This is checked after the scroll, so a control in scrolled rows is judged where the
        // driver would see it.
        const std::string hides = lcl_test::WhatHides(control);
        const QRect at(control->mapToGlobal(QPoint(0, 0)), control->size());
        if (!hides.empty()) {
            add(lcl_test::Name(control) + " " + hides);
        } else if (keyboard && at.intersects(*keyboard)) {
            add(lcl_test::Name(control) + " at " + lcl_test::Text(at) +
                " under the keyboard from " + std::to_string(keyboard->top()));
        }
    }
    for (const auto& [bar, value] : scrolled) bar->setValue(value);
    const std::string overlap = lcl_test::Overlap(side);
    if (!overlap.empty()) add("overlap of " + overlap);
    // Rows scroll only while the screen is too short for them.
    if (!keyboard) {
        const int room = WorkArea().height() - (OuterOnScreen(form).height() - form.height());
        for (QScrollArea* rows : form.findChildren<QScrollArea*>()) {
            if (!rows->isVisible() || rows->widget() == nullptr) continue;
            const int hidden = rows->widget()->height() - rows->viewport()->height();
            // Example: a form 300 high, rows hiding 40 px and a room of 360 give 340, which fits,
            // so the scroll is reported.
            if (hidden > 0 && form.height() + hidden <= room) {
                add("rows scroll by " + std::to_string(hidden) + " px though the form has room");
            }
        }
    }
    return wrong;
}

// Polls for up to 20 s, letting events run for up to 20 ms and then sleeping 5 ms between checks.
// It returns the last problems found, which are empty when the check passed.
std::string WaitUntilRight(const std::function<std::string()>& problems) {
    QElapsedTimer clock;
    clock.start();
    std::string last = problems();
    while (!last.empty() && clock.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qSleep(5);
        last = problems();
    }
    return last;
}

std::string CaseName(const FormCase& c) {
    return c.name;
}

}  // namespace app_test
