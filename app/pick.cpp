// The right click: which drawn object lies under the pointer.
#include "app/pick.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/app.h"
#include "app/describe.h"
#include "app/infobox.h"
#include "astro/astro.h"
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "render/layout.h"
#include "render/render.h"
#include "textui/textui.h"

namespace {

constexpr int32_t RIGHT_BUTTON = 2;
constexpr float PICK_PIXELS = 10.0f;  // how far from the pointer an object may be picked

struct Candidate {
    PickedObject object;
    float distance = 1.0e9f;  // from the pointer to the drawn edge, pixels
    float magnitude = 99;
};

void consider(Candidate& best, const PickedObject& o, ScreenPoint at, float drawnRadius, float magnitude,
              const AppState& s) {
    const float d = std::max(0.0f, std::hypot(float(at.x - s.pointerX), float(at.y - s.pointerY)) - drawnRadius);
    if (d > PICK_PIXELS) return;
    if (d < best.distance - 0.5f || (d <= best.distance + 0.5f && magnitude < best.magnitude)) {
        best.object = o;
        best.distance = d;
        best.magnitude = magnitude;
    }
}

float starRadius(const AppState& s, float magnitude) {
    const float d = std::fabs(s.view.magLimit - magnitude);
    return d > 3.0f ? d : 1.0f;
}

Candidate pickAtPointer(AppState& s) {
    Candidate best;
    const SkyProjector p = makeProjector(s);
    const DisplayFlags& f = s.flags;
    if (f.showStars) {
        // Stars whose disc could reach the pointer: the largest disc is about
        // 12 pixels across; the scale is the view's pixels per radian.
        const float scale = std::max(s.view.viewScale, 50.0f);
        const float radius = (PICK_PIXELS + 16.0f) / scale;
        for (const CatalogueStar& c : starsNear(s, s.cursorRa, s.cursorDec, radius, s.view.magLimit)) {
            PickedObject o;
            o.kind = PickKind::Star;
            o.raDeg = c.raDeg;
            o.decDeg = c.decDeg;
            o.magnitude = c.magnitude;
            const ScreenPoint at = project(p, c.raDeg * DEG_TO_RAD_F, c.decDeg * DEG_TO_RAD_F);
            consider(best, o, at, starRadius(s, c.magnitude), c.magnitude, s);
        }
    }
    if (f.showObjects) {
        // The Messier list, and the NGC/IC objects the view's limit draws.
        const float limit = deepSkyDrawLimit(s);
        for (size_t i = 0; i < s.names.deepSky.size(); ++i) {
            const DeepSkyName& d = s.names.deepSky[i];
            if (d.messier.empty() && (d.ngc.empty() || d.type.empty() || d.drawMagnitude > limit)) continue;
            PickedObject o;
            o.kind = PickKind::DeepSky;
            o.index = int32_t(i);
            o.raDeg = d.raDeg;
            o.decDeg = d.decDeg;
            o.magnitude = d.magnitude;
            consider(best, o, project(p, d.raDeg * DEG_TO_RAD_F, d.decDeg * DEG_TO_RAD_F), 4.0f, d.magnitude, s);
        }
    }
    if (f.showRadiants)
        for (int32_t k = 1; k <= s.activeRadiantCount && k < int32_t(s.activeRadiants.size()); ++k) {
            const ActiveRadiant& a = s.activeRadiants[size_t(k)];
            if (a.shower < 1 || a.shower >= int32_t(s.showerRecords.size())) continue;
            PickedObject o;
            o.kind = PickKind::Radiant;
            o.index = a.shower;
            o.raDeg = a.ra;
            o.decDeg = a.dec;
            consider(best, o, project(p, a.ra * DEG_TO_RAD_F, a.dec * DEG_TO_RAD_F), 3.0f, 50.0f, s);
        }
    if (f.showBodies) {
        PickedObject o;
        o.kind = PickKind::Sun;
        consider(best, o, project(p, s.bodyRa[0], s.bodyDec[0]), float(std::max(s.sunRadiusPx, 8)), -26.7f, s);
        o.kind = PickKind::Moon;
        consider(best, o, project(p, s.moonRa, s.moonDec), float(std::max(s.moonDiscRadius, 8)), -12.0f, s);
        for (int32_t k = 1; k <= 7; ++k) {
            if (!s.bodyComputed[size_t(k)]) continue;
            o.kind = PickKind::Planet;
            o.index = k;
            // Symbols are 5 pixels in radius; a planet's true disc, once drawn, may be larger.
            const double solarRadii[8] = {1, 0.0035, 0.0087, 0.0049, 0.1, 0.086, 0.037, 0.035};
            const float disc = s.bodyEarthDistance[size_t(k)] > 0
                                   ? float(solarRadii[k] * s.sunRadiusPx / s.bodyEarthDistance[size_t(k)])
                                   : 0.0f;
            consider(best, o, project(p, s.bodyRa[size_t(k)], s.bodyDec[size_t(k)]), std::max(5.0f, disc),
                     planetMagnitude(s, k), s);
        }
        // The moons are drawn beside Jupiter's disc once it is large enough
        // (as the body layer decides); one behind the disc is hidden.
        if (s.bodyComputed[Body::Jupiter] && s.bodyEarthDistance[Body::Jupiter] > 0) {
            const int32_t rJ = roundToPixel(float(0.1 * s.sunRadiusPx / s.bodyEarthDistance[Body::Jupiter]));
            if (s.view.zoomLevel > 15 && rJ >= 5) {
                const ScreenPoint centre = project(p, s.bodyRa[Body::Jupiter], s.bodyDec[Body::Jupiter]);
                const auto moons = galileanSatellites(s, rJ);
                for (int32_t i = 0; i < 4; ++i) {
                    const ScreenPoint at{centre.x + roundToPixel(float(moons[size_t(i)].dx)),
                                         centre.y + roundToPixel(float(moons[size_t(i)].dy))};
                    if (moons[size_t(i)].cosU < 0 && std::hypot(float(at.x - centre.x), float(at.y - centre.y)) <= float(rJ))
                        continue;
                    o.kind = PickKind::JupiterMoon;
                    o.index = i;
                    consider(best, o, at, 1.0f, jupiterMoonMagnitude(i), s);
                }
            }
        }
        // The asteroids and comets of the MPC files, as far as they are drawn.
        const MinorBodySet& m = s.minorBodies;
        if (m.drawOrder.size() == m.bodies.size()) {
            const float limit = minorBodyDrawLimit(s);
            for (const int32_t k : m.drawOrder) {
                const MinorBodyView& v = m.views[size_t(k)];
                if (v.magnitude > limit) break;
                if (!v.computed) continue;
                o.kind = PickKind::MinorBody;
                o.index = k;
                consider(best, o, project(p, v.ra, v.dec), 2.0f, v.magnitude, s);
            }
            // The found body is drawn even when fainter than the limit.
            const int32_t c = s.picked.index;
            if (s.picked.kind == PickKind::MinorBody && minorBodyShown(s, c, limit) &&
                m.views[size_t(c)].magnitude > limit) {
                o.kind = PickKind::MinorBody;
                o.index = c;
                consider(best, o, project(p, m.views[size_t(c)].ra, m.views[size_t(c)].dec), 2.0f,
                         m.views[size_t(c)].magnitude, s);
            }
        }
        if (f.showComets)
            for (int32_t k = 1; k <= s.cometCount && k <= 10; ++k) {
                if (!s.cometComputed[size_t(k)]) continue;
                o.kind = PickKind::Comet;
                o.index = k;
                consider(best, o, project(p, s.cometRa[size_t(k)], s.cometDec[size_t(k)]), 3.0f,
                         s.cometMagnitude[size_t(k)], s);
            }
    }
    if (f.showSatellites)
        for (size_t k = 0; k < s.satellites.views.size(); ++k) {
            const SatelliteView& v = s.satellites.views[k];
            if (!v.computed || !v.aboveHorizon) continue;
            PickedObject o;
            o.kind = PickKind::Satellite;
            o.index = int32_t(k);
            consider(best, o, project(p, v.ra, v.dec), 1.5f, 0.0f, s);
        }
    if (best.object.kind == PickKind::Star)
        best.object.starKey = findStarName(s.names, best.object.raDeg, best.object.decDeg, best.object.magnitude);
    return best;
}

// The pointer is on the drawn sky: below the menu rows, beside the tables
// panel, and where the projection comes back to the pointer (not outside the
// whole-sky disc or the close-up's field).
bool pointerOnSky(AppState& s) {
    if (s.pointerRow <= 2) return false;
    if (s.tablesPanelShown && s.pointerX <= -s.screenWidth / 2 + TABLES_PANEL_WIDTH * std::max(s.uiScale, 1)) return false;
    if (s.view.viewKind == ViewKind::WholeSky) {
        const float dx = float(s.pointerX - s.view.originX), dy = float(s.pointerY - s.view.originY);
        return std::hypot(dx, dy) <= s.view.viewScale;
    }
    const ScreenPoint back = project(makeProjector(s), s.cursorRa, s.cursorDec);
    return std::abs(back.x - s.pointerX) <= 2 && std::abs(back.y - s.pointerY) <= 2;
}

PickedObject constellationPick(const AppState& s, float ra, float dec) {
    PickedObject o;
    const std::string abbreviation = constellationAt(s.names, ra, dec);
    for (int32_t k = 1; k <= s.constellationNameCount; ++k)
        if (s.constellationNames[size_t(k)].abbreviation == abbreviation) {
            o.kind = PickKind::Constellation;
            o.index = k;
            o.raDeg = toDegrees(s.constellationNames[size_t(k)].ra);
            o.decDeg = toDegrees(s.constellationNames[size_t(k)].dec);
        }
    return o;
}

}  // namespace

bool identifyClick(AppState& s) {
    if (s.mouseButtons != RIGHT_BUTTON) return false;
    // What lies over the sky takes the click as it takes a left one: the sky
    // beneath is not named, and an open info box stays.
    if (pointerOnSubmenu(s) || pointerOnTextPanel(s) || pointerOnShowerList(s) || pointerOnTonightPanel(s) || pointerOnPassList(s) ||
        pointerOnHelpText(s) || pointerOnInfoBox(s))
        return false;
    pauseMs(s.platform, s.raster, 100);
    if (!pointerOnSky(s)) {
        s.infoBoxShown = false;
        return true;
    }
    // The reticle of the marked object names that object again.
    ScreenPoint marker{};
    if (objectMarkerAt(s, marker) &&
        std::hypot(float(marker.x - s.pointerX), float(marker.y - s.pointerY)) <= float(MARKER_RADIUS + 2)) {
        openInfoBox(s, s.picked);
        return true;
    }
    Candidate best = pickAtPointer(s);
    if (best.object.kind == PickKind::None) best.object = constellationPick(s, s.cursorRa, s.cursorDec);
    if (best.object.kind == PickKind::None) {
        s.infoBoxShown = false;
        return true;
    }
    openInfoBox(s, best.object);
    return true;
}
