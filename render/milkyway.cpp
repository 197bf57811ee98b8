// The Milky Way (its outline, as catalog/ read it from mw.dat, filled) and
// the objects layer (object outlines, obj.dat, and the deep-sky list with its
// symbols and labels, mes.dat, as the update step read them).
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "astro/constants.h"
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "render/render.h"

namespace {


constexpr Colour OBJECT_COLOUR = 0x969696;

int32_t cap(int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

Colour offsetColour(Colour c, int32_t dr, int32_t dg, int32_t db) {
    return rgb(cap(int32_t((c >> 16) & 255) + dr), cap(int32_t((c >> 8) & 255) + dg),
               cap(int32_t(c & 255) + db));
}


ScreenPoint offsetPoint(ScreenPoint p, int32_t dx, int32_t dy) { return {p.x + dx, p.y + dy}; }

void drawGalaxy(Raster& r, ScreenPoint c, float a, float b, float theta) {
    const float ct = std::cos(theta), st = std::sin(theta);
    auto at = [&](float t) {
        const float p = a * std::cos(t), q = b * std::sin(t);
        return ScreenPoint{roundToPixel(float(c.x) + ct * p - st * q),
                           roundToPixel(float(c.y) + st * p + ct * q)};
    };
    const ScreenPoint first = at(0.0f);
    setPixel(r, first, OBJECT_COLOUR);
    ScreenPoint previous = first;
    for (float t = 0.05f; t <= TWO_PI_F; t += 0.05f) {
        const ScreenPoint p = at(t);
        drawLine(r, previous, p, OBJECT_COLOUR);
        previous = p;
    }
    drawLine(r, previous, first, OBJECT_COLOUR);
}

}  // namespace

Colour milkyWayColour(const SkyState& s) {
    const int32_t scheme = s.flags.colourScheme;
    if (s.view.viewKind == ViewKind::WholeSky) {
        if (scheme == 1) return 0xF0F0F0;
        if (scheme == 2) return 0x141E1E;
        const int32_t k = s.sunAltitudeDeg < -12.0f ? 30 : 0;
        return offsetColour(s.skyColour, k, k + 10, k + 10);
    }
    if (scheme == 1) return offsetColour(s.skyColour, -20, -20, -20);
    return offsetColour(s.skyColour, 10, 20, 30);
}


namespace {

// Whether the outline is made of closed rings, each a run of segments in
// which every segment starts where the one before it ended and the last ends
// where the first began. Only then does it divide the sky into an inside and
// an outside.
bool outlineClosed(const std::vector<float>& seg) {
    const size_t n = seg.size() / 4;
    size_t first = 0;
    for (size_t k = 0; k < n; ++k) {
        if (seg[4 * k + 2] == seg[4 * first] && seg[4 * k + 3] == seg[4 * first + 1]) {
            first = k + 1;
            continue;
        }
        if (k + 1 >= n || seg[4 * k + 4] != seg[4 * k + 2] || seg[4 * k + 5] != seg[4 * k + 3])
            return false;
    }
    return n > 0 && first == n;
}

// The outline's segments sorted into bins of right ascension, for the test
// of a single sky position below.
constexpr int32_t RA_BINS = 360;
constexpr double BIN_WIDTH = 2.0 * double(PI_F) / RA_BINS;

struct OutlineIndex {
    std::vector<int32_t> first;     // RA_BINS + 1 offsets into `segment`
    std::vector<int32_t> segment;   // segment numbers, bin after bin
    // Per segment: start, signed span of right ascension the short way
    // round, start and change of declination.
    std::vector<std::array<double, 4>> spans;
};

// The signed difference of right ascension from segment k's start to its
// end, the short way round.
double raSpan(const std::vector<float>& seg, size_t k) {
    return std::remainder(double(seg[4 * k + 2]) - double(seg[4 * k]), 2.0 * double(PI_F));
}

void indexOutline(const std::vector<float>& seg, OutlineIndex& index) {
    const size_t n = seg.size() / 4;
    std::vector<std::array<int32_t, 2>> bins(n);
    index.first.assign(RA_BINS + 1, 0);
    index.spans.resize(n);
    for (size_t k = 0; k < n; ++k) {
        const double ra = seg[4 * k], d = raSpan(seg, k);
        index.spans[k] = {ra, d, double(seg[4 * k + 1]), double(seg[4 * k + 3]) - double(seg[4 * k + 1])};
        const double lo = std::floor(std::fmin(ra, ra + d) / BIN_WIDTH);
        const double hi = std::floor(std::fmax(ra, ra + d) / BIN_WIDTH);
        // A malformed record (no number, or a far-away one) is left out.
        if (!(lo > -2.0 * RA_BINS && hi < 3.0 * RA_BINS)) {
            bins[k] = {0, -1};
            continue;
        }
        bins[k] = {int32_t(lo), int32_t(std::fmin(hi, lo + RA_BINS - 1))};
        for (int32_t b = bins[k][0]; b <= bins[k][1]; ++b) ++index.first[size_t((b % RA_BINS + RA_BINS) % RA_BINS) + 1];
    }
    for (int32_t b = 0; b < RA_BINS; ++b) index.first[size_t(b) + 1] += index.first[size_t(b)];
    index.segment.assign(size_t(index.first[RA_BINS]), 0);
    std::vector<int32_t> fill(index.first.begin(), index.first.end() - 1);
    for (size_t k = 0; k < n; ++k)
        for (int32_t b = bins[k][0]; b <= bins[k][1]; ++b)
            index.segment[size_t(fill[size_t((b % RA_BINS + RA_BINS) % RA_BINS)]++)] = int32_t(k);
}

// Whether the sky position (J2000.0) lies inside the outline: the meridian
// from it up to the north celestial pole, which lies outside the Milky Way,
// crosses the outline an odd number of times. A segment counts when the
// position's right ascension lies in its half-open span.
bool insideOutline(const OutlineIndex& index, double ra, double dec) {
    const double pi = double(PI_F), turn = 2.0 * pi;
    ra -= turn * std::floor(ra / turn);
    const int32_t bin = std::clamp(int32_t(ra / BIN_WIDTH), 0, RA_BINS - 1);
    bool inside = false;
    for (int32_t i = index.first[size_t(bin)]; i < index.first[size_t(bin) + 1]; ++i) {
        const auto& [ra1, d, dec1, change] = index.spans[size_t(index.segment[size_t(i)])];
        double t = ra - ra1;  // within a turn of the span's start
        if (t > pi) t -= turn;
        if (t <= -pi) t += turn;
        if (!(d > 0 ? (t >= 0 && t < d) : (d < 0 && t >= d && t < 0))) continue;
        if (dec1 + change * t / d > dec) inside = !inside;
    }
    return inside;
}

struct Edge {
    ScreenPoint a, b;
};

struct UnitVector {
    double x, y, z;
};

UnitVector unitVector(double ra, double dec) {
    return {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
}

// Whether the short way from right ascension raA to raB crosses the conic
// chart's seam, half a turn from its centre. Near the apex the two sides of
// the seam lie close together, so such a segment can be short on the screen
// and still run the wrong way round.
bool crossesConicSeam(const SkyProjector& p, double raA, double raB) {
    if (p.kind != ViewKind::Conic) return false;
    const double turn = 2.0 * double(PI_F);
    const double a = std::remainder(double(p.centreRa) - raA, turn);
    const double b = std::remainder(double(p.centreRa) - raB, turn);
    return (a < 0) != (b < 0) && std::fabs(a - b) > double(PI_F);
}

// A segment that the outline leaves out or draws the wrong way round (an end
// hidden, a seam crossed, or stretched to 500 pixels and more) is followed
// along its great circle in halves, down to short pieces; the pieces that
// reach across a seam or out of the field are left out, so that the edges
// end where the field does.
constexpr double SHORT_PIECE = 16.0;
constexpr int32_t PIECE_DEPTH = 24;

struct Piece {
    double t;
    UnitVector at;
    ScreenPoint screen;
};

void addPieces(const SkyProjector& p, const UnitVector& u, const UnitVector& w, const Piece& a,
               const Piece& b, int32_t depth, std::vector<Edge>& edges) {
    if ((a.screen == HIDDEN_POINT && b.screen == HIDDEN_POINT) || depth == 0) return;
    if (a.screen != HIDDEN_POINT && b.screen != HIDDEN_POINT &&
        pixelDistanceSquared(a.screen, b.screen) <= SHORT_PIECE * SHORT_PIECE &&
        !crossesConicSeam(p, std::atan2(a.at.y, a.at.x), std::atan2(b.at.y, b.at.x))) {
        edges.push_back({a.screen, b.screen});
        return;
    }
    Piece m;
    m.t = 0.5 * (a.t + b.t);
    m.at = {u.x + (w.x - u.x) * m.t, u.y + (w.y - u.y) * m.t, u.z + (w.z - u.z) * m.t};
    double ra = std::atan2(m.at.y, m.at.x);
    if (ra < 0) ra += 2.0 * double(PI_F);
    m.screen = project(p, float(ra), float(std::atan2(m.at.z, std::hypot(m.at.x, m.at.y))));
    addPieces(p, u, w, a, m, depth - 1, edges);
    addPieces(p, u, w, m, b, depth - 1, edges);
}

void addSegmentPieces(const SkyProjector& p, const float* seg, ScreenPoint a, ScreenPoint b,
                      std::vector<Edge>& edges) {
    const UnitVector u = unitVector(seg[0], seg[1]), w = unitVector(seg[2], seg[3]);
    addPieces(p, u, w, {0.0, u, a}, {1.0, w, b}, PIECE_DEPTH, edges);
}

// Fills the inside of the closed outline row by row: on each row, the
// stretches between the outline's crossings take turns being inside and
// outside; which of them is inside is read from the sky position in the
// middle of the widest stretch. Nothing is filled beyond the view's field.
void fillOutline(const SkyState& s, Raster& r, const SkyProjector& p, const std::vector<Edge>& edges,
                 const OutlineIndex& index, Colour colour) {
    Colour* page = r.pages[size_t(r.drawPage)].data();
    const int32_t w = r.width, h = r.height;
    if (!page || w <= 0 || h <= 0) return;
    colour = ink(r, colour);
    const int32_t yTop = h - 1 - h / 2, yBottom = -(h / 2);
    const int32_t xLeft = -(w / 2), xRight = w - 1 - w / 2;

    // Crossings of every row, sorted into rows (from the top).
    std::vector<int32_t> first(size_t(h) + 1, 0);
    for (const Edge& e : edges) {
        const int32_t lo = std::max(std::min(e.a.y, e.b.y), yBottom);
        const int32_t hi = std::min(std::max(e.a.y, e.b.y) - 1, yTop);
        for (int32_t y = lo; y <= hi; ++y) ++first[size_t(yTop - y) + 1];
    }
    for (int32_t row = 0; row < h; ++row) first[size_t(row) + 1] += first[size_t(row)];
    std::vector<double> crossings(static_cast<size_t>(first[size_t(h)]));
    std::vector<int32_t> next(first.begin(), first.end() - 1);
    for (const Edge& e : edges) {
        if (e.a.y == e.b.y) continue;
        const double ax = e.a.x, ay = e.a.y, slope = double(e.b.x - e.a.x) / double(e.b.y - e.a.y);
        const int32_t lo = std::max(std::min(e.a.y, e.b.y), yBottom);
        const int32_t hi = std::min(std::max(e.a.y, e.b.y) - 1, yTop);
        for (int32_t y = lo; y <= hi; ++y)
            crossings[size_t(next[size_t(yTop - y)]++)] = ax + (double(y) - ay) * slope;
    }

    std::vector<std::array<double, 2>> spans;
    std::vector<double> cuts;
    for (int32_t row = 0; row < h; ++row) {
        const int32_t y = yTop - row;
        skyFieldSpans(p, y, xLeft, xRight, spans);
        if (spans.empty()) continue;
        double* const rowFirst = crossings.data() + first[size_t(row)];
        double* const rowEnd = crossings.data() + first[size_t(row) + 1];
        std::sort(rowFirst, rowEnd);
        Colour* line = page + size_t(row) * size_t(w);
        for (const auto& span : spans) {
            cuts.clear();
            cuts.push_back(span[0]);
            for (const double* c = rowFirst; c != rowEnd; ++c)
                if (*c > span[0] && *c < span[1]) cuts.push_back(*c);
            cuts.push_back(span[1]);
            // The three widest stretches vote on whether the first one is
            // inside: a point a pixel or two from a segment can fall on the
            // other side of it on the sky than on the screen.
            size_t widest[3] = {0, 0, 0};
            size_t voters = 0;
            for (size_t i = 0; i + 1 < cuts.size(); ++i) {
                const double width = cuts[i + 1] - cuts[i];
                size_t at = voters < 3 ? voters++ : 3;
                while (at > 0 && cuts[widest[at - 1] + 1] - cuts[widest[at - 1]] < width) {
                    if (at < 3) widest[at] = widest[at - 1];
                    --at;
                }
                if (at < 3) widest[at] = i;
            }
            if (voters == 2) voters = 1;  // two that disagree: the wider decides
            int32_t votes = 0;
            for (size_t v = 0; v < voters; ++v) {
                float ra = 0, dec = 0;
                unprojectPoint(s, float(0.5 * (cuts[widest[v]] + cuts[widest[v] + 1])), float(y), ra, dec);
                votes += insideOutline(index, ra, dec) != (widest[v] % 2 == 1);
            }
            const bool firstInside = 2 * votes > int32_t(voters);
            for (size_t i = 0; i + 1 < cuts.size(); ++i) {
                if (firstInside != (i % 2 == 0)) continue;
                const double from = std::ceil(cuts[i]), to = std::floor(cuts[i + 1]);
                if (from > to) continue;
                std::fill(line + int64_t(from) + w / 2, line + int64_t(to) + w / 2 + 1, colour);
            }
        }
    }
}

}  // namespace

void drawMilkyWay(const SkyState& s, Raster& r) {
    if (s.milkyWaySegments.empty()) return;
    const ViewState& v = s.view;
    const SkyProjector p = makeProjector(s);
    const Colour colour = milkyWayColour(s);
    // In the whole-sky disc the horizon circle in the fill colour keeps
    // every fill inside the disc.
    if (v.viewKind == ViewKind::WholeSky) drawCircle(r, {v.originX, v.originY}, roundToPixel(v.viewScale), colour);
    const std::vector<float>& seg = s.milkyWaySegments;
    const bool closed = outlineClosed(seg);
    std::vector<Edge> edges;
    for (size_t k = 0; k + 3 < seg.size(); k += 4) {
        const ScreenPoint a = project(p, seg[k], seg[k + 1]);
        const ScreenPoint b = project(p, seg[k + 2], seg[k + 3]);
        const bool drawn = pixelDistanceSquared(a, b) < 500.0 * 500.0;
        if (closed) {
            if (drawn && !crossesConicSeam(p, seg[k], seg[k + 2]))
                edges.push_back({a, b});
            else
                addSegmentPieces(p, &seg[k], a, b, edges);
        }
        if (!drawn) continue;
        // Two pixels thick.
        drawLine(r, a, b, colour);
        drawLine(r, offsetPoint(a, 1, 0), offsetPoint(b, 1, 0), colour);
        drawLine(r, offsetPoint(a, 0, 1), offsetPoint(b, 0, 1), colour);
    }
    if (closed) {
        OutlineIndex index;
        indexOutline(seg, index);
        fillOutline(s, r, p, edges, index, colour);
        return;
    }
    // An outline that is not closed (a damaged file) bounds nothing: its
    // areas are flood-filled from their fill points.
    // In the whole-sky disc a seed below the horizon can only fill the
    // outside of the disc, which the disc's finishing covers again; when the
    // disc lies inside the screen that fill is skipped.
    const int32_t radius = roundToPixel(v.viewScale);
    const bool skipOutside = v.viewKind == ViewKind::WholeSky && wholeSkyDiscInsideScreen(s, r);
    const double outside = (double(radius) + 1) * (double(radius) + 1);
    const std::vector<float>& seeds = s.milkyWaySeeds;
    for (size_t k = 0; k + 1 < seeds.size(); k += 2) {
        const ScreenPoint seed = project(p, seeds[k], seeds[k + 1]);
        if (skipOutside && pixelDistanceSquared(seed, {v.originX, v.originY}) > outside) continue;
        floodFill(r, seed, colour, colour);
    }
}

void drawObjects(const SkyState& s, Raster& r, DrawMemory& m) {
    const ViewState& v = s.view;
    const SkyProjector p = makeProjector(s);
    for (const std::array<float, 4>& f : s.objectSegments) {
        const ScreenPoint a = project(p, f[0], f[1]);
        const ScreenPoint b = project(p, f[2], f[3]);
        if (pixelDistanceSquared(a, b) < 200000.0) drawLine(r, a, b, OBJECT_COLOUR);
    }

    if (!s.messierFileRead) return;
    const Colour oldFg = r.textForeground, oldBg = r.textBackground;
    setTextColours(r, OBJECT_COLOUR, TRANSPARENT);
    int32_t offset = 0;  // a kind without a symbol keeps the previous offset
    struct MessierLabel {
        int32_t number = 0;
        float magnitude = 0;
        ScreenPoint topLeft{};
    };
    std::vector<MessierLabel> labels;
    for (const MessierRecord& o : s.messierObjects) {
        const float f[5] = {o.ra, o.dec, o.major, o.minor, o.magnitude};
        const int32_t number = o.number, angle = o.angle;
        const ScreenPoint c = project(p, f[0], f[1]);
        // A size no real object reaches (or none at all) is held to a few
        // hundred screens: the symbols turn it into loop counts and pixels.
        const auto onScreen = [](float x) {
            return std::isfinite(x) ? std::clamp(x, -1.0e5f, 1.0e5f) : 0.0f;
        };
        const float a = onScreen(f[2] * v.viewScale / 6000.0f);
        const float b = onScreen(f[3] * v.viewScale / 6000.0f);
        float radius = std::fmax(a, 3.0f);
        switch (o.kind) {
            case 'p':
                drawCircle(r, c, 2, OBJECT_COLOUR);
                drawCircle(r, c, 4, OBJECT_COLOUR);
                offset = 5;
                break;
            case 'h': {
                radius = std::fmax(radius, 4.0f);
                drawCircle(r, c, roundToPixel(radius), OBJECT_COLOUR);
                const int32_t left = roundToPixel(float(c.x) - radius);
                const int32_t right = roundToPixel(float(c.x) + radius);
                const int32_t bottom = roundToPixel(float(c.y) - radius);
                const int32_t top = roundToPixel(float(c.y) + radius);
                drawLine(r, {left, c.y}, {right, c.y}, OBJECT_COLOUR);
                drawLine(r, {c.x, bottom}, {c.x, top}, OBJECT_COLOUR);
                offset = int32_t(std::floor(radius));
                break;
            }
            case 'o': {
                radius = std::fmax(radius, 4.0f);
                const float step = 0.5f / std::sqrt(radius);
                for (float t = 0; t <= TWO_PI_F; t += step)
                    setPixel(r,
                             {roundToPixel(float(c.x) + radius * std::cos(t)),
                              roundToPixel(float(c.y) + radius * std::sin(t))},
                             OBJECT_COLOUR);
                offset = int32_t(std::floor(radius));
                break;
            }
            case 'g':
                if (a < 5.0f) {
                    drawCircle(r, c, 5, OBJECT_COLOUR, 0.5f);
                    offset = 6;
                } else {
                    const float theta =
                        float(angle) * DEG_TO_RAD_F + PI_F / 2.0f + v.viewRotation;
                    drawGalaxy(r, c, a, b, theta);
                    offset = int32_t(std::floor((a + b) / 2.0f));
                }
                break;
            case 'd':
                drawBox(r, {c.x - 4, c.y - 4}, {c.x + 4, c.y + 4}, OBJECT_COLOUR);
                offset = 5;
                break;
            default:
                break;
        }
        if (v.viewKind >= ViewKind::Strip && v.viewKind <= ViewKind::CloseUp)
            labels.push_back({number, f[4], {c.x + offset + 4, c.y + 12}});
    }
    // Labels, brightest object first; one that would overlap a label already
    // drawn is left out (M 31 keeps its label over M 32 and M 110).
    std::stable_sort(labels.begin(), labels.end(),
                     [](const MessierLabel& a, const MessierLabel& b) { return a.magnitude < b.magnitude; });
    for (const MessierLabel& l : labels) {
        const std::string text = "M" + std::to_string(l.number);
        const int32_t cells = int32_t(text.size());
        if (!placeLabel(m, {l.topLeft.x, l.topLeft.y - 13, l.topLeft.x + 8 * cells - 1, l.topLeft.y})) continue;
        printAt(labelRow(m, r), 1, 1, text + "   ");
        putImage(r, takeLabel(m, 0, 32), l.topLeft, PutMode::Transparent);
    }
    setTextColours(r, oldFg, oldBg);
}
