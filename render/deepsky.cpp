// The NGC and IC objects on the map: their outlines and symbols, brightest
// first, with labels.
#include <algorithm>
#include <cmath>
#include <string>

#include "astro/astro.h"
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "render/render.h"

namespace {

constexpr Colour NGC_COLOUR = 0x7A7A8C;
// How much fainter than the stars' limit an object may be and still be
// drawn: a galaxy's magnitude is its whole light spread over its area, so it
// looks as faint as a star two to three magnitudes fainter.
constexpr float EXTENDED_ALLOWANCE = 2.5f;
// Symbols smaller than this radius (pixels) are drawn at it.
constexpr float SMALLEST_SYMBOL = 3.0f;
// Labels on a map other than the close-up only for objects this much
// brighter than the drawing limit.
constexpr float WIDE_LABEL_MARGIN = 2.0f;
constexpr size_t MOST_LABELS = 150;

// A point `arcmin` from (ra, dec) toward position angle pa (radians from
// north through east), J2000 radians.
void offsetPlace(float ra, float dec, float pa, float arcmin, float& outRa, float& outDec) {
    const float d = arcmin / 60.0f * DEG_TO_RAD_F;
    outDec = dec + d * std::cos(pa);
    outRa = ra + d * std::sin(pa) / std::max(std::cos(dec), 1.0e-4f);
}

void drawOutline(Raster& r, const DeepSkyOutline& o, int32_t steps) {
    ScreenPoint first{}, previous{};
    for (int32_t k = 0; k <= steps; ++k) {
        const float t = TWO_PI_F * float(k) / float(steps);
        const float c = std::cos(t), s = std::sin(t);
        const ScreenPoint p{roundToPixel(o.centre.x + o.major[0] * c + o.minor[0] * s),
                            roundToPixel(o.centre.y + o.major[1] * c + o.minor[1] * s)};
        if (k == 0) first = p;
        else drawLine(r, previous, p, NGC_COLOUR);
        previous = p;
    }
    drawLine(r, previous, first, NGC_COLOUR);
}

}  // namespace

float deepSkyDrawLimit(const SkyState& s) {
    return std::min(s.view.magLimit + EXTENDED_ALLOWANCE, daylightMagnitudeLimit(s));
}

DeepSkyOutline deepSkyOutline(const SkyProjector& p, const DeepSkyName& d) {
    DeepSkyOutline o;
    const float ra = d.raDeg * DEG_TO_RAD_F, dec = d.decDeg * DEG_TO_RAD_F;
    o.centre = projectExact(p, ra, dec);
    if (o.centre.hidden) return o;
    // The axes' ends placed on the sky and projected: right in every view
    // kind and orientation, the local scale of the projection included.
    const float pa = (d.angleDeg >= 0 ? d.angleDeg : 0.0f) * DEG_TO_RAD_F;
    const float axes[2][2] = {{pa, d.sizeArcmin / 2.0f}, {pa + HALF_PI_F, d.minorArcmin / 2.0f}};
    for (int32_t k = 0; k < 2; ++k) {
        float r2 = 0, d2 = 0;
        offsetPlace(ra, dec, axes[k][0], std::max(axes[k][1], 0.01f), r2, d2);
        const ExactPoint e = projectExact(p, r2, d2);
        if (e.hidden) {
            o.centre.hidden = true;
            return o;
        }
        const float scale = std::max(axes[k][1], 0.0f) / std::max(axes[k][1], 0.01f);
        float* axis = k == 0 ? o.major.data() : o.minor.data();
        axis[0] = (e.x - o.centre.x) * scale;
        axis[1] = (e.y - o.centre.y) * scale;
    }
    return o;
}

void drawDeepSky(const SkyState& s, Raster& r, DrawMemory& m) {
    const NameCatalogue& c = s.names;
    if (c.deepSkyDrawOrder.empty()) return;
    const SkyProjector p = makeProjector(s);
    const float limit = deepSkyDrawLimit(s);
    const int32_t w = s.screenWidth, h = s.screenHeight;
    const bool labels =
        s.labelsShown && s.view.viewKind >= ViewKind::Strip && s.view.viewKind <= ViewKind::CloseUp;
    const float labelLimit = s.view.viewKind == ViewKind::CloseUp ? limit : limit - WIDE_LABEL_MARGIN;
    struct Label {
        int32_t index;
        ScreenPoint topLeft;
    };
    std::vector<Label> wanted;
    for (const int32_t i : c.deepSkyDrawOrder) {
        const DeepSkyName& d = c.deepSky[size_t(i)];
        if (d.drawMagnitude > limit) break;
        // Most objects are a few pixels at most: their axes are projected
        // only when the view's scale could make them larger than a symbol.
        DeepSkyOutline o;
        o.centre = projectExact(p, d.raDeg * DEG_TO_RAD_F, d.decDeg * DEG_TO_RAD_F);
        if (o.centre.hidden || std::fabs(o.centre.x) > float(w) || std::fabs(o.centre.y) > float(h)) continue;
        const float roughRadius = d.sizeArcmin / 120.0f * DEG_TO_RAD_F * s.view.viewScale;
        if (roughRadius >= SMALLEST_SYMBOL / 2.0f) o = deepSkyOutline(p, d);
        if (o.centre.hidden) continue;
        const float a = std::hypot(o.major[0], o.major[1]);
        const float b = std::hypot(o.minor[0], o.minor[1]);
        const ScreenPoint centre{roundToPixel(o.centre.x), roundToPixel(o.centre.y)};
        const float radius = std::max(a, SMALLEST_SYMBOL);
        const int32_t ir = roundToPixel(std::min(radius, 4.0f * float(w)));
        if (d.kind == 'g' && a >= SMALLEST_SYMBOL) {
            // The galaxy's real outline, its size and orientation.
            drawOutline(r, o, std::clamp(int32_t(a), 24, 180));
        } else if (d.kind == 'g') {
            drawCircle(r, centre, 3, NGC_COLOUR, 0.5f);
        } else if (d.kind == 'o') {
            const float step = 0.5f / std::sqrt(radius);
            for (float t = 0; t <= TWO_PI_F; t += step)
                setPixel(r, {roundToPixel(o.centre.x + radius * std::cos(t)), roundToPixel(o.centre.y + radius * std::sin(t))},
                         NGC_COLOUR);
        } else if (d.kind == 'h') {
            drawCircle(r, centre, ir, NGC_COLOUR);
            drawLine(r, {centre.x - ir, centre.y}, {centre.x + ir, centre.y}, NGC_COLOUR);
            drawLine(r, {centre.x, centre.y - ir}, {centre.x, centre.y + ir}, NGC_COLOUR);
        } else if (d.kind == 'p') {
            drawCircle(r, centre, ir, NGC_COLOUR);
            drawCircle(r, centre, std::max(1, ir / 2), NGC_COLOUR);
        } else if (d.kind == 'd') {
            if (a >= 2.0f * SMALLEST_SYMBOL && b > 0)
                drawOutline(r, o, std::clamp(int32_t(a), 24, 180));
            else
                drawBox(r, {centre.x - 3, centre.y - 3}, {centre.x + 3, centre.y + 3}, NGC_COLOUR);
        } else {
            drawLine(r, {centre.x - 2, centre.y}, {centre.x + 2, centre.y}, NGC_COLOUR);
            drawLine(r, {centre.x, centre.y - 2}, {centre.x, centre.y + 2}, NGC_COLOUR);
        }
        if (labels && d.drawMagnitude <= labelLimit && wanted.size() < MOST_LABELS)
            wanted.push_back({i, {centre.x + int32_t(std::min(radius, 200.0f)) + 3, centre.y + 12}});
    }
    if (wanted.empty()) return;
    const Colour oldFg = r.textForeground, oldBg = r.textBackground;
    setTextColours(r, NGC_COLOUR, TRANSPARENT);
    for (const Label& l : wanted) {
        const std::string& text = c.deepSky[size_t(l.index)].ngc;
        const int32_t cells = std::min(int32_t(text.size()), 12);
        if (!placeLabel(m, {l.topLeft.x, l.topLeft.y - 13, l.topLeft.x + 8 * cells - 1, l.topLeft.y})) continue;
        printAt(labelRow(m, r), 1, 1, text.substr(0, size_t(cells)));
        putImage(r, takeLabel(m, 0, 8 * cells), l.topLeft, PutMode::Transparent);
    }
    setTextColours(r, oldFg, oldBg);
}
