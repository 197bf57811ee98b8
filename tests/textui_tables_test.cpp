// The tables panel: what it prints, read back from the raster, against the
// astronomy results of the same frame and against an independent reference
// (astronomy-engine 2.1, Bratislava 48°08'53" N 17°06'24" E, 568 m).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app_support.h"
#include "app/sky.h"
#include "astro/astro.h"

namespace {

using apptest::colourIn;
using apptest::inkAt;
using apptest::textAt;

constexpr double DEG = DEG_TO_RAD_10;

// Bratislava (the first stored site) on the given day at hh:00, the panel
// drawn once after the frame's update.
std::unique_ptr<AppState> panelFor(int32_t day, int32_t month, int32_t year, int32_t hour = 20,
                                   int32_t pictureMode = -1) {
    auto s = makeState(1920, 1080, std::string(VIZURA_SOURCE_DIR) + "/dataSk/");
    readSettings(*s);
    s->platform.today = "12-24-2026";
    s->clock.shown = {day, month, year, hour, 0, 0};
    s->tablesPanelShown = true;
    s->flags.moonPictureMode = pictureMode;
    updateFrame(*s);
    drawTablesPanel(*s, s->raster, s->drawMemory);
    return s;
}

// The degrees and the minutes of a field at `column`. The cells of the
// degree circle and of the minute stroke before the field are not clean
// glyphs and are left out.
std::string degreeCells(const AppState& s, int32_t row, int32_t column) {
    return textAt(s.raster, row, column + 1, 3) + "|" + textAt(s.raster, row, column + 5, 2);
}

std::string expectedCells(float degrees) {
    const std::string f = formatDegreesMinutes(degrees);
    return f.substr(1, 3) + "|" + f.substr(5, 2);
}

double hoursOf(const std::string& hhmm) {
    return std::stoi(hhmm.substr(0, 2)) + std::stoi(hhmm.substr(3, 2)) / 60.0;
}

}  // namespace

TEST(TablesPanel, DegreeMinuteFieldsShowWholeDegreesAndMinutesBelowSixty) {
    const struct {
        float degrees;
        const char* text;
    } cases[] = {
        {-0.5f, "  -0 29"},    {123.996f, " 123 59"}, {0.0f, "   0  0"},
        {359.999f, " 359 59"}, {-23.41f, " -23 24"},  {48.75f, "  48 44"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatDegreesMinutes(c.degrees), c.text) << c.degrees;
}

TEST(TablesPanel, EventPairsUseDashesForMissingTimes) {
    AppState s;
    s.moonRiseHour = 16, s.moonRiseMinute = 14, s.moonSetHour = 24, s.moonSetMinute = 38;
    EXPECT_EQ(formatMoonEvents(s), "16:14    -  ");
    s.moonRiseHour = 25, s.moonSetHour = 8, s.moonSetMinute = 3;
    EXPECT_EQ(formatMoonEvents(s), "  -    08:03");
    const struct {
        float rise, set;
        const char* text;
    } sun[] = {
        {7.65f, 16.0f, "07:39  16:00"},
        {-1.0f, -1.0f, "  -      -  "},
        {7.65f, 24.5f, "  -      -  "},
        {NAN, 16.0f, "  -      -  "},
    };
    for (const auto& c : sun) {
        s.sunriseHours = c.rise;
        s.sunsetHours = c.set;
        EXPECT_EQ(formatSunEvents(s), c.text) << c.rise << " " << c.set;
    }
}

TEST(TablesPanel, ChristmasEveInBratislavaAgreesWithTheFrameAndTheReference) {
    const auto p = panelFor(24, 12, 2026);
    const AppState& s = *p;
    const Raster& r = s.raster;

    // Moon rows.
    EXPECT_EQ(textAt(r, 5, 2, 6), "Mesiac");
    EXPECT_EQ(inkAt(r, 5, 2), 0xFA7814u);
    EXPECT_EQ(textAt(r, 7, 4, 12), formatMoonEvents(s));
    EXPECT_EQ(degreeCells(s, 9, 2), expectedCells(s.moonRa / float(DEG)));
    EXPECT_EQ(degreeCells(s, 9, 9), expectedCells(s.moonDec / float(DEG)));
    EXPECT_EQ(inkAt(r, 9, 4), 0xC8C864u);
    EXPECT_EQ(textAt(r, 9, 18, 10), formatPlainInteger(int64_t(moonDistanceKm(s.moonParallax))) + " km");
    EXPECT_EQ(textAt(r, 7, 24, 5), formatTemplate("###.#", s.moonAgeDays));
    // Sun rows.
    EXPECT_EQ(textAt(r, 14, 4, 12), formatSunEvents(s));
    EXPECT_EQ(textAt(r, 14, 18, 3), formatTemplate("###", std::round(s.sunAltitudeDeg)));
    EXPECT_EQ(textAt(r, 14, 27, 8), " 272.603");  // mean ecliptic of J2000
    EXPECT_EQ(inkAt(r, 14, 29), 0xFF3200u);
    EXPECT_EQ(degreeCells(s, 16, 2), "272|50");
    EXPECT_EQ(degreeCells(s, 16, 9), "-23|24");
    EXPECT_EQ(textAt(r, 16, 17, 23), " 0.984 AU  147.1 mil km");
    EXPECT_EQ(textAt(r, 18, 2, 11), "astronomick");
    EXPECT_EQ(inkAt(r, 18, 2), 0x640064u);
    // Planets: Jupiter is planet 4, its name on row 33 and numbers on row 35.
    EXPECT_EQ(textAt(r, 33, 2, 7), "Jupiter");
    EXPECT_EQ(degreeCells(s, 35, 2), "148|57");
    EXPECT_EQ(degreeCells(s, 35, 9), " 13|33");
    EXPECT_EQ(textAt(r, 35, 20, 17), "  5.334     4.694");
    // Julian date and sidereal time.
    EXPECT_EQ(textAt(r, 50, 2, 15), "JD 2461399.2917");
    EXPECT_EQ(textAt(r, 50, 25, 12), "02:21:42 LST");

    // The numbers themselves, against the independent reference.
    const std::string moon = formatMoonEvents(s), sun = formatSunEvents(s);
    EXPECT_NEAR(hoursOf(moon.substr(0, 5)), 16 + 15 / 60.0, 3 / 60.0);  // moonrise 16:15
    EXPECT_NEAR(hoursOf(moon.substr(7, 5)), 8 + 23 / 60.0, 3 / 60.0);   // moonset 08:23
    EXPECT_NEAR(hoursOf(sun.substr(0, 5)), 7 + 40 / 60.0, 3 / 60.0);    // sunrise 07:40
    EXPECT_NEAR(hoursOf(sun.substr(7, 5)), 16 + 1 / 60.0, 3 / 60.0);    // sunset 16:01
    EXPECT_NEAR(s.moonRa / DEG, 105.0 + 13.5 / 60, 0.05);  // topocentric, J2000
    EXPECT_NEAR(s.moonDec / DEG, 25.0 + 22.5 / 60, 0.05);
    EXPECT_NEAR(moonDistanceKm(s.moonParallax), 356833, 200);
    EXPECT_NEAR(s.moonAgeDays, 15.7, 0.1);  // 15.76 days after new Moon
}

TEST(TablesPanel, MissingMoonEventsAndPolarSunShowDashes) {
    // 17 December 2026: the Moon sets only after midnight; 30 December: it
    // rises only after midnight.
    const auto late = panelFor(17, 12, 2026);
    EXPECT_GE(late->moonSetHour, 24.0f);
    EXPECT_EQ(textAt(late->raster, 7, 11, 5), "  -  ");
    EXPECT_EQ(textAt(late->raster, 7, 4, 5), formatHoursMinutes(late->moonRiseHour + late->moonRiseMinute / 60));
    const auto early = panelFor(30, 12, 2026);
    EXPECT_GE(early->moonRiseHour, 24.0f);
    EXPECT_EQ(textAt(early->raster, 7, 4, 5), "  -  ");
    EXPECT_NE(textAt(early->raster, 7, 11, 5), "  -  ");

    // 70° N: polar day at the June solstice, polar night at the December one.
    for (const int32_t month : {6, 12}) {
        auto s = makeState(1920, 1080, std::string(VIZURA_SOURCE_DIR) + "/dataSk/");
        s->clock.shown.day = 21;
        s->clock.shown.month = month;
        s->clock.shown.year = 2026;
        s->clock.shown.hour = 12;
        s->site.siteIndex = 1;  // keep the position below as set
        s->site.latitude = float(70 * DEG);
        s->site.longitudeHours = 1.14f;
        s->site.zoneOffset = 1;
        s->tablesPanelShown = true;
        updateFrame(*s);
        drawTablesPanel(*s, s->raster, s->drawMemory);
        EXPECT_EQ(textAt(s->raster, 14, 4, 12), "  -      -  ") << month;
    }
}

TEST(TablesPanel, LibrationRowsOnlyWithAPictureOfTheMoonSurface) {
    const auto outline = panelFor(24, 12, 2026, 20, -1);
    EXPECT_EQ(textAt(outline->raster, 10, 3, 30), std::string(30, ' '));
    EXPECT_EQ(textAt(outline->raster, 11, 3, 30), std::string(30, ' '));

    const auto photo = panelFor(24, 12, 2026, 20, 0);
    const AppState& s = *photo;
    const float k = float(1 / DEG);
    EXPECT_EQ(textAt(s.raster, 10, 3, 8), "Geoc  l=");
    EXPECT_EQ(textAt(s.raster, 11, 3, 8), "Topo  l=");
    EXPECT_EQ(textAt(s.raster, 10, 11, 6), formatTemplate("###.##", s.moonGeoLibrationLon * k));
    EXPECT_EQ(textAt(s.raster, 10, 21, 6), formatTemplate("###.##", s.moonGeoLibrationLat * k));
    EXPECT_EQ(textAt(s.raster, 11, 31, 6), formatTemplate("###.##", s.moonAxisAngle * k));
    EXPECT_EQ(inkAt(s.raster, 10, 14), 0x009696u);
    // Fresh for this instant (astronomy-engine: l +1.11°, b -4.11°).
    EXPECT_NEAR(s.moonGeoLibrationLon * k, 1.11, 0.3);
    EXPECT_NEAR(s.moonGeoLibrationLat * k, -4.11, 0.3);
}

// The panel's values are worked out in the update step: its scans leave the
// frame's instant as the update without the panel gives it, its Sun's
// longitude does not wait for the Sun to be drawn, and the Moon's scan runs
// again only when its day or site changes.
TEST(TablesPanel, UpdateKeepsTheFrameInstantAndScansOnlyWhenTheDayChanges) {
    auto p = makeState(1920, 1080, std::string(VIZURA_SOURCE_DIR) + "/dataSk/");
    AppState& s = *p;
    readSettings(s);
    s.clock.shown = {24, 12, 2026, 9, 41, 0};  // before noon the scan starts the day before
    updateFrame(s);
    const AppState before = s;
    s.tablesPanelShown = true;
    s.sunLongitude = 0;  // as left by a frame that did not draw the Sun
    updateFrame(s);

    EXPECT_EQ(s.time.jdUT, before.time.jdUT);
    EXPECT_EQ(s.time.localSiderealTime, before.time.localSiderealTime);
    EXPECT_EQ(s.moonRa, before.moonRa);
    EXPECT_EQ(s.moonDec, before.moonDec);
    EXPECT_EQ(s.bodyRa, before.bodyRa);
    EXPECT_EQ(s.bodyEarthDistance, before.bodyEarthDistance);
    EXPECT_EQ(s.clock.working.day, 24);
    EXPECT_EQ(s.clock.working.hour, 9);
    EXPECT_EQ(s.clock.working.minute, 41);
    EXPECT_NEAR(s.sunLongitude, equatorialToEcliptic(0, s.bodyRa[0], s.bodyDec[0], s.time.obliquityOfDate), 1e-6);
    AppState aged = s;
    computeMoonAge(aged);
    EXPECT_FLOAT_EQ(s.moonAgeDays, aged.moonAgeDays);

    // A later minute of the same morning keeps the scan's results; noon
    // (the scan then starts on the day itself) and another day scan again,
    // and give what a fresh state gives.
    s.moonRiseHour = s.moonSetHour = -5;  // would show if the scan ran
    s.clock.shown.minute = 50;
    updateFrame(s);
    EXPECT_EQ(s.moonRiseHour, -5);
    for (const ClockDateTime when : {ClockDateTime{24, 12, 2026, 12, 0, 0}, ClockDateTime{25, 12, 2026, 9, 0, 0}}) {
        s.clock.shown = when;
        updateFrame(s);
        auto fresh = makeState(1920, 1080, std::string(VIZURA_SOURCE_DIR) + "/dataSk/");
        readSettings(*fresh);
        fresh->tablesPanelShown = true;
        fresh->clock.shown = when;
        updateFrame(*fresh);
        EXPECT_EQ(s.moonRiseHour, fresh->moonRiseHour) << when.day << " " << when.hour;
        EXPECT_EQ(s.moonRiseMinute, fresh->moonRiseMinute);
        EXPECT_EQ(s.moonSetHour, fresh->moonSetHour);
        EXPECT_EQ(s.moonSetMinute, fresh->moonSetMinute);
    }
}

TEST(TablesPanel, TodayMarkerOnlyAwayFromTheComputersDate) {
    const auto today = panelFor(24, 12, 2026);
    EXPECT_FALSE(colourIn(today->raster, 32, 33, 88, 46, 0x96503C));
    const auto other = panelFor(25, 12, 2026);
    EXPECT_TRUE(colourIn(other->raster, 32, 33, 88, 46, 0x96503C));
    EXPECT_EQ(textAt(other->raster, 1, 1, 4), "dnes");
}
