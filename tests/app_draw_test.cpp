// What the bar, the readouts, the time panel and the help put on the screen,
// read back from the raster as text.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/constants.h"
#include "app_support.h"
#include "platform_helpers.h"

using apptest::colourIn;
using apptest::inkAt;
using apptest::textAt;

namespace {

// Multiplies in double and narrows once at the end. The cursor's right ascension, declination and
// altitude and the site's latitude are set through it; the cursor's azimuth and the radiants'
// coordinates are given in plain degrees.
float degrees(double d) { return float(d * DEG_TO_RAD_10); }

// The text of `length` cells whose top edge is at pixel row `py`.
std::string textAtPixelRow(const Raster& r, int32_t py, int32_t column, int32_t length) {
    // Cells are 8 pixels wide and columns count from 1, so column 16 starts at pixel 120. Working
    // from a pixel row reaches text that is off the 14-pixel row grid.
    std::string out;
    for (int32_t i = 0; i < length; ++i) out += apptest::charAtPixel(r, 8 * (column - 1 + i), py);
    return out;
}

}  // namespace

TEST(Readouts, PointerReadoutShowsDegreesAndArcminutes) {
    struct Case {
        float raDeg, decDeg, azimuthDeg, altitudeDeg;
        const char* text;  // 38 cells from menuBase + 43; '?' where a degree sign sits
    };
    // The first two rows differ in the sign of a declination under one degree: the minus must
    // survive although the whole degrees are 0. In the last, 0.999 degrees is 59.94 arcminutes and
    // shows as 60 with no carry into the degrees, and azimuth 359.6 rounds to 360 instead of
    // wrapping to 0.
    const Case cases[] = {
        {10.5f, -20.0f / 60, 123.4f, -5.0f, "= 10?30'   = -0?20'     A=123?  h= -5?"},
        {10.5f, 20.0f / 60, 0.0f, 45.0f, "= 10?30'   =  0?20'     A=  0?  h= 45?"},
        {359.999f, -45.5f, 359.6f, 90.0f, "=359?60'   =-45?30'     A=360?  h= 90?"},
    };
    for (const Case& c : cases) {
        auto s = makeState();
        s->cursorRa = degrees(c.raDeg);
        s->cursorDec = degrees(c.decDeg);
        s->cursorAzimuthDeg = c.azimuthDeg;
        s->cursorAltitude = degrees(c.altitudeDeg);
        s->pointerX = 17;
        s->pointerY = -3;
        drawPointerReadout(*s, s->raster);
        EXPECT_EQ(textAt(s->raster, 4, s->menuBase + 43, 38), c.text) << c.decDeg;
        // Offset 45 is the third cell of the readout, the first digit of the right ascension in
        // these rows. A cell with a glyph is needed here, as a blank one has no ink to read.
        EXPECT_EQ(inkAt(s->raster, 4, s->menuBase + 45), 0x969696u);
    }
}

TEST(Readouts, ShowerDistanceAppearsOnlyWithASelectedShower) {
    auto s = makeState();
    s->cursorRa = degrees(10);
    s->cursorDec = degrees(20);
    drawPointerReadout(*s, s->raster);
    EXPECT_EQ(textAt(s->raster, 4, 74, 4), "    ");
    s->selectedShower = 5;
    s->selectedRadiantSlot = 2;
    // The slot set above is the index into activeRadiants, so the radiant goes into element 2. It
    // shares the cursor's right ascension, which makes the distance the plain difference in
    // declination: 50 - 20 = 30.
    s->activeRadiants[2].ra = 10;
    s->activeRadiants[2].dec = 50;
    drawPointerReadout(*s, s->raster);
    EXPECT_EQ(textAt(s->raster, 4, 74, 4), "= 30");
}

TEST(Readouts, ManualPositionShowsWholeDegreesWithHemispheres) {
    struct Case {
        float longitudeHours, latitudeDeg;
        const char* text;  // from menuBase + 68
    };
    // Longitude is held in hours at 15 degrees each, so -1 gives 15 W and 12 gives 180 E. Latitude
    // rounds to the nearest degree, 48.6 to 49, and zero counts as east and north.
    const Case cases[] = {
        {-1.0f, -30.0f, "=15?W   =30?S"},
        {12.0f, 48.6f, "=180?E  =49?N"},
        {0.0f, 0.0f, "=0?E    =0?N "},
    };
    for (const Case& c : cases) {
        auto s = makeState();
        s->site.longitudeHours = c.longitudeHours;
        s->site.latitude = degrees(c.latitudeDeg);
        drawManualPosition(*s, s->raster);
        EXPECT_EQ(textAt(s->raster, 6, s->menuBase + 68, 13), c.text);
        EXPECT_EQ(inkAt(s->raster, 6, s->menuBase + 68), 0xFFC800u);
    }
}

// On an 800 x 600 screen the readouts move left so that they end on the
// last column; on the whole-sky disc the cells outside the disc keep the
// near-black around it instead of the sky's colour.
TEST(Readouts, FitTheNarrowestScreenAndKeepOffTheDiscsSurroundings) {
    auto s = makeState(800, 600);
    s->cursorRa = degrees(63.44);
    s->cursorDec = degrees(-20.0 / 60);
    s->cursorAzimuthDeg = 123.4f;
    s->cursorAltitude = degrees(-5);
    drawPointerReadout(*s, s->raster);
    // 800 pixels make 100 columns, and 38 cells starting at column 63 end exactly on column 100.
    // The right ascension's 0.44 degrees is 26.4 arcminutes, shown as 26.
    EXPECT_EQ(textAt(s->raster, 4, 63, 38), "= 63?26'   = -0?20'     A=123?  h= -5?");
    s->site.longitudeHours = -1.0f;
    s->site.latitude = degrees(-30);
    s->view.viewKind = 5;
    s->view.viewScale = 250;
    s->view.originY = -20;
    s->skyColour = rgb(12, 164, 240);
    drawManualPosition(*s, s->raster);
    EXPECT_EQ(textAt(s->raster, 6, 87, 13), "=15?W   =30?S");
    // Columns 87 and 99 are the first and last of the 13 cells. The pixel read is the top left
    // corner of each cell in text row 6, which starts at pixel row 14 * 5, so it shows the
    // background and not the glyph.
    for (const int32_t col : {87, 99}) EXPECT_EQ(px(s->raster, 8 * (col - 1), 14 * 5), 0x010000u) << col;
    // Inside the disc the sky's colour stays behind the text.
    s->view.viewScale = 600;
    drawManualPosition(*s, s->raster);
    EXPECT_EQ(px(s->raster, 8 * 86, 14 * 5), rgb(12, 164, 240));
}

TEST(TimePanel, DateLineShowsFieldsZoneAndSelection) {
    auto s = makeState();
    SkyClock& k = s->clock;
    k.shown.day = 13, k.shown.month = 12, k.shown.year = 2026;
    k.shown.hour = 20, k.shown.minute = 5, k.shown.second = 9;
    k.selectedField = 4;
    s->site.zoneName = "SEC";
    // The weekday's name comes from this field and is not worked out from the date shown: 13
    // December 2026 is a Sunday, yet the panel must print "streda", Wednesday.
    s->time.weekday = 3;
    s->view.viewKind = 5;  // no field of view
    drawTimePanel(*s, s->raster);
    EXPECT_EQ(textAt(s->raster, 2, 2, 35), "13 Dec  2026  20:05:09 SEC   streda");
    // Column 16 is the first digit of the hour, which is field 4, and carries the selection's ink.
    // Columns 2 and 5, the day and the month, keep the ordinary one.
    EXPECT_EQ(inkAt(s->raster, 2, 16), 0xF03200u);
    EXPECT_EQ(inkAt(s->raster, 2, 2), 0x00C8FAu);
    EXPECT_EQ(inkAt(s->raster, 2, 5), 0x00C8FAu);

    // Drawn over the same raster, so the highlight must leave the hour and move to the month. The
    // negative year takes one column more on the left and is padded on the right, which keeps the
    // time at column 16.
    k.selectedField = 2;
    k.shown.year = -44;
    k.shown.month = 3;
    drawTimePanel(*s, s->raster);
    EXPECT_EQ(textAt(s->raster, 2, 2, 22), "13 Mar -44    20:05:09");
    EXPECT_EQ(inkAt(s->raster, 2, 5), 0xF03200u);
    EXPECT_EQ(inkAt(s->raster, 2, 16), 0x00C8FAu);
}

TEST(TimePanel, FieldOfViewInArcminutesOrDegrees) {
    struct Case {
        double verticalDeg;
        int32_t scheme;
        const char* text;  // row 4 from column 7; '?' where a unit mark sits
        bool strokes;
    };
    const Case cases[] = {
        {0.5, 3, "    38?x  30? 1719 mm", true},
        {2.0, 3, "   2.5?x 2.0?  430 mm", false},
        {10.0, 1, "    13?x  10?   86 mm", false},
    };
    for (const Case& c : cases) {
        auto s = makeState(1280, 1024);
        // Inverts the scale so that the picture's height covers verticalDeg. The width is 1280 /
        // 1024 = 1.25 times as much: 30' gives 37.5', shown as 38, and 10 degrees gives 12.5,
        // shown as 13. The millimetres fall as the field grows: four times the field takes 1719 to
        // 430.
        s->view.viewScale = float(1024 * 57 / c.verticalDeg);
        s->flags.colourScheme = c.scheme;
        drawTimePanel(*s, s->raster);
        EXPECT_EQ(textAt(s->raster, 4, 7, 21), c.text) << c.verticalDeg;
        // Column 11 lies in the first figure, whose ink follows the colour scheme. Column 26, in
        // the "mm", has the same ink under both schemes tried.
        EXPECT_EQ(inkAt(s->raster, 4, 11), c.scheme == 1 ? 0x008200u : 0x00FA00u);
        EXPECT_EQ(inkAt(s->raster, 4, 26), 0xB4C800u);
        // The leftmost pixel of a circle mark; a stroke never gets there.
        EXPECT_EQ(colourIn(s->raster, 96, 41, 96, 41, 0xB4C800), !c.strokes) << c.verticalDeg;
    }
    for (bool tables : {false, true}) {
        auto s = makeState();
        s->view.viewScale = 636.6f;
        // Each pass has one reason for the blank line: view kind 5 with the tables closed, then
        // kind 1 with the tables open.
        s->view.viewKind = tables ? 1 : 5;
        s->tablesPanelShown = tables;
        drawTimePanel(*s, s->raster);
        EXPECT_EQ(textAt(s->raster, 4, 7, 21), std::string(21, ' '));
    }
}

TEST(TimePanel, TodayButtonOnlyWhileTheDateDiffersAndTheTablesAreHidden) {
    struct Case {
        int32_t day;
        bool tables;
        bool drawn;
    };
    // The middle row expects no button, so the test rests on makeState putting today on a 15th in
    // the month and year of the shown date. The last row has a differing day again, but the open
    // tables suppress the button.
    for (const Case& c : {Case{14, false, true}, Case{15, false, false}, Case{14, true, false}}) {
        auto s = makeState();
        s->view.viewKind = 5;
        s->clock.shown.day = c.day;
        s->tablesPanelShown = c.tables;
        drawTimePanel(*s, s->raster);
        EXPECT_EQ(colourIn(s->raster, 32, 33, 63, 46, 0x96503C), c.drawn) << c.day << c.tables;
        // The scratch print never shows magenta beside the word.
        EXPECT_FALSE(colourIn(s->raster, 32, 33, 63, 46, 0xFF00FF));
    }
}

TEST(TimePanel, UtLineTakesTheZoneOffAndWraps) {
    struct Case {
        int32_t hour, minute, zone;
        const char* text;
    };
    // 0:30 less one hour wraps back to 23:30, and 22:00 less -5 hours is 27:00, which wraps
    // forward to 03:00. Zone 0 leaves the time as it is.
    for (const Case& c : {Case{0, 30, 1, "23:30:00 UT"}, Case{22, 0, -5, "03:00:00 UT"},
                          Case{12, 7, 0, "12:07:00 UT"}}) {
        auto s = makeState();
        s->clock.shown.hour = c.hour;
        s->clock.shown.minute = c.minute;
        s->clock.shown.second = 0;
        s->site.zoneOffset = c.zone;
        drawUtLine(*s, s->raster);
        EXPECT_EQ(textAt(s->raster, 1, 16, 11), c.text);
        // The copy that stays visible below the bar.
        EXPECT_EQ(textAtPixelRow(s->raster, 33, 16, 11), c.text);
        EXPECT_EQ(inkAt(s->raster, 1, 16), 0xFFC800u);
    }
}

TEST(MenuBar, BarStepAndSubmenus) {
    auto s = makeState();
    const int32_t b = s->menuBase;
    s->clock.timeStep = -30;
    s->flags.showBoundaries = true;
    s->openMenu = 2;
    drawMenuBar(*s, s->raster);
    EXPECT_EQ(textAt(s->raster, 2, b, 45), "Vizura     Zobraz     Zamkni     Pohyb -30  R");
    EXPECT_EQ(textAt(s->raster, 2, b + 54, 6), "Miesta");
    EXPECT_EQ(inkAt(s->raster, 2, b), 0xC85014u);
    // Offset 39 is the minus sign of the step, directly after "Pohyb ".
    EXPECT_EQ(inkAt(s->raster, 2, b + 39), 0x009600u);
    EXPECT_EQ(textAt(s->raster, 6, b + 9, 12), " Hranice    ");
    // Row 6 belongs to the flag switched on above and takes the ink of an active entry; row 4
    // shows the ink of an inactive one.
    EXPECT_EQ(inkAt(s->raster, 6, b + 10), 0xC80000u);
    EXPECT_EQ(inkAt(s->raster, 4, b + 10), 0x969696u);
    EXPECT_EQ(textAt(s->raster, 12, b + 9, 12), " Komety     ");

    for (bool objectInput : {false, true}) {
        auto m = makeState();
        m->openMenu = 3;
        m->objectInputShown = objectInput;
        m->view.lockTarget = 13;
        drawMenuBar(*m, m->raster);
        EXPECT_EQ(textAt(m->raster, 4, b + 20, 9), " Obzor   ");
        EXPECT_EQ(inkAt(m->raster, 15, b + 21), 0xC80000u);  // the comet row
        EXPECT_EQ(inkAt(m->raster, 4, b + 21), 0x969696u);
        // The object row is present while the object input is open and otherwise blank. The lock
        // on the comet row must not depend on it, hence the fresh state in each pass.
        EXPECT_EQ(textAt(m->raster, 16, b + 20, 9), objectInput ? " Objekt  " : "         ");
    }

    auto m = makeState();
    m->openMenu = 5;
    m->objectInputShown = true;
    drawMenuBar(*m, m->raster);
    EXPECT_EQ(textAt(m->raster, 5, b + 41, 11), " Farby     ");
    EXPECT_EQ(inkAt(m->raster, 7, b + 42), 0xC80000u);
    EXPECT_EQ(inkAt(m->raster, 4, b + 42), 0x969696u);
}

TEST(Help, ScreensFollowTheViewAndTheOpenPanels) {
    auto s = makeState(1280, 1024);
    const int32_t b = s->menuBase;
    const int32_t bottom = 73;  // round(1024 / 14)
    s->view.viewKind = 5;
    drawHelp(*s, s->raster);
    EXPECT_EQ(textAt(s->raster, 18, 1, 17), " Funkce klavesy: ");
    EXPECT_EQ(inkAt(s->raster, 20, 2), 0x007800u);  // key name
    EXPECT_EQ(inkAt(s->raster, 20, 6), 0x000000u);  // its explanation
    EXPECT_EQ(inkAt(s->raster, 4, b + 16), 0x8C320Au);
    EXPECT_EQ(textAt(s->raster, 43, b + 71, 1), "O");
    EXPECT_EQ(textAt(s->raster, bottom - 5, 2, 11), "VIZURA 2011");
    EXPECT_EQ(inkAt(s->raster, bottom - 5, 2), 0xF00000u);
    // The counterpart of the check on `z` below: the same cells must hold this text with view kind
    // 1 and the tables open, and must not hold it here.
    EXPECT_NE(textAt(s->raster, 29, b + 10, 20), "      Po kliknuti do");

    auto z = makeState(1280, 1024);
    z->view.viewKind = 1;
    z->tablesPanelShown = true;
    drawHelp(*z, z->raster);
    EXPECT_EQ(textAt(z->raster, 29, b + 10, 20), "      Po kliknuti do");
    EXPECT_EQ(textAt(z->raster, 30, b + 71, 3), "+ -");
    EXPECT_EQ(textAt(z->raster, 51, 1, 16), " Juliansky datum");
    EXPECT_EQ(textAt(z->raster, 4, b + 40, 11), " Kliknutie ");
    EXPECT_EQ(textAt(z->raster, bottom - 5, 43, 11), std::string(11, ' '));  // no title
    EXPECT_EQ(textAt(z->raster, bottom - 2, 43, 20), " Postup je popisany ");  // panorama note

    struct Case {
        bool siteList, showerList, objectInput;
        int32_t row, column;
        const char* text;
    };
    const Case panels[] = {
        {true, false, false, 40, 48, " Suradnice a ostatne"},
        {false, false, true, 13, 42, " Zadajte suradnice o"},
        {false, true, false, 18, 1, "                    "},  // nothing at all
    };
    // Each row opens a single panel on a fresh raster, so text from another panel cannot satisfy
    // the check. Whichever panel is open, the heading of the main help must be missing.
    for (const Case& c : panels) {
        auto p = makeState(1280, 1024);
        p->siteListShown = c.siteList;
        p->showerListShown = c.showerList;
        p->objectInputShown = c.objectInput;
        drawHelp(*p, p->raster);
        EXPECT_EQ(textAt(p->raster, c.row, c.column, 20), c.text);
        EXPECT_EQ(textAt(p->raster, 18, 1, 17), std::string(17, ' '));  // main help gone
    }
}

TEST(Help, OpeningTheSiteListReplacesTheMainHelpOnTheNextFrame) {
    auto s = makeState(1280, 1024);
    // Input changes the state but the raster is redrawn here, in the order update, draw, present.
    // The text checks below are therefore valid only after a call to it.
    auto frame = [&s]() {
        updateFrame(*s);
        drawFrame(*s, s->raster, s->drawMemory);
        presentFrame(*s);
    };
    s->platform.pendingKeys.push_back("h");
    ASSERT_EQ(handleInput(*s), PassResult::Update);
    frame();
    EXPECT_EQ(textAt(s->raster, 18, 1, 17), " Funkce klavesy: ");
    // The pointer is moved to the "Miesta" title and that move is handled in a pass of its own
    // before the click. Offset 55 is the title's second letter, as it starts at 54.
    apptest::pointAt(*s, 2, s->menuBase + 55);
    handleInput(*s);
    ASSERT_EQ(apptest::clickAt(*s, 2, s->menuBase + 55), PassResult::Update);
    frame();
    EXPECT_TRUE(s->siteListShown);
    EXPECT_EQ(textAt(s->raster, 40, 48, 20), " Suradnice a ostatne");
    // Reading the same cells as before the click shows that the old help does not linger on the
    // reused raster.
    EXPECT_NE(textAt(s->raster, 18, 1, 17), " Funkce klavesy: ");
}
