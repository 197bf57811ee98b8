// vizura-batch end to end: script checking, the idle rule, exit, shots.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "tests/batch_helpers.h"

// Each bad line follows a valid shot command, so empty output and a missing picture show that the
// whole script is checked before its first command is carried out.
TEST(Batch, BadScriptIsRejectedBeforeAnythingRuns) {
    const std::string shot = tempPath("bad.png");
    // A picture left by an earlier run would make the check for a missing file fail.
    std::remove(shot.c_str());
    // The size line is well formed and opens other scripts here; it is refused because it comes
    // after a pass.
    for (const char* bad : {"frobnicate\n", "print noSuchField\n", "key NoSuchKey\n",
                            "pass\nsize 800 600\n", "print bodyRa[8]\n", "pass -1\n",
                            // counts and dates out of range, checked before the run as well
                            "time 99999999999999\n", "now 2026-02-31 12:00:00\n", "today 9999-99-99\n",
                            "mouse 1 99999999999\n"}) {
        const BatchResult r = runBatch(std::string("shot ") + shot + "\n" + bad);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_TRUE(r.out.empty()) << bad;
        EXPECT_NE(r.err.find("line "), std::string::npos) << bad;
        EXPECT_FALSE(std::ifstream(shot).good()) << bad;
    }
}

TEST(Batch, OneFrameAtStartUpAndNoneWhileIdle) {
    const BatchResult r = runBatch(
        "size 800 600\ntoday 2026-12-24\npass\nprint framesDrawn clockDay clockMonth clockYear "
        "clockHour clockMinute\npass 5\nprint framesDrawn\nmouse 400 300\npass\n"
        "print framesDrawn\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The last argument of value picks which printing of a repeated field is read, counted from 0.
    EXPECT_EQ(value(r.out, "framesDrawn", 0), "1");
    EXPECT_EQ(value(r.out, "clockDay"), "24");
    EXPECT_EQ(value(r.out, "clockMonth"), "12");
    EXPECT_EQ(value(r.out, "clockYear"), "2026");
    // The script sets only a date, so 20:00 is the hour the program starts with.
    EXPECT_EQ(value(r.out, "clockHour"), "20");
    EXPECT_EQ(value(r.out, "clockMinute"), "0");
    EXPECT_EQ(value(r.out, "framesDrawn", 1), "1");  // idle passes draw nothing
    EXPECT_EQ(value(r.out, "framesDrawn", 2), "1");  // moving the mouse redraws only the readout
}

TEST(Batch, EscEndsTheProgramWithStatusZero) {
    const BatchResult r = runBatch("size 800 600\npass\nkey Esc\npass 3\nprint framesDrawn\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.empty());  // nothing after the exit runs
}

TEST(Batch, CloseBoxRegionEdges) {
    // The 25 rightmost columns of the 21 top rows end the program; a click
    // beyond the screen's right or top edge does not.
    struct Case { int x, y; bool ends; };
    // At width 800 the region starts at column 800 - 25 = 775, so 774 misses it; its 21 rows are 0
    // to 20, so 21 misses it.
    const Case cases[] = {{799, 0, true},   {775, 0, true},   {774, 0, false}, {799, 20, true},
                          {799, 21, false}, {800, 10, false}, {900, 10, false}, {790, -1, false}};
    for (const Case& c : cases) {
        const BatchResult r = runBatch("size 800 600\npass\nmouse " + std::to_string(c.x) + " " +
                                       std::to_string(c.y) + " 1\npass\nprint programEnded\n");
        EXPECT_EQ(r.status, 0);
        // The status is 0 either way, so the print after the click tells the cases apart: it gives
        // output only if the program is still running.
        EXPECT_EQ(r.out.empty(), c.ends) << c.x << "," << c.y << " " << r.out;
    }
}

TEST(Batch, ShotOfTheFirstFrameAtFullHd) {
    const std::string shot = tempPath("first.png");
    std::remove(shot.c_str());
    // With no size line, the picture has the default screen size.
    const BatchResult r = runBatch("today 2026-12-24\npass\nshot " + shot + "\nprint screenWidth screenHeight\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(value(r.out, "screenWidth"), "1920");
    EXPECT_EQ(value(r.out, "screenHeight"), "1080");
    std::ifstream png(shot, std::ios::binary);
    ASSERT_TRUE(png.good());
    // The zeroed buffer makes a file shorter than the signature fail the comparison; the letters
    // PNG are bytes 1 to 3, after a non-ASCII byte.
    char sig[8] = {};
    png.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
}

TEST(Batch, TimeReportsFrameStatistics) {
    const BatchResult r = runBatch("size 640 480\ntime 3\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test; the timings vary and are not compared.
    EXPECT_EQ(r.out.rfind("frames=3 median_ms=", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(" mean_ms="), std::string::npos);
}
