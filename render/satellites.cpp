// Artificial satellites on the map: each one in the sky with its trail of
// the last minute, sunlit or in the Earth's shadow, and its name.
#include <cmath>
#include <cstdio>
#include <string>

#include "astro/astro.h"
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "render/render.h"

namespace {

constexpr Colour SUNLIT_INK = rgb(255, 255, 210);
constexpr Colour ECLIPSED_INK = rgb(90, 90, 110);
constexpr Colour TRAIL_INK = rgb(110, 110, 80);
constexpr Colour ECLIPSED_TRAIL_INK = rgb(50, 50, 62);

// "2018-01-20" of a UT Julian date.
std::string dateText(double jd) {
    const CivilDate d = civilFromDays(int64_t(std::floor(jd - 2440587.5)));
    char b[32];
    std::snprintf(b, sizeof b, "%04lld-%02d-%02d", static_cast<long long>(d.year), d.month, d.day);
    return b;
}

}  // namespace


void drawSatellites(const SkyState& s, Raster& r, DrawMemory& m) {
    const SatelliteSet& set = s.satellites;
    const int32_t w = s.screenWidth, h = s.screenHeight;
    auto onScreen = [&](ScreenPoint p) {
        return p.x > -w / 2 && p.x < w / 2 && p.y > -h / 2 && p.y < h / 2 - 32;
    };
    for (size_t k = 0; k < set.views.size(); ++k) {
        const SatelliteView& v = set.views[k];
        if (!v.computed || !v.aboveHorizon) continue;
        const ScreenPoint at = projectStar(s, v.ra, v.dec);
        if (at.x == HIDDEN_POINT.x && at.y == HIDDEN_POINT.y) continue;
        // the trail, broken where the projection jumps
        ScreenPoint prev = HIDDEN_POINT;
        for (int32_t i = 0; i <= v.trailCount; ++i) {
            const ScreenPoint p = i < v.trailCount ? projectStar(s, v.trailRa[size_t(i)], v.trailDec[size_t(i)]) : at;
            const bool hidden = p.x == HIDDEN_POINT.x && p.y == HIDDEN_POINT.y;
            if (!hidden && !(prev.x == HIDDEN_POINT.x && prev.y == HIDDEN_POINT.y) &&
                std::abs(p.x - prev.x) + std::abs(p.y - prev.y) < 500 && (onScreen(p) || onScreen(prev)))
                drawLine(r, prev, p, v.sunlit ? TRAIL_INK : ECLIPSED_TRAIL_INK);
            prev = hidden ? HIDDEN_POINT : p;
        }
        if (!onScreen(at)) continue;
        if (v.sunlit) {
            fillBox(r, {at.x - 1, at.y - 1}, {at.x + 1, at.y + 1}, SUNLIT_INK);
        } else {
            fillBox(r, {at.x, at.y}, {at.x + 1, at.y + 1}, ECLIPSED_INK);
        }
        if (s.labelsShown)
            pasteLabel(s, r, m, set.models[k].elements.name, at.x + 5, at.y, v.sunlit ? SUNLIT_INK : ECLIPSED_INK);
    }
    // Old elements are said on the map while the layer is shown.
    if (satelliteElementsOld(set, s.time.jdUT) && s.status.text.empty()) {
        const std::string note = "Satelity: star,e elementy (" + dateText(set.newestEpochJd) + ")";
        setTextColours(r, ECLIPSED_INK, 0);
        drawMarkedText(r, note, r.textRows, 1, w, h, 200, 200, 120);
    }
}
