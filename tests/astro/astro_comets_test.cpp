// Comets placed from their elements: elliptic and near-parabolic orbits,
// magnitudes, and elements that give no place.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/astro.h"

namespace {

constexpr double DEG = DEG_TO_RAD;

// A comet with the orbit's orientation the tests share (inclination 30,
// node 80, argument of perihelion 110 degrees): the first element q, or the
// semi-major axis a with kind 'a'; magnitude law H 5, kappa 10 unless given.
CometElements comet(char kind, double qa, double e, double jdPerihelion, double h = 5, double kappa = 10) {
    return {kind == 'a', qa, e, 30, 80, 110, jdPerihelion, h, kappa};
}

// The comet at jdUT seen from the Sun's centre.
CometPosition place(const CometElements& el, double jdUT) { return cometPosition(el, jdUT, {0, 0, 0}); }

// Direction of the perihelion (i 30, node 80, omega 110 as comet()
// sets them) in J2000 equatorial coordinates, by textbook rotations.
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
    const CometPosition a = place(comet('q', 1.0, 1.0, tp), tp);
    const CometPosition b = place(comet('q', 4.0, 0.995, tp), tp);
    ASSERT_TRUE(a.computed && b.computed);
    EXPECT_NEAR(a.sunDistance, 1.0, 1e-6);
    EXPECT_NEAR(a.ra, ra, 1e-6);
    EXPECT_NEAR(a.dec, dec, 1e-6);
    EXPECT_NEAR(b.sunDistance, 4.0, 1e-6);
    // Magnitude H + 5 log delta + kappa log r: r = delta = 1 gives H.
    EXPECT_NEAR(a.magnitude, 5.0, 1e-6);
    EXPECT_NEAR(b.magnitude, 5 + 15 * std::log10(4.0), 1e-5);
    // A parabola (e = 1) at r = q(1 + s^2), also far from perihelion where
    // ten Newton steps from s = W are not yet converged.
    for (double days : {40.0, -300.0, 100000.0}) {
        const CometPosition p = place(comet('q', 1.5, 1.0, tp), tp + days);
        const double sb = barkerRoot(0.0121637208 * days / std::pow(1.5, 1.5));
        ASSERT_TRUE(p.computed);
        EXPECT_NEAR(p.sunDistance, 1.5 * (1 + sb * sb), 1e-5 * (1 + sb * sb)) << days;
    }
}

TEST(AstroComets, EllipticOrbits) {
    const double tp = 2461000.5;
    // Kind q with e below 0.98 is the ellipse a = q/(1 - e).
    const CometPosition q = place(comet('q', 0.6, 0.97, tp), tp + 123.4);
    const CometPosition a = place(comet('a', 0.6 / 0.03, 0.97, tp), tp + 123.4);
    ASSERT_TRUE(q.computed && a.computed);
    EXPECT_NEAR(q.ra, a.ra, 1e-6);
    EXPECT_NEAR(q.dec, a.dec, 1e-6);
    EXPECT_NEAR(q.sunDistance, a.sunDistance, 1e-6);
    // A Halley-like orbit two days after perihelion: Kepler's equation must
    // be solved to convergence (thirty plain iterations leave E far off).
    const double semiMajor = 17.83, e = 0.967;
    const CometPosition h = place(comet('a', semiMajor, e, tp), tp + 2.0);
    const double m = 0.98560767 * std::pow(semiMajor, -1.5) * DEG * 2.0;
    double lo = 0, hi = PI;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (mid - e * std::sin(mid) < m ? lo : hi) = mid;
    }
    ASSERT_TRUE(h.computed);
    EXPECT_NEAR(h.sunDistance, semiMajor * (1 - e * std::cos(lo)), 1e-6);
}

TEST(AstroComets, ElementsWithoutAPlace) {
    // Elements no orbit fits, and a near-parabolic comet so far out that the
    // square root of the approximation turns negative: not placed, and
    // nothing but finite numbers handed back.
    const double tp = 2461000.5;
    struct Case {
        const char* what;
        CometElements elements;
        double jdUT;
    };
    const Case cases[] = {
        {"kind a with e above 1", comet('a', 3, 1.2, tp), tp},
        {"zero perihelion distance", comet('q', 0, 1.0, tp), tp},
        {"near-parabolic, far out", comet('q', 1.0, 0.99, tp), tp + 100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CometPosition p = place(c.elements, c.jdUT);
        EXPECT_FALSE(p.computed);
        EXPECT_TRUE(std::isfinite(p.ra) && std::isfinite(p.dec) && std::isfinite(p.magnitude));
    }
}

}  // namespace
