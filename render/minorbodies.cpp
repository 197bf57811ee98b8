// Asteroids, dwarf planets and comets of the MPC element files on the map:
// small symbols down to the view's limit, brightest first, with names.
#include <algorithm>
#include <cmath>

#include "astro/astro.h"
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "render/layout.h"
#include "render/render.h"

namespace {

constexpr Colour ASTEROID_INK = rgb(220, 190, 140);
constexpr Colour COMET_INK = rgb(90, 230, 170);

}  // namespace


namespace {

// The body found or identified by the user: drawn whatever its brightness,
// so that the reticle never frames an empty spot.
bool minorBodyChosen(const SkyState& s, int32_t k) {
    return (s.objectMarked || s.infoBoxShown) && s.picked.kind == PickKind::MinorBody && s.picked.index == k;
}

}  // namespace

float minorBodyDrawLimit(const SkyState& s) { return std::min(s.view.magLimit, daylightMagnitudeLimit(s)); }

bool minorBodyShown(const SkyState& s, int32_t k, float limit) {
    if (k < 0 || size_t(k) >= s.minorBodies.views.size()) return false;
    const MinorBodyView& v = s.minorBodies.views[size_t(k)];
    return v.computed && (v.magnitude <= limit || minorBodyChosen(s, k));
}

void drawMinorBodies(const SkyState& s, Raster& r, DrawMemory& m) {
    const MinorBodySet& set = s.minorBodies;
    if (set.drawOrder.size() != set.bodies.size()) return;
    const float limit = minorBodyDrawLimit(s);
    const float labelLimit = s.view.viewKind == ViewKind::CloseUp ? limit : labelMagnitudeLimit(s.view) + 4.0f;
    const int32_t w = s.screenWidth, h = s.screenHeight;
    auto drawBody = [&](int32_t k) {
        const MinorBodyView& v = set.views[size_t(k)];
        if (!v.computed) return;
        const ScreenPoint at = projectStar(s, v.ra, v.dec);
        if (at.x <= -w / 2 || at.x >= w / 2 || at.y <= -h / 2 || at.y >= h / 2 - 32) return;
        const MinorBody& b = set.bodies[size_t(k)];
        if (b.comet) {
            // A head and a short tail pointing away from the Sun on the screen.
            const float dx = float(at.x - s.sunScreenX), dy = float(at.y - s.sunScreenY);
            const float len = std::hypot(dx, dy);
            if (len > 0)
                drawLine(r, at, {at.x + int32_t(std::lround(8 * dx / len)), at.y + int32_t(std::lround(8 * dy / len))},
                         COMET_INK);
            drawCircle(r, at, 2, COMET_INK);
        } else {
            drawLine(r, {at.x - 2, at.y}, {at.x + 2, at.y}, ASTEROID_INK);
            drawLine(r, {at.x, at.y - 2}, {at.x, at.y + 2}, ASTEROID_INK);
        }
        if (s.labelsShown && v.magnitude <= labelLimit) {
            const std::string& text = !b.name.empty() ? b.name : !b.designation.empty() ? b.designation : b.label;
            pasteLabel(s, r, m, text, at.x + 5, at.y, b.comet ? COMET_INK : ASTEROID_INK);
        }
    };
    for (const int32_t k : set.drawOrder) {
        if (set.views[size_t(k)].magnitude > limit) break;  // brightest first
        drawBody(k);
    }
    const int32_t chosen = s.picked.index;
    if (minorBodyChosen(s, chosen) && size_t(chosen) < set.views.size() && set.views[size_t(chosen)].magnitude > limit)
        drawBody(chosen);
}
