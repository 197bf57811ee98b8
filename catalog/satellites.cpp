// Artificial satellites: the element file (satelity.tle) and their places at
// an instant.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "astro/astro.h"
#include "astro/satellites.h"
#include "catalog/catalog.h"

namespace {

// Turns a text file of orbital elements into SGP4 models, then works out for one instant and one
// site where each satellite stands and whether the sun lights it. Loading must come first, because
// it sizes the views to match the models; computing then fills the view at the same index as its
// model. The age and search functions only read the loaded set, and the search returns that shared
// index.
constexpr double TRAIL_STEP_DAYS = 12.0 / 86400.0;
constexpr double OLD_ELEMENTS_DAYS = 14.0;

// Longitude arrives in hours and leaves in radians, so 2 hours become 30 degrees, about 0.524;
// height goes from metres to kilometres.
GeodeticSite siteOf(const GeoSite& site) {
    GeodeticSite g;
    g.latitude = site.latitude;
    g.longitude = double(site.longitudeHours) * HOURS_TO_DEG * DEG_TO_RAD;
    g.heightKm = site.siteHeight / 1000.0;
    return g;
}

}  // namespace

void loadSatellites(const std::string& path, SatelliteSet& set, StatusLine& status) {
    set.loadTried = true;
    set.fileName = path;
    set.models.clear();
    set.views.clear();
    set.badSets = 0;
    set.newestEpochJd = 0;
    const FileAccess access = fileAccess(set.fileName);
    if (access != FileAccess::Readable) {
        reportFailure(status, access == FileAccess::Missing ? STATUS_MISSING_FILE : STATUS_UNREADABLE_FILE,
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
    // computeSatellites indexes the views by model number without a check, so both vectors must
    // keep the same length.
    set.views.resize(set.models.size());
    if (file.badSets > 0 || file.sets.empty())
        reportFailure(status, STATUS_DAMAGED_FILE, SATELLITE_FILE,
                      set.fileName + ": " + std::to_string(file.badSets) +
                          " element sets skipped (checksum or format), " +
                          std::to_string(file.sets.size()) + " read");
}

void computeSatellites(SatelliteSet& set, const TimeScales& time, const GeoSite& place) {
    const double jd = time.jdUT;
    const GeodeticSite site = siteOf(place);
    const double centuries = time.centuriesTT;
    double sun[3];
    sunDirectionOfDate(jd, sun);
    const double gmst = meanSiderealTime(jd);
    for (size_t k = 0; k < set.models.size(); ++k) {
        const Sgp4Model& m = set.models[k];
        SatelliteView& v = set.views[k];
        // Starting from a fresh view keeps a satellite that fails to propagate from showing its
        // place at the previous instant.
        v = SatelliteView{};
        // SGP4 counts minutes from the model's own epoch: half a day after it gives 720, an
        // instant before it a negative number.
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
            // i counts down, so the oldest point is stored first: i = 3 lies 36 seconds back, i =
            // 1 only 12.
            const double t = jd - i * TRAIL_STEP_DAYS;
            const Sgp4State past = propagateSgp4(m, (t - m.elements.epochJd) * 1440.0);
            if (past.status != Sgp4Status::ok) continue;
            // Sidereal time is taken anew for each point because the site turns with the Earth;
            // precession hardly changes and reuses the instant's centuries.
            const SatelliteLook l = lookFromSite(past, site, meanSiderealTime(t));
            float ra = float(l.raOfDate), dec = float(l.decOfDate);
            precessToJ2000(ra, dec, centuries);
            v.trailRa[size_t(v.trailCount)] = ra;
            v.trailDec[size_t(v.trailCount)] = dec;
            ++v.trailCount;
        }
    }
}

// The newest epoch decides: one set 10 days old keeps the file from counting as old even if the
// rest are 30 days old. Exactly 14 days is not yet old.
bool satelliteElementsOld(const SatelliteSet& set, double jdUT) {
    return !set.models.empty() && jdUT - set.newestEpochJd > OLD_ELEMENTS_DAYS;
}

double satelliteElementsAgeDays(const SatelliteSet& set, double jdUT, int32_t index) {
    if (index < 0 || size_t(index) >= set.models.size()) return 0;
    return jdUT - set.models[size_t(index)].elements.epochJd;
}

int32_t findSatellite(const SatelliteSet& set, const std::string& typed) {
    // a catalogue number, or the name without regard to case and blanks
    auto fold = [](const std::string& t) {
        std::string out;
        for (char c : t)
            if (c != ' ' && c != '-' && c != '(' && c != ')') out += char(std::toupper(static_cast<unsigned char>(c)));
        return out;
    };
    const std::string want = fold(typed);
    // Input such as "--" folds to nothing, and an empty prefix would match the first satellite in
    // the search below.
    if (want.empty()) return -1;
    const bool digits = std::all_of(want.begin(), want.end(), [](char c) { return c >= '0' && c <= '9'; });
    const std::vector<Sgp4Model>& models = set.models;
    // Nine digits make at most 999999999, which fits a 32-bit long, so stol cannot overflow;
    // longer runs of digits are looked up as names.
    if (digits && want.size() <= 9) {
        const long number = std::stol(want);
        for (size_t k = 0; k < models.size(); ++k)
            if (models[k].elements.catalogNumber == number) return int32_t(k);
        return -1;
    }
    for (size_t k = 0; k < models.size(); ++k)  // the whole name first, then a prefix
        if (fold(models[k].elements.name) == want) return int32_t(k);
    // rfind from position 0 tests only the start: "iss" finds "ISS (ZARYA)", folded to "ISSZARYA".
    // The first match in file order wins.
    for (size_t k = 0; k < models.size(); ++k)
        if (fold(models[k].elements.name).rfind(want, 0) == 0) return int32_t(k);
    return -1;
}
