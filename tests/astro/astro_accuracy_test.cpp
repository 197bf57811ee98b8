// Accuracy against an independent reference (tests/fixtures/astro/
// reference.csv, written by tools/reference/make_astro_fixture.mjs): the
// Sun from VSOP87, the Moon from ELP/MPP02, rising and setting from a
// numerical search. The bounds are the measured errors with a small margin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "astro/astro.h"
#include "tests/astro/astro_test_util.h"

namespace {

constexpr double DEG = DEG_TO_RAD;
constexpr double ARCSEC = DEG / 3600;

std::vector<std::vector<std::string>> referenceRows(const std::string& kind,
                                                   const std::string& file = "reference.csv") {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(astro_test::readText(astro_test::FIXTURES + file));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::istringstream items(line);
        std::string cell;
        while (std::getline(items, cell, ',')) cells.push_back(cell);
        if (line.back() == ',') cells.emplace_back();
        if (cells[0] == kind) rows.push_back(cells);
    }
    return rows;
}

double separation(double ra1, double dec1, double ra2, double dec2) {
    const double c = std::sin(dec1) * std::sin(dec2) + std::cos(dec1) * std::cos(dec2) * std::cos(ra1 - ra2);
    const double s = std::hypot(std::cos(dec2) * std::sin(ra1 - ra2),
                                std::cos(dec1) * std::sin(dec2) - std::sin(dec1) * std::cos(dec2) * std::cos(ra1 - ra2));
    return std::atan2(s, c);
}

struct Stats {
    std::vector<double> values;
    double median() const {
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
    double max() const { return values.empty() ? 0 : *std::max_element(values.begin(), values.end()); }
};

// The committed planet theory's numbers, as the program reads them from
// dataSk/planet.dat.
const std::vector<double>& committedPlanets() {
    static const std::vector<double> numbers =
        astro_test::planetNumbers(astro_test::readText(std::string(VIZURA_SOURCE_DIR) + "/dataSk/planet.dat"));
    return numbers;
}

// The first event of a day's list to the minute, as the tables show it:
// hour 24 when there is none.
double firstToTheMinute(const std::vector<double>& hours) {
    if (hours.empty()) return 24.0;
    const long minutes = std::min(std::lround(hours.front() * 60.0), 24L * 60 - 1);
    return double(minutes / 60) + double(minutes % 60) / 60.0;
}

TEST(AstroAccuracy, SunAndMoonPositions) {
    Stats sunAngle, sunDistance, moonAngle, moonDistance;
    for (const char* kind : {"sun", "moon"}) {
        for (const auto& r : referenceRows(kind)) {
            GeoSite site;
            site.zoneOffset = 0;
            const TimeScales t = astro_test::instantAt(site, std::stoi(r[1]), std::stoi(r[2]), std::stoi(r[3]),
                                                       std::stoi(r[4]), std::stoi(r[5]), std::stoi(r[6]))
                                     .time;
            const double ra = std::stod(r[7]) * DEG, dec = std::stod(r[8]) * DEG;
            const double dist = std::stod(r[9]);
            if (kind[0] == 's') {
                const PlanetTable p = planetTable(committedPlanets(), t.centuriesTT);
                ASSERT_TRUE(p.computed[0]);
                sunAngle.values.push_back(separation(p.ra[0], p.dec[0], ra, dec) / ARCSEC);
                sunDistance.values.push_back(std::fabs(p.earthDistance[0] - dist));
            } else {
                const MoonPlace m = moonPlace(t, site);
                float gra = m.geoRa, gdec = m.geoDec;
                precessToJ2000(gra, gdec, t.centuriesTT);
                moonAngle.values.push_back(separation(gra, gdec, ra, dec) / ARCSEC);
                moonDistance.values.push_back(std::fabs(moonDistanceKm(m.parallax) - dist));
            }
        }
    }
    std::cout << "Sun (planet.dat): median " << sunAngle.median() << "\", max " << sunAngle.max()
              << "\"; distance max " << sunDistance.max() << " AU\n"
              << "Moon: median " << moonAngle.median() << "\", max " << moonAngle.max()
              << "\"; distance median " << moonDistance.median() << " km, max " << moonDistance.max()
              << " km\n";
    ASSERT_EQ(sunAngle.values.size(), 40u);
    ASSERT_EQ(moonAngle.values.size(), 40u);
    // Measured with dataSk/planet.dat: median 4.8", max 7.0", distance
    // within 3.2e-5 AU. Most of it is the file's Earth being the Earth-Moon
    // barycentre (up to 6.4" in the Sun's direction).
    EXPECT_LT(sunAngle.median(), 6.0);
    EXPECT_LT(sunAngle.max(), 8.0);
    EXPECT_LT(sunDistance.max(), 4e-5);
    // Measured: median 10.4", max 29.9"; distance median 74 km, max 125 km.
    // The truncated series, the ecliptic of date turned with the obliquity
    // of J2000, and single precision.
    EXPECT_LT(moonAngle.median(), 12.0);
    EXPECT_LT(moonAngle.max(), 32.0);
    EXPECT_LT(moonDistance.median(), 90.0);
    EXPECT_LT(moonDistance.max(), 140.0);
}

TEST(AstroAccuracy, RisingAndSetting) {
    // Each day at each site is computed as the tables panel does it, in the
    // afternoon and in the morning: the Sun's from its place at the instant,
    // the Moon's by following it over the clock's civil day, the same day's
    // events either way.
    Stats sun, moon;
    int missed = 0, compared = 0;
    for (const auto& r : referenceRows("event")) {
        const double lat = std::stod(r[2]), lon = std::stod(r[3]);
        const int zone = std::stoi(r[4]);
        const int y = std::stoi(r[5]), mo = std::stoi(r[6]), d = std::stoi(r[7]);
        const double ref[4] = {std::stod(r[8]), std::stod(r[9]), std::stod(r[10]), std::stod(r[11])};
        for (int hour : {15, 9}) {
            SCOPED_TRACE(testing::Message() << r[1] << " " << y << "-" << mo << "-" << d << " at " << hour);
            GeoSite site;
            site.latitude = float(lat * DEG);
            site.longitudeHours = float(lon / 15);
            site.zoneOffset = zone;
            const astro_test::Instant at = astro_test::instantAt(site, y, mo, d, hour, 0, 0);
            const PlanetTable p = planetTable(committedPlanets(), at.time.centuriesTT);
            const SunRiseSet sunEvents = sunRiseSet(at.time, site, p.ra[0], p.dec[0]);
            const SkyEvents moonEvents = astro_test::moonEvents(site, at, 0.0, 24.0);
            if (hour == 15) {
                sun.values.push_back(std::fabs(sunEvents.riseHours - ref[0]) * 60);
                sun.values.push_back(std::fabs(sunEvents.setHours - ref[1]) * 60);
            }
            const double got[2] = {firstToTheMinute(moonEvents.rises), firstToTheMinute(moonEvents.sets)};
            for (int k = 0; k < 2; ++k) {
                const double want = ref[2 + k];
                if (want < 0) {
                    // Never an event on a day that has none.
                    EXPECT_GE(got[k], 24.0) << (k ? "set" : "rise");
                    continue;
                }
                ++compared;
                const double error = std::fabs(got[k] - want) * 60;
                if (got[k] >= 24.0) {
                    ++missed;
                } else {
                    moon.values.push_back(error);
                }
            }
        }
    }
    std::cout << "Sun events: median " << sun.median() << " min, max " << sun.max() << " min\n"
              << "Moon events: median " << moon.median() << " min, max " << moon.max()
              << " min; missed " << missed << " of " << compared << "\n";
    // Measured: Sun median 0.2 min, max 0.9 min (a closed formula). Moon
    // median 0.2 min, max 0.7 min, none missed: the day is followed from its
    // first second, the crossings bisected to a second (before, the coarse
    // scan's markers lost 3 of 90 sets in the first hours of the day).
    EXPECT_LT(sun.max(), 1.2);
    EXPECT_LT(sun.median(), 0.4);
    EXPECT_LT(moon.max(), 1.0);
    EXPECT_LT(moon.median(), 0.5);
    EXPECT_EQ(missed, 0);
    EXPECT_GE(compared, 80);
}

TEST(AstroAccuracy, HorizontalPlacesOfDate) {
    // Five bright stars (their J2000.0 places as given in the fixture) and
    // the topocentric Moon at Bratislava, 1950-2050, against the true
    // equator of date and the horizon of the reference. The J2000.0 places
    // are turned by the precession to the equator of date before the
    // sidereal time; without it the whole sky stands turned about the pole
    // by the precession since 2000 (0.7 deg by 2050).
    Stats star, moon;
    for (const char* body : {"sirius", "vega", "capella", "arcturus", "polaris", "moon"}) {
        for (const auto& r : referenceRows(body, "horizon.csv")) {
            SCOPED_TRACE(testing::Message() << body << " " << r[1] << "-" << r[2] << "-" << r[3]);
            GeoSite site;
            site.latitude = float(48.1486 * DEG);
            site.longitudeHours = float(17.1077 / 15);
            site.zoneOffset = 0;
            const TimeScales t = astro_test::instantAt(site, std::stoi(r[1]), std::stoi(r[2]), std::stoi(r[3]),
                                                       std::stoi(r[4]), std::stoi(r[5]), std::stoi(r[6]))
                                     .time;
            // The reference counts azimuth from north through east; the
            // program from south through west.
            const double wantAz = std::stod(r[9]) * DEG - PI, wantAlt = std::stod(r[10]) * DEG;
            float ra = 0, dec = 0;
            if (std::string(body) == "moon") {
                const MoonPlace m = moonPlace(t, site);
                ra = m.ra;
                dec = m.dec;
            } else {
                ra = float(std::stod(r[7]) * DEG);
                dec = float(std::stod(r[8]) * DEG);
            }
            float az = 0, alt = 0;
            equatorialToHorizontal(t, site, ra, dec, az, alt);
            const double error = separation(az, alt, wantAz, wantAlt) / ARCSEC;
            (std::string(body) == "moon" ? moon : star).values.push_back(error);
        }
    }
    std::cout << "Stars: median " << star.median() << "\", max " << star.max() << "\"\n"
              << "Moon (topocentric): median " << moon.median() << "\", max " << moon.max() << "\"\n";
    ASSERT_EQ(star.values.size(), 105u);
    ASSERT_EQ(moon.values.size(), 21u);
    // Measured: stars median 7.5", max 10.1" (the reference also applies
    // the nutation, which the program leaves out); the Moon median 17.7",
    // max 41.5" (its own series, as above, plus the nutation). Turned with
    // the sidereal time alone the errors were median 820", max 2339" for the
    // stars and max 2582" for the Moon.
    EXPECT_LT(star.median(), 9.0);
    EXPECT_LT(star.max(), 12.0);
    EXPECT_LT(moon.median(), 20.0);
    EXPECT_LT(moon.max(), 45.0);
}

}  // namespace
