// Planets from planet.dat's numbers: secular elements against an
// independent Kepler solution, periodic terms, damaged files; the Kepler
// solver itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "astro/astro.h"
#include "tests/astro/astro_test_util.h"

namespace {

using astro_test::FIXTURES;
using astro_test::readText;

// The body table of a planet.dat's text at T Julian centuries (TT).
PlanetTable planetsOf(const std::string& planetDat, double T) {
    // Each test edits or cuts the text itself, so reading the numbers and computing the places are
    // tried together.
    return planetTable(astro_test::planetNumbers(planetDat), T);
}

// Replaces the first match only. A pattern that is absent records a failure and hands the text
// back unchanged, so a case cannot pass unnoticed on an unedited fixture.
std::string replaceOnce(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

struct Vec3 {
    double x, y, z;
};

// Heliocentric J2000 equatorial position from secular elements, written
// with the textbook rotations (perihelion argument, inclination, node,
// obliquity) and a plain fixed-point Kepler solution.
Vec3 referencePosition(double a, double lambda, double k, double h, double q, double p) {
    // The elements are vectors: k = e cos varpi and h = e sin varpi, so the length gives e and the
    // angle varpi. Likewise q and p are sin(i/2) times the cosine and sine of the node.
    const double e = std::hypot(k, h);
    const double varpi = std::atan2(h, k);
    // With q = p = 0 atan2 returns 0 and the inclination is 0 too, so w below is varpi itself and
    // the undefined node does no harm.
    const double node = std::atan2(p, q);
    const double incl = 2 * std::asin(std::hypot(q, p));
    const double m = lambda - varpi;
    double ecc = m;
    // Each pass shrinks the error at least by the factor e, so 300 passes are ample for planetary
    // orbits; an e close to 1 would need another method.
    for (int i = 0; i < 300; ++i) ecc = m + e * std::sin(ecc);
    const double x = a * (std::cos(ecc) - e), y = a * std::sqrt(1 - e * e) * std::sin(ecc);
    const double w = varpi - node;
    const double x1 = x * std::cos(w) - y * std::sin(w), y1 = x * std::sin(w) + y * std::cos(w);
    const double ex = x1 * std::cos(node) - y1 * std::cos(incl) * std::sin(node);
    const double ey = x1 * std::sin(node) + y1 * std::cos(incl) * std::cos(node);
    const double ez = y1 * std::sin(incl);
    const double eps = 0.40909281f;
    return {ex, ey * std::cos(eps) - ez * std::sin(eps), ey * std::sin(eps) + ez * std::cos(eps)};
}

// Every number of a planet.dat with N = 0 everywhere, names skipped.
std::vector<double> fixtureNumbers(const std::string& text) {
    // Keeps the file's order, because the caller finds each body by counting. A cell from which
    // strtod takes nothing, such as a name, adds no entry.
    std::vector<double> out;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        std::istringstream items(line);
        std::string item;
        while (std::getline(items, item, ',')) {
            char* end = nullptr;
            const double v = std::strtod(item.c_str(), &end);
            if (end != item.c_str()) out.push_back(v);
        }
    }
    return out;
}

// A body that was not computed must still hold finite values, with a right ascension of exactly 0,
// so that a caller who ignores the flag meets no NaN.
void expectNoNan(const PlanetTable& t) {
    for (size_t k = 0; k < 8; ++k) {
        EXPECT_TRUE(std::isfinite(t.ra[k]) && std::isfinite(t.dec[k]) && std::isfinite(t.sunDistance[k]) &&
                    std::isfinite(t.earthDistance[k]))
            << k;
        if (!t.computed[k]) {
            EXPECT_EQ(t.ra[k], 0.0f) << k;
        }
    }
}

TEST(AstroPlanets, SecularElementsMatchIndependentSolution) {
    // Pure secular elements (N = 0 for every body), including an Earth orbit
    // in the ecliptic (q = p = 0: node undefined) at three instants.
    const std::string secular = readText(FIXTURES + "secular/planet.dat");
    const std::vector<double> v = fixtureNumbers(secular);
    // Eight Lambda pairs, then 17 numbers for each body: N, a0 and five triples. That makes 152,
    // and the offsets below rely on it; body 4, for example, starts at 16 + 17 * 4 = 84.
    ASSERT_EQ(v.size(), 16u + 8u * 17u);
    for (double T : {0.0, 0.5, -1.2}) {
        SCOPED_TRACE(testing::Message() << "T " << T);
        const PlanetTable s = planetsOf(secular, T);
        // The Lambda table begins with Mercury while body 0 is the Earth, so the first entries of
        // lam do not follow the body index. Entries 4 and 5 do match bodies 4 and 5.
        double lam[8];
        for (int k = 0; k < 8; ++k) {
            lam[k] = double(float(v[size_t(2 * k)])) + double(float(v[size_t(2 * k + 1)])) * T;
        }
        const double psi = 2 * lam[4] - 5 * lam[5];
        Vec3 earth{0, 0, 0};
        for (int b = 0; b < 8; ++b) {
            SCOPED_TRACE(testing::Message() << "body " << b);
            // N, a0, L0..L2, k0..k2, h0..h2, q0..q2, p0..p2
            const double* r = &v[size_t(16 + 17 * b)];
            // A body with periodic terms would carry extra rows and break the stride of 17.
            ASSERT_EQ(r[0], 0.0);
            const auto poly = [T](const double* c) { return c[0] + c[1] * T + c[2] * T * T; };
            double q = poly(r + 11), p = poly(r + 14);
            if (b == 4) {  // the great inequality
                // These corrections apply even with N = 0, so the reference has to add them. At up
                // to 85e-7 they exceed the 2e-6 tolerance on the angles.
                q += (-75 * std::sin(psi) + 41 * std::cos(psi)) * 1e-7;
                p += (-33 * std::sin(psi) - 78 * std::cos(psi)) * 1e-7;
            }
            if (b == 5) {
                q += (182 * std::sin(psi) - 97 * std::cos(psi)) * 1e-7;
                p += (87 * std::sin(psi) + 187 * std::cos(psi)) * 1e-7;
            }
            const Vec3 h = referencePosition(r[1], poly(r + 2), poly(r + 5), poly(r + 8), q, p);
            const size_t k = size_t(b);
            ASSERT_TRUE(s.computed[k]);
            const double rh = std::sqrt(h.x * h.x + h.y * h.y + h.z * h.z);
            EXPECT_NEAR(s.sunDistance[k], rh, 2e-6 * rh);
            // The Earth has to come first: the later bodies subtract its position to get their
            // geocentric place. Slot 0 of the table holds the Sun as seen from the Earth, not the
            // Earth.
            if (b == 0) {
                earth = h;
                EXPECT_NEAR(s.earthHelio[0], h.x, 1e-6);
                EXPECT_NEAR(s.earthHelio[1], h.y, 1e-6);
                EXPECT_NEAR(s.earthHelio[2], h.z, 1e-6);
                // The Sun: opposite to the Earth, both distances the same.
                EXPECT_NEAR(std::remainder(s.ra[0] - std::atan2(h.y, h.x) - PI_10, 2 * PI_10), 0, 2e-6);
                EXPECT_NEAR(s.dec[0], -std::atan2(h.z, std::hypot(h.x, h.y)), 2e-6);
                EXPECT_EQ(s.sunDistance[0], s.earthDistance[0]);
            } else {
                const Vec3 g{h.x - earth.x, h.y - earth.y, h.z - earth.z};
                const double ra = std::atan2(g.y, g.x);
                // remainder brings the difference into -pi to pi, so two directions on either side
                // of 0h compare as close.
                EXPECT_NEAR(std::remainder(s.ra[k] - ra, 2 * PI_10), 0, 2e-6);
                EXPECT_NEAR(s.dec[k], std::atan2(g.z, std::hypot(g.x, g.y)), 2e-6);
                EXPECT_NEAR(s.earthDistance[k], std::sqrt(g.x * g.x + g.y * g.y + g.z * g.z),
                            2e-6 * s.earthDistance[k]);
                if (b == 1) {
                    EXPECT_NEAR(s.mercuryHelioXY[0], h.x, 1e-6);
                }
                if (b == 2) {
                    EXPECT_NEAR(s.venusHelioXY[1], h.y, 1e-6);
                }
            }
            EXPECT_GE(s.ra[k], 0.0f);
            // The bound is inclusive because an angle just under 2 pi can round to this very
            // float.
            EXPECT_LE(s.ra[k], float(2 * PI_10));
        }
    }
}

TEST(AstroPlanets, PeriodicTerms) {
    // One term of Mercury, argument Lambda1, with amplitudes in a, lambda and
    // k, must equal the secular file with those elements shifted by the
    // term's value; a fractional S-lambda scales the whole term by T.
    const std::string secular = readText(FIXTURES + "secular/planet.dat");
    const double T = 0.5;
    // Rounding to float first matters: it can move 2608.79 by 1.2e-4, hence phi by 6e-5 at T =
    // 0.5, which the 0.01 amplitude turns into 6e-7 in a, close to the 1e-6 tolerance.
    const double phi = double(4.40f) + double(2608.79f) * T;
    struct Case {
        const char* sLambda;
        double factor;
    };
    for (const Case& c : {Case{"200000", 1.0}, Case{"200000.5", T}}) {
        SCOPED_TRACE(c.sLambda);
        const double sl = std::strtod(c.sLambda, nullptr);
        std::string withTerm = replaceOnce(secular, "0\nMercury", "1\nMercury");
        // The row follows Mercury's last element line: eight multipliers of the Lambdas, then sine
        // and cosine amplitudes in pairs for a, lambda and k, in units of 1e-7, and a last pair of
        // zeros.
        withTerm = replaceOnce(withTerm, "0.0456355,0,0\n",
                               "0.0456355,0,0\n1,0,0,0,0,0,0,0,100000,0," + std::string(c.sLambda) +
                                   ",0,0,50000,0,0\n");
        char shifted[200];
        // Here phi is about 1308.795, or 1.892 past 208 full turns, with sine 0.949. So a grows by
        // 0.00949 at factor 1 and by 0.00474 at factor T. The shifted constants stand for the term
        // at this T only.
        std::snprintf(shifted, sizeof shifted, "%.10f\n%.10f,2608.7903142,0\n%.10f,-0.0005,0.00001",
                      0.3870983 + 0.01 * std::sin(phi) * c.factor,
                      4.4026088 + sl * 1e-7 * std::sin(phi) * c.factor,
                      0.0446605 + 0.005 * std::cos(phi) * c.factor);
        const std::string expected = replaceOnce(
            secular, "0.3870983\n4.4026088,2608.7903142,0\n0.0446605,-0.0005,0.00001", shifted);
        const PlanetTable a = planetsOf(withTerm, T), b = planetsOf(expected, T);
        ASSERT_TRUE(a.computed[1] && b.computed[1]);
        EXPECT_NEAR(a.ra[1], b.ra[1], 2e-6);
        EXPECT_NEAR(a.dec[1], b.dec[1], 2e-6);
        EXPECT_NEAR(a.sunDistance[1], b.sunDistance[1], 1e-6);
        // The bodies after it are read in step.
        EXPECT_TRUE(a.computed[7]);
        EXPECT_EQ(a.ra[7], b.ra[7]);
    }
}

TEST(AstroPlanets, DamagedFiles) {
    const std::string good = readText(FIXTURES + "secular/planet.dat");
    const size_t mars = good.find("0\nMars");
    struct Case {
        const char* what;
        std::string content;
        bool computed[8];
    };
    // Damage that leaves the count of numbers intact costs only its own body. A cut or an unusable
    // term count hides where the next body starts, so the later ones go too. Without the Earth no
    // geocentric place exists and all eight fail. "0.72.3" and "nan" are cases strtod alone would
    // accept, the first as 0.72. An eccentricity of 1.5 has no ellipse, and q = 1.5 has no
    // arcsine.
    const Case cases[] = {
        {"empty", "", {0, 0, 0, 0, 0, 0, 0, 0}},
        {"cut inside Mars", good.substr(0, mars + 30), {1, 1, 1, 0, 0, 0, 0, 0}},
        {"word in Earth's a", replaceOnce(good, "1.0000010", "abc"), {0, 0, 0, 0, 0, 0, 0, 0}},
        {"bad number in Venus", replaceOnce(good, "0.7233298", "0.72.3"), {1, 1, 0, 1, 1, 1, 1, 1}},
        {"nan in Venus", replaceOnce(good, "0.7233298", "nan"), {1, 1, 0, 1, 1, 1, 1, 1}},
        {"Mars hyperbolic", replaceOnce(good, "0.0853656,0,0", "1.5,0,0"), {1, 1, 1, 0, 1, 1, 1, 1}},
        {"Mars q, p past 1", replaceOnce(good, "0.0104704,0,0", "1.5,0,0"), {1, 1, 1, 0, 1, 1, 1, 1}},
        {"negative term count", replaceOnce(good, "0\nMars", "-3\nMars"), {1, 1, 1, 0, 0, 0, 0, 0}},
        {"fractional term count", replaceOnce(good, "0\nMars", "2.5\nMars"), {1, 1, 1, 0, 0, 0, 0, 0}},
        {"huge term count", replaceOnce(good, "0\nMars", "1e9\nMars"), {1, 1, 1, 0, 0, 0, 0, 0}},
        {"short Lambda table", "4.40,2608.79\n3.18", {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PlanetTable t = planetsOf(c.content, 0.3);
        for (size_t k = 0; k < 8; ++k) EXPECT_EQ(t.computed[k], c.computed[k]) << k;
        expectNoNan(t);
    }
}

TEST(AstroPlanets, KeplerSolution) {
    // Converges for every eccentricity below 1, including comets near
    // perihelion where plain iteration E = M + e sin E stalls.
    for (double e : {0.0, 0.2, 0.85, 0.97, 0.995}) {
        for (double m : {-7.0, -3.14159, -0.3, 0.0, 1e-4, 0.01, 0.5, 3.0, 3.14159, 25.0}) {
            const double ecc = solveKepler(m, e);
            // E - e sin E rises steadily for e below 1, so a small residual singles out the one
            // root. It also demands the same turn as M: for M = 25 the answer lies near 25, not
            // reduced to one revolution.
            EXPECT_NEAR(ecc - e * std::sin(ecc), m, 1e-12) << "e " << e << " M " << m;
        }
    }
    // For planetary eccentricities it equals the thirty plain iterations.
    for (double m = -3.0; m < 3.2; m += 0.25) {
        // The error falls by 0.2056 per pass, to about 1e-21 after thirty, so this reference is
        // limited by double precision alone.
        double ecc = m;
        for (int i = 0; i < 30; ++i) ecc = m + 0.2056 * std::sin(ecc);
        EXPECT_NEAR(solveKepler(m, 0.2056), ecc, 1e-13);
    }
    // e = 0: a circle of radius a at angle M + varpi from the node direction.
    const OrbitPosition p = keplerPosition({0, 0, 0}, 2.0, 0.0, 0.7, 0.4, 0.0, 0.0);
    EXPECT_NEAR(p.r, 2.0, 1e-12);
    const double eps = OBLIQUITY_J2000;
    // The angle is 0.7 + 0.4 = 1.1. With no inclination the orbit lies in the ecliptic, so only
    // the obliquity tilts it, sharing the in-plane 2 sin 1.1 = 1.782 between y (1.635) and z
    // (0.709).
    EXPECT_NEAR(p.helio[0], 2.0 * std::cos(1.1), 1e-12);
    EXPECT_NEAR(p.helio[1], 2.0 * std::sin(1.1) * std::cos(eps), 1e-12);
    EXPECT_NEAR(p.helio[2], 2.0 * std::sin(1.1) * std::sin(eps), 1e-12);
}

}  // namespace
