// The usage table behind the man page, --help and the batch runner's
// commands, and the window's resize as the batch runner drives it.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "app/batch.h"
#include "app/command_line.h"
#include "app/usage.h"
#include "batch_helpers.h"

namespace {

// The committed man page is the generated one: a row added to the table or
// a change of packaging/vizura.6.in without running tools/make_man.sh fails.
TEST(UsageTable, CommittedManPageIsTheGeneratedOne) {
    const std::string source = VIZURA_SOURCE_DIR;
    const std::string page = manPage(slurp(source + "/packaging/vizura.6.in"));
    EXPECT_EQ(slurp(source + "/packaging/vizura.6"), page)
        << "packaging/vizura.6 is out of date: run bash tools/make_man.sh";
    for (const char* marker : {"@OPTIONS@", "@KEYS@", "@BATCH@", "@FIELDS@"})
        EXPECT_EQ(page.find(marker), std::string::npos) << marker;
    for (const KeyRow& k : keyRows()) {
        std::string key = k.key;
        for (size_t at = 0; (at = key.find('-', at)) != std::string::npos; at += 2) key.insert(at, "\\");
        EXPECT_NE(page.find(".B " + key + "\n"), std::string::npos) << k.key;
    }
}

// Every print field belongs to a group the table describes, and no group is
// empty; the man page names each field.
TEST(UsageTable, EveryPrintFieldIsInADescribedGroup) {
    std::set<std::string> groups, used;
    for (const FieldGroupRow& g : fieldGroupRows()) groups.insert(g.group);
    const std::string page = manPage("@FIELDS@\n");
    for (const auto& [name, group] : printFieldNames()) {
        EXPECT_TRUE(groups.count(group)) << name << " in group '" << group << "'";
        used.insert(group);
        EXPECT_NE(page.find(name.substr(0, name.find('['))), std::string::npos) << name;
    }
    for (const std::string& g : groups) EXPECT_TRUE(used.count(g)) << "no field in group " << g;
}

// A command is known exactly when it has a row: each row's command reaches
// its own argument check, a command without one is unknown.
TEST(UsageTable, BatchRunnerKnowsExactlyTheTablesCommands) {
    for (const BatchCommandRow& c : batchCommandRows()) {
        const BatchResult r = runBatch(std::string(c.name) + " -1 x y z\n");
        EXPECT_EQ(r.err.find("unknown command"), std::string::npos) << c.name << ": " << r.err;
    }
    const BatchResult r = runBatch("zoom 2\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("unknown command 'zoom'"), std::string::npos) << r.err;
}

TEST(UsageTable, HelpTextsListEveryCommandAndKey) {
    const std::string batch = usageText(Program::Batch), window = usageText(Program::Window);
    for (const BatchCommandRow& c : batchCommandRows())
        EXPECT_NE(batch.find("\n  " + std::string(c.name)), std::string::npos) << c.name;
    for (const KeyRow& k : keyRows()) EXPECT_NE(window.find("\n  " + std::string(k.key)), std::string::npos) << k.key;
    EXPECT_EQ(window.find("\n  --frames") != std::string::npos, true);
    EXPECT_EQ(batch.find("--frames"), std::string::npos);
    // Lines stay within a terminal's 80 columns.
    std::istringstream lines(batch + window);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

// After the window takes a new size, every view is drawn exactly as a start
// at that size draws it: nothing stretched, nothing left of the old size.
TEST(WindowResize, EachViewAfterAResizeIsDrawnAsAStartAtThatSize) {
    // Keys and clicks that bring each of the five views up at 1000x700
    // (menuBase 45: "Vizura" at column 45, pixel 360 on row 2; "Zamkni" at
    // column 67, its item "Rovnik" on row 5).
    struct View {
        const char* name;
        const char* steps;
        const char* kind;
    };
    const View views[] = {
        {"strip", "", "1"},
        {"zenith", "mouse 500 35 1\npass\nmouse 500 35\npass\n", "2"},
        {"conic (Zamkni, Rovnik)", "mouse 532 20\npass\nmouse 532 20 1\npass\nmouse 532 20\npass\nmouse 532 63 1\npass\nmouse 532 63\npass\n", "3"},
        {"gnomonic", "key +\npass\n", "4"},
        {"whole sky", "mouse 364 20 1\npass\nmouse 364 20\npass\n", "5"},
    };
    for (const auto& [name, steps, kind] : views) {
        const std::string shotA = tempPath("resized.png"), shotB = tempPath("started.png");
        const std::string common = std::string("today 2026-12-24\npass\n");
        const BatchResult a =
            runBatch("size 1600 1000\n" + common + "resize 1000 700\npass\n" + steps + "mouse 0 699\npass\nshot " +
                     shotA + "\nprint screenWidth screenHeight menuBase viewKind\n");
        const BatchResult b = runBatch("size 1000 700\n" + common + steps + "mouse 0 699\npass\nshot " + shotB +
                                       "\nprint screenWidth screenHeight menuBase viewKind\n");
        ASSERT_EQ(a.status, 0) << a.err;
        EXPECT_EQ(value(a.out, "screenWidth"), "1000") << name;
        EXPECT_EQ(value(a.out, "menuBase"), "45") << name;
        EXPECT_EQ(value(a.out, "viewKind"), kind) << name;
        EXPECT_EQ(a.out, b.out) << name;
        EXPECT_TRUE(slurp(shotA) == slurp(shotB)) << name << ": the resized picture differs";
        std::remove(shotA.c_str());
        std::remove(shotB.c_str());
    }
}

}  // namespace

namespace {

// At 640x480 the bar does not fit beside the clock: the last five entries
// continue on row 3, further left, and every one of the eight is reachable.
TEST(SmallScreen, EveryMenuEntryIsReachableAt640x480) {
    struct Case {
        const char* entry;
        int x, y;
        const char* field;
        const char* value;
    };
    const Case cases[] = {
        {"Vizura", 356, 20, "viewKind", "5"},       {"Zobraz", 444, 20, "openMenu", "2"},
        {"Zamkni", 532, 20, "openMenu", "3"},       {"Pohyb", 260, 34, "clockRunning", "1"},
        {"Rozne", 348, 34, "openMenu", "5"},        {"Miesta", 428, 34, "siteListShown", "1"},
        {"Tabulka", 516, 34, "tablesPanelShown", "1"}, {"Pomoc", 596, 34, "helpShown", "1"},
    };
    for (const Case& c : cases) {
        const BatchResult r = runBatch("size 640 480\ntoday 2026-12-24\npass\nmouse " + std::to_string(c.x) + " " +
                                       std::to_string(c.y) + " 1\npass\nprint " + c.field + "\n");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(value(r.out, c.field), c.value) << c.entry;
    }
}

}  // namespace
