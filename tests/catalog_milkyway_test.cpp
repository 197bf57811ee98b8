// The Milky Way fills and the objects layer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/app.h"
#include "catalog/catalog.h"
#include "render/render.h"
#include "sky_test_helpers.h"

using skytest::DEG;

TEST(MilkyWay, FillStaysInsideTheWholeSkyDisc) {
    // Seen from the north pole the horizon is the equator. The outline is
    // open below the horizon: its two sides run out of the disc.
    std::string mw = "1.0,-0.3,1.0,0.4\n1.0,0.4,1.6,0.4\n1.6,0.4,1.6,-0.3\n";
    for (int k = 3; k < 1261; ++k) mw += "0,0,0,0\n";
    mw += "1.3,0.2\n";
    skytest::ScratchDir dir("milkyway");
    dir.write("mw.dat", mw);
    auto s = skytest::makeState(640, 480);
    s->dataDir = dir.dir();
    s->site.latitude = 90 * DEG;
    s->time.localSiderealTime = 0;
    s->sunAltitudeDeg = -30;
    s->flags.showStars = false;
    s->flags.showFigures = false;
    s->flags.showMilkyWay = true;
    s->view.viewKind = 5;
    prepareView(*s);
    drawSkyFrame(*s);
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
    drawSkyFrame(*s);
    EXPECT_EQ(skytest::pixelAt(*s, seed.x, seed.y), 0x000000u);
}

TEST(DeepSkyObjects, SymbolsLabelsAndOutlines) {
    auto s = skytest::makeState(640, 480);
    s->dataDir = skytest::fixtureDir();
    ViewState& v = s->view;
    v.viewKind = 3;
    v.centreRa = 4.4f;
    v.centreDec = 0.6f;
    v.viewScale = 600;
    drawObjects(*s);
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
        auto ref = skytest::makeState(48, 28);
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
    auto w = skytest::makeState(640, 480);
    w->dataDir = skytest::fixtureDir();
    w->site.latitude = 90 * DEG;
    w->view.viewKind = 5;
    prepareView(*w);
    drawObjects(*w);
    EXPECT_TRUE(skytest::pixelsOf(*w, {-320 + 16, 232}, 8, grey).empty());
    EXPECT_FALSE(skytest::pixelsOf(*w, projectStar(*w, 4.3695f, 0.6370f), 5, grey).empty());
}
