// The Milky Way (an outline of segments flood-filled from seed points,
// mw.dat) and the objects layer (object outlines, obj.dat, and the deep-sky
// list with its symbols and labels, mes.dat). Both files are read again in
// every frame that shows their layer.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "astro/constants.h"
#include "catalog/catalog.h"
#include "render/render.h"

namespace {

constexpr int32_t MILKY_WAY_SEGMENTS = 1261;
constexpr int32_t MILKY_WAY_SEEDS = 235;
constexpr int32_t OBJECT_SEGMENTS = 309;
constexpr int32_t DEEP_SKY_OBJECTS = 107;

constexpr Colour OBJECT_COLOUR = 0x969696;

int32_t cap(int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

Colour offsetColour(Colour c, int32_t dr, int32_t dg, int32_t db) {
    return rgb(cap(int32_t((c >> 16) & 255) + dr), cap(int32_t((c >> 8) & 255) + dg),
               cap(int32_t(c & 255) + db));
}

// Reads `count` numbers; false when the file ended before all were read.
bool readNumbers(TextItems& items, float* out, int32_t count) {
    for (int32_t k = 0; k < count; ++k) {
        if (atEnd(items)) return false;
        out[k] = float(readNumber(items));
    }
    return true;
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

Colour milkyWayColour(const AppState& s) {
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

// Parses mw.dat's bytes: complete segment records, then complete seeds.
void parseMilkyWay(AppState& s, const std::vector<uint8_t>& bytes) {
    s.milkyWaySegments.clear();
    s.milkyWaySeeds.clear();
    TextItems items;
    items.data.assign(bytes.begin(), bytes.end());
    if (items.data.compare(0, 3, "\xEF\xBB\xBF") == 0) items.pos = 3;
    float f[4];
    for (int32_t k = 0; k < MILKY_WAY_SEGMENTS; ++k) {
        if (!readNumbers(items, f, 4)) return;
        s.milkyWaySegments.insert(s.milkyWaySegments.end(), f, f + 4);
    }
    for (int32_t k = 0; k < MILKY_WAY_SEEDS; ++k) {
        if (!readNumbers(items, f, 2)) return;
        s.milkyWaySeeds.insert(s.milkyWaySeeds.end(), f, f + 2);
    }
}

}  // namespace

void drawMilkyWay(AppState& s) {
    const std::string path = s.dataDir + "mw.dat";
    std::vector<uint8_t> bytes = readFileBytes(path);
    if (bytes != s.milkyWayBytes || s.milkyWayBytes.empty()) {
        parseMilkyWay(s, bytes);
        s.milkyWayBytes = std::move(bytes);
    }
    if (s.milkyWaySegments.empty()) return;
    Raster& r = s.raster;
    const ViewState& v = s.view;
    const SkyProjector p = makeProjector(s);
    const Colour colour = milkyWayColour(s);
    // In the whole-sky disc the horizon circle in the fill colour keeps
    // every fill inside the disc.
    if (v.viewKind == ViewKind::WholeSky) drawCircle(r, {v.originX, v.originY}, roundToPixel(v.viewScale), colour);
    const std::vector<float>& seg = s.milkyWaySegments;
    for (size_t k = 0; k + 3 < seg.size(); k += 4) {
        const ScreenPoint a = project(p, seg[k], seg[k + 1]);
        const ScreenPoint b = project(p, seg[k + 2], seg[k + 3]);
        if (pixelDistanceSquared(a, b) >= 500.0 * 500.0) continue;
        // Two pixels thick.
        drawLine(r, a, b, colour);
        drawLine(r, offsetPoint(a, 1, 0), offsetPoint(b, 1, 0), colour);
        drawLine(r, offsetPoint(a, 0, 1), offsetPoint(b, 0, 1), colour);
    }
    // In the whole-sky disc a seed below the horizon can only fill the
    // outside of the disc, which the disc's finishing covers again; when the
    // disc lies inside the screen that fill is skipped.
    const int32_t radius = roundToPixel(v.viewScale);
    const bool skipOutside = v.viewKind == ViewKind::WholeSky && wholeSkyDiscInsideScreen(s);
    const double outside = (double(radius) + 1) * (double(radius) + 1);
    const std::vector<float>& seeds = s.milkyWaySeeds;
    for (size_t k = 0; k + 1 < seeds.size(); k += 2) {
        const ScreenPoint seed = project(p, seeds[k], seeds[k + 1]);
        if (skipOutside && pixelDistanceSquared(seed, {v.originX, v.originY}) > outside) continue;
        floodFill(r, seed, colour, colour);
    }
}

void drawObjects(AppState& s) {
    Raster& r = s.raster;
    const ViewState& v = s.view;
    const SkyProjector p = makeProjector(s);
    TextItems items;
    float f[5];
    if (openTextItems(items, s.dataDir + "obj.dat")) {
        for (int32_t k = 0; k < OBJECT_SEGMENTS; ++k) {
            if (!readNumbers(items, f, 4)) break;
            const ScreenPoint a = project(p, f[0], f[1]);
            const ScreenPoint b = project(p, f[2], f[3]);
            if (pixelDistanceSquared(a, b) < 200000.0) drawLine(r, a, b, OBJECT_COLOUR);
        }
    }

    if (!openTextItems(items, s.dataDir + "mes.dat")) return;
    const Colour oldFg = r.textForeground, oldBg = r.textBackground;
    setTextColours(r, OBJECT_COLOUR, TRANSPARENT);
    const int32_t w = s.screenWidth, h = s.screenHeight;
    int32_t offset = 0;  // a kind without a symbol keeps the previous offset
    struct MessierLabel {
        int32_t number = 0;
        float magnitude = 0;
        ScreenPoint topLeft{};
    };
    std::vector<MessierLabel> labels;
    for (int32_t k = 0; k < DEEP_SKY_OBJECTS; ++k) {
        if (atEnd(items)) break;
        const int32_t number = readInt(items);
        if (!readNumbers(items, f, 5)) break;
        if (atEnd(items)) break;
        const std::string kind = readItem(items);
        if (atEnd(items)) break;
        const int32_t angle = readInt(items);
        const ScreenPoint c = project(p, f[0], f[1]);
        // A size no real object reaches (or none at all) is held to a few
        // hundred screens: the symbols turn it into loop counts and pixels.
        const auto onScreen = [](float x) {
            return std::isfinite(x) ? std::clamp(x, -1.0e5f, 1.0e5f) : 0.0f;
        };
        const float a = onScreen(f[2] * v.viewScale / 6000.0f);
        const float b = onScreen(f[3] * v.viewScale / 6000.0f);
        float radius = std::fmax(a, 3.0f);
        switch (kind.empty() ? ' ' : kind[0]) {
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
        if (!placeLabel(s, {l.topLeft.x, l.topLeft.y - 13, l.topLeft.x + 8 * cells - 1, l.topLeft.y})) continue;
        printAt(r, 1, 1, text + "   ");
        copyToImage(r, {-w / 2, h / 2 - 1}, {-w / 2 + 31, h / 2 - 14}, s.labelImage);
        putImage(r, s.labelImage, l.topLeft, PutMode::Transparent);
    }
    setTextColours(r, oldFg, oldBg);
}
