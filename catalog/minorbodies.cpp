// Asteroids, dwarf planets and comets of the MPC element files: read once at
// start-up and placed when the clock's instant changes.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "astro/astro.h"
#include "astro/minorbodies.h"
#include "catalog/catalog.h"

namespace {

constexpr double OLD_ELEMENTS_DAYS = 365.0;
// Bodies brighter than this at the last placing are placed at every step:
// the faintest limit of any view with a margin that no body's brightness
// crosses within a day of clock time (when all are placed again).
constexpr float PLACED_AT_EVERY_STEP = FAINTEST_VIEW_LIMIT + 1.4f;
constexpr double ALL_PLACED_DAYS = 1.0;

// Reads one element file; false when it could not be read (reported).
bool readElementFile(const std::string& path, const char* name, MinorBodyFile (*parse)(std::string_view),
                     MinorBodyFile& out, StatusLine& status) {
    const FileAccess access = fileAccess(path);
    if (access != FileAccess::Readable) {
        reportFailure(status, access == FileAccess::Missing ? STATUS_MISSING_FILE : STATUS_UNREADABLE_FILE, name,
                      path + ": no asteroids or comets from it");
        return false;
    }
    const std::vector<uint8_t> bytes = readFileBytes(path);
    out = parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (out.skipped > 0)
        reportFailure(status, STATUS_DAMAGED_FILE,
                      std::string(name) + ": " + std::to_string(out.skipped) + " riadkov vynechanych",
                      path + ": " + std::to_string(out.skipped) + " records skipped, " +
                          std::to_string(out.bodies.size()) + " read");
    return true;
}

}  // namespace

void loadMinorBodies(const std::string& asteroidPath, const std::string& cometPath, MinorBodySet& set,
                     StatusLine& status) {
    set = MinorBodySet{};
    set.loadTried = true;
    MinorBodyFile asteroids, comets;
    readElementFile(asteroidPath, ASTEROID_FILE, parseMpcOrb, asteroids, status);
    readElementFile(cometPath, COMET_ELEMENTS_FILE, parseCometEls, comets, status);
    set.skippedAsteroids = asteroids.skipped;
    set.skippedComets = comets.skipped;
    set.asteroidCount = int32_t(asteroids.bodies.size());
    set.bodies = std::move(asteroids.bodies);
    set.bodies.insert(set.bodies.end(), std::make_move_iterator(comets.bodies.begin()),
                      std::make_move_iterator(comets.bodies.end()));
    set.views.assign(set.bodies.size(), MinorBodyView{});
}

void placeMinorBodies(MinorBodySet& set, double jdUT, double deltaT, const std::array<double, 3>& earthHelio,
                        int32_t picked) {
    if (set.bodies.empty()) return;
    const double jd = jdUT;
    auto place = [&](int32_t k) {
        set.views[size_t(k)] = minorBodyView(set.bodies[size_t(k)], jdUT + deltaT, earthHelio);
        set.views[size_t(k)].placedForJd = jd;
    };
    // The body found, identified or locked on is always where it is now.
    auto keepCurrent = [&](int32_t k) {
        if (k >= 0 && size_t(k) < set.views.size() && set.views[size_t(k)].placedForJd != jd) place(k);
    };
    // Once per instant: a frame whose clock did not move reuses the places.
    if (set.placedForJd == jd && set.placedForEarth == earthHelio) {
        keepCurrent(picked);
        keepCurrent(set.locked);
        return;
    }
    set.placedForJd = jd;
    set.placedForEarth = earthHelio;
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


bool minorBodyElementsOld(const MinorBodySet& set, double jdTT, int32_t index) {
    if (index < 0 || size_t(index) >= set.bodies.size()) return false;
    const double epoch = set.bodies[size_t(index)].orbit.epochJd;
    return epoch > 0 && std::fabs(jdTT - epoch) > OLD_ELEMENTS_DAYS;
}
