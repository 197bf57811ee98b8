// The horizon panorama: the photograph of the site's surroundings with its
// sky in the key colour, its mask and skyline made once per photograph, and
// the glyph strip with the readout sprites made from it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "astro/constants.h"
#include "render/render.h"
#include "store/store.h"

namespace {

constexpr int32_t kMaxPanoramaWidth = 4000;
constexpr int32_t kMaxPanoramaHeight = 620;

// A pixel counted from the page's top-left as a ScreenPoint; the page's own
// size is the interface's while it is drawn at a scale.
ScreenPoint fromTopLeft(const Raster& r, int32_t px, int32_t py) {
    return {px - r.width / 2, r.height - 1 - py - r.height / 2};
}

int32_t readInt16(const std::vector<uint8_t>& b, size_t at) {
    return int16_t(uint16_t(b[at] | (b[at + 1] << 8)));
}

// A photograph the profile table and the images can hold: an uncompressed
// 24-bit BMP of at most 4000 x 620 whose pixels are all there.
bool panoramaFits(const std::vector<uint8_t>& b, int32_t& width, int32_t& height) {
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
    width = readInt16(b, 18);
    height = readInt16(b, 22);
    if (width <= 0 || height <= 0 || width > kMaxPanoramaWidth || height > kMaxPanoramaHeight)
        return false;
    const int32_t bits = b[28] | (b[29] << 8);
    if (bits != 24) return false;
    return b.size() >= 54 + size_t(width) * size_t(height) * 3;
}

std::string panoramaPath(const SkyState& s, const char* suffix) {
    return s.dataDir + s.site.panoramaName + suffix;
}

// The mask is made by the program, so it lives with the user's files.
std::string maskPath(const SkyState& s) { return userFileToRead(s, s.site.panoramaName + "c.bmp"); }

// Pasting by runs needs the two pictures of one size, and at most 4000
// columns wide, so that the copies 4000 columns apart never overlap and the
// order of the mask's and the photograph's pastes does not matter.
bool pastedByRuns(const PanoramaPictures& p) {
    return p.photo.width > 0 && p.photo.width <= kMaxPanoramaWidth && p.photo.width == p.mask.width &&
           p.photo.height == p.mask.height && p.photo.pixels.size() == p.mask.pixels.size() &&
           p.rowRuns.size() == size_t(p.photo.height) + 1;
}

// The pixels of the copied runs for one opacity: the mask where the
// photograph is the key colour, else the photograph mixed onto the mask;
// turned red for the night light.
void makeComposite(const PanoramaPictures& p, PanoramaComposite& c, int32_t alpha, bool red) {
    if (c.alpha == alpha && c.red == red) return;
    const size_t w = size_t(p.photo.width);
    if (c.pixels.pixels.size() != p.photo.pixels.size())
        c.pixels = createImage(p.photo.width, p.photo.height);
    for (size_t y = 0; y + 1 < p.rowRuns.size(); ++y)
        for (uint32_t k = p.rowRuns[y]; k < p.rowRuns[y + 1]; ++k) {
            const PanoramaPictures::Run& run = p.runs[k];
            if (run.blend) continue;
            const size_t at = y * w + size_t(run.from), n = size_t(run.to - run.from);
            std::copy_n(&p.mask.pixels[at], n, &c.pixels.pixels[at]);
            blendPixels(&c.pixels.pixels[at], &p.photo.pixels[at], n, alpha);
            if (red) turnRed(&c.pixels.pixels[at], n);
        }
    c.alpha = alpha;
    c.red = red;
}

// One copy of the pictures with its top-left pixel at topLeft, clipped as
// putImage clips: the same pixels as the mask pasted with the key colour
// transparent and then the photograph blended with alpha.
void pasteRuns(Raster& r, const PanoramaPictures& p, const PanoramaComposite& c, ScreenPoint topLeft,
               int32_t alpha) {
    if (r.drawPage < 0 || r.drawPage >= int(r.pages.size()) || r.width <= 0 || r.height <= 0 ||
        r.pages[size_t(r.drawPage)].size() != size_t(r.width) * size_t(r.height))
        return;
    const int64_t left = int64_t(topLeft.x) + r.width / 2;
    const int64_t top = int64_t(r.height) - 1 - (int64_t(topLeft.y) + r.height / 2);
    const int64_t w = p.photo.width;
    const int64_t ix0 = std::max<int64_t>(0, -left), ix1 = std::min<int64_t>(w, r.width - left);
    const int64_t iy0 = std::max<int64_t>(0, -top), iy1 = std::min<int64_t>(p.photo.height, r.height - top);
    if (ix0 >= ix1 || iy0 >= iy1) return;
    Colour* page = r.pages[size_t(r.drawPage)].data();
    for (int64_t iy = iy0; iy < iy1; ++iy) {
        Colour* d = page + (top + iy) * r.width + left;
        const size_t row = size_t(iy * w);
        for (uint32_t k = p.rowRuns[size_t(iy)]; k < p.rowRuns[size_t(iy) + 1]; ++k) {
            const PanoramaPictures::Run& run = p.runs[k];
            const int64_t from = std::max<int64_t>(run.from, ix0), to = std::min<int64_t>(run.to, ix1);
            if (from >= to) continue;
            if (run.blend) {
                blendPixels(d + from, &p.photo.pixels[row + size_t(from)], size_t(to - from), alpha);
                if (r.redInk) turnRed(d + from, size_t(to - from));
            } else
                std::copy_n(&c.pixels.pixels[row + size_t(from)], size_t(to - from), d + from);
        }
    }
}

}  // namespace

void setPanoramaPictures(SkyState& s, Image photo, Image mask) {
    PanoramaPictures& p = s.panorama;
    p = PanoramaPictures{};
    s.drawMemory.panorama = PanoramaComposite{};
    p.photo = std::move(photo);
    p.mask = std::move(mask);
    if (p.photo.width <= 0 || p.photo.width != p.mask.width || p.photo.height != p.mask.height ||
        p.photo.pixels.size() != p.mask.pixels.size() ||
        p.photo.pixels.size() != size_t(p.photo.width) * size_t(p.photo.height))
        return;
    const size_t w = size_t(p.photo.width);
    p.rowRuns.push_back(0);
    for (size_t y = 0; y < size_t(p.photo.height); ++y) {
        const Colour* photoRow = &p.photo.pixels[y * w];
        const Colour* maskRow = &p.mask.pixels[y * w];
        // 0: the sky shows through, 1: copied, 2: blended onto the sky.
        auto kind = [&](size_t x) {
            if (maskRow[x] != TRANSPARENT) return 1;
            return photoRow[x] == TRANSPARENT ? 0 : 2;
        };
        for (size_t x = 0; x < w;) {
            const int k = kind(x);
            size_t end = x + 1;
            while (end < w && kind(end) == k) ++end;
            if (k != 0) p.runs.push_back({int32_t(x), int32_t(end), k == 2});
            x = end;
        }
        p.rowRuns.push_back(uint32_t(p.runs.size()));
    }
}

void loadPictures(SkyState& s) {
    s.glyphStrip = createImage(200, 12);
    setPanoramaPictures(s, Image{}, Image{});
    Image strip;
    if (loadBmp(s.dataDir + "grabc.bmp", strip)) s.glyphStrip = strip;

    if (!isPlainFileBase(s.site.panoramaName)) return;
    // The two pictures' first bytes (the file's size among them) tell a mask
    // made from this photograph, without reading the two 7 MB files for it.
    const std::vector<uint8_t> photoHead = readFileHead(panoramaPath(s, ".bmp"), 5);
    const std::vector<uint8_t> maskHead = readFileHead(maskPath(s), 5);
    // A mask made now is used as made, whether or not it could be stored.
    std::string madeMask;
    if (photoHead != maskHead) madeMask = makePanoramaMask(s);

    if (s.flags.brightSky) {
        const std::vector<uint8_t> photo = readFileBytes(panoramaPath(s, ".bmp"));
        int32_t w = 0, h = 0;
        if (!panoramaFits(photo, w, h)) return;
        Image image, mask;
        const bool maskRead = madeMask.empty()
                                  ? loadBmp(maskPath(s), mask)
                                  : decodeBmp(reinterpret_cast<const uint8_t*>(madeMask.data()), madeMask.size(), mask);
        if (decodeBmp(photo.data(), photo.size(), image) && maskRead && mask.width == image.width &&
            mask.height == image.height) {
            setPanoramaPictures(s, std::move(image), std::move(mask));
        }
    }
}

std::string makePanoramaMask(SkyState& s) {
    const std::vector<uint8_t> photo = readFileBytes(panoramaPath(s, ".bmp"));
    int32_t w = 0, h = 0;
    if (!isPlainFileBase(s.site.panoramaName) || !panoramaFits(photo, w, h)) return {};

    const Colour amber = rgb(255, 200, 0);
    setTextColour(s.raster, amber);
    // The banner and its bar, a step per ten rows, appear only when the
    // making has lasted progressDelayMs, with the steps already made.
    const auto started = std::chrono::steady_clock::now();
    const auto due = [&] {
        return std::chrono::steady_clock::now() - started >= std::chrono::milliseconds(s.platform.progressDelayMs);
    };
    const auto step = [&](int32_t r) {
        fillBox(s.raster, fromTopLeft(s.raster, r + 60, 149), fromTopLeft(s.raster, r + 66, 155), rgb(0, 200, 250));
    };
    bool shown = false;
    const auto showBanner = [&](int32_t rowsDone) {
        printAt(s.raster, 10, 10, " Pri prvom spusteni sa vytvara maska obrazu obzoru ");
        drawBox(s.raster, fromTopLeft(s.raster, 64, 145), fromTopLeft(s.raster, h + 70, 159), amber);
        for (int32_t r = 10; r <= rowsDone; r += 10) step(r);
        presentShownPage(s.platform, s.raster);
        shown = true;
    };
    if (due()) showBanner(0);

    std::string mask(photo.begin(), photo.begin() + 54);
    mask.resize(54 + size_t(w) * size_t(h) * 3);
    size_t at = 54;
    for (int32_t r = 1; r <= h; ++r) {  // rows from the bottom, as stored
        if (r % 10 == 0) {
            if (shown) {
                step(r);
                if (r % 100 == 0) presentShownPage(s.platform, s.raster);
            } else if (due()) {
                showBanner(r);
            }
        }
        for (int32_t c = 1; c <= w; ++c, at += 3) {
            const uint8_t blue = photo[at], green = photo[at + 1], red = photo[at + 2];
            const bool sky = red == 255 && green == 0 && blue == 255;
            if (!sky) s.site.horizonProfile[size_t(c)] = {c, r - h};
            mask[at] = char(sky ? 255 : 0);
            mask[at + 1] = 0;
            mask[at + 2] = char(sky ? 255 : 0);
        }
    }
    s.site.horizonProfile[0] = s.site.horizonProfile[4000];
    // A mask that cannot be stored serves this run and is made again at the
    // next start: the profile is written only beside a stored mask.
    const std::string maskName = s.site.panoramaName + "c.bmp";
    std::string maskFile;
    if (!userFileToWrite(s, maskName, FileRole::Derived, maskFile)) return mask;
    if (!writeFileAtomic(maskFile, mask)) {
        reportWriteFailure(s, maskFile, maskName);
        return mask;
    }
    writeHorizonProfile(s);
    return mask;
}

// The photograph fades with the Sun's altitude from full light at sunset to
// its darkest (1/16) at -12 degrees, the end of nautical twilight: by then
// the sky is deep blue and a lit meadow under it would look wrong.
int32_t panoramaOpacity(float sunAltitudeDeg) {
    if (sunAltitudeDeg > 0) return 255;
    const long fade = std::max(std::lround(20.0f * sunAltitudeDeg), -240L);
    return int32_t(std::min(256L + fade, 255L));
}

void pastePanorama(const SkyState& s, Raster& r, DrawMemory& m) {
    const PanoramaPictures& p = s.panorama;
    if (p.photo.width == 0 || p.mask.width == 0) return;
    const float twoPi = float(2 * PI_10);
    float a = s.view.viewAzimuth - 70.0f * DEG_TO_RAD_F;
    if (a < 0) a += twoPi;
    if (a > twoPi) a -= twoPi;
    const int32_t x0 = int32_t(std::lround(-720.0f - a * s.view.viewScale)) +
                       s.site.horizonShiftRight + s.view.originX;
    const int32_t y0 = s.site.horizonShiftUp;
    const int32_t alpha = panoramaOpacity(skyLightAltitudeDeg(s));
    if (pastedByRuns(p)) {
        makeComposite(p, m.panorama, alpha, r.redInk);
        for (int32_t dx : {0, -4000, 4000}) pasteRuns(r, p, m.panorama, {x0 + dx, y0}, alpha);
        return;
    }
    for (int32_t dx : {0, -4000, 4000})
        putImage(r, p.mask, {x0 + dx, y0}, PutMode::Transparent);
    for (int32_t dx : {0, -4000, 4000})
        putImage(r, p.photo, {x0 + dx, y0}, PutMode::Blend, alpha);
}

void pasteGlyphStrip(const SkyState& s, Raster& r) {
    putImage(r, s.glyphStrip, fromTopLeft(r, 1, 1), PutMode::Opaque);
}

void prepareReadoutSprites(SkyState& s) {
    pasteGlyphStrip(s, s.raster);
    const int32_t glyphs[6] = {0, 1, 4, 5, 11, 21};
    const Image& strip = s.glyphStrip;
    for (int32_t n = 1; n <= 5; ++n) {
        fillBox(s.raster, fromTopLeft(s.raster, 0, 42), fromTopLeft(s.raster, 8, 55), TRANSPARENT);
        const Colour ink = n <= 3 ? rgb(150, 150, 150) : rgb(255, 200, 0);
        for (int32_t j = 1; j <= 8; ++j)
            for (int32_t i = 1; i <= 12; ++i) {
                const int32_t sx = 8 * (glyphs[n] - 1) + j - 1, sy = i - 1;
                if (sx >= strip.width || sy >= strip.height) continue;
                const Colour p = strip.pixels[size_t(sy) * size_t(strip.width) + size_t(sx)];
                if (((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255) == 303)
                    setPixel(s.raster, fromTopLeft(s.raster, j, 42 + i), ink);
            }
        copyToImage(s.raster, fromTopLeft(s.raster, 0, 42), fromTopLeft(s.raster, 8, 55),
                    s.readoutSprites[size_t(n)]);
    }
}

ScreenPoint fromScreenTopLeft(const SkyState& s, int32_t px, int32_t py) {
    return {px - s.screenWidth / 2, s.screenHeight - 1 - py - s.screenHeight / 2};
}
