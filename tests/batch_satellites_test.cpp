// The satellites in the program: key G reads the shipped elements and draws
// them, find takes a catalogue number, and a damaged element file is counted
// and said on the status line while its good sets are still shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "batch_helpers.h"

namespace {

const std::string kStart = "size 1280 800\ntoday 2018-01-21\npass\n";

TEST(Satellites, KeyGFindAndDamagedFile) {
    const BatchResult r = runBatch(kStart + "print satellitesShown satelliteCount\nkey G\npass\n"
                                            "print satellitesShown satelliteCount satelliteBadSets satellitesAbove "
                                            "statusText\nkey F3\nline 25544\npass\nprint foundName identifiedKind\n"
                                            "key g\npass\nprint satellitesShown\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(value(r.out, "satellitesShown", 0), "0");
    EXPECT_EQ(value(r.out, "satelliteCount", 0), "0");  // not read before it is needed
    EXPECT_EQ(value(r.out, "satellitesShown", 1), "1");
    EXPECT_EQ(value(r.out, "satelliteCount", 1), "145");
    EXPECT_EQ(value(r.out, "satelliteBadSets"), "0");
    EXPECT_GT(std::stoi(value(r.out, "satellitesAbove")), 5);
    EXPECT_EQ(value(r.out, "statusText"), "");
    EXPECT_EQ(value(r.out, "foundName"), "ISS (ZARYA)");
    EXPECT_EQ(value(r.out, "identifiedKind"), "umel,a dru.zica");
    EXPECT_EQ(value(r.out, "satellitesShown", 2), "0");

    // the same folder with the ISS's second line damaged by one digit
    namespace fs = std::filesystem;
    const fs::path dir = tempPath("satellites");
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(fs::path(VIZURA_SOURCE_DIR) / "dataSk"))
        fs::copy(e.path(), dir / e.path().filename());
    std::string tle = slurp((dir / "satelity.tle").string());
    tle[size_t(tle.find("2 25544") + 10)] ^= 1;
    std::ofstream(dir / "satelity.tle", std::ios::binary) << tle;
    const BatchResult d = runBatch("data " + dir.string() + "\n" + kStart +
                                   "key G\npass\nprint satelliteCount satelliteBadSets statusText statusSubject\n"
                                   "key F3\nline ISS\npass\nprint foundName findMessage\n");
    fs::remove_all(dir);
    ASSERT_EQ(d.status, 0) << d.err;
    EXPECT_EQ(value(d.out, "satelliteCount"), "144");
    EXPECT_EQ(value(d.out, "satelliteBadSets"), "1");
    EXPECT_EQ(value(d.out, "statusText"), "Po.skoden,y s,ubor");
    EXPECT_EQ(value(d.out, "statusSubject"), "satelity.tle");
    EXPECT_NE(value(d.out, "findMessage"), "");  // the damaged ISS is not there to find
}

}  // namespace
