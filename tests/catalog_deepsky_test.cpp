// The NGC/IC catalogue: its reader on damaged lines, the merge with the
// Messier list, and a galaxy's outline of its real size and orientation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/sky.h"
#include "astro/astro.h"
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "render/render.h"
#include "sky_test_helpers.h"

namespace {

const std::string kNgc891 = "NGC 891,G,35.63921,42.34914,10.81,13.03,3.03,22,,\"Silver Sliver\",\"Strieborn,a galaxia\"";

TEST(DeepSkyFile, DamagedLinesAreSkippedAndCounted) {
    const char* bad[] = {
        "NGC 891,G,35.6,42.3,10.8,13.0,3.0,22,",                          // short
        "NGC 891,G,abc,42.3,10.8,13.0,3.0,22,,\"\",\"\"",                 // not a number
        "NGC 891,G,360,42.3,10.8,13.0,3.0,22,,\"\",\"\"",                 // ra out of range
        "NGC 891,G,35.6,91,10.8,13.0,3.0,22,,\"\",\"\"",                  // dec out of range
        "NGC 891,G,,42.3,10.8,13.0,3.0,22,,\"\",\"\"",                    // no place
        ",G,35.6,42.3,10.8,13.0,3.0,22,,\"\",\"\"",                       // no id
        "NGC 891,G,35.6,42.3,10.8,-13.0,3.0,22,,\"\",\"\"",               // negative size
        "NGC 891,G,35.6,42.3,10.8,13.0,3.0,22,200,\"\",\"\"",             // no such Messier number
        "NGC 891,G,35.6,42.3,10.8,13.0,3.0,22,,\"open,\"\"",              // open quote
        "NGC 891,G,35.6,42.3,nan,13.0,3.0,22,,\"\",\"\"",                 // not finite
    };
    for (const char* line : bad) {
        const DeepSkyFile f = parseDeepSkyFile(kNgc891 + "\n" + line + "\n# comment\n\r\n");
        EXPECT_EQ(f.skipped, 1) << line;
        EXPECT_EQ(f.objects.size(), 1u) << line;
    }
    // Unknown numbers are empty fields: no magnitude (thinned by size), no
    // angle, the minor axis taken as the major.
    const DeepSkyFile f = parseDeepSkyFile("IC 434,Neb,85.25,-2.45,,90,,,,\"Horsehead Nebula\",\"\"");
    ASSERT_EQ(f.objects.size(), 1u);
    const DeepSkyName& d = f.objects[0];
    EXPECT_FALSE(d.hasMagnitude);
    EXPECT_EQ(d.kind, 'd');
    EXPECT_LT(d.angleDeg, 0);
    EXPECT_FLOAT_EQ(d.minorArcmin, 90);
    EXPECT_NEAR(d.drawMagnitude, 10.1, 0.1);
}

TEST(DeepSkyFile, MergeKeepsMessierObjectsOutOfTheDrawnList) {
    NameCatalogue c;
    DeepSkyName m31;
    m31.messier = "M 31";
    m31.ngc = "NGC 224";
    m31.name = "Andromeda";
    c.deepSky.push_back(m31);
    DeepSkyFile f = parseDeepSkyFile("NGC 224,G,10.68,41.27,4.36,177.8,69.7,35,31,\"Andromeda Galaxy\",\"\"\n" +
                                     kNgc891 + "\nIC 10,G,5.07,59.3,11.8,6.3,5.1,,,\"\",\"\"\n");
    mergeDeepSky(c, std::move(f.objects));
    ASSERT_EQ(c.deepSky.size(), 3u);
    EXPECT_EQ(c.deepSky[0].name, "Andromeda");          // its own name kept
    EXPECT_FLOAT_EQ(c.deepSky[0].angleDeg, 35);          // the catalogue's shape taken
    ASSERT_EQ(c.deepSkyDrawOrder.size(), 2u);            // M 31 keeps its own symbol
    EXPECT_EQ(c.deepSky[size_t(c.deepSkyDrawOrder[0])].ngc, "NGC 891");  // brighter first
    EXPECT_EQ(c.deepSky[size_t(c.deepSkyDrawOrder[1])].ngc, "IC 10");
}

// NGC 891 in a deep close-up: the drawn outline measures 13.0' x 3.0' and
// its long axis lies at position angle 22 degrees (north through east),
// measured on the screen against the projected north and east.
TEST(DeepSkyDrawing, GalaxyOutlineHasItsSizeAndAngle) {
    for (const int orientation : {Orientation::NorthUp, Orientation::HorizonUp}) {
        SCOPED_TRACE(orientation);
        auto s = skytest::chartState(1920, 1080);
        DeepSkyFile f = parseDeepSkyFile(kNgc891);
        mergeDeepSky(s->names, std::move(f.objects));
        const float ra = 35.63921f * skytest::DEG, dec = 42.34914f * skytest::DEG;
        s->site.latitude = 48 * skytest::DEG;
        s->time.localSiderealTime = 1.0f;
        ViewState& v = s->view;
        v.viewKind = ViewKind::CloseUp;
        v.zoomLevel = 25;
        v.orientationMode = orientation;  // north up, then the horizon up (turned)
        s->labelsShown = false;           // the outline alone
        v.lockTarget = LockTarget::TypedObject;
        s->typedObjectRa = 35.63921f;
        s->typedObjectDec = 42.34914f;
        equatorialToHorizontal(s->time, s->site, ra, dec, v.viewAzimuth, v.viewAltitude);
        prepareView(*s);
        drawDeepSky(*s, s->raster, s->drawMemory);
        const ScreenPoint c = projectStar(*s, ra, dec);
        const ScreenPoint n = projectStar(*s, ra, dec + 0.1f * skytest::DEG);
        const ScreenPoint e = projectStar(*s, ra + 0.1f * skytest::DEG / std::cos(dec), dec);
        const double nx = n.x - c.x, ny = n.y - c.y, ex = e.x - c.x, ey = e.y - c.y;
        const double perArcmin = std::hypot(nx, ny) / 6.0;
        ASSERT_GT(perArcmin, 10);
        double far = 0, near = 1e9, farX = 0, farY = 0;
        for (const ScreenPoint p : skytest::pixelsOf(*s, c, 200, 0x7A7A8C)) {
            const double dx = p.x - c.x, dy = p.y - c.y, d = std::hypot(dx, dy);
            if (d > far) {
                far = d;
                farX = dx;
                farY = dy;
            }
            near = std::min(near, d);
        }
        EXPECT_NEAR(2 * far / perArcmin, 13.03, 13.03 * 0.05);
        EXPECT_NEAR(2 * near / perArcmin, 3.03, 3.03 * 0.05);
        const double north = (farX * nx + farY * ny) / std::hypot(nx, ny);
        const double east = (farX * ex + farY * ey) / std::hypot(ex, ey);
        double pa = std::atan2(east, north) * 180 / M_PI;
        pa = std::fmod(pa + 360.0, 180.0);
        EXPECT_NEAR(pa, 22, 2);
    }
}

}  // namespace
