// Coordinate transformations, precession and packed sexagesimal numbers.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/astro.h"

namespace {

constexpr float DEG = PI_F / 180.0f;

TEST(AstroTransform, HorizontalDirections) {
    const float lat = 48.0f * DEG;
    const float lst = 1.0f;
    struct Case {
        const char* what;
        float ra, dec;
        float azimuth;  // expected, radians (negative: do not check)
        float altitude;
    };
    // On the meridian south of the zenith: azimuth 0. Due west and due east
    // on the horizon: the hour angle whose altitude is 0 for dec 0 is 90 deg.
    const Case cases[] = {
        {"south meridian", lst, 10.0f * DEG, 0.0f, (90.0f - 48.0f + 10.0f) * DEG},
        {"north meridian below pole", lst + PI_F, 60.0f * DEG, PI_F, (48.0f - 30.0f) * DEG},
        {"due west", lst - PI_F / 2, 0.0f, PI_F / 2, 0.0f},
        {"due east", lst + PI_F / 2, 0.0f, 3 * PI_F / 2, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(equatorialToHorizontal(0, c.ra, c.dec, lst, lat), c.azimuth, 2e-4f);
        EXPECT_NEAR(equatorialToHorizontal(1, c.ra, c.dec, lst, lat), c.altitude, 2e-4f);
    }
}

TEST(AstroTransform, HorizontalRoundTrip) {
    // A grid of positions, including both sides of the meridian and both
    // hemispheres, at several latitudes; RA comes back in [0, 2pi).
    for (float lat : {-70.0f * DEG, -10.0f * DEG, 0.0f, 48.0f * DEG, 80.0f * DEG}) {
        for (float ra = 0.05f; ra < 2 * PI_F; ra += 0.41f) {
            for (float dec = -1.3f; dec < 1.4f; dec += 0.37f) {
                const float lst = 2.3f;
                const float a = equatorialToHorizontal(0, ra, dec, lst, lat);
                const float h = equatorialToHorizontal(1, ra, dec, lst, lat);
                const float ra2 = horizontalToEquatorial(0, a, h, lst, lat);
                const float dec2 = horizontalToEquatorial(1, a, h, lst, lat);
                SCOPED_TRACE(testing::Message() << "lat " << lat << " ra " << ra << " dec " << dec);
                ASSERT_GE(ra2, 0.0f);
                ASSERT_LT(ra2, 2 * PI_F);
                EXPECT_NEAR(std::remainder(ra2 - ra, 2 * PI_F), 0.0f, 2e-3f);
                EXPECT_NEAR(dec2, dec, 5e-4f);
            }
        }
    }
}

TEST(AstroTransform, Ecliptic) {
    const float eps = 0.40909281f;
    // The equinox, the solstice point and the opposite equinox.
    EXPECT_NEAR(equatorialToEcliptic(0, 0.0f, 0.0f, eps), 0.0f, 1e-6f);
    EXPECT_NEAR(equatorialToEcliptic(1, 0.0f, 0.0f, eps), 0.0f, 1e-6f);
    EXPECT_NEAR(equatorialToEcliptic(0, PI_F / 2, eps, eps), PI_F / 2, 1e-3f);
    EXPECT_NEAR(equatorialToEcliptic(1, PI_F / 2, eps, eps), 0.0f, 1e-5f);
    EXPECT_NEAR(eclipticToEquatorial(0, PI_F, 0.0f, eps), PI_F, 1e-5f);
    EXPECT_NEAR(eclipticToEquatorial(1, PI_F, 0.0f, eps), 0.0f, 1e-5f);
    // Round trips through all four quadrants.
    for (float lon = 0.1f; lon < 2 * PI_F; lon += 0.5f) {
        for (float lat = -1.2f; lat < 1.3f; lat += 0.6f) {
            const float ra = eclipticToEquatorial(0, lon, lat, eps);
            const float dec = eclipticToEquatorial(1, lon, lat, eps);
            SCOPED_TRACE(testing::Message() << "lon " << lon << " lat " << lat);
            EXPECT_NEAR(std::remainder(equatorialToEcliptic(0, ra, dec, eps) - lon, 2 * PI_F), 0.0f,
                        2e-3f);
            EXPECT_NEAR(equatorialToEcliptic(1, ra, dec, eps), lat, 1e-4f);
        }
    }
}

TEST(AstroTransform, BadModeGivesZero) {
    EXPECT_EQ(equatorialToHorizontal(2, 1, 1, 1, 1), 0.0f);
    EXPECT_EQ(horizontalToEquatorial(-1, 1, 1, 1, 1), 0.0f);
    EXPECT_EQ(equatorialToEcliptic(2, 1, 1, 0.4f), 0.0f);
    EXPECT_EQ(eclipticToEquatorial(7, 1, 1, 0.4f), 0.0f);
}

TEST(AstroTransform, DegeneratePointsStayFinite) {
    // Zenith, nadir, celestial and ecliptic poles, and sines a rounding step
    // past 1: every result is a finite number in range.
    const float lat = 48.0f * DEG;
    const float halfPi = 1.57079637f;  // rounds above pi/2
    const float eps = 0.40909281f;
    for (int mode = 0; mode < 2; ++mode) {
        const float values[] = {
            equatorialToHorizontal(mode, 1.0f, lat, 1.0f, lat),      // zenith
            equatorialToHorizontal(mode, 1.0f + PI_F, -lat, 1.0f, lat),  // nadir
            equatorialToHorizontal(mode, 0.3f, halfPi, 1.0f, halfPi),
            horizontalToEquatorial(mode, 0.0f, halfPi, 1.0f, halfPi),  // pole at zenith
            horizontalToEquatorial(mode, PI_F, lat, 1.0f, lat),          // north celestial pole
            equatorialToEcliptic(mode, 3 * PI_F / 2, PI_F / 2 - eps, eps),   // ecliptic pole
            eclipticToEquatorial(mode, 0.2f, halfPi, 0.0f),
            eclipticToEquatorial(mode, PI_F / 2, PI_F / 2 - eps, eps),       // celestial pole
        };
        for (float v : values) {
            EXPECT_TRUE(std::isfinite(v)) << "mode " << mode;
            EXPECT_GE(v, -PI_F / 2 - 1e-6f);
            EXPECT_LE(v, 2 * PI_F);
        }
    }
    EXPECT_NEAR(equatorialToHorizontal(1, 1.0f, lat, 1.0f, lat), PI_F / 2, 1e-3f);
    EXPECT_NEAR(horizontalToEquatorial(1, PI_F, lat, 1.0f, lat), PI_F / 2, 1e-3f);
}

TEST(AstroTransform, PrecessionToJ2000) {
    // T = 0 leaves a position unchanged.
    float ra = 1.234f, dec = -0.456f;
    precessToJ2000(ra, dec, 0.0);
    EXPECT_NEAR(ra, 1.234f, 1e-6f);
    EXPECT_NEAR(dec, -0.456f, 1e-6f);
    // theta Persei, mean place of 2028 Nov 13.19 (T = 0.288670500) back to
    // J2000: RA 41.054063 deg, Dec +49.227750 deg (the classic worked example
    // of the IAU 1976 angles, run backwards).
    ra = 41.547214f * DEG;
    dec = 49.348483f * DEG;
    precessToJ2000(ra, dec, 0.288670500);
    EXPECT_NEAR(ra / DEG, 41.054063f, 2e-4f);
    EXPECT_NEAR(dec / DEG, 49.227750f, 2e-4f);
    // A position just west of the equinox comes back in [0, 2pi), not negative.
    ra = 6.28f;
    dec = 0.1f;
    precessToJ2000(ra, dec, -0.5);
    EXPECT_GE(ra, 0.0f);
    EXPECT_LT(ra, 2 * PI_F);
    // At a pole the result is finite.
    ra = 0.0f;
    dec = PI_F / 2;
    precessToJ2000(ra, dec, 1.0);
    EXPECT_TRUE(std::isfinite(ra));
    EXPECT_NEAR(dec, PI_F / 2 - 2004.3 / 206264.8, 1e-4f);
}

TEST(AstroTransform, PrecessionFrom1875) {
    float ra = 0.0f, dec = 0.0f;
    precessB1875ToJ2000(ra, dec);
    EXPECT_NEAR(ra, 0.02795125f, 1e-7f);
    EXPECT_NEAR(dec, 0.01214625f, 1e-7f);
    ra = PI_F / 2;
    dec = PI_F / 4;
    precessB1875ToJ2000(ra, dec);
    EXPECT_NEAR(ra, PI_F / 2 + 0.02795125f + 0.01214625f, 1e-6f);
    EXPECT_NEAR(dec, PI_F / 4, 1e-6f);
}

TEST(AstroTransform, PackedDegrees) {
    struct Case {
        double packed, degrees;
    };
    const Case cases[] = {
        {48.44, 48.0 + 44.0 / 60},        {48.4430, 48.0 + 44.0 / 60 + 30.0 / 3600},
        {19.0900, 19.15},                 {-3.82, -3.7},
        {-3.42, -4.0 + 58.0 / 60},        {0.0, 0.0},
        {float(17.0730), 17.125},  // as stored in a single-precision field
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(packedToDegrees(c.packed), c.degrees, 1e-9) << c.packed;
    }
}

}  // namespace
