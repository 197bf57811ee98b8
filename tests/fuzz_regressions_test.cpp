// Inputs the fuzz targets found, fed through the same readers.
#include <gtest/gtest.h>

#include <cstring>

#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "sky_test_helpers.h"

namespace {

std::string boundaryRecord(float from, float to, float fixed) {
    std::string b(12, '\0');
    const float f[3] = {from, to, fixed};
    std::memcpy(b.data(), f, 12);
    return b;
}

// Arcs whose ends lie so far out that adding a step no longer moves the
// float: drawing them once looped forever.
TEST(FuzzRegressions, BoundaryArcsFarOutsideACircleAreSkipped) {
    skytest::ScratchDir dir("fuzz-boundaries");
    std::string file;
    file += boundaryRecord(3.6477914e12f, 3.6477914e12f, 3.6477914e12f);
    file += boundaryRecord(-2.9917050e7f, -2.9917040e7f, 0.0f);
    file += boundaryRecord(0.1f, 0.5f, 0.3f);  // a sound arc after them
    dir.write("hranice.dat", file);
    auto s = skytest::chartState(320, 200);
    s->dataDir = dir.dir();
    readBoundaries({s->dataDir, s->status}, *s);
    ASSERT_EQ(s->boundaryCount, 3);
    s->view.viewKind = 5;
    s->view.viewScale = 90;
    drawBoundaries(*s, s->raster);  // returns
    SUCCEED();
}

}  // namespace

namespace {

// Deep-sky objects whose sizes are too large for any screen, or not numbers:
// the symbol's offset was once taken from them as an int.
TEST(FuzzRegressions, DeepSkyObjectSizesBeyondAnyScreen) {
    const char* sizes[] = {"2.3e12,1", "1,-2.3e12", "nan,nan", "1e30,1e30"};
    for (const char* kind : {"h", "o", "g"})
        for (const char* size : sizes) {
            skytest::ScratchDir dir("fuzz-mes");
            dir.write("mes.dat", std::string("31,0.1,0.1,") + size + ",3.4,\"" + kind + "\",10\n");
            auto s = skytest::chartState(320, 200);
            s->dataDir = dir.dir();
            s->view.viewKind = 4;
            s->view.viewScale = 720;
            readObjectFiles({s->dataDir, s->status}, *s);
            drawObjects(*s, s->raster, s->drawMemory);  // returns, without undefined conversions
        }
    SUCCEED();
}

}  // namespace

#include <filesystem>

#include "batch_helpers.h"

namespace {

// A horizon profile and panorama shifts at the ends of the integer range:
// the skyline once summed them in int. Under the sanitizers an overflow
// ends the run.
TEST(FuzzRegressions, SkylineFromAProfileAtTheIntegerLimits) {
    const std::string dir = tempPath("profile-limits");
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/udaje.dat")
        << "\"Bratislava\",17.0642,48.0855,1,\"SEC\",\"SELC\",1\r\n"
        << ",,,,,,0\r\n,,,,,,0\r\n,,,,,,0\r\n,,,,,,0\r\n"
        << "\"obzor\",2147483647,-2147483648\r\n";
    {
        std::ofstream profile(dir + "/obzorl.dat");
        for (int i = 0; i <= 4000; ++i)
            profile << (i % 2 ? "2147483647 -2147483648\r\n" : "-2147483648 2147483647\r\n");
    }
    // The conic chart on the equator (lock menu, its first row) draws the
    // skyline.
    const BatchResult r = runBatch("data " + dir + "\nsize 1920 1080\ntoday 2026-12-24\npass\n"
                                   "mouse 748 20\npass\nmouse 748 63 1\npass\nmouse 748 63\npass\n"
                                   "print viewKind colourSetting horizonShiftUp\n");
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(value(r.out, "viewKind"), "3");
    EXPECT_EQ(value(r.out, "colourSetting"), "3");
    EXPECT_EQ(value(r.out, "horizonShiftUp"), "100000");
}

}  // namespace
