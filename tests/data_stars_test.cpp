// The committed star files: zone index, record layout and the guarantees the
// per-frame reader depends on (every zone ends with a faint record before the
// read bound, brightest first, no real star where the reader's fixed quirks
// act), plus a few well-known stars at their places and magnitudes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "astro/constants.h"

namespace {

constexpr int64_t kReadBound = 1250000;  // last 1-based byte a record may start at
constexpr int kFaintestCode = 201;       // magnitude 10.1, the deepest limit in use

struct StarRecord {
    int raOffset;
    int decOffset;
    int code;
};

struct StarFiles {
    std::vector<int> index;               // 648 entries, i outer, j inner
    std::vector<StarRecord> records[2];   // kat1, kat2
};

std::vector<StarRecord> readRecords(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<StarRecord> out;
    for (size_t at = 0; at + 5 <= bytes.size(); at += 5) {
        auto s16 = [&](size_t k) { return static_cast<int>(static_cast<int16_t>(bytes[k] | (bytes[k + 1] << 8))); };
        out.push_back({s16(at), s16(at + 2), bytes[at + 4]});
    }
    return out;
}

const StarFiles& starFiles() {
    static const StarFiles files = [] {
        StarFiles f;
        const std::string dir = VIZURA_SOURCE_DIR "/dataSk/";
        std::ifstream ic(dir + "ic.dat");
        std::string text((std::istreambuf_iterator<char>(ic)), std::istreambuf_iterator<char>());
        for (char& c : text) {
            if (c == ',') c = ' ';
        }
        std::istringstream numbers(text);
        for (int v; numbers >> v;) f.index.push_back(v);
        f.records[0] = readRecords(dir + "kat1.dat");
        f.records[1] = readRecords(dir + "kat2.dat");
        return f;
    }();
    return files;
}

int entry(int i, int j) { return starFiles().index[static_cast<size_t>(i * 18 + j)]; }

struct Star {
    double raDeg;
    double decDeg;
    double mag;
};

// Every star the map can draw at the deepest limit, decoded as the reader does.
std::vector<Star> readableStars() {
    std::vector<Star> out;
    for (int i = 0; i < 36; ++i) {
        for (int j = 0; j < 18; ++j) {
            const auto& recs = starFiles().records[j <= 8 ? 0 : 1];
            for (int64_t r = entry(i, j); 5 * r - 4 <= kReadBound && r <= static_cast<int64_t>(recs.size()); ++r) {
                const StarRecord& s = recs[static_cast<size_t>(r - 1)];
                if (s.code >= kFaintestCode) break;
                double ra = s.raOffset / 6550.0 + 10 * i + 5;
                double dec = j <= 8 ? s.decOffset / 6550.0 + 10 * j + 5 : -s.decOffset / 6550.0 - 5 - 10 * (j - 9);
                out.push_back({ra, dec, (s.code - 100) / 10.0});
            }
        }
    }
    return out;
}

TEST(StarFiles, ZonesEndWithFaintRecordBeforeNextZoneAndBound) {
    const StarFiles& f = starFiles();
    ASSERT_EQ(f.index.size(), 648u);
    ASSERT_FALSE(f.records[0].empty());
    ASSERT_FALSE(f.records[1].empty());
    for (int file = 0; file < 2; ++file) {
        const auto& recs = f.records[file];
        // Zones in file order, each with the record number where the next begins.
        std::vector<std::pair<int, int>> zones;
        for (int i = 0; i < 36; ++i) {
            for (int j = file == 0 ? 0 : 9; j <= (file == 0 ? 8 : 17); ++j) zones.push_back({i, j});
        }
        for (size_t k = 0; k < zones.size(); ++k) {
            auto [i, j] = zones[k];
            const int64_t first = entry(i, j);
            const int64_t next = k + 1 < zones.size() ? entry(zones[k + 1].first, zones[k + 1].second)
                                                      : static_cast<int64_t>(recs.size()) + 1;
            ASSERT_GE(first, 1) << "zone " << i << "," << j;
            ASSERT_LT(first, next) << "zone " << i << "," << j;
            // Sorted brightest first over the whole zone, fillers included; the
            // first record of 10.1 or fainter is where reading stops.
            int previous = -1;
            int64_t stop = 0;
            for (int64_t r = first; r < next; ++r) {
                const StarRecord& s = recs[static_cast<size_t>(r - 1)];
                ASSERT_GE(s.code, previous) << "not brightest first in zone " << i << "," << j;
                previous = s.code;
                ASSERT_LE(std::abs(s.raOffset), 32750) << "zone " << i << "," << j;
                ASSERT_LE(std::abs(s.decOffset), 32750) << "zone " << i << "," << j;
                if (stop == 0 && s.code >= kFaintestCode) stop = r;
            }
            ASSERT_NE(stop, 0) << "zone " << i << "," << j << " runs into the next zone";
            ASSERT_LE(5 * stop - 4, kReadBound) << "zone " << i << "," << j << " ends past the read bound";
        }
    }
}

TEST(StarFiles, FixedReaderQuirksHitNoRealStar) {
    // The reader forces the magnitude of the first record of a southern zone
    // starting at 23219 or 101626, and never draws northern record 46940.
    for (int i = 0; i < 36; ++i) {
        for (int j = 9; j < 18; ++j) {
            EXPECT_NE(entry(i, j), 23219) << "zone " << i << "," << j;
            EXPECT_NE(entry(i, j), 101626) << "zone " << i << "," << j;
        }
    }
    const auto& north = starFiles().records[0];
    ASSERT_GE(north.size(), 46940u);
    EXPECT_GE(north[46939].code, kFaintestCode) << "record 46940 of kat1.dat is a star";
}

TEST(StarFiles, StarsCoverTheSkyToMagnitude10) {
    std::vector<Star> stars = readableStars();
    int north = 0;
    int bright = 0;
    for (const Star& s : stars) {
        if (s.decDeg >= 0) ++north;
        if (s.mag < 6.05) ++bright;
    }
    // Tycho-2 holds about 400 000 stars to 10.0 and some 5 000 to 6.0.
    EXPECT_GT(north, 170000);
    EXPECT_GT(static_cast<int>(stars.size()) - north, 170000);
    EXPECT_GT(bright, 4500);
    EXPECT_LT(bright, 6000);
}

TEST(StarFiles, KnownStarsAtTheirJ2000PlacesAndMagnitudes) {
    struct Known {
        const char* name;
        double raDeg;
        double decDeg;
        double mag;
    };
    const Known known[] = {
        {"Sirius", 101.287155, -16.716116, -1.46},
        {"Vega", 279.234735, 38.783689, 0.03},
        {"Polaris", 37.954542, 89.264111, 1.98},
        // Stored as two components (0.15 + 3.45) in the source.
        {"Arcturus", 213.915300, 19.182409, -0.05},
        // Stored at an epoch 8 years early in the source (16 arcseconds off).
        {"tau Ceti", 26.017013, -15.937481, 3.50},
    };
    const double deg = DEG_TO_RAD;
    std::vector<Star> stars = readableStars();
    for (const Known& k : known) {
        int found = 0;
        for (const Star& s : stars) {
            double c = std::sin(s.decDeg * deg) * std::sin(k.decDeg * deg) +
                       std::cos(s.decDeg * deg) * std::cos(k.decDeg * deg) * std::cos((s.raDeg - k.raDeg) * deg);
            double sepArcsec = std::acos(std::fmin(1.0, c)) / deg * 3600;
            if (sepArcsec < 2.0) {
                ++found;
                EXPECT_NEAR(s.mag, k.mag, 0.15) << k.name;
            }
        }
        EXPECT_EQ(found, 1) << k.name;
    }
}

}  // namespace
