// Moon series, topocentric correction, librations, Sun quantities.
#include <gtest/gtest.h>

#include <cmath>

#include "app/sky.h"
#include "astro/astro.h"

namespace {

constexpr double DEG = PI_10 / 180.0;

TEST(AstroMoon, SeriesAt1992April12) {
    // 1992 April 12, 0h dynamical time.
    AppState s;
    s.time.centuriesTT = -0.077221081451;
    computeMoon(s);
    EXPECT_NEAR(s.moonLongitudeDeg, 133.1627, 2e-4);
    EXPECT_NEAR(s.moonLatitudeDeg, -3.2252, 2e-4);
    EXPECT_NEAR(s.moonParallaxDeg, 0.99191, 2e-5);
    EXPECT_NEAR(moonDistanceKm(s.moonParallax), 368385, 10);
    // Geocentric equatorial of date: from the ecliptic with obliquity J2000.
    EXPECT_NEAR(s.moonGeoRa / DEG, 134.69, 0.02);
    EXPECT_NEAR(s.moonGeoDec / DEG, 13.77, 0.02);
}

TEST(AstroMoon, LongitudeStaysInRange) {
    // Sample a month finely: longitude always in [0, 360), latitude within
    // the orbit's inclination, parallax within its range, positions finite.
    AppState s;
    s.site.latitude = float(48 * DEG);
    for (int i = 0; i < 800; ++i) {
        s.time.centuriesTT = 0.26 + i * (1.0 / 24 / 36525);
        s.time.localSiderealTime = float(std::fmod(i * 0.263, 2 * PI_10));
        computeMoon(s);
        ASSERT_GE(s.moonLongitudeDeg, 0.0);
        ASSERT_LT(s.moonLongitudeDeg, 360.0);
        ASSERT_LT(std::fabs(s.moonLatitudeDeg), 5.4);
        ASSERT_GT(s.moonParallaxDeg, 0.89f);
        ASSERT_LT(s.moonParallaxDeg, 1.03f);
        ASSERT_GE(s.moonRa, 0.0f);
        ASSERT_LT(s.moonRa, float(2 * PI_10));
        ASSERT_TRUE(std::isfinite(s.moonDec));
    }
}

TEST(AstroMoon, Topocentric) {
    AppState s;
    const float p = float(0.95 * DEG);
    float ra, dec;
    // Latitude 0, Moon on the meridian at the zenith: unchanged.
    s.site.latitude = 0;
    s.site.siteHeight = 0;
    s.time.localSiderealTime = 1.0f;
    toTopocentric(s.time, s.site, 1.0f, 0.0f, p, ra, dec);
    EXPECT_NEAR(ra, 1.0f, 1e-6f);
    EXPECT_NEAR(dec, 0.0f, 1e-6f);
    // On the horizon (due west) the Moon is lower by about one parallax.
    s.site.latitude = float(48 * DEG);
    s.site.siteHeight = 568;
    const float raW = 1.0f - float(PI_10 / 2), decW = 0.0f;
    toTopocentric(s.time, s.site, raW, decW, p, ra, dec);
    const float h0 = equatorialToHorizontal(1, raW, decW, 1.0f, s.site.latitude);
    const float h1 = equatorialToHorizontal(1, ra, dec, 1.0f, s.site.latitude);
    EXPECT_NEAR(h0 - h1, p, 0.01f * p);
    // Zero parallax (infinitely far) and a position on the 6h circle of the
    // hour-angle frame (x = 0): finite, and in range.
    toTopocentric(s.time, s.site, 0.5f, 0.3f, 0.0f, ra, dec);
    EXPECT_EQ(ra, 0.5f);
    EXPECT_EQ(dec, 0.3f);
    s.time.localSiderealTime = 0.0f;
    toTopocentric(s.time, s.site, float(-PI_10 / 2), 0.0f, p, ra, dec);
    EXPECT_TRUE(std::isfinite(ra) && std::isfinite(dec));
    EXPECT_GE(ra, 0.0f);
    EXPECT_LT(ra, float(2 * PI_10));
}

TEST(AstroMoon, Librations) {
    // Over a month the librations stay within their physical range (about
    // 8 deg in longitude, 7 deg in latitude, 25 deg position angle), also
    // when the true and the mean longitude lie on either side of 0 deg and
    // when the Moon stands in the zenith.
    AppState s;
    s.site.latitude = float(20 * DEG);
    double lonMin = 1e9, lonMax = -1e9;
    for (int i = 0; i < 30 * 8; ++i) {
        s.time.centuriesTT = -0.2 + i * (3.0 / 24 / 36525);
        computeMoon(s);
        s.time.localSiderealTime = (i % 7 == 0) ? s.moonGeoRa : float(i * 0.37);
        computeMoon(s);
        computeMoonLibration(s);
        const float values[] = {s.moonGeoLibrationLon, s.moonGeoLibrationLat, s.moonGeoAxisAngle,
                                s.moonLibrationLon,    s.moonLibrationLat,    s.moonAxisAngle};
        for (float v : values) ASSERT_TRUE(std::isfinite(v)) << i;
        ASSERT_LT(std::fabs(s.moonGeoLibrationLon), float(9 * DEG)) << i;
        ASSERT_LT(std::fabs(s.moonGeoLibrationLat), float(7.5 * DEG)) << i;
        ASSERT_LT(std::fabs(s.moonGeoAxisAngle), float(26 * DEG)) << i;
        ASSERT_LT(std::fabs(s.moonLibrationLon - s.moonGeoLibrationLon), float(1.1 * DEG)) << i;
        ASSERT_GE(s.moonMeanLongitudeDeg, 0.0);
        ASSERT_LT(s.moonMeanLongitudeDeg, 360.0);
        lonMin = std::min(lonMin, double(s.moonGeoLibrationLon));
        lonMax = std::max(lonMax, double(s.moonGeoLibrationLon));
    }
    EXPECT_GT(lonMax - lonMin, 8 * DEG);  // it does swing
}

TEST(AstroMoon, SunAltitudeLongitudeAndMoonAge) {
    AppState s;
    s.site.latitude = float(45 * DEG);
    s.time.obliquityOfDate = 0.40909281f;
    // Sun at the June solstice point on the meridian.
    s.bodyRa[0] = float(PI_10 / 2);
    s.bodyDec[0] = 0.40909281f;
    s.time.localSiderealTime = float(PI_10 / 2);
    computeSunAltitude(s);
    EXPECT_NEAR(s.sunAltitudeDeg, 45 + 23.4393, 1e-3);
    EXPECT_NEAR(s.sunLongitude, PI_10 / 2, 1e-3);
    // Moon 90 deg east of the Sun on the ecliptic: first quarter, 7.4 days.
    s.moonRa = float(PI_10);
    s.moonDec = 0.0f;
    computeMoonAge(s);
    EXPECT_NEAR(s.moonAgeDays, 7.38, 0.01);
    // 90 deg west: 22.1 days (the negative difference wraps).
    s.moonRa = 0.0f;
    computeMoonAge(s);
    EXPECT_NEAR(s.moonAgeDays, 29.53 - 7.38, 0.01);
}

}  // namespace
