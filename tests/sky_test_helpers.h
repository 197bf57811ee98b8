// Small shared pieces of the sky map tests: a state with a raster of a given
// size, pixel access in ScreenPoints, and a scratch data folder.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "astro/constants.h"
#include "app/state.h"

namespace skytest {

constexpr float DEG = DEG_TO_RAD_F;

// A state for a w x h screen, drawing on page 2, nothing loaded. Tests of
// geometry alone skip the raster's pages.
inline std::unique_ptr<AppState> makeState(int32_t w, int32_t h, bool withPages = true) {
    auto s = std::make_unique<AppState>();
    s->screenWidth = w;
    s->screenHeight = h;
    if (withPages) openRaster(s->raster, w, h);
    selectDrawPage(s->raster, 2);
    s->dataDir = "/nonexistent-sky-data/";
    // Nothing here computes the Sun, whose altitude 0 would count as
    // daylight: the map is drawn as without daylight and star colours, the
    // way the charts draw it; the tests of those two set them themselves.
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

}  // namespace skytest
