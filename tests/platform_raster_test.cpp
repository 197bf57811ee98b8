// The software raster: pixel mapping, pages, lines and their patterns,
// clipping, boxes, circles, arcs and flood fill, pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/raster.h"
#include "tests/platform_helpers.h"

namespace {

constexpr Colour INK = 0x00FF00;
constexpr Colour OTHER = 0x0000FF;

using Picture = std::vector<std::string>;

Raster makeRaster(int w, int h) {
    Raster r;
    openRaster(r, w, h);
    return r;
}

// The window of a big raster that a small one of size w x h sees, when both
// use the same ScreenPoints: the big one is w + 2k by h + 2k.
bool windowMatches(const Raster& small, const Raster& big, int k, std::string& where) {
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x)
            if (px(small, x, y) != px(big, x + k, y + k)) {
                where = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                return false;
            }
    return true;
}

}  // namespace

TEST(RasterMapping, ScreenPointsLandOnTheirPixels) {
    struct Case { int w, h; ScreenPoint p; int col, row; };
    const Case cases[] = {
        {8, 6, {-4, 2}, 0, 0},  {8, 6, {3, -3}, 7, 5}, {8, 6, {0, 0}, 4, 2},
        {5, 3, {0, 0}, 2, 1},   {5, 3, {-2, 1}, 0, 0}, {5, 3, {2, -1}, 4, 2},
    };
    for (const Case& c : cases) {
        Raster r = makeRaster(c.w, c.h);
        setPixel(r, c.p, INK);
        EXPECT_EQ(countColour(r, INK), 1) << c.p.x << "," << c.p.y;
        EXPECT_EQ(px(r, c.col, c.row), INK) << c.p.x << "," << c.p.y;
        EXPECT_EQ(getPixel(r, c.p), INK);
    }
    // Just outside each edge: nothing drawn, nothing read.
    Raster r = makeRaster(8, 6);
    for (ScreenPoint p : {ScreenPoint{4, 0}, ScreenPoint{-5, 0}, ScreenPoint{0, 3}, ScreenPoint{0, -4},
                          HIDDEN_POINT}) {
        setPixel(r, p, INK);
        EXPECT_EQ(getPixel(r, p), 0u);
    }
    EXPECT_EQ(countColour(r, INK), 0);
}

TEST(RasterPages, DrawingClearingAndCopyingActOnTheChosenPages) {
    Raster r = makeRaster(4, 2);
    EXPECT_EQ(r.drawPage, 1);
    EXPECT_EQ(r.shownPage, 1);
    selectDrawPage(r, 2);
    clearPage(r, 0x123456);
    setPixel(r, {0, 0}, INK);
    EXPECT_EQ(r.pages[2][2], INK);
    EXPECT_EQ(r.pages[2][0], 0x123456u);
    EXPECT_EQ(r.pages[1][0], 0u);  // other pages untouched
    copyPage(r, 2, 1);
    EXPECT_EQ(r.pages[1], r.pages[2]);
    selectDrawPage(r, 3);  // no such page: ignored
    EXPECT_EQ(r.drawPage, 2);
    clearPage(r);
    EXPECT_EQ(countColour(r, 0), 8);
}

// Pages 0 and 2 take memory only at their first use, black and of the
// raster's present size, as if made at openRaster.
TEST(RasterPages, APageFirstUsedIsBlackAtTheRastersSize) {
    Raster r = makeRaster(4, 2);
    EXPECT_TRUE(r.pages[0].empty() && r.pages[2].empty());
    selectDrawPage(r, 2);
    clearPage(r, 0x123456);
    openRaster(r, 6, 3);  // a new size: all pages black again
    selectDrawPage(r, 1);
    clearPage(r, 0x123456);
    copyPage(r, 0, 1);  // from a page never used
    EXPECT_EQ(countColour(r, 0), 18);
    selectShownPage(r, 2);
    selectDrawPage(r, 2);
    EXPECT_EQ(countColour(r, 0), 18);
    r.interfaceScale = 2;
    beginInterface(r);  // a page first used while the interface is drawn
    copyPage(r, 1, 0);
    endInterface(r);
    selectDrawPage(r, 0);
    EXPECT_EQ(countColour(r, 0), 18);
}

TEST(RasterLines, PatternsAreReadFromTheMostSignificantBitAtTheFirstPoint) {
    struct Case { uint16_t pattern; bool leftToRight; const char* row; };
    const Case cases[] = {
        {0xFFFF, true, "####################"},
        {0xAAAA, true, "#.#.#.#.#.#.#.#.#.#."},
        {0x1111, true, "...#...#...#...#...#"},
        {0x8888, true, "#...#...#...#...#..."},
        {0x8888, false, "...#...#...#...#...#"},
        {0xAAAA, false, ".#.#.#.#.#.#.#.#.#.#"},
    };
    for (const Case& c : cases) {
        Raster r = makeRaster(20, 3);
        const ScreenPoint left{-10, 0}, right{9, 0};
        if (c.leftToRight)
            drawLine(r, left, right, INK, c.pattern);
        else
            drawLine(r, right, left, INK, c.pattern);
        const Picture expect = {std::string(20, '.'), c.row, std::string(20, '.')};
        EXPECT_EQ(picture(r, INK), expect) << std::hex << c.pattern << " " << c.leftToRight;
    }
}

TEST(RasterLines, SlopedLineRoundsToTheNearestPixel) {
    Raster r = makeRaster(10, 6);
    drawLine(r, {-5, 2}, {4, -1}, INK);  // from the top-left pixel, 9 across, 3 down
    const Picture expect = {
        "##........",
        "..###.....",
        ".....###..",
        "........##",
        "..........",
        "..........",
    };
    EXPECT_EQ(picture(r, INK), expect);
    // A line of one point is that point, drawn when the pattern's first bit is set.
    Raster one = makeRaster(4, 4);
    drawLine(one, {1, 1}, {1, 1}, INK, 0x8000);
    drawLine(one, {0, 0}, {0, 0}, INK, 0x7FFF);
    EXPECT_EQ(countColour(one, INK), 1);
    EXPECT_EQ(getPixel(one, {1, 1}), INK);
}

TEST(RasterLines, ContinuedLinesStartFromTheLastPointAndRestartThePattern) {
    Raster r = makeRaster(12, 3);
    setPixel(r, {-6, 0}, OTHER);
    drawLineTo(r, {-1, 0}, INK, 0x8888);
    drawLineTo(r, {5, 0}, INK, 0x8888);
    EXPECT_EQ(picture(r, INK, 0, OTHER)[1], "#...##...#..");
    EXPECT_EQ(r.lastPoint, (ScreenPoint{5, 0}));
}

// Clipping must not change which pixels a line sets or which pattern bit
// each one gets: a small screen sees exactly what a big one shows there.
TEST(RasterLines, ClippedLinesMatchTheUnclippedLine) {
    const int w = 64, h = 48, k = 400;
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> coord(-k + 10, k - 10);
    const uint16_t patterns[] = {0xFFFF, 0xAAAA, 0x1111, 0x8888, 0xF0C3};
    Raster small = makeRaster(w, h), big = makeRaster(w + 2 * k, h + 2 * k);
    for (int i = 0; i < 1500; ++i) {
        const ScreenPoint a{coord(rng), coord(rng)}, b{coord(rng), coord(rng)};
        const uint16_t pattern = patterns[i % 5];
        clearPage(small);
        clearPage(big);
        drawLine(small, a, b, INK, pattern);
        drawLine(big, a, b, INK, pattern);
        std::string where;
        ASSERT_TRUE(windowMatches(small, big, k, where))
            << "line " << a.x << "," << a.y << " to " << b.x << "," << b.y << " at " << where;
    }
}

TEST(RasterLines, LinesFromFarAwayKeepThePhaseOfTheirFirstPoint) {
    Raster r = makeRaster(64, 16);
    drawLine(r, {-100000, 0}, {10, 0}, INK, 0x8888);
    for (int x = -32; x < 32; ++x)
        EXPECT_EQ(getPixel(r, {x, 0}), (x <= 10 && (x + 100000) % 4 == 0) ? INK : 0u) << x;
    EXPECT_EQ(countColour(r, INK), 11);

    // From HIDDEN_POINT on the exact diagonal: only (x, x) for even x show.
    clearPage(r);
    drawLine(r, HIDDEN_POINT, {5, 5}, INK, 0xAAAA);
    int lit = 0;
    for (int x = -8; x <= 5; ++x)
        if (x % 2 == 0) {
            EXPECT_EQ(getPixel(r, {x, x}), INK) << x;
            ++lit;
        }
    EXPECT_EQ(countColour(r, INK), lit);

    // Both ends far away and the line missing the screen: nothing, but the
    // last point moves on.
    clearPage(r);
    drawLine(r, {-2000000000, 40}, {2000000000, 41}, INK);
    drawLine(r, HIDDEN_POINT, {100000, -100000}, INK);
    EXPECT_EQ(countColour(r, INK), 0);
    EXPECT_EQ(r.lastPoint, (ScreenPoint{100000, -100000}));
    // Far ends crossing the screen do draw it, clipped.
    drawLine(r, {-2000000000, 0}, {2000000000, 0}, INK);
    EXPECT_EQ(countColour(r, INK), 64);
}

TEST(RasterBoxes, OutlineAndFillFromAnyTwoCornersClipped) {
    Raster r = makeRaster(8, 6);
    drawBox(r, {2, -2}, {-3, 1}, INK);
    fillBox(r, {-10, -10}, {-2, 0}, OTHER);
    const Picture expect = {
        "........",
        ".######.",
        "ooo...#.",
        "ooo...#.",
        "ooo####.",
        "ooo.....",
    };
    EXPECT_EQ(picture(r, INK, 0, OTHER), expect);
    fillBox(r, HIDDEN_POINT, {-100000, 100000}, INK);  // wholly off-screen
    EXPECT_EQ(picture(r, INK, 0, OTHER), expect);
}

TEST(RasterCircles, OutlinesWithAndWithoutAspect) {
    struct Case { int size, radius; float aspect; Picture expect; };
    const Case cases[] = {
        {8, 3, 1.0f,
         {"...###..", "..#...#.", ".#.....#", ".#.....#", ".#.....#", "..#...#.", "...###..", "........"}},
        // aspect below 1: the vertical radius shrinks
        {16, 6, 0.5f,
         {"................", "................", "................", "................",
          ".....#######....", "...##.......##..", "..#...........#.", "..#...........#.",
          "..#...........#.", "...##.......##..", ".....#######....", "................",
          "................", "................", "................", "................"}},
        // aspect above 1: the horizontal radius shrinks
        {16, 6, 2.0f,
         {"................", ".......###......", "......#...#.....", "......#...#.....",
          ".....#.....#....", ".....#.....#....", ".....#.....#....", ".....#.....#....",
          ".....#.....#....", ".....#.....#....", ".....#.....#....", "......#...#.....",
          "......#...#.....", ".......###......", "................", "................"}},
        {4, 0, 1.0f, {"....", "..#.", "....", "...."}},
    };
    for (const Case& c : cases) {
        Raster r = makeRaster(c.size, c.size);
        drawCircle(r, {0, 0}, c.radius, INK, c.aspect);
        EXPECT_EQ(picture(r, INK), c.expect) << c.radius << " " << c.aspect;
    }
}

TEST(RasterCircles, ClippedCirclesMatchTheUnclippedCircle) {
    const int w = 64, h = 48, k = 600;
    std::mt19937 rng(777);
    std::uniform_int_distribution<int> centre(-300, 300), radius(0, 500), pick(0, 4);
    const float aspects[] = {1.0f, 0.5f, 0.3f, 2.0f, 3.0f};
    Raster small = makeRaster(w, h), big = makeRaster(w + 2 * k, h + 2 * k);
    for (int i = 0; i < 300; ++i) {
        const ScreenPoint c{centre(rng), centre(rng)};
        const int rad = radius(rng);
        const float aspect = aspects[pick(rng)];
        clearPage(small);
        clearPage(big);
        drawCircle(small, c, rad, INK, aspect);
        drawCircle(big, c, rad, INK, aspect);
        std::string where;
        ASSERT_TRUE(windowMatches(small, big, k, where))
            << "circle at " << c.x << "," << c.y << " r " << rad << " aspect " << aspect << " " << where;
    }
    // Off-screen and enclosing circles draw nothing.
    clearPage(small);
    drawCircle(small, HIDDEN_POINT, 50, INK);
    drawCircle(small, {0, 0}, 1000000, INK);
    EXPECT_EQ(countColour(small, INK), 0);
}

TEST(RasterArcs, CounterClockwiseFromStartToEndWrappingThroughZero) {
    // Circle of radius 3 (see the outline test); pixels listed as (x, y) up.
    struct Case { float start, end; std::vector<ScreenPoint> lit; };
    const float twoPi = 6.2831853f;
    const std::vector<ScreenPoint> rightHalf = {{1, 3}, {2, 2}, {3, 1}, {3, 0}, {3, -1}, {2, -2}, {1, -3}};
    const Case cases[] = {
        {0.1f, 1.45f, {{3, 1}, {2, 2}, {1, 3}}},
        {0.1f + twoPi, 1.45f + twoPi, {{3, 1}, {2, 2}, {1, 3}}},
        {4.8f, 1.4f, rightHalf},                   // end below start: through 0
        {4.8f - twoPi, 1.4f, rightHalf},           // the same, start negative
        {1.7f, 1.5f + twoPi, {}},                  // everything but the top
    };
    for (const Case& c : cases) {
        Raster r = makeRaster(8, 8);
        drawArc(r, {0, 0}, 3, INK, c.start, c.end);
        if (c.lit.empty()) {  // the whole circle less (0, 3)
            EXPECT_EQ(countColour(r, INK), 15) << c.start;
            EXPECT_EQ(getPixel(r, {0, 3}), 0u);
            continue;
        }
        for (ScreenPoint p : c.lit) EXPECT_EQ(getPixel(r, p), INK) << c.start << " " << p.x << "," << p.y;
        EXPECT_EQ(countColour(r, INK), int(c.lit.size())) << c.start << " " << c.end;
    }
}

TEST(RasterFloodFill, BoundedByABorderColourFillsThroughEverythingElse) {
    Raster r = makeRaster(12, 8);
    drawBox(r, {-5, 3}, {4, -3}, INK);           // border
    drawLine(r, {0, 2}, {0, -2}, OTHER);         // a wall in the fill colour
    setPixel(r, {-3, 0}, 0x777777);              // something already drawn
    floodFill(r, {-2, 1}, OTHER, INK);
    const Picture got = picture(r, INK, 0, OTHER);
    const Picture want = {
        ".##########.",
        ".#oooooooo#.",
        ".#oooooooo#.",
        ".#oooooooo#.",
        ".#oooooooo#.",
        ".#oooooooo#.",
        ".##########.",
        "............",
    };
    EXPECT_EQ(got, want);
}

TEST(RasterFloodFill, BoundedByTheFillColourStopsAtIt) {
    // A disc drawn over a star: first outline and fill in the fill colour
    // itself, so the star inside does not stop it.
    Raster r = makeRaster(16, 16);
    setPixel(r, {1, 1}, 0xFFFFFF);
    drawCircle(r, {0, 0}, 5, OTHER);
    floodFill(r, {0, 0}, OTHER, OTHER);
    for (int y = -8; y < 8; ++y)
        for (int x = -8; x < 8; ++x) {
            if (x * x + y * y < 16) {
                EXPECT_EQ(getPixel(r, {x, y}), OTHER) << x << "," << y;
            } else if (x * x + y * y > 36) {
                EXPECT_EQ(getPixel(r, {x, y}), 0u) << x << "," << y;
            }
        }
    // A seed on the border, or off the screen, fills nothing.
    const int before = countColour(r, INK);
    floodFill(r, {5, 0}, INK, OTHER);
    floodFill(r, HIDDEN_POINT, INK, INK);
    EXPECT_EQ(countColour(r, INK), before);
}

TEST(RasterFloodFill, FourConnectedFillDoesNotLeakThroughADiagonal) {
    Raster r = makeRaster(10, 10);
    drawLine(r, {-5, -5}, {4, 4}, INK);
    floodFill(r, {3, -3}, OTHER, INK);
    for (int y = -5; y < 5; ++y)
        for (int x = -5; x < 5; ++x)
            EXPECT_EQ(getPixel(r, {x, y}), x == y ? INK : x > y ? OTHER : 0u) << x << "," << y;
}

TEST(RasterFloodFill, WholeScreenAndMazeFillsNeedNoDeepStack) {
    Raster r = makeRaster(1920, 1080);
    floodFill(r, {0, 0}, OTHER, OTHER);
    EXPECT_EQ(countColour(r, OTHER), 1920 * 1080);
    // A comb of walls, open alternately at the top and the bottom: one long
    // serpentine region. Filled with a colour other than the border, twice
    // (the second call must not see the first call's marks).
    clearPage(r);
    for (int x = -958; x < 960; x += 2) {
        const bool openTop = (x / 2) % 2 == 0;
        drawLine(r, {x, openTop ? 538 : 539}, {x, openTop ? -540 : -539}, INK);
    }
    const int walls = countColour(r, INK);
    floodFill(r, {-959, 0}, OTHER, INK);
    EXPECT_EQ(countColour(r, OTHER), 1920 * 1080 - walls);
    floodFill(r, {-959, 0}, 0x010000, INK);
    EXPECT_EQ(countColour(r, 0x010000), 1920 * 1080 - walls);
}
