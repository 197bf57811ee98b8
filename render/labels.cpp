// Name labels on the map: boxes taken so that no two overlap, the labels of
// named stars and of the bodies.
#include <algorithm>
#include <cmath>
#include <string>

#include "astro/astro.h"
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "render/render.h"

namespace {
bool onMap(const SkyState& s, ScreenPoint p) {
    return p.x > -s.screenWidth / 2 && p.x < s.screenWidth / 2 && p.y > -s.screenHeight / 2 &&
           p.y < s.screenHeight / 2 - 32;
}

}  // namespace

Raster& labelRow(DrawMemory& m, const Raster& r) {
    Raster& row = m.labelRow;
    // Of the screen's width, and a height of the same remainder by 4, so the
    // letters' marks fall on the same pixels of their cells as on the page.
    const int32_t width = std::max(r.width, 8), height = 16 + r.height % 4;
    if (row.width != width || row.height != height) openRaster(row, width, height);
    row.textForeground = r.textForeground;
    row.textBackground = r.textBackground;
    row.redInk = r.redInk;
    return row;
}

const Image& takeLabel(DrawMemory& m, int32_t left, int32_t width, int32_t height) {
    const Raster& row = m.labelRow;
    const auto at = [&](int32_t px, int32_t py) {
        return ScreenPoint{px - row.width / 2, row.height - 1 - py - row.height / 2};
    };
    copyToImage(row, at(left, 0), at(left + width - 1, height - 1), m.labelImage);
    return m.labelImage;
}

bool placeLabel(DrawMemory& m, const LabelBox& box) {
    for (const LabelBox& b : m.labelBoxes)
        if (box.left <= b.right && b.left <= box.right && box.bottom <= b.top && b.bottom <= box.top) return false;
    m.labelBoxes.push_back(box);
    return true;
}

// Prints a marked text on the label row and pastes it with its left edge
// at x and its middle at y, when its box is free; true when drawn.
bool pasteLabel(const SkyState& s, Raster& r, DrawMemory& m, const std::string& text, int32_t x, int32_t y, Colour colour) {
    const int32_t w = s.screenWidth, h = s.screenHeight;
    int32_t cells = 0;
    for (size_t i = 0; i < text.size(); ++i, ++cells)
        if ((text[i] == ',' || text[i] == '.') && i + 1 < text.size()) ++i;
    cells = std::min(cells, r.textColumns);
    if (cells <= 0) return false;
    const LabelBox box{x, y - 7, x + 8 * cells - 1, y + 6};
    if (box.right < -w / 2 || box.left > w / 2 || box.top < -h / 2 || box.bottom > h / 2 - 32) return false;
    if (!placeLabel(m, box)) return false;
    Raster& row = labelRow(m, r);
    printAt(row, 1, 1, std::string(size_t(cells), ' '));
    drawMarkedText(row, text, 1, 1, row.width, row.height, int32_t((colour >> 16) & 0xFF),
                   int32_t((colour >> 8) & 0xFF), int32_t(colour & 0xFF));
    putImage(r, takeLabel(m, 0, 8 * cells), {x, y + 7}, PutMode::Transparent);
    return true;
}

float labelMagnitudeLimit(const ViewState& v) {
    switch (v.viewKind) {
        case ViewKind::WholeSky: return 1.5f;
        case ViewKind::Strip:
        case ViewKind::ZenithDisc: return 2.0f;
        case ViewKind::Conic: return 2.5f;
        default: return v.zoomLevel >= 3 ? 3.5f : 3.0f;
    }
}

void drawNameLabels(const SkyState& s, Raster& r, DrawMemory& m) {
    const Colour oldFg = r.textForeground, oldBg = r.textBackground;
    const bool whiteChart = s.flags.colourScheme == ColourSetting::White;
    const Colour bodyColour = whiteChart ? rgb(140, 50, 10) : rgb(255, 200, 0);
    const Colour starColour = whiteChart ? rgb(60, 60, 60) : rgb(170, 170, 170);
    const SkyProjector p = makeProjector(s);
    const int32_t gap = 6;

    // The Sun, the Moon and the planets first: they outshine the stars.
    if (s.flags.showBodies) {
        setTextColours(r, bodyColour, TRANSPARENT);
        // A body is named where it can be seen: the Sun and the Moon are
        // never hidden by the Moon, the planets are, and they fade in daylight.
        const auto body = [&](float ra, float dec, const std::string& name, int32_t radius, bool planet) {
            if (!visibleAtPlace(s, p, ra, dec, planet)) return;
            const ScreenPoint at = project(p, ra, dec);
            if (onMap(s, at)) pasteLabel(s, r, m, name, at.x + radius + gap, at.y, bodyColour);
        };
        body(s.bodyRa[0], s.bodyDec[0], s.objectNames[3], s.sunRadiusPx, false);
        body(s.moonRa, s.moonDec, s.objectNames[4], s.moonDiscRadius, false);
        // Planet symbols are 5 pixels in radius; a true disc, once drawn, may be larger.
        const double solarRadii[8] = {1, 0.0035, 0.0087, 0.0049, 0.1, 0.086, 0.037, 0.035};
        for (int32_t k = 1; k <= 7; ++k) {
            if (!s.bodyComputed[size_t(k)] || !planetVisibleInDaylight(s, k)) continue;
            const float d = s.bodyEarthDistance[size_t(k)];
            const int32_t disc = d > 0 ? roundToPixel(float(solarRadii[k] * s.sunRadiusPx / d)) : 0;
            body(s.bodyRa[size_t(k)], s.bodyDec[size_t(k)], s.objectNames[size_t(k + 4)], std::max(5, disc), true);
        }
    }
    if (s.flags.showStars && s.names.loaded) {
        setTextColours(r, starColour, TRANSPARENT);
        const float limit = std::min(labelMagnitudeLimit(s.view), s.view.magLimit);
        for (const int32_t i : s.names.labelOrder) {
            const StarNameKey& k = s.names.stars[size_t(i)];
            if (k.magnitude > limit) break;
            const ScreenPoint at = project(p, k.raDeg * DEG_TO_RAD_F, k.decDeg * DEG_TO_RAD_F);
            if (!onMap(s, at) || !labelShown(s, p, k.raDeg * DEG_TO_RAD_F, k.decDeg * DEG_TO_RAD_F, k.magnitude))
                continue;
            const float size = std::fabs(s.view.magLimit - k.magnitude);
            const int32_t radius = size > 3.0f ? roundToPixel(size) : 1;
            pasteLabel(s, r, m, starLabel(s.names, s.names.named[size_t(k.named)]), at.x + radius + gap, at.y,
                       starColour);
        }
    }
    setTextColours(r, oldFg, oldBg);
}
