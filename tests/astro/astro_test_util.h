// Small helpers shared by the astronomy tests.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "astro/astro.h"

namespace astro_test {

// The six clock fields of a state record, largest first. Nothing is
// derived: callers run normaliseClock and computeTime (or a whole pass) as
// their test needs. (A template, so that the astronomy's own tests, which
// know no state record, can share this file.)
template <class State>
inline void setClock(State& s, int year, int month, int day, int hour, int minute, int second) {
    s.clock.shown = {day, month, year, hour, minute, second};
}

inline const std::string FIXTURES = std::string(VIZURA_SOURCE_DIR) + "/tests/fixtures/astro/";

inline std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream b;
    b << in.rdbuf();
    return b.str();
}

// Writes `content` as `file` into a fresh folder under the test temporary
// directory; returns the folder with its trailing separator, for dataDir.
inline std::string writeDataDir(const std::string& name, const std::string& content,
                                const std::string& file) {
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("vizura_astro_" + name);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / file, std::ios::binary) << content;
    return dir.string() + "/";
}

// TT - UT that a new clock starts with (67 s), days.
constexpr float DELTA_T = 0.0007754629629629629f;

// One instant of a clock at a site, as the frame update derives it: the
// fields as set, their carried and normalised working copy (the calendar
// date the day's searches run on) and the time scales.
struct Instant {
    ClockDateTime shown, working;
    TimeScales time;
};

inline Instant instantAt(const GeoSite& site, int year, int month, int day, int hour, int minute,
                         int second, float deltaT = DELTA_T) {
    Instant at;
    at.shown = {day, month, year, hour, minute, second};
    at.working = carriedClock(at.shown);
    at.time = computeTimeScales(at.working, at.shown, deltaT, site);
    return at;
}

// The Moon's rises, culminations and sets from `startHours` civil hours of
// the instant's working date, over `spanHours`, in civil hours from 0h of
// that date. Sampled as the program's day scan samples it: the clock set to
// whole seconds of the date (not carried), the topocentric Moon turned to
// the equator of date.
inline SkyEvents moonEvents(const GeoSite& site, const Instant& at, double startHours, double spanHours,
                            float deltaT = DELTA_T) {
    SkyEvents e = findSkyEvents(
        [&](double t) {
            const long seconds = std::lround((startHours + t) * 3600.0);
            ClockDateTime working{at.working.day, at.working.month, at.working.year, 0, 0, int32_t(seconds)};
            const TimeScales ts = computeTimeScales(working, at.shown, deltaT, site);
            const MoonPlace m = moonPlace(ts, site);
            double ra = m.ra, dec = m.dec;
            precessToDate(ts.precessionToDate, ra, dec);
            return skySampleOf(ts, site, ra, dec);
        },
        spanHours, eventHorizonDeg(EventBody::Moon));
    for (auto* list : {&e.rises, &e.transits, &e.sets})
        for (double& h : *list) h += startHours;
    return e;
}

// planet.dat's text as the numbers the program hands planetTable: its items
// (separated by commas and line ends, blanks around them trimmed, blank
// lines none; the file quotes nothing), NaN for an item that is not one
// plain finite decimal number (the bodies' names among them).
inline std::vector<double> planetNumbers(const std::string& text) {
    std::vector<double> out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        for (size_t from = 0;;) {
            const size_t comma = line.find(',', from);
            std::string item = line.substr(from, comma == std::string::npos ? comma : comma - from);
            const size_t first = item.find_first_not_of(" \t");
            item = first == std::string::npos ? "" : item.substr(first, item.find_last_not_of(" \t") + 1 - first);
            double v = std::numeric_limits<double>::quiet_NaN();
            if (!item.empty() && item.find_first_not_of("0123456789+-.eE") == std::string::npos) {
                const char* first = item.data() + (item[0] == '+' ? 1 : 0);
                const char* last = item.data() + item.size();
                double parsed = 0;
                const auto [end, error] = std::from_chars(first, last, parsed);
                if (error == std::errc() && end == last && std::isfinite(parsed)) v = parsed;
            }
            out.push_back(v);
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
    }
    return out;
}

}  // namespace astro_test
