// Small shared pieces of the sky map tests: a state with a raster of a given
// size, pixel access in ScreenPoints, and a scratch data folder.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "astro/constants.h"
#include "app/state.h"
#include "test_state.h"

namespace skytest {

constexpr float DEG = DEG_TO_RAD_F;

// The test state (makeState) for a w x h screen, drawing on a page of its
// own (2), without daylight and star colours. Nothing here computes the Sun,
// whose altitude 0 would count as daylight; the tests of those two set them
// themselves. Tests of geometry alone skip the raster's pages.
inline std::unique_ptr<AppState> chartState(int32_t w, int32_t h, bool withPages = true) {
    auto s = makeState(w, h, "/nonexistent-sky-data/", withPages);
    selectDrawPage(s->raster, 2);
    s->flags.daylightLimit = false;
    s->flags.starColours = false;
    return s;
}

inline Colour pixelAt(const AppState& s, int32_t x, int32_t y) { return getPixel(s.raster, {x, y}); }

// Pixels of colour c in the square of half-size `half` around p.
inline std::vector<ScreenPoint> pixelsOf(const AppState& s, ScreenPoint p, int32_t half, Colour c) {
    std::vector<ScreenPoint> out;
    for (int32_t y = p.y - half; y <= p.y + half; ++y)
        for (int32_t x = p.x - half; x <= p.x + half; ++x)
            if (getPixel(s.raster, {x, y}) == c) out.push_back({x, y});
    return out;
}

// A fresh folder for data files written by a test; removed with the object.
struct ScratchDir {
    std::filesystem::path path;
    explicit ScratchDir(const std::string& name) {
        path = std::filesystem::temp_directory_path() /
               ("vizura-sky-" + name + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string dir() const { return path.string() + "/"; }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path / name, std::ios::binary) << bytes;
    }
};

inline std::string fixtureDir() { return std::string(VIZURA_SOURCE_DIR) + "/tests/fixtures/sky/"; }

// Great-circle distance in radians.
inline double angularDistance(double ra1, double dec1, double ra2, double dec2) {
    double c = std::sin(dec1) * std::sin(dec2) + std::cos(dec1) * std::cos(dec2) * std::cos(ra1 - ra2);
    if (c > 1) c = 1;
    if (c < -1) c = -1;
    return std::acos(c);
}

// The Milky Way outline in galactic coordinates, and the count of its
// segments crossed on the way from a J2000.0 position to the north galactic
// pole, which lies outside the band: odd means inside. (A reference of its
// own: the program counts toward the celestial pole.)
struct GalacticOutline {
    std::vector<std::array<double, 4>> lb;  // l1, b1, l2, b2 per segment
};
inline void galactic(double ra, double dec, double& l, double& b) {
    static const double m[3][3] = {{-0.0548755604, -0.8734370902, -0.4838350155},
                                   {0.4941094279, -0.4448296300, 0.7469822445},
                                   {-0.8676661490, -0.1980763734, 0.4559837762}};
    const double v[3] = {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
    double g[3];
    for (int i = 0; i < 3; ++i) g[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    l = std::atan2(g[1], g[0]);
    b = std::asin(g[2]);
}
inline GalacticOutline galacticOutline(const std::vector<std::vector<double>>& segs) {
    GalacticOutline out;
    for (const auto& s : segs) {
        std::array<double, 4> g{};
        galactic(s[0], s[1], g[0], g[1]);
        galactic(s[2], s[3], g[2], g[3]);
        out.lb.push_back(g);
    }
    return out;
}
inline int crossingsToGalacticPole(const GalacticOutline& outline, double ra, double dec) {
    constexpr double TURN = 6.283185307179586;
    double l0, b0;
    galactic(ra, dec, l0, b0);
    int n = 0;
    for (const auto& [l1, b1, l2, b2] : outline.lb) {
        const double d = std::remainder(l2 - l1, TURN), t = std::remainder(l0 - l1, TURN);
        if (d == 0 || !((d > 0 && t >= 0 && t < d) || (d < 0 && t <= 0 && t > d))) continue;
        n += b1 + (b2 - b1) * t / d > b0;
    }
    return n;
}

}  // namespace skytest
