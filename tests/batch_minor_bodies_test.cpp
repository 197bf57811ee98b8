// Asteroids and comets of the MPC files in the program: found by number,
// name and designation, identified and locked on; drawn to the view's
// limit; a damaged element file counted on the status line with its good
// lines still read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "batch_helpers.h"

namespace {

const std::string kStart = "size 1280 800\ntoday 2022-11-15\npass\n";

TEST(MinorBodiesInProgram, FindIdentifyAndLock) {
    struct Case {
        const char* typed;
        const char* name;  // identifiedName
        const char* kind;
        int lock;  // 14: the MPC body; 13: komety.dat's own comet, the brighter of the two
    };
    const Case cases[] = {
        {"Ceres", "(1) Ceres", "trpasli.cia plan,eta", 14},
        {"1", "(1) Ceres", "trpasli.cia plan,eta", 14},
        {"(1) Ceres", "(1) Ceres", "trpasli.cia plan,eta", 14},
        {"vesta", "(4) Vesta", "plan,etka", 14},
        {"Pluto", "(134340) Pluto", "trpasli.cia plan,eta", 14},
        {"2P", "2P/Encke", "kom,eta", 13},
        {"Encke", "2P/Encke", "kom,eta", 13},
        {"C/2022 E3", "C/2022 E3 (ZTF)", "kom,eta", 14},
    };
    std::string script = kStart + "print minorBodyCount minorBodySkipped statusText minorBodiesDrawn\n";
    for (const Case& c : cases)
        script += std::string("key F3\nline ") + c.typed + "\npass 2\nprint identifiedName identifiedKind lockTarget "
                  "identifiedMagnitude findMessage minorBodiesDrawn\n";
    const BatchResult r = runBatch(script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(value(r.out, "minorBodyCount"), std::to_string(2363 + 844));
    EXPECT_EQ(value(r.out, "minorBodySkipped"), "0");
    EXPECT_EQ(value(r.out, "statusText"), "");
    // The strip's limit (6.5) lets Vesta through.
    EXPECT_GE(std::stoi(value(r.out, "minorBodiesDrawn", 0)), 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].typed);
        EXPECT_EQ(value(r.out, "findMessage", int(i)), "");
        EXPECT_EQ(value(r.out, "identifiedName", int(i)), cases[i].name);
        EXPECT_EQ(value(r.out, "identifiedKind", int(i)), cases[i].kind);
        EXPECT_EQ(value(r.out, "lockTarget", int(i)), std::to_string(cases[i].lock));
    }
    // Ceres in November 2022, before its opposition: about magnitude 8,
    // fainter than the strip's limit yet drawn once found.
    const float ceres = std::stof(value(r.out, "identifiedMagnitude", 0));
    EXPECT_GT(ceres, 6.5f);
    EXPECT_LT(ceres, 9.5f);
    EXPECT_EQ(std::stoi(value(r.out, "minorBodiesDrawn", 1)), std::stoi(value(r.out, "minorBodiesDrawn", 0)) + 1);
}

TEST(MinorBodiesInProgram, DamagedElementFileIsCountedOnce) {
    namespace fs = std::filesystem;
    const fs::path dir = tempPath("minorbodies");
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(fs::path(VIZURA_SOURCE_DIR) / "dataSk"))
        fs::copy(e.path(), dir / e.path().filename(), fs::copy_options::overwrite_existing);
    // Vesta's eccentricity made 1.2, Pallas's line cut short, and a foreign line.
    std::string mpcorb = slurp((dir / "MPCORB.DAT").string());
    const size_t vesta = mpcorb.find("\n00004 ") + 1;
    mpcorb.replace(vesta + 70, 9, "1.2000000");
    const size_t pallas = mpcorb.find("\n00002 ") + 1;
    mpcorb.erase(pallas + 60, mpcorb.find('\n', pallas) - (pallas + 60));
    mpcorb += "this is not an element line\n";
    std::ofstream(dir / "MPCORB.DAT", std::ios::binary) << mpcorb;
    const BatchResult d = runBatch("data " + dir.string() + "\n" + kStart +
                                   "print minorBodyCount minorBodySkipped statusText statusSubject failureCount\n"
                                   "key F3\nline Vesta\npass\nkey F3\nline Ceres\npass\nprint findMessage foundName\n");
    fs::remove_all(dir);
    ASSERT_EQ(d.status, 0) << d.err;
    EXPECT_EQ(value(d.out, "minorBodyCount"), std::to_string(2363 - 2 + 844));
    EXPECT_EQ(value(d.out, "minorBodySkipped"), "3");
    EXPECT_EQ(value(d.out, "statusText"), "Po.skoden,y s,ubor");
    EXPECT_EQ(value(d.out, "statusSubject"), "MPCORB.DAT: 3 riadkov vynechanych");
    EXPECT_EQ(value(d.out, "failureCount"), "1");
    EXPECT_EQ(value(d.out, "foundName"), "(1) Ceres");  // the good lines are there
}

}  // namespace
