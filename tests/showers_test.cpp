// Meteor showers: reading the fixed columns, activity across the new year,
// the daily drift of the radiants, the list bound and the list click.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/sky.h"
#include "astro/astro.h"
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "tests/batch_helpers.h"
#include "textui/textui.h"

namespace {

struct Shower {
    const char* name;
    const char* code;
    const char* beginMonth; int beginDay;
    const char* endMonth; int endDay;
    const char* maxMonth; int maxDay;
    float solarLongitude;
    int ra, dec;
    float driftRa, driftDec;
    int colour;
};

std::string showerLine(const Shower& w) {
    char b[128];
    // Precisions such as %-20.20s cut long text as well as padding short text, so a long name
    // cannot push the later columns out of place. With values that fit their widths a line is 82
    // characters, well inside the buffer.
    std::snprintf(b, sizeof b, "%-20.20s%-3.3s %-3s %2d %-3s %2d %-3s %2d %6.2f %3d %3d %4.1f %4.1f %2d %3d %3d%2d",
                  w.name, w.code, w.beginMonth, w.beginDay, w.endMonth, w.endDay, w.maxMonth,
                  w.maxDay, double(w.solarLongitude), w.ra, w.dec, double(w.driftRa),
                  double(w.driftDec), 0, 0, 0, w.colour);
    return b;
}

struct ShowerFixture {
    std::string dir;
    std::unique_ptr<AppState> state = std::make_unique<AppState>();

    ShowerFixture(int n1, int n2, int n3, const std::vector<Shower>& showers) {
        // One test keeps two fixtures alive at once; their folders differ ("showers151" and
        // "showers11"), which matters because each destructor removes its own.
        dir = tempPath("showers" + std::to_string(n1) + std::to_string(n2)) + "/";
        std::filesystem::create_directories(dir);
        std::ofstream f(dir + "showers.tab", std::ios::binary);
        f << n1 << "," << n2 << "," << n3 << ",test list\r\n";
        f << "Name                Cod Begin  End    Max    SolLon  RA Dec dRA  dDec\r\n";
        for (const Shower& w : showers) f << showerLine(w) << "\r\n";
        f << "end\r\n";
        // Closing flushes the buffered text; the stream would otherwise stay open until the
        // constructor ends, after the table has been read.
        f.close();
        AppState& s = *state;
        s.dataDir = dir;
        openRaster(s.raster, 800, 600);
        selectDrawPage(s.raster, 2);
        fillRadiantColours(s);
        readShowerTable({s.dataDir, s.status}, s);
        // Must be set before sunAt, which uses it to turn ecliptic longitude into right ascension
        // and declination.
        s.time.obliquityOfDate = 0.4090928f;
        s.view.viewScale = 636.6f;
    }
    ~ShowerFixture() { std::filesystem::remove_all(dir); }

    // The Sun at ecliptic longitude `degrees`, on day `day` of the year.
    void sunAt(float degrees, int day) {
        AppState& s = *state;
        // Longitude and day are set independently, so a test can move the Sun without leaving the
        // shower's active dates.
        eclipticToEquatorial(degrees * DEG_TO_RAD_F, 0, s.time.obliquityOfDate, s.bodyRa[0], s.bodyDec[0]);
        s.time.dayOfYear = day;
    }
};

const Shower kQuadrantids{"Quadrantids", "QUA", "Dec", 28, "Jan", 12, "Jan", 4, 283.15f, 230, 49, 0.8f, -0.2f, 2};
const Shower kPerseids{"Perseids", "PER", "Jul", 17, "Aug", 24, "Aug", 12, 140.0f, 48, 58, 1.3f, 0.1f, 3};
const Shower kSpring{"Spring test", "SPR", "Mar", 10, "Apr", 1, "Mar", 20, 355.0f, 100, 10, 1.0f, 0.5f, 4};

}  // namespace

TEST(Showers, FixedColumnsParse) {
    ShowerFixture f(2, 1, 0, {kQuadrantids, kPerseids, kSpring});
    const AppState& s = *f.state;
    EXPECT_EQ(s.showerGroupCounts[0], 2);
    const ShowerRecord& q = s.showerRecords[1];
    EXPECT_EQ(q.code, "QUA");
    // Days are counted from 1 January: 334 days precede December, so 28 December is 362.
    EXPECT_EQ(q.beginDay, 28 + 334);
    EXPECT_EQ(q.endDay, 12);
    EXPECT_EQ(q.maxDay, 4);
    EXPECT_EQ(q.maxMonth, 1);
    EXPECT_FLOAT_EQ(q.maxDayOfMonth, 4);
    EXPECT_FLOAT_EQ(q.maxSolarLongitude, 283.15f);
    EXPECT_FLOAT_EQ(q.ra, 230);
    EXPECT_FLOAT_EQ(q.dec, 49);
    EXPECT_FLOAT_EQ(q.driftRa, 0.8f);
    EXPECT_FLOAT_EQ(q.driftDec, -0.2f);
    EXPECT_FLOAT_EQ(q.colourIndex, 2);
    EXPECT_EQ(s.showerLines[0].rfind("Name", 0), 0u);
}

TEST(Showers, ActivityAcrossTheNewYear) {
    ShowerFixture f(1, 1, 0, {kQuadrantids});
    AppState& s = *f.state;
    // The period runs from day 362 to day 12, so its begin is greater than its end. Day 12 checks
    // that the last day counts, and 361 is the day just before the begin.
    for (auto [day, active] : {std::pair{365, true}, {5, true}, {12, true}, {20, false}, {361, false}}) {
        f.sunAt(283.15f, day);
        computeRadiants(s);
        EXPECT_EQ(s.activeRadiantCount, active ? 1 : 0) << day;
    }
}

TEST(Showers, DriftFromTheMaximum) {
    ShowerFixture f(2, 1, 0, {kPerseids, kSpring});
    AppState& s = *f.state;
    const ShowerRecord& per = s.showerRecords[1];
    // Drift is given per day but applied per degree of solar longitude, so this is days per
    // degree: about 365.25 / 360 = 1.015, varying by at most 0.035 over the year.
    const float perDegree = 1.015f - 0.035f * float(std::cos(PI_10 * per.maxDay / 182.5));
    // At the maximum the radiant stands at its catalogued place.
    f.sunAt(140.0f, per.maxDay);
    computeRadiants(s);
    ASSERT_EQ(s.activeRadiantCount, 1);
    EXPECT_NEAR(s.activeRadiants[1].ra, 48, 1e-3);
    EXPECT_NEAR(s.activeRadiants[1].dec, 58, 1e-3);
    // Ten degrees after: the special Perseid drift 1.2; ten before: 1.46.
    f.sunAt(150.0f, per.maxDay + 9);
    computeRadiants(s);
    EXPECT_NEAR(s.activeRadiants[1].ra, 48 + 10 * perDegree * 1.2f, 1e-2);
    EXPECT_NEAR(s.activeRadiants[1].dec, 58 + 10 * perDegree * 0.1f, 1e-2);
    f.sunAt(130.0f, per.maxDay - 9);
    computeRadiants(s);
    EXPECT_NEAR(s.activeRadiants[1].ra, 48 - 10 * perDegree * 1.46f, 1e-2);
    // Solar longitude wraps: 5 degrees is 10 after a maximum at 355.
    const ShowerRecord& spr = s.showerRecords[2];
    const float p2 = 1.015f - 0.035f * float(std::cos(PI_10 * spr.maxDay / 182.5));
    // Day 85 lies within 10 March to 1 April (days 69 to 91); without the wrap the difference
    // would be 5 - 355 = -350 degrees.
    f.sunAt(5.0f, 85);
    computeRadiants(s);
    ASSERT_EQ(s.activeRadiantCount, 1);
    EXPECT_NEAR(s.activeRadiants[1].ra, 100 + 10 * p2, 1e-2);
}

TEST(Showers, ThirdGroupTakesEntriesButIsNotDrawnAndTheListHoldsTwelve) {
    std::vector<Shower> many(20, kPerseids);
    ShowerFixture f(15, 1, 5, many);  // line 16 is the separator
    AppState& s = *f.state;
    f.sunAt(140.0f, s.showerRecords[1].maxDay);
    computeRadiants(s);
    EXPECT_EQ(s.activeRadiantCount, 12);
    ShowerFixture g(1, 1, 2, {kPerseids, kPerseids, kPerseids});
    g.sunAt(140.0f, g.state->showerRecords[1].maxDay);
    computeRadiants(*g.state);
    ASSERT_EQ(g.state->activeRadiantCount, 2);  // line 2 is the separator
    EXPECT_EQ(g.state->activeRadiants[2].group, 3);
    // The table line gives colour 3, but an entry of the third group comes out with 8.
    EXPECT_EQ(g.state->activeRadiants[2].colourIndex, 8);
}

TEST(Showers, ListClickSelectsAndSetsTheDate) {
    ShowerFixture f(2, 1, 0, {kQuadrantids, kPerseids});
    AppState& s = *f.state;
    s.showerListShown = true;
    s.mouseButtons = 1;
    s.pointerRow = 9;  // line 2
    s.pointerCol = 50;
    ASSERT_TRUE(showerListClick(s));
    EXPECT_EQ(s.selectedShower, 2);
    EXPECT_EQ(s.clock.shown.day, 12);
    EXPECT_EQ(s.clock.shown.month, 8);
    // The selected shower is drawn in the first colour, and forgotten when
    // its radiant is not listed.
    f.sunAt(140.0f, s.showerRecords[2].maxDay);
    // Day 224 is outside the Quadrantids' period, so only the selected Perseids are listed; their
    // own colour would be 3.
    computeRadiants(s);
    EXPECT_EQ(s.activeRadiants[s.selectedRadiantSlot].colourIndex, 0);
    // Day 250 is past the Perseids' end on day 236. Lines count from 1, which leaves 0 free to
    // mean that nothing is selected.
    f.sunAt(200.0f, 250);
    computeRadiants(s);
    EXPECT_EQ(s.selectedShower, 0);
    // Outside the columns, nothing; the close box closes.
    s.pointerCol = 42;
    EXPECT_FALSE(showerListClick(s));
    s.pointerRow = 6;
    s.pointerCol = 123;
    EXPECT_TRUE(showerListClick(s));
    EXPECT_FALSE(s.showerListShown);
}

TEST(Showers, MissingTableMeansNoShowers) {
    AppState s;
    s.dataDir = tempPath("nothing-here/");
    readShowerTable({s.dataDir, s.status}, s);
    EXPECT_EQ(s.showerGroupCounts[0] + s.showerGroupCounts[1] + s.showerGroupCounts[2], 0);
}
