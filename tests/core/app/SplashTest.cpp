/*
 * Checks the start-up splash fmStartPGM, which FrmMainVesk->PoVytvoreni shows while it calls the
 * hook TFrmMainVesk::NahradaVytvoreniIndexu and hides afterwards. The tests replace the tick
 * source and the sleep function, so the minimum display time is checked without real waiting. They
 * sample the splash from inside the hook to see its state while that work runs.
 */
#include <QLabel>
#include <QPixmap>
#include <QWindow>

#include "tests/core/app/MainMenuFixture.h"

namespace {

using SplashFormTest = core_test::MainMenuFixture;

// StartTick seeds the fake clock, RebuildMs is how far the hook moves it, and Sleeps is the exact
// list of waits PoVytvoreni must ask for afterwards.
struct SplashCase {
    uint32_t StartTick;
    uint32_t RebuildMs;
    std::vector<uint32_t> Sleeps;
};

class SplashTest : public core_test::MainMenuFixture,
                   public ::testing::WithParamInterface<SplashCase> {};

// A test clock: the rebuild and the sleep move it on.
TEST_P(SplashTest, SplashStaysAtLeast1000MsAndAsLongAsTheRebuild) {
    uint32_t now = GetParam().StartTick;
    std::vector<uint32_t> sleeps;
    // Both lambdas share now by reference, so only the hook and the sleeps move the clock that the
    // code under test reads.
    winapi::SetTickCountSource([&] { return now; });
    winapi::SetSleepFunction([&](uint32_t ms) {
        EXPECT_TRUE(fmStartPGM->isVisible()) << "the splash is visible while it waits";
        sleeps.push_back(ms);
        now += ms;
    });
    bool visibleDuringRebuild = false;
    TFrmMainVesk::NahradaVytvoreniIndexu = [&] {
        visibleDuringRebuild = fmStartPGM != nullptr && fmStartPGM->isVisible();
        now += GetParam().RebuildMs;
    };
    FrmMainVesk->PoVytvoreni();
    EXPECT_TRUE(visibleDuringRebuild);
    EXPECT_EQ(sleeps, GetParam().Sleeps);
    ASSERT_NE(fmStartPGM, nullptr);
    EXPECT_FALSE(fmStartPGM->isVisible());  // closed, and still there
}

// The waits top the splash time up to 1000 ms: 300 ms gets one 700 ms sleep, 999 ms gets 1 ms, and
// 1000 or 2500 ms get none. 0xFFFFFF00 lies 256 below the uint32 wrap, so a 300 ms rebuild carries
// the tick to 44, and the same 700 ms sleep is still expected.
INSTANTIATE_TEST_SUITE_P(Rebuilds, SplashTest,
                         ::testing::Values(SplashCase{5000, 300, {700}}, SplashCase{5000, 2500, {}},
                                           SplashCase{5000, 1000, {}}, SplashCase{5000, 999, {1}},
                                           SplashCase{0xFFFFFF00u, 300, {700}},
                                           SplashCase{0xFFFFFF00u, 2500, {}}));

// Counts the paints of a window that happen while it is exposed.
class PaintsOnScreen : public QObject {
  public:
    int count = 0;

  protected:
    // Returns false so the paint still reaches the splash; the cast holds because the filter is
    // installed only on the splash widget. Paints made before the native window is exposed are not
    // counted.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const QWindow* window = static_cast<QWidget*>(watched)->windowHandle();
            if (window != nullptr && window->isExposed()) ++count;
        }
        return false;
    }
};

// The splash is on the screen and painted there before the start-up work blocks the program.
TEST_F(SplashFormTest, TheSplashIsExposedAndPaintedBeforeTheRebuildRuns) {
    winapi::SetSleepFunction([](uint32_t) {});
    // The splash is made here, ahead of PoVytvoreni, so the counter watches it from its first
    // paint.
    fmStartPGM = new TfmStartPGM;
    PaintsOnScreen paints;
    fmStartPGM->installEventFilter(&paints);
    bool exposed = false;
    int paintsBefore = 0;
    TFrmMainVesk::NahradaVytvoreniIndexu = [&] {
        exposed = fmStartPGM->windowHandle() != nullptr && fmStartPGM->windowHandle()->isExposed();
        paintsBefore = paints.count;
    };
    FrmMainVesk->PoVytvoreni();
    fmStartPGM->removeEventFilter(&paints);
    EXPECT_TRUE(exposed);
    EXPECT_GE(paintsBefore, 1);
}

TEST_F(SplashFormTest, SplashShowsPictureVersionAndRecordsItsWindow) {
    lcl::HWND recorded = 0;
    winapi::SetSleepFunction([](uint32_t) {});
    // The hook samples PosledniOkno while the splash is up, so the splash's handle must be stored
    // before the rebuild.
    TFrmMainVesk::NahradaVytvoreniIndexu = [&] { recorded = DataModule1->PosledniOkno; };
    FrmMainVesk->PoVytvoreni();
    ASSERT_NE(fmStartPGM, nullptr);
    EXPECT_EQ(recorded, fmStartPGM->Handle());
    EXPECT_EQ(fmStartPGM->Caption(), "Start programu");
    EXPECT_EQ(fmStartPGM->Label1->text().toStdString(), "Veskodky 1.16");
    EXPECT_FALSE(fmStartPGM->Label2->text().isEmpty());
    const QPixmap picture = fmStartPGM->Image1->pixmap();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(220, 184));
    EXPECT_EQ(fmStartPGM->Image1->height(), 184);
}

}  // namespace
