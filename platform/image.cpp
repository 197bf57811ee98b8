// Images: creating, copying from and putting onto the drawing page, 24-bit
// BMP reading and writing.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/raster.h"

namespace {

using i64 = int64_t;

// Largest image we agree to hold: far above any picture of the program
// (4000 x 620 panoramas, 2500 x 1250 Moon maps), far below exhausting memory.
constexpr i64 MAX_IMAGE_PIXELS = i64(1) << 26;
constexpr i64 MAX_BMP_SIDE = 32767;  // the sizes are 16-bit values in the format

bool drawPageReady(const Raster& r) {
    return r.drawPage >= 0 && r.drawPage < int(r.pages.size()) && r.width > 0 && r.height > 0 &&
           r.pages[size_t(r.drawPage)].size() == size_t(r.width) * size_t(r.height);
}

uint32_t readU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t readU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

void putU32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 255));
}
void putU16(std::string& s, uint16_t v) {
    s.push_back(char(v & 255));
    s.push_back(char(v >> 8));
}

inline Colour blendChannel(Colour d, Colour s, int shift, int weight) {
    const int dc = int((d >> shift) & 255), sc = int((s >> shift) & 255);
    // C division truncates toward zero, so the result always lies between
    // d and s.
    return Colour(dc + weight * (sc - dc) / 256) << shift;
}

// Four pixels at a time (the panorama's rows are pasted in every frame of the
// horizon strip); the same arithmetic as one pixel at a time.
typedef uint32_t Pixels4 __attribute__((vector_size(16)));
typedef int32_t Lanes4 __attribute__((vector_size(16)));

inline Pixels4 load4(const Colour* p) {
    Pixels4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void store4(Colour* p, Pixels4 v) { std::memcpy(p, &v, sizeof v); }

void putTransparentRow(Colour* d, const Colour* s, i64 from, i64 to) {
    i64 ix = from;
    for (; ix + 4 <= to; ix += 4) {
        const Pixels4 sp = load4(s + ix), dp = load4(d + ix);
        const Pixels4 keep = (Pixels4)(sp == TRANSPARENT);  // all ones where transparent
        store4(d + ix, (dp & keep) | (sp & ~keep));
    }
    for (; ix < to; ++ix)
        if (s[ix] != TRANSPARENT) d[ix] = s[ix];
}

void putBlendedRow(Colour* d, const Colour* s, i64 from, i64 to, int weight) {
    i64 ix = from;
    for (; ix + 4 <= to; ix += 4) {
        const Pixels4 sp = load4(s + ix), dp = load4(d + ix);
        const Pixels4 keep = (Pixels4)(sp == TRANSPARENT);
        Pixels4 out = {0, 0, 0, 0};
        for (int shift = 0; shift <= 16; shift += 8) {
            const Lanes4 sc = (Lanes4)((sp >> shift) & 255), dc = (Lanes4)((dp >> shift) & 255);
            const Lanes4 t = weight * (sc - dc);
            // Division by 256 truncating toward zero, as in blendChannel.
            const Lanes4 q = (t + ((t >> 31) & 255)) >> 8;
            out |= (Pixels4)(dc + q) << shift;
        }
        store4(d + ix, (dp & keep) | (out & ~keep));
    }
    for (; ix < to; ++ix) {
        const Colour sp = s[ix];
        if (sp == TRANSPARENT) continue;
        const Colour dp = d[ix];
        d[ix] = blendChannel(dp, sp, 16, weight) | blendChannel(dp, sp, 8, weight) |
                blendChannel(dp, sp, 0, weight);
    }
}

// A row put with the red night light on: each pixel written turns red as it
// is written, and only those (a transparent pixel leaves what lies beneath,
// the interface layer's key colour among it, as it is; the key colour put
// opaque stays the key colour, as ink() keeps it).
void putRedRow(Colour* d, const Colour* s, i64 from, i64 to, PutMode mode, int weight) {
    for (i64 ix = from; ix < to; ++ix) {
        if (mode != PutMode::Opaque && s[ix] == TRANSPARENT) continue;
        Colour c = s[ix];
        if (mode == PutMode::Blend)
            c = blendChannel(d[ix], c, 16, weight) | blendChannel(d[ix], c, 8, weight) | blendChannel(d[ix], c, 0, weight);
        d[ix] = c == TRANSPARENT ? c : redInkOf(c);
    }
}

}  // namespace

Image createImage(int32_t width, int32_t height, Colour fill) {
    Image img;
    if (width <= 0 || height <= 0 || i64(width) * i64(height) > MAX_IMAGE_PIXELS) return img;
    img.width = width;
    img.height = height;
    img.pixels.assign(size_t(width) * size_t(height), fill);
    return img;
}

void copyToImage(const Raster& r, ScreenPoint a, ScreenPoint b, Image& img) {
    const i64 c0 = std::min(i64(a.x), i64(b.x)) + r.width / 2;
    const i64 c1 = std::max(i64(a.x), i64(b.x)) + r.width / 2;
    const i64 rowA = i64(r.height) - 1 - (i64(a.y) + r.height / 2);
    const i64 rowB = i64(r.height) - 1 - (i64(b.y) + r.height / 2);
    const i64 r0 = std::min(rowA, rowB), r1 = std::max(rowA, rowB);
    const i64 w = c1 - c0 + 1, h = r1 - r0 + 1;
    if (w * h > MAX_IMAGE_PIXELS) {  // a rectangle no screen can hold
        img = Image{};
        return;
    }
    img.width = int32_t(w);
    img.height = int32_t(h);
    img.pixels.assign(size_t(w * h), 0);
    if (!drawPageReady(r)) return;
    const Colour* src = r.pages[size_t(r.drawPage)].data();
    const i64 sc0 = std::max<i64>(c0, 0), sc1 = std::min<i64>(c1, r.width - 1);
    const i64 sr0 = std::max<i64>(r0, 0), sr1 = std::min<i64>(r1, r.height - 1);
    if (sc0 > sc1) return;
    for (i64 row = sr0; row <= sr1; ++row)
        std::memcpy(&img.pixels[size_t((row - r0) * w + (sc0 - c0))], src + row * r.width + sc0,
                    size_t(sc1 - sc0 + 1) * sizeof(Colour));
}

void putImage(Raster& r, const Image& img, ScreenPoint topLeft, PutMode mode, int alpha) {
    if (!drawPageReady(r) || img.width <= 0 || img.height <= 0 ||
        img.pixels.size() != size_t(img.width) * size_t(img.height))
        return;
    const i64 left = i64(topLeft.x) + r.width / 2;
    const i64 top = i64(r.height) - 1 - (i64(topLeft.y) + r.height / 2);
    // Visible part in image coordinates.
    const i64 ix0 = std::max<i64>(0, -left), ix1 = std::min<i64>(img.width, r.width - left);
    const i64 iy0 = std::max<i64>(0, -top), iy1 = std::min<i64>(img.height, r.height - top);
    if (ix0 >= ix1 || iy0 >= iy1) return;
    Colour* dst = r.pages[size_t(r.drawPage)].data();
    const int weight = std::clamp(alpha, 0, 255) + 1;
    for (i64 iy = iy0; iy < iy1; ++iy) {
        const Colour* s = &img.pixels[size_t(iy * img.width)];
        Colour* d = dst + (top + iy) * r.width + left;
        if (r.redInk) {
            putRedRow(d, s, ix0, ix1, mode, weight);
            continue;
        }
        switch (mode) {
            case PutMode::Opaque:
                std::memcpy(d + ix0, s + ix0, size_t(ix1 - ix0) * sizeof(Colour));
                break;
            case PutMode::Transparent:
                putTransparentRow(d, s, ix0, ix1);
                break;
            case PutMode::Blend:
                putBlendedRow(d, s, ix0, ix1, weight);
                break;
        }
    }
}

void blendPixels(Colour* dst, const Colour* over, size_t n, int alpha) {
    putBlendedRow(dst, over, 0, i64(n), std::clamp(alpha, 0, 255) + 1);
}

// An uncompressed 24-bit BMP, bottom row first, rows padded to 4 bytes (the
// program's own pictures have widths that need no padding). Everything the
// header claims is checked against the buffer before a byte is read.
bool decodeBmp(const uint8_t* data, size_t size, Image& img) {
    if (!data || size < 54 || data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t offset = readU32(data + 10);
    const uint32_t headerSize = readU32(data + 14);
    const i64 width = int32_t(readU32(data + 18));
    const i64 height = int32_t(readU32(data + 22));
    const uint16_t bits = readU16(data + 28);
    const uint32_t compression = readU32(data + 30);
    if (headerSize < 40 || bits != 24 || compression != 0) return false;
    if (width <= 0 || height <= 0 || width > MAX_BMP_SIDE || height > MAX_BMP_SIDE ||
        width * height > MAX_IMAGE_PIXELS)
        return false;
    if (offset < 54 || offset > size) return false;
    const i64 stride = (3 * width + 3) / 4 * 4;
    // The last row may lack its padding.
    if (i64(size - offset) < stride * (height - 1) + 3 * width) return false;
    Image out;
    out.width = int32_t(width);
    out.height = int32_t(height);
    out.pixels.resize(size_t(width * height));
    for (i64 y = 0; y < height; ++y) {
        const uint8_t* src = data + offset + size_t((height - 1 - y) * stride);
        Colour* dst = &out.pixels[size_t(y * width)];
        for (i64 x = 0; x < width; ++x, src += 3) dst[x] = rgb(src[2], src[1], src[0]);
    }
    img = std::move(out);
    return true;
}

// A missing or malformed file leaves img as it was, so that a picture created
// beforehand keeps its initial contents.
bool loadBmp(const std::string& path, Image& img) {
    const std::vector<uint8_t> bytes = readFileBytes(path);
    return decodeBmp(bytes.data(), bytes.size(), img);
}

bool saveBmp(const std::string& path, const Image& img) {
    if (img.width <= 0 || img.height <= 0 || img.width > MAX_BMP_SIDE || img.height > MAX_BMP_SIDE ||
        img.pixels.size() != size_t(img.width) * size_t(img.height))
        return false;
    const i64 stride = (3 * i64(img.width) + 3) / 4 * 4;
    const i64 dataSize = stride * img.height;
    std::string out;
    out.reserve(size_t(54 + dataSize));
    out += "BM";
    putU32(out, uint32_t(54 + dataSize));
    putU32(out, 0);
    putU32(out, 54);
    putU32(out, 40);
    putU32(out, uint32_t(img.width));
    putU32(out, uint32_t(img.height));
    putU16(out, 1);
    putU16(out, 24);
    putU32(out, 0);
    putU32(out, uint32_t(dataSize));
    putU32(out, 2835);  // 72 dpi
    putU32(out, 2835);
    putU32(out, 0);
    putU32(out, 0);
    for (i64 y = img.height - 1; y >= 0; --y) {
        const Colour* row = &img.pixels[size_t(y * img.width)];
        for (i64 x = 0; x < img.width; ++x) {
            out.push_back(char(row[x] & 255));
            out.push_back(char((row[x] >> 8) & 255));
            out.push_back(char((row[x] >> 16) & 255));
        }
        out.append(size_t(stride - 3 * i64(img.width)), '\0');
    }
    return writeFileAtomic(path, out);
}
