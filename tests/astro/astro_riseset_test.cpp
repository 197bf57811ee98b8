// Sunrise and sunset, the Moon's rising and setting over a day, twilight
// states.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "astro/astro.h"
#include "tests/astro/astro_test_util.h"

namespace {

constexpr double DEG = PI_10 / 180;

using astro_test::instantAt;
using astro_test::moonEvents;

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
        GeoSite site;
        const TimeScales t = instantAt(site, 2026, 6, 21, 12, 0, 0).time;
        site.latitude = float(c.latitudeDeg * DEG);
        const SunRiseSet e = sunRiseSet(t, site, 1.6f, float(c.sunDecDeg * DEG));
        if (!c.exists) {
            EXPECT_LT(e.riseHours, 0.0f);
            EXPECT_LT(e.setHours, 0.0f);
            continue;
        }
        ASSERT_GE(e.riseHours, 0.0f);
        ASSERT_LE(e.setHours, 24.0f);
        double length = e.setHours - e.riseHours;
        if (length < 0) length += 24;
        // Sidereal hours are taken as civil hours: a fraction of a percent.
        EXPECT_NEAR(length, c.dayLength, 0.06);
    }
}

TEST(AstroRiseSet, MoonAlwaysUpOrDown) {
    // Near the north pole the Moon is up while its declination is positive
    // and down while it is negative, for days on end.
    GeoSite site;
    site.latitude = float(89.5 * DEG);
    site.zoneOffset = 0;
    const auto moonDec = [&](int hour) {
        return moonPlace(instantAt(site, 2026, 1, 1, hour, 0, 0).time, site).dec;
    };
    // Find days on which the declination stays above +8 deg (below -8 deg)
    // for two days, and a day on which it falls through 0 between 06:00
    // and 19:00.
    int upDay = 0, downDay = 0, crossDay = 0;
    float previous = 0;
    for (int hour = 0; hour < 24 * 90; ++hour) {
        const float dec = moonDec(hour);
        const int day = hour / 24 + 1;
        if (hour % 24 == 0) {
            const float later = moonDec(hour + 48);
            if (!upDay && dec > 8 * DEG && later > 8 * DEG) upDay = day;
            if (!downDay && dec < -8 * DEG && later < -8 * DEG) downDay = day;
        }
        if (!crossDay && previous > 0 && dec <= 0 && hour % 24 >= 6 && hour % 24 < 19) {
            crossDay = day;
        }
        previous = dec;
    }
    ASSERT_TRUE(upDay && downDay && crossDay);
    // No crossing of the horizon on either day, up all day on the one and
    // down all day on the other.
    for (int d : {upDay, downDay}) {
        // Days past 31 carry into February.
        const SkyEvents e = moonEvents(site, instantAt(site, 2026, 1, d, 14, 0, 0), 0, 24);
        EXPECT_TRUE(e.rises.empty()) << d;
        EXPECT_TRUE(e.sets.empty()) << d;
        EXPECT_EQ(e.upAtStart, d == upDay) << d;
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
        GeoSite site;
        site.latitude = float(std::stod(r[1]) * DEG);
        site.longitudeHours = float(std::stod(r[2]) / 15);
        site.zoneOffset = std::stoi(r[3]);
        const astro_test::Instant at = instantAt(site, std::stoi(r[4]), std::stoi(r[5]), std::stoi(r[6]), 10, 0, 0);
        const SkyEvents e = moonEvents(site, at, 0, 24);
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
        ++days;
    }
    std::cout << "Moon events of " << days << " days: " << events << " found, max error " << worst << " min\n";
    EXPECT_GT(days, 150);
}

}  // namespace
