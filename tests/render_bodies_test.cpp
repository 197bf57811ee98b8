// The Sun, planets and comets on the map: the Sun's sizes, the zoom at which
// Jupiter and Saturn gain their satellites and rings, the satellites' places
// against an independent ephemeris, the rings in front of and behind the
// globe, the inner planets' second pass and the comet tails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/sky.h"
#include "astro/astro.h"
#include "render/render.h"
#include "platform_helpers.h"
#include "sky_test_helpers.h"

using skytest::DEG;
using skytest::chartState;
using skytest::pixelAt;

namespace {

constexpr Colour SUN_RIM = 0xC86400, SUN_DISC = 0xFF8200, SUN_CORE = 0xFFC800;
constexpr Colour YELLOW = 0xFFFF00;
constexpr Colour COMET = 0x00FF64;
constexpr Colour VENUS_FILL = 0xFFFF64;

// A chart of the given kind and scale on a 400 x 400 screen for a site at
// 48 degrees north with sidereal time 0; nothing is computed but what a test
// sets. The Moon stands well away from everything a test looks at.
std::unique_ptr<AppState> chart(int32_t kind, float scale, int32_t zoom, float centreRa = 0,
                                float centreDec = 0) {
    auto s = chartState(400, 400);
    s->view.viewKind = kind;
    s->view.viewScale = scale;
    s->view.zoomLevel = zoom;
    s->view.centreRa = centreRa;
    s->view.centreDec = centreDec;
    s->site.latitude = 48 * DEG;
    s->time.localSiderealTime = 0;
    s->time.obliquityOfDate = 23.44f * DEG;
    s->bodySunDistance[0] = s->bodyEarthDistance[0] = 1;
    s->bodyComputed.fill(false);
    s->moonRa = centreRa + 1.6f;
    s->moonDec = 0;
    s->moonParallaxDeg = 0.95f;
    s->moonParallax = 0.95f * DEG;
    return s;
}

void placeBody(AppState& s, int32_t k, float ra, float dec, float earthDistance) {
    s.bodyComputed[size_t(k)] = true;
    s.bodyRa[size_t(k)] = ra;
    s.bodyDec[size_t(k)] = dec;
    s.bodyEarthDistance[size_t(k)] = earthDistance;
    s.bodySunDistance[size_t(k)] = earthDistance;
}

int32_t countInSquare(const AppState& s, ScreenPoint c, int32_t half, Colour colour) {
    return int32_t(skytest::pixelsOf(s, c, half, colour).size());
}

}  // namespace

// The Sun's radius: sunRadiusPx from the scale, fixed sizes in the horizon
// views and the whole-sky disc, and the bright core only above scale 2000.
TEST(SunDisc, RadiusAndDiscsFollowViewKindAndScale) {
    struct Case {
        int32_t kind;
        float scale;
        int32_t zoom;
        int32_t sunRadiusPx;  // before any fixed size
        int32_t drawn;        // radius of the outer disc
        bool core;
    };
    const Case cases[] = {
        {1, 636.6f, 0, 3, 10, false},   // horizon strip: always 10
        {3, 600, 1, 3, 3, false},       // conic chart at 1 AU: inner disc of radius 1
        {4, 1520, 3, 7, 7, false},      // close-up, zoom 3: no core yet
        {4, 2220, 4, 10, 10, true},     // zoom 4: 100*16+620 > 2000
        {5, 150, 0, 1, 8, false},       // whole-sky disc: always 8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " scale " << c.scale);
        // The Sun on the meridian at altitude 30 degrees; the charts centred on it.
        const float sunRa = 0, sunDec = -12 * DEG;
        auto s = chart(c.kind, c.scale, c.zoom, sunRa, sunDec);
        placeBody(*s, 0, sunRa, sunDec, 1);
        layoutBodies(*s);
        drawBodies(*s, s->raster, s->drawMemory);
        EXPECT_EQ(s->sunRadiusPx, c.sunRadiusPx);
        const ScreenPoint p = projectStar(*s, sunRa, sunDec);
        EXPECT_EQ(s->sunScreenX, p.x);
        EXPECT_EQ(s->sunScreenY, p.y);
        const int32_t r = c.drawn;
        EXPECT_EQ(pixelAt(*s, p.x + r, p.y), SUN_RIM);
        EXPECT_EQ(pixelAt(*s, p.x - r, p.y), SUN_RIM);
        EXPECT_NE(pixelAt(*s, p.x + r + 1, p.y), SUN_RIM);
        EXPECT_EQ(pixelAt(*s, p.x, p.y + r - 2), SUN_DISC);
        EXPECT_EQ(pixelAt(*s, p.x, p.y), c.core ? SUN_CORE : SUN_DISC);
    }
}

// An inner planet nearer than the Sun is drawn again over the Sun's disc; a
// farther one stays hidden behind it.
TEST(InnerPlanets, SecondPassOnlyWhenNearerThanTheSun) {
    for (const float distance : {0.3f, 1.7f}) {
        SCOPED_TRACE(distance);
        auto s = chart(4, 2220, 4, 0, 0);
        prepareVenusImage(*s);
        clearPage(s->raster, 0);
        placeBody(*s, 0, 0, 0, 1);
        placeBody(*s, 2, 0, 0, distance);
        layoutBodies(*s);
        drawBodies(*s, s->raster, s->drawMemory);
        EXPECT_EQ(pixelAt(*s, 0, 0), distance < 1 ? VENUS_FILL : SUN_CORE);
    }
}

TEST(VenusSymbol, FourPointedStarOnTransparentCorners) {
    auto s = chartState(200, 200);
    prepareVenusImage(*s);
    const Image& v = s->venusImage;
    ASSERT_EQ(v.width, 18);
    ASSERT_EQ(v.height, 18);
    auto at = [&](int x, int y) { return v.pixels[size_t(y * 18 + x)]; };
    EXPECT_EQ(at(9, 9), VENUS_FILL);  // the middle
    EXPECT_EQ(at(0, 0), TRANSPARENT);
    EXPECT_EQ(at(17, 17), TRANSPARENT);
    EXPECT_EQ(at(4, 4), TRANSPARENT);  // inside a lobe
    // The drawing area is left black.
    EXPECT_EQ(countColour(s->raster, VENUS_FILL), 0);
    EXPECT_EQ(countColour(s->raster, TRANSPARENT), 0);
}

// Jupiter is the small symbol up to zoom level 15 and the disc with the
// satellites from 16 on.
// From zoom 16 on Jupiter may be drawn at its true size, and is once that
// size reaches the symbol's radius 5: at 4.23 AU from zoom 21.
TEST(Jupiter, SymbolUntilItsTrueDiscIsAsLarge) {
    for (const int32_t zoom : {20, 21}) {
        SCOPED_TRACE(zoom);
        auto s = chart(4, float(100 * zoom * zoom + 620), zoom, 1.943169f, 0.388377f);
        s->time.daysTT = 9506.292536;
        placeBody(*s, 4, 1.943169f, 0.388377f, 4.2321f);
        layoutBodies(*s);
        drawBodies(*s, s->raster, s->drawMemory);
        if (zoom == 20) {
            EXPECT_EQ(pixelAt(*s, 2, 1), 0xC89600u);  // belt
            EXPECT_EQ(pixelAt(*s, 2, 3), 0xFFFF64u);  // the disc between the belts
            EXPECT_EQ(countColour(s->raster, YELLOW), 0);
        } else {
            EXPECT_EQ(pixelAt(*s, 0, 0), SUN_RIM);  // the globe's colour
            EXPECT_EQ(countColour(s->raster, 0xC89600), 0);
            EXPECT_GE(countColour(s->raster, YELLOW), 3 * 4);  // at least three 2 x 2 squares
        }
    }
}

// Zooming in never makes a planet smaller: for zoom levels 1 to 60 the drawn
// area and the farthest drawn pixel from the planet's centre never decrease
// (the true-size forms take over only once they are at least as large as the
// symbols).
TEST(Planets, NeverShrinkAsTheZoomIncreases) {
    const float distances[8] = {0, 1.2f, 1.5f, 2.0f, 5.0f, 10.0f, 19.0f, 30.0f};
    for (int32_t k = 1; k <= 7; ++k) {
        SCOPED_TRACE(k);
        int32_t lastArea = 0;
        double lastReach = 0;
        for (int32_t zoom = 1; zoom <= 60; ++zoom) {
            auto s = chart(4, float(100 * zoom * zoom + 620), zoom, 1.0f, 0.2f);
            s->time.daysTT = 9506.3;
            placeBody(*s, k, 1.0f, 0.2f, distances[k]);
            layoutBodies(*s);
            drawBodies(*s, s->raster, s->drawMemory);
            int32_t area = 0;
            double reach = 0;
            for (int32_t y = -199; y < 200; ++y)
                for (int32_t x = -199; x < 200; ++x)
                    // Jupiter's satellites, not its size, leave the screen at high zoom.
                    if (pixelAt(*s, x, y) != 0 && !(k == 4 && pixelAt(*s, x, y) == YELLOW)) {
                        ++area;
                        reach = std::max(reach, std::hypot(double(x), double(y)));
                    }
            EXPECT_GE(area, lastArea) << "zoom " << zoom;
            EXPECT_GE(reach, lastReach) << "zoom " << zoom;
            lastArea = area;
            lastReach = reach;
        }
    }
}

// Satellite offsets in Jupiter radii (x toward the west, y toward the north)
// for 2026-01-10 19:00 UT, from astronomy-engine 2.1.19 (JupiterMoons, with
// Jupiter's geocentric J2000 place from GeoVector).
TEST(Jupiter, SatellitesMatchAnIndependentEphemeris) {
    auto s = chart(4, 160620, 40);
    s->time.daysTT = 9506.292536;
    placeBody(*s, 4, 1.943169f, 0.388377f, 4.2321f);
    const auto moons = galileanSatellites(*s, 1.0);
    const struct {
        const char* name;
        double west, north;
        bool inFront;
    } reference[4] = {{"Io", -4.69, -0.72, false},
                      {"Europa", -9.22, -1.61, false},
                      {"Ganymede", -1.17, 0.20, false},
                      {"Callisto", 4.43, 0.21, true}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(reference[i].name);
        EXPECT_NEAR(moons[i].dx, reference[i].west, 0.4);
        EXPECT_NEAR(moons[i].dy, reference[i].north, 0.4);
        EXPECT_EQ(moons[i].cosU > 0, reference[i].inFront);
    }
}

// Behind the disc, in front of it, and exactly beside the limb (not drawn).
TEST(Jupiter, SatellitesBehindAreCoveredAndOnTheLimbLineLeftOut) {
    auto s = chartState(200, 200);
    const std::array<GalileanSatellite, 4> moons = {{
        {20, 0, 0.0},     // cos u = 0: neither behind nor in front
        {-20, 0, -0.3},   // behind, beside the disc: visible
        {30, 0, 0.4},     // in front
        {2, 0, -0.5},     // behind the disc: covered
    }};
    drawJupiterSystem(s->raster, {0, 0}, 8, moons);
    EXPECT_EQ(countInSquare(*s, {20, 0}, 2, YELLOW), 0);
    EXPECT_EQ(countInSquare(*s, {-20, 0}, 2, YELLOW), 4);
    EXPECT_EQ(countInSquare(*s, {30, 0}, 2, YELLOW), 4);
    EXPECT_EQ(countInSquare(*s, {2, 0}, 2, YELLOW), 0);
    EXPECT_EQ(pixelAt(*s, 2, 0), SUN_RIM);
}

// The near half of the rings crosses the globe: the lower half when the Earth
// is north of the ring plane (2020, 21.7 degrees), the upper half when it is
// south (2003, -25.5 degrees). Places from astronomy-engine 2.1.19 (GeoVector,
// J2000).
TEST(Saturn, NearHalfOfTheRingsCrossesTheGlobe) {
    const struct {
        const char* date;
        double daysTT;
        float ra, dec, distance;
        bool nearHalfBelow;
    } cases[] = {{"2020-07-20", 7506.25, 5.245182f, -0.361560f, 8.9952f, true},
                 {"2003-12-31", 1460.42, 1.754072f, 0.391175f, 8.0502f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        // Zoom 60: rS = round(0.086 * sunRadiusPx / d), about 17 pixels.
        auto s = chart(4, 360620, 60, c.ra, c.dec);
        s->time.daysTT = c.daysTT;
        placeBody(*s, 5, c.ra, c.dec, c.distance);
        layoutBodies(*s);
        drawBodies(*s, s->raster, s->drawMemory);
        const int32_t rS = int32_t(std::lround(0.086 * s->sunRadiusPx / c.distance));
        ASSERT_GT(rS, 10);
        int32_t above = 0, below = 0, left = 0, right = 0;
        for (const ScreenPoint q : skytest::pixelsOf(*s, {0, 0}, 3 * rS, YELLOW)) {
            left += q.x < -2 * rS;
            right += q.x > 2 * rS;
            if (q.x * q.x + q.y * q.y >= (rS - 2) * (rS - 2)) continue;  // outside the globe
            above += q.y > 2;
            below += q.y < -2;
        }
        EXPECT_GT(c.nearHalfBelow ? below : above, 0);
        EXPECT_EQ(c.nearHalfBelow ? above : below, 0);
        // The rings reach beyond the globe on both sides.
        EXPECT_GT(left, 0);
        EXPECT_GT(right, 0);
    }
}

// Comet tails point away from the Sun: in the horizon strip from the Sun's
// screen point, in the conic chart from the Sun's place in the sky.
TEST(Comets, TailPointsAwayFromTheSun) {
    struct Case {
        const char* name;
        int32_t kind;
        float scale;
        float sunRa, sunDec;      // kind 3: also the chart's centre
        float cometAz, cometAlt;  // kind 1 (radians)
        float cometRa, cometDec;  // kind 3
    };
    // In the conic chart the Sun stands on the ecliptic at longitude 1 rad.
    float eclipticRa = 0, eclipticDec = 0;
    eclipticToEquatorial(1.0f, 0.0f, 23.44f * DEG, eclipticRa, eclipticDec);
    const Case cases[] = {
        {"strip, comet right of the Sun", 1, 636.6f, 0, -12 * DEG, 0.2f, 0.45f, 0, 0},
        {"strip, comet left of the Sun", 1, 636.6f, 0, -12 * DEG, -0.2f, 0.6f, 0, 0},
        {"conic, comet east of the Sun", 3, 600, eclipticRa, eclipticDec, 0, 0, eclipticRa + 0.2f,
         eclipticDec + 2 * DEG},
        {"conic, comet west of the Sun", 3, 600, eclipticRa, eclipticDec, 0, 0, eclipticRa - 0.2f,
         eclipticDec - 5 * DEG},
        {"conic, comet north of the Sun", 3, 600, eclipticRa, eclipticDec, 0, 0, eclipticRa,
         eclipticDec + 10 * DEG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = chart(c.kind, c.scale, c.kind == 3 ? 1 : 0, c.kind == 3 ? c.sunRa : 0,
                       c.kind == 3 ? c.sunDec : 0);
        s->flags.showComets = true;
        s->cometCount = 1;
        s->cometComputed[1] = true;
        if (c.kind == 1) {
            float ra = 0, dec = 0;
            horizontalToEquatorial(c.cometAz < 0 ? c.cometAz + 2 * float(PI_10) : c.cometAz, c.cometAlt,
                                   s->site.latitude, s->time.localSiderealTime, ra, dec);
            s->cometRa[1] = ra;
            s->cometDec[1] = dec;
        } else {
            s->cometRa[1] = c.cometRa;
            s->cometDec[1] = c.cometDec;
        }
        placeBody(*s, 0, c.sunRa, c.sunDec, 1);
        layoutBodies(*s);
        drawBodies(*s, s->raster, s->drawMemory);
        const ScreenPoint head = projectStar(*s, s->cometRa[1], s->cometDec[1]);
        const ScreenPoint sun = projectStar(*s, c.sunRa, c.sunDec);
        // The mean direction of the tail pixels outside the head.
        double tx = 0, ty = 0;
        int n = 0;
        for (const ScreenPoint q : skytest::pixelsOf(*s, head, 16, COMET)) {
            const double dx = q.x - head.x, dy = q.y - head.y;
            if (dx * dx + dy * dy < 8 * 8) continue;
            tx += dx;
            ty += dy;
            ++n;
        }
        ASSERT_GT(n, 10);
        const double sx = sun.x - head.x, sy = sun.y - head.y;
        const double cosine = (tx * sx + ty * sy) / std::hypot(tx, ty) / std::hypot(sx, sy);
        EXPECT_LT(cosine, -0.95);
        // The head is cleared to the sky colour inside its rim.
        EXPECT_EQ(pixelAt(*s, head.x, head.y), s->skyColour);
        EXPECT_EQ(pixelAt(*s, head.x + 5, head.y), COMET);
    }
}

TEST(Comets, WholeSkyDiscShowsNameUnderTheCircleAndNoTail) {
    auto s = chart(5, 150, 0);
    s->skyColour = 0x000020;
    s->flags.showComets = true;
    s->cometCount = 1;
    s->cometComputed[1] = true;
    s->cometName[1] = "1P";
    s->cometRa[1] = 0;
    s->cometDec[1] = 20 * DEG;
    layoutBodies(*s);
    drawBodies(*s, s->raster, s->drawMemory);
    const ScreenPoint p = projectStar(*s, 0, 20 * DEG);
    EXPECT_EQ(pixelAt(*s, p.x + 5, p.y), COMET);
    EXPECT_NE(pixelAt(*s, p.x, p.y), COMET);
    // The label's cells: 16 x 14 pixels from (x - 8, y - 10) down, on the sky colour.
    EXPECT_EQ(pixelAt(*s, p.x - 8, p.y - 10), s->skyColour);
    EXPECT_GT(countInSquare(*s, {p.x, p.y - 17}, 7, COMET), 5);
    EXPECT_EQ(countInSquare(*s, {p.x + 12, p.y}, 3, COMET), 0);  // no tail
}

// Bodies whose data could not be read are skipped; nothing is drawn for them.
TEST(Bodies, UncomputedBodiesAndCometsAreSkipped) {
    auto s = chart(3, 600, 1, 1.0f, 0);
    s->flags.showComets = true;
    s->cometCount = 3;
    s->cometRa[2] = 1.0f;
    s->bodyRa.fill(1.0f);
    s->moonRa = 4;
    layoutBodies(*s);
    drawBodies(*s, s->raster, s->drawMemory);
    EXPECT_EQ(countInSquare(*s, {0, 0}, 20, COMET), 0);
    EXPECT_EQ(countInSquare(*s, {0, 0}, 20, SUN_RIM), 0);
    EXPECT_EQ(countInSquare(*s, {0, 0}, 20, 0xC89600), 0);
}
