// The committed shower table, comet list and first settings file, read
// directly with the column and item rules their readers follow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readData(const std::string& name) {
    std::ifstream in(std::string(VIZURA_SOURCE_DIR) + "/dataSk/" + name, std::ios::binary);
    std::stringstream b;
    b << in.rdbuf();
    return b.str();
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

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

// Columns first..last (1-based) of a line.
std::string cols(const std::string& line, size_t first, size_t last) {
    return line.size() < first ? std::string() : line.substr(first - 1, last - first + 1);
}

// The number a field begins with (after blanks), else 0.
double num(const std::string& field) { return std::strtod(field.c_str(), nullptr); }

}  // namespace

TEST(ShowerTable, KnownLinesParseByColumns) {
    const std::vector<std::string> lines = splitLines(readData("showers.tab"));
    ASSERT_GE(lines.size(), 3u) << "showers.tab missing";
    const std::vector<std::string> counts = splitItems(lines[0]);
    ASSERT_GE(counts.size(), 4u);
    const int n1 = std::atoi(counts[0].c_str()), n2 = std::atoi(counts[1].c_str()),
              n3 = std::atoi(counts[2].c_str());
    EXPECT_GT(n1, 0);
    EXPECT_LE(n1 + n2 + n3, 59);
    // counts line + lines 0 .. n1 + n2 + n3 + 1
    ASSERT_EQ(lines.size(), size_t(n1 + n2 + n3 + 3));

    const std::string* gem = nullptr;
    const std::string* eta = nullptr;
    for (size_t i = 2; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 82u) << lines[i];
        EXPECT_EQ(lines[i].find(','), std::string::npos) << lines[i];
        if (cols(lines[i], 21, 23) == "GEM") gem = &lines[i];
        if (cols(lines[i], 21, 23) == "ETA") eta = &lines[i];
    }
    ASSERT_NE(gem, nullptr);
    const std::string& g = *gem;
    EXPECT_EQ(cols(g, 1, 20), "Geminidy            ");
    // Dec 4 .. Dec 20, maximum Dec 14 (days 338, 354, 348 of a common year)
    EXPECT_EQ(cols(g, 25, 27), "Dec");
    EXPECT_EQ(num(cols(g, 29, 30)), 4);
    EXPECT_EQ(cols(g, 32, 34), "Dec");
    EXPECT_EQ(num(cols(g, 36, 37)), 20);
    EXPECT_EQ(cols(g, 39, 41), "Dec");
    EXPECT_EQ(num(cols(g, 43, 44)), 14);
    EXPECT_NEAR(num(cols(g, 46, 51)), 262.2, 1e-9);
    EXPECT_EQ(num(cols(g, 53, 55)), 112);
    EXPECT_EQ(num(cols(g, 57, 59)), 33);
    EXPECT_NEAR(num(cols(g, 61, 64)), 0.97, 1e-9);
    EXPECT_NEAR(num(cols(g, 66, 69)), -0.04, 1e-9);
    const double colour = num(cols(g, 81, 82));
    EXPECT_TRUE(colour >= 1 && colour <= 9 && colour != 8) << colour;

    // eta Aquariids: the glyph number 07 (eta) opens the name, and no
    // earlier pair of name columns reads as a number.
    ASSERT_NE(eta, nullptr);
    EXPECT_EQ(cols(*eta, 1, 3), "07 ");
    EXPECT_NEAR(num(cols(*eta, 57, 59)), -1, 1e-9);
}

TEST(CometList, ParsesIntoTenRecords) {
    const std::vector<std::string> lines = splitLines(readData("komety.dat"));
    ASSERT_FALSE(lines.empty()) << "komety.dat missing";
    const int n = std::atoi(lines[0].c_str());
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 10);
    ASSERT_EQ(lines.size(), size_t(n + 1));
    for (int i = 1; i <= n; ++i) {
        const std::vector<std::string> f = splitItems(lines[size_t(i)]);
        ASSERT_EQ(f.size(), 10u) << lines[size_t(i)];
        SCOPED_TRACE(f[0]);
        EXPECT_FALSE(f[0].empty());
        EXPECT_LE(f[0].size(), 8u);  // the comet list prints r from column 18
        EXPECT_EQ(f[1], "q");
        const double q = num(f[2]), e = num(f[3]), incl = num(f[4]), node = num(f[5]),
                     peri = num(f[6]), tp = num(f[7]);
        EXPECT_TRUE(q > 0 && q < 10) << q;
        EXPECT_TRUE(e >= 0 && e < 1.01) << e;
        EXPECT_TRUE(incl >= 0 && incl <= 180 && node >= 0 && node < 360 && peri >= 0 &&
                    peri < 360);
        EXPECT_TRUE(tp > 2415020 && tp < 2488070) << tp;  // a Julian date, 1900..2100
    }
}

TEST(SettingsFile, SevenRecordsAndBratislavaInUse) {
    const std::string text = readData("udaje.dat");
    ASSERT_FALSE(text.empty()) << "udaje.dat missing";
    // every line ends in CR LF
    size_t lf = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') {
            ++lf;
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at byte " << i;
        }
    EXPECT_EQ(lf, 7u);
    const std::vector<std::string> lines = splitLines(text);
    ASSERT_EQ(lines.size(), 7u);
    int selected = 0;
    for (size_t i = 0; i < 5; ++i) {
        const std::vector<std::string> f = splitItems(lines[i]);
        ASSERT_EQ(f.size(), 7u) << lines[i];
        SCOPED_TRACE(f[0]);
        EXPECT_LE(f[0].size(), 20u);
        // packed d.mmss inside Slovakia, minutes and seconds below 60
        for (const std::string& packed : {f[1], f[2]}) {
            const double v = num(packed);
            const int minutes = int(std::floor(v * 100 + 1e-6)) % 100;
            const int seconds = int(std::lround(v * 10000)) % 100;
            EXPECT_LT(minutes, 60) << packed;
            EXPECT_LT(seconds, 60) << packed;
        }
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
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(lines[5], "\"obzor\",0,0");
    EXPECT_EQ(splitItems(lines[6]).size(), 3u);
}
