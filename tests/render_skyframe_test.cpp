// The sky frame: sky colour and backgrounds, the grid's broken polylines and
// the direction letters of the whole-sky disc.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "app/app.h"
#include "astro/constants.h"
#include "render/render.h"
#include "sky_test_helpers.h"

using skytest::DEG;

namespace {


// A state with every layer beyond the background switched off.
std::unique_ptr<AppState> bareFrame(int32_t kind, int32_t w = 640, int32_t h = 480) {
    auto s = skytest::chartState(w, h);
    s->flags.showStars = false;
    s->flags.showFigures = false;
    s->flags.showBodies = false;
    s->flags.showHorizon = false;
    s->view.viewKind = kind;
    s->view.orientationMode = -1;
    s->view.lockTarget = 2;
    s->site.latitude = 48 * DEG;
    return s;
}

}  // namespace

TEST(SkyColour, FollowsTheSunBelowTheHorizon) {
    struct Case {
        int32_t setting;
        float sunAltitude;
        Colour sky;
    };
    const Case cases[] = {
        {4, 0, 0x0CA4F0},   {4, -10, 0x002C78}, {4, -20, 0x000000}, {4, -35, 0x000000},
        {3, 30, 0x1BB3FF},  {3, -20, 0x00000F}, {1, -30, 0xFFFFFF}, {2, 30, 0x000000},
    };
    for (int32_t kind : {2, 3, 4})
        for (const Case& c : cases) {
            auto s = bareFrame(kind);
            s->flags.colourSetting = c.setting;
            s->sunAltitudeDeg = c.sunAltitude;
            prepareView(*s);
            layoutBodies(*s);
            prepareFrameDrawing(*s);
            drawSkyFrame(*s, s->raster, s->drawMemory);
            EXPECT_EQ(s->skyColour, c.sky) << c.setting << " " << c.sunAltitude;
            EXPECT_EQ(skytest::pixelAt(*s, 200, -200), c.sky) << kind << " " << c.setting;
            EXPECT_EQ(skytest::pixelAt(*s, -300, 230), c.sky) << kind << " " << c.setting;
        }
}

TEST(SkyColour, HorizonStripGradientEnds) {
    auto s = bareFrame(1, 640, 800);
    s->flags.colourSetting = 3;
    s->sunAltitudeDeg = 10;
    prepareView(*s);
    layoutBodies(*s);
    prepareFrameDrawing(*s);
    drawSkyFrame(*s, s->raster, s->drawMemory);
    EXPECT_EQ(skytest::pixelAt(*s, 0, -329), rgb(252, 254, 255));  // just above the horizon
    EXPECT_EQ(skytest::pixelAt(*s, 0, -330), 0x006400u);           // the horizon line
    EXPECT_EQ(skytest::pixelAt(*s, 100, -30), s->skyColour);
    EXPECT_EQ(skytest::pixelAt(*s, -100, 200), s->skyColour);
    // Brighter toward the horizon all the way up.
    for (int32_t y = -325; y <= -35; y += 10)
        EXPECT_GT(skytest::pixelAt(*s, 0, y) >> 16, skytest::pixelAt(*s, 0, y + 8) >> 16) << y;
    // With setting 4 the ground is a dark green that follows the Sun, as
    // dark as it gets by the end of nautical twilight.
    s->flags.colourSetting = 4;
    for (const auto& [sun, green] : {std::pair{-7.5f, 41}, std::pair{-12.0f, 6}}) {
        s->sunAltitudeDeg = sun;
        layoutBodies(*s);
        prepareFrameDrawing(*s);
        drawSkyFrame(*s, s->raster, s->drawMemory);
        EXPECT_EQ(skytest::pixelAt(*s, 0, -331), rgb(0, green, 0)) << sun;
        EXPECT_EQ(skytest::pixelAt(*s, 200, -399), rgb(0, green, 0)) << sun;
    }
}

TEST(WholeSkyDisc, LettersFollowTheRotation) {
    struct Case {
        float rotation;
        const char* letters;  // top, bottom, left, right
    };
    const Case cases[] = {{0, "NSEW"}, {PI_F / 2, "WENS"}, {PI_F, "SNWE"}, {4 * (PI_F / 2), "NSEW"}};
    // Reference glyphs, printed as the frame prints them.
    auto ref = skytest::chartState(64, 28);
    setTextColours(ref->raster, 0x009600, 0x000000);
    for (const Case& c : cases) {
        auto s = bareFrame(5);
        s->view.allSkyRotation = c.rotation;
        prepareView(*s);
        layoutBodies(*s);
        prepareFrameDrawing(*s);
        drawSkyFrame(*s, s->raster, s->drawMemory);
        const ViewState& v = s->view;
        const int32_t r = int32_t(std::lround(v.viewScale));
        const ScreenPoint places[4] = {{v.originX - 3, v.originY + r + 16},
                                       {v.originX - 3, v.originY - r - 4},
                                       {v.originX - r - 12, v.originY + 4},
                                       {v.originX + r + 6, v.originY + 4}};
        for (int k = 0; k < 4; ++k) {
            printAt(ref->raster, 1, 1, std::string(1, c.letters[k]));
            int lit = 0;
            for (int32_t dy = 0; dy < 14; ++dy)
                for (int32_t dx = 0; dx < 8; ++dx) {
                    const Colour want = getPixel(ref->raster, {-32 + dx, 13 - dy});
                    lit += want == 0x009600;
                    ASSERT_EQ(skytest::pixelAt(*s, places[k].x + dx, places[k].y - dy), want)
                        << c.letters[k] << " at rotation " << c.rotation;
                }
            EXPECT_GT(lit, 10);
        }
        // Outside the disc everything is covered; the rim is the horizon.
        EXPECT_EQ(skytest::pixelAt(*s, 300, -230), 0x010000u);
        EXPECT_EQ(skytest::pixelAt(*s, v.originX + r, v.originY), 0x006400u);
    }
    // Between the quarter turns there are no letters.
    auto s = bareFrame(5);
    s->view.allSkyRotation = 0.5f;
    prepareView(*s);
    layoutBodies(*s);
    prepareFrameDrawing(*s);
    drawSkyFrame(*s, s->raster, s->drawMemory);
    const int32_t top = s->view.originY + int32_t(std::lround(s->view.viewScale)) + 16;
    EXPECT_TRUE(skytest::pixelsOf(*s, {s->view.originX + 1, top - 7}, 6, 0x009600).empty());
}

TEST(Grid, LinesBreakAtTheEdgeOfTheGnomonicField) {
    // The close-up's centre lies far to the left, so that the edge of its
    // 1000-pixel field crosses the screen near x = 100.
    auto s = bareFrame(4);
    ViewState& v = s->view;
    v.zoomLevel = 1;
    v.centreRa = 1.0f;
    v.centreDec = 20 * DEG;
    v.viewScale = 720;
    v.originX = -900;
    s->flags.showGrid = true;
    s->flags.colourSetting = 2;
    layoutBodies(*s);
    prepareFrameDrawing(*s);
    drawSkyFrame(*s, s->raster, s->drawMemory);
    int checked = 0, nearEdge = 0;
    for (int32_t y = -240; y < 240; ++y)
        for (int32_t x = -320; x < 320; ++x) {
            const Colour c = skytest::pixelAt(*s, x, y);
            if (c != 0x646464 && c != 0x5A5A82 && c != 0x646496) continue;
            ++checked;
            nearEdge += x > 60;
            unprojectFromScreen(*s, x, y);
            const double ra = s->cursorRa, dec = s->cursorDec;
            const double meridian = std::round(ra / (10 * DEG)) * 10 * DEG;
            const double toMeridian = std::asin(std::cos(dec) * std::fabs(std::sin(ra - meridian)));
            const double toParallel = std::fabs(dec - std::round(dec / (10 * DEG)) * 10 * DEG);
            ASSERT_LT(std::min(toMeridian, toParallel), 0.5 * DEG) << "pixel " << x << "," << y;
        }
    EXPECT_GT(checked, 300);
    EXPECT_GT(nearEdge, 5);
}

TEST(Polyline, BreaksOnLongJumpsAndHiddenPoints) {
    auto s = skytest::chartState(640, 480);
    SkyPolyline line{500, 0x646464, 0x646496, 0xFFFF};
    for (ScreenPoint p : {ScreenPoint{-200, 0}, ScreenPoint{-100, 0}, HIDDEN_POINT,
                          ScreenPoint{-90, 10}, ScreenPoint{0, 10}, ScreenPoint{0, 200},
                          ScreenPoint{-20, 220}, ScreenPoint{300, -200}, HIDDEN_POINT})
        addPolylinePoint(s->raster, line, p);
    EXPECT_EQ(skytest::pixelAt(*s, -150, 0), 0x646464u);
    EXPECT_EQ(skytest::pixelAt(*s, -50, 10), 0x646464u);
    EXPECT_EQ(skytest::pixelAt(*s, 0, 100), 0x646464u);
    EXPECT_EQ(skytest::pixelAt(*s, -10, 210), 0x646464u);
    // A run of one point is a single pixel in the run-start colour.
    EXPECT_EQ(skytest::pixelsOf(*s, {300, -200}, 3, 0x646496).size(), 1u);
    EXPECT_TRUE(skytest::pixelsOf(*s, {300, -200}, 3, 0x646464).empty());
    // Nothing toward the hidden point, nothing across the gaps.
    EXPECT_TRUE(skytest::pixelsOf(*s, {-100, -100}, 90, 0x646464).empty());
    EXPECT_EQ(skytest::pixelAt(*s, -95, 5), 0u);
    EXPECT_EQ(skytest::pixelAt(*s, 140, 10), 0u);
}

TEST(WholeSkyDisc, RowFillsMatchFloodFills) {
    struct Case {
        int32_t w, h;
        ScreenPoint centre;
        int32_t radius;
    };
    const Case cases[] = {
        {640, 480, {0, -4}, 216},   {641, 479, {160, -20}, 190}, {300, 300, {0, 0}, 148},
        {400, 300, {-30, 10}, 3},   {320, 240, {0, 0}, 200},  // too big: the flood fills themselves
    };
    for (const Case& c : cases) {
        // A busy picture: lines, boxes and discs inside and outside the circle.
        auto a = skytest::chartState(c.w, c.h);
        uint32_t seed = 12345;
        auto next = [&seed](int32_t n) {
            seed = seed * 1103515245u + 12345u;
            return int32_t((seed >> 8) % uint32_t(n));
        };
        for (int k = 0; k < 60; ++k) {
            const ScreenPoint p{next(c.w) - c.w / 2, next(c.h) - c.h / 2};
            const ScreenPoint q{p.x + next(80) - 40, p.y + next(80) - 40};
            const Colour colour = rgb(next(256), next(256), 200);
            if (k % 3 == 0) drawLine(a->raster, p, q, colour);
            if (k % 3 == 1) fillBox(a->raster, p, {p.x + next(9), p.y + next(9)}, colour);
            if (k % 3 == 2) {
                drawCircle(a->raster, p, 1 + next(12), colour);
                floodFill(a->raster, p, colour, colour);
            }
        }
        auto b = skytest::chartState(c.w, c.h);
        b->raster.pages[2] = a->raster.pages[2];
        const Colour ring = 0x010000;
        drawCircle(a->raster, c.centre, c.radius, ring);
        drawCircle(b->raster, c.centre, c.radius, ring);
        fillOutsideRing(a->raster, c.centre, c.radius, ring);
        floodFill(b->raster, {c.w / 2 - 20, c.h / 2 - 20}, ring, ring);
        floodFill(b->raster, {-c.w / 2 + 20, c.h / 2 - 20}, ring, ring);
        EXPECT_TRUE(a->raster.pages[2] == b->raster.pages[2]) << c.w << "x" << c.h << " r " << c.radius;

        // A disc filled on a freshly cleared page.
        for (auto* s : {a.get(), b.get()}) clearPage(s->raster, 0);
        const Colour sky = 0x0CA4F0;
        drawCircle(a->raster, c.centre, c.radius, sky);
        drawCircle(b->raster, c.centre, c.radius, sky);
        fillFreshDisc(a->raster, c.centre, c.radius, sky);
        floodFill(b->raster, c.centre, sky, sky);
        EXPECT_TRUE(a->raster.pages[2] == b->raster.pages[2]) << c.w << "x" << c.h << " r " << c.radius;
    }
}

// A horizon-up close-up covers what lies below its horizon (scale * tan h
// under the centre) with the ground, dark by the end of nautical twilight; a
// north-up one and the charts do not.
TEST(CloseUpGround, CoversTheSkyBelowTheHorizon) {
    struct Case {
        int32_t orientation, setting;
        float sun;
        int32_t green;  // of the ground, -1: none
    };
    const Case cases[] = {{Orientation::HorizonUp, 3, 10, 100}, {Orientation::HorizonUp, 4, -12, 6},
                          {Orientation::NorthUp, 3, 10, -1}, {Orientation::HorizonUp, 2, 10, -1}};
    for (const Case& c : cases) {
        auto s = bareFrame(4);
        s->flags.showHorizon = true;
        s->flags.colourSetting = c.setting;
        s->sunAltitudeDeg = c.sun;
        ViewState& v = s->view;
        v.orientationMode = c.orientation;
        v.zoomLevel = 5;
        v.viewScale = 2000;
        v.viewAltitude = 5 * DEG;  // the horizon 175 pixels below the centre
        prepareFrameDrawing(*s);
        drawSkyFrame(*s, s->raster, s->drawMemory);
        const Colour below = skytest::pixelAt(*s, 100, -185), above = skytest::pixelAt(*s, 100, -165);
        EXPECT_EQ(above, s->skyColour) << c.orientation;
        EXPECT_EQ(below, c.green < 0 ? s->skyColour : rgb(0, c.green, 0)) << c.orientation << " " << c.setting;
    }
}
