// Sunrise and sunset, the Moon scans, twilight states.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/infobox.h"
#include "app/sky.h"
#include "astro/astro.h"
#include "tests/astro_test_util.h"

namespace {

constexpr double DEG = PI_10 / 180;

// The frame update's clock handling for a date and time at the site.
void setInstant(AppState& s, int y, int mo, int d, int h, int mi) {
    astro_test::setClock(s, y, mo, d, h, mi, 0);
    normaliseClock(s);
    computeTime(s);
}

TEST(AstroRiseSet, TwilightStates) {
    struct Case {
        float altitude;
        TwilightState state;
    };
    const Case cases[] = {
        {30.0f, DAYLIGHT},           {-0.816f, DAYLIGHT},
        {-0.817f, CIVIL_TWILIGHT},   {-5.99f, CIVIL_TWILIGHT},
        {-6.0f, NAUTICAL_TWILIGHT},  {-12.0f, ASTRONOMICAL_TWILIGHT},
        {-17.9f, ASTRONOMICAL_TWILIGHT}, {-18.0f, ASTRONOMICAL_NIGHT},
        {-90.0f, ASTRONOMICAL_NIGHT},
    };
    for (const Case& c : cases) EXPECT_EQ(twilightState(c.altitude), c.state) << c.altitude;
}

TEST(AstroRiseSet, SunEvents) {
    struct Case {
        const char* what;
        double latitudeDeg, sunDecDeg;
        bool exists;
        double dayLength;  // hours, when it exists
    };
    // The equator has a day of 12 h plus the refraction and semidiameter
    // allowance; 70 deg N has midnight sun in June and polar night in
    // December; 48 deg N in June has about 16 h.
    const Case cases[] = {
        {"equator, equinox", 0, 0, true, 12.11},
        {"equator, solstice", 0, 23.44, true, 12.12},
        {"48 N, June", 48, 23.44, true, 16.06},
        {"70 N, June", 70, 23.44, false, 0},
        {"70 N, December", 70, -23.44, false, 0},
        {"70 S, December", -70, -23.44, false, 0},
        {"pole", 90, 10, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppState s;
        setInstant(s, 2026, 6, 21, 12, 0);
        s.site.latitude = float(c.latitudeDeg * DEG);
        s.bodyRa[0] = 1.6f;
        s.bodyDec[0] = float(c.sunDecDeg * DEG);
        computeSunEvents(s);
        if (!c.exists) {
            EXPECT_LT(s.sunriseHours, 0.0f);
            EXPECT_LT(s.sunsetHours, 0.0f);
            continue;
        }
        ASSERT_GE(s.sunriseHours, 0.0f);
        ASSERT_LE(s.sunsetHours, 24.0f);
        double length = s.sunsetHours - s.sunriseHours;
        if (length < 0) length += 24;
        // Sidereal hours are taken as civil hours: a fraction of a percent.
        EXPECT_NEAR(length, c.dayLength, 0.06);
    }
}

TEST(AstroRiseSet, MoonScanRestoresTheWorkingInstant) {
    AppState s;
    s.site.latitude = float(48.15 * DEG);
    s.site.longitudeHours = float(17.1 / 15);
    s.site.zoneOffset = 1;
    setInstant(s, 2026, 3, 1, 10, 37);
    scanMoonEvents(s);
    EXPECT_EQ(s.clock.working.day, 1);
    EXPECT_EQ(s.clock.working.month, 3);
    EXPECT_EQ(s.clock.working.year, 2026);
    EXPECT_EQ(s.clock.working.hour, 10);
    EXPECT_EQ(s.clock.working.minute, 37);
    EXPECT_GT(s.moonSignChanges, 0);
    // Before noon on the 1st, the coarse scan runs on the last day of
    // February, but the minute searches belong to 1 March: the same events
    // as a scan after noon of that day.
    const float beforeRise = s.moonRiseHour * 60 + s.moonRiseMinute;
    const float beforeSet = s.moonSetHour * 60 + s.moonSetMinute;
    setInstant(s, 2026, 3, 1, 15, 0);
    scanMoonEvents(s);
    EXPECT_NEAR(beforeRise, s.moonRiseHour * 60 + s.moonRiseMinute, 1.0f);
    EXPECT_NEAR(beforeSet, s.moonSetHour * 60 + s.moonSetMinute, 1.0f);
}

TEST(AstroRiseSet, MoonAlwaysUpOrDown) {
    // Near the north pole the Moon is up while its declination is positive
    // and down while it is negative, for days on end.
    AppState s;
    s.site.latitude = float(89.5 * DEG);
    s.site.zoneOffset = 0;
    // Find days on which the declination stays above +8 deg (below -8 deg)
    // for two days, and a day on which it falls through 0 between 06:00
    // and 19:00.
    int upDay = 0, downDay = 0, crossDay = 0;
    float previous = 0;
    for (int hour = 0; hour < 24 * 90; ++hour) {
        setInstant(s, 2026, 1, 1, hour, 0);
        computeMoon(s);
        const int day = hour / 24 + 1;
        if (hour % 24 == 0) {
            setInstant(s, 2026, 1, 1, hour + 48, 0);
            const float now = s.moonDec;
            computeMoon(s);
            if (!upDay && now > 8 * DEG && s.moonDec > 8 * DEG) upDay = day;
            if (!downDay && now < -8 * DEG && s.moonDec < -8 * DEG) downDay = day;
            setInstant(s, 2026, 1, 1, hour, 0);
            computeMoon(s);
        }
        if (!crossDay && previous > 0 && s.moonDec <= 0 && hour % 24 >= 6 && hour % 24 < 19) {
            crossDay = day;
        }
        previous = s.moonDec;
    }
    ASSERT_TRUE(upDay && downDay && crossDay);
    // The second scan follows one in which the Moon was up all the time:
    // that scan's last altitude must not count as a crossing.
    for (int d : {upDay, downDay}) {
        setInstant(s, 2026, 1, d, 14, 0);  // days past 31 carry into February
        scanMoonEvents(s);
        EXPECT_EQ(s.moonSignChanges, 0) << d;
        EXPECT_EQ(s.moonRiseHour, 24.0f) << d;
        EXPECT_EQ(s.moonSetHour, 24.0f) << d;
    }
}

// The rows of a fixture file of tests/fixtures/astro, split at commas
// (comments and blank lines left out), each with its line for messages.
std::vector<std::pair<std::string, std::vector<std::string>>> fixtureRows(const std::string& file) {
    std::vector<std::pair<std::string, std::vector<std::string>>> rows;
    std::ifstream in(astro_test::FIXTURES + file);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::istringstream items(line);
        for (std::string c; std::getline(items, c, ',');) cells.push_back(c);
        if (line.back() == ',') cells.emplace_back();
        rows.emplace_back(line, cells);
    }
    return rows;
}

std::vector<double> hoursList(const std::string& cell) {
    std::vector<double> v;
    std::istringstream in(cell);
    for (double h; in >> h;) v.push_back(h);
    return v;
}

TEST(AstroRiseSet, EveryMoonEventOfTheDay) {
    // Runs of consecutive days from 80 S to 80 N against astronomy-engine:
    // the weeks of a polar Moon above or below the horizon, the days it
    // grazes it, events in the first minutes of the day, two rises or sets
    // in one day. Every event is found within 2 minutes and none is added.
    // Days on which the Moon turns within 0.05 deg of the horizon are left
    // out: there the existence of an event rests on a few arcseconds of
    // model difference (none of them in the fixture today).
    double worst = 0;
    int days = 0, events = 0;
    for (const auto& [line, r] : fixtureRows("moonevents.csv")) {
        ASSERT_EQ(r.size(), 10u) << line;
        if (std::stod(r[9]) < 0.05) continue;
        SCOPED_TRACE(line);
        AppState s;
        s.site.latitude = float(std::stod(r[1]) * DEG);
        s.site.longitudeHours = float(std::stod(r[2]) / 15);
        s.site.zoneOffset = std::stoi(r[3]);
        setInstant(s, std::stoi(r[4]), std::stoi(r[5]), std::stoi(r[6]), 10, 0);
        EventTarget moon;
        moon.body = EventBody::Moon;
        const SkyEvents e = findBodyEvents(s, moon, 0, 24);
        const std::vector<double> want[2] = {hoursList(r[7]), hoursList(r[8])};
        const std::vector<double>* got[2] = {&e.rises, &e.sets};
        for (int k = 0; k < 2; ++k) {
            ASSERT_EQ(got[k]->size(), want[k].size()) << (k ? "sets" : "rises");
            for (size_t i = 0; i < want[k].size(); ++i) {
                const double error = std::fabs((*got[k])[i] - want[k][i]) * 60;
                EXPECT_LT(error, 2.0) << (k ? "set " : "rise ") << want[k][i];
                worst = std::max(worst, error);
                ++events;
            }
        }
        // The tables' fields carry the first of each, to the minute.
        scanMoonEvents(s);
        const float fields[2][2] = {{s.moonRiseHour, s.moonRiseMinute}, {s.moonSetHour, s.moonSetMinute}};
        for (int k = 0; k < 2; ++k) {
            if (want[k].empty()) {
                EXPECT_EQ(fields[k][0], 24.0f);
            } else {
                EXPECT_NEAR(fields[k][0] + fields[k][1] / 60, want[k][0], 2.0 / 60);
            }
        }
        EXPECT_EQ(s.clock.working.hour, 10);
        ++days;
    }
    std::cout << "Moon events of " << days << " days: " << events << " found, max error " << worst << " min\n";
    EXPECT_GT(days, 150);
}

TEST(AstroRiseSet, InfoBoxEventsFollowTheBody) {
    // The info box's rise of the clock's day and the culmination and set
    // after it, for the Sun, the Moon and the planets at two sites, against
    // astronomy-engine: the Moon within 1 minute, the others within half a
    // minute. The clock stands at 20:00: the events do not depend on it.
    const char* const names[] = {"sun", "mercury", "venus", "mars", "jupiter", "saturn", "uranus", "neptune"};
    double worstMoon = 0, worstOther = 0;
    int rows = 0;
    for (const auto& [line, r] : fixtureRows("bodyevents.csv")) {
        ASSERT_EQ(r.size(), 11u) << line;
        SCOPED_TRACE(line);
        AppState s;
        s.dataDir = std::string(VIZURA_SOURCE_DIR) + "/dataSk/";
        s.site.latitude = float(std::stod(r[1]) * DEG);
        s.site.longitudeHours = float(std::stod(r[2]) / 15);
        s.site.zoneOffset = std::stoi(r[3]);
        setInstant(s, std::stoi(r[4]), std::stoi(r[5]), std::stoi(r[6]), 20, 0);
        computePlanets(s);
        computeMoon(s);
        const float sunRa = s.bodyRa[0], moonRa = s.moonRa;
        s.picked = {};
        s.picked.kind = PickKind::Planet;
        for (int b = 0; b < 8; ++b)
            if (r[7] == names[b]) s.picked.index = b;
        if (r[7] == "sun") s.picked.kind = PickKind::Sun;
        if (r[7] == "moon") s.picked.kind = PickKind::Moon;
        s.infoBoxShown = true;
        updateIdentifiedEvents(s);
        const bool moon = r[7] == "moon";
        const float got[3] = {s.identifiedRise, s.identifiedTransit, s.identifiedSet};
        for (int k = 0; k < 3; ++k) {
            const double want = std::stod(r[8 + k]);
            if (want < 0) {
                EXPECT_LT(got[k], 0.0f) << k;
                continue;
            }
            const double error = std::fabs(got[k] - want) * 60;
            EXPECT_LT(error, moon ? 1.0 : 0.5) << "event " << k << " got " << got[k];
            (moon ? worstMoon : worstOther) = std::max(moon ? worstMoon : worstOther, error);
        }
        // The frame's places are as they were.
        EXPECT_EQ(s.bodyRa[0], sunRa);
        EXPECT_EQ(s.moonRa, moonRa);
        EXPECT_EQ(s.clock.working.hour, 20);
        ++rows;
    }
    std::cout << "Info box events: Moon max " << worstMoon << " min, others max " << worstOther << " min\n";
    EXPECT_GT(rows, 40);
}

TEST(AstroRiseSet, NoMarkerNoEvent) {
    // Santiago, 6 Aug 2034: the Moon rose late on the 5th and sets on the
    // 6th; there is no moonrise on the 6th. A marker left by an earlier
    // frame must not turn the Moon's being up at that time into a moonrise.
    AppState s;
    s.site.latitude = float(-33.4489 * DEG);
    s.site.longitudeHours = float(-70.6693 / 15);
    s.site.zoneOffset = -4;
    s.moonRiseMarkHour = 0;
    s.moonRiseMarkMinute = 0;
    setInstant(s, 2034, 8, 6, 15, 0);
    scanMoonEvents(s);
    EXPECT_EQ(s.moonRiseHour, 24.0f);
    EXPECT_NEAR(s.moonSetHour + s.moonSetMinute / 60, 11.53550, 2.0 / 60);
    // Before noon the scan of the 5th finds that late rise, at 23:5x; the
    // search on the 6th from the same time finds the next one after
    // midnight: none on the 6th either.
    setInstant(s, 2034, 8, 6, 9, 0);
    scanMoonEvents(s);
    EXPECT_GE(s.moonRiseHour, 24.0f);
}

}  // namespace
