// Pages, pixels, lines, boxes, circles, arcs and flood fill on the software
// raster. Every primitive converts to pixel coordinates (from the top-left) in
// 64-bit integers first and clips against the screen before it steps, so that
// wild coordinates such as HIDDEN_POINT cost next to nothing.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/raster.h"

namespace {

using i64 = int64_t;
using i128 = __int128;

constexpr double TWO_PI = 6.283185307179586;

bool validPage(const Raster& r, int page) {
    return page >= 0 && page < int(r.pages.size()) &&
           r.pages[size_t(page)].size() == size_t(r.width) * size_t(r.height) && r.width > 0 &&
           r.height > 0;
}

Colour* drawPixels(Raster& r) {
    return validPage(r, r.drawPage) ? r.pages[size_t(r.drawPage)].data() : nullptr;
}

i64 colOf(const Raster& r, int32_t x) { return i64(x) + r.width / 2; }
i64 rowOf(const Raster& r, int32_t y) { return i64(r.height) - 1 - (i64(y) + r.height / 2); }

inline void plot(Raster& r, Colour* px, i64 col, i64 row, Colour c) {
    if (uint64_t(col) < uint64_t(r.width) && uint64_t(row) < uint64_t(r.height))
        px[size_t(row) * size_t(r.width) + size_t(col)] = c;
}

void hline(Raster& r, Colour* px, i64 c0, i64 c1, i64 row, Colour c) {
    if (row < 0 || row >= r.height) return;
    if (c0 > c1) std::swap(c0, c1);
    c0 = std::max<i64>(c0, 0);
    c1 = std::min<i64>(c1, r.width - 1);
    if (c0 > c1) return;
    Colour* p = px + size_t(row) * size_t(r.width);
    std::fill(p + c0, p + c1 + 1, c);
}

i64 floorDiv(i128 a, i128 b) {  // b > 0
    i128 q = a / b;
    if ((a % b != 0) && (a < 0)) --q;
    return i64(q);
}
i64 ceilDiv(i128 a, i128 b) {  // b > 0
    i128 q = a / b;
    if ((a % b != 0) && (a > 0)) ++q;
    return i64(q);
}

// Pixel-space line from (x0,y0) to (x1,y1). Step i (0..n along the major
// axis) sits at minor offset m(i) = floor((2*i*dm + n) / (2n)), i.e. the exact
// position rounded half up; the pattern bit of step i is bit 15 - (i mod 16).
void linePixels(Raster& r, i64 x0, i64 y0, i64 x1, i64 y1, Colour c, uint16_t pattern) {
    Colour* px = drawPixels(r);
    if (!px || pattern == 0) return;
    const i64 W = r.width, H = r.height;
    // Whole line outside one side of the screen: nothing to do.
    if ((x0 < 0 && x1 < 0) || (x0 >= W && x1 >= W) || (y0 < 0 && y1 < 0) || (y0 >= H && y1 >= H))
        return;
    const i64 dx = x1 - x0, dy = y1 - y0;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    // Major/minor start, direction and extent.
    const i64 ma0 = xMajor ? x0 : y0, mi0 = xMajor ? y0 : x0;
    const i64 dMa = xMajor ? dx : dy, dMi = xMajor ? dy : dx;
    const i64 sMa = dMa < 0 ? -1 : 1, sMi = dMi < 0 ? -1 : 1;
    const i64 n = dMa < 0 ? -dMa : dMa, dm = dMi < 0 ? -dMi : dMi;
    const i64 maLimit = (xMajor ? W : H) - 1, miLimit = (xMajor ? H : W) - 1;
    if (n == 0) {
        if (pattern & 0x8000) plot(r, px, x0, y0, c);
        return;
    }
    // Steps whose major coordinate is on the screen.
    i64 lo = 0, hi = n;
    if (sMa > 0) {
        lo = std::max(lo, -ma0);
        hi = std::min(hi, maLimit - ma0);
    } else {
        lo = std::max(lo, ma0 - maLimit);
        hi = std::min(hi, ma0);
    }
    // Steps whose minor coordinate is on the screen: kLo <= m(i) <= kHi.
    const i64 kLo = sMi > 0 ? -mi0 : mi0 - miLimit;
    const i64 kHi = sMi > 0 ? miLimit - mi0 : mi0;
    if (dm == 0) {
        if (kLo > 0 || kHi < 0) return;
    } else {
        if (kHi < 0 || kLo > dm) return;
        if (kLo > 0) lo = std::max(lo, ceilDiv(i128(2 * kLo - 1) * n, i128(2) * dm));
        if (kHi < dm) hi = std::min(hi, ceilDiv(i128(2 * kHi + 1) * n, i128(2) * dm) - 1);
    }
    if (lo > hi) return;
    const i128 start = i128(2) * lo * dm + n;
    i64 m = floorDiv(start, i128(2) * n);
    i64 err = i64(start - i128(m) * 2 * n);  // in [0, 2n)
    const i64 twoN = 2 * n, twoDm = 2 * dm;
    // Walk in pixel memory: one step along the major and the minor axis.
    const i64 strideMa = xMajor ? sMa : sMa * W;
    const i64 strideMi = xMajor ? sMi * W : sMi;
    const i64 ma = ma0 + sMa * lo, mi = mi0 + sMi * m;
    Colour* p = px + (xMajor ? mi * W + ma : ma * W + mi);
    if (pattern == 0xFFFF) {
        for (i64 i = lo; i <= hi; ++i) {
            *p = c;
            p += strideMa;
            err += twoDm;
            if (err >= twoN) {
                err -= twoN;
                p += strideMi;
            }
        }
    } else {
        for (i64 i = lo; i <= hi; ++i) {
            if ((pattern >> (15 - (i & 15))) & 1) *p = c;
            p += strideMa;
            err += twoDm;
            if (err >= twoN) {
                err -= twoN;
                p += strideMi;
            }
        }
    }
}

// ---- ellipse outlines ------------------------------------------------------

// Rounded ordinate of the ellipse x^2/a^2 + y^2/b^2 = 1 at abscissa x.
inline i64 ellipseOrdinate(i64 a, i64 b, i64 x) {
    if (a == b) {
        const i64 v = a * a - x * x;
        if (v <= 0) return 0;
        i64 k = i64(std::sqrt(double(v)));
        while (k * k > v) --k;
        while ((k + 1) * (k + 1) <= v) ++k;
        return v > k * k + k ? k + 1 : k;  // round(sqrt(v)); never a tie
    }
    const double t = 1.0 - double(x) * double(x) / (double(a) * double(a));
    return t <= 0 ? 0 : i64(std::floor(double(b) * std::sqrt(t) + 0.5));
}

// Last abscissa of the flat part of the quadrant (slope at most 1):
// the largest x with b^2 x <= a^2 Y(x).
i64 flatEnd(i64 a, i64 b) {
    const double guess = double(a) * double(a) / std::sqrt(double(a) * double(a) + double(b) * double(b));
    i64 x = std::min<i64>(a, i64(guess) + 2);
    while (x > 0 && double(b) * double(b) * double(x) > double(a) * double(a) * double(ellipseOrdinate(a, b, x)))
        --x;
    return x;
}

struct ArcFilter {
    bool all = true;
    double start = 0, end = 0;
    double a = 1, b = 1;  // radii, for the parametric angle
    bool accepts(i64 dx, i64 dyUp) const {
        if (all) return true;
        double t = std::atan2(double(dyUp) * a, double(dx) * b);
        if (t < 0) t += TWO_PI;
        return start <= end ? (t >= start && t <= end) : (t >= start || t <= end);
    }
};

// Plots one offset from the centre (pixel space, dyUp upward) when it lies on
// the screen and within the arc.
inline void plotOffset(Raster& r, Colour* px, i64 cx, i64 cy, i64 dx, i64 dyUp, Colour c,
                       const ArcFilter& f) {
    const i64 col = cx + dx, row = cy - dyUp;
    if (uint64_t(col) < uint64_t(r.width) && uint64_t(row) < uint64_t(r.height) && f.accepts(dx, dyUp))
        px[size_t(row) * size_t(r.width) + size_t(col)] = c;
}

// Outline of the ellipse with radii a (horizontal) and b (vertical) about the
// pixel (cx, cy). The flat parts are walked along x, the steep parts along y,
// and each walk only over the columns or rows that are on the screen, so a huge
// circle costs no more than the screen is wide and high.
void ellipsePixels(Raster& r, i64 cx, i64 cy, i64 a, i64 b, Colour c, const ArcFilter& f) {
    Colour* px = drawPixels(r);
    if (!px || a < 0 || b < 0) return;
    const i64 W = r.width, H = r.height;
    if (cx + a < 0 || cx - a >= W || cy + b < 0 || cy - b >= H) return;
    // A screen lying wholly inside the ellipse, away from its outline.
    {
        const double fa = double(a), fb = double(b);
        bool inside = fa > 2 && fb > 2;
        for (int k = 0; k < 4 && inside; ++k) {
            const double ex = double((k & 1) ? W : -1) - double(cx);
            const double ey = double((k & 2) ? H : -1) - double(cy);
            const double ia = fa - 2, ib = fb - 2;
            inside = ex * ex / (ia * ia) + ey * ey / (ib * ib) < 1.0;
        }
        if (inside) return;
    }
    if (a == 0 || b == 0) {  // a flat ellipse is a line (or a single pixel)
        if (b == 0) {
            const i64 from = std::max(-a, -cx), to = std::min(a, W - 1 - cx);
            for (i64 d = from; d <= to; ++d) plotOffset(r, px, cx, cy, d, 0, c, f);
        } else {
            const i64 from = std::max(-b, cy - (H - 1)), to = std::min(b, cy);
            for (i64 d = from; d <= to; ++d) plotOffset(r, px, cx, cy, 0, d, c, f);
        }
        return;
    }
    const i64 xe = flatEnd(a, b);
    const i64 ye = flatEnd(b, a);
    // Flat parts: x in [0, xe], four mirror images. Columns cx + x and cx - x.
    auto walkX = [&](i64 from, i64 to, int side) {
        from = std::max<i64>(from, 0);
        to = std::min(to, xe);
        for (i64 x = from; x <= to; ++x) {
            const i64 y = ellipseOrdinate(a, b, x);
            plotOffset(r, px, cx, cy, side * x, y, c, f);
            plotOffset(r, px, cx, cy, side * x, -y, c, f);
        }
    };
    walkX(-cx, W - 1 - cx, 1);
    walkX(cx - (W - 1), cx, -1);
    // Steep parts: y in [0, ye]. Rows cy - y and cy + y.
    auto walkY = [&](i64 from, i64 to, int side) {
        from = std::max<i64>(from, 0);
        to = std::min(to, ye);
        for (i64 y = from; y <= to; ++y) {
            const i64 x = ellipseOrdinate(b, a, y);
            plotOffset(r, px, cx, cy, x, side * y, c, f);
            plotOffset(r, px, cx, cy, -x, side * y, c, f);
        }
    };
    walkY(cy - (H - 1), cy, 1);
    walkY(-cy, H - 1 - cy, -1);
    // Where the two walks meet they may leave a gap on a flat ellipse; join
    // their last points in each quadrant.
    const i64 jx0 = xe, jy0 = ellipseOrdinate(a, b, xe);
    const i64 jx1 = ellipseOrdinate(b, a, ye), jy1 = ye;
    if (std::abs(jx1 - jx0) > 1 || std::abs(jy1 - jy0) > 1) {
        const i64 steps = std::max(std::abs(jx1 - jx0), std::abs(jy1 - jy0));
        for (i64 k = 1; k < steps; ++k) {
            const i64 x = jx0 + (jx1 - jx0) * k / steps;
            const i64 y = jy0 + (jy1 - jy0) * k / steps;
            plotOffset(r, px, cx, cy, x, y, c, f);
            plotOffset(r, px, cx, cy, -x, y, c, f);
            plotOffset(r, px, cx, cy, x, -y, c, f);
            plotOffset(r, px, cx, cy, -x, -y, c, f);
        }
    }
}

void ellipseRadii(int32_t radius, float aspect, i64& a, i64& b) {
    a = radius;
    b = radius;
    if (!(aspect > 0) || !std::isfinite(aspect) || aspect == 1.0f) return;
    if (aspect < 1.0f)
        b = i64(std::llround(double(radius) * double(aspect)));
    else
        a = i64(std::llround(double(radius) / double(aspect)));
}

std::vector<std::pair<int32_t, int32_t>> fillStack;

}  // namespace

// ---- pages --------------------------------------------------------------------

Page& Page::operator=(const Page& other) {
    if (this == &other) return *this;
    if (lent_ && lentSize_ == other.size()) {
        std::copy(other.begin(), other.end(), lent_);
    } else {
        owned_.assign(other.begin(), other.end());
        lent_ = nullptr;
        lentSize_ = 0;
    }
    return *this;
}

void Page::assign(size_t n, Colour c) {
    lent_ = nullptr;
    lentSize_ = 0;
    owned_.assign(n, c);
}

bool Page::operator==(const Page& other) const {
    return size() == other.size() && std::equal(begin(), end(), other.begin());
}

void Page::borrow(Colour* pixels, size_t n) {
    const size_t keep = std::min(n, size());
    if (keep) std::memmove(pixels, data(), keep * sizeof(Colour));
    if (n > keep) std::fill(pixels + keep, pixels + n, Colour(0));
    lent_ = pixels;
    lentSize_ = n;
    owned_.clear();
    owned_.shrink_to_fit();
}

void Page::takeBack() {
    if (!lent_) return;
    owned_.assign(lent_, lent_ + lentSize_);
    lent_ = nullptr;
    lentSize_ = 0;
}

bool lendPagePixels(Raster& r, int page, Colour* pixels, int32_t width, int32_t height) {
    if (page < 0 || page >= int(r.pages.size())) return false;
    Page& p = r.pages[size_t(page)];
    if (!pixels) {
        p.takeBack();
        return true;
    }
    if (width != r.width || height != r.height || p.size() != size_t(width) * size_t(height)) return false;
    p.borrow(pixels, p.size());
    return true;
}

void turnRed(Colour* px, size_t n) {
    size_t i = 0;
#if defined(__SSE2__)
    // Four pixels at a time, the same arithmetic as redInkOf: channels are
    // below 256 and 77 R + 150 G + 29 B below 65536, so 16-bit lanes hold
    // every step.
    const __m128i low = _mm_set1_epi32(255);
    const __m128i wr = _mm_set1_epi32(77), wg = _mm_set1_epi32(150), wb = _mm_set1_epi32(29);
    for (; i + 4 <= n; i += 4) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i));
        const __m128i red = _mm_and_si128(_mm_srli_epi32(c, 16), low);
        const __m128i green = _mm_and_si128(_mm_srli_epi32(c, 8), low);
        const __m128i blue = _mm_and_si128(c, low);
        const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(red, wr), _mm_mullo_epi16(green, wg)),
                                          _mm_mullo_epi16(blue, wb));
        const __m128i luma = _mm_srli_epi32(sum, 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(px + i), _mm_slli_epi32(_mm_max_epi16(luma, red), 16));
    }
#endif
    for (; i < n; ++i) px[i] = redInkOf(px[i]);
}

void turnPagesRed(Raster& r) {
    for (int page = 0; page < INTERFACE_PAGE; ++page)
        if (validPage(r, page)) turnRed(r.pages[size_t(page)].data(), r.pages[size_t(page)].size());
}

// A video page is made, all black, when it is first selected or copied:
// openRaster makes only page 1, the one drawn and shown from the start. On a
// phone's 1170 x 2532 screen a page is 12 MB, and memory touched for the
// first time costs the page's first frame a good part of a second.
static void makePage(Raster& r, int page) {
    if (page < 0 || page >= INTERFACE_PAGE || !r.pages[size_t(page)].empty()) return;
    const int32_t w = r.full.active ? r.full.width : r.width, h = r.full.active ? r.full.height : r.height;
    r.pages[size_t(page)].assign(size_t(w) * size_t(h), 0);
}

void openRaster(Raster& r, int32_t width, int32_t height) {
    width = std::max<int32_t>(width, 0);
    height = std::max<int32_t>(height, 0);
    r.width = width;
    r.height = height;
    for (int page = 0; page < INTERFACE_PAGE; ++page)
        r.pages[size_t(page)].assign(page == 1 ? size_t(width) * size_t(height) : 0, 0);
    r.pages[INTERFACE_PAGE].assign(0, 0);
    r.full = {};
    r.drawPage = r.shownPage = 1;
    r.textRows = height / 14;
    r.textColumns = width / 8;
    r.fillMarks.clear();
    r.fillGeneration = 0;
}

// The interface layer is no video page: only beginInterface draws on it.
void selectDrawPage(Raster& r, int page) {
    if (page < 0 || page >= INTERFACE_PAGE) return;
    makePage(r, page);
    r.drawPage = page;
}

void selectShownPage(Raster& r, int page) {
    if (page < 0 || page >= INTERFACE_PAGE) return;
    makePage(r, page);
    r.shownPage = page;
}

void clearPage(Raster& r, Colour background) {
    if (!validPage(r, r.drawPage)) return;
    background = ink(r, background);
    auto& p = r.pages[size_t(r.drawPage)];
    if (background == 0)
        std::memset(p.data(), 0, p.size() * sizeof(Colour));
    else
        std::fill(p.begin(), p.end(), background);
}

void copyPage(Raster& r, int from, int to) {
    if (from == to || from >= INTERFACE_PAGE || to >= INTERFACE_PAGE) return;
    makePage(r, from);
    makePage(r, to);
    if (!validPage(r, from) || !validPage(r, to)) return;
    std::memcpy(r.pages[size_t(to)].data(), r.pages[size_t(from)].data(),
                r.pages[size_t(from)].size() * sizeof(Colour));
}

// ---- the interface layer ------------------------------------------------------

namespace {

// The screen pixel of the layer's top-left corner: the layer's frame is
// centred on the screen's, so its column c is the screen's column
// W/2 + k (c - w/2), and its rows likewise.
void layerCorner(i64 W, i64 H, i64 k, i64& left, i64& top) {
    const i64 lw = std::max<i64>(W / k, 1), lh = std::max<i64>(H / k, 1);
    left = W / 2 - k * (lw / 2);
    top = (H - H / 2) - k * (lh - lh / 2);
}

i64 floorDivide(i64 a, i64 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

void interfacePixel(int32_t width, int32_t height, int32_t scale, int32_t column, int32_t row, int32_t& x,
                    int32_t& y) {
    const i64 k = std::max<int32_t>(scale, 1);
    i64 left = 0, top = 0;
    layerCorner(width, height, k, left, top);
    x = int32_t(floorDivide(column - left, k));
    y = int32_t(floorDivide(row - top, k));
}

void screenPixelOfInterface(int32_t width, int32_t height, int32_t scale, int32_t x, int32_t y, int32_t& column,
                            int32_t& row) {
    const i64 k = std::max<int32_t>(scale, 1);
    i64 left = 0, top = 0;
    layerCorner(width, height, k, left, top);
    column = int32_t(left + k * x);
    row = int32_t(top + k * y);
}

void beginInterface(Raster& r) {
    const int32_t k = r.interfaceScale;
    if (k <= 1 || r.full.active || r.width <= 0 || r.height <= 0) return;
    r.full = {true, r.width, r.height, r.drawPage, r.textRows, r.textColumns};
    r.width = std::max<int32_t>(r.full.width / k, 1);
    r.height = std::max<int32_t>(r.full.height / k, 1);
    r.textRows = r.height / 14;
    r.textColumns = r.width / 8;
    r.drawPage = INTERFACE_PAGE;
    const size_t size = size_t(r.width) * size_t(r.height);
    if (!r.layerClean || r.pages[INTERFACE_PAGE].size() != size) r.pages[INTERFACE_PAGE].assign(size, TRANSPARENT);
    r.layerClean = false;
}

void endInterface(Raster& r) {
    if (!r.full.active) return;
    const i64 k = r.interfaceScale, lw = r.width, lh = r.height;
    const i64 W = r.full.width, H = r.full.height;
    Page& layerPage = r.pages[INTERFACE_PAGE];
    Colour* layer = layerPage.data();
    Page& target = r.pages[size_t(r.full.drawPage)];
    i64 left = 0, top = 0;
    layerCorner(W, H, k, left, top);
    if (r.transparentRow.size() != size_t(lw)) r.transparentRow.assign(size_t(lw), TRANSPARENT);
    const bool whole = layerPage.size() == size_t(lw) * size_t(lh);
    if (whole && target.size() == size_t(W) * size_t(H)) {
        Colour* px = target.data();
        // Most of the layer is empty: whole rows are passed over at memory
        // speed, and each pixel put on the screen is made transparent again
        // for the next time.
        for (i64 y = 0; y < lh; ++y) {
            Colour* src = layer + y * lw;
            if (std::memcmp(src, r.transparentRow.data(), size_t(lw) * sizeof(Colour)) == 0) continue;
            for (i64 x = 0; x < lw; ++x) {
                const Colour c = src[x];
                if (c == TRANSPARENT) continue;
                src[x] = TRANSPARENT;
                const i64 c0 = std::max<i64>(left + k * x, 0), c1 = std::min<i64>(left + k * x + k, W);
                for (i64 dy = 0; dy < k; ++dy) {
                    const i64 row = top + k * y + dy;
                    if (row < 0 || row >= H || c0 >= c1) continue;
                    std::fill(px + row * W + c0, px + row * W + c1, c);
                }
            }
        }
        r.layerClean = true;
    }
    r.width = r.full.width;
    r.height = r.full.height;
    r.textRows = r.full.textRows;
    r.textColumns = r.full.textColumns;
    r.drawPage = r.full.drawPage;
    r.full.active = false;
}

bool suspendInterface(Raster& r) {
    const bool active = r.full.active;
    endInterface(r);
    return active;
}

void resumeInterface(Raster& r, bool wasActive) {
    if (wasActive) beginInterface(r);
}

// ---- pixels and lines ---------------------------------------------------------

void setPixel(Raster& r, ScreenPoint p, Colour c) {
    r.lastPoint = p;
    Colour* px = drawPixels(r);
    if (px) plot(r, px, colOf(r, p.x), rowOf(r, p.y), ink(r, c));
}

Colour getPixel(const Raster& r, ScreenPoint p) {
    if (!validPage(r, r.drawPage)) return 0;
    const i64 col = colOf(r, p.x), row = rowOf(r, p.y);
    if (uint64_t(col) >= uint64_t(r.width) || uint64_t(row) >= uint64_t(r.height)) return 0;
    return r.pages[size_t(r.drawPage)][size_t(row) * size_t(r.width) + size_t(col)];
}

void drawLine(Raster& r, ScreenPoint a, ScreenPoint b, Colour c, uint16_t pattern) {
    r.lastPoint = b;
    linePixels(r, colOf(r, a.x), rowOf(r, a.y), colOf(r, b.x), rowOf(r, b.y), ink(r, c), pattern);
}

void drawLineTo(Raster& r, ScreenPoint b, Colour c, uint16_t pattern) {
    drawLine(r, r.lastPoint, b, c, pattern);
}

void drawBox(Raster& r, ScreenPoint a, ScreenPoint b, Colour c) {
    Colour* px = drawPixels(r);
    if (!px) return;
    c = ink(r, c);
    i64 c0 = colOf(r, a.x), c1 = colOf(r, b.x), r0 = rowOf(r, a.y), r1 = rowOf(r, b.y);
    if (c0 > c1) std::swap(c0, c1);
    if (r0 > r1) std::swap(r0, r1);
    hline(r, px, c0, c1, r0, c);
    hline(r, px, c0, c1, r1, c);
    const i64 top = std::max<i64>(r0 + 1, 0), bottom = std::min<i64>(r1 - 1, r.height - 1);
    for (i64 row = top; row <= bottom; ++row) {
        plot(r, px, c0, row, c);
        plot(r, px, c1, row, c);
    }
}

void fillBox(Raster& r, ScreenPoint a, ScreenPoint b, Colour c) {
    Colour* px = drawPixels(r);
    if (!px) return;
    c = ink(r, c);
    i64 c0 = colOf(r, a.x), c1 = colOf(r, b.x), r0 = rowOf(r, a.y), r1 = rowOf(r, b.y);
    if (r0 > r1) std::swap(r0, r1);
    r0 = std::max<i64>(r0, 0);
    r1 = std::min<i64>(r1, r.height - 1);
    for (i64 row = r0; row <= r1; ++row) hline(r, px, c0, c1, row, c);
}

void drawCircle(Raster& r, ScreenPoint centre, int32_t radius, Colour c, float aspect) {
    if (radius < 0) return;
    i64 a, b;
    ellipseRadii(radius, aspect, a, b);
    ellipsePixels(r, colOf(r, centre.x), rowOf(r, centre.y), a, b, ink(r, c), ArcFilter{});
}

void drawArc(Raster& r, ScreenPoint centre, int32_t radius, Colour c, float startAngle,
             float endAngle, float aspect) {
    if (radius < 0 || !std::isfinite(startAngle) || !std::isfinite(endAngle)) return;
    ArcFilter f;
    const double s = startAngle, e = endAngle;
    f.all = e - s >= TWO_PI;
    f.start = s - TWO_PI * std::floor(s / TWO_PI);
    f.end = e - TWO_PI * std::floor(e / TWO_PI);
    i64 a, b;
    ellipseRadii(radius, aspect, a, b);
    f.a = double(std::max<i64>(a, 1));
    f.b = double(std::max<i64>(b, 1));
    ellipsePixels(r, colOf(r, centre.x), rowOf(r, centre.y), a, b, ink(r, c), f);
}

// Scanline fill with an explicit stack. A pixel belongs to the region when it
// does not hold `border` and has not been filled by this call; the marks make
// the region independent of pixels that already hold the fill colour (when
// border == fill, those pixels are the border and no marks are needed).
void floodFill(Raster& r, ScreenPoint seed, Colour fill, Colour border) {
    Colour* px = drawPixels(r);
    if (!px) return;
    fill = ink(r, fill);
    border = ink(r, border);
    const i64 W = r.width, H = r.height;
    const i64 sc = colOf(r, seed.x), sr = rowOf(r, seed.y);
    if (sc < 0 || sc >= W || sr < 0 || sr >= H) return;
    if (px[size_t(sr * W + sc)] == border) return;
    const bool useMarks = fill != border;
    uint16_t* marks = nullptr;
    uint16_t gen = 0;
    if (useMarks) {
        if (r.fillMarks.size() != size_t(W * H)) {
            r.fillMarks.assign(size_t(W * H), 0);
            r.fillGeneration = 0;
        }
        if (++r.fillGeneration == 0) {
            std::fill(r.fillMarks.begin(), r.fillMarks.end(), 0);
            r.fillGeneration = 1;
        }
        marks = r.fillMarks.data();
        gen = r.fillGeneration;
    }
    auto inside = [&](i64 i) { return px[i] != border && (!marks || marks[i] != gen); };
    auto& stack = fillStack;
    stack.clear();
    stack.emplace_back(int32_t(sc), int32_t(sr));
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        const i64 rowBase = i64(y) * W;
        if (!inside(rowBase + x)) continue;
        i64 xl = x, xr = x;
        while (xl > 0 && inside(rowBase + xl - 1)) --xl;
        while (xr < W - 1 && inside(rowBase + xr + 1)) ++xr;
        std::fill(px + rowBase + xl, px + rowBase + xr + 1, fill);
        if (marks) std::fill(marks + rowBase + xl, marks + rowBase + xr + 1, gen);
        for (int dir = -1; dir <= 1; dir += 2) {
            const i64 ny = y + dir;
            if (ny < 0 || ny >= H) continue;
            const i64 nBase = ny * W;
            bool inRun = false;
            for (i64 xx = xl; xx <= xr; ++xx) {
                const bool in = inside(nBase + xx);
                if (in && !inRun) stack.emplace_back(int32_t(xx), int32_t(ny));
                inRun = in;
            }
        }
    }
}
