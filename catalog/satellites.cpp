// Artificial satellites: the element file (satelity.tle, the user's copy
// first), their places at the frame's instant and their layer on the map.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "astro/astro.h"
#include "astro/satellites.h"
#include "catalog/catalog.h"
#include "render/render.h"
#include "store/store.h"
#include "textui/textui.h"

namespace {

constexpr double TRAIL_STEP_DAYS = 12.0 / 86400.0;
constexpr double OLD_ELEMENTS_DAYS = 14.0;
constexpr Colour SUNLIT_INK = rgb(255, 255, 210);
constexpr Colour ECLIPSED_INK = rgb(90, 90, 110);
constexpr Colour TRAIL_INK = rgb(110, 110, 80);
constexpr Colour ECLIPSED_TRAIL_INK = rgb(50, 50, 62);

GeodeticSite siteOf(const AppState& s) {
    GeodeticSite g;
    g.latitude = s.site.latitude;
    g.longitude = double(s.site.longitudeHours) * HOURS_TO_DEG * DEG_TO_RAD;
    g.heightKm = s.site.siteHeight / 1000.0;
    return g;
}

// "2018-01-20" of a UT Julian date.
std::string dateText(double jd) {
    const CivilDate d = civilFromDays(int64_t(std::floor(jd - 2440587.5)));
    char b[32];
    std::snprintf(b, sizeof b, "%04lld-%02d-%02d", static_cast<long long>(d.year), d.month, d.day);
    return b;
}

}  // namespace

void loadSatellites(AppState& s) {
    SatelliteSet& set = s.satellites;
    set.loadTried = true;
    set.fileName = userFileToRead(s, SATELLITE_FILE);
    set.models.clear();
    set.views.clear();
    set.badSets = 0;
    set.newestEpochJd = 0;
    const FileAccess access = fileAccess(set.fileName);
    if (access != FileAccess::Readable) {
        reportFailure(s.status, access == FileAccess::Missing ? STATUS_MISSING_FILE : STATUS_UNREADABLE_FILE,
                      SATELLITE_FILE, set.fileName + ": cannot read the satellites' elements");
        return;
    }
    const std::vector<uint8_t> bytes = readFileBytes(set.fileName);
    const TleFile file =
        parseTleText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    set.badSets = file.badSets;
    for (const TleElements& e : file.sets) {
        set.models.push_back(initSgp4(e));
        set.newestEpochJd = std::max(set.newestEpochJd, e.epochJd);
    }
    set.views.resize(set.models.size());
    if (file.badSets > 0 || file.sets.empty())
        reportFailure(s.status, STATUS_DAMAGED_FILE, SATELLITE_FILE,
                      set.fileName + ": " + std::to_string(file.badSets) +
                          " element sets skipped (checksum or format), " +
                          std::to_string(file.sets.size()) + " read");
}

void computeSatellites(AppState& s) {
    SatelliteSet& set = s.satellites;
    const double jd = s.time.jdUT;
    const GeodeticSite site = siteOf(s);
    const double centuries = s.time.centuriesTT;
    double sun[3];
    sunDirectionOfDate(jd, sun);
    const double gmst = meanSiderealTime(jd);
    for (size_t k = 0; k < set.models.size(); ++k) {
        const Sgp4Model& m = set.models[k];
        SatelliteView& v = set.views[k];
        v = SatelliteView{};
        const Sgp4State st = propagateSgp4(m, (jd - m.elements.epochJd) * 1440.0);
        if (st.status != Sgp4Status::ok) continue;
        const SatelliteLook look = lookFromSite(st, site, gmst);
        v.computed = true;
        v.altitude = float(look.altitude);
        v.azimuth = float(look.azimuth);
        v.aboveHorizon = look.altitude > 0;
        v.sunlit = !inEarthShadow(st.position, sun);
        v.rangeKm = float(look.rangeKm);
        v.heightKm = float(heightAboveEllipsoidKm(st.position));
        v.speedKmS = float(std::sqrt(st.velocity[0] * st.velocity[0] + st.velocity[1] * st.velocity[1] +
                                     st.velocity[2] * st.velocity[2]));
        v.ra = float(look.raOfDate);
        v.dec = float(look.decOfDate);
        precessToJ2000(v.ra, v.dec, centuries);
        if (!v.aboveHorizon) continue;
        // the trail: where it stood over the last minute (only for those in the sky)
        for (int32_t i = SATELLITE_TRAIL_POINTS; i >= 1; --i) {
            const double t = jd - i * TRAIL_STEP_DAYS;
            const Sgp4State past = propagateSgp4(m, (t - m.elements.epochJd) * 1440.0);
            if (past.status != Sgp4Status::ok) continue;
            const SatelliteLook l = lookFromSite(past, site, meanSiderealTime(t));
            float ra = float(l.raOfDate), dec = float(l.decOfDate);
            precessToJ2000(ra, dec, centuries);
            v.trailRa[size_t(v.trailCount)] = ra;
            v.trailDec[size_t(v.trailCount)] = dec;
            ++v.trailCount;
        }
    }
}

bool satelliteElementsOld(const AppState& s) {
    return !s.satellites.models.empty() && s.time.jdUT - s.satellites.newestEpochJd > OLD_ELEMENTS_DAYS;
}

double satelliteElementsAgeDays(const AppState& s, int32_t index) {
    if (index < 0 || size_t(index) >= s.satellites.models.size()) return 0;
    return s.time.jdUT - s.satellites.models[size_t(index)].elements.epochJd;
}

void drawSatellites(const AppState& s, Raster& r, DrawMemory& m) {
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
    if (satelliteElementsOld(s) && s.status.text.empty()) {
        const std::string note = "Satelity: star,e elementy (" + dateText(set.newestEpochJd) + ")";
        setTextColours(r, ECLIPSED_INK, 0);
        drawMarkedText(r, note, r.textRows, 1, w, h, 200, 200, 120);
    }
}

int32_t findSatellite(const AppState& s, const std::string& typed) {
    // a catalogue number, or the name without regard to case and blanks
    auto fold = [](const std::string& t) {
        std::string out;
        for (char c : t)
            if (c != ' ' && c != '-' && c != '(' && c != ')') out += char(std::toupper(static_cast<unsigned char>(c)));
        return out;
    };
    const std::string want = fold(typed);
    if (want.empty()) return -1;
    const bool digits = std::all_of(want.begin(), want.end(), [](char c) { return c >= '0' && c <= '9'; });
    const std::vector<Sgp4Model>& models = s.satellites.models;
    if (digits && want.size() <= 9) {
        const long number = std::stol(want);
        for (size_t k = 0; k < models.size(); ++k)
            if (models[k].elements.catalogNumber == number) return int32_t(k);
        return -1;
    }
    for (size_t k = 0; k < models.size(); ++k)  // the whole name first, then a prefix
        if (fold(models[k].elements.name) == want) return int32_t(k);
    for (size_t k = 0; k < models.size(); ++k)
        if (fold(models[k].elements.name).rfind(want, 0) == 0) return int32_t(k);
    return -1;
}
