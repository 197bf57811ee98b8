// Eclipses as the sky shows them, from the program's own Sun and Moon: the
// total solar eclipse of 2026-08-12 in northern Spain darkens the sky and
// lets the bright stars through; the total lunar eclipse of 2026-03-03 seen
// from Sydney dims and reddens the Moon in every picture and at every zoom,
// also where the shadow's axis lies far beyond the close-up's field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/sky.h"
#include "astro/astro.h"
#include "tests/astro/astro_test_util.h"
#include "render/render.h"
#include "sky_test_helpers.h"
#include "test_state.h"

namespace {

constexpr float DEG = float(PI_10 / 180);

// The Sun, the Moon and the Sun's altitude at a UT instant and site.
std::unique_ptr<AppState> skyAt(double latDeg, double lonDeg, int y, int mo, int d, int h, int mi, int sec,
                                int32_t screen = 200) {
    auto s = makeState(screen, screen, std::string(VIZURA_SOURCE_DIR) + "/dataSk/");
    s->site.zoneOffset = 0;
    s->site.latitude = float(latDeg) * DEG;
    s->site.longitudeHours = float(lonDeg / 15);
    astro_test::setClock(*s, y, mo, d, h, mi, sec);
    normaliseClock(*s);
    computeTime(*s);
    computePlanets(*s);
    computeMoon(*s);
    computeSunAltitude(*s);
    return s;
}

int red(Colour c) { return int((c >> 16) & 255); }
int green(Colour c) { return int((c >> 8) & 255); }
int blue(Colour c) { return int(c & 255); }

}  // namespace

TEST(Eclipse, DiscCoverage) {
    struct Case { double a, b, d, covered; };
    const Case cases[] = {
        {1, 1, 0, 1},   {1, 1, 2, 0},     {1, 2, 0.5, 1},  {2, 1, 0, 0.25},
        {1, 1, 1, (2 * PI_10 / 3 - std::sqrt(3) / 2) / PI_10},  // two unit discs a radius apart
    };
    for (const Case& c : cases) EXPECT_NEAR(discCoveredFraction(c.a, c.b, c.d), c.covered, 1e-6) << c.a << " " << c.b << " " << c.d;
}

// 2026-08-12 from 42.15 N, 3.9 W: day sky at 90 % obscuration, deep
// twilight blue with stars to about magnitude 2 at totality.
TEST(Eclipse, TotalSolarEclipseDarkensTheSky) {
    double least = 1;
    int totality = 0, ninety = -1;
    for (int t = 0; t <= 1800; t += 5) {  // 18:15 .. 18:45 UT
        auto s = skyAt(42.15, -3.9, 2026, 8, 12, 18, 15 + t / 60, t % 60);
        if (s->sunVisibleFraction < least) least = s->sunVisibleFraction, totality = t;
        if (ninety < 0 && s->sunVisibleFraction < 0.11) ninety = t;
    }
    EXPECT_EQ(least, 0.0);
    ASSERT_GE(ninety, 0);
    struct Case { int t; bool dark; };
    for (const Case c : {Case{totality, true}, Case{ninety, false}}) {
        auto s = skyAt(42.15, -3.9, 2026, 8, 12, 18, 15 + c.t / 60, c.t % 60);
        SCOPED_TRACE(s->sunVisibleFraction);
        ASSERT_GT(s->sunAltitudeDeg, 5);
        computeSkyColour(*s);
        const float limit = daylightMagnitudeLimit(*s);
        if (c.dark) {
            EXPECT_LT(blue(s->skyColour), 200);
            EXPECT_LT(green(s->skyColour), 110);
            EXPECT_NEAR(limit, 2.0f, 0.3f);
            EXPECT_TRUE(planetVisibleInDaylight(*s, 5));  // Saturn
        } else {
            EXPECT_EQ(s->skyColour, rgb(27, 179, 255));  // the day sky
            EXPECT_EQ(limit, -1.0f);
        }
    }
}

// 2026-03-03 11:33 UT from Sydney: the Moon wholly in the umbra.
TEST(Eclipse, TotalLunarEclipseDimsTheMoonEverywhere) {
    auto base = skyAt(-33.85, 151.1, 2026, 3, 3, 11, 33, 0);
    const EarthShadowSize shadow = earthShadowInMoonRadii(base->moonParallaxDeg);
    const double offset = moonFromShadowAxis(*base);
    ASSERT_LT(offset + 1, shadow.umbra);
    // The full Moon's -12.7 brought to about -3 .. 0.
    const double fainter = lunarEclipseMagnitudeChange(offset, shadow);
    EXPECT_GT(fainter, 9.7);
    EXPECT_LT(fainter, 12.7);

    struct Case { const char* name; int32_t kind, mode, radius; };
    const Case cases[] = {
        {"outline, zenith disc", 2, -1, 10}, {"outline, close-up", 4, -1, 200},
        {"photograph, zoom 10", 4, 0, 60},   {"photograph, shadow's axis off the field", 4, 0, 1500},
        {"map, whole-sky disc", 5, 1, 8},    {"map, close-up", 4, 1, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = skyAt(-33.85, 151.1, 2026, 3, 3, 11, 33, 0, 1400);
        s->view.viewKind = c.kind;
        s->view.zoomLevel = c.kind == 4 ? 10 : 0;
        s->view.viewScale = c.kind == 4 ? float(c.radius) * 211 / s->moonParallaxDeg : c.kind == 5 ? 280.0f : 636.6f;
        s->view.centreRa = c.kind == 4 ? s->moonRa : 0;
        s->view.centreDec = c.kind == 4 ? s->moonDec : 0;
        s->flags.moonPictureMode = c.mode;
        s->moonPictures.photo = s->moonPictures.map = createImage(2500, 1250, rgb(200, 200, 200));
        s->moonPictures.photoPath = s->dataDir + "mesiac1.bmp";
        s->moonPictures.mapPath = s->dataDir + "mesiac2.bmp";
        layoutMoonDisc(*s);
        ASSERT_EQ(s->eclipseNear, 1);
        ASSERT_EQ(s->moonDiscRadius, c.radius);
        drawMoonDisc(*s, s->raster, s->drawMemory, MoonDiscPlace::Sky);
        // At the centre and near the limb: dim copper, nothing full bright.
        const ScreenPoint m = s->moonDiscCentre;
        ASSERT_LT(std::abs(m.x), 600);
        ASSERT_LT(std::abs(m.y), 600);
        const int32_t off = std::min(c.radius * 2 / 3, 100);
        for (const ScreenPoint q : {m, ScreenPoint{m.x + off, m.y}, ScreenPoint{m.x, m.y - off}}) {
            const Colour v = skytest::pixelAt(*s, q.x, q.y);
            SCOPED_TRACE(testing::Message() << q.x << "," << q.y << " " << std::hex << v);
            EXPECT_LT(red(v), 110);
            EXPECT_GT(red(v), green(v));
            EXPECT_GT(green(v), blue(v) - 1);
        }
    }
}
