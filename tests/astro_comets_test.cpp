// Comets from komety.dat: elliptic and near-parabolic orbits, magnitudes,
// and damaged or oversized files.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/sky.h"
#include "astro/astro.h"
#include "tests/astro_test_util.h"

namespace {

constexpr double DEG = DEG_TO_RAD;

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

// Direction of the perihelion (i 30, node 80, omega 110 as cometLine
// writes them) in J2000 equatorial coordinates, by textbook rotations.
void perihelionDirection(double& ra, double& dec) {
    const double w = 110 * DEG, node = 80 * DEG, incl = 30 * DEG, eps = 0.40909281f;
    const double x = std::cos(w) * std::cos(node) - std::sin(w) * std::cos(incl) * std::sin(node);
    const double y = std::cos(w) * std::sin(node) + std::sin(w) * std::cos(incl) * std::cos(node);
    const double z = std::sin(w) * std::sin(incl);
    const double ye = y * std::cos(eps) - z * std::sin(eps);
    const double ze = y * std::sin(eps) + z * std::cos(eps);
    ra = std::atan2(ye, x);
    if (ra < 0) ra += 2 * PI;
    dec = std::atan2(ze, std::hypot(x, ye));
}

// Root of s^3/3 + s = w by bisection.
double barkerRoot(double w) {
    double lo = -1e4, hi = 1e4;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (mid * mid * mid / 3 + mid < w ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

TEST(AstroComets, NearParabolicOrbits) {
    const double tp = 2461000.5;
    double ra, dec;
    perihelionDirection(ra, dec);
    // At perihelion: distance q on the line of apsides; the observer at the
    // Sun's centre (earthHelio zero) sees it in the perihelion direction.
    AppState s = run("perihelion", "2\n" + cometLine("A", "q", 1.0, 1.0, tp) +
                                       cometLine("B", "q", 4.0, 0.995, tp), tp);
    ASSERT_EQ(s.cometCount, 2);
    ASSERT_TRUE(s.cometComputed[1] && s.cometComputed[2]);
    EXPECT_NEAR(s.cometSunDistance[1], 1.0, 1e-6);
    EXPECT_NEAR(s.cometRa[1], ra, 1e-6);
    EXPECT_NEAR(s.cometDec[1], dec, 1e-6);
    EXPECT_NEAR(s.cometSunDistance[2], 4.0, 1e-6);
    // Magnitude H + 5 log delta + kappa log r: r = delta = 1 gives H.
    EXPECT_NEAR(s.cometMagnitude[1], 5.0, 1e-6);
    EXPECT_NEAR(s.cometMagnitude[2], 5 + 15 * std::log10(4.0), 1e-5);
    // A parabola (e = 1) at r = q(1 + s^2), also far from perihelion where
    // ten Newton steps from s = W are not yet converged.
    for (double days : {40.0, -300.0, 100000.0}) {
        s = run("parabola", "1\n" + cometLine("P", "q", 1.5, 1.0, tp), tp + days);
        const double sb = barkerRoot(0.0121637208 * days / std::pow(1.5, 1.5));
        ASSERT_TRUE(s.cometComputed[1]);
        EXPECT_NEAR(s.cometSunDistance[1], 1.5 * (1 + sb * sb), 1e-5 * (1 + sb * sb)) << days;
    }
}

TEST(AstroComets, EllipticOrbits) {
    const double tp = 2461000.5;
    // Kind "q" with e below 0.98 is the ellipse a = q/(1 - e).
    AppState s = run("ellipse", "2\n" + cometLine("Q", "q", 0.6, 0.97, tp) +
                                    cometLine("A", "a", 0.6 / 0.03, 0.97, tp), tp + 123.4);
    ASSERT_TRUE(s.cometComputed[1] && s.cometComputed[2]);
    EXPECT_NEAR(s.cometRa[1], s.cometRa[2], 1e-6);
    EXPECT_NEAR(s.cometDec[1], s.cometDec[2], 1e-6);
    EXPECT_NEAR(s.cometSunDistance[1], s.cometSunDistance[2], 1e-6);
    // A Halley-like orbit two days after perihelion: Kepler's equation must
    // be solved to convergence (thirty plain iterations leave E far off).
    const double a = 17.83, e = 0.967;
    s = run("halley", "1\n" + cometLine("H", "a", a, e, tp), tp + 2.0);
    const double m = 0.98560767 * std::pow(a, -1.5) * DEG * 2.0;
    double lo = 0, hi = PI;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (mid - e * std::sin(mid) < m ? lo : hi) = mid;
    }
    ASSERT_TRUE(s.cometComputed[1]);
    EXPECT_NEAR(s.cometSunDistance[1], a * (1 - e * std::cos(lo)), 1e-6);
}

TEST(AstroComets, DamagedAndOversizedFiles) {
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

}  // namespace
