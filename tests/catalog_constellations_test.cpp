// Constellation figures, boundaries and name labels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "app/sky.h"
#include "astro/astro.h"
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "render/render.h"
#include "sky_test_helpers.h"

using skytest::DEG;

namespace {


std::string floatBytes(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    std::string b(4, '\0');
    for (int k = 0; k < 4; ++k) b[size_t(k)] = char((bits >> (8 * k)) & 255);
    return b;
}

// Pixels of the text as the text grid prints it in `ink`, as (dx, dy) from
// its top-left corner, dy downward.
std::vector<std::pair<int, int>> glyphInk(const std::string& text, Colour ink) {
    auto ref = skytest::chartState(8 * int32_t(text.size()) + 16, 28);
    setTextColours(ref->raster, ink, 0x000000);
    printAt(ref->raster, 1, 1, text);
    std::vector<std::pair<int, int>> out;
    const int32_t left = -ref->screenWidth / 2;
    for (int dy = 0; dy < 14; ++dy)
        for (int dx = 0; dx < 8 * int(text.size()); ++dx)
            if (getPixel(ref->raster, {left + dx, 13 - dy}) == ink) out.push_back({dx, dy});
    return out;
}

}  // namespace

TEST(ConstellationNames, LabelsAreCentredOnTheirPoints) {
    struct Case {
        int32_t mode;
        int record;
        std::string shown;
    };
    const Case cases[] = {{2, 1, "Sagittarius"}, {2, 2, "Aquila"}, {3, 1, "Sgr"}, {3, 2, "Aql"}};
    for (const Case& c : cases) {
        auto s = skytest::chartState(800, 600);
        s->dataDir = skytest::fixtureDir();
        readConstellationNames({s->dataDir, s->status}, *s);
        ASSERT_EQ(s->constellationNameCount, 3);
        ViewState& v = s->view;
        v.viewKind = 3;
        v.centreRa = 5.0f;
        v.centreDec = -0.1f;
        v.viewScale = 600;
        s->flags.nameMode = c.mode;
        drawConstellationNames(*s, s->raster, s->drawMemory);
        const auto& n = s->constellationNames[size_t(c.record)];
        const ScreenPoint at = projectStar(*s, n.ra, n.dec);
        const int32_t half = 4 * int32_t(c.shown.size());
        const auto ink = glyphInk(c.shown, 0x009696);
        ASSERT_FALSE(ink.empty());
        std::vector<std::vector<bool>> isInk(14, std::vector<bool>(c.shown.size() * 8, false));
        for (auto [dx, dy] : ink) isInk[size_t(dy)][size_t(dx)] = true;
        // The whole 8n x 14 box, and one column either side of it.
        for (int dy = 0; dy < 14; ++dy)
            for (int dx = -1; dx <= 2 * half; ++dx) {
                const bool want = dx >= 0 && dx < 2 * half && isInk[size_t(dy)][size_t(dx)];
                const Colour got = skytest::pixelAt(*s, at.x - half + dx, at.y + 7 - dy);
                ASSERT_EQ(got == 0x009696, want)
                    << c.shown << " mode " << c.mode << " at " << dx << "," << dy;
            }
    }
}

TEST(ConstellationBoundaries, ArcsAreDrawnInPiecesOfATenthOfARadian) {
    // One arc of 0.25 rad along the parallel 0.75 rad from the pole, seen in
    // the zenith disc from latitude 80 degrees with the arc on the meridian.
    skytest::ScratchDir dir("bounds");
    const float dec = PI_F / 2 - 0.75f;
    dir.write("hranice.dat", floatBytes(1.0f) + floatBytes(1.25f) + floatBytes(dec) + "\x01\x02");
    auto s = skytest::chartState(400, 1000);
    s->dataDir = dir.dir();
    readBoundaries({s->dataDir, s->status}, *s);
    ASSERT_EQ(s->boundaryCount, 1);
    s->site.latitude = 80 * DEG;
    s->time.localSiderealTime = 1.125f;
    s->view.viewKind = 2;
    s->view.viewScale = 636.6f;
    drawBoundaries(*s, s->raster);
    auto at = [&](float ra) {
        float r = ra, d = dec;
        precessB1875ToJ2000(r, d);
        return projectStar(*s, r, d);
    };
    for (float t : {1.0f, 1.1f, 1.2f, 1.25f}) {
        const ScreenPoint p = at(t);
        EXPECT_EQ(skytest::pixelAt(*s, p.x, p.y), 0x006464u) << t;
    }
    // The arc bends: the chord of the whole arc is not what was drawn.
    const ScreenPoint a = at(1.0f), b = at(1.25f);
    const ScreenPoint mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    EXPECT_TRUE(skytest::pixelsOf(*s, mid, 1, 0x006464).empty())
        << mid.x << "," << mid.y << " from " << a.x << "," << a.y << " to " << b.x << "," << b.y;
}

TEST(ConstellationFigures, SegmentsAcrossTheStripSeamAreDropped) {
    const float lat = 48 * DEG, lst = 1.0f;
    auto sky = [&](float az, float alt) {
        float ra, dec;
        horizontalToEquatorial(az, alt, lat, lst, ra, dec);
        return std::to_string(std::lround(ra * 10000)) + "," + std::to_string(std::lround(dec * 10000));
    };
    skytest::ScratchDir dir("figures");
    dir.write("suhv.dat", sky(PI_F - 0.1f, 0.3f) + "," + sky(PI_F + 0.1f, 0.3f) + "\n" +
                              sky(2 * PI_F - 0.1f, 0.2f) + "," + sky(0.1f, 0.25f) + "\n");
    auto s = skytest::chartState(640, 480);
    s->dataDir = dir.dir();
    readFigures({s->dataDir, s->status}, *s);
    ASSERT_EQ(s->figureCount, 2);
    s->site.latitude = lat;
    s->time.localSiderealTime = lst;
    s->view.viewKind = 1;
    s->view.viewScale = 636.6f;
    drawFigures(*s, s->raster);
    // Behind the viewer the two ends lie 4000 pixels apart: no line across.
    for (int32_t y = -145; y <= -133; ++y)
        for (int32_t x = -320; x < 320; ++x) ASSERT_NE(skytest::pixelAt(*s, x, y), 0xFF0000u) << y;
    // In front, the segment is drawn.
    EXPECT_FALSE(skytest::pixelsOf(*s, {0, -187}, 3, 0xFF0000).empty());
}
