// Asteroids and comets from the Minor Planet Center's formats: packed
// designations and epochs, damaged element files, two-body places against
// an independent ephemeris, and the magnitude laws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "app/sky.h"
#include "astro/astro.h"
#include "astro/minorbodies.h"
#include "catalog/catalog.h"
#include "tests/astro/astro_test_util.h"

namespace {

TEST(MinorBodies, PackedDesignationsAndEpochs) {
    struct Case {
        const char* packed;
        const char* unpacked;  // nullptr: malformed
        int32_t number;
    };
    const Case cases[] = {
        {"00001", "1", 1},
        {"A0345", "100345", 100345},
        {"a0017", "360017", 360017},
        {"~0000", "620000", 620000},
        {"~000z", "620061", 620061},
        {"J95X00A", "1995 XA", 0},
        {"K07Tf8A", "2007 TA418", 0},
        {"K19A01B", "2019 AB1", 0},
        {"PLS2040", "2040 P-L", 0},
        {"T3S3141", "3141 T-3", 0},
        {"J95O010", "1995 O1", 0},  // a comet's
        {"K19Q040", "2019 Q4", 0},
        {"K05J02b", "2005 J2-B", 0},
        {"00000", nullptr, 0},
        {"0001", nullptr, 0},
        {"0 001", nullptr, 0},
        {"!0001", nullptr, 0},
        {"Z95X00A", nullptr, 0},   // no such century
        {"J95I00A", nullptr, 0},   // no half-month I
        {"J95X00*", nullptr, 0},
        {"J95X000", nullptr, 0},   // comet form without a number
        {"XYZ1234", nullptr, 0},
        {"", nullptr, 0},
    };
    for (const Case& c : cases) {
        std::string out;
        int32_t n = -1;
        const bool ok = unpackDesignation(c.packed, out, n);
        EXPECT_EQ(ok, c.unpacked != nullptr) << c.packed;
        if (ok && c.unpacked) {
            EXPECT_EQ(out, c.unpacked) << c.packed;
            EXPECT_EQ(n, c.number) << c.packed;
        }
    }
    struct EpochCase {
        const char* packed;
        double jd;  // 0: malformed
    };
    const EpochCase epochs[] = {
        {"K2289", 2459800.5},  // 2022-08-09
        {"J9611", 2450083.5},  // 1996-01-01
        {"K07AH", 2454390.5},  // 2007-10-17
        {"I9812", 2414291.5},  // 1898-01-02
        {"K22D1", 0},
        {"K2280", 0},
        {"K228W", 0},
        {"M2211", 0},
        {"K221", 0},
    };
    for (const EpochCase& c : epochs) {
        double jd = 0;
        const bool ok = unpackEpoch(c.packed, jd);
        EXPECT_EQ(ok, c.jd != 0) << c.packed;
        if (ok) {
            EXPECT_DOUBLE_EQ(jd, c.jd) << c.packed;
        }
    }
}

// A good line of each file, then damaged copies: cut short, a bad packed
// designation, an eccentricity of 1 (asteroids), a non-number, a bad month.
TEST(MinorBodies, DamagedElementFilesSkipAndCountBadRecords) {
    const std::string lines = astro_test::readText(astro_test::FIXTURES + "minorbodies_mpcorb.txt");
    const std::string ceres = lines.substr(0, lines.find('\n'));
    auto with = [&](size_t col, const std::string& text) {
        std::string l = ceres;
        l.replace(col - 1, text.size(), text);
        return l;
    };
    const std::string mpcorb = "MPCORB header text\n" + std::string(80, '-') + "\n" + ceres + "\n\n" +
                               ceres.substr(0, 90) + "\n" + with(1, "0#001") + "\n" +
                               with(71, "1.0000000") + "\n" + with(27, " 12.3x567") + "\n" +
                               with(21, "K22Z9") + "\n" + with(1, "K07Tf8A") + "\n";
    const MinorBodyFile a = parseMpcOrb(mpcorb);
    EXPECT_EQ(a.skipped, 5);
    ASSERT_EQ(a.bodies.size(), 2u);
    EXPECT_EQ(a.bodies[0].number, 1);
    EXPECT_EQ(a.bodies[0].name, "Ceres");
    EXPECT_EQ(a.bodies[0].label, "(1) Ceres");
    EXPECT_FLOAT_EQ(a.bodies[0].h, 3.33f);
    EXPECT_FLOAT_EQ(a.bodies[0].g, 0.12f);
    EXPECT_NEAR(a.bodies[0].orbit.q, 2.766619 * (1 - 0.0786358), 1e-6);
    EXPECT_NEAR(a.bodies[0].orbit.epochJd, 2459800.5, 1e-9);
    // Mean anomaly 334.32717 deg at the epoch: the passage n days before.
    const double n = 0.01720209895 / std::pow(2.766619, 1.5) * RAD_TO_DEG;
    EXPECT_NEAR(a.bodies[0].orbit.perihelionJd, 2459800.5 - 334.32717 / n, 0.01);
    EXPECT_EQ(a.bodies[1].number, 0);
    EXPECT_EQ(a.bodies[1].designation, "2007 TA418");
    // A file of other text altogether: every line counted, nothing read.
    EXPECT_EQ(parseMpcOrb("hello\nworld\n").skipped, 2);

    const std::string encke = astro_test::readText(astro_test::FIXTURES + "minorbodies_comets.txt");
    const std::string e0 = encke.substr(0, encke.find('\n'));
    auto cometWith = [&](size_t col, const std::string& text) {
        std::string l = e0;
        l.replace(col - 1, text.size(), text);
        return l;
    };
    std::string hyperbolic = cometWith(1, "    CK23A030");
    hyperbolic = hyperbolic.substr(0, 102) + "C/2023 A3 (Tsuchinshan-ATLAS)";
    hyperbolic.replace(41, 8, "1.000100");
    const std::string comets = e0 + "\n" + e0.substr(0, 60) + "\n" + cometWith(20, "13") + "\n" +
                               cometWith(31, " 0.00000x") + "\n" + cometWith(5, "Q") + "\n" + hyperbolic + "\n";
    const MinorBodyFile c = parseCometEls(comets);
    EXPECT_EQ(c.skipped, 4);
    ASSERT_EQ(c.bodies.size(), 2u);
    EXPECT_EQ(c.bodies[0].designation, "2P");
    EXPECT_EQ(c.bodies[0].name, "Encke");
    EXPECT_EQ(c.bodies[0].number, 2);
    EXPECT_NEAR(c.bodies[0].orbit.perihelionJd, 2460239.4963, 1e-6);  // 2023-10-21.9963
    EXPECT_NEAR(c.bodies[0].orbit.epochJd, 2459815.5, 1e-9);
    EXPECT_EQ(c.bodies[1].designation, "C/2023 A3");
    EXPECT_EQ(c.bodies[1].name, "Tsuchinshan-ATLAS");
    EXPECT_NEAR(c.bodies[1].orbit.e, 1.0001, 1e-9);
}

// Ceres, Vesta and 2P against astronomia's two-body places from the same
// elements and the same Earth, light time included.
TEST(MinorBodies, TwoBodyPlacesMatchAnIndependentEphemeris) {
    const MinorBodyFile asteroids =
        parseMpcOrb(astro_test::readText(astro_test::FIXTURES + "minorbodies_mpcorb.txt"));
    const MinorBodyFile comets = parseCometEls(astro_test::readText(astro_test::FIXTURES + "minorbodies_comets.txt"));
    ASSERT_EQ(asteroids.bodies.size(), 2u);
    ASSERT_EQ(comets.bodies.size(), 1u);
    std::istringstream csv(astro_test::readText(astro_test::FIXTURES + "minorbodies.csv"));
    std::string line;
    int rows = 0;
    double worst = 0;
    while (std::getline(csv, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        std::string name, cell;
        std::getline(f, name, ',');
        double v[6];
        for (double& x : v) {
            std::getline(f, cell, ',');
            x = std::stod(cell);
        }
        const MinorBody& b = name == "Ceres" ? asteroids.bodies[0] : name == "Vesta" ? asteroids.bodies[1] : comets.bodies[0];
        const MinorBodyPlace p = minorBodyPlace(b.orbit, v[0], {v[1], v[2], v[3]});
        ASSERT_TRUE(p.valid) << line;
        const double ra = v[4] * DEG_TO_RAD, dec = v[5] * DEG_TO_RAD;
        const double sep = std::acos(std::min(1.0, std::sin(dec) * std::sin(p.dec) +
                                                       std::cos(dec) * std::cos(p.dec) * std::cos(ra - p.ra))) *
                           RAD_TO_DEG * 3600.0;
        EXPECT_LT(sep, 10.0) << line;
        worst = std::max(worst, sep);
        ++rows;
    }
    EXPECT_GE(rows, 40);
    std::printf("minor bodies against astronomia: worst %.3f\"\n", worst);
}

// Parabolic and hyperbolic orbits have no reference of their own here: they
// must meet the ellipse continuously at e = 1, and stand at q at perihelion.
TEST(MinorBodies, ConicsMeetAtTheParabola) {
    OrbitalElements el;
    el.q = 0.8;
    el.inclination = 0.5;
    el.node = 1.2;
    el.perihelionArg = 2.1;
    el.perihelionJd = 2460000.5;
    for (double days : {-300.0, -40.0, 0.0, 3.0, 90.0}) {
        std::array<double, 3> at[3];
        const double es[3] = {1.0 - 1e-7, 1.0, 1.0 + 1e-7};
        for (int k = 0; k < 3; ++k) {
            el.e = es[k];
            at[k] = heliocentricPosition(el, el.perihelionJd + days);
        }
        for (int k = 0; k < 3; k += 2)
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(at[k][size_t(c)], at[1][size_t(c)], 1e-5) << days << " e " << es[k];
        if (days == 0.0) {
            EXPECT_NEAR(std::hypot(at[1][0], at[1][1], at[1][2]), 0.8, 1e-12);
        }
    }
    el.e = 3.0;  // a strongly hyperbolic orbit: at perihelion, then receding
    const std::array<double, 3> at = heliocentricPosition(el, el.perihelionJd);
    EXPECT_NEAR(std::hypot(at[0], at[1], at[2]), 0.8, 1e-12);
    EXPECT_GT(minorBodyPlace(el, el.perihelionJd + 400, {0, 0, 0}).r, 10.0);
    el.q = 0;  // elements without a position
    EXPECT_FALSE(minorBodyPlace(el, 2460000.5, {1, 0, 0}).valid);
}

TEST(MinorBodies, MagnitudeLaws) {
    // H, G at opposition: H + 5 log10(r delta); at a phase angle of 20
    // degrees with G = 0.15 the Bowell law dims it by 1.00 mag (worked by
    // hand: phi1 0.327, phi2 0.799).
    EXPECT_NEAR(asteroidMagnitude(3.33, 0.12, 2.0, 1.0, 0.0), 3.33 + 5 * std::log10(2.0), 1e-9);
    EXPECT_NEAR(asteroidMagnitude(5, 0.15, 1, 1, 20 * DEG_TO_RAD) - 5, 1.00, 0.01);
    // g, k: 2P with g 11.5, k 6 at r 0.5, delta 0.3.
    EXPECT_NEAR(cometTotalMagnitude(11.5, 6.0, 0.5, 0.3), 11.5 + 5 * std::log10(0.3) + 15 * std::log10(0.5), 1e-9);
}

}  // namespace
