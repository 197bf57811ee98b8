// The site list, the object input panel and the comet list: their click
// rules, typed entries, drawing and saving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app_support.h"
#include "app/app.h"
#include "app/sky.h"
#include "astro/astro.h"

namespace {

using apptest::inkAt;
using apptest::textAt;

constexpr int32_t T = 16, L = 64;  // the site list's anchor cell

const char* const SITES =
    "\"Bratislava\",17.0624,48.0853,1,\"SEC\",\"SELC\",0\r\n"
    "\"Kosice\",21.1529,48.425,1,\"SEC\",\"SELC\",0\r\n"
    "\"Skalnate Pleso\",20.1402,49.1122,1,\"SEC\",\"SELC\",0\r\n"
    "\"Hurbanovo\",18.114,47.5224,1,\"SEC\",\"SELC\",0\r\n"
    "\"Banska Bystrica\",19.0913,48.4422,1,\"SEC\",\"SELC\",0\r\n"
    "\"obzor\",0,0\r\n\"rezerva\",0,0\r\n";

// The site list open over sites read from `dir` (none marked in use).
std::unique_ptr<AppState> siteListState(const apptest::TempDir& dir) {
    dir.write("udaje.dat", SITES);
    auto s = makeState(1280, 1024, dir.dir());
    readSettings(*s);
    s->siteListShown = true;
    return s;
}

// A left click on the cell (T + dRow, L + dCol), with `line` waiting as the
// answer to a typed entry. Returns whether the list acted.
bool clickList(AppState& s, int32_t dRow, int32_t dCol, const std::string& line = "") {
    s.platform.pendingLines.clear();
    if (!line.empty()) s.platform.pendingLines.push_back(line);
    s.mouseButtons = 1;
    s.pointerRow = T + dRow;
    s.pointerCol = L + dCol;
    return siteListClick(s);
}

Colour pixelAt(const AppState& s, int32_t px, int32_t py) {
    return s.raster.pages[size_t(s.raster.drawPage)][size_t(py) * size_t(s.raster.width) + size_t(px)];
}

}  // namespace

TEST(SiteList, TypedFieldsKeepWhatTheirRulesAllow) {
    apptest::TempDir dir;
    auto p = siteListState(dir);
    AppState& s = *p;
    const SiteEntry* site = s.site.siteList.data();

    EXPECT_TRUE(clickList(s, 2, 1, "ABCDEFGHIJKLMNOPQRSTUVWXY"));
    EXPECT_EQ(site[1].name, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(textAt(s.raster, T + 2, L, 10), "? ABCDEFGH");  // echo at the field
    EXPECT_EQ(inkAt(s.raster, T + 2, L + 2), rgb(220, 0, 0));
    EXPECT_TRUE(clickList(s, 6, 20, "  Nitra, Slovakia"));
    EXPECT_EQ(site[2].name, "Nitra");
    EXPECT_TRUE(clickList(s, 10, 5, "\"Zilina, SK\""));
    EXPECT_EQ(site[3].name, "Zilina, SK");

    EXPECT_TRUE(clickList(s, 3, 5, "17.3510 east"));
    EXPECT_FLOAT_EQ(site[1].longitudeDms, 17.351f);
    EXPECT_TRUE(clickList(s, 7, 30, "-95.7"));  // past the pole: held there
    EXPECT_FLOAT_EQ(site[2].latitudeDms, -90.0f);
    EXPECT_TRUE(clickList(s, 11, 15, "north"));
    EXPECT_EQ(site[3].longitudeDms, 0.0f);
    EXPECT_TRUE(clickList(s, 15, 20, "1e99"));  // beyond a float: 0
    EXPECT_EQ(site[4].latitudeDms, 0.0f);

    EXPECT_TRUE(clickList(s, 4, 8, "2.6"));
    EXPECT_EQ(site[1].zoneOffset, 3);
    EXPECT_TRUE(clickList(s, 8, 5, "-4000000000"));
    EXPECT_EQ(site[2].zoneOffset, -99);
    EXPECT_TRUE(clickList(s, 4, 14, "CEST-X"));
    EXPECT_EQ(site[1].zoneName, "CEST-");
    EXPECT_TRUE(clickList(s, 4, 30, "W,X"));
    EXPECT_EQ(site[1].summerZoneName, "W");

    // The dot columns of a latitude row open nothing; nor does a click on
    // the panel outside every field, nor anything but the left button.
    for (const int32_t dCol : {28, 29, 17}) {
        const SiteEntry before = site[5];
        EXPECT_FALSE(clickList(s, 19, dCol, "12.34")) << dCol;
        EXPECT_EQ(s.platform.pendingLines.size(), 1u) << dCol;
        EXPECT_EQ(site[5].latitudeDms, before.latitudeDms);
    }
    s.mouseButtons = 2;
    s.pointerRow = T + 2;
    s.pointerCol = L + 3;
    EXPECT_FALSE(siteListClick(s));
    EXPECT_EQ(s.site.siteIndex, 0);
}

TEST(SiteList, DotSelectsAndAppliesAndCloseBoxLeavesTheName) {
    apptest::TempDir dir;
    auto p = siteListState(dir);
    AppState& s = *p;
    s.site.siteList[2].latitudeDms = 95.7f;      // past the pole, kept as typed
    s.site.siteList[2].longitudeDms = 21.7575f;  // minutes and seconds of 75
    s.site.siteList[2].zoneOffset = 2;

    EXPECT_TRUE(clickList(s, 6, 29));
    for (int32_t i = 1; i <= 5; ++i) EXPECT_EQ(s.site.siteList[size_t(i)].selected, i == 2 ? 1 : 0);
    EXPECT_EQ(s.site.siteIndex, 2);
    EXPECT_FLOAT_EQ(s.site.latitude, float(PI_10 / 2));
    EXPECT_NEAR(s.site.longitudeHours, (21 + 75 / 60.0 + 75 / 3600.0) / 15, 1e-5);
    EXPECT_EQ(s.site.zoneOffset, 2);
    EXPECT_EQ(s.site.otherZoneOffset, 3);
    EXPECT_EQ(s.site.siteList[2].latitudeDms, 95.7f);

    EXPECT_TRUE(clickList(s, 0, 28));
    EXPECT_FALSE(s.siteListShown);
    EXPECT_EQ(s.siteNameRefresh, 1);
    EXPECT_EQ(s.platform.pauses.back(), 100);
    EXPECT_FALSE(clickList(s, 2, 3, "x"));  // closed: nothing more

    s.skyColour = rgb(0, 0, 60);
    drawSiteList(s, s.raster);
    EXPECT_EQ(textAt(s.raster, 6, s.menuBase + 66, 6), "Kosice");
    EXPECT_EQ(inkAt(s.raster, 6, s.menuBase + 66), rgb(255, 200, 0));
    EXPECT_EQ(pixelAt(s, 8 * (s.menuBase + 65), 14 * 5 + 13), rgb(0, 0, 60));
    frameDrawn(s);
    EXPECT_EQ(s.siteNameRefresh, 0);
}

TEST(SiteList, DrawingMarksTheSiteInUse) {
    apptest::TempDir dir;
    auto p = siteListState(dir);
    AppState& s = *p;
    s.site.siteList[3].selected = 1;
    drawSiteList(s, s.raster);
    EXPECT_EQ(textAt(s.raster, T, L, 8), "Zemepisn");
    EXPECT_EQ(textAt(s.raster, T + 10, L, 8), "Skalnate");  // the marks below reach into the name row
    EXPECT_EQ(inkAt(s.raster, T + 10, L), rgb(180, 0, 0));
    EXPECT_EQ(inkAt(s.raster, T + 2, L), rgb(0, 60, 0));
    EXPECT_EQ(inkAt(s.raster, T + 12, L + 11), rgb(180, 0, 0));  // "Skr." of the site in use
    EXPECT_EQ(inkAt(s.raster, T + 4, L + 11), rgb(0, 0, 0));
    EXPECT_EQ(textAt(s.raster, T + 3, L + 5, 4), "  17");
    EXPECT_EQ(textAt(s.raster, T + 4, L + 16, 3), "SEC");
    // Selection dots at (220, 17) from each site's first cell.
    for (int32_t k = 1; k <= 5; ++k) {
        const int32_t r = T + 4 * (k - 1);
        EXPECT_EQ(pixelAt(s, 8 * L + 220, 14 * r + 17), k == 3 ? rgb(220, 0, 0) : rgb(150, 150, 150)) << k;
        EXPECT_EQ(pixelAt(s, 8 * L + 225, 14 * r + 17), rgb(0, 0, 0)) << k;
    }
    EXPECT_EQ(pixelAt(s, 8 * L - 18, 14 * T - 21), rgb(0, 0, 255));  // border
    EXPECT_EQ(pixelAt(s, 8 * L + 219, 14 * T - 10), rgb(0, 0, 220));  // close box cross
    EXPECT_EQ(pixelAt(s, 8 * L + 200, 14 * T + 290), rgb(200, 200, 200));
}

TEST(SiteList, SavingWithNoSiteAppliedMarksSiteOne) {
    apptest::TempDir dir;
    auto p = siteListState(dir);
    AppState& s = *p;
    ASSERT_EQ(s.site.siteIndex, 0);
    EXPECT_TRUE(clickList(s, 3, 6, "17.3510"));
    EXPECT_TRUE(clickList(s, 21, 12));
    EXPECT_EQ(s.platform.pauses.back(), 500);
    EXPECT_EQ(s.site.siteList[1].selected, 1);
    const std::string saved = dir.read("udaje.dat");
    EXPECT_EQ(saved.substr(0, saved.find('\n') + 1), "\"Bratislava\",17.351,48.0853,1,\"SEC\",\"SELC\",1\r\n");
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 7);
    EXPECT_EQ(inkAt(s.raster, T + 21, L + 10), rgb(200, 0, 0));  // "Ulo.z" back to red
}

TEST(ObjectInput, ClickInItsColumnsTypesOrDismisses) {
    auto p = makeState(1280, 1024);
    AppState& s = *p;
    s.objectInputShown = true;
    drawObjectInputPanel(s, s.raster);
    EXPECT_EQ(textAt(s.raster, 6, 43, 27), "Input Coordinates of object");
    // Blanks run to the next print zone (columns 1, 15, 29, 43, 57, ...).
    EXPECT_EQ(textAt(s.raster, 8, 43, 21), "R.A.  0" + std::string(7, ' ') + "Degrees");

    // Column 45 of row 12: the panel goes away without asking anything.
    s.platform.pendingLines = {"10", "20"};
    EXPECT_EQ(apptest::clickAt(s, 12, 45), PassResult::Update);
    EXPECT_EQ(s.objectInputDone, 1);
    EXPECT_EQ(s.platform.pendingLines.size(), 2u);
    EXPECT_EQ(s.typedObjectRa, 0.0f);
    s.raster.pages[1].assign(s.raster.pages[1].size(), 0);
    drawObjectInputPanel(s, s.raster);
    EXPECT_EQ(textAt(s.raster, 6, 43, 5), "     ");
    EXPECT_FALSE(objectInputClick(s));

    // Switched off and on again it comes back; row 8 or 9 types both values.
    s.objectInputShown = false;
    settleObjectInput(s);
    s.objectInputShown = true;
    s.mouseButtons = 1;
    s.pointerRow = 9;
    for (const int32_t column : {42, 52}) {
        s.pointerCol = column;
        EXPECT_FALSE(objectInputClick(s)) << column;
    }
    s.pointerCol = 51;
    s.platform.pendingLines = {"83.633 (M 1)", "-5.39e1"};
    EXPECT_TRUE(objectInputClick(s));
    EXPECT_FLOAT_EQ(s.typedObjectRa, 83.633f);
    EXPECT_FLOAT_EQ(s.typedObjectDec, -53.9f);
    EXPECT_EQ(textAt(s.raster, 9, 49, 9), "? -5.39e1");
    s.objectInputDone = 0;
    drawObjectInputPanel(s, s.raster);
    EXPECT_EQ(textAt(s.raster, 8, 43, 21), "R.A.  83.633  Degrees");
    EXPECT_EQ(textAt(s.raster, 9, 43, 21), "Decl.-53.9" + std::string(4, ' ') + "Degrees");

    // A number that ends right on a zone start keeps one blank before the word.
    s.typedObjectRa = 123.4567f;
    s.typedObjectDec = -12.34567f;
    drawObjectInputPanel(s, s.raster);
    EXPECT_EQ(textAt(s.raster, 8, 43, 22), "R.A.  123.4567 Degrees");
    EXPECT_EQ(textAt(s.raster, 9, 43, 22), "Decl.-12.34567 Degrees");
}

TEST(CometList, HeadingAndOneRowPerComet) {
    auto p = makeState(1280, 1024);
    AppState& s = *p;
    drawCometList(s, s.raster);  // comets hidden
    EXPECT_EQ(textAt(s.raster, 4, 10, 6), "      ");

    s.flags.showComets = true;
    drawCometList(s, s.raster);
    EXPECT_EQ(textAt(s.raster, 4, 10, 26), "Kometa      r     d      m");
    EXPECT_EQ(inkAt(s.raster, 4, 10), rgb(150, 150, 150));
    EXPECT_EQ(textAt(s.raster, 5, 10, 28), std::string(28, ' '));

    s.cometCount = 2;
    s.cometName[1] = "C/2025 A6";
    s.cometSunDistance[1] = 1.234f, s.cometEarthDistance[1] = 0.5f, s.cometMagnitude[1] = 6.25f;
    s.cometName[2] = "12P";
    s.cometSunDistance[2] = 3.0f, s.cometEarthDistance[2] = 2.25f, s.cometMagnitude[2] = -1.0f;
    drawCometList(s, s.raster);
    EXPECT_EQ(textAt(s.raster, 5, 10, 27), "C/2025 A  1.23  0.50   +6.3");
    EXPECT_EQ(textAt(s.raster, 6, 10, 27), "12P       3.00  2.25   -1.0");
    EXPECT_EQ(inkAt(s.raster, 6, 10), rgb(0, 220, 0));
    EXPECT_EQ(inkAt(s.raster, 6, 20), rgb(0, 150, 0));
    EXPECT_EQ(inkAt(s.raster, 6, 34), rgb(200, 200, 0));
}

TEST(CometList, NextCometWrapsAfterTheLast) {
    AppState s;
    s.cometCount = 3;
    std::string seen;
    for (int i = 0; i < 4; ++i) {
        selectNextComet(s);
        seen += std::to_string(s.flags.cometIndex);
    }
    EXPECT_EQ(seen, "2312");
    s.cometCount = 0;
    selectNextComet(s);
    EXPECT_EQ(s.flags.cometIndex, 1);
}
