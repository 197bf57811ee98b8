// The committed shower table and comet list through the program's own
// readers, and the first settings file read item by item.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/sky.h"
#include "astro/astro.h"
#include "catalog/catalog.h"

namespace {

// Binary mode keeps the CR LF pairs intact so a test can check them. A file that cannot be opened
// gives an empty string, so the caller has to test for that.
std::string readData(const std::string& name) {
    std::ifstream in(std::string(VIZURA_SOURCE_DIR) + "/dataSk/" + name, std::ios::binary);
    std::stringstream b;
    b << in.rdbuf();
    return b.str();
}

// Splits at LF and drops one CR before it. A final LF adds no empty line, but text after the last
// LF counts as a line of its own.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Splits at every comma, even one inside quotes, so quoted text must hold none. Quotes go only
// when they enclose the whole item: "obzor",0,0 gives obzor, 0 and 0.
std::vector<std::string> splitItems(const std::string& line) {
    std::vector<std::string> items;
    std::stringstream ss(line);
    for (std::string item; std::getline(ss, item, ',');) {
        if (item.size() >= 2 && item.front() == '"' && item.back() == '"')
            item = item.substr(1, item.size() - 2);
        items.push_back(item);
    }
    return items;
}

// The number a field begins with (after blanks), else 0.
double num(const std::string& field) { return std::strtod(field.c_str(), nullptr); }

}  // namespace

TEST(ShowerTable, ProgramReadsKnownShowers) {
    AppState s;
    s.dataDir = std::string(VIZURA_SOURCE_DIR) + "/dataSk/";
    readShowerTable({s.dataDir, s.status}, s);
    // The three groups lie one after another in the same arrays, counted from 1, so the sum of the
    // counts is also the last index used.
    const int n1 = s.showerGroupCounts[0], n2 = s.showerGroupCounts[1],
              n3 = s.showerGroupCounts[2];
    ASSERT_GT(n1, 0) << "showers.tab missing";
    EXPECT_LE(n1 + n2 + n3, 59);
    const ShowerRecord* gem = nullptr;
    // Entries start at 1, so 0 can stand for not found.
    int eta = 0;
    for (int i = 1; i <= n1 + n2 + n3; ++i) {
        const std::string& line = s.showerLines[size_t(i)];
        EXPECT_LE(line.size(), 82u) << line;
        if (s.showerRecords[size_t(i)].code == "GEM") gem = &s.showerRecords[size_t(i)];
        if (s.showerRecords[size_t(i)].code == "ETA") eta = i;
    }
    // Stops the test here, before the pointer is used.
    ASSERT_NE(gem, nullptr);
    // The name is compared with its padding blanks, so a reader that trims it fails here.
    EXPECT_EQ(gem->name, "Geminidy            ");
    // Days of the year in a common year: November ends on day 334, so December 4 is 338, December
    // 14 is 348 and December 20 is 354.
    EXPECT_EQ(gem->beginDay, 338);  // Dec 4 .. Dec 20, maximum Dec 14
    EXPECT_EQ(gem->endDay, 354);
    EXPECT_EQ(gem->maxDay, 348);
    EXPECT_EQ(gem->maxMonth, 12);
    EXPECT_FLOAT_EQ(gem->maxDayOfMonth, 14);
    EXPECT_FLOAT_EQ(gem->maxSolarLongitude, 262.2f);
    EXPECT_FLOAT_EQ(gem->ra, 112);
    EXPECT_FLOAT_EQ(gem->dec, 33);
    EXPECT_FLOAT_EQ(gem->driftRa, 0.97f);
    EXPECT_FLOAT_EQ(gem->driftDec, -0.04f);
    EXPECT_TRUE(gem->colourIndex >= 1 && gem->colourIndex <= 9 && gem->colourIndex != 8);

    // eta Aquariids: the glyph number 07 (eta) opens the name, so the list
    // finds it in column 1; the radiant's negative declination reads back.
    ASSERT_GT(eta, 0);
    EXPECT_EQ(s.showerLines[size_t(eta)].substr(0, 3), "07 ");
    EXPECT_FLOAT_EQ(s.showerRecords[size_t(eta)].dec, -1);
    EXPECT_FLOAT_EQ(s.showerRecords[size_t(eta)].driftDec, 0.4f);
}

TEST(CometList, ProgramComputesEveryComet) {
    AppState s;
    s.dataDir = std::string(VIZURA_SOURCE_DIR) + "/dataSk/";
    s.time.jdUT = 2461255.5;  // 2026-08-03, 10P/Tempel near its best
    // Julian centuries from J2000: 9710.5 days / 36525 is about 0.266. UT stands in for TT here;
    // the two differ by only about a minute, which the tolerances below absorb.
    s.time.centuriesTT = (s.time.jdUT - 2451545.0) / 36525.0;
    computePlanets(s);
    computeComets(s);
    ASSERT_EQ(s.cometCount, 10) << "komety.dat missing or damaged";
    int tempel = 0;
    for (int i = 1; i <= s.cometCount; ++i) {
        SCOPED_TRACE(s.cometName[size_t(i)]);
        EXPECT_TRUE(s.cometComputed[size_t(i)]);
        EXPECT_FALSE(s.cometName[size_t(i)].empty());
        EXPECT_LE(s.cometName[size_t(i)].size(), 8u);  // the list prints r from column 18
        EXPECT_TRUE(s.cometSunDistance[size_t(i)] > 0.3f && s.cometSunDistance[size_t(i)] < 30);
        if (s.cometName[size_t(i)] == "10P") tempel = i;
    }
    ASSERT_GT(tempel, 0);
    // near the Earth (about 0.4 AU) and at its brightest, about magnitude 7
    EXPECT_NEAR(s.cometMagnitude[size_t(tempel)], 6.9, 0.3);
    EXPECT_NEAR(s.cometSunDistance[size_t(tempel)], 1.42, 0.02);
}

TEST(SettingsFile, SevenRecordsAndBratislavaInUse) {
    const std::string text = readData("udaje.dat");
    ASSERT_FALSE(text.empty()) << "udaje.dat missing";
    // every line ends in CR LF
    size_t lf = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') {
            ++lf;
            // The test for i > 0 comes first, so an LF at byte 0 is reported without reading
            // before the text.
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at byte " << i;
        }
    EXPECT_EQ(lf, 7u);
    const std::vector<std::string> lines = splitLines(text);
    // Together with the seven LFs this shows that nothing follows the last line end; a stray tail
    // would make an eighth line.
    ASSERT_EQ(lines.size(), 7u);
    int selected = 0;
    // Only the first five lines are places with seven items; the last two have their own layout
    // and are checked after the loop.
    for (size_t i = 0; i < 5; ++i) {
        const std::vector<std::string> f = splitItems(lines[i]);
        ASSERT_EQ(f.size(), 7u) << lines[i];
        SCOPED_TRACE(f[0]);
        EXPECT_LE(f[0].size(), 20u);
        // packed d.mmss inside Slovakia, minutes and seconds below 60
        for (const std::string& packed : {f[1], f[2]}) {
            const double v = num(packed);
            // For 48.0853 the product is 4808.53, so the minutes are 8. The small addend keeps a
            // product that lands just under a whole number from losing a minute.
            const int minutes = int(std::floor(v * 100 + 1e-6)) % 100;
            // Rounded, not cut: 48.0853 gives 480853, hence 53 seconds.
            const int seconds = int(std::lround(v * 10000)) % 100;
            EXPECT_LT(minutes, 60) << packed;
            EXPECT_LT(seconds, 60) << packed;
        }
        // The bounds are in the packed form too, so 16.5 means 16 degrees 50 minutes and 22.6
        // amounts to 23 degrees.
        EXPECT_TRUE(num(f[1]) > 16.5 && num(f[1]) < 22.6) << f[1];
        EXPECT_TRUE(num(f[2]) > 47.4 && num(f[2]) < 49.4) << f[2];
        EXPECT_EQ(f[3], "1");
        EXPECT_EQ(f[4], "SEC");
        EXPECT_EQ(f[5], "SELC");
        if (f[6] == "1") {
            ++selected;
            EXPECT_EQ(f[0], "Bratislava");
            EXPECT_EQ(f[2], "48.0853");  // 48 deg 08' 53"
        } else {
            EXPECT_EQ(f[6], "0");
        }
    }
    // Exactly one place may carry the flag 1; the loop has already tied that flag to Bratislava.
    EXPECT_EQ(selected, 1);
    // Compared as raw text, because splitItems would remove the quotes.
    EXPECT_EQ(lines[5], "\"obzor\",0,0");
    EXPECT_EQ(splitItems(lines[6]).size(), 3u);
}
