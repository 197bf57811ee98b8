// The Milky Way fills and the objects layer.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/app.h"
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "render/render.h"
#include "sky_test_helpers.h"
#include "tests/batch_helpers.h"

using skytest::DEG;

TEST(MilkyWay, FillStaysInsideTheWholeSkyDisc) {
    // Seen from the north pole the horizon is the equator. The outline is
    // open below the horizon: its two sides run out of the disc.
    std::string mw = "1.0,-0.3,1.0,0.4\n1.0,0.4,1.6,0.4\n1.6,0.4,1.6,-0.3\n";
    for (int k = 3; k < 1261; ++k) mw += "0,0,0,0\n";
    mw += "1.3,0.2\n";
    skytest::ScratchDir dir("milkyway");
    dir.write("mw.dat", mw);
    auto s = skytest::chartState(640, 480);
    s->dataDir = dir.dir();
    s->site.latitude = 90 * DEG;
    s->time.localSiderealTime = 0;
    s->sunAltitudeDeg = -30;
    s->flags.showStars = false;
    s->flags.showFigures = false;
    s->flags.showMilkyWay = true;
    s->view.viewKind = 5;
    prepareView(*s);
    layoutBodies(*s);
    prepareFrameDrawing(*s);
    drawSkyFrame(*s, s->raster, s->drawMemory);
    const Colour milkyWay = rgb(30, 40, 40);  // night sky, black disc
    EXPECT_EQ(milkyWayColour(*s), milkyWay);
    const ViewState& v = s->view;
    auto inDisc = [&](float ra, float dec) { return projectStar(*s, ra, dec); };
    const ScreenPoint seed = inDisc(1.3f, 0.2f);
    EXPECT_EQ(skytest::pixelAt(*s, seed.x, seed.y), milkyWay);
    const ScreenPoint nearRim = inDisc(1.3f, 0.03f);
    EXPECT_EQ(skytest::pixelAt(*s, nearRim.x, nearRim.y), milkyWay);
    // The rest of the disc keeps the sky colour.
    EXPECT_EQ(skytest::pixelAt(*s, v.originX, v.originY), 0x000000u);
    const ScreenPoint opposite = inDisc(1.3f + 3.1f, 0.2f);
    EXPECT_EQ(skytest::pixelAt(*s, opposite.x, opposite.y), 0x000000u);
    const ScreenPoint aside = inDisc(2.2f, 0.1f);
    EXPECT_EQ(skytest::pixelAt(*s, aside.x, aside.y), 0x000000u);

    // The file is read in every frame: without its seed the area stays empty.
    dir.write("mw.dat", mw.substr(0, mw.rfind("1.3,0.2")));
    layoutBodies(*s);
    prepareFrameDrawing(*s);
    drawSkyFrame(*s, s->raster, s->drawMemory);
    EXPECT_EQ(skytest::pixelAt(*s, seed.x, seed.y), 0x000000u);
}

// The committed outline in every view kind, at zooms and screen sizes where
// the projection's seams, the nadir, the zenith or the close-up's field edge
// lie on the screen: a pixel well away from the outline (its 9 x 9
// neighbourhood one colour) is Milky Way coloured exactly when its sky
// position lies inside the band, and nothing beyond the field is filled.
TEST(MilkyWay, FillFollowsTheOutlineInEveryView) {
    const std::string data = std::string(VIZURA_SOURCE_DIR) + "/dataSk/";
    TextItems items;
    ASSERT_TRUE(openTextItems(items, data + "mw.dat"));
    std::vector<std::vector<double>> segs(1261, std::vector<double>(4));
    for (auto& seg : segs)
        for (double& x : seg) x = readNumber(items);
    const skytest::GalacticOutline outline = skytest::galacticOutline(segs);

    struct Case {
        const char* name;
        int32_t width, height, kind, level;
        float centreRa, centreDec, rotation;  // the strip's centreRa is its azimuth
        float lst;                            // at latitude 48.15 degrees
    };
    const Case cases[] = {
        // Perseus at the zenith, up to which the 4K strip reaches.
        {"strip 4K", 3840, 2160, ViewKind::Strip, 0, 3.3f, 0.79f, 0, 0.75f},
        {"strip, seam on screen", 3840, 1080, ViewKind::Strip, 0, 0.0f, 0.79f, 0, 5.2f},
        // The band runs round the nadir at the rim of the 4K disc.
        {"zenith disc 4K", 3840, 2160, ViewKind::ZenithDisc, 0, 0.0f, 0.84f, 0, 0.75f},
        // Seam at 1h through Cassiopeia, near the apex of the chart.
        {"conic at +60", 3840, 2160, ViewKind::Conic, 1, 13.0f * 15 * skytest::DEG, 60 * skytest::DEG, 0, 0},
        {"conic at -50", 1920, 1080, ViewKind::Conic, 1, 12.5f * 15 * skytest::DEG, -50 * skytest::DEG, 0, 0},
        // The close-up of the fault: Auriga, field edge inside the corners.
        {"close-up level 5", 1920, 1080, ViewKind::CloseUp, 5, 92.7f * skytest::DEG, 41.4f * skytest::DEG, 0, 0},
        {"close-up level 4", 1920, 1080, ViewKind::CloseUp, 4, 92.7f * skytest::DEG, 41.4f * skytest::DEG, 0, 0},
        {"close-up turned", 1920, 1080, ViewKind::CloseUp, 2, 300 * skytest::DEG, 35 * skytest::DEG, 0.7f, 0},
        {"whole sky", 1920, 1080, ViewKind::WholeSky, 0, 0, 0, 0, 5.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = skytest::chartState(c.width, c.height);
        s->dataDir = data;
        s->site.latitude = 48.15f * skytest::DEG;
        s->time.localSiderealTime = c.lst;
        s->sunAltitudeDeg = -30;
        ViewState& v = s->view;
        v.viewKind = c.kind;
        v.zoomLevel = c.level;
        v.orientationMode = Orientation::NorthUp;
        v.centreRa = c.centreRa;
        v.centreDec = c.centreDec;
        v.viewRotation = c.rotation;
        prepareView(*s);
        computeSkyColour(*s);
        clearSkyPage(*s, s->raster);
        drawSkyBackground(*s, s->raster);
        readMilkyWay({s->dataDir, s->status}, *s);
        drawMilkyWay(*s, s->raster);
        const Colour milkyWay = milkyWayColour(*s);
        const SkyProjector p = makeProjector(*s);
        const float scale = p.scale;

        int32_t inside = 0, outside = 0;
        const int32_t step = c.width > 2000 ? 41 : 29;
        for (int32_t y = -c.height / 2 + 5; y < c.height / 2 - 5; y += step)
            for (int32_t x = -c.width / 2 + 5; x < c.width / 2 - 5; x += step) {
                const bool filled = skytest::pixelAt(*s, x, y) == milkyWay;
                // Beyond the field: the strip above the zenith, the disc
                // beyond the nadir, the close-up beyond its 1000 pixels.
                float ra = 0, dec = 0;
                unprojectPoint(*s, float(x), float(y), ra, dec);
                const double r = std::hypot(double(x - v.originX), double(y - v.originY * (c.kind == 5)));
                bool beyond = false;
                if (c.kind == ViewKind::Strip) beyond = (y + 330) / scale > PI_F / 2;
                if (c.kind == ViewKind::ZenithDisc) beyond = r > scale * PI_F;
                if (c.kind == ViewKind::Conic) {
                    // Outside the sector: the wedge about the seam, beyond the poles.
                    const double sign = v.centreDec < 0 ? -1 : 1, rho0 = scale / std::tan(v.centreDec);
                    const double theta = std::atan2(sign * (x - v.originX), sign * (rho0 - y));
                    const double rho = sign * std::hypot(double(x - v.originX), rho0 - y);
                    beyond = std::fabs(theta) > PI_F * std::fabs(std::sin(v.centreDec)) ||
                             std::fabs(v.centreDec - (rho - rho0) / scale) > PI_F / 2;
                }
                if (c.kind == ViewKind::CloseUp)
                    beyond = skytest::angularDistance(ra, dec, v.centreRa, v.centreDec) > 1000.0 / scale + 0.001;
                if (c.kind == ViewKind::WholeSky) beyond = r > scale + 1;
                if (beyond) {
                    // Outline lines may be there, two pixels thick; no fill.
                    EXPECT_LT(skytest::pixelsOf(*s, {x, y}, 1, milkyWay).size(), 9u)
                        << "beyond the field at " << x << "," << y;
                    continue;
                }
                if (int32_t(skytest::pixelsOf(*s, {x, y}, 4, milkyWay).size()) != (filled ? 81 : 0)) continue;
                // Within 23 degrees of the nadir the straight lines of the
                // outline bend away from the sky's by more than 4 pixels.
                if (c.kind == ViewKind::ZenithDisc && r > scale * (PI_F - 0.4f)) continue;
                const bool band = skytest::crossingsToGalacticPole(outline, ra, dec) % 2 == 1;
                EXPECT_EQ(filled, band) << x << "," << y << " ra " << ra / skytest::DEG << " dec "
                                        << dec / skytest::DEG;
                (band ? inside : outside)++;
            }
        // Both sides of the outline were seen.
        EXPECT_GT(inside, 10);
        EXPECT_GT(outside, 10);
    }
}

TEST(DeepSkyObjects, SymbolsLabelsAndOutlines) {
    auto s = skytest::chartState(640, 480);
    s->dataDir = skytest::fixtureDir();
    ViewState& v = s->view;
    v.viewKind = 3;
    v.centreRa = 4.4f;
    v.centreDec = 0.6f;
    v.viewScale = 600;
    readObjectFiles({s->dataDir, s->status}, *s);
    drawObjects(*s, s->raster, s->drawMemory);
    const Colour grey = 0x969696;
    // M13, a globular cluster of size 1: radius 0.1 raised to 3 and then 4,
    // with its cross, and its label 4 + 4 pixels to the right.
    const ScreenPoint m13 = projectStar(*s, 4.3695f, 0.6370f);
    for (ScreenPoint d : {ScreenPoint{4, 0}, ScreenPoint{-4, 0}, ScreenPoint{0, 4}, ScreenPoint{0, -2}})
        EXPECT_EQ(skytest::pixelAt(*s, m13.x + d.x, m13.y + d.y), grey) << d.x << "," << d.y;
    EXPECT_NE(skytest::pixelAt(*s, m13.x + 5, m13.y), grey);
    // M51, a small galaxy: the flattened ellipse of radius 5, label offset 6;
    // M97 with an unknown kind draws only its label, with the offset left
    // by the object before it.
    const ScreenPoint m51 = projectStar(*s, 4.5f, 0.5f);
    EXPECT_EQ(skytest::pixelAt(*s, m51.x + 5, m51.y), grey);
    const ScreenPoint m97 = projectStar(*s, 4.2f, 0.55f);
    EXPECT_TRUE(skytest::pixelsOf(*s, m97, 3, grey).empty());
    struct Label {
        ScreenPoint at;
        int offset;
        std::string text;
    };
    for (const Label& l : {Label{m13, 4, "M13 "}, Label{m51, 6, "M51 "}, Label{m97, 6, "M97 "}}) {
        auto ref = skytest::chartState(48, 28);
        setTextColours(ref->raster, grey, 0x000000);
        printAt(ref->raster, 1, 1, l.text);
        int inked = 0;
        for (int dy = 0; dy < 14; ++dy)
            for (int dx = 0; dx < 32; ++dx) {
                if (getPixel(ref->raster, {-24 + dx, 13 - dy}) != grey) continue;
                ++inked;
                EXPECT_EQ(skytest::pixelAt(*s, l.at.x + l.offset + 4 + dx, l.at.y + 12 - dy), grey)
                    << l.text << dx << "," << dy;
            }
        EXPECT_GT(inked, 20);
    }
    // Outline segments: short ones drawn, long ones (447 px or more) not.
    const ScreenPoint shortMid = projectStar(*s, 4.4f, 0.65f);
    EXPECT_FALSE(skytest::pixelsOf(*s, shortMid, 1, grey).empty());
    const ScreenPoint longMid = projectStar(*s, 4.3f, 0.4f);
    EXPECT_TRUE(skytest::pixelsOf(*s, longMid, 1, grey).empty());

    // The whole-sky disc shows the symbols without labels: nothing is
    // rendered in the scratch cells.
    auto w = skytest::chartState(640, 480);
    w->dataDir = skytest::fixtureDir();
    w->site.latitude = 90 * DEG;
    w->view.viewKind = 5;
    prepareView(*w);
    readObjectFiles({w->dataDir, w->status}, *w);
    drawObjects(*w, w->raster, w->drawMemory);
    EXPECT_TRUE(skytest::pixelsOf(*w, {-320 + 16, 232}, 8, grey).empty());
    EXPECT_FALSE(skytest::pixelsOf(*w, projectStar(*w, 4.3695f, 0.6370f), 5, grey).empty());
}

// Close-ups on Auriga, reached by the menus and keys as a user would at
// 1920x1080 on 2026-12-24 20:00: "Zobraz" -> Milky Way, "Zamkni" -> the
// equator, a click at the Auriga-Lynx border and "+" pressed three and four
// times (zoom levels 4 and 5). The band covers the lower right part of the
// screen; before, the fill escaped through the corners of the field at level
// 5 and took nine tenths of the screen.
TEST(MilkyWay, CloseUpsOnAurigaThroughTheBatchRunner) {
    const auto press = [](const char* at) {
        return std::string("mouse ") + at + " 1\npass\nmouse " + at + " 0\npass\n";
    };
    std::string script = "today 2026-12-24\npass\n" + press("651 19") + "mouse 651 19\npass\n" +
                         press("651 47") + press("739 19") + "mouse 739 19\npass\n" + press("739 61") +
                         press("391 219");
    const std::string shots[2] = {tempPath("auriga4.png"), tempPath("auriga5.png")};
    script += "key +\npass\nkey +\npass\nkey +\npass\nprint zoomLevel\nshot " + shots[0] +
              "\nkey +\npass\nprint zoomLevel\nshot " + shots[1] + "\n";
    const BatchResult r = runBatch(script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(value(r.out, "zoomLevel", 0), "4");
    EXPECT_EQ(value(r.out, "zoomLevel", 1), "5");
    for (const std::string& shot : shots) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, shot.c_str())) << shot;
        image.format = PNG_FORMAT_RGB;
        std::vector<uint8_t> rgbBytes(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgbBytes.data(), 0, nullptr));
        std::remove(shot.c_str());
        // The night sky is black; the band is (10, 20, 30) above it.
        size_t band = 0;
        for (size_t i = 0; i + 2 < rgbBytes.size(); i += 3)
            band += rgbBytes[i] == 10 && rgbBytes[i + 1] == 20 && rgbBytes[i + 2] == 30;
        const double fraction = double(band) / double(image.width * image.height);
        EXPECT_GT(fraction, 0.2) << shot;
        EXPECT_LT(fraction, 0.4) << shot;
    }
}
