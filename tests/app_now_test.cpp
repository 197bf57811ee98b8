// The sky as it is now: summer time by the European rule, the live clock,
// star colours and what daylight hides.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app_support.h"
#include "app/sky.h"
#include "astro/astro.h"
#include "batch_helpers.h"
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "render/render.h"

using namespace apptest;

namespace {

double jdOf(int64_t y, int32_t mo, int32_t d, int32_t h, int32_t mi, int32_t sec) {
    return 2440587.5 + double(daysFromCivil(y, mo, d)) + (h + mi / 60.0 + sec / 3600.0) / 24.0;
}

// A state at a stored site with SEC/SELC (+1/+2), standard time in use.
std::unique_ptr<AppState> slovakSite() {
    auto s = makeState();
    SiteEntry& e = s->site.siteList[1];
    e = {"Bratislava", 17.0636f, 48.0857f, 1, "SEC", "SELC", 1};
    ObserverSite& site = s->site;
    site.siteIndex = 1;
    site.zoneOffset = 1;
    site.otherZoneOffset = 2;
    site.zoneName = "SEC";
    site.otherZoneName = "SELC";
    return s;
}


// One pass as the frame loop runs it, without drawing.
PassResult pass(AppState& s) {
    const PassResult r = handleInput(s);
    if (r == PassResult::Update) updateFrame(s);
    return r;
}

}  // namespace

TEST(SummerTime, EuropeanRuleAtTheBoundaries) {
    struct Case {
        std::array<int32_t, 6> ut;  // y, mo, d, h, mi, s
        bool summer;
    };
    const Case cases[] = {
        {{2026, 3, 29, 0, 59, 59}, false}, {{2026, 3, 29, 1, 0, 0}, true},
        {{2026, 10, 25, 0, 59, 59}, true}, {{2026, 10, 25, 1, 0, 0}, false},
        // The last Sunday falls on the 31st (2024) and on the 25th (2026).
        {{2024, 3, 31, 0, 59, 59}, false}, {{2024, 3, 31, 1, 0, 0}, true},
        {{2024, 10, 27, 0, 59, 0}, true},  {{2024, 10, 27, 1, 0, 0}, false},
        {{2026, 1, 15, 12, 0, 0}, false},  {{2026, 7, 15, 12, 0, 0}, true},
        {{2026, 12, 31, 23, 0, 0}, false},
    };
    for (const Case& c : cases) {
        const auto& u = c.ut;
        EXPECT_EQ(europeanSummerTime(jdOf(u[0], u[1], u[2], u[3], u[4], u[5])), c.summer)
            << u[0] << "-" << u[1] << "-" << u[2] << " " << u[3] << ":" << u[4] << ":" << u[5];
    }
    EXPECT_FALSE(europeanSummerTime(std::nan("")));
    // Day counts round-trip over a wide span, with the calendar's leap rules.
    for (int64_t d = -800000; d <= 800000; d += 997) {
        const CivilDate c = civilFromDays(d);
        EXPECT_EQ(daysFromCivil(c.year, c.month, c.day), d);
    }
    EXPECT_EQ(daysFromCivil(2000, 3, 1) - daysFromCivil(2000, 2, 28), 2);
    EXPECT_EQ(daysFromCivil(2100, 3, 1) - daysFromCivil(2100, 2, 28), 1);
}

// The zone is the rule's at the first update; a running clock keeps the
// instant across both changes of 2026, forward and back.
TEST(SummerTime, ChosenAtStartAndByTheRunningClock) {
    auto s = slovakSite();
    s->clock.shown = {15, 7, 2026, 20, 0, 0};
    updateFrame(*s);
    EXPECT_EQ(s->site.zoneName, "SELC");
    EXPECT_EQ(s->site.zoneOffset, 2);
    EXPECT_EQ(s->site.otherZoneName, "SEC");
    EXPECT_EQ(s->clock.shown.hour, 20);  // the time of day stays as set

    struct Case {
        ClockDateTime from;
        const char* fromZone;
        int32_t step;
        ClockDateTime to;
        const char* toZone;
    };
    const Case cases[] = {
        {{29, 3, 2026, 1, 59, 59}, "SEC", 1, {29, 3, 2026, 3, 0, 0}, "SELC"},
        {{29, 3, 2026, 3, 0, 0}, "SELC", -1, {29, 3, 2026, 1, 59, 59}, "SEC"},
        {{25, 10, 2026, 2, 59, 59}, "SELC", 1, {25, 10, 2026, 2, 0, 0}, "SEC"},
        {{25, 10, 2026, 2, 0, 0}, "SEC", -1, {25, 10, 2026, 2, 59, 59}, "SELC"},
    };
    for (const Case& c : cases) {
        // The clock has run to `from` in `fromZone` (the hour before the
        // October change reads the same in both zones).
        auto t = slovakSite();
        t->clock.shown = c.from;
        if (std::string(c.fromZone) == "SELC") clickAt(*t, 2, 25);
        t->platform.mouseButtons = 0;
        t->clockStepOnly = true;
        updateFrame(*t);
        ASSERT_EQ(t->site.zoneName, c.fromZone) << c.from.month;
        t->clock.selectedField = ClockField::Second;
        t->clock.timeStep = c.step;
        t->clock.clockRunning = true;
        EXPECT_EQ(pass(*t), PassResult::Update);
        EXPECT_EQ(t->clock.shown, c.to) << c.from.month << " step " << c.step;
        EXPECT_EQ(t->site.zoneName, c.toZone) << c.from.month << " step " << c.step;
        // Two more seconds: no flapping back.
        pass(*t);
        pass(*t);
        EXPECT_EQ(t->site.zoneName, c.toZone) << c.from.month << " step " << c.step;
    }
}

// A swap by hand lasts through edits until the clock crosses a change; a
// position set by keys keeps "LOC".
TEST(SummerTime, HandSwapKeptUntilTheNextCrossing) {
    auto s = slovakSite();
    s->clock.shown = {15, 7, 2026, 20, 0, 0};
    updateFrame(*s);
    clickAt(*s, 2, 25);  // the zone: swapped by hand
    s->platform.mouseButtons = 0;
    updateFrame(*s);
    EXPECT_EQ(s->site.zoneName, "SEC");
    s->clock.selectedField = ClockField::Month;
    pressKey(*s, "\xff" "H");  // August: still summer, the swap stays
    updateFrame(*s);
    EXPECT_EQ(s->site.zoneName, "SEC");
    s->clock.shown.month += 5;  // January: a crossing, the rule's zone
    updateFrame(*s);
    EXPECT_EQ(s->site.zoneName, "SEC");
    s->clock.shown.month += 6;  // July again: summer by the rule
    updateFrame(*s);
    EXPECT_EQ(s->site.zoneName, "SELC");
    EXPECT_EQ(s->clock.shown.hour, 20);

    pressKey(*s, "w");  // the position by keys: no summer time
    updateFrame(*s);
    EXPECT_EQ(s->site.zoneName, "LOC");
    EXPECT_FALSE(s->site.summerRuleKnown);
}

// The live clock shows the wall clock in the site's zone, redraws only when
// the second changes, and any edit of the clock ends it.
TEST(LiveClock, FollowsTheWallClockAndEndsOnAnyClockEdit) {
    auto s = slovakSite();
    s->clock.shown = {15, 1, 2026, 20, 0, 0};
    updateFrame(*s);
    s->platform.wallClockSet = true;
    s->platform.wallClock = (daysFromCivil(2026, 7, 15) * 86400) + 19 * 3600 + 30 * 60;
    EXPECT_EQ(pressKey(*s, "L"), PassResult::Update);
    updateFrame(*s);
    EXPECT_TRUE(s->clock.liveClock);
    EXPECT_EQ(s->clock.shown, (ClockDateTime{15, 7, 2026, 21, 30, 0}));
    EXPECT_EQ(s->site.zoneName, "SELC");
    EXPECT_EQ(pass(*s), PassResult::Idle);  // the same second: nothing to draw
    s->platform.wallClock += 5;
    EXPECT_EQ(pass(*s), PassResult::Update);
    EXPECT_EQ(s->clock.shown.second, 5);
    EXPECT_EQ(pass(*s), PassResult::Idle);

    // Each of these changes the clock, its step, direction or running.
    const char* const edits[] = {"\xff" "H", "\xff" "P", "\t", "i", "m", "l"};
    for (const char* key : edits) {
        auto t = slovakSite();
        t->platform.wallClockSet = true;
        t->platform.wallClock = s->platform.wallClock;
        startLiveClock(*t);
        updateFrame(*t);
        pressKey(*t, key);
        EXPECT_FALSE(t->clock.liveClock) << int(key[0]) << int(key[1]);
    }
    // Choosing another field or clicking the map changes no clock value.
    pressKey(*s, "\xff" "K");
    EXPECT_TRUE(s->clock.liveClock);
    // The up button and "Teraz" in "Rozne" (the submenu's row 8).
    clickAt(*s, 1, 2);
    EXPECT_FALSE(s->clock.liveClock);
    s->menuIndex = MenuEntry::Misc;
    clickAt(*s, 8, s->menuBase + 45);
    EXPECT_TRUE(s->clock.liveClock);
}

TEST(LiveClock, BatchCommandAndPrint) {
    const BatchResult r = runBatch(
        "size 800 600\nnow 2026-07-15 19:30:00\npass\nprint clockHour zoneName liveClock\nkey L\npass\n"
        "print clockHour clockMinute clockSecond zoneName liveClock framesDrawn\npass 3\n"
        "print framesDrawn\nnow 2026-07-15 19:30:01\npass\nprint clockSecond framesDrawn\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(value(r.out, "clockHour"), "20");  // start-up: today's date (the wall clock's), 20:00
    EXPECT_EQ(value(r.out, "zoneName"), "SELC");
    EXPECT_EQ(value(r.out, "liveClock"), "0");
    EXPECT_EQ(value(r.out, "clockHour", 1), "21");
    EXPECT_EQ(value(r.out, "clockMinute"), "30");
    EXPECT_EQ(value(r.out, "clockSecond"), "0");
    EXPECT_EQ(value(r.out, "liveClock", 1), "1");
    EXPECT_EQ(value(r.out, "framesDrawn", 1), value(r.out, "framesDrawn"));  // idle while the second stands
    EXPECT_EQ(value(r.out, "clockSecond", 1), "1");
    EXPECT_EQ(std::stoi(value(r.out, "framesDrawn", 2)), std::stoi(value(r.out, "framesDrawn")) + 1);
    EXPECT_EQ(runBatch("now 2026-13-01 00:00:00\n").status, 2);
    EXPECT_EQ(runBatch("now 2026-07-15 24:00:00\n").status, 2);
}

namespace {

// The committed catalogues drawn alone on a black page.
struct RealSky {
    std::unique_ptr<AppState> s = makeState(1280, 1024, std::string(VIZURA_SOURCE_DIR) + "/dataSk/");
    RealSky() {
        readStarIndex({s->dataDir, s->status}, *s);
        openStarCatalogues({s->dataDir, s->status}, *s);
    }
    ~RealSky() { closeStarCatalogues(*s); }
    void draw() {
        selectDrawPage(s->raster, 2);
        clearPage(s->raster, 0x000000);
        drawStars(*s, s->raster);
    }
    Colour at(float raDeg, float decDeg) const {
        return getPixel(s->raster, projectStar(*s, raDeg * DEG_TO_RAD_F, decDeg * DEG_TO_RAD_F));
    }
};

int32_t red(Colour c) { return int32_t((c >> 16) & 255); }
int32_t blue(Colour c) { return int32_t(c & 255); }

}  // namespace

// Betelgeuse is drawn orange, Rigel blue-white; white with B off, black on
// the white chart.
TEST(StarColours, BetelgeuseRedderThanRigel) {
    RealSky sky;
    AppState& s = *sky.s;
    ASSERT_FALSE(s.northColourCodes.empty());
    ASSERT_FALSE(s.southColourCodes.empty());
    ViewState& v = s.view;
    v.viewKind = ViewKind::CloseUp;
    v.zoomLevel = 2;
    v.centreRa = v.cullCentreRa = 83 * DEG_TO_RAD_F;
    v.centreDec = v.cullCentreDec = 0;
    v.viewScale = 1500;
    v.cullRadius = 20;
    v.magLimit = 6.5f;
    const float betelgeuse[2] = {88.7929f, 7.4071f}, rigel[2] = {78.6345f, -8.2016f};
    s.sunAltitudeDeg = -30;  // night: daylight hides nothing
    for (int32_t scheme : {ColourSetting::Black, ColourSetting::Natural}) {
        s.flags.colourScheme = scheme;
        sky.draw();
        const Colour b = sky.at(betelgeuse[0], betelgeuse[1]), r = sky.at(rigel[0], rigel[1]);
        EXPECT_GT(red(b), blue(b) + 40) << std::hex << b;
        EXPECT_GE(blue(r), red(r) + 30) << std::hex << r;
        // Subtle: no channel far down.
        EXPECT_GT(blue(b), 120) << std::hex << b;
        EXPECT_GT(red(r), 160) << std::hex << r;
    }
    s.flags.starColours = false;
    sky.draw();
    EXPECT_EQ(sky.at(betelgeuse[0], betelgeuse[1]), 0xFFFFFFu);
    s.flags.starColours = true;
    s.flags.colourScheme = ColourSetting::White;
    sky.draw();
    EXPECT_EQ(sky.at(rigel[0], rigel[1]), 0x000000u);
    EXPECT_EQ(starColourOfCode(STAR_NO_COLOUR), 0xFFFFFFu);
    // Visible tints: warm stars (B-V 1.2 and more) red - blue >= 40, hot
    // ones (B-V 0 and less) blue - red >= 30.
    for (int32_t code = 0; code < 255; ++code) {
        const float bv = float(code) / 50 - 0.5f;
        const Colour c = starColourOfCode(uint8_t(code));
        if (bv >= 1.2f) {
            EXPECT_GE(red(c) - blue(c), 40) << bv;
        }
        if (bv <= 0.0f) {
            EXPECT_GE(blue(c) - red(c), 30) << bv;
        }
    }
    // Arcturus and Dubhe carry their Hipparcos B-V (1.23, 1.06), redder
    // than Capella (0.80).
    s.flags.colourScheme = ColourSetting::Black;
    struct Star { float ra, dec, bv; };
    for (const Star& star : {Star{213.9153f, 19.1824f, 1.23f}, Star{165.932f, 61.751f, 1.06f},
                             Star{79.1723f, 45.998f, 0.80f}}) {
        v.centreRa = v.cullCentreRa = star.ra * DEG_TO_RAD_F;
        v.centreDec = v.cullCentreDec = star.dec * DEG_TO_RAD_F;
        sky.draw();
        const Colour expected = starColourOfCode(uint8_t(std::lround((star.bv + 0.5f) * 50)));
        const Colour c = sky.at(star.ra, star.dec);
        EXPECT_NEAR(red(c) - blue(c), red(expected) - blue(expected), 6) << star.ra << std::hex << " " << c;
    }
    // The Sun's own colour index gives white.
    const Colour sunLike = starColourOfCode(58);
    EXPECT_GE(std::min({red(sunLike), int32_t((sunLike >> 8) & 255), blue(sunLike)}), 250) << std::hex << sunLike;
}

// A colour file that does not match its catalogue is reported and the
// stars are white.
TEST(StarColours, MismatchedFileGivesWhiteStars) {
    TempDir dir;
    const std::string kat1 = slurp(std::string(VIZURA_SOURCE_DIR) + "/dataSk/kat1.dat");
    dir.write("kat1.dat", kat1);
    dir.write("kat1bv.dat", std::string(kat1.size() / 5 - 1, char(100)));
    auto s = makeState(640, 480, dir.dir());
    openStarCatalogues({s->dataDir, s->status}, *s);
    EXPECT_TRUE(s->northColourCodes.empty());
    EXPECT_TRUE(s->southColourCodes.empty());
    EXPECT_EQ(s->status.subject, "kat1bv.dat");
    closeStarCatalogues(*s);
}

// At noon of the solstice in Bratislava only Sirius of all the stars is
// bright enough; twilight lets more through; D off draws the whole sky.
TEST(Daylight, NoonHidesAllButTheBrightestStars) {
    RealSky sky;
    AppState& s = *sky.s;
    ObserverSite& site = s.site;
    site.latitude = 48.15f * DEG_TO_RAD_F;
    site.longitudeHours = 17.1f / 15.0f;
    site.zoneOffset = 2;
    s.clock.shown = {21, 6, 2026, 13, 0, 0};
    site.siteIndex = 1;
    site.siteList[1] = {"Bratislava", 17.06f, 48.09f, 1, "SEC", "SELC", 1};
    s.view.viewKind = ViewKind::WholeSky;
    s.view.lockTarget = LockTarget::Equator;
    updateFrame(s);
    ASSERT_GT(s.sunAltitudeDeg, 60.0f);
    ASSERT_EQ(daylightMagnitudeLimit(s), -1.0f);
    sky.draw();
    const ScreenPoint sirius = projectStar(s, 101.2872f * DEG_TO_RAD_F, -16.7161f * DEG_TO_RAD_F);
    int32_t lit = 0, stray = 0;
    for (int32_t y = 0; y < s.screenHeight; ++y)
        for (int32_t x = 0; x < s.screenWidth; ++x) {
            const ScreenPoint p{x - s.screenWidth / 2, s.screenHeight / 2 - 1 - y};
            if (getPixel(s.raster, p) == 0) continue;
            ++lit;
            if (std::abs(p.x - sirius.x) > 8 || std::abs(p.y - sirius.y) > 8) ++stray;
        }
    EXPECT_GT(lit, 0);
    EXPECT_EQ(stray, 0);
    EXPECT_FALSE(milkyWayInDaylight(s));
    EXPECT_TRUE(planetVisibleInDaylight(s, Body::Venus));
    EXPECT_TRUE(planetVisibleInDaylight(s, Body::Jupiter));
    EXPECT_FALSE(planetVisibleInDaylight(s, Body::Mars));

    s.flags.daylightLimit = false;
    sky.draw();
    int32_t all = 0;
    for (int32_t y = 0; y < s.screenHeight; ++y)
        for (int32_t x = 0; x < s.screenWidth; ++x)
            if (getPixel(s.raster, {x - s.screenWidth / 2, s.screenHeight / 2 - 1 - y}) != 0) ++all;
    EXPECT_GT(all, 20 * lit);
    EXPECT_TRUE(milkyWayInDaylight(s));

    // The Sun's altitude sets the limit; the charts show everything.
    s.flags.daylightLimit = true;
    const std::pair<float, float> steps[] = {{-3, 1.5f}, {-9, 3.5f}, {-15, 5.5f}, {-19, INFINITY}};
    for (auto [altitude, limit] : steps) {
        s.sunAltitudeDeg = altitude;
        EXPECT_EQ(daylightMagnitudeLimit(s), limit) << altitude;
        EXPECT_EQ(milkyWayInDaylight(s), altitude < -18) << altitude;
    }
    s.sunAltitudeDeg = 30;
    s.flags.colourScheme = ColourSetting::Black;
    EXPECT_EQ(daylightMagnitudeLimit(s), INFINITY);
}
