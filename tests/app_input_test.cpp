// Keys, clicks, the wheel and the clock through handleInput and updateFrame,
// on a state without data files.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app_support.h"
#include "astro/constants.h"

using apptest::clickAt;
using apptest::pointAt;
using apptest::pressKey;

namespace {

// Each special key arrives as two bytes, 0xFF and then a letter. The literal is split in two so
// that the hex escape ends before the letter whatever letter follows.
const std::string kLeft = "\xff" "K", kRight = "\xff" "M", kUp = "\xff" "H", kDown = "\xff" "P";
const std::string kCtrlF1 = "\xff" "^";

// A pass as the loop runs it: input, then the update when asked for.
PassResult pass(AppState& s) {
    // Idle and Exit come back without an update, so a caller sees the state exactly as handleInput
    // left it. Tests that call handleInput, pressKey or clickAt alone can check values before
    // updateFrame wraps or normalises them.
    const PassResult r = handleInput(s);
    if (r == PassResult::Update) updateFrame(s);
    return r;
}

// The key goes through the platform's queue and the update follows, so use this where the wrapped
// or normalised state matters. For a look at the raw state between input and update, use pressKey.
PassResult keyPass(AppState& s, const std::string& key) {
    s.platform.pendingKeys.push_back(key);
    return pass(s);
}

}  // namespace

TEST(Keys, UpperCaseLettersActAsLowerCase) {
    // Every letter command, pressed as lower and as upper case on equal
    // states, must leave the same observable state behind.
    auto snapshot = [](const AppState& s) {
        // A command whose effect lies outside these fields would fail the "changed nothing" check
        // below, so a new letter command needs its field added here as well as its letter in the
        // loop.
        std::ostringstream o;
        o << s.site.latitude << ' ' << s.site.longitudeHours << ' ' << s.site.siteIndex << ' '
          << s.clearEachFrame << s.tablesPanelShown << s.helpShown << s.flags.showStars
          << s.flags.showBodies << s.flags.showRadiants << ' ' << s.flags.colourSetting << ' '
          << s.flags.moonPictureMode << ' ' << s.flags.nameMode << ' ' << s.clock.timeStep << ' '
          << s.flags.cometIndex << ' ' << s.clock.clockRunning << ' ' << s.view.allSkyRotation;
        return o.str();
    };
    for (char letter : std::string("snqwethycmxpruiko")) {
        // A fresh pair for each letter keeps one command's effect out of the next comparison.
        auto lower = makeState(), upper = makeState();
        lower->view.viewKind = upper->view.viewKind = 5;  // so that "o" acts
        // With three comets "k" has somewhere to go; with a count of 0 the index would stay at 1.
        lower->cometCount = upper->cometCount = 3;
        const std::string before = snapshot(*lower);
        const PassResult a = pressKey(*lower, std::string(1, letter));
        const PassResult b = pressKey(*upper, std::string(1, char(std::toupper(letter))));
        EXPECT_EQ(a, b) << letter;
        EXPECT_EQ(snapshot(*lower), snapshot(*upper)) << letter;
        // Without this check a letter ignored in both cases would pass, as two untouched states
        // are equal too.
        EXPECT_NE(snapshot(*lower), before) << letter << " changed nothing";
    }
    auto s = makeState();
    EXPECT_EQ(pressKey(*s, "\t"), PassResult::Update);
    // Tab turns the step's sign: the fresh state's +1 becomes -1.
    EXPECT_EQ(s->clock.timeStep, -1);
    EXPECT_EQ(pressKey(*s, "!"), PassResult::Idle);  // not a command (every letter is one now)
}

// Follows "m" through a start and a stop, then starts the clock again from the menu. The hour
// tells the two starts apart: the key moves it from 20 to 21 within the input pass, while the menu
// click leaves it at 21.
TEST(Keys, ClockKeyRedrawsOnlyWhenStartingAndThenWithOneStep) {
    auto s = makeState();
    EXPECT_EQ(pass(*s), PassResult::Idle);
    EXPECT_EQ(pressKey(*s, "m"), PassResult::Update);
    EXPECT_TRUE(s->clock.clockRunning);
    EXPECT_EQ(s->clock.shown.hour, 21);  // the step is applied at once
    updateFrame(*s);
    // Stopping asks for no redraw and takes no further step, so the hour stays at 21 here and in
    // the idle pass after it.
    EXPECT_EQ(pressKey(*s, "m"), PassResult::Idle);
    EXPECT_FALSE(s->clock.clockRunning);
    EXPECT_EQ(s->clock.shown.hour, 21);
    EXPECT_EQ(pass(*s), PassResult::Idle);

    // The menu entry redraws in both directions and applies no step.
    pointAt(*s, 2, s->menuBase + 33);
    // This pass just moves the pointer onto the entry. It must stay Idle, so that the Update below
    // can come from nothing but the click.
    EXPECT_EQ(pass(*s), PassResult::Idle);
    EXPECT_EQ(clickAt(*s, 2, s->menuBase + 33), PassResult::Update);
    EXPECT_TRUE(s->clock.clockRunning);
    EXPECT_EQ(s->clock.shown.hour, 21);
}

TEST(Keys, WholeSkyTurnKeyActsOnlyInTheWholeSkyDisc) {
    auto s = makeState();
    EXPECT_EQ(pressKey(*s, "o"), PassResult::Idle);
    EXPECT_EQ(s->view.allSkyRotation, 0.0f);
    s->view.viewKind = 5;
    // Four presses make one full turn, so each press is a quarter turn.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pressKey(*s, "o"), PassResult::Update);
    // std::remainder gives the distance to the nearest multiple of a full turn. A sum that
    // rounding left slightly below 2 pi therefore comes out near 0, where fmod would give almost 2
    // pi.
    const float turned = std::remainder(s->view.allSkyRotation, float(2 * PI_10));
    EXPECT_NEAR(turned, 0.0f, 1e-5);
    // A rotation that never moved would also pass the check above. The sum must really have grown
    // to about 6.28, which also shows that the key does not wrap it back to 0.
    EXPECT_GT(s->view.allSkyRotation, 6.0f);
}

// Each row sets up a view, presses one zoom key and compares the level and kind that result. For
// example, level 1 with orientation 1 and "-" gives level 0, and the cursor's altitude then picks
// the kind: 61 degrees gives 2, 60 gives 1.
TEST(Keys, ZoomKeysChooseTheViewKind) {
    struct Case {
        int32_t level, orientation, kindBefore;
        float altitudeDeg;
        const char* key;
        int32_t level2, kind2;
    };
    const Case cases[] = {
        {0, 1, 1, 10, "+", 1, 4},   // horizon-up close-up
        {0, -1, 1, 10, "+", 1, 3},  // north-up conic chart
        {1, 1, 4, 10, "-", 0, 1},   // back to the strip...
        {1, 1, 4, 61, "-", 0, 2},   // ...or, high up, the zenith disc
        {1, 1, 4, 60, "-", 0, 1},   // 60 degrees is still the strip
        {0, 1, 2, 10, "-", 0, 1},   // level stays 0
        {0, -1, 3, 10, "-", 0, 3},  // north-up at level 0 keeps its kind
        {1, 1, 4, 10, "+", 2, 4},
    };
    for (const Case& c : cases) {
        auto s = makeState();
        s->view.zoomLevel = c.level;
        s->view.orientationMode = c.orientation;
        s->view.viewKind = c.kindBefore;
        // The azimuth and the clicked position get different values, so the checks on the centre
        // below show which of them it was taken from.
        s->view.viewAzimuth = 1.25f;
        s->view.clickRa = 2.5f;
        s->view.clickDec = 0.5f;
        s->view.zoomCounter = 7;
        s->cursorAltitude = c.altitudeDeg * DEG_TO_RAD_F;
        // An odd wheel reading and counter separate the two effects: the key must record the
        // current reading in lastWheel, yet leave zoomCounter at 7.
        s->mouseWheel = 42;
        // The key is set directly and handleKeys called by itself, so neither the key queue nor
        // the mouse handling of handleInput takes part.
        s->keyPressed = c.key;
        EXPECT_TRUE(handleKeys(*s));
        const std::string what = std::string(c.key) + " from level " + std::to_string(c.level);
        EXPECT_EQ(s->view.zoomLevel, c.level2) << what;
        EXPECT_EQ(s->view.viewKind, c.kind2) << what;
        EXPECT_EQ(s->lastWheel, 42) << what;
        EXPECT_EQ(s->view.zoomCounter, 7) << what;  // the wheel's count is left alone
        // Arriving at level 0 with orientation 1, the centre takes over the view azimuth, 1.25.
        // This holds for "-" pressed at level 0 too.
        if (c.level2 == 0 && c.orientation == 1) {
            EXPECT_EQ(s->view.centreRa, 1.25f) << what;
        }
        // From level 2 on the view centres on the clicked position, and the culling centre must
        // move with it. The last row of the table is the one that gets here.
        if (c.level2 >= 2) {
            EXPECT_EQ(s->view.centreRa, 2.5f);
            EXPECT_EQ(s->view.cullCentreDec, 0.5f);
        }
    }
}

TEST(Keys, StepMagnitudeCyclesKeepingTheSign) {
    // The magnitudes run 1, 2, 5, 10, 30 and back to 1, with the sign kept, so -30 goes to -1. The
    // values 0 and 7 are not in the cycle and must come back unchanged.
    const std::pair<int32_t, int32_t> cases[] = {{1, 2},   {2, 5},   {5, 10}, {10, 30}, {30, 1},
                                                 {-10, -30}, {-30, -1}, {-1, -2}, {0, 0}, {7, 7}};
    for (auto [from, to] : cases) {
        auto s = makeState();
        s->clock.timeStep = from;
        EXPECT_EQ(pressKey(*s, "i"), PassResult::Update);
        EXPECT_EQ(s->clock.timeStep, to) << from;
    }
}

// Comet numbers start at 1, so with three comets the index goes 2, 3, 1. With no comets the key
// must still leave 1, not 0 or 2.
TEST(Keys, CometKeyWrapsToTheFirstComet) {
    auto s = makeState();
    s->cometCount = 3;
    s->flags.cometIndex = 2;
    pressKey(*s, "k");
    EXPECT_EQ(s->flags.cometIndex, 3);
    pressKey(*s, "k");
    EXPECT_EQ(s->flags.cometIndex, 1);
    s->cometCount = 0;
    pressKey(*s, "k");
    EXPECT_EQ(s->flags.cometIndex, 1);
}

TEST(Keys, PositionKeysLeaveTheSiteListAndLatitudeStopsAtThePole) {
    auto s = makeState();
    // The chosen site is recorded twice, as siteIndex and as the entry's selected mark. A position
    // key has to clear both, or the list would still show a site the observer has left.
    s->site.siteIndex = 2;
    s->site.siteList[2].selected = 1;
    s->site.zoneOffset = 1;
    s->site.zoneName = "SEC";
    // A hundred presses are enough to reach the pole and go on pressing against it. Those extra
    // presses still return Update but must not push the latitude past pi/2.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(keyPass(*s, "n"), PassResult::Update);
    EXPECT_EQ(s->site.siteIndex, 0);
    EXPECT_EQ(s->site.siteList[2].selected, 0);
    EXPECT_FLOAT_EQ(s->site.latitude, float(PI_10 / 2));
    EXPECT_EQ(s->site.zoneName, "LOC");

    for (int i = 0; i < 3; ++i) keyPass(*s, "w");
    // Longitude is kept in hours at 15 degrees each, so -3 degrees is -0.2 hours. Adding 0.5 and
    // taking the floor gives zone 0, replacing the +1 set above.
    EXPECT_NEAR(s->site.longitudeHours * 15, -3.0f, 1e-5);
    EXPECT_EQ(s->site.zoneOffset, 0);  // floor(-0.2 + 0.5)
    EXPECT_EQ(s->site.otherZoneName, "LOCS");
}

// Walks the mode through its whole life on one state: refused twice, entered, moved by arrows,
// left by Esc, entered again and saved by Enter. The shifts carry over from step to step, so the
// order of the blocks matters.
TEST(Keys, HorizonAdjustmentModeTakesArrowsEscAndEnter) {
    // Declared before the state, so the directory is destroyed after it and exists as long as the
    // state may use it.
    apptest::TempDir dir;
    auto s = makeState(1280, 1024, dir.dir());
    // The panorama's name is the key of the record that Enter writes to udaje.dat, checked near
    // the end.
    s->site.panoramaName = "obzor";

    // Refused in the whole-sky disc and with the dark sky.
    s->view.viewKind = 5;
    EXPECT_EQ(pressKey(*s, kCtrlF1), PassResult::Idle);
    EXPECT_FALSE(s->horizonAdjust);
    s->view.viewKind = 1;
    s->flags.colourSetting = 4;
    updateFrame(*s);
    EXPECT_EQ(pressKey(*s, kCtrlF1), PassResult::Idle);
    EXPECT_FALSE(s->horizonAdjust);
    s->flags.colourSetting = 3;
    updateFrame(*s);

    pressKey(*s, kCtrlF1);
    ASSERT_TRUE(s->horizonAdjust);
    EXPECT_EQ(apptest::textAt(s->raster, 7, 45, 9), " Pomocou ");
    EXPECT_EQ(apptest::inkAt(s->raster, 8, 47), 0xFFC800u);
    // Outside the mode these same arrows select and change clock fields, so both values are kept
    // to show that the clock saw none of them.
    const int32_t field = s->clock.selectedField, hour = s->clock.shown.hour;
    // Sideways the keys add up to -1 -1 +1 -1 = -2, and vertically to +1 -1 -1 -1 = -2.
    for (const std::string& k : {kLeft, kLeft, kUp, kRight, kLeft, kDown, kDown, kDown})
        EXPECT_EQ(pressKey(*s, k), PassResult::Update);
    EXPECT_EQ(s->site.horizonShiftRight, -2);
    EXPECT_EQ(s->site.horizonShiftUp, -2);
    EXPECT_EQ(s->clock.selectedField, field);  // the mode took the arrows
    EXPECT_EQ(s->clock.shown.hour, hour);
    EXPECT_EQ(pressKey(*s, "i"), PassResult::Update);  // other keys still work
    EXPECT_TRUE(s->horizonAdjust);

    // Esc leaves the mode without saving and without ending the program.
    s->platform.pauses.clear();
    EXPECT_EQ(pressKey(*s, "\x1b"), PassResult::Update);
    EXPECT_FALSE(s->horizonAdjust);
    EXPECT_FALSE(s->programEnded);
    EXPECT_EQ(s->platform.pauses, std::vector<int32_t>{200});
    // Leaving by Esc does not undo the shifts: they stay in memory and are just not written to the
    // file.
    EXPECT_EQ(s->site.horizonShiftRight, -2);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "udaje.dat"));

    // Enter saves the shifts.
    pressKey(*s, kCtrlF1);
    pressKey(*s, kUp);
    EXPECT_EQ(pressKey(*s, "\r"), PassResult::Update);
    EXPECT_FALSE(s->horizonAdjust);
    // Up took the vertical shift from -2 to -1. The record holds the vertical shift first and the
    // sideways one second, hence -1,-2.
    EXPECT_NE(dir.read("udaje.dat").find("\"obzor\",-1,-2\r\n"), std::string::npos);

    // Now Esc ends the program.
    EXPECT_EQ(pressKey(*s, "\x1b"), PassResult::Exit);
    EXPECT_TRUE(s->programEnded);
}

// Uses keyPass or an explicit updateFrame where the field number must wrap: right from 6 gives 1,
// and left from 1 gives 6. The month needs no wrap, so its raw value is checked straight after the
// keys: June goes to 5, then by two steps to 7.
TEST(Keys, ArrowsSelectAndChangeClockFieldsWrappingAtTheUpdate) {
    auto s = makeState();
    s->clock.selectedField = 6;
    keyPass(*s, kRight);
    EXPECT_EQ(s->clock.selectedField, 1);
    pressKey(*s, kLeft);
    updateFrame(*s);
    EXPECT_EQ(s->clock.selectedField, 6);
    s->clock.selectedField = 2;
    pressKey(*s, kDown);
    EXPECT_EQ(s->clock.shown.month, 5);
    pressKey(*s, kUp);
    pressKey(*s, kUp);
    EXPECT_EQ(s->clock.shown.month, 7);
}

TEST(Clicks, StepButtonsOverTheBarEntries) {
    struct Case {
        int32_t row, offset, openMenu;
        int32_t timeStep;  // after the click, from +1
        bool clockRunning;
        int32_t openMenuAfter;
    };
    // Offsets count from menuBase. With no submenu open, 39 and 40 belong to the step buttons: row
    // 2 takes the step from 1 to 2, row 1 turns it to -1. With one open, the same columns on row 2
    // act as bar entries 4 and 5: one starts the clock and closes the submenu, the other opens
    // submenu 5.
    const Case cases[] = {
        {2, 39, 0, 2, false, 0},   // the step value, although inside "Pohyb"
        {2, 40, 0, 2, false, 0},   // ...and inside "Rozne"
        {1, 39, 0, -1, false, 0},  // the direction arrow
        {1, 40, 0, -1, false, 0},
        {2, 38, 0, 1, true, 0},    // next to them: "Pohyb"
        {2, 39, 2, 1, true, 0},    // with a submenu open the bar entry takes it
        {2, 40, 2, 1, false, 5},
        {1, 39, 3, 1, false, 3},   // ...and the arrow does nothing
    };
    for (const Case& c : cases) {
        auto s = makeState();
        s->openMenu = c.openMenu;
        clickAt(*s, c.row, s->menuBase + c.offset);
        const std::string what = std::to_string(c.row) + "/" + std::to_string(c.offset) + "/" +
                                 std::to_string(c.openMenu);
        EXPECT_EQ(s->clock.timeStep, c.timeStep) << what;
        EXPECT_EQ(s->clock.clockRunning, c.clockRunning) << what;
        EXPECT_EQ(s->openMenu, c.openMenuAfter) << what;
    }
}

TEST(Clicks, CloseBoxEndsTheProgramOnlyWithoutASubmenu) {
    auto s = makeState(1280, 1024);
    s->openMenu = 2;
    // The top right pixel. The pointer and the held button stay as they are for both calls, so
    // openMenu alone decides between them.
    s->platform.mouseX = 1279;
    s->platform.mouseY = 0;
    s->platform.mouseButtons = 1;
    EXPECT_NE(handleInput(*s), PassResult::Exit);
    EXPECT_FALSE(s->programEnded);
    s->openMenu = 0;
    EXPECT_EQ(handleInput(*s), PassResult::Exit);
}

TEST(Clicks, SubmenuItemsFollowTheLastEntryPassedOver) {
    auto s = makeState();
    // Passing over "Zobraz" without clicking draws nothing...
    pointAt(*s, 2, s->menuBase + 12);
    EXPECT_EQ(handleInput(*s), PassResult::Idle);
    // The entry passed over is remembered in menuIndex, and a later click below the bar is read as
    // a row of that entry's submenu. That is why the column of the click, 100, does not matter.
    EXPECT_EQ(s->menuIndex, 2);
    // ...and a click anywhere on row 6 then switches the boundaries.
    const float centreRa = s->view.centreRa;
    s->platform.pauses.clear();
    EXPECT_EQ(clickAt(*s, 6, 100), PassResult::Update);
    EXPECT_TRUE(s->flags.showBoundaries);
    // The click was taken by the menu, so it must not recentre the map underneath as well.
    EXPECT_EQ(s->view.centreRa, centreRa);
    EXPECT_EQ(s->platform.pauses, std::vector<int32_t>{100});
    updateFrame(*s);
    // The update after a chosen item forgets the entry, so the next click on row 6 is not taken
    // for the same item again.
    EXPECT_EQ(s->menuIndex, 0);

    // Opening a submenu: no pause, the menu stays open until an item is chosen.
    s->platform.pauses.clear();
    EXPECT_EQ(clickAt(*s, 2, s->menuBase + 22), PassResult::Update);
    EXPECT_EQ(s->openMenu, 3);
    EXPECT_TRUE(s->platform.pauses.empty());
    // A second click on the same entry leaves the submenu open; it does not toggle it.
    EXPECT_EQ(clickAt(*s, 2, s->menuBase + 22), PassResult::Update);
    EXPECT_EQ(s->openMenu, 3);
}

TEST(Clicks, MenuIndexOnANarrowScreen) {
    auto s = makeState(1024, 768);
    ASSERT_EQ(s->menuBase, 45);
    // The pairs sit on both sides of a border: 40 and 41 where the first entry begins, four
    // columns left of menuBase, 51 and 52 between the first two entries, 117 and 118 before the
    // last. Column 128 is the right edge of the 1024 pixel screen.
    const std::pair<int32_t, int32_t> cases[] = {{40, 0}, {41, 1}, {51, 1}, {52, 2}, {117, 7},
                                                 {118, 8}, {128, 8}};
    for (auto [column, index] : cases) {
        pointAt(*s, 2, column);
        handleInput(*s);
        EXPECT_EQ(s->menuIndex, index) << column;
    }
    EXPECT_EQ(clickAt(*s, 2, 40), PassResult::Idle);
    EXPECT_EQ(s->view.viewKind, 1);
    // Values away from the defaults, so that the resets made by the first entry can be seen: zoom
    // 3 to 0, lock 4 to 1, rotation 1 to 0.
    s->view.zoomLevel = 3;
    s->view.lockTarget = 4;
    s->view.allSkyRotation = 1;
    EXPECT_EQ(clickAt(*s, 2, 41), PassResult::Update);
    EXPECT_EQ(s->view.viewKind, 5);
    EXPECT_EQ(s->view.zoomLevel, 0);
    EXPECT_EQ(s->view.lockTarget, 1);
    EXPECT_EQ(s->view.allSkyRotation, 0.0f);
}

TEST(Clicks, BarEntriesToggleTheirPanels) {
    struct Case {
        int32_t offset;
        // Reads the flag the entry switches; std::function lets a different lambda stand in each
        // row.
        std::function<bool(const AppState&)> on;
    };
    const Case cases[] = {
        {55, [](const AppState& s) { return s.siteListShown; }},
        {66, [](const AppState& s) { return s.tablesPanelShown; }},
        {76, [](const AppState& s) { return s.helpShown; }},
    };
    for (const Case& c : cases) {
        auto s = makeState();
        // An open submenu is set up in advance to show which entries close it.
        s->openMenu = 5;
        pointAt(*s, 2, s->menuBase + c.offset);
        handleInput(*s);
        clickAt(*s, 2, s->menuBase + c.offset);
        EXPECT_TRUE(c.on(*s)) << c.offset;
        // Help keeps the submenu open; the others close it.
        EXPECT_EQ(s->openMenu, c.offset == 76 ? 5 : 0) << c.offset;
        updateFrame(*s);
        clickAt(*s, 2, s->menuBase + c.offset);
        EXPECT_FALSE(c.on(*s)) << c.offset;
    }
}

TEST(Clicks, ColourItemCyclesThroughTheFourSettings) {
    auto s = makeState();
    std::vector<int32_t> seen{s->flags.colourSetting};
    for (int i = 0; i < 4; ++i) {
        clickAt(*s, 2, s->menuBase + 45);  // opens "Rozne"
        updateFrame(*s);
        // The pointer passes over the bar entry again before the item is clicked, since the
        // meaning of row 5 depends on the entry last passed over.
        pointAt(*s, 2, s->menuBase + 45);
        handleInput(*s);
        EXPECT_EQ(clickAt(*s, 5, s->menuBase + 45), PassResult::Update);
        EXPECT_EQ(s->openMenu, 0);
        updateFrame(*s);
        seen.push_back(s->flags.colourSetting);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{3, 2, 1, 4, 3}));
}

TEST(Clicks, LockSubmenuHasARowForTheObjectOnlyWhileItsInputIsOpen) {
    struct Case {
        bool objectInput;
        int32_t row;
        int32_t lockTarget, viewKind;
    };
    // Rows 4 to 14 give the target as row minus 3, as in 14 to 11, while row 15 gives 13. Row 16
    // becomes an item, target 12, when the object input is open; otherwise the list ends at 15.
    const Case cases[] = {
        {false, 4, 1, 4},  {false, 5, 2, 3},  {false, 6, 3, 3},  {false, 14, 11, 3},
        {false, 15, 13, 3}, {false, 16, 9, 1}, {true, 16, 12, 3}, {true, 17, 9, 1},
    };
    for (const Case& c : cases) {
        auto s = makeState();
        s->objectInputShown = c.objectInput;
        // No item in the table leads to 9, so finding 9 afterwards means the click chose nothing.
        s->view.lockTarget = 9;
        s->openMenu = 3;
        s->menuIndex = 3;
        s->view.viewRotation = 0.5f;
        clickAt(*s, c.row, s->menuBase + 20);
        const std::string what = std::to_string(c.row) + (c.objectInput ? " with input" : "");
        EXPECT_EQ(s->view.lockTarget, c.lockTarget) << what;
        if (c.lockTarget == 9) {
            EXPECT_EQ(s->openMenu, 3) << what;  // not an item
            continue;
        }
        EXPECT_EQ(s->view.viewKind, c.viewKind) << what;
        EXPECT_EQ(s->view.zoomLevel, 1) << what;
        EXPECT_EQ(s->view.zoomCounter, 1) << what;
        EXPECT_EQ(s->openMenu, 0) << what;
        // Row 4 sets the rotation back to 0; the other items keep the 0.5 given above.
        EXPECT_EQ(s->view.viewRotation, c.row == 4 ? 0.0f : 0.5f) << what;
    }
}

TEST(Clicks, MapClickAndWheelStayOffThePanelAndTheBar) {
    auto s = makeState(1280, 1024);
    s->tablesPanelShown = true;
    // Over the tables panel a click does not move the view.
    s->platform.mouseX = 200;
    s->platform.mouseY = 500;
    s->platform.mouseButtons = 1;
    EXPECT_EQ(handleInput(*s), PassResult::Idle);
    EXPECT_EQ(s->view.clickRa, 0.0f);
    EXPECT_EQ(s->view.clickDec, 0.0f);
    // Just right of it, it does.
    s->platform.mouseX = 320;
    s->platform.pauses.clear();
    EXPECT_EQ(handleInput(*s), PassResult::Update);
    EXPECT_EQ(s->view.clickRa, s->cursorRa);
    EXPECT_EQ(s->view.clickDec, s->cursorDec);
    EXPECT_EQ(s->platform.pauses, std::vector<int32_t>{100});

    struct Case {
        int32_t row, kind, wheel;
        bool zooms;
    };
    // Rows 1 and 2 belong to the bar and row 3 is already map. Kind 5 does not zoom by wheel. In
    // the last row, a wheel of -1 takes the counter from 2 to 1.
    const Case cases[] = {{1, 1, 1, false}, {2, 1, 1, false}, {3, 1, 1, true},
                          {10, 5, 1, false}, {10, 4, -1, true}};
    for (const Case& c : cases) {
        auto w = makeState();
        w->view.viewKind = c.kind;
        w->view.zoomCounter = 2;
        pointAt(*w, c.row, 80);
        w->platform.mouseWheel = c.wheel;
        const PassResult r = handleInput(*w);
        const std::string what = "row " + std::to_string(c.row) + " kind " + std::to_string(c.kind);
        EXPECT_EQ(r, c.zooms ? PassResult::Update : PassResult::Idle) << what;
        EXPECT_EQ(w->view.zoomCounter, c.zooms ? 2 + c.wheel : 2) << what;
        // A wheel move that is not used is not recorded either: lastWheel stays 0.
        EXPECT_EQ(w->lastWheel, c.zooms ? c.wheel : 0) << what;
    }
}

TEST(Clock, RunningClockCrossesYearEndAndLeapDay) {
    struct Case {
        int32_t d, mo, y, h, mi, sec, field, step;
        int32_t d2, mo2, y2, h2, mi2, sec2;
    };
    // Each step has to carry through several fields. One second after 23:59:59 on 31 December 2026
    // is midnight on 1 January 2027; an hour before 0:30 on 1 March 2024 is 29 February, a leap
    // day; 23:45 plus 30 minutes is 0:15 the next day.
    const Case cases[] = {
        {31, 12, 2026, 23, 59, 59, 6, 1, 1, 1, 2027, 0, 0, 0},
        {1, 3, 2024, 0, 30, 0, 4, -1, 29, 2, 2024, 23, 30, 0},
        {1, 1, 2027, 23, 45, 0, 5, 30, 2, 1, 2027, 0, 15, 0},
    };
    for (const Case& c : cases) {
        auto s = makeState();
        SkyClock& k = s->clock;
        k.shown.day = c.d, k.shown.month = c.mo, k.shown.year = c.y;
        k.shown.hour = c.h, k.shown.minute = c.mi, k.shown.second = c.sec;
        k.selectedField = c.field;
        k.timeStep = c.step;
        k.clockRunning = true;
        // The whole pass is needed here: the input adds the step to one field, and the update
        // carries it over into the others.
        EXPECT_EQ(pass(*s), PassResult::Update);
        EXPECT_EQ((std::array<int32_t, 6>{k.shown.day, k.shown.month, k.shown.year, k.shown.hour,
                                          k.shown.minute, k.shown.second}),
                  (std::array<int32_t, 6>{c.d2, c.mo2, c.y2, c.h2, c.mi2, c.sec2}))
            << c.d << "." << c.mo << "." << c.y;
    }
}

TEST(Clock, DateLineClicksSelectFieldsAndSwapZones) {
    auto s = makeState();
    s->site.zoneName = "SEC";
    s->site.otherZoneName = "SELC";
    s->site.zoneOffset = 1;
    s->site.otherZoneOffset = 2;
    // Columns paired with the field they select, taken at both ends of the day, month, year, hour,
    // minute and second on the date line.
    const std::pair<int32_t, int32_t> fields[] = {{2, 1}, {3, 1}, {5, 2}, {7, 2}, {9, 3}, {13, 3},
                                                  {16, 4}, {17, 4}, {19, 5}, {20, 5}, {22, 6}, {23, 6}};
    for (auto [column, field] : fields) {
        // Field 0 is none of the six, so a click that selected nothing cannot pass on a value left
        // by the one before.
        s->clock.selectedField = 0;
        EXPECT_EQ(clickAt(*s, 2, column), PassResult::Update) << column;
        EXPECT_EQ(s->clock.selectedField, field) << column;
    }
    // Gaps redraw without changing anything.
    for (int32_t column : {1, 4, 8, 14, 15, 18, 21, 29, 39}) {
        s->clock.selectedField = 4;
        EXPECT_EQ(clickAt(*s, 2, column), PassResult::Update) << column;
        EXPECT_EQ(s->clock.selectedField, 4) << column;
    }
    s->platform.pauses.clear();
    // Columns 25 and 28 both lie on the zone. A click exchanges name and offset together, so the
    // second click restores the first state.
    clickAt(*s, 2, 25);
    EXPECT_EQ(s->site.zoneName, "SELC");
    EXPECT_EQ(s->site.zoneOffset, 2);
    EXPECT_EQ(s->site.otherZoneOffset, 1);
    clickAt(*s, 2, 28);
    EXPECT_EQ(s->site.zoneName, "SEC");
    EXPECT_EQ(s->site.otherZoneName, "SELC");
    EXPECT_EQ(s->site.zoneOffset, 1);
    EXPECT_EQ(s->platform.pauses, (std::vector<int32_t>{100, 100}));
}

TEST(Clock, ArrowButtonsAndTodayButton) {
    auto s = makeState();
    s->clock.selectedField = 5;
    EXPECT_EQ(clickAt(*s, 1, 2), PassResult::Update);
    EXPECT_EQ(s->clock.shown.minute, 1);
    EXPECT_EQ(clickAt(*s, 3, 3), PassResult::Update);
    EXPECT_EQ(clickAt(*s, 3, 1), PassResult::Update);
    // One step up and two down from minute 0 leave -1, since clickAt runs no update.
    EXPECT_EQ(s->clock.shown.minute, -1);  // normalised at the update
    // Together with the minute left at -1, the date, hour and second now all differ from what the
    // button sets, so each of the six fields is seen to be restored.
    s->clock.shown.day = 3, s->clock.shown.month = 2, s->clock.shown.year = 1999;
    s->clock.shown.hour = 5, s->clock.shown.second = 9;
    s->platform.pauses.clear();
    s->tablesPanelShown = true;  // the button is not drawn, its place still works
    EXPECT_EQ(clickAt(*s, 3, 11), PassResult::Update);
    EXPECT_EQ((std::array<int32_t, 6>{s->clock.shown.day, s->clock.shown.month, s->clock.shown.year,
                                      s->clock.shown.hour, s->clock.shown.minute, s->clock.shown.second}),
              (std::array<int32_t, 6>{15, 6, 2026, 20, 0, 0}));
    EXPECT_TRUE(s->platform.pauses.empty());
    // With the panel shown, a click in this place beside the button would be swallowed by it.
    // Hidden, the click reaches the map and returns Update, while the hour stays at 5.
    s->tablesPanelShown = false;
    s->clock.shown.hour = 5;
    EXPECT_EQ(clickAt(*s, 3, 12), PassResult::Update);  // the map, not the button
    EXPECT_EQ(s->clock.shown.hour, 5);
}
