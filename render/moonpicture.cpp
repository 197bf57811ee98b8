// The Moon disc as a photograph or a map of the lunar globe: the picture
// sampled on the visible hemisphere, turned by the librations and the axis
// angle, darkened on the night side and in the Earth's shadow.
#include "render/moonpicture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// Samples may be worked out four at a time on the vector unit: with AVX2 on
// x86-64 (where the processor has it, checked as the program runs) and with
// WebAssembly SIMD in the browser build (which is built with -msimd128).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__EMSCRIPTEN__)
#include <immintrin.h>
#define MOON_SAMPLES_AVX2 1
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#define MOON_SAMPLES_WASM 1
#endif

#include "astro/astro.h"
#include "render/layout.h"
#include "render/render.h"

namespace {

// Picture geometry: 2500 x 1250 pixels, pi/1250 radians per pixel.
constexpr int32_t MAP_COLUMNS = 2500;
constexpr int32_t MAP_ROWS = 1250;

// Nearest whole number, halves up, for the values of the picture loop (colour
// channels and pixel offsets well within +-1e6), without a library call.
inline int32_t roundQuick(double v) { return int32_t(v + 1048576.5) - 1048576; }

}  // namespace

void loadMoonPicture(SkyState& s, int32_t mode) {
    MoonPictures& pictures = s.moonPictures;
    Image& image = mode == 0 ? pictures.photo : pictures.map;
    std::string& from = mode == 0 ? pictures.photoPath : pictures.mapPath;
    bool& red = mode == 0 ? pictures.photoRed : pictures.mapRed;
    const std::string path = s.dataDir + (mode == 0 ? "mesiac1.bmp" : "mesiac2.bmp");
    if (from != path || red != s.raster.redInk) {
        fetchDataFile(s.platform, path);
        if (!loadBmp(path, image)) image = Image{};
        from = path;
        red = s.raster.redInk;
        if (red) turnRed(image.pixels.data(), image.pixels.size());
    }
}

namespace {

// Undefined librations (degenerate Moon fields) leave the globe untilted.
double finiteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

// How a disc of radius R samples the picture: every rowStep-th row (and as
// many columns, twice as many near the poles and in the outer thirds), each
// sample painted as a square of (square + 1) x (square + 1) pixels.
struct PictureSampling {
    int32_t square = 1, rowStep = 1;
};

PictureSampling samplingFor(int32_t R) {
    PictureSampling p;
    if (R > 200) p.square = 2;
    if (R > 400) p.square = 3;
    if (R < 500) p.rowStep = 2;
    if (R < 200) p.rowStep = 3;
    if (R < 150) p.rowStep = 4;
    return p;
}

// Everything one drawing of the picture needs, worked out once.
struct PictureFrame {
    int32_t R = 0, w = 1, step = 1;
    ScreenPoint centre{};
    double sb = 0, cb = 1;  // sine and cosine of the libration in latitude
    double sinLatS = 0;     // latitude part of the night-side test
    double cosPsi = 1, sinPsi = 0;
    bool night = true, redden = false;
    // The shadow's axis in ScreenPoint units, the penumbra's radius squared
    // in pixels and the darkening table's steps per squared pixel.
    double shadowX = 0, shadowY = 0, penumbra2 = 0, stepsPerSquare = 0;
};

constexpr int32_t DARKENING_STEPS = 2048;

// The shadow's size in Moon radii to a thousandth: the darkening table is
// made again only when the Moon's distance has changed that much.
EarthShadowSize tabulatedShadow(float moonParallaxDeg) {
    EarthShadowSize shadow = earthShadowInMoonRadii(moonParallaxDeg);
    shadow.umbra = std::round(shadow.umbra * 1000) / 1000;
    shadow.penumbra = std::round(shadow.penumbra * 1000) / 1000;
    shadow.sun = (shadow.penumbra - shadow.umbra) / 2;
    return shadow;
}

// The Earth's shadow darkens the channels by eclipseTint's factors at the
// sample's distance d from the axis; they are tabulated over
// (d/penumbra)^2, which needs no square root per sample. The last step, the
// penumbra's edge and beyond, leaves the channels as they are.
void prepareDarkening(MoonPictureTables& cache, const EarthShadowSize& shadow) {
    if (cache.darkening.size() == size_t(DARKENING_STEPS + 1) * 4 &&
        cache.darkened.size() == size_t(DARKENING_STEPS + 1) * 768 && cache.darkeningUmbra == shadow.umbra &&
        cache.darkeningPenumbra == shadow.penumbra)
        return;
    cache.darkening.clear();
    cache.darkened.clear();
    cache.darkeningUmbra = shadow.umbra;
    cache.darkeningPenumbra = shadow.penumbra;
    for (int32_t i = 0; i <= DARKENING_STEPS; ++i) {
        const EclipseTint tint = eclipseTint(shadow.penumbra * std::sqrt(double(i) / DARKENING_STEPS), shadow);
        for (const float factor : {tint.channel[0], tint.channel[1], tint.channel[2], 0.0f})
            cache.darkening.push_back(factor);
        // Every factor is below 1, so a darkened channel stays a byte.
        for (size_t channel = 0; channel < 3; ++channel)
            for (int32_t v = 0; v < 256; ++v)
                cache.darkened.push_back(uint8_t(roundQuick(v * cache.darkening[size_t(i) * 4 + channel])));
    }
}

// Per picture column: sine and cosine of the map longitude, and the
// longitude part of the test for the night side. They change only with the
// librations and the Sun, so a still picture keeps them.
void prepareColumns(MoonPictureTables& cache, double l, double lonS, double cosLatS) {
    if (cache.columnsReady && cache.columnsLibration == l && cache.columnsSunLongitude == lonS &&
        cache.nightLon.size() == size_t(MAP_COLUMNS) && !cache.nightLon.empty() &&
        cache.columnsLatitudeFactor == cosLatS)
        return;
    cache.sinLon.resize(MAP_COLUMNS);
    cache.cosLon.resize(MAP_COLUMNS);
    cache.nightLon.resize(MAP_COLUMNS);
    for (int32_t X = 0; X < MAP_COLUMNS; ++X) {
        const int32_t third = X <= 832 ? 0 : X <= 1665 ? 1 : 2;
        const double lon = (1875.0 - X + (2 - third) / 3.0) * PI_10 / 1250 + l;
        cache.sinLon[size_t(X)] = std::sin(lon);
        cache.cosLon[size_t(X)] = std::cos(lon);
        cache.nightLon[size_t(X)] = std::cos(lon - lonS) * cosLatS;
    }
    cache.columnsLibration = l;
    cache.columnsSunLongitude = lonS;
    cache.columnsLatitudeFactor = cosLatS;
    cache.columnsReady = true;
    // The rows' column lists are made from these tables again.
    cache.equatorColumns.colStep = cache.polarColumns.colStep = 0;
}

// Colour tables of the picture's samples. The channels of a sample are
// whole numbers, so the blue channel's 0.8 and the night side's halving are
// lookups of values worked out with the very same arithmetic once.
void prepareColourTables(MoonPictureTables& cache) {
    if (!cache.blueOfByte.empty()) return;
    cache.blueOfByte.resize(256);
    cache.nightHalf.resize(256);
    cache.nightBlue.resize(256);
    for (int32_t v = 0; v < 256; ++v) {
        cache.blueOfByte[size_t(v)] = uint8_t(int32_t(0.8 * double(v)));  // floor of a positive value
        cache.nightHalf[size_t(v)] = uint8_t(roundQuick(v / 2.0));
        cache.nightBlue[size_t(v)] = uint8_t(std::min(roundQuick(v / 0.8 / 2.0), 255));
    }
}

// An n x n square of pixels whose top-left pixel is dst on a page `stride`
// pixels wide.
template <int n>
inline void fillSquare(Colour* dst, int64_t stride, Colour colour) {
    for (int i = 0; i < n; ++i, dst += stride)
        for (int j = 0; j < n; ++j) dst[j] = colour;
}

#ifdef MOON_SAMPLES_WASM
// A row of four pixels as one 16-byte store: the compiler makes four stores
// of it, which costs the eclipsed close-up (a million squares) a twentieth.
template <>
inline void fillSquare<4>(Colour* dst, int64_t stride, Colour colour) {
    const v128_t row = wasm_i32x4_splat(int32_t(colour));
    for (int i = 0; i < 4; ++i, dst += stride) wasm_v128_store(dst, row);
}
#endif

// The square of side w + 1 from (x, y) to (x + w, y + w), cut by the page's
// edges: its bottom-left pixel is (col, rowBottom), the others lie right and
// up of it.
inline void fillSampleSquare(Colour* page, int64_t W, int64_t H, int64_t col, int64_t rowBottom, int32_t w, Colour colour) {
    if (col >= 0 && col + w < W && rowBottom - w >= 0 && rowBottom < H) {
        Colour* dst = page + (rowBottom - w) * W + col;
        switch (w) {
            case 1: fillSquare<2>(dst, W, colour); break;
            case 2: fillSquare<3>(dst, W, colour); break;
            default: fillSquare<4>(dst, W, colour); break;
        }
        return;
    }
    const int64_t col0 = std::max<int64_t>(col, 0), col1 = std::min<int64_t>(col + w, W - 1);
    const int64_t row0 = std::max<int64_t>(rowBottom - w, 0), row1 = std::min<int64_t>(rowBottom, H - 1);
    for (int64_t pr = row0; pr <= row1; ++pr) {
        Colour* dst = page + pr * W;
        for (int64_t pc = col0; pc <= col1; ++pc) dst[pc] = colour;
    }
}

// The columns of one row of samples in painting order: the middle third
// every colStep-th column, the outer thirds every other one of those. Kept
// while the column tables and the step stay as they are.
void prepareSampleColumns(const MoonPictureTables& cache, int32_t colStep, MoonPictureTables::SampleColumns& out) {
    if (out.colStep == colStep) return;
    out.colStep = colStep;
    out.column.clear();
    out.sinLon.clear();
    out.cosLon.clear();
    out.nightLon.clear();
    const int32_t ranges[3][3] = {{1, 831, 2 * colStep}, {834, 1665, colStep}, {1667, 2498, 2 * colStep}};
    for (const auto& range : ranges)
        for (int32_t X = range[0]; X <= range[1]; X += range[2]) {
            out.column.push_back(X);
            out.sinLon.push_back(cache.sinLon[size_t(X)]);
            out.cosLon.push_back(cache.cosLon[size_t(X)]);
            out.nightLon.push_back(cache.nightLon[size_t(X)]);
        }
}

// One row of samples: what painting it needs besides the frame's values.
struct SampleRow {
    const MoonPictureTables::SampleColumns* columns = nullptr;
    double cosLat = 1, nightLat = 0;
    // Row constants of the sums of the projection, grouped as they group.
    double heightLat = 0, heightLon = 0, across = 0, upLat = 0, upLon = 0;
    const Colour* line = nullptr;  // the picture's row, or none
    const Colour* nextLine = nullptr;  // the next row painted, or none
    int32_t imageWidth = 0;
};

// Screen bounds in ScreenPoints, with a margin for rounding and the square.
struct SampleBounds {
    double left = 0, right = 0, bottom = 0, top = 0;
};

// Where sample i lands: false on the far side (the height above the disc's
// plane not positive) and off the screen (a huge disc has most of its
// samples there), else its square's corner (x, y).
inline bool placeSample(const PictureFrame& f, const SampleRow& row, const SampleBounds& b, size_t i, int32_t& x,
                        int32_t& y) {
    const double sl = row.columns->sinLon[i], cl = row.columns->cosLon[i];
    if (row.heightLat + row.heightLon * sl <= 0) return false;
    // Orthographic place on the disc: u to the right, v up.
    const double R = f.R;
    const double u = row.across * cl;
    const double up = row.upLat - row.upLon * sl;
    const double v = R * (up > 0.0005 ? up : -std::fabs(up));
    const double ex = u * f.cosPsi - v * f.sinPsi, ey = u * f.sinPsi + v * f.cosPsi;
    const double fx = ex + f.centre.x, fy = ey + f.centre.y;
    if (fx < b.left || fx > b.right || fy < b.bottom || fy > b.top) return false;
    x = roundQuick(ex) + f.centre.x;
    y = roundQuick(ey) + f.centre.y;
    return true;
}

// The colour of sample i whose square's corner is (x, y).
inline Colour sampleColour(const PictureFrame& f, const MoonPictureTables& cache, const SampleRow& row, size_t i,
                           int32_t x, int32_t y) {
    const int32_t X = row.columns->column[i];
    const Colour source = row.line && X < row.imageWidth ? row.line[X] : 0;
    int32_t red = int32_t((source >> 16) & 255);
    int32_t green = int32_t((source >> 8) & 255);
    int32_t blue = cache.blueOfByte[source & 255];
    if (f.night && row.columns->nightLon[i] * row.cosLat + row.nightLat < 0) {
        red = cache.nightHalf[size_t(red)];
        green = cache.nightHalf[size_t(green)];
        blue = cache.nightBlue[size_t(blue)];
    }
    if (f.redden) {
        const double dx = x - f.shadowX, dy = y - f.shadowY;
        const double d2 = dx * dx + dy * dy;
        const uint8_t* k = cache.darkened.data() +
                           768 * size_t(d2 >= f.penumbra2 ? DARKENING_STEPS : roundQuick(d2 * f.stepsPerSquare));
        red = k[red];
        green = k[256 + green];
        blue = k[512 + blue];
    }
    // Every table holds bytes, so the channels need no clamping.
    return rgb(red, green, blue);
}

// Samples from..n - 1 of a row, one at a time.
void paintSampleRun(const PictureFrame& f, const MoonPictureTables& cache, const SampleRow& row,
                    const SampleBounds& b, size_t from, Raster& r) {
    Colour* page = r.pages[size_t(r.drawPage)].data();
    const size_t n = row.columns->column.size();
    for (size_t i = from; i < n; ++i) {
        int32_t x = 0, y = 0;
        if (!placeSample(f, row, b, i, x, y)) continue;
        fillSampleSquare(page, r.width, r.height, pixelColumn(r, x), pixelRow(r, y), f.w,
                         sampleColour(f, cache, row, i, x, y));
    }
}

#if defined(MOON_SAMPLES_AVX2) || defined(MOON_SAMPLES_WASM)
// What both vector paths share. They do the very operations of placeSample
// and sampleColour in the same order on each lane, so every pixel comes out
// the same: a double is rounded as roundQuick rounds it (adding 1048576.5
// and truncating), and the channel tables' lookups are worked out afresh
// exactly as the tables were made (the halving as (v + 1) / 2, the blue and
// night-blue factors in double; with AVX2 the darkening's float products
// too). Lanes of samples not kept may hold anything; they are never painted
// and never index a table.

// Whether the picture pixels of samples X[0..3] lie side by side in its row,
// to be read with one load.
inline bool neighbouringColumns(const int32_t* X, int32_t imageWidth) {
    return X[3] - X[0] == 3 && X[3] < imageWidth;
}

// The squares of four samples, painted one by one in the samples' order:
// bit k of `lanes` tells that sample k is kept, (cols[k], rows[k]) is its
// square's bottom-left pixel. allWhole4x4 tells that all four are kept and
// are 4 x 4 squares lying wholly on the page, which needs no test per
// square.
inline void paintFourSquares(Colour* page, int64_t W, int64_t H, int32_t w, int lanes, bool allWhole4x4,
                             const int32_t* cols, const int32_t* rows, const uint32_t* colours) {
    if (allWhole4x4) {
        for (int lane = 0; lane < 4; ++lane)
            fillSquare<4>(page + (int64_t(rows[lane]) - 3) * W + cols[lane], W, colours[lane]);
        return;
    }
    for (int lane = 0; lane < 4; ++lane)
        if ((lanes >> lane) & 1) fillSampleSquare(page, W, H, cols[lane], rows[lane], w, colours[lane]);
}
#endif

#ifdef MOON_SAMPLES_AVX2
bool processorHasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#define AVX2_TARGET __attribute__((target("avx2")))

// roundQuick of four values: int32_t(v + 1048576.5) - 1048576, truncating.
AVX2_TARGET inline __m128i roundQuad(__m256d v) {
    return _mm_sub_epi32(_mm256_cvttpd_epi32(_mm256_add_pd(v, _mm256_set1_pd(1048576.5))), _mm_set1_epi32(1048576));
}

// Four 64-bit lane masks as four 32-bit ones.
AVX2_TARGET inline __m128i narrowMask(__m256d m) {
    const __m256i picked =
        _mm256_permutevar8x32_epi32(_mm256_castpd_si256(m), _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
    return _mm256_castsi256_si128(picked);
}

// roundQuick(v * factor) of four channel values, the product in float.
AVX2_TARGET inline __m128i darkenQuad(__m128i channel, __m128 factor) {
    return roundQuad(_mm256_cvtps_pd(_mm_mul_ps(_mm_cvtepi32_ps(channel), factor)));
}

// Four samples at a time with AVX2, one lane each. Returns how many samples
// it did; the rest of the row is left to paintSampleRun.
AVX2_TARGET size_t paintSampleQuads(const PictureFrame& f, const MoonPictureTables& cache, const SampleRow& row,
                                    const SampleBounds& b, Raster& r) {
    const MoonPictureTables::SampleColumns& columns = *row.columns;
    const size_t n = columns.column.size();
    Colour* page = r.pages[size_t(r.drawPage)].data();
    const int64_t W = r.width, H = r.height;
    const __m256d heightLat = _mm256_set1_pd(row.heightLat), heightLon = _mm256_set1_pd(row.heightLon);
    const __m256d across = _mm256_set1_pd(row.across), upLat = _mm256_set1_pd(row.upLat);
    const __m256d upLon = _mm256_set1_pd(row.upLon), R = _mm256_set1_pd(double(f.R));
    const __m256d cosPsi = _mm256_set1_pd(f.cosPsi), sinPsi = _mm256_set1_pd(f.sinPsi);
    const __m256d cx = _mm256_set1_pd(double(f.centre.x)), cy = _mm256_set1_pd(double(f.centre.y));
    const __m256d left = _mm256_set1_pd(b.left), right = _mm256_set1_pd(b.right);
    const __m256d bottom = _mm256_set1_pd(b.bottom), top = _mm256_set1_pd(b.top);
    const __m256d zero = _mm256_setzero_pd(), signBit = _mm256_set1_pd(-0.0);
    const __m256d upMin = _mm256_set1_pd(0.0005);
    const __m256d cosLat = _mm256_set1_pd(row.cosLat), nightLat = _mm256_set1_pd(row.nightLat);
    const __m256d shadowX = _mm256_set1_pd(f.shadowX), shadowY = _mm256_set1_pd(f.shadowY);
    const __m256d penumbra2 = _mm256_set1_pd(f.penumbra2), stepsPerSquare = _mm256_set1_pd(f.stepsPerSquare);
    const __m128i byteMask = _mm_set1_epi32(255), one = _mm_set1_epi32(1);
    const __m128i centreX = _mm_set1_epi32(f.centre.x), centreY = _mm_set1_epi32(f.centre.y);
    const __m128i imageWidth = _mm_set1_epi32(row.imageWidth);
    const float* darkening = cache.darkening.data();
    const int32_t w = f.w;
    const __m128i halfWidth = _mm_set1_epi32(int32_t(W / 2)), lastRowLessHalf = _mm_set1_epi32(int32_t(H - 1 - H / 2));
    // The last column a 4 x 4 square may start at, and the last row.
    const __m128i lastSquareColumn = _mm_set1_epi32(int32_t(W - 4)), lastRow = _mm_set1_epi32(int32_t(H - 1));
    alignas(16) int32_t cols[4], rows[4];
    alignas(16) uint32_t colours[4];
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        // The picture is read a row at a time, far too much to stay in the
        // cache between frames: ask for the next row's pixels meanwhile.
        if (row.nextLine && columns.column[i] < row.imageWidth)
            _mm_prefetch(reinterpret_cast<const char*>(row.nextLine + columns.column[i]), _MM_HINT_T0);
        const __m256d sl = _mm256_loadu_pd(columns.sinLon.data() + i);
        const __m256d cl = _mm256_loadu_pd(columns.cosLon.data() + i);
        // Near side: not (height <= 0).
        const __m256d height = _mm256_add_pd(heightLat, _mm256_mul_pd(heightLon, sl));
        __m256d keep = _mm256_cmp_pd(height, zero, _CMP_NLE_UQ);
        const __m256d u = _mm256_mul_pd(across, cl);
        const __m256d up = _mm256_sub_pd(upLat, _mm256_mul_pd(upLon, sl));
        const __m256d lifted = _mm256_blendv_pd(_mm256_or_pd(up, signBit), up, _mm256_cmp_pd(up, upMin, _CMP_GT_OQ));
        const __m256d v = _mm256_mul_pd(R, lifted);
        const __m256d ex = _mm256_sub_pd(_mm256_mul_pd(u, cosPsi), _mm256_mul_pd(v, sinPsi));
        const __m256d ey = _mm256_add_pd(_mm256_mul_pd(u, sinPsi), _mm256_mul_pd(v, cosPsi));
        const __m256d fx = _mm256_add_pd(ex, cx), fy = _mm256_add_pd(ey, cy);
        keep = _mm256_and_pd(keep, _mm256_cmp_pd(fx, left, _CMP_NLT_UQ));
        keep = _mm256_and_pd(keep, _mm256_cmp_pd(fx, right, _CMP_NGT_UQ));
        keep = _mm256_and_pd(keep, _mm256_cmp_pd(fy, bottom, _CMP_NLT_UQ));
        keep = _mm256_and_pd(keep, _mm256_cmp_pd(fy, top, _CMP_NGT_UQ));
        const int lanes = _mm256_movemask_pd(keep);
        if (lanes == 0) continue;
        const __m128i kept = narrowMask(keep);
        const __m128i x = _mm_add_epi32(roundQuad(ex), centreX), y = _mm_add_epi32(roundQuad(ey), centreY);

        __m128i source = _mm_setzero_si128();
        if (row.line) {
            const int32_t* X = columns.column.data() + i;
            if (neighbouringColumns(X, row.imageWidth)) {
                // Four neighbouring columns (most of the near side): one load.
                source = _mm_and_si128(kept, _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.line + X[0])));
            } else {
                const __m128i at = _mm_loadu_si128(reinterpret_cast<const __m128i*>(X));
                const __m128i inside = _mm_and_si128(kept, _mm_cmpgt_epi32(imageWidth, at));
                source = _mm_mask_i32gather_epi32(source, reinterpret_cast<const int*>(row.line), at, inside, 4);
            }
        }
        __m128i red = _mm_and_si128(_mm_srli_epi32(source, 16), byteMask);
        __m128i green = _mm_and_si128(_mm_srli_epi32(source, 8), byteMask);
        // int32_t(0.8 * double(v))
        __m128i blue = _mm256_cvttpd_epi32(
            _mm256_mul_pd(_mm256_set1_pd(0.8), _mm256_cvtepi32_pd(_mm_and_si128(source, byteMask))));
        if (f.night) {
            const __m256d nightLon = _mm256_loadu_pd(columns.nightLon.data() + i);
            const __m128i dark = narrowMask(
                _mm256_cmp_pd(_mm256_add_pd(_mm256_mul_pd(nightLon, cosLat), nightLat), zero, _CMP_LT_OQ));
            // roundQuick(v / 2.0) is (v + 1) / 2; min(roundQuick(v / 0.8 / 2.0), 255).
            const __m128i redHalf = _mm_srli_epi32(_mm_add_epi32(red, one), 1);
            const __m128i greenHalf = _mm_srli_epi32(_mm_add_epi32(green, one), 1);
            const __m256d blueD = _mm256_div_pd(_mm256_div_pd(_mm256_cvtepi32_pd(blue), _mm256_set1_pd(0.8)),
                                                _mm256_set1_pd(2.0));
            const __m128i blueHalf = _mm_min_epi32(roundQuad(blueD), byteMask);
            red = _mm_blendv_epi8(red, redHalf, dark);
            green = _mm_blendv_epi8(green, greenHalf, dark);
            blue = _mm_blendv_epi8(blue, blueHalf, dark);
        }
        if (f.redden) {
            const __m256d dx = _mm256_sub_pd(_mm256_cvtepi32_pd(x), shadowX);
            const __m256d dy = _mm256_sub_pd(_mm256_cvtepi32_pd(y), shadowY);
            const __m256d d2 = _mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy));
            const __m128i outside = narrowMask(_mm256_cmp_pd(d2, penumbra2, _CMP_GE_OQ));
            const __m128i step = _mm_blendv_epi8(roundQuad(_mm256_mul_pd(d2, stepsPerSquare)),
                                                 _mm_set1_epi32(DARKENING_STEPS), outside);
            // The four factors of each lane's step (step 0 where a lane is
            // not kept), turned into a vector per channel.
            const __m128i at = _mm_slli_epi32(_mm_and_si128(step, kept), 2);
            __m128 k0 = _mm_loadu_ps(darkening + _mm_cvtsi128_si32(at));
            __m128 k1 = _mm_loadu_ps(darkening + _mm_extract_epi32(at, 1));
            __m128 k2 = _mm_loadu_ps(darkening + _mm_extract_epi32(at, 2));
            __m128 k3 = _mm_loadu_ps(darkening + _mm_extract_epi32(at, 3));
            _MM_TRANSPOSE4_PS(k0, k1, k2, k3);
            red = darkenQuad(red, k0);
            green = darkenQuad(green, k1);
            blue = darkenQuad(blue, k2);
        }
        const __m128i colour =
            _mm_or_si128(_mm_or_si128(_mm_slli_epi32(red, 16), _mm_slli_epi32(green, 8)), blue);
        // The squares' bottom-left pixels (pixelColumn, pixelRow).
        const __m128i col = _mm_add_epi32(x, halfWidth), bottomRow = _mm_sub_epi32(lastRowLessHalf, y);
        _mm_store_si128(reinterpret_cast<__m128i*>(cols), col);
        _mm_store_si128(reinterpret_cast<__m128i*>(rows), bottomRow);
        _mm_store_si128(reinterpret_cast<__m128i*>(colours), colour);
        bool allWhole4x4 = false;
        if (lanes == 15 && w == 3) {
            const __m128i off = _mm_or_si128(
                _mm_or_si128(_mm_cmplt_epi32(col, _mm_setzero_si128()), _mm_cmpgt_epi32(col, lastSquareColumn)),
                _mm_or_si128(_mm_cmplt_epi32(bottomRow, _mm_set1_epi32(3)), _mm_cmpgt_epi32(bottomRow, lastRow)));
            allWhole4x4 = _mm_testz_si128(off, off);
        }
        paintFourSquares(page, W, H, w, lanes, allWhole4x4, cols, rows, colours);
    }
    return i;
}
#endif

#ifdef MOON_SAMPLES_WASM
// roundQuick of two pairs of doubles, as four 32-bit lanes.
inline v128_t roundQuad(v128_t low, v128_t high) {
    const v128_t bias = wasm_f64x2_splat(1048576.5);
    const v128_t a = wasm_i32x4_trunc_sat_f64x2_zero(wasm_f64x2_add(low, bias));
    const v128_t b = wasm_i32x4_trunc_sat_f64x2_zero(wasm_f64x2_add(high, bias));
    return wasm_i32x4_sub(wasm_i32x4_shuffle(a, b, 0, 1, 4, 5), wasm_i32x4_splat(1048576));
}

// Two pairs of 64-bit lane masks as four 32-bit ones.
inline v128_t narrowMasks(v128_t low, v128_t high) { return wasm_i32x4_shuffle(low, high, 0, 2, 4, 6); }

// Lanes 2 and 3 of four 32-bit values moved to lanes 0 and 1, where the
// conversions to double take them from.
inline v128_t highPair(v128_t v) { return wasm_i32x4_shuffle(v, v, 2, 3, 2, 3); }

// What placeSample takes from the frame and the row, in both lanes.
struct PlacePairConstants {
    v128_t heightLat, heightLon, across, upLat, upLon, R, cosPsi, sinPsi, cx, cy, left, right, bottom, top;
};

// placeSample of two samples: the offsets ex and ey of their squares'
// corners from the disc's centre, not yet rounded, and a mask of the ones
// on the near side and on the screen.
inline void placePair(const PlacePairConstants& k, const double* sinLon, const double* cosLon, v128_t& ex,
                      v128_t& ey, v128_t& keep) {
    const v128_t sl = wasm_v128_load(sinLon), cl = wasm_v128_load(cosLon);
    const v128_t far =
        wasm_f64x2_le(wasm_f64x2_add(k.heightLat, wasm_f64x2_mul(k.heightLon, sl)), wasm_f64x2_splat(0.0));
    const v128_t u = wasm_f64x2_mul(k.across, cl);
    const v128_t up = wasm_f64x2_sub(k.upLat, wasm_f64x2_mul(k.upLon, sl));
    // up > 0.0005 ? up : -fabs(up)
    const v128_t lifted = wasm_v128_bitselect(up, wasm_v128_or(up, wasm_f64x2_splat(-0.0)),
                                              wasm_f64x2_gt(up, wasm_f64x2_splat(0.0005)));
    const v128_t v = wasm_f64x2_mul(k.R, lifted);
    ex = wasm_f64x2_sub(wasm_f64x2_mul(u, k.cosPsi), wasm_f64x2_mul(v, k.sinPsi));
    ey = wasm_f64x2_add(wasm_f64x2_mul(u, k.sinPsi), wasm_f64x2_mul(v, k.cosPsi));
    const v128_t fx = wasm_f64x2_add(ex, k.cx), fy = wasm_f64x2_add(ey, k.cy);
    const v128_t off = wasm_v128_or(wasm_v128_or(wasm_f64x2_lt(fx, k.left), wasm_f64x2_gt(fx, k.right)),
                                    wasm_v128_or(wasm_f64x2_lt(fy, k.bottom), wasm_f64x2_gt(fy, k.top)));
    keep = wasm_v128_not(wasm_v128_or(far, off));
}

// Four samples at a time with WebAssembly SIMD: the doubles in two pairs of
// lanes, the integers and floats in four. Returns how many samples it did;
// the rest of the row is left to paintSampleRun.
size_t paintSampleQuads(const PictureFrame& f, const MoonPictureTables& cache, const SampleRow& row,
                        const SampleBounds& b, Raster& r) {
    const MoonPictureTables::SampleColumns& columns = *row.columns;
    const size_t n = columns.column.size();
    Colour* page = r.pages[size_t(r.drawPage)].data();
    const int64_t W = r.width, H = r.height;
    PlacePairConstants k;
    k.heightLat = wasm_f64x2_splat(row.heightLat);
    k.heightLon = wasm_f64x2_splat(row.heightLon);
    k.across = wasm_f64x2_splat(row.across);
    k.upLat = wasm_f64x2_splat(row.upLat);
    k.upLon = wasm_f64x2_splat(row.upLon);
    k.R = wasm_f64x2_splat(double(f.R));
    k.cosPsi = wasm_f64x2_splat(f.cosPsi);
    k.sinPsi = wasm_f64x2_splat(f.sinPsi);
    k.cx = wasm_f64x2_splat(double(f.centre.x));
    k.cy = wasm_f64x2_splat(double(f.centre.y));
    k.left = wasm_f64x2_splat(b.left);
    k.right = wasm_f64x2_splat(b.right);
    k.bottom = wasm_f64x2_splat(b.bottom);
    k.top = wasm_f64x2_splat(b.top);
    const v128_t zero = wasm_f64x2_splat(0.0);
    const v128_t cosLat = wasm_f64x2_splat(row.cosLat), nightLat = wasm_f64x2_splat(row.nightLat);
    const v128_t shadowX = wasm_f64x2_splat(f.shadowX), shadowY = wasm_f64x2_splat(f.shadowY);
    const v128_t penumbra2 = wasm_f64x2_splat(f.penumbra2), stepsPerSquare = wasm_f64x2_splat(f.stepsPerSquare);
    const v128_t byteMask = wasm_i32x4_splat(255), one = wasm_i32x4_splat(1);
    const v128_t centreX = wasm_i32x4_splat(f.centre.x), centreY = wasm_i32x4_splat(f.centre.y);
    const int32_t w = f.w;
    const v128_t halfWidth = wasm_i32x4_splat(int32_t(W / 2));
    const v128_t lastRowLessHalf = wasm_i32x4_splat(int32_t(H - 1 - H / 2));
    // The last column a 4 x 4 square may start at, and the last row.
    const v128_t lastSquareColumn = wasm_i32x4_splat(int32_t(W - 4)), lastRow = wasm_i32x4_splat(int32_t(H - 1));
    alignas(16) int32_t cols[4], rows[4];
    alignas(16) uint32_t colours[4];
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        v128_t ex0, ey0, keep0, ex1, ey1, keep1;
        placePair(k, columns.sinLon.data() + i, columns.cosLon.data() + i, ex0, ey0, keep0);
        placePair(k, columns.sinLon.data() + i + 2, columns.cosLon.data() + i + 2, ex1, ey1, keep1);
        const v128_t kept = narrowMasks(keep0, keep1);
        const int lanes = int(wasm_i32x4_bitmask(kept));
        if (lanes == 0) continue;
        const v128_t x = wasm_i32x4_add(roundQuad(ex0, ex1), centreX);
        const v128_t y = wasm_i32x4_add(roundQuad(ey0, ey1), centreY);

        v128_t source = wasm_i32x4_splat(0);
        if (row.line) {
            const int32_t* X = columns.column.data() + i;
            if (neighbouringColumns(X, row.imageWidth)) {
                // Four neighbouring columns (most of the near side): one load.
                source = wasm_v128_and(kept, wasm_v128_load(row.line + X[0]));
            } else {
                uint32_t pixel[4] = {};
                for (int lane = 0; lane < 4; ++lane)
                    if (((lanes >> lane) & 1) && X[lane] < row.imageWidth) pixel[lane] = row.line[X[lane]];
                source = wasm_v128_load(pixel);
            }
        }
        v128_t red = wasm_v128_and(wasm_u32x4_shr(source, 16), byteMask);
        v128_t green = wasm_v128_and(wasm_u32x4_shr(source, 8), byteMask);
        // int32_t(0.8 * double(v))
        const v128_t sourceBlue = wasm_v128_and(source, byteMask);
        const v128_t eightTenths = wasm_f64x2_splat(0.8);
        const v128_t blueLow = wasm_f64x2_mul(eightTenths, wasm_f64x2_convert_low_i32x4(sourceBlue));
        const v128_t blueHigh = wasm_f64x2_mul(eightTenths, wasm_f64x2_convert_low_i32x4(highPair(sourceBlue)));
        v128_t blue = wasm_i32x4_shuffle(wasm_i32x4_trunc_sat_f64x2_zero(blueLow),
                                         wasm_i32x4_trunc_sat_f64x2_zero(blueHigh), 0, 1, 4, 5);
        if (f.night) {
            const double* nightLon = columns.nightLon.data() + i;
            const v128_t dark = narrowMasks(
                wasm_f64x2_lt(wasm_f64x2_add(wasm_f64x2_mul(wasm_v128_load(nightLon), cosLat), nightLat), zero),
                wasm_f64x2_lt(wasm_f64x2_add(wasm_f64x2_mul(wasm_v128_load(nightLon + 2), cosLat), nightLat),
                              zero));
            // roundQuick(v / 2.0) is (v + 1) / 2; min(roundQuick(v / 0.8 / 2.0), 255).
            const v128_t redHalf = wasm_u32x4_shr(wasm_i32x4_add(red, one), 1);
            const v128_t greenHalf = wasm_u32x4_shr(wasm_i32x4_add(green, one), 1);
            const v128_t blueHalf = wasm_i32x4_min(
                roundQuad(wasm_f64x2_div(wasm_f64x2_div(wasm_f64x2_convert_low_i32x4(blue), eightTenths),
                                         wasm_f64x2_splat(2.0)),
                          wasm_f64x2_div(wasm_f64x2_div(wasm_f64x2_convert_low_i32x4(highPair(blue)), eightTenths),
                                         wasm_f64x2_splat(2.0))),
                byteMask);
            red = wasm_v128_bitselect(redHalf, red, dark);
            green = wasm_v128_bitselect(greenHalf, green, dark);
            blue = wasm_v128_bitselect(blueHalf, blue, dark);
        }
        if (f.redden) {
            const v128_t dx0 = wasm_f64x2_sub(wasm_f64x2_convert_low_i32x4(x), shadowX);
            const v128_t dx1 = wasm_f64x2_sub(wasm_f64x2_convert_low_i32x4(highPair(x)), shadowX);
            const v128_t dy0 = wasm_f64x2_sub(wasm_f64x2_convert_low_i32x4(y), shadowY);
            const v128_t dy1 = wasm_f64x2_sub(wasm_f64x2_convert_low_i32x4(highPair(y)), shadowY);
            const v128_t d20 = wasm_f64x2_add(wasm_f64x2_mul(dx0, dx0), wasm_f64x2_mul(dy0, dy0));
            const v128_t d21 = wasm_f64x2_add(wasm_f64x2_mul(dx1, dx1), wasm_f64x2_mul(dy1, dy1));
            const v128_t outside = narrowMasks(wasm_f64x2_ge(d20, penumbra2), wasm_f64x2_ge(d21, penumbra2));
            const v128_t step =
                wasm_v128_bitselect(wasm_i32x4_splat(DARKENING_STEPS),
                                    roundQuad(wasm_f64x2_mul(d20, stepsPerSquare), wasm_f64x2_mul(d21, stepsPerSquare)),
                                    outside);
            // The darkened channels are looked up lane by lane in the
            // table sampleColour reads (faster here than the float products
            // worked out in four lanes); step 0 where a lane is not kept.
            alignas(16) int32_t steps[4], reds[4], greens[4], blues[4];
            wasm_v128_store(steps, wasm_v128_and(step, kept));
            wasm_v128_store(reds, red);
            wasm_v128_store(greens, green);
            wasm_v128_store(blues, blue);
            for (int lane = 0; lane < 4; ++lane) {
                const uint8_t* darkened = cache.darkened.data() + 768 * size_t(steps[lane]);
                colours[lane] =
                    rgb(darkened[reds[lane]], darkened[256 + greens[lane]], darkened[512 + blues[lane]]);
            }
        } else {
            wasm_v128_store(colours,
                            wasm_v128_or(wasm_v128_or(wasm_i32x4_shl(red, 16), wasm_i32x4_shl(green, 8)), blue));
        }
        // The squares' bottom-left pixels (pixelColumn, pixelRow).
        const v128_t col = wasm_i32x4_add(x, halfWidth), bottomRow = wasm_i32x4_sub(lastRowLessHalf, y);
        wasm_v128_store(cols, col);
        wasm_v128_store(rows, bottomRow);
        bool allWhole4x4 = false;
        if (lanes == 15 && w == 3) {
            const v128_t off = wasm_v128_or(
                wasm_v128_or(wasm_i32x4_lt(col, wasm_i32x4_splat(0)), wasm_i32x4_gt(col, lastSquareColumn)),
                wasm_v128_or(wasm_i32x4_lt(bottomRow, wasm_i32x4_splat(3)), wasm_i32x4_gt(bottomRow, lastRow)));
            allWhole4x4 = !wasm_v128_any_true(off);
        }
        paintFourSquares(page, W, H, w, lanes, allWhole4x4, cols, rows, colours);
    }
    return i;
}
#endif

// The samples, row by row of the picture and column by column within a row,
// each square laid over the ones before.
void paintSamples(const PictureFrame& f, MoonPictureTables& cache, const Image& image, Raster& r) {
    const int64_t W = r.width, H = r.height;
    const int32_t w = f.w;
    const SampleBounds bounds{-double(W / 2) - w - 2, double(W - W / 2) + 2, -double(H - H / 2) - w - 2,
                              double(H / 2) + 2};
    prepareSampleColumns(cache, f.step, cache.equatorColumns);
    prepareSampleColumns(cache, 2 * f.step, cache.polarColumns);
#if defined(MOON_SAMPLES_AVX2)
    const bool quads = cache.vectorSamples && processorHasAvx2();
#elif defined(MOON_SAMPLES_WASM)
    const bool quads = cache.vectorSamples;  // a page without SIMD cannot load the program at all
#endif
    for (int32_t row = f.step; row <= MAP_ROWS; row += f.step) {
        SampleRow sr;
        sr.columns = (row < 300 || row > 950) ? &cache.polarColumns : &cache.equatorColumns;
        const double lat = (row - 625) * PI_10 / 1250;
        const double sinLat = std::sin(lat), cosLat = std::cos(lat);
        sr.cosLat = cosLat;
        sr.nightLat = f.sinLatS * sinLat;
        sr.heightLat = sinLat * f.sb;
        sr.heightLon = cosLat * f.cb;
        sr.across = f.R * cosLat;
        sr.upLat = sinLat * f.cb;
        sr.upLon = cosLat * f.sb;
        // File row `row` counts from the first row stored, the bottom one.
        if (row <= image.height) sr.line = image.pixels.data() + size_t(image.height - row) * size_t(image.width);
        if (row + f.step <= image.height)
            sr.nextLine = image.pixels.data() + size_t(image.height - row - f.step) * size_t(image.width);
        sr.imageWidth = image.width;
        size_t from = 0;
#if defined(MOON_SAMPLES_AVX2) || defined(MOON_SAMPLES_WASM)
        if (quads) from = paintSampleQuads(f, cache, sr, bounds, r);
#endif
        paintSampleRun(f, cache, sr, bounds, from, r);
    }
}

}  // namespace

// The photograph or the map projected onto the visible hemisphere.
void drawMoonPicture(const SkyState& s, Raster& r, DrawMemory& m, int32_t mode) {
    const int32_t R = s.moonDiscRadius;
    const PictureSampling sampling = samplingFor(R);
    const Image& image = mode == 0 ? s.moonPictures.photo : s.moonPictures.map;
    if (r.drawPage < 0 || r.drawPage > 2) return;
    Page& page = r.pages[size_t(r.drawPage)];
    const int64_t W = r.width, H = r.height;
    if (page.size() != size_t(W * H) || R < 0) return;

    PictureFrame f;
    f.R = R;
    f.w = sampling.square;
    f.step = sampling.rowStep;
    f.centre = s.moonDiscCentre;
    // A disc wholly off the screen draws nothing.
    const int64_t cc = pixelColumn(r, f.centre.x), cr = pixelRow(r, f.centre.y);
    if (cc + R + f.w < 0 || cc - R - 1 >= W || cr + R + 1 < 0 || cr - R - f.w - 1 >= H) return;

    const double l = finiteOrZero(s.moonLibrationLon), b = finiteOrZero(s.moonLibrationLat);
    f.sb = std::sin(b);
    f.cb = std::cos(b);
    const double lonS = finiteOrZero(s.moonLongitudeDeg * DEG_TO_RAD_F - s.sunLongitude + PI_10 + PI_10 / 2);
    const double latS = finiteOrZero(-(s.moonLatitudeDeg * DEG_TO_RAD_F + b));
    f.sinLatS = std::sin(latS);
    const double psi = finiteOrZero(double(s.moonAxisAngle) + s.view.viewRotation);
    f.cosPsi = std::cos(psi);
    f.sinPsi = std::sin(psi);
    f.night = s.eclipseNear == 0;
    // The shadow from the angles on the sky, in the disc's own pixels.
    const EarthShadowSize shadow = tabulatedShadow(s.moonParallaxDeg);
    const double penumbra = shadow.penumbra * R;
    f.redden = s.eclipseNear == 1 && penumbra > 0 && std::isfinite(s.shadowOffsetX) && std::isfinite(s.shadowOffsetY);
    f.shadowX = f.centre.x + double(s.shadowOffsetX) * R;
    f.shadowY = f.centre.y + double(s.shadowOffsetY) * R;
    f.penumbra2 = f.redden ? penumbra * penumbra : 0.0;
    f.stepsPerSquare = f.redden ? DARKENING_STEPS / f.penumbra2 : 0.0;

    MoonPictureTables& cache = m.moonTables;
    prepareDarkening(cache, shadow);
    prepareColourTables(cache);
    prepareColumns(cache, l, lonS, std::cos(latS));
    paintSamples(f, cache, image, r);
}
