// The constellation layers: figures, boundaries (B1875.0 arcs) and names.
#include <algorithm>
#include <cmath>

#include "astro/astro.h"
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "render/render.h"

namespace {

// Records 1..403 of the boundaries run along parallels, 404..806 along
// meridians: the real boundaries need about 300 arcs of each kind (see
// dataSk/SOURCES.md).
constexpr int32_t PARALLEL_ARCS = 403;
constexpr float BOUNDARY_STEP = 0.1f;   // radians per drawn piece of an arc
constexpr float MAX_ARC = 7.0f;

constexpr Colour FIGURE_COLOUR = 0xFF0000;
constexpr Colour BOUNDARY_COLOUR = 0x006464;
constexpr Colour NAME_COLOUR = 0x009696;
ScreenPoint projectB1875(const SkyProjector& p, float ra, float dec) {
    precessB1875ToJ2000(ra, dec);
    return project(p, ra, dec);
}

}  // namespace

void drawFigures(const SkyState& s, Raster& r) {
    const SkyProjector p = makeProjector(s);
    for (int32_t k = 1; k <= s.figureCount; ++k) {
        const auto& f = s.figureSegments[size_t(k)];
        const ScreenPoint a = project(p, f[0] / 10000.0f, f[1] / 10000.0f);
        const ScreenPoint b = project(p, f[2] / 10000.0f, f[3] / 10000.0f);
        if (pixelDistanceSquared(a, b) < 1000.0 * 1000.0) drawLine(r, a, b, FIGURE_COLOUR);
    }
}

void drawBoundaries(const SkyState& s, Raster& r) {
    const SkyProjector p = makeProjector(s);
    for (int32_t k = 1; k <= s.boundaryCount; ++k) {
        const auto& arc = s.boundaryArcs[size_t(k)];
        const float from = arc[0], to = arc[1], fixed = arc[2];
        const bool alongParallel = k <= PARALLEL_ARCS;
        auto endPoint = [&](float t) {
            return alongParallel ? projectB1875(p, t, fixed) : projectB1875(p, fixed, t);
        };
        // No real arc is longer than a full circle or lies beyond one; anything
        // else is a damaged record that would otherwise be stepped through
        // forever (far from zero the step is lost in the float's rounding).
        if (!std::isfinite(from) || !std::isfinite(to) || to - from > MAX_ARC ||
            std::fabs(from) > 2 * MAX_ARC || std::fabs(to) > 2 * MAX_ARC)
            continue;
        // A piece that is not cut short ends where the next one starts, so
        // each end point is projected once.
        ScreenPoint a = endPoint(from);
        for (float t = from; t <= to; t += BOUNDARY_STEP) {
            const float u = std::fmin(t + BOUNDARY_STEP, to);
            const ScreenPoint b = endPoint(u);
            if (pixelDistanceSquared(a, b) < 500.0 * 500.0) drawLine(r, a, b, BOUNDARY_COLOUR);
            a = b;
        }
    }
}

void drawConstellationNames(const SkyState& s, Raster& r, DrawMemory& m) {
    const int32_t w = s.screenWidth, h = s.screenHeight;
    const SkyProjector p = makeProjector(s);
    const Colour oldFg = r.textForeground, oldBg = r.textBackground;
    setTextColours(r, NAME_COLOUR, TRANSPARENT);
    Raster& row = labelRow(m, r);
    for (int32_t k = 1; k <= s.constellationNameCount; ++k) {
        const auto& n = s.constellationNames[size_t(k)];
        const ScreenPoint at = project(p, n.ra, n.dec);
        // The label is printed on the label row and pasted from there; a
        // label that would land wholly off the screen is not printed.
        const int32_t widest = 8 * std::max<int32_t>(int32_t(n.slovakName.size()),
                                                     int32_t(n.latinName.size()) + 3);
        if (at.x + widest < -w / 2 || at.x - widest > w / 2 || at.y - 7 > h / 2 ||
            at.y + 7 < -h / 2 - 14)
            continue;
        int32_t cells = 0;
        if (s.flags.nameMode == NameMode::Slovak) {
            printAt(row, 1, 1, std::string(22, ' '));
            drawMarkedText(row, n.slovakName, 1, 1, row.width, row.height, 0x00, 0x96, 0x96);
            cells = int32_t(n.slovakName.size());
        } else if (s.flags.nameMode == NameMode::Latin) {
            printAt(row, 1, 1, n.latinName);
            cells = int32_t(n.latinName.size());
        } else {
            // Padded so that a short abbreviation leaves no stale cell.
            std::string abbreviation = n.abbreviation;
            abbreviation.resize(3, ' ');
            printAt(row, 1, 1, abbreviation);
            cells = 3;
        }
        // A name wider than the screen cannot be rendered in the top row.
        cells = std::min(cells, r.textColumns);
        if (cells <= 0) continue;
        putImage(r, takeLabel(m, 0, 8 * cells), {at.x - 4 * cells, at.y + 7}, PutMode::Transparent);
    }
    setTextColours(r, oldFg, oldBg);
}
