// Clicks on open panels and submenus, end to end through vizura-batch at
// 1920×1080 (menu bar at column 71; bar row 2 is y 19, text row r is y 14r − 9).
#include <gtest/gtest.h>

#include <string>

#include "tests/batch_helpers.h"

namespace {

// A click as a user makes it: press, a pass, release, a pass.
std::string click(int x, int y) {
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    return "mouse " + at + " 1\npass\nmouse " + at + "\npass\n";
}

const std::string kStart = "today 2026-12-24\npass\n";
const std::string kWatch = "print centreRa centreDec viewKind zoomLevel viewAzimuth viewAltitude framesDrawn\n";

}  // namespace

TEST(BatchPanels, ClickOnAnOpenPanelThatMatchesNoRuleDoesNothing) {
    struct Case {
        const char* name;
        std::string open;  // opens the panel and leaves the pointer off it
        int x, y;          // a spot on the panel that none of its rules takes
        const char* shown;
    };
    const Case cases[] = {
        // "Miesta"; the spot is between the title and the first site.
        {"site list", click(996, 19), 588, 231, "siteListShown"},
        // "Rozne" → "Objekt"; the spot is the word "Degrees".
        {"object input", click(916, 19) + "mouse 916 19\npass\n" + click(916, 89), 452, 103,
         "objectInputShown"},
        // "Rozne" → "Met. roje"; the spot is on the title row, left of the close box.
        {"shower list", click(916, 19) + "mouse 916 19\npass\n" + click(916, 47), 796, 75,
         "showerListShown"},
        // Whole-sky disc ("Vizura") with comets ("Zobraz" → "Komety"): the list's heading.
        {"comet list", click(564, 19) + click(651, 19) + "mouse 651 19\npass\n" + click(651, 159), 156, 47,
         "showComets"},
        // "Tabulka": below the Moon and Sun tables.
        {"tables panel", click(1092, 19), 200, 900, "tablesPanelShown"},
    };
    for (const Case& c : cases) {
        const BatchResult r = runBatch(kStart + c.open + "mouse 1200 700\npass\n" + kWatch +
                                       click(c.x, c.y) + kWatch + "print " + c.shown + "\n");
        ASSERT_EQ(r.status, 0) << c.name << r.err;
        EXPECT_EQ(value(r.out, c.shown), "1") << c.name << " did not open";
        for (const char* f : {"centreRa", "centreDec", "viewKind", "zoomLevel", "viewAzimuth", "viewAltitude",
                              "framesDrawn"})
            EXPECT_EQ(value(r.out, f, 0), value(r.out, f, 1)) << c.name << ": " << f;
    }

    // With the clock running the panel's rules are off, but the sky behind
    // still does not take the click.
    const BatchResult r = runBatch(kStart + click(996, 19) + click(828, 19) + "mouse 1200 700\npass\n" +
                                   kWatch + click(588, 231) + kWatch + "print clockRunning\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(value(r.out, "clockRunning"), "1");
    for (const char* f : {"viewKind", "viewAzimuth", "viewAltitude"})  // the centre follows the clock
        EXPECT_EQ(value(r.out, f, 0), value(r.out, f, 1)) << f;

    // A click on the sky beside the panel still re-centres it.
    const BatchResult beside = runBatch(kStart + click(996, 19) + kWatch + click(1500, 700) + kWatch);
    ASSERT_EQ(beside.status, 0) << beside.err;
    EXPECT_NE(value(beside.out, "centreRa", 0), value(beside.out, "centreRa", 1));
}

TEST(BatchPanels, SubmenuWorksTheSameWithTheClockRunning) {
    // "Zobraz", down to its row 5 ("Suhvezdia") and click: the figures go off
    // and the sky stays put, whether the clock ("Pohyb") runs or not.
    for (const bool running : {false, true}) {
        const std::string clock = running ? click(828, 19) : "";
        const BatchResult r = runBatch(kStart + clock + kWatch + click(651, 19) + "mouse 651 19\npass\n" +
                                       "mouse 651 33\npass\nmouse 651 47\npass\n" + click(651, 61) + kWatch +
                                       "print showFigures openMenu clockRunning\n");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(value(r.out, "clockRunning"), running ? "1" : "0");
        EXPECT_EQ(value(r.out, "showFigures"), "0") << "running " << running;
        EXPECT_EQ(value(r.out, "openMenu"), "0") << "running " << running;
        EXPECT_EQ(value(r.out, "viewAzimuth", 0), value(r.out, "viewAzimuth", 1)) << "running " << running;
    }
}
