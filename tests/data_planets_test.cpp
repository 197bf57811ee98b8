// Accuracy of the committed planet theory: dataSk/planet.dat run through the
// program's own computePlanets and compared with full VSOP87 at the dates of
// tools/data/planet_reference_positions.csv (1900 to 2099).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/sky.h"
#include "astro/astro.h"

namespace {

constexpr double kArcsec = DEG_TO_RAD / ARCSEC_PER_DEG;
// The "Earth" of the file is the Earth-Moon barycentre, which alone moves a
// geocentric direction by up to about 26" (Venus near inferior conjunction).
constexpr double kHelioLimit = 10.0;  // arcsec
constexpr double kGeoLimit = 35.0;    // arcsec

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

Vec3 fromRaDec(double ra, double dec, double dist) {
    return {dist * std::cos(dec) * std::cos(ra), dist * std::cos(dec) * std::sin(ra),
            dist * std::sin(dec)};
}

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }

double angleArcsec(Vec3 a, Vec3 b) {
    const Vec3 c{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    const double cross = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
    return std::atan2(cross, a.x * b.x + a.y * b.y + a.z * b.z) / kArcsec;
}

struct Reference {
    std::string body;
    double raDeg = 0, decDeg = 0, r = 0, delta = 0;
};

// Rows of the reference table grouped by T (Julian centuries TT).
std::map<double, std::map<std::string, Reference>> readReference() {
    std::ifstream in(std::string(VIZURA_SOURCE_DIR) + "/tools/data/planet_reference_positions.csv");
    std::map<double, std::map<std::string, Reference>> byDate;
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (header) {  // date,jd_tt,T,body,model x4,vsop87 ra,dec,r,delta,sep
            header = false;
            continue;
        }
        std::vector<std::string> f;
        std::stringstream ss(line);
        for (std::string item; std::getline(ss, item, ',');) f.push_back(item);
        if (f.size() < 12) continue;
        Reference r{f[3], std::stod(f[8]), std::stod(f[9]), std::stod(f[10]), std::stod(f[11])};
        byDate[std::stod(f[2])][r.body] = r;
    }
    return byDate;
}

}  // namespace

TEST(PlanetData, ComputePlanetsMatchesFullVsop87) {
    const auto byDate = readReference();
    ASSERT_EQ(byDate.size(), 6u) << "reference table missing or damaged";
    const std::array<const char*, 8> names{"Sun",     "Mercury", "Venus",  "Mars",
                                           "Jupiter", "Saturn",  "Uranus", "Neptune"};
    for (const auto& [T, rows] : byDate) {
        AppState s;
        s.dataDir = std::string(VIZURA_SOURCE_DIR) + "/dataSk/";
        s.time.centuriesTT = T;
        computePlanets(s);
        const Vec3 earthModel{s.earthHelio[0], s.earthHelio[1], s.earthHelio[2]};
        ASSERT_EQ(rows.size(), 8u) << "T = " << T;
        const Reference& sun = rows.at("Sun");
        const double deg = DEG_TO_RAD;
        const Vec3 earthTrue = -fromRaDec(sun.raDeg * deg, sun.decDeg * deg, sun.r);
        for (size_t k = 0; k < names.size(); ++k) {
            SCOPED_TRACE(std::string(names[k]) + " at T = " + std::to_string(T));
            const Reference& ref = rows.at(names[k]);
            const Vec3 refGeo = fromRaDec(ref.raDeg * deg, ref.decDeg * deg, ref.delta);
            const Vec3 geo = fromRaDec(s.bodyRa[k], s.bodyDec[k], s.bodyEarthDistance[k]);
            EXPECT_LE(angleArcsec(geo, refGeo), kGeoLimit);
            // Heliocentric: the planet is geocentric + Earth; the Sun's row
            // compares the Earth itself.
            const Vec3 helio = k == 0 ? earthModel : geo + earthModel;
            const Vec3 refHelio = k == 0 ? earthTrue : refGeo + earthTrue;
            EXPECT_LE(angleArcsec(helio, refHelio), kHelioLimit);
            // Distances: a wrong semi-major axis or unit shows here first.
            EXPECT_NEAR(s.bodySunDistance[k], ref.r, 2e-5 * ref.r + 1e-4);
            EXPECT_NEAR(s.bodyEarthDistance[k], ref.delta, 2e-5 * ref.delta + 1e-4);
        }
    }
}
