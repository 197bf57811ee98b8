// The Moon disc: the phase picture, the tables picture's sides, the
// photograph's sampling, the Earth's shadow near an eclipse and its
// reddening, and the phase discs of Mercury and Venus turned to the Sun.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/sky.h"
#include "astro/astro.h"
#include "render/render.h"
#include "platform_helpers.h"
#include "sky_test_helpers.h"

using skytest::DEG;
using skytest::chartState;
using skytest::pixelAt;

namespace {

constexpr Colour DARK_RIM = rgb(131, 130, 130);
constexpr Colour DARK_FILL = rgb(151, 150, 150);
constexpr Colour LIT = rgb(250, 240, 100);

int32_t countWithin(const AppState& s, ScreenPoint c, int32_t radius, Colour colour) {
    int32_t n = 0;
    for (const ScreenPoint q : skytest::pixelsOf(s, c, radius, colour))
        n += (q.x - c.x) * (q.x - c.x) + (q.y - c.y) * (q.y - c.y) <= radius * radius;
    return n;
}

// A gnomonic close-up centred on the Moon, Sun and Moon placed by the test.
std::unique_ptr<AppState> moonChart(float moonRa, float moonDec, float sunRa, float sunDec,
                                    int32_t size = 400) {
    auto s = chartState(size, size);
    s->view.viewKind = 4;
    s->view.zoomLevel = 10;
    s->view.viewScale = 10620;
    s->view.centreRa = moonRa;
    s->view.centreDec = moonDec;
    s->site.latitude = 48 * DEG;
    s->time.obliquityOfDate = 23.44f * DEG;
    s->moonRa = s->moonGeoRa = moonRa;
    s->moonDec = s->moonGeoDec = moonDec;
    s->moonParallaxDeg = 0.95f;
    s->moonParallax = 0.95f * DEG;
    s->bodyRa[0] = sunRa;
    s->bodyDec[0] = sunDec;
    s->bodySunDistance[0] = s->bodyEarthDistance[0] = 1;
    s->sunLongitude = equatorialToEcliptic(0, sunRa, sunDec, s->time.obliquityOfDate);
    s->moonDiscCentre = projectStar(*s, moonRa, moonDec);
    return s;
}

}  // namespace

// New, first quarter and full Moon, and the smallest discs that are filled.
TEST(PhaseDisc, LitPartAndFillByPhaseAndRadius) {
    struct Case {
        const char* name;
        float E;
        int32_t radius;
        Colour right, left;  // pixels at half the radius right and left of the centre
    };
    const Case cases[] = {
        {"new", 0.1f, 40, DARK_FILL, DARK_FILL},
        {"first quarter", float(PI_10 / 2), 40, LIT, DARK_FILL},
        {"last quarter", -float(PI_10 / 2), 40, DARK_FILL, LIT},
        {"full", 3.1f, 40, LIT, LIT},
        {"radius 7", float(PI_10 / 2), 7, LIT, DARK_FILL},
        {"radius 6", float(PI_10 / 2), 6, LIT, DARK_FILL},
        {"radius 2", float(PI_10 / 2), 2, LIT, DARK_FILL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = chartState(200, 200);
        phaseDisc(s->raster, {0, 0}, c.radius, c.E, 0);
        const int32_t h = c.radius / 2;
        EXPECT_EQ(pixelAt(*s, h, 0), c.right);
        EXPECT_EQ(pixelAt(*s, -h, 0), c.left);
        if (std::fabs(c.E) < 0.2f) {
            EXPECT_EQ(countColour(s->raster, LIT), 0);
            EXPECT_EQ(pixelAt(*s, c.radius, 0), DARK_RIM);
        } else {
            // The lit limb replaces the rim on the lit side.
            EXPECT_EQ(pixelAt(*s, c.E > 0 ? c.radius : -c.radius, 0), LIT);
        }
    }
}

// Over phases, orientations and sizes the lit area follows (1 - cos E)/2 of
// the disc and never spills out of it.
TEST(PhaseDisc, LitAreaFollowsPhaseAndStaysOnTheDisc) {
    for (const int32_t radius : {2, 4, 6, 12, 49, 50, 131}) {
        for (float E = -3.0f; E <= 3.0f; E += 0.37f) {
            if (std::fabs(E) < 0.3f) continue;
            for (const float chi : {0.0f, 0.7f, -2.2f}) {
                SCOPED_TRACE(testing::Message() << "R " << radius << " E " << E << " chi " << chi);
                auto s = chartState(300, 300);
                phaseDisc(s->raster, {0, 0}, radius, E, chi);
                const int32_t lit = countColour(s->raster, LIT);
                EXPECT_EQ(countWithin(*s, {0, 0}, radius + 1, LIT), lit);
                const double area = PI_10 * radius * radius;
                const double expected = area * (1 - std::cos(E)) / 2;
                EXPECT_NEAR(lit, expected, 0.06 * area + 6 * radius);
            }
        }
    }
}

// A full Moon is lit all over at every radius, the smallest ones included.
TEST(PhaseDisc, FullMoonIsLitAtEveryRadius) {
    for (int32_t radius = 1; radius <= 12; ++radius)
        for (const float chi : {0.0f, 1.1f}) {
            SCOPED_TRACE(testing::Message() << "R " << radius << " chi " << chi);
            auto s = chartState(100, 100);
            phaseDisc(s->raster, {0, 0}, radius, 3.1f, chi);
            EXPECT_EQ(countColour(s->raster, DARK_FILL), 0);
            const int32_t disc = countWithin(*s, {0, 0}, radius, LIT) + countWithin(*s, {0, 0}, radius, DARK_RIM);
            EXPECT_GE(countWithin(*s, {0, 0}, radius, LIT), 0.9 * disc);
        }
}

// The tables picture: radius 30 at its fixed place, lit on the right while the
// Moon waxes (east of the Sun) and on the left while it wanes.
TEST(MoonDisc, TablesPictureWaxingRightWaningLeft) {
    for (const float offset : {1.2f, -1.2f}) {
        SCOPED_TRACE(offset);
        auto s = moonChart(2.0f, 0.1f, 2.0f - offset, 0.05f, 700);
        s->flags.moonPictureMode = 0;  // the tables picture is always the outline
        layoutMoonDisc(*s);
        const int32_t skyRadius = s->moonDiscRadius;
        drawMoonDisc(*s, s->raster, s->drawMemory, MoonDiscPlace::TablesPanel);
        const ScreenPoint c{-350 + 274, 350 - 74};
        EXPECT_EQ(pixelAt(*s, c.x + 15, c.y), offset > 0 ? LIT : DARK_FILL);
        EXPECT_EQ(pixelAt(*s, c.x - 15, c.y), offset > 0 ? DARK_FILL : LIT);
        EXPECT_EQ(pixelAt(*s, c.x + 29, c.y), offset > 0 ? LIT : DARK_FILL);
        EXPECT_EQ(pixelAt(*s, c.x + 32, c.y), 0u);
        // Drawing the panel's picture leaves the sky's disc as it was laid out.
        EXPECT_EQ(s->moonDiscRadius, skyRadius);
    }
}

// On the sky the lit side faces the Sun: here the Sun is west (right) of a
// waxing Moon.
TEST(MoonDisc, OutlineOnTheChartLitTowardTheSun) {
    auto s = moonChart(2.0f, 0.2f, 1.0f, 0.15f);
    layoutMoonDisc(*s);
    drawMoonDisc(*s, s->raster, s->drawMemory, MoonDiscPlace::Sky);
    const int32_t R = s->moonDiscRadius;
    EXPECT_EQ(R, int32_t(std::lround(0.95 * 10620 / 211)));
    const ScreenPoint c = s->moonDiscCentre;
    // A crescent about 57 degrees from the Sun: the terminator lies at 0.54 R.
    EXPECT_EQ(pixelAt(*s, c.x + R * 4 / 5, c.y), LIT);
    EXPECT_EQ(pixelAt(*s, c.x - R / 2, c.y), DARK_FILL);
}

// The photograph samples every s-th row of the picture: 4 below radius 150,
// 3 below 200, 2 below 500, every row above. The rows are told apart by a
// picture whose colour encodes the row; the Moon stands opposite the Sun (no
// night side) and the map is used (no reddening).
TEST(MoonDisc, PictureRowStepFollowsTheRadius) {
    Image rows = createImage(2500, 1250);
    for (int32_t y = 0; y < 1250; ++y) {
        const int32_t fileRow = 1250 - y;  // the first row stored is the bottom one
        for (int32_t x = 0; x < 2500; ++x)
            rows.pixels[size_t(y * 2500 + x)] = rgb(100 + (fileRow >> 8), fileRow & 255, 0);
    }
    const struct {
        int32_t radius, step;
    } cases[] = {{120, 4}, {160, 3}, {300, 2}, {600, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        // A full Moon just outside the Earth's shadow, its near side all lit.
        auto s = moonChart(1.0f, 0.05f, 1.06f + float(PI_10), -0.05f);
        s->flags.moonPictureMode = 1;
        s->moonPictures.map = rows;
        s->moonPictures.mapPath = s->dataDir + "mesiac2.bmp";
        s->view.viewScale = c.radius * 211 / 0.95f;
        layoutMoonDisc(*s);
        drawMoonDisc(*s, s->raster, s->drawMemory, MoonDiscPlace::Sky);
        ASSERT_EQ(s->moonDiscRadius, c.radius);
        ASSERT_EQ(s->eclipseNear, 0);
        std::set<int32_t> seen;
        const Page& page = s->raster.pages[size_t(s->raster.drawPage)];
        for (const Colour v : page) {
            const int32_t red = int32_t(v >> 16), green = int32_t((v >> 8) & 255);
            if (red < 100 || red > 104 || (v & 255) != 0) continue;
            seen.insert((red - 100) * 256 + green);
        }
        ASSERT_GT(seen.size(), 50u);
        for (const int32_t r : seen) EXPECT_EQ(r % c.step, 0) << "row " << r;
        // Rows near the equator, in steps of exactly s, are all there.
        for (int32_t r = 624 / c.step * c.step; r < 700; r += c.step) EXPECT_TRUE(seen.count(r)) << "row " << r;
    }
}

// Within 2.56 degrees of the point opposite the Sun: the shadow's radii and
// circles, grey with the photograph and red/blue with the outline; the
// photograph is darkened to copper inside the umbra. Farther away nothing is
// drawn.
TEST(MoonDisc, EarthShadowNearTheAntisolarPoint) {
    struct Case {
        const char* name;
        float offsetDeg;  // Moon's distance from the antisolar point
        int32_t mode;
        Colour umbra, penumbra;
    };
    const Case cases[] = {
        {"outline in the shadow", 0.05f, -1, rgb(255, 0, 0), rgb(0, 0, 255)},
        {"photograph in the shadow", 0.05f, 0, rgb(50, 50, 50), rgb(100, 100, 100)},
        {"outline 3 degrees away", 3.0f, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float sunRa = 1.0f, sunDec = -0.1f;
        const float moonRa = sunRa + float(PI_10) + c.offsetDeg * DEG / std::cos(0.1f), moonDec = 0.1f;
        auto s = moonChart(moonRa, moonDec, sunRa, sunDec, 800);
        // The antisolar point at the zenith, where the site's parallax vanishes.
        s->time.localSiderealTime = sunRa + float(PI_10);
        s->site.latitude = -sunDec;
        s->view.viewScale = 6000;  // umbra about 73 pixels, the Moon 27
        s->moonDiscCentre = projectStar(*s, moonRa, moonDec);
        s->flags.moonPictureMode = c.mode;
        s->moonPictures.photo = createImage(2500, 1250, rgb(200, 200, 200));
        s->moonPictures.photoPath = s->dataDir + "mesiac1.bmp";
        layoutMoonDisc(*s);
        drawMoonDisc(*s, s->raster, s->drawMemory, MoonDiscPlace::Sky);
        EXPECT_FLOAT_EQ(s->moonRa, moonRa);  // the Moon keeps its own place
        EXPECT_FLOAT_EQ(s->moonDec, moonDec);
        if (c.umbra == 0) {
            EXPECT_EQ(s->eclipseNear, 0);
            EXPECT_EQ(countColour(s->raster, rgb(255, 0, 0)), 0);
            continue;
        }
        ASSERT_EQ(s->eclipseNear, 1);
        EXPECT_NEAR(s->umbraRadius, (0.0024 + 0.95 - 0.267) * 6000 / 56.5, 0.01);
        EXPECT_NEAR(s->penumbraRadius, (0.0024 + 0.95 + 0.267) * 6000 / 56.5, 0.01);
        const ScreenPoint sc = s->shadowCentre;
        const int32_t u = int32_t(std::lround(s->umbraRadius)), p = int32_t(std::lround(s->penumbraRadius));
        EXPECT_EQ(pixelAt(*s, sc.x, sc.y + u), c.umbra);
        EXPECT_EQ(pixelAt(*s, sc.x, sc.y - p), c.penumbra);
        // The shadow's centre 0.05 degrees (5 pixels) from the Moon's.
        EXPECT_NEAR(std::hypot(sc.x - s->moonDiscCentre.x, sc.y - s->moonDiscCentre.y), 5, 2);
        if (c.mode == 0) {
            // Near the shadow's axis a dark copper: about 0.24, 0.08 and
            // 0.04 of 200, 200 and 160.
            const Colour v = pixelAt(*s, s->moonDiscCentre.x, s->moonDiscCentre.y);
            const int32_t red = int32_t(v >> 16), green = int32_t((v >> 8) & 255), blue = int32_t(v & 255);
            EXPECT_NEAR(red, 48, 3);
            EXPECT_NEAR(green, 16, 3);
            EXPECT_NEAR(blue, 6, 2);
            // Farther from the axis the Moon is lighter.
            const Colour edge = pixelAt(*s, s->moonDiscCentre.x, s->moonDiscCentre.y - 24);
            EXPECT_GT(int32_t(edge >> 16), red);
        }
    }
}

// In the views that draw the Moon as a symbol of fixed size (radius 10 in
// the horizon strip and the zenith disc, 8 in the whole-sky disc), the
// Earth's shadow is enlarged with it about the Moon's centre: the umbra
// keeps its size and its distance in Moon radii, so the Moon of a total
// eclipse lies wholly inside it.
TEST(MoonDisc, EarthShadowScaledWithTheMoonSymbol) {
    struct Case {
        int32_t kind;
        float scale;
        int32_t moonRadius;
    };
    for (const Case c : {Case{2, 636.6f, 10}, Case{5, 486, 8}, Case{1, 636.6f, 10}}) {
        SCOPED_TRACE(c.kind);
        const float sunRa = 1.0f, sunDec = -0.1f;
        const float offsetDeg = 0.3f;  // the Moon 0.3 deg from the shadow's axis: total
        auto s = moonChart(0, 0, sunRa, sunDec, 1000);
        s->view.viewKind = c.kind;
        s->view.viewScale = c.scale;
        s->view.centreRa = 0;  // the strip looks south
        s->view.originY = c.kind == 5 ? -20 : 0;
        // The antisolar point on the meridian at altitude 30 deg; the Moon
        // 0.3 deg north of it (along the meridian, where every one of these
        // views keeps its nominal scale), both seen from the site.
        s->time.localSiderealTime = sunRa + float(PI_10);
        s->site.latitude = -sunDec + 60 * DEG;
        toTopocentric(s->time, s->site, sunRa + float(PI_10), -sunDec + offsetDeg * DEG, s->moonParallax, s->moonRa, s->moonDec);
        s->moonDiscCentre = projectStar(*s, s->moonRa, s->moonDec);
        layoutMoonDisc(*s);
        drawMoonDisc(*s, s->raster, s->drawMemory, MoonDiscPlace::Sky);
        ASSERT_EQ(s->eclipseNear, 1);
        ASSERT_EQ(s->moonDiscRadius, c.moonRadius);
        // In the sky: Moon radius p/211 and umbra (0.0024 + p - 0.267)/56.5
        // radians with p = 0.95 deg, about 3.7 Moon radii.
        const double umbraInMoonRadii = (0.0024 + 0.95 - 0.267) / 56.5 / (0.95 / 211);
        EXPECT_NEAR(s->umbraRadius / c.moonRadius, umbraInMoonRadii, 0.01);
        const double apart = std::hypot(s->shadowCentre.x - s->moonDiscCentre.x,
                                        s->shadowCentre.y - s->moonDiscCentre.y);
        // 0.3 deg is 1.16 Moon radii (0.95 deg / 211 rad each).
        EXPECT_NEAR(apart / c.moonRadius, offsetDeg * DEG / (0.95 / 211), 0.15);
        EXPECT_LE(apart + c.moonRadius, s->umbraRadius);
    }
}

// The samples may be worked out four at a time by the processor's vector
// unit; the picture must come out the same to the pixel as one at a time:
// every sampling density and square size, the night side, the umbra's
// reddening, a turned view, a disc partly off the page, and a picture of
// mixed colours so that every channel's arithmetic shows.
TEST(MoonDisc, SamplesFourAtATimePaintTheSamePicture) {
    Image noise = createImage(2500, 1250);
    uint32_t seed = 12345;
    for (Colour& v : noise.pixels) {
        seed = seed * 1664525u + 1013904223u;
        v = seed >> 8;
    }
    struct Case {
        const char* name;
        int32_t mode, radius;
        bool eclipse;
        float rotation;
        ScreenPoint shift;  // of the disc's centre
    };
    const Case cases[] = {
        {"photograph in the umbra, every row", 0, 560, true, 0, {0, 0}},
        {"photograph in the umbra, off the page", 0, 520, true, 0.4f, {-300, 250}},
        {"photograph with its night side, every other row", 0, 320, false, 0, {10, -7}},
        {"map, turned, every third row", 1, 170, false, 1.1f, {0, 0}},
        {"map in the shadow, small", 1, 90, true, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page pages[2];
        for (int k = 0; k < 2; ++k) {
            auto s = c.eclipse ? moonChart(1.0f, 0.05f, 1.0f + float(PI_10), -0.04f, 900)
                               : moonChart(1.0f, 0.05f, 2.2f, -0.05f, 900);
            s->flags.moonPictureMode = c.mode;
            s->moonPictures.photo = noise;
            s->moonPictures.photoPath = s->dataDir + "mesiac1.bmp";
            s->moonPictures.map = noise;
            s->moonPictures.mapPath = s->dataDir + "mesiac2.bmp";
            s->drawMemory.moonTables.vectorSamples = k == 1;
            s->view.viewScale = c.radius * 211 / 0.95f;
            s->view.viewRotation = c.rotation;
            layoutMoonDisc(*s);
            s->moonDiscCentre.x += c.shift.x;
            s->moonDiscCentre.y += c.shift.y;
            drawMoonDisc(*s, s->raster, s->drawMemory, MoonDiscPlace::Sky);
            ASSERT_EQ(s->moonDiscRadius, c.radius);
            ASSERT_EQ(s->eclipseNear, c.eclipse ? 1 : 0);
            pages[k] = s->raster.pages[size_t(s->raster.drawPage)];
        }
        size_t drawn = 0;
        for (const Colour v : pages[0]) drawn += v != 0;
        EXPECT_GT(drawn, size_t(c.radius) * size_t(c.radius));
        EXPECT_TRUE(pages[0] == pages[1]);
    }
}

// A picture file that cannot be read leaves the visible hemisphere black.
TEST(MoonDisc, MissingPictureDrawsABlackHemisphere) {
    auto s = moonChart(1.0f, 0.05f, 3.0f, -0.05f);
    clearPage(s->raster, 0xFFFFFF);
    s->flags.moonPictureMode = 0;
    layoutMoonDisc(*s);
    drawMoonDisc(*s, s->raster, s->drawMemory, MoonDiscPlace::Sky);
    const ScreenPoint c = s->moonDiscCentre;
    EXPECT_EQ(pixelAt(*s, c.x, c.y), 0u);
    EXPECT_EQ(pixelAt(*s, c.x + s->moonDiscRadius / 2, c.y), 0u);
    EXPECT_EQ(pixelAt(*s, c.x + s->moonDiscRadius + 5, c.y), 0xFFFFFFu);
    EXPECT_TRUE(s->moonPictures.photo.pixels.empty());
}

// Mercury and Venus are lit on the side toward the Sun, whether they stand
// east of it (evening) or west of it (morning).
TEST(PlanetPhaseDisc, LitSideFacesTheSun) {
    // Sun and planet on the ecliptic near longitude 90 degrees, where it runs
    // straight across a north-up chart.
    const struct {
        const char* name;
        float sunOffset;   // Sun's ecliptic longitude minus the planet's
        float helioAngle;  // planet's heliocentric angle from the Earth's
    } cases[] = {
        {"Sun west, evening", -0.3f, -1.0f},
        {"Sun east, morning", 0.3f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const float eps = 23.44f * DEG;
        float ra = 0, dec = 0, sunRa = 0, sunDec = 0;
        eclipticToEquatorial(float(PI_10 / 2), 0, eps, ra, dec);
        eclipticToEquatorial(float(PI_10 / 2) + c.sunOffset, 0, eps, sunRa, sunDec);
        auto s = moonChart(ra, dec, sunRa, sunDec);  // the chart centred on the planet
        s->view.zoomLevel = 40;
        s->view.viewScale = 160620;
        s->bodyRa[2] = ra;
        s->bodyDec[2] = dec;
        // Venus at 0.72 AU, the Earth at 1 AU, the angle between them at the Sun.
        const float delta = std::sqrt(0.72f * 0.72f + 1 - 2 * 0.72f * std::cos(c.helioAngle));
        s->bodySunDistance[2] = 0.72f;
        s->bodyEarthDistance[2] = delta;
        s->sunRadiusPx = int32_t(std::lround(5100 * delta));  // disc radius round(44.4)
        s->earthHelio = {1, 0, 0};
        s->venusHelioXY = {0.72f * std::cos(c.helioAngle), 0.72f * std::sin(c.helioAngle)};
        drawPlanetPhaseDisc(*s, s->raster, 2, {0, 0});
        // Screen x grows toward the west: the Sun is on the right when west.
        const int32_t sunSide = c.sunOffset < 0 ? 1 : -1;
        EXPECT_EQ(pixelAt(*s, sunSide * 30, 0), LIT);
        EXPECT_EQ(pixelAt(*s, -sunSide * 30, 0), DARK_FILL);
        EXPECT_EQ(pixelAt(*s, sunSide * 44, 0), LIT);
    }
}

// Mercury and Venus from the program's own orbits, against astronomy-engine:
// the phase angle gives the illuminated fraction within 0.02, and the drawn
// disc lights that fraction of its area.
TEST(PlanetPhaseDisc, LitFractionMatchesTheReference) {
    std::ifstream rows(std::string(VIZURA_SOURCE_DIR) + "/tests/fixtures/astro/phases.csv");
    ASSERT_TRUE(rows.good());
    int checked = 0;
    for (std::string line; std::getline(rows, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> c;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) c.push_back(cell);
        ASSERT_EQ(c.size(), 9u) << line;
        SCOPED_TRACE(line);
        auto s = chartState(400, 400);
        s->dataDir = std::string(VIZURA_SOURCE_DIR) + "/dataSk/";
        s->site.zoneOffset = 0;
        SkyClock& k = s->clock;
        k.shown.year = std::stoi(c[1]);
        k.shown.month = std::stoi(c[2]);
        k.shown.day = std::stoi(c[3]);
        k.shown.hour = std::stoi(c[4]);
        k.shown.minute = std::stoi(c[5]);
        k.shown.second = std::stoi(c[6]);
        normaliseClock(*s);
        computeTime(*s);
        computePlanets(*s);
        const int32_t body = c[0] == "mercury" ? 1 : 2;
        const size_t b = size_t(body);
        ASSERT_TRUE(s->bodyComputed[0] && s->bodyComputed[b]);
        const double i = phaseAngle(s->bodySunDistance[b], s->bodyEarthDistance[b], s->bodySunDistance[0]);
        const double fraction = (1 + std::cos(i)) / 2, reference = std::stod(c[8]);
        EXPECT_NEAR(i / DEG, std::stod(c[7]), 0.3);
        EXPECT_NEAR(fraction, reference, 0.02);

        // Drawn at radius 150 on a chart centred on the planet.
        s->view.viewKind = 4;
        s->view.viewScale = 100000;
        s->view.centreRa = s->bodyRa[b];
        s->view.centreDec = s->bodyDec[b];
        s->time.obliquityOfDate = 23.44f * DEG;
        const double size = body == 1 ? 0.0035 : 0.0087;
        s->sunRadiusPx = int32_t(std::lround(150 * s->bodyEarthDistance[b] / size));
        drawPlanetPhaseDisc(*s, s->raster, body, {0, 0});
        const double area = PI * 150 * 150;
        EXPECT_NEAR(countColour(s->raster, LIT) / area, reference, 0.05);
        ++checked;
    }
    EXPECT_EQ(checked, 6);
}
