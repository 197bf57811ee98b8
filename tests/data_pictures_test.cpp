// The committed pictures: BMP layout the loaders rely on, the panorama's key
// colour and horizon, the glyph strip's ink, and the orientation of the two
// Moon pictures (the disc drawing puts column 1250 at the sub-Earth point,
// north up, east limb right).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> bytes;

    // Pixel (x, y), y counted from the top; red, green, blue.
    const unsigned char* at(int x, int y) const {
        return &bytes[54 + 3 * (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x))];
    }
    int red(int x, int y) const { return at(x, y)[2]; }
    int green(int x, int y) const { return at(x, y)[1]; }
    int blue(int x, int y) const { return at(x, y)[0]; }
    bool isSky(int x, int y) const { return red(x, y) == 255 && green(x, y) == 0 && blue(x, y) == 255; }
};

uint32_t u32(const std::vector<unsigned char>& b, size_t k) {
    return b[k] | (b[k + 1] << 8) | (b[k + 2] << 16) | (static_cast<uint32_t>(b[k + 3]) << 24);
}

const Picture& load(const std::string& name) {
    static std::vector<std::pair<std::string, Picture>> cache;
    for (auto& [n, p] : cache) {
        if (n == name) return p;
    }
    Picture p;
    std::ifstream in(VIZURA_SOURCE_DIR "/dataSk/" + name, std::ios::binary);
    p.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (p.bytes.size() >= 54) {
        p.width = static_cast<int32_t>(u32(p.bytes, 18));
        p.height = static_cast<int32_t>(u32(p.bytes, 22));
    }
    cache.emplace_back(name, std::move(p));
    return cache.back().second;
}

TEST(DataPictures, HeadersMatchTheFixedLayouts) {
    // The loaders read the pixels from offset 54 with no row padding, so the
    // file must be exactly header plus 3 bytes per pixel.
    struct Case {
        const char* name;
        int width, height;
    };
    for (const Case& c : {Case{"grabc.bmp", 200, 12}, Case{"obzor.bmp", 4000, 620},
                          Case{"mesiac1.bmp", 2500, 1250}, Case{"mesiac2.bmp", 2500, 1250}}) {
        SCOPED_TRACE(c.name);
        const Picture& p = load(c.name);
        const size_t size = 54 + 3 * static_cast<size_t>(c.width) * static_cast<size_t>(c.height);
        ASSERT_EQ(p.bytes.size(), size);
        EXPECT_EQ(p.bytes[0], 'B');
        EXPECT_EQ(p.bytes[1], 'M');
        EXPECT_EQ(u32(p.bytes, 2), size);
        EXPECT_EQ(u32(p.bytes, 10), 54u);           // pixel data offset
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);              // positive: bottom row first
        EXPECT_EQ(p.bytes[28] | (p.bytes[29] << 8), 24);
        EXPECT_EQ(u32(p.bytes, 30), 0u);            // uncompressed
    }
}

TEST(DataPictures, PanoramaSkyIsExactKeyColourAndMeetsTheHorizon) {
    const Picture& p = load("obzor.bmp");
    ASSERT_EQ(p.bytes.size(), 54u + 3u * 4000u * 620u);
    // No fringe: a pixel is either exactly FF00FF or clearly not magenta, so
    // the mask made from it has no stray ground specks in the sky.
    int fringe = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const int d = (255 - p.red(x, y)) + p.green(x, y) + (255 - p.blue(x, y));
            if (d > 0 && d < 60) ++fringe;
        }
    }
    EXPECT_EQ(fringe, 0);
    // Every column: sky at the top, ground at the bottom edge, and its
    // skyline at or above row 330 (altitude 0) so the ground reaches the
    // horizon line drawn at y = -330.
    for (int x = 0; x < p.width; ++x) {
        int top = 0;
        while (top < p.height && p.isSky(x, top)) ++top;
        ASSERT_TRUE(p.isSky(x, 0)) << "column " << x;
        ASSERT_FALSE(p.isSky(x, p.height - 1)) << "column " << x;
        ASSERT_LE(top, 330) << "column " << x;
        ASSERT_GE(top, 60) << "column " << x;
    }
    // Rows 0..100 are open sky everywhere (the landscape is low).
    for (int x : {0, 1000, 2000, 2500, 3999}) {
        for (int y = 0; y <= 100; ++y) ASSERT_TRUE(p.isSky(x, y)) << x << "," << y;
    }
}

TEST(DataPictures, GlyphStripHasDistinctInkedGlyphs) {
    const Picture& p = load("grabc.bmp");
    ASSERT_EQ(p.width, 200);
    std::set<std::vector<bool>> shapes;
    for (int g = 1; g <= 25; ++g) {
        std::vector<bool> ink;
        int count = 0;
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 8; ++x) {
                const int sx = 8 * (g - 1) + x;
                const bool on = p.red(sx, y) + p.green(sx, y) + p.blue(sx, y) == 303;
                ink.push_back(on);
                count += on;
            }
        }
        EXPECT_GE(count, 6) << "glyph " << g;
        EXPECT_TRUE(shapes.insert(ink).second) << "glyph " << g << " repeats another";
    }
}

// Mean red + green + blue over a 2-degree box around a selenographic place.
double brightness(const Picture& p, double lonDeg, double latDeg) {
    const double step = 360.0 / 2500;
    const int cx = static_cast<int>(std::lround(lonDeg / step)) + 1250;
    const int cy = 625 - static_cast<int>(std::lround(latDeg / step));
    double sum = 0;
    int n = 0;
    for (int dy = -7; dy <= 7; ++dy) {
        for (int dx = -7; dx <= 7; ++dx) {
            const int x = (cx + dx + 2500) % 2500;
            sum += p.red(x, cy + dy) + p.green(x, cy + dy) + p.blue(x, cy + dy);
            ++n;
        }
    }
    return sum / n;
}

TEST(DataPictures, MoonPicturesShowMareCrisiumEastOfCentre) {
    // Mare Crisium (59E, 16N) is a dark oval ringed by highlands. A picture
    // mirrored east-west puts Oceanus Procellarum there (dark all round), one
    // turned upside down or shifted in longitude loses the dark centre. The
    // map is probed above its label.
    struct Case {
        const char* name;
        double centreLat;
    };
    for (const Case& c : {Case{"mesiac1.bmp", 16.2}, Case{"mesiac2.bmp", 23.0}}) {
        SCOPED_TRACE(c.name);
        const Picture& p = load(c.name);
        ASSERT_EQ(p.bytes.size(), 54u + 3u * 2500u * 1250u);
        const double centre = brightness(p, 59.1, c.centreLat);
        for (auto [lon, lat] : {std::pair{44.0, 16.2}, {74.0, 16.2}, {59.1, 28.5}, {59.1, 5.2}}) {
            EXPECT_LT(centre, 0.8 * brightness(p, lon, lat)) << lon << "E " << lat << "N";
        }
    }
}

TEST(DataPictures, PanoramaNoteIsPlainText) {
    // The help screen sends the user to this file; it is read in any editor.
    std::ifstream in(VIZURA_SOURCE_DIR "/dataSk/Citaj_ma.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(text.size(), 500u);
    for (unsigned char ch : text) {
        ASSERT_TRUE(ch == '\r' || ch == '\n' || (ch >= 32 && ch < 127)) << int(ch);
    }
    EXPECT_NE(text.find("FF00FF"), std::string::npos);
    EXPECT_NE(text.find("udaje.dat"), std::string::npos);
}

}  // namespace
