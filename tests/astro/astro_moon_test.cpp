// Moon series, topocentric correction, librations, Sun quantities.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/astro.h"

namespace {

constexpr double DEG = PI_10 / 180.0;

TEST(AstroMoon, SeriesAt1992April12) {
    // 1992 April 12, 0h dynamical time.
    TimeScales t;
    t.centuriesTT = -0.077221081451;
    const MoonPlace m = moonPlace(t, GeoSite{});
    EXPECT_NEAR(m.longitudeDeg, 133.1627, 2e-4);
    EXPECT_NEAR(m.latitudeDeg, -3.2252, 2e-4);
    EXPECT_NEAR(m.parallaxDeg, 0.99191, 2e-5);
    EXPECT_NEAR(moonDistanceKm(m.parallax), 368385, 10);
    // Geocentric equatorial of date: from the ecliptic with obliquity J2000.
    EXPECT_NEAR(m.geoRa / DEG, 134.69, 0.02);
    EXPECT_NEAR(m.geoDec / DEG, 13.77, 0.02);
}

TEST(AstroMoon, LongitudeStaysInRange) {
    // Sample a month finely: longitude always in [0, 360), latitude within
    // the orbit's inclination, parallax within its range, positions finite.
    GeoSite site;
    site.latitude = float(48 * DEG);
    TimeScales t;
    for (int i = 0; i < 800; ++i) {
        t.centuriesTT = 0.26 + i * (1.0 / 24 / 36525);
        t.localSiderealTime = float(std::fmod(i * 0.263, 2 * PI_10));
        const MoonPlace m = moonPlace(t, site);
        ASSERT_GE(m.longitudeDeg, 0.0);
        ASSERT_LT(m.longitudeDeg, 360.0);
        ASSERT_LT(std::fabs(m.latitudeDeg), 5.4);
        ASSERT_GT(m.parallaxDeg, 0.89f);
        ASSERT_LT(m.parallaxDeg, 1.03f);
        ASSERT_GE(m.ra, 0.0f);
        ASSERT_LT(m.ra, float(2 * PI_10));
        ASSERT_TRUE(std::isfinite(m.dec));
    }
}

TEST(AstroMoon, Topocentric) {
    TimeScales t;
    GeoSite site;
    const float p = float(0.95 * DEG);
    float ra, dec;
    // Latitude 0, Moon on the meridian at the zenith: unchanged.
    site.latitude = 0;
    site.siteHeight = 0;
    t.localSiderealTime = 1.0f;
    toTopocentric(t, site, 1.0f, 0.0f, p, ra, dec);
    EXPECT_NEAR(ra, 1.0f, 1e-6f);
    EXPECT_NEAR(dec, 0.0f, 1e-6f);
    // On the horizon (due west) the Moon is lower by about one parallax.
    site.latitude = float(48 * DEG);
    site.siteHeight = 568;
    const float raW = 1.0f - float(PI_10 / 2), decW = 0.0f;
    toTopocentric(t, site, raW, decW, p, ra, dec);
    const float h0 = equatorialToHorizontal(1, raW, decW, 1.0f, site.latitude);
    const float h1 = equatorialToHorizontal(1, ra, dec, 1.0f, site.latitude);
    EXPECT_NEAR(h0 - h1, p, 0.01f * p);
    // Zero parallax (infinitely far) and a position on the 6h circle of the
    // hour-angle frame (x = 0): finite, and in range.
    toTopocentric(t, site, 0.5f, 0.3f, 0.0f, ra, dec);
    EXPECT_EQ(ra, 0.5f);
    EXPECT_EQ(dec, 0.3f);
    t.localSiderealTime = 0.0f;
    toTopocentric(t, site, float(-PI_10 / 2), 0.0f, p, ra, dec);
    EXPECT_TRUE(std::isfinite(ra) && std::isfinite(dec));
    EXPECT_GE(ra, 0.0f);
    EXPECT_LT(ra, float(2 * PI_10));
}

TEST(AstroMoon, Librations) {
    // Over a month the librations stay within their physical range (about
    // 8 deg in longitude, 7 deg in latitude, 25 deg position angle), also
    // when the true and the mean longitude lie on either side of 0 deg and
    // when the Moon stands in the zenith.
    GeoSite site;
    site.latitude = float(20 * DEG);
    TimeScales t;
    double lonMin = 1e9, lonMax = -1e9;
    for (int i = 0; i < 30 * 8; ++i) {
        t.centuriesTT = -0.2 + i * (3.0 / 24 / 36525);
        t.localSiderealTime = (i % 7 == 0) ? moonPlace(t, site).geoRa : float(i * 0.37);
        const MoonLibration l = moonLibration(t, site, moonPlace(t, site));
        const float values[] = {l.geoLon, l.geoLat, l.geoAxisAngle, l.lon, l.lat, l.axisAngle};
        for (float v : values) ASSERT_TRUE(std::isfinite(v)) << i;
        ASSERT_LT(std::fabs(l.geoLon), float(9 * DEG)) << i;
        ASSERT_LT(std::fabs(l.geoLat), float(7.5 * DEG)) << i;
        ASSERT_LT(std::fabs(l.geoAxisAngle), float(26 * DEG)) << i;
        ASSERT_LT(std::fabs(l.lon - l.geoLon), float(1.1 * DEG)) << i;
        ASSERT_GE(l.meanLongitudeDeg, 0.0);
        ASSERT_LT(l.meanLongitudeDeg, 360.0);
        lonMin = std::min(lonMin, double(l.geoLon));
        lonMax = std::max(lonMax, double(l.geoLon));
    }
    EXPECT_GT(lonMax - lonMin, 8 * DEG);  // it does swing
}

TEST(AstroMoon, SunAltitudeLongitudeAndMoonAge) {
    GeoSite site;
    site.latitude = float(45 * DEG);
    TimeScales t;
    t.obliquityOfDate = 0.40909281f;
    // Sun at the June solstice point on the meridian.
    const float sunRa = float(PI_10 / 2), sunDec = 0.40909281f;
    t.localSiderealTime = float(PI_10 / 2);
    float azimuth = 0, altitude = 0;
    equatorialToHorizontal(t, site, sunRa, sunDec, azimuth, altitude);
    EXPECT_NEAR(altitude * RAD_TO_DEG_F, 45 + 23.4393, 1e-3);
    const float sunLongitude = equatorialToEcliptic(0, sunRa, sunDec, t.obliquityOfDate);
    EXPECT_NEAR(sunLongitude, PI_10 / 2, 1e-3);
    // Moon 90 deg east of the Sun on the ecliptic: first quarter, 7.4 days.
    EXPECT_NEAR(moonAgeDays(float(PI_10), 0.0f, sunLongitude, t.obliquityOfDate), 7.38, 0.01);
    // 90 deg west: 22.1 days (the negative difference wraps).
    EXPECT_NEAR(moonAgeDays(0.0f, 0.0f, sunLongitude, t.obliquityOfDate), 29.53 - 7.38, 0.01);
}

}  // namespace
