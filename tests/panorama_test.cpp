// The horizon panorama: mask and skyline made from the photograph, its fading
// with the Sun, its place against the sky, and pictures that do not fit.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "astro/constants.h"
#include "render/render.h"
#include "tests/batch_helpers.h"

namespace {

struct PanoramaFixture {
    std::string dir = tempPath("panorama") + "/";
    std::unique_ptr<SkyState> state = std::make_unique<SkyState>();
    PanoramaFixture() {
        std::filesystem::create_directories(dir);
        SkyState& s = *state;
        s.dataDir = dir;
        s.site.panoramaName = "test";
        openRaster(s.raster, 640, 480);
        selectDrawPage(s.raster, 1);
    }
    ~PanoramaFixture() { std::filesystem::remove_all(dir); }
};

Colour pixelAt(const Image& img, int x, int y) { return img.pixels[size_t(y) * size_t(img.width) + size_t(x)]; }

}  // namespace

TEST(Panorama, MaskAndSkylineFollowTheExactKeyColour) {
    PanoramaFixture f;
    SkyState& s = *f.state;
    // 4 columns x 3 rows (top row first): column 0 all sky, column 1 ground
    // only in the bottom row, column 2 an almost-magenta pixel at the top,
    // column 3 ground everywhere.
    Image photo = createImage(4, 3, TRANSPARENT);
    photo.pixels[2 * 4 + 1] = 0x203040;
    photo.pixels[0 * 4 + 2] = rgb(255, 0, 254);
    for (int y = 0; y < 3; ++y) photo.pixels[size_t(y) * 4 + 3] = 0x102030;
    ASSERT_TRUE(saveBmp(f.dir + "test.bmp", photo));
    s.site.horizonProfile[1] = {77, -5};  // an all-sky column keeps what l.dat said
    loadPictures(s);

    EXPECT_EQ(s.site.horizonProfile[1], (std::array<int32_t, 2>{77, -5}));
    EXPECT_EQ(s.site.horizonProfile[2], (std::array<int32_t, 2>{2, -2}));
    EXPECT_EQ(s.site.horizonProfile[3], (std::array<int32_t, 2>{3, 0}));
    EXPECT_EQ(s.site.horizonProfile[4], (std::array<int32_t, 2>{4, 0}));
    Image mask;
    ASSERT_TRUE(loadBmp(f.dir + "testc.bmp", mask));
    ASSERT_EQ(mask.width, 4);
    EXPECT_EQ(pixelAt(mask, 0, 0), TRANSPARENT);
    EXPECT_EQ(pixelAt(mask, 1, 2), 0u);
    EXPECT_EQ(pixelAt(mask, 2, 0), 0u);  // (255,0,254) is ground
    EXPECT_EQ(pixelAt(mask, 3, 1), 0u);
    EXPECT_EQ(s.panorama.photo.width, 4);  // loaded with its mask
    EXPECT_TRUE(std::filesystem::exists(f.dir + "testl.dat"));

    // The next start finds the mask matching and leaves the profile alone.
    s.site.horizonProfile[2] = {9, 9};
    loadPictures(s);
    EXPECT_EQ(s.site.horizonProfile[2], (std::array<int32_t, 2>{9, 9}));
}

// The mask's banner and progress bar are drawn for a making that lasts
// (here at once, the delay set to 0), not for one over before it could be
// read: then the page keeps the picture it had.
TEST(Panorama, MaskBannerOnlyForALongWait) {
    for (const bool slow : {false, true}) {
        PanoramaFixture f;
        SkyState& s = *f.state;
        ASSERT_TRUE(saveBmp(f.dir + "test.bmp", createImage(4, 3, 0x203040)));
        if (slow) s.platform.progressDelayMs = 0;
        clearPage(s.raster, 0x000080);
        const Page before = s.raster.pages[size_t(s.raster.drawPage)];
        EXPECT_FALSE(makePanoramaMask(s).empty());
        EXPECT_EQ(s.raster.pages[size_t(s.raster.drawPage)] != before, slow) << (slow ? "slow" : "quick");
    }
}

TEST(Panorama, OpacityFollowsTheSun) {
    struct Case { float altitude; int opacity; };
    for (const Case& c : {Case{0.1f, 255}, Case{0.0f, 255}, Case{-5.0f, 156}, Case{-12.0f, 16},
                          Case{-10.7f, 42}, Case{-30.0f, 16}, Case{-1.0f, 236}})
        EXPECT_EQ(panoramaOpacity(c.altitude), c.opacity) << c.altitude;
}

TEST(Panorama, LeftEdgeAtSeventyDegreesAzimuth) {
    PanoramaFixture f;
    SkyState& s = *f.state;
    openRaster(s.raster, 2000, 1000);
    selectDrawPage(s.raster, 1);
    setPanoramaPictures(s, createImage(10, 5, rgb(200, 0, 0)), createImage(10, 5, 0));
    s.view.viewAzimuth = 70.0f * DEG_TO_RAD_F;
    s.view.viewScale = 636.6f;
    s.view.originX = 0;
    s.site.horizonShiftRight = 3;
    s.site.horizonShiftUp = 0;
    s.sunAltitudeDeg = 10;
    clearPage(s.raster, 0x000080);
    pastePanorama(s, s.raster, s.drawMemory);
    EXPECT_EQ(getPixel(s.raster, {-717, 0}), rgb(200, 0, 0));
    EXPECT_EQ(getPixel(s.raster, {-708, -4}), rgb(200, 0, 0));
    EXPECT_EQ(getPixel(s.raster, {-718, 0}), 0x000080u);
    EXPECT_EQ(getPixel(s.raster, {-707, 0}), 0x000080u);
}

// The paste works from runs made once per picture; what it leaves must be
// what pasting the mask (key colour transparent) and then blending the
// photograph gives, whatever lies beneath, including a mask that does not
// match its photograph, the copies 4000 columns to either side and a second
// opacity after the first.
TEST(Panorama, PasteMatchesMaskThenBlendedPhotograph) {
    PanoramaFixture f;
    SkyState& s = *f.state;
    const int32_t w = 4000, h = 6;
    Image photo = createImage(w, h, TRANSPARENT), mask = createImage(w, h, TRANSPARENT);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const int32_t k = (x * 7 + y * 3) % 11;
            if (k < 4) continue;                                  // sky in both
            if (k < 6) { mask.pixels[i] = 0; continue; }          // mask only
            photo.pixels[i] = rgb(40 * y, (x * 13) & 255, 200);   // photograph ...
            if (k < 9) mask.pixels[i] = k == 8 ? 0x102030 : 0;    // ... over the mask
        }                                                         // ... or over the sky
    setPanoramaPictures(s, photo, mask);
    s.view.viewAzimuth = 70.0f * DEG_TO_RAD_F;  // the picture's left edge 720 pixels left of the origin
    s.view.viewScale = 636.6f;
    s.site.horizonShiftRight = 0;
    s.site.horizonShiftUp = 3;
    for (float sun : {-30.0f, 10.0f, -2.0f}) {
        for (int32_t origin : {0, -3500}) {  // one copy on the screen; two, meeting at the seam
            s.view.originX = origin;
            s.sunAltitudeDeg = sun;
            for (int32_t i = 0; i < 640 * 480; ++i)
                s.raster.pages[1][size_t(i)] = rgb(i & 255, (i >> 8) & 255, 77);
            Raster expected = s.raster;
            pastePanorama(s, s.raster, s.drawMemory);
            for (int32_t dx : {0, -4000, 4000})
                putImage(expected, mask, {origin - 720 + dx, 3}, PutMode::Transparent);
            for (int32_t dx : {0, -4000, 4000})
                putImage(expected, photo, {origin - 720 + dx, 3}, PutMode::Blend, panoramaOpacity(sun));
            EXPECT_TRUE(s.raster.pages[1] == expected.pages[1]) << sun << " " << origin;
        }
    }
}

TEST(Panorama, PicturesThatDoNotFitAreRefused) {
    PanoramaFixture f;
    SkyState& s = *f.state;
    ASSERT_TRUE(saveBmp(f.dir + "wide.bmp", createImage(4001, 2, 0x101010)));
    s.site.panoramaName = "wide";
    loadPictures(s);
    EXPECT_FALSE(std::filesystem::exists(f.dir + "widec.bmp"));
    EXPECT_EQ(s.panorama.photo.width, 0);
    // A name reaching outside the data folder is not followed.
    std::filesystem::create_directories(f.dir + "sub");
    ASSERT_TRUE(saveBmp(f.dir + "sub/p.bmp", createImage(4, 2, 0x101010)));
    s.site.panoramaName = "sub/p";
    loadPictures(s);
    EXPECT_FALSE(std::filesystem::exists(f.dir + "sub/pc.bmp"));
    // A truncated header is no picture.
    { std::ofstream(f.dir + "cut.bmp", std::ios::binary) << "BM\x10\x00\x00"; }
    s.site.panoramaName = "cut";
    loadPictures(s);
    EXPECT_FALSE(std::filesystem::exists(f.dir + "cutc.bmp"));
}

// Installed data and a cache folder that cannot be made (a file stands in its
// way): the mask made in memory serves this run, and the message names the
// folder and the real cause.
TEST(Panorama, AMaskThatCannotBeStoredIsStillUsed) {
    PanoramaFixture f;
    SkyState& s = *f.state;
    ASSERT_TRUE(saveBmp(f.dir + "test.bmp", createImage(4, 3, 0x203040)));
    { std::ofstream(f.dir + "home", std::ios::binary) << "a file"; }
    s.cacheDir = f.dir + "home/.cache/vizura/";
    testing::internal::CaptureStderr();
    loadPictures(s);
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(s.panorama.photo.width, 4);
    EXPECT_EQ(s.panorama.mask.width, 4);
    EXPECT_EQ(s.site.horizonProfile[2], (std::array<int32_t, 2>{2, 0}));
    EXPECT_EQ(s.status.subject, "testc.bmp");
    EXPECT_NE(err.find("cannot make the folder " + f.dir + "home for testc.bmp: Not a directory"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(f.dir + "testc.bmp"));
}
