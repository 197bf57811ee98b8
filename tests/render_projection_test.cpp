// Projection of the five view kinds, its inverse, the per-frame view
// preparation and the rules that choose the view kind.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/sky.h"
#include "astro/astro.h"
#include "render/render.h"
#include "sky_test_helpers.h"

using skytest::DEG;

namespace {

constexpr float LAT = 48.15f * DEG;  // Bratislava
constexpr float LST = 1.234f;

// One point through a projector made for it alone.
ScreenPoint projectToScreen(int32_t kind, float ra, float dec, float centreRa, float centreDec, float latitude,
                            float lst, int32_t scale, float rotation, int32_t originX, int32_t originY) {
    return project(makeProjector(kind, centreRa, centreDec, latitude, lst, scale, rotation, originX, originY), ra,
                   dec);
}

// (ra, dec) of a horizontal direction for the test site.
void skyAt(float azimuth, float altitude, float& ra, float& dec) {
    horizontalToEquatorial(azimuth, altitude, LAT, LST, ra, dec);
}

// The geometry of one view on a 1920 x 1080 screen, given outright.
struct ViewGeometry {
    int32_t kind, level;
    float scale, rotation;
    int32_t originX, originY;
    float centreRa, centreDec;
};

std::unique_ptr<AppState> stateShowing(const ViewGeometry& g, float latitude, float lst) {
    auto s = skytest::chartState(1920, 1080, false);
    s->site.latitude = latitude;
    s->time.localSiderealTime = lst;
    ViewState& v = s->view;
    v.viewKind = g.kind;
    v.zoomLevel = g.level;
    v.viewScale = g.scale;
    v.viewRotation = g.rotation;
    v.originX = g.originX;
    v.originY = g.originY;
    v.centreRa = g.centreRa;
    v.centreDec = g.centreDec;
    return s;
}

}  // namespace

TEST(Projection, FixedPointsOfEachKind) {
    // Due south and due north on the horizon of the strip, centred south.
    const ScreenPoint south = projectToScreen(1, LST, LAT - PI_F / 2, 0, 0, LAT, LST, 637, 0, 0, 0);
    EXPECT_EQ(south, (ScreenPoint{0, -330}));
    const ScreenPoint north = projectToScreen(1, LST + PI_F, PI_F / 2 - LAT, 0, 0, LAT, LST, 637, 0, 0, 0);
    EXPECT_EQ(north, (ScreenPoint{-2001, -330}));

    // The zenith of the disc, whatever the direction at the bottom.
    for (float centreRa : {0.0f, 2.5f, 5.9f})
        for (int32_t originX : {0, 160})
            EXPECT_EQ(projectToScreen(2, LST, LAT, centreRa, 0, LAT, LST, 637, 0, originX, 0),
                      (ScreenPoint{originX, 0}))
                << centreRa;

    // The conic chart's centre, also with its parallel on the equator.
    for (float centreDec : {0.6f, -0.6f, 0.0f})
        EXPECT_EQ(projectToScreen(3, 1.0f, centreDec, 1.0f, centreDec, LAT, LST, 600, 0, 160, 0),
                  (ScreenPoint{160, 0}))
            << centreDec;

    // Whole-sky disc: zenith at its centre, due west on the horizon at the
    // right edge with no rotation.
    EXPECT_EQ(projectToScreen(5, LST, LAT, 0, 0, LAT, LST, 486, 0, 160, -34),
              (ScreenPoint{160, -34}));
    float ra, dec;
    skyAt(PI_F / 2, 0, ra, dec);
    const ScreenPoint west = projectToScreen(5, ra, dec, 0, 0, LAT, LST, 486, 0, 160, -34);
    EXPECT_NEAR(west.x, 160 + 486, 1);
    EXPECT_NEAR(west.y, -34, 1);

    // Unknown kinds give the origin.
    EXPECT_EQ(projectToScreen(0, 1, 1, 0, 0, LAT, LST, 600, 0, 160, 5), (ScreenPoint{0, 0}));
    EXPECT_EQ(projectToScreen(6, 1, 1, 0, 0, LAT, LST, 600, 0, 160, 5), (ScreenPoint{0, 0}));
}

TEST(Projection, GnomonicFieldEndsAtAThousandPixels) {
    // 90 degrees from the centre is hidden at every zoom level.
    for (int32_t level = 1; level <= 30; ++level) {
        const int32_t scale = 100 * level * level + 620;
        EXPECT_EQ(projectToScreen(4, 0.3f + PI_F / 2, 0.0f, 0.3f, 0.0f, LAT, LST, scale, 0.4f, 0, 0),
                  HIDDEN_POINT)
            << level;
    }
    // Just inside and just outside 1000 pixels along the equator.
    const int32_t scale = 1020;
    const ScreenPoint inside = projectToScreen(4, 0.9f / 1.02f, 0, 0, 0, LAT, LST, scale, 0, 0, 0);
    EXPECT_NE(inside, HIDDEN_POINT);
    EXPECT_LT(inside.x, 0);  // right ascension grows to the left
    EXPECT_EQ(projectToScreen(4, 1.01f / 1.02f, 0, 0, 0, LAT, LST, scale, 0, 0, 0), HIDDEN_POINT);
    // Even a scale too small to reach 1000 pixels never shows the far side.
    EXPECT_EQ(projectToScreen(4, 1.6f, 0, 0, 0, LAT, LST, 600, 0, 0, 0), HIDDEN_POINT);
}

TEST(Projection, InverseReturnsTheProjectedPoint) {
    struct Case {
        const char* name;
        int32_t kind;
        float centreRa, centreDec, scale, rotation;
        int32_t originX, originY;
        float ra, dec;  // when azimuth/altitude are not given
        bool horizontal;
        float azimuth, altitude;
    };
    const Case cases[] = {
        {"strip", 1, 0.5f, 0, 636.6f, 0, 0, 0, 0, 0, true, 1.1f, 30 * DEG},
        {"strip behind", 1, 0.5f, 0, 636.6f, 0, 160, 0, 0, 0, true, 3.3f, 10 * DEG},
        {"zenith disc", 2, 2.0f, LAT, 636.6f, 0, 160, 0, 0, 0, true, 4.0f, 50 * DEG},
        {"conic", 3, 1.0f, 0.6f, 600, 0, 0, 0, 1.3f, 0.4f, false, 0, 0},
        {"conic central meridian", 3, 1.0f, 0.6f, 600, 0, 160, 0, 1.0f, 0.3f, false, 0, 0},
        {"conic south", 3, 4.0f, -0.7f, 600, 0, 160, 0, 4.3f, -0.9f, false, 0, 0},
        {"conic on the equator", 3, 2.0f, 0.0f, 600, 0, 0, 0, 2.2f, 0.05f, false, 0, 0},
        {"close-up turned", 4, 3.0f, 0.2f, 3120, 0.7f, 160, 0, 3.05f, 0.23f, false, 0, 0},
        {"close-up at the pole", 4, 1.0f, 89 * DEG, 3120, 0, 0, 0, 3.5f, 88.5f * DEG, false, 0, 0},
        {"whole sky", 5, 0, 0, 486, PI_F / 2, 160, -34, 0, 0, true, 2.0f, 20 * DEG},
    };
    for (const Case& c : cases) {
        auto s = stateShowing({c.kind, 0, c.scale, c.rotation, c.originX, c.originY, c.centreRa, c.centreDec},
                              LAT, LST);
        float ra = c.ra, dec = c.dec;
        if (c.horizontal) skyAt(c.azimuth, c.altitude, ra, dec);
        const ScreenPoint p = projectStar(*s, ra, dec);
        ASSERT_NE(p, HIDDEN_POINT) << c.name;
        unprojectFromScreen(*s, p.x, p.y);
        // Within about a pixel: the projection rounds its scale, the inverse not.
        const double tolerance = 2.0 / c.scale;
        EXPECT_LT(skytest::angularDistance(s->cursorRa, s->cursorDec, ra, dec), tolerance)
            << c.name << " at " << p.x << "," << p.y << ": " << s->cursorRa << " " << s->cursorDec;
        EXPECT_GE(s->cursorRa, 0.0f) << c.name;
        EXPECT_LE(s->cursorRa, TWO_PI_F) << c.name;
    }
}

// The pointer reads the sky where it is drawn: over the whole 1920 x 1080
// screen, every sky point p shown there comes back from
// unprojectPoint(projectExact(p)) within 0.01 degrees (the projection taken
// before it is rounded to whole pixels, whose half-pixel steps are 0.05
// degrees at the lowest scales). The views are centred on every declination
// from pole to pole, the conic chart's parallel also a hundredth of a degree
// off the equator (where its apex lies millions of pixels away); the horizon
// views stand at the same latitudes.
TEST(Projection, RoundTripOverTheWholeScreen) {
    struct View {
        const char* name;
        int32_t kind, level;
        float scale, rotation;
        int32_t originX, originY;
    };
    const View views[] = {
        {"strip", 1, 0, 636.6f, 0, 0, 0},          {"strip, tables", 1, 0, 636.6f, 0, 160, 0},
        {"zenith disc", 2, 0, 636.6f, 0, 0, 0},    {"conic", 3, 1, 600, 0, 0, 0},
        {"conic, tables", 3, 1, 600, 0, 160, 0},   {"close-up 1", 4, 1, 720, 0, 0, 0},
        {"close-up 1 turned", 4, 1, 720, 0.8f, 0, 0}, {"close-up 5", 4, 5, 3120, -2.5f, 160, 0},
        {"close-up 30", 4, 30, 90620, 0.3f, 0, 0}, {"whole sky", 5, 0, 486, 0, 0, -34},
        {"whole sky turned", 5, 0, 464.4f, PI / 2, 160, -43},
    };
    const float declinations[] = {-90, -60, -30, -0.01f, 0, 0.01f, 30, 60, 90};
    const double limit = 0.01 * DEG;
    for (const View& view : views)
        for (const float decDeg : declinations) {
            auto s = stateShowing({view.kind, view.level, view.scale, view.rotation, view.originX, view.originY,
                                   2.3f, decDeg * DEG},
                                  decDeg * DEG, 4.1f);
            const SkyProjector p = makeProjector(*s);
            double worst = 0;
            int32_t checked = 0;
            for (int32_t y = -540; y <= 540; y += 30)
                for (int32_t x = -960; x <= 960; x += 30) {
                    float ra = 0, dec = 0;
                    unprojectPoint(*s, float(x), float(y), ra, dec);
                    const ExactPoint e = projectExact(p, ra, dec);
                    if (e.hidden || std::fabs(e.x) > 960 || std::fabs(e.y) > 540) continue;
                    float ra2 = 0, dec2 = 0;
                    unprojectPoint(*s, e.x, e.y, ra2, dec2);
                    const double error = skytest::angularDistance(ra, dec, ra2, dec2);
                    if (error > worst) worst = error;
                    ++checked;
                    ASSERT_LT(error, limit) << view.name << " at declination " << decDeg << ", pointer " << x << ","
                                            << y << ": " << ra << " " << dec << " came back as " << ra2 << " "
                                            << dec2;
                }
            EXPECT_GT(checked, 100) << view.name << " " << decDeg;
        }
}

TEST(Projection, ConicInverseFixesAnEquatorialParallel) {
    auto s = skytest::chartState(1920, 1080, false);
    s->view.viewKind = 3;
    s->view.viewScale = 600;
    s->view.centreDec = 0.00002f;
    unprojectFromScreen(*s, 10, 10);
    EXPECT_FLOAT_EQ(s->view.centreDec, 0.0001f);
    EXPECT_TRUE(std::isfinite(s->cursorRa) && std::isfinite(s->cursorDec));
}

TEST(ViewPreparation, ScaleLimitsAndOrigins) {
    struct Case {
        int32_t kind, level;
        bool panel;
        float scale, magLimit;
        int32_t cullRadius, originX, originY;
    };
    // The star cap reaches the farthest point of the 1920 x 1080 screen, with
    // 2 degrees to spare: in the strip looking south on the horizon a top
    // corner 86 deg along and 78 deg up; in the zenith disc moved right by
    // the tables panel the far corners 1243 px (112 deg) from the zenith; in
    // the conic chart on the equator its sides 92 deg away; in the close-ups
    // the corners, atan(1101/1020) = 47 deg and 1101/63120 rad = 1 deg.
    const Case cases[] = {
        {1, 0, false, 636.6f, 6.5f, 92, 0, 0},
        {2, 0, true, 636.6f, 6.5f, 114, 160, 0},
        {3, 1, false, 600, 6.5f, 94, 0, 0},
        {4, 2, false, 1020, 7.0f, 50, 0, 0},
        {4, 25, true, 63120, 10.1f, 3, 160, 0},  // limit capped
        {5, 0, false, 486, 6.0f, 100, 0, -34},    // 0.45 H; lowest point 20 px up
        {5, 0, true, 464.4f, 6.0f, 100, 160, -56},
    };
    for (const Case& c : cases) {
        auto s = skytest::chartState(1920, 1080, false);
        s->view.orientationMode = -1;
        s->view.lockTarget = 2;
        s->view.viewKind = c.kind;
        s->view.zoomLevel = c.level;
        s->tablesPanelShown = c.panel;
        prepareView(*s);
        const ViewState& v = s->view;
        EXPECT_FLOAT_EQ(v.viewScale, c.scale) << c.kind << "/" << c.level;
        EXPECT_FLOAT_EQ(v.magLimit, c.magLimit) << c.kind << "/" << c.level;
        EXPECT_EQ(v.cullRadius, c.cullRadius) << c.kind << "/" << c.level;
        EXPECT_EQ(v.originX, c.originX) << c.kind << "/" << c.level;
        if (c.kind == 5) {
            EXPECT_EQ(v.originY, c.originY) << c.panel;
        }
    }
}

TEST(ViewPreparation, HorizonUpCloseUpKeepsTheZenithUp) {
    for (float azimuth : {0.5f, 2.0f, 4.0f, 5.5f}) {
        auto s = skytest::chartState(1920, 1080, false);
        s->site.latitude = LAT;
        s->time.localSiderealTime = LST;
        ViewState& v = s->view;
        v.viewKind = 4;
        v.zoomLevel = 3;
        v.orientationMode = 1;
        v.viewAzimuth = azimuth;
        v.viewAltitude = 40 * DEG;
        prepareView(*s);
        float ra, dec;
        skyAt(azimuth, 40 * DEG, ra, dec);
        EXPECT_NEAR(v.centreRa, ra, 1e-4) << azimuth;
        EXPECT_FLOAT_EQ(v.cullCentreDec, v.centreDec);
        skyAt(azimuth, 42 * DEG, ra, dec);  // straight above the centre
        const ScreenPoint up = projectStar(*s, ra, dec);
        EXPECT_GT(up.y, 40) << azimuth;
        EXPECT_NEAR(up.x, 0, 2) << azimuth;
    }
}

TEST(ViewPreparation, LockedViewFollowsItsObject) {
    auto s = skytest::chartState(1920, 1080, false);
    s->view.viewKind = 3;
    s->view.zoomLevel = 1;
    s->view.orientationMode = -1;
    s->view.lockTarget = 4;  // the Moon
    s->moonRa = 2.2f;
    s->moonDec = 0.3f;
    prepareView(*s);
    EXPECT_FLOAT_EQ(s->view.centreRa, 2.2f);
    EXPECT_FLOAT_EQ(s->view.cullCentreDec, 0.3f);
    s->view.lockTarget = 12;  // typed position, degrees
    s->typedObjectRa = 90;
    s->typedObjectDec = -10;
    prepareView(*s);
    EXPECT_NEAR(s->view.centreRa, PI_F / 2, 1e-6);
    EXPECT_NEAR(s->view.centreDec, -10 * DEG, 1e-6);
}

TEST(ViewKind, ZoomAndClickRules) {
    auto fresh = [] {
        auto s = skytest::chartState(1920, 1080, false);
        s->site.latitude = LAT;
        s->time.localSiderealTime = LST;
        s->view.clickRa = 1.5f;
        s->view.clickDec = 0.2f;
        s->view.viewAzimuth = 0.7f;
        return s;
    };
    {  // deep zoom centres on the last click
        auto s = fresh();
        s->view.zoomLevel = 3;
        selectViewKind(*s);
        EXPECT_EQ(s->view.viewKind, 4);
        EXPECT_FLOAT_EQ(s->view.centreRa, 1.5f);
        EXPECT_FLOAT_EQ(s->view.cullCentreDec, 0.2f);
    }
    {  // level 1: conic north-up, close-up horizon-up
        auto s = fresh();
        s->view.zoomLevel = 1;
        s->view.orientationMode = -1;
        selectViewKind(*s);
        EXPECT_EQ(s->view.viewKind, 3);
        s->view.orientationMode = 1;
        selectViewKind(*s);
        EXPECT_EQ(s->view.viewKind, 4);
    }
    {  // level 0: the pointer's altitude picks strip or disc
        auto s = fresh();
        s->view.viewKind = 4;
        s->cursorAltitude = 60 * DEG;
        selectViewKind(*s);
        EXPECT_EQ(s->view.viewKind, 1);
        EXPECT_FLOAT_EQ(s->view.centreRa, 0.7f);
        s->cursorAltitude = 61 * DEG;
        selectViewKind(*s);
        EXPECT_EQ(s->view.viewKind, 2);
        s->view.orientationMode = -1;  // north-up keeps the kind
        s->view.viewKind = 3;
        selectViewKind(*s);
        EXPECT_EQ(s->view.viewKind, 3);
    }
    {  // the wheel counter grows faster than linearly
        auto s = fresh();
        s->view.zoomCounter = 3;
        wheelZoom(*s, 1);
        EXPECT_EQ(s->view.zoomLevel, 5);  // floor(4^1.2)
        EXPECT_EQ(s->view.viewKind, 4);
        s->view.zoomCounter = 1;
        s->view.orientationMode = -1;
        wheelZoom(*s, -1);
        EXPECT_EQ(s->view.zoomLevel, 1);  // north-up never goes below 1
        EXPECT_EQ(s->view.viewKind, 3);
    }
    // A click between 55 and 60 degrees: the strip turns into the disc and
    // the disc into the strip.
    for (int32_t kind : {1, 2}) {
        auto s = fresh();
        s->view.viewKind = kind;
        float ra, dec;
        skyAt(2.5f, 57 * DEG, ra, dec);
        s->cursorRa = ra;
        s->cursorDec = dec;
        mapClick(*s);
        const ViewState& v = s->view;
        EXPECT_EQ(v.viewKind, kind == 1 ? 2 : 1);
        EXPECT_NEAR(v.centreRa, 2.5f, 1e-4);
        EXPECT_FLOAT_EQ(v.centreDec, kind == 1 ? LAT : PI_F / 4);
        EXPECT_FLOAT_EQ(v.clickRa, ra);
        EXPECT_FLOAT_EQ(v.cullCentreRa, ra);
        EXPECT_NEAR(v.viewAltitude, 57 * DEG, 1e-4);
    }
    {  // a click on the north-up level-1 chart keeps the conic chart
        auto s = fresh();
        s->view.viewKind = 4;
        s->view.zoomLevel = 1;
        s->view.orientationMode = -1;
        s->cursorRa = 0.4f;
        s->cursorDec = -0.2f;
        mapClick(*s);
        EXPECT_EQ(s->view.viewKind, 3);
        EXPECT_FLOAT_EQ(s->view.centreRa, 0.4f);
        EXPECT_FLOAT_EQ(s->view.centreDec, -0.2f);
    }
}
