// Asteroids, dwarf planets and comets of the MPC element files: read once at
// start-up (the user's copies first), placed when the clock's instant
// changes, and drawn as small symbols down to the view's limit.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "astro/astro.h"
#include "astro/minorbodies.h"
#include "catalog/catalog.h"
#include "render/layout.h"
#include "render/render.h"
#include "store/store.h"

namespace {

constexpr Colour ASTEROID_INK = rgb(220, 190, 140);
constexpr Colour COMET_INK = rgb(90, 230, 170);
constexpr double OLD_ELEMENTS_DAYS = 365.0;
// Bodies brighter than this at the last placing are placed at every step:
// the faintest limit of any view with a margin that no body's brightness
// crosses within a day of clock time (when all are placed again).
constexpr float PLACED_AT_EVERY_STEP = FAINTEST_VIEW_LIMIT + 1.4f;
constexpr double ALL_PLACED_DAYS = 1.0;

// Reads one element file; false when it could not be read (reported).
bool readElementFile(AppState& s, const char* name, MinorBodyFile (*parse)(std::string_view), MinorBodyFile& out) {
    const std::string path = userFileToRead(s, name);
    const FileAccess access = fileAccess(path);
    if (access != FileAccess::Readable) {
        reportFailure(s.status, access == FileAccess::Missing ? STATUS_MISSING_FILE : STATUS_UNREADABLE_FILE, name,
                      path + ": no asteroids or comets from it");
        return false;
    }
    const std::vector<uint8_t> bytes = readFileBytes(path);
    out = parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (out.skipped > 0)
        reportFailure(s.status, STATUS_DAMAGED_FILE,
                      std::string(name) + ": " + std::to_string(out.skipped) + " riadkov vynechanych",
                      path + ": " + std::to_string(out.skipped) + " records skipped, " +
                          std::to_string(out.bodies.size()) + " read");
    return true;
}

}  // namespace

void loadMinorBodies(AppState& s) {
    MinorBodySet& set = s.minorBodies;
    set = MinorBodySet{};
    set.loadTried = true;
    MinorBodyFile asteroids, comets;
    readElementFile(s, ASTEROID_FILE, parseMpcOrb, asteroids);
    readElementFile(s, COMET_ELEMENTS_FILE, parseCometEls, comets);
    set.skippedAsteroids = asteroids.skipped;
    set.skippedComets = comets.skipped;
    set.asteroidCount = int32_t(asteroids.bodies.size());
    set.bodies = std::move(asteroids.bodies);
    set.bodies.insert(set.bodies.end(), std::make_move_iterator(comets.bodies.begin()),
                      std::make_move_iterator(comets.bodies.end()));
    set.views.assign(set.bodies.size(), MinorBodyView{});
}

void computeMinorBodies(AppState& s) {
    MinorBodySet& set = s.minorBodies;
    if (set.bodies.empty()) return;
    const double jd = s.time.jdUT;
    auto place = [&](int32_t k) {
        set.views[size_t(k)] = minorBodyView(set.bodies[size_t(k)], s.time.jdUT + double(s.clock.deltaT), s.earthHelio);
        set.views[size_t(k)].placedForJd = jd;
    };
    // The body found, identified or locked on is always where it is now.
    auto keepCurrent = [&](int32_t k) {
        if (k >= 0 && size_t(k) < set.views.size() && set.views[size_t(k)].placedForJd != jd) place(k);
    };
    const int32_t picked = s.picked.kind == PickKind::MinorBody ? s.picked.index : -1;
    // Once per instant: a frame whose clock did not move reuses the places.
    if (set.placedForJd == jd && set.placedForEarth == s.earthHelio) {
        keepCurrent(picked);
        keepCurrent(set.locked);
        return;
    }
    set.placedForJd = jd;
    set.placedForEarth = s.earthHelio;
    // Placing every body costs milliseconds; at a running clock's steps only
    // those that any view can draw are placed again (their brightness
    // changes far less than the margin in a day), and all once a day.
    const bool all = !(std::fabs(jd - set.allPlacedForJd) <= ALL_PLACED_DAYS);
    if (all) set.allPlacedForJd = jd;
    for (size_t k = 0; k < set.bodies.size(); ++k)
        if (all || set.views[k].magnitude <= PLACED_AT_EVERY_STEP) place(int32_t(k));
    keepCurrent(picked);
    keepCurrent(set.locked);
    set.drawOrder.resize(set.bodies.size());
    std::iota(set.drawOrder.begin(), set.drawOrder.end(), 0);
    std::sort(set.drawOrder.begin(), set.drawOrder.end(), [&set](int32_t a, int32_t b) {
        return set.views[size_t(a)].magnitude < set.views[size_t(b)].magnitude;
    });
}

float minorBodyDrawLimit(const AppState& s) { return std::min(s.view.magLimit, daylightMagnitudeLimit(s)); }

namespace {

// The body found or identified by the user: drawn whatever its brightness,
// so that the reticle never frames an empty spot.
bool minorBodyChosen(const AppState& s, int32_t k) {
    return (s.objectMarked || s.infoBoxShown) && s.picked.kind == PickKind::MinorBody && s.picked.index == k;
}

}  // namespace

bool minorBodyShown(const AppState& s, int32_t k, float limit) {
    if (k < 0 || size_t(k) >= s.minorBodies.views.size()) return false;
    const MinorBodyView& v = s.minorBodies.views[size_t(k)];
    return v.computed && (v.magnitude <= limit || minorBodyChosen(s, k));
}

void drawMinorBodies(const AppState& s, Raster& r, DrawMemory& m) {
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

bool minorBodyElementsOld(const AppState& s, int32_t index) {
    if (index < 0 || size_t(index) >= s.minorBodies.bodies.size()) return false;
    const double epoch = s.minorBodies.bodies[size_t(index)].orbit.epochJd;
    return epoch > 0 && std::fabs(s.time.jdUT + double(s.clock.deltaT) - epoch) > OLD_ELEMENTS_DAYS;
}
