// The sky of the state record (app/sky.cpp): planet.dat and komety.dat read
// from the data folder into the record, and the day's event searches run
// over the record's clock and written into its fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/infobox.h"
#include "app/sky.h"
#include "astro/astro.h"
#include "tests/astro/astro_test_util.h"

namespace {

constexpr double DEG = PI_10 / 180;

using astro_test::FIXTURES;
using astro_test::readText;

std::string writeDataDir(const std::string& name, const std::string& content,
                         const std::string& file = "planet.dat") {
    return astro_test::writeDataDir(name, content, file);
}

std::string replaceOnce(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The frame update's clock handling for a date and time at the site.
void setInstant(AppState& s, int y, int mo, int d, int h, int mi) {
    astro_test::setClock(s, y, mo, d, h, mi, 0);
    normaliseClock(s);
    computeTime(s);
}

// The rows of a fixture file of tests/fixtures/astro, split at commas
// (comments and blank lines left out), each with its line for messages.
std::vector<std::pair<std::string, std::vector<std::string>>> fixtureRows(const std::string& file) {
    std::vector<std::pair<std::string, std::vector<std::string>>> rows;
    std::ifstream in(FIXTURES + file);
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

// --- planet.dat and komety.dat from the data folder --------------------------

TEST(SkyFiles, NoPlanetFileNoBody) {
    AppState s;
    s.dataDir = FIXTURES + "no-such-folder/";
    computePlanets(s);
    for (size_t k = 0; k < 8; ++k) {
        EXPECT_FALSE(s.bodyComputed[k]) << k;
        EXPECT_TRUE(std::isfinite(s.bodyRa[k]) && std::isfinite(s.bodyDec[k]) &&
                    std::isfinite(s.bodySunDistance[k]) && std::isfinite(s.bodyEarthDistance[k]))
            << k;
        EXPECT_EQ(s.bodyRa[k], 0.0f) << k;
    }
}

TEST(SkyFiles, PlanetFileReadAgainWhenItChanges) {
    // The parsed file is kept between frames; an edit, a removal or a file
    // of the same length with other numbers must all be seen.
    const std::string good = readText(FIXTURES + "secular/planet.dat");
    const std::string cut = good.substr(0, good.find("0\nMars") + 30);
    const std::string sameLength = replaceOnce(good, "0.7233298", "0.72x3298");
    AppState s;
    s.time.centuriesTT = 0.3;
    s.dataDir = writeDataDir("changing", good);
    computePlanets(s);
    const float marsRa = s.bodyRa[4];
    struct Step {
        const char* what;
        const std::string* content;  // nullptr: the file is removed
        bool venus, mars;
    };
    const Step steps[] = {{"again", &good, true, true},         {"cut", &cut, true, false},
                          {"removed", nullptr, false, false},   {"back", &good, true, true},
                          {"same length", &sameLength, false, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.content)
            writeDataDir("changing", *step.content);
        else
            std::remove((s.dataDir + "planet.dat").c_str());
        computePlanets(s);
        EXPECT_EQ(s.bodyComputed[2], step.venus);
        EXPECT_EQ(s.bodyComputed[4], step.mars);
        if (step.mars) {
            EXPECT_EQ(s.bodyRa[4], marsRa);
        }
    }
}

std::string cometLine(const std::string& name, const std::string& kind, double qa, double e,
                      double jdPerihelion, double h = 5, double kappa = 10) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "\"%s\",\"%s\",%.9g,%.9g,30,80,110,%.6f,%g,%g\n", name.c_str(),
                  kind.c_str(), qa, e, jdPerihelion, h, kappa);
    return buf;
}

AppState run(const std::string& name, const std::string& content, double jdUT) {
    AppState s;
    s.dataDir = astro_test::writeDataDir(name, content, "komety.dat");
    s.time.jdUT = jdUT;
    computeComets(s);
    return s;
}

TEST(SkyFiles, CometFilesDamagedOrOversized) {
    const double tp = 2461000.5;
    std::string twelve = "12\n";
    for (int i = 1; i <= 12; ++i) twelve += cometLine("C" + std::to_string(i), "a", 3.0, 0.5, tp);
    AppState s = run("twelve", twelve, tp);
    EXPECT_EQ(s.cometCount, 10);
    EXPECT_EQ(s.cometName[10], "C10");
    EXPECT_TRUE(s.cometComputed[10]);

    // A later file with three comets, one of an unknown kind, one with a
    // malformed number, one near-parabolic so far out that the square root
    // of the approximation turns negative: counted, named, not placed.
    // Indices 4..10 keep their values but are no longer valid.
    const float oldRa = s.cometRa[7];
    s.dataDir = astro_test::writeDataDir(
        "three",
        "3\n" + cometLine("K", "x", 3.0, 0.5, tp) + "\"M\",\"a\",3,0.5,30,80,abc,2461000.5,5,10\n" +
            cometLine("F", "q", 1.0, 0.99, tp),
        "komety.dat");
    s.time.jdUT = tp + 100000;
    computeComets(s);
    EXPECT_EQ(s.cometCount, 3);
    EXPECT_EQ(s.cometName[2], "M");
    for (size_t i = 1; i <= 10; ++i) EXPECT_FALSE(s.cometComputed[i]) << i;
    EXPECT_EQ(s.cometRa[7], oldRa);
    for (size_t i = 1; i <= 10; ++i) {
        EXPECT_TRUE(std::isfinite(s.cometRa[i]) && std::isfinite(s.cometMagnitude[i])) << i;
    }

    struct Case {
        const char* what;
        std::string content;
        int count;
    };
    const Case cases[] = {
        {"missing", "", 0},
        {"count only", "4\n", 0},
        {"cut inside the second", "2\n" + cometLine("A", "a", 3, 0.5, tp) + "\"B\",\"a\",3", 1},
        {"count not a number", "many\n" + cometLine("A", "a", 3, 0.5, tp), 0},
        {"negative count", "-2\n" + cometLine("A", "a", 3, 0.5, tp), 0},
        {"kind a with e above 1", "1\n" + cometLine("A", "a", 3, 1.2, tp), 1},
        {"zero perihelion distance", "1\n" + cometLine("A", "q", 0, 1.0, tp), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppState t = run("damaged", c.content, tp);
        EXPECT_EQ(t.cometCount, c.count);
        for (size_t i = 1; i <= 10; ++i) {
            EXPECT_FALSE(t.cometComputed[i] && i > size_t(c.count));
            EXPECT_TRUE(std::isfinite(t.cometRa[i]) && std::isfinite(t.cometDec[i])) << i;
        }
    }
}

// --- the day's events over the clock -------------------------------------------

TEST(SkyEvents, MoonScanRestoresTheWorkingInstant) {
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

TEST(SkyEvents, MoonScanFieldsCarryTheFirstEventOfEachKind) {
    // The tables' fields carry the first rise and the first set of the
    // clock's day, to the minute (hour 24 when there is none), over the
    // days of moonevents.csv (astronomy-engine's events, 80 S to 80 N);
    // the working instant comes back as it was.
    int days = 0;
    for (const auto& [line, r] : fixtureRows("moonevents.csv")) {
        ASSERT_EQ(r.size(), 10u) << line;
        if (std::stod(r[9]) < 0.05) continue;
        SCOPED_TRACE(line);
        AppState s;
        s.site.latitude = float(std::stod(r[1]) * DEG);
        s.site.longitudeHours = float(std::stod(r[2]) / 15);
        s.site.zoneOffset = std::stoi(r[3]);
        setInstant(s, std::stoi(r[4]), std::stoi(r[5]), std::stoi(r[6]), 10, 0);
        const std::vector<double> want[2] = {hoursList(r[7]), hoursList(r[8])};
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
    EXPECT_GT(days, 150);
}

TEST(SkyEvents, InfoBoxEventsFollowTheBody) {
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

TEST(SkyEvents, NoMarkerNoEvent) {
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
