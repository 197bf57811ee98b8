// The passes panel ("Preleti") of the ISS from the shipped elements, a day
// after their epoch: the rows are the passes of the next three days (a pass
// under way with its real start), a click on a row sets the clock to that
// pass's highest point and leaves the rows where they were, and the panel
// says so when no satellite is chosen or none passes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "app/app.h"
#include "app_support.h"
#include "astro/astro.h"
#include "astro/constants.h"
#include "batch_helpers.h"

namespace {

const std::string kF3 = "\xff" "=";

// The program started on 21 Jan 2018, 20:00 at the shipped site, at an
// interface scale.
struct Started {
    apptest::TempDir user;
    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    AppState& s = *state;
    Started(int32_t width, int32_t height, int32_t scale) {
        s.dataDir = std::string(VIZURA_SOURCE_DIR) + "/dataSk/";
        s.userDir = user.dir();
        s.platform.desktopWidth = width;
        s.platform.desktopHeight = height;
        s.platform.today = "01-21-2018";
        s.uiScaleOption = scale;
        openPlatform(s.platform, Backend::Headless);
        startUp(s);
        runOnePass(s);
    }
    // A left click on a cell of the interface's grid (the pointer in screen
    // pixels at the scale), then the button let go.
    void click(int32_t row, int32_t column) {
        const int32_t k = s.uiScale;
        s.platform.mouseX = k * (8 * (column - 1) + 3);
        s.platform.mouseY = k * (14 * (row - 1) + 5);
        s.platform.mouseButtons = 1;
        runOnePass(s);
        s.platform.mouseButtons = 0;
        runOnePass(s);
    }
    void find(const std::string& name) {
        s.platform.pendingKeys.push_back(kF3);
        s.platform.pendingLines.push_back(name);
        runOnePass(s);
    }
    // "Rozne", then its row "Preleti".
    void openFromMenu() {
        const int32_t column = s.menuBase + 45;
        s.platform.mouseX = s.uiScale * (8 * (column - 1) + 3);
        s.platform.mouseY = s.uiScale * (14 + 5);
        runOnePass(s);
        click(2, column);
        click(13, column);
    }
    GeodeticSite site() const {
        return {s.site.latitude, double(s.site.longitudeHours) * 15 * DEG_TO_RAD, s.site.siteHeight / 1000.0};
    }
};

constexpr double kSecond = 1.0 / 86400;

}  // namespace

TEST(Passes, IssRowsAndAClickSetsTheClockAtScale2) {
    Started run(2560, 1440, 2);
    AppState& s = run.s;
    ASSERT_EQ(s.uiScale, 2);
    run.find("ISS");
    ASSERT_EQ(s.picked.kind, PickKind::Satellite);
    run.openFromMenu();
    ASSERT_TRUE(s.passList.shown);

    // The rows against a search from the clock's instant: the same passes,
    // in the same order, over three days.
    const double jd = s.time.jdUT;
    const std::vector<SatellitePass> expected =
        findPasses(s.satellites.models[size_t(s.picked.index)], run.site(), jd, 3.0);
    const std::vector<SatellitePass> rows = s.passList.passes;
    ASSERT_GT(expected.size(), 10u);  // the ISS passes a few times a day
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        // A pass under way at the clock's instant shows when it began.
        if (expected[i].riseJd > jd) {
            EXPECT_NEAR(rows[i].riseJd, expected[i].riseJd, kSecond) << i;
        }
        EXPECT_NEAR(rows[i].setJd, expected[i].setJd, kSecond) << i;
        EXPECT_NEAR(rows[i].culminationJd, expected[i].culminationJd, kSecond) << i;
        EXPECT_NEAR(rows[i].maxAltitude, expected[i].maxAltitude, 1e-4) << i;
        EXPECT_EQ(rows[i].visible, expected[i].visible) << i;
    }

    // A click on the last row and then the third, each held over two passes
    // as a slow hand holds it: the clock stands at that pass's highest point
    // (to the second) and the rows stay as they were.
    const int32_t column = uiWidth(s) / 8 - 40;
    for (const size_t i : {rows.size() - 1, size_t(2)}) {
        const int32_t row = 11 + int32_t(i);
        s.platform.mouseX = 2 * (8 * (column - 1) + 3);
        s.platform.mouseY = 2 * (14 * (row - 1) + 5);
        s.platform.mouseButtons = 1;
        runOnePass(s);
        runOnePass(s);
        s.platform.mouseButtons = 0;
        runOnePass(s);
        EXPECT_NEAR(s.time.jdUT, rows[i].culminationJd, 0.6 * kSecond) << i;
        ASSERT_EQ(s.passList.passes.size(), rows.size()) << i;
        EXPECT_EQ(s.passList.passes.front().riseJd, rows.front().riseJd) << i;
        EXPECT_TRUE(s.objectMarked);
    }
    EXPECT_EQ(s.clock.shown.day, 21);  // the third pass of the evening, in the zone's time
    EXPECT_EQ(s.site.zoneOffset, 1);
    EXPECT_EQ(s.clock.shown.hour * 60 + s.clock.shown.minute,
              int(std::floor(std::fmod((rows[2].culminationJd - 0.5) * 24 + 1, 24) * 60)));

    // Esc closes the panel and the program goes on.
    s.platform.pendingKeys.push_back("\x1b");
    runOnePass(s);
    EXPECT_FALSE(s.passList.shown);
    EXPECT_FALSE(s.programEnded);

    // Opened again from "Rozne" with the clock in the middle of that pass:
    // its row comes first and shows when it began.
    run.openFromMenu();
    ASSERT_TRUE(s.passList.shown);
    ASSERT_FALSE(s.passList.passes.empty());
    EXPECT_NEAR(s.passList.passes.front().riseJd, rows[2].riseJd, kSecond);
    EXPECT_NEAR(s.passList.passes.front().setJd, rows[2].setJd, kSecond);
}

TEST(Passes, NoSatelliteChosenTheInfoBoxButtonAndNoPasses) {
    Started run(1280, 800, 1);
    AppState& s = run.s;
    run.openFromMenu();
    ASSERT_TRUE(s.passList.shown);
    EXPECT_EQ(s.passList.satellite, -1);
    // Marked letters read back as '?' (their accents cover the glyph).
    const int32_t column = uiWidth(s) / 8 - 62;
    EXPECT_EQ(apptest::textAt(s.raster, 9, column, 29), "?iadna dru?ica nie je vybran?");
    s.platform.pendingKeys.push_back("\x1b");
    runOnePass(s);
    ASSERT_FALSE(s.passList.shown);

    // The ISS found: the button at the start of its box's last line opens
    // the panel in the box's place.
    run.find("ISS");
    ASSERT_TRUE(s.infoBoxShown);
    const LabelBox box = infoBoxArea(s);
    const int32_t lastRow = (uiHeight(s) / 2 - box.bottom) / 14;
    const int32_t firstColumn = (box.left + 1 + uiWidth(s) / 2) / 8 + 1;
    run.click(lastRow, firstColumn + 3);
    ASSERT_TRUE(s.passList.shown);
    EXPECT_FALSE(s.infoBoxShown);
    EXPECT_GT(s.passList.passes.size(), 10u);

    // The site moved to 85 degrees north, beyond the reach of its orbit:
    // no pass.
    s.site.latitude = float(85 * DEG_TO_RAD);
    s.platform.pendingKeys.push_back("+");  // any event: the next frame takes the site
    runOnePass(s);
    EXPECT_TRUE(s.passList.shown);
    EXPECT_GE(s.passList.satellite, 0);
    EXPECT_TRUE(s.passList.passes.empty());
    EXPECT_EQ(apptest::textAt(s.raster, 11, column, 22), "Za 3 dni ?iadny prelet");
}
