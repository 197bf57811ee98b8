// Images on the raster (copy, put with its three modes), the 24-bit BMP
// reader against malformed files, and the PNG snapshot.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/platform.h"
#include "platform/raster.h"
#include "tests/platform_helpers.h"

namespace {

std::string tempFile(const std::string& name) {
    return "/tmp/vizura-platform-" + std::to_string(getpid()) + "-" + name;
}

// A valid 5 x 3 BMP (rows padded from 15 to 16 bytes) with distinct pixels.
Image sampleImage() {
    Image img = createImage(5, 3);
    for (int i = 0; i < 15; ++i) img.pixels[size_t(i)] = rgb(10 * i, 255 - 7 * i, 3 * i + 1);
    return img;
}

std::vector<uint8_t> sampleBmp() {
    const std::string path = tempFile("sample.bmp");
    EXPECT_TRUE(saveBmp(path, sampleImage()));
    std::vector<uint8_t> bytes = readFileBytes(path);
    std::remove(path.c_str());
    return bytes;
}

}  // namespace

TEST(ImagePut, BlendMixesEachChannelWithTheConstantOpacity) {
    // d + (alpha + 1) * (s - d) / 256 per channel, the division truncating.
    struct Case { int d, s, alpha, want; };
    const Case cases[] = {
        {0x10, 0xF0, 127, 0x80}, {200, 100, 127, 150}, {100, 201, 63, 125}, {201, 100, 63, 176},
        {0, 255, 0, 0},          {255, 0, 0, 255},     {37, 211, 255, 211}, {211, 37, 255, 37},
    };
    for (const Case& c : cases) {
        Raster r;
        openRaster(r, 2, 2);
        // the same case in all three channels, each at a different position
        clearPage(r, rgb(c.d, c.d, c.d));
        putImage(r, createImage(1, 1, rgb(c.s, c.s, c.s)), {-1, 0}, PutMode::Blend, c.alpha);
        EXPECT_EQ(px(r, 0, 0), rgb(c.want, c.want, c.want)) << c.d << " " << c.s << " " << c.alpha;
        EXPECT_EQ(px(r, 1, 0), rgb(c.d, c.d, c.d));
    }
    // Channels are independent.
    Raster r;
    openRaster(r, 2, 2);
    clearPage(r, rgb(200, 0x10, 201));
    putImage(r, createImage(1, 1, rgb(100, 0xF0, 100)), {-1, 0}, PutMode::Blend, 127);
    EXPECT_EQ(px(r, 0, 0), rgb(150, 0x80, 151));
}

TEST(ImagePut, TransparentColourIsSkippedExceptWhenOpaque) {
    Image img = createImage(3, 1, 0x00FF00);
    img.pixels[1] = TRANSPARENT;
    img.pixels[2] = rgb(254, 0, 255);  // almost the key colour: drawn
    for (PutMode mode : {PutMode::Opaque, PutMode::Transparent, PutMode::Blend}) {
        Raster r;
        openRaster(r, 4, 2);
        clearPage(r, 0x333333);
        putImage(r, img, {-2, 0}, mode, 255);
        EXPECT_EQ(px(r, 0, 0), 0x00FF00u);
        EXPECT_EQ(px(r, 1, 0), mode == PutMode::Opaque ? TRANSPARENT : 0x333333u);
        EXPECT_EQ(px(r, 2, 0), rgb(254, 0, 255));
        EXPECT_EQ(px(r, 3, 0), 0x333333u);
    }
}

TEST(ImagePut, TopLeftAtThePointAndClippedAtEveryEdge) {
    const Image img = sampleImage();
    Raster r;
    openRaster(r, 6, 4);
    // The image's top-left pixel at ScreenPoint (-5, 2), which is pixel
    // (-2, -1): two columns and one row hang off the top-left corner.
    putImage(r, img, {-5, 2}, PutMode::Opaque);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            const int ix = x + 2, iy = y + 1;
            const Colour want = (ix < 5 && iy < 3) ? img.pixels[size_t(iy * 5 + ix)] : 0u;
            EXPECT_EQ(px(r, x, y), want) << x << "," << y;
        }
    // Far away or empty images do nothing.
    clearPage(r);
    putImage(r, img, HIDDEN_POINT, PutMode::Blend, 100);
    putImage(r, Image{}, {0, 0});
    EXPECT_EQ(countColour(r, 0), 24);
}

// Wide rows are put several pixels at a time: every pixel of a 37-pixel row,
// clipped at both ends, still gets the one-pixel rule, transparent ones
// skipped, for channels far above and below the page's.
TEST(ImagePut, WideRowsFollowThePixelRule) {
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFFFF; };
    Image img = createImage(37, 3);
    for (Colour& p : img.pixels) p = next() % 7 == 0 ? TRANSPARENT : Colour(next());
    for (int alpha : {0, 16, 127, 200, 255})
        for (PutMode mode : {PutMode::Transparent, PutMode::Blend}) {
            Raster r;
            openRaster(r, 33, 3);
            for (Colour& p : r.pages[1]) p = next();
            const Page before = r.pages[1];
            putImage(r, img, {-18, 1}, mode, alpha);  // image columns 2..34 on the page
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 33; ++x) {
                    const Colour s = img.pixels[size_t(y * 37 + x + 2)], d = before[size_t(y * 33 + x)];
                    Colour want = s == TRANSPARENT ? d : s;
                    if (mode == PutMode::Blend && s != TRANSPARENT) {
                        want = 0;
                        for (int shift : {16, 8, 0}) {
                            const int dc = int((d >> shift) & 255), sc = int((s >> shift) & 255);
                            want |= Colour(dc + (alpha + 1) * (sc - dc) / 256) << shift;
                        }
                    }
                    EXPECT_EQ(r.pages[1][size_t(y * 33 + x)], want) << alpha << " " << x << "," << y;
                }
        }
}

TEST(ImageCopy, CornersInAnyOrderInclusiveAndBlackOffScreen) {
    Raster r;
    openRaster(r, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) r.pages[1][size_t(y * 4 + x)] = Colour(10 * y + x + 1);
    Image img;
    copyToImage(r, {1, -2}, {-1, 0}, img);  // columns 1..3, rows 1..3
    ASSERT_EQ(img.width, 3);
    ASSERT_EQ(img.height, 3);
    EXPECT_EQ(img.pixels[0], Colour(12));
    EXPECT_EQ(img.pixels[8], Colour(34));
    copyToImage(r, {1, 0}, {3, 3}, img);  // reaches past the right and top edges
    ASSERT_EQ(img.width, 3);
    ASSERT_EQ(img.height, 4);
    EXPECT_EQ(img.pixels[0], 0u);
    EXPECT_EQ(img.pixels[3 * 3 + 0], Colour(14));  // bottom-left of the copy: column 3, row 1
    EXPECT_EQ(img.pixels[3 * 3 + 1], 0u);
    // Round trip: putting the copy back where it came from changes nothing.
    const Page before = r.pages[1];
    copyToImage(r, {-2, 1}, {0, -1}, img);
    putImage(r, img, {-2, 1});
    EXPECT_EQ(r.pages[1], before);
}

TEST(Bmp, WriteAndReadBackWithRowPadding) {
    const std::vector<uint8_t> bytes = sampleBmp();
    ASSERT_EQ(bytes.size(), 54u + 16 * 3);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[18], 5);
    EXPECT_EQ(bytes[22], 3);
    EXPECT_EQ(bytes[28], 24);
    // Bottom row first, blue-green-red.
    const Colour first = sampleImage().pixels[10];
    EXPECT_EQ(bytes[54], first & 255);
    EXPECT_EQ(bytes[56], first >> 16);
    Image back;
    ASSERT_TRUE(decodeBmp(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.pixels, sampleImage().pixels);
}

TEST(Bmp, MalformedFilesAreRefusedWithoutTouchingTheImage) {
    const std::vector<uint8_t> good = sampleBmp();
    struct Case { const char* what; size_t at; uint32_t value; int bytes; };
    const Case cases[] = {
        {"not BM", 0, 'C' | ('M' << 8), 2},
        {"zero width", 18, 0, 4},
        {"negative width", 18, uint32_t(-5), 4},
        {"zero height", 22, 0, 4},
        {"negative height", 22, uint32_t(-3), 4},
        {"huge width", 18, 100000, 4},
        {"huge height", 22, 0x7FFFFFFF, 4},
        {"32 bits a pixel", 28, 32, 2},
        {"compressed", 30, 1, 4},
        {"short info header", 14, 12, 4},
        {"offset inside the header", 10, 20, 4},
        {"offset past the end", 10, 200, 4},
        {"offset far away", 10, 0xFFFFFFF0u, 4},
        {"more rows than the file holds", 18, 6, 4},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        for (int i = 0; i < c.bytes; ++i) bad[c.at + size_t(i)] = uint8_t(c.value >> (8 * i));
        Image img = createImage(2, 2, 0xABCDEF);
        EXPECT_FALSE(decodeBmp(bad.data(), bad.size(), img)) << c.what;
        EXPECT_EQ(img.width, 2) << c.what;
        EXPECT_EQ(img.pixels[0], 0xABCDEFu) << c.what;
    }
    // Every truncation that cuts into the header or the pixels is refused;
    // only the last row's padding byte may be missing.
    for (size_t n = 0; n + 1 < good.size(); ++n) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + long(n));
        Image img;
        EXPECT_FALSE(decodeBmp(cut.data(), cut.size(), img)) << n;
    }
    // A missing file too, leaving a prepared picture as it was.
    Image img = createImage(3, 3, 7);
    EXPECT_FALSE(loadBmp(tempFile("missing.bmp"), img));
    EXPECT_EQ(img.pixels, createImage(3, 3, 7).pixels);
}

TEST(Png, ShownPageIsWrittenAndReadsBack) {
    Raster r;
    openRaster(r, 7, 5);
    selectDrawPage(r, 2);
    clearPage(r, 0x102030);  // not the shown page
    selectDrawPage(r, 1);
    clearPage(r, 0x405060);
    setPixel(r, {-3, 2}, 0xFF8001);
    const std::string path = tempFile("shot.png");
    ASSERT_TRUE(saveShownPagePng(r, path));
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgbBytes(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgbBytes.data(), 0, nullptr));
    EXPECT_EQ(image.width, 7u);
    EXPECT_EQ(image.height, 5u);
    EXPECT_EQ(rgbBytes[0], 0xFF);
    EXPECT_EQ(rgbBytes[1], 0x80);
    EXPECT_EQ(rgbBytes[2], 0x01);
    EXPECT_EQ(rgbBytes[3], 0x40);
    std::remove(path.c_str());
    EXPECT_FALSE(saveShownPagePng(r, tempFile("no-such-folder") + "/shot.png"));
}
