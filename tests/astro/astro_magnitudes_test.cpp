// Planet magnitudes against astronomy-engine's Illumination on the same
// geometry (tests/fixtures/astro/magnitudes.csv).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "astro/constants.h"
#include "astro/magnitudes.h"
#include "astro_test_util.h"

namespace {

// astronomy-engine keeps older phase curves for Mercury, Venus (Hilton 2005),
// Mars, Uranus and Neptune, and Schlyter's ring formula for Saturn; these are
// the two models' differences over the fixture's dates, not this routine's
// error. A wrong branch, sign or ring tilt costs several tenths.
constexpr std::array<double, 8> TOLERANCE{0.01, 0.16, 0.10, 0.08, 0.03, 0.20, 0.10, 0.15};

TEST(Magnitudes, AgreeWithAstronomyEngineOnTheSameGeometry) {
    std::ifstream rows(astro_test::FIXTURES + "magnitudes.csv");
    ASSERT_TRUE(rows.good());
    std::array<double, 8> worst{};
    int checked = 0;
    for (std::string line; std::getline(rows, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<double> c;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) c.push_back(std::stod(cell));
        ASSERT_EQ(c.size(), 11u) << line;
        SCOPED_TRACE(line);
        const int32_t body = int32_t(c[0]);
        const BodyBrightness b = bodyBrightness(body, {c[2], c[3], c[4]}, {c[5], c[6], c[7]}, c[1]);
        ASSERT_EQ(b.status, MagnitudeStatus::Ok);
        EXPECT_NEAR(b.magnitude, c[8], TOLERANCE[size_t(body)]);
        if (body > 0) {
            EXPECT_NEAR(b.phaseAngleDeg, c[9], 1e-3);
        }
        if (body == 5) {
            EXPECT_NEAR(std::fabs(b.ringTiltDeg), std::fabs(c[10]), 0.05);
        }
        worst[size_t(body)] = std::max(worst[size_t(body)], std::fabs(b.magnitude - c[8]));
        ++checked;
    }
    EXPECT_EQ(checked, 160);
    for (size_t k = 0; k < 8; ++k) RecordProperty("worst_" + std::to_string(k), std::to_string(worst[k]));
}

TEST(Magnitudes, BranchesAndBadInput) {
    // Venus past 163.7 degrees of phase follows the second curve, which
    // meets the first there (inferior conjunction's thin crescent).
    auto venusAt = [](double phaseDeg) {
        const double p = phaseDeg * DEG_TO_RAD;
        // Sun at the origin, Venus at (1, 0, 0), the Earth one AU from Venus
        // in the direction that makes the phase angle p.
        const std::array<double, 3> h{1, 0, 0}, g{std::cos(p), -std::sin(p), 0};
        return bodyBrightness(2, h, g, 0.2);
    };
    EXPECT_NEAR(venusAt(163.6).phaseAngleDeg, 163.6, 1e-6);
    EXPECT_NEAR(venusAt(163.69).magnitude, venusAt(163.71).magnitude, 0.05);
    EXPECT_GT(venusAt(170).magnitude, venusAt(150).magnitude);

    EXPECT_EQ(bodyBrightness(8, {1, 0, 0}, {1, 0, 0}, 0).status, MagnitudeStatus::BadBody);
    EXPECT_EQ(bodyBrightness(3, {0, 0, 0}, {1, 0, 0}, 0).status, MagnitudeStatus::BadGeometry);
    EXPECT_EQ(bodyBrightness(3, {1, 0, 0}, {NAN, 0, 0}, 0).status, MagnitudeStatus::BadGeometry);
    EXPECT_NEAR(bodyBrightness(0, {}, {1, 0, 0}, 0).magnitude, -26.74, 1e-9);
}

}  // namespace
