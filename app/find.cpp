// Find by name: Sun, Moon and planets, comets, constellations, deep-sky
// objects and stars by any of their names or designations.
#include "app/find.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/describe.h"
#include "app/infobox.h"
#include "app/name_fold.h"
#include "app/sky.h"
#include "astro/astro.h"
#include "catalog/catalog.h"
#include "store/store.h"
#include "textui/textui.h"

namespace {

constexpr const char* NOT_FOUND = "Nena.siel som: ";             // Nenašiel som:
constexpr const char* NO_NAMES = "Men,a nie s,u k dispoz,icii: ";  // Mená nie sú k dispozícii:

// Sun, Moon, planets: lock targets and the rows of objectNames.
int32_t lockTargetOfBody(int32_t body) { return body + LockTarget::BODY_OFFSET; }

const char* const kEnglishBodies[] = {"sun", "mercury", "venus", "mars", "jupiter", "saturn", "uranus", "neptune"};

// Common Slovak spellings of star names and the catalogue's names they
// stand for (both folded).
const char* const kSlovakStarSpellings[][2] = {
    {"betelgeuze", "betelgeuse"}, {"kapella", "capella"}, {"arktur", "arcturus"},
    {"prokyon", "procyon"},       {"kastor", "castor"},   {"poluks", "pollux"},
    {"spika", "spica"},
};

struct FindResult {
    PickedObject object;
    int32_t lockTarget = LockTarget::TypedObject;
    float sizeDeg = 0;
    float magnitude = 99;
    bool found = false;
};

// A common name matches its whole text, or without a leading or trailing
// generic word ("Konská hlava" for "Hmlovina Konská hlava", "Horsehead" for
// "Horsehead Nebula"), when at least five letters are typed.
bool nameMatches(const std::string& key, const std::string& name) {
    if (name.empty()) return false;
    const std::string folded = foldName(name, true);
    if (key == folded) return true;
    if (key.size() < 5 || key.size() >= folded.size()) return false;
    const size_t split = folded.size() - key.size();
    const bool prefix = folded.compare(0, key.size(), key) == 0;
    const bool suffix = folded.compare(split, key.size(), key) == 0;
    if (!prefix && !suffix) return false;
    // What is left over must be the name's first or last word.
    const std::string rest = prefix ? folded.substr(key.size()) : folded.substr(0, split);
    const size_t space = prefix ? name.rfind(' ') : name.find(' ');
    if (space == std::string::npos) return false;
    const std::string restWord = foldName(prefix ? name.substr(space + 1) : name.substr(0, space), true);
    return restWord == rest;
}

void offer(FindResult& r, const PickedObject& o, int32_t lock, float sizeDeg, float magnitude) {
    if (r.found && magnitude >= r.magnitude) return;
    r.object = o;
    r.lockTarget = lock;
    r.sizeDeg = sizeDeg;
    r.magnitude = magnitude;
    r.found = true;
}

FindResult findByName(AppState& s, const std::string& typed) {
    FindResult r;
    std::string key = foldName(typed, false);
    if (key.empty()) return r;
    // A constellation's genitive after a designation ("alf orionis") stands
    // for its abbreviation.
    for (const auto& [abbr, genitive] : s.names.genitives) {
        const std::string g = foldName(genitive, false);
        if (key.size() > g.size() && key.compare(key.size() - g.size(), g.size(), g) == 0) {
            key = key.substr(0, key.size() - g.size()) + foldName(abbr, false);
            break;
        }
    }
    // The Sun, the Moon and the planets, in Slovak and English.
    for (int32_t b = 0; b <= 7; ++b) {
        const std::string slovak = foldName(s.objectNames[size_t(b == 0 ? 3 : b + 4)], true);
        if (key != slovak && key != kEnglishBodies[b]) continue;
        PickedObject o;
        o.kind = b == 0 ? PickKind::Sun : PickKind::Planet;
        o.index = b;
        offer(r, o, b == 0 ? LockTarget::Sun : lockTargetOfBody(b), 0.5f, -30.0f);
    }
    if (key == foldName(s.objectNames[4], true) || key == "moon") {
        PickedObject o;
        o.kind = PickKind::Moon;
        offer(r, o, LockTarget::Moon, 0.5f, -30.0f);
    }
    // Comets, by the designation komety.dat gives them ("2P/Encke"), or by
    // either part of it ("2P", "Encke").
    if (s.cometCount == 0) computeComets(s);
    auto cometMatches = [&key](const std::string& name) {
        if (name.empty()) return false;
        if (key == foldName(name, false)) return true;
        const size_t slash = name.find('/');
        return slash != std::string::npos &&
               (key == foldName(name.substr(0, slash), false) || key == foldName(name.substr(slash + 1), false));
    };
    for (int32_t k = 1; k <= s.cometCount && k <= 10; ++k)
        if (cometMatches(s.cometName[size_t(k)])) {
            PickedObject o;
            o.kind = PickKind::Comet;
            o.index = k;
            offer(r, o, LockTarget::Comet, 0.5f, 20.0f);
        }
    // Asteroids, dwarf planets and comets of the MPC files: by number ("1",
    // "(1) Ceres"), name ("Ceres", "Encke") or designation ("2P",
    // "C/2022 E3", "2007 TA418").
    // A comet of komety.dat keeps its name: the MPC's copy of it is found
    // only when komety.dat has no such comet.
    if (!r.found) computeMinorBodies(s);
    const MinorBodySet& minor = s.minorBodies;
    for (size_t k = 0; k < minor.bodies.size() && k < minor.views.size() && !r.found; ++k) {
        const MinorBody& b = minor.bodies[k];
        const bool match = (!b.comet && b.number > 0 && key == std::to_string(b.number)) ||
                           (!b.name.empty() && key == foldName(b.name, false)) ||
                           (!b.designation.empty() && key == foldName(b.designation, false)) ||
                           key == foldName(b.label, false);
        if (!match || !minor.views[k].computed) continue;
        PickedObject o;
        o.kind = PickKind::MinorBody;
        o.index = int32_t(k);
        offer(r, o, LockTarget::MinorBody, 0.5f, minor.views[k].magnitude);
    }
    // Constellations by their Slovak, Latin or abbreviated name.
    for (int32_t k = 1; k <= s.constellationNameCount; ++k) {
        const auto& c = s.constellationNames[size_t(k)];
        if (key == foldName(c.slovakName, true) || key == foldName(c.latinName, false) ||
            key == foldName(c.abbreviation, false)) {
            PickedObject o;
            o.kind = PickKind::Constellation;
            o.index = k;
            o.raDeg = toDegrees(c.ra);
            o.decDeg = toDegrees(c.dec);
            offer(r, o, LockTarget::TypedObject, 20.0f, 30.0f);
        }
    }
    if (r.found) return r;
    for (const auto& spelling : kSlovakStarSpellings)
        if (key == spelling[0]) key = spelling[1];
    // Satellites by name or catalogue number (their elements read at the
    // first need, their places taken now).
    // (a missing file is said by key G, not by every find)
    if (!s.satellites.loadTried && fileAccess(userFileToRead(s, SATELLITE_FILE)) == FileAccess::Readable)
        loadSatellites(userFileToRead(s, SATELLITE_FILE), s.satellites, s.status);
    if (const int32_t k = findSatellite(s.satellites, typed); k >= 0) {
        computeSatellites(s.satellites, s.time, s.site);
        PickedObject o;
        o.kind = PickKind::Satellite;
        o.index = k;
        offer(r, o, LockTarget::TypedObject, 0.0f, 0.0f);
        return r;
    }
    const NameCatalogue& n = s.names;
    // Deep-sky objects by Messier or NGC number or their common names.
    for (size_t i = 0; i < n.deepSky.size(); ++i) {
        const DeepSkyName& d = n.deepSky[i];
        if (key != foldName(d.messier, false) && key != foldName(d.ngc, false) && !nameMatches(key, d.name) &&
            !nameMatches(key, d.slovakName))
            continue;
        PickedObject o;
        o.kind = PickKind::DeepSky;
        o.index = int32_t(i);
        o.raDeg = d.raDeg;
        o.decDeg = d.decDeg;
        o.magnitude = d.magnitude;
        offer(r, o, LockTarget::TypedObject, d.sizeArcmin / 60.0f, d.magnitude);
    }
    // Stars: "HIP n", proper names, Bayer and Flamsteed designations.
    // A number beyond 32 bits or 0 finds no star rather than one it wraps to.
    int32_t hip = -1;
    if (key.size() > 3 && key.compare(0, 3, "hip") == 0 &&
        std::all_of(key.begin() + 3, key.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        int32_t number = 0;
        const auto [end, ec] = std::from_chars(key.data() + 3, key.data() + key.size(), number);
        if (ec == std::errc() && end == key.data() + key.size() && number > 0) hip = number;
    }
    for (size_t i = 0; i < n.stars.size(); ++i) {
        const StarNameKey& k = n.stars[i];
        bool match = k.hip == hip;
        if (!match && k.named >= 0) {
            const NamedStar& t = n.named[size_t(k.named)];
            const std::string con = foldName(t.constellation, false);
            std::string letter = t.bayer;
            while (!letter.empty() && std::isdigit(static_cast<unsigned char>(letter.back()))) letter.pop_back();
            match = (!t.name.empty() && key == foldName(t.name, true)) ||
                    (!t.slovakName.empty() && key == foldName(t.slovakName, true)) ||
                    (!t.bayer.empty() && (key == t.bayer + con || key == letter + con)) ||
                    (!t.flamsteed.empty() && key == t.flamsteed + con);
        }
        if (!match) continue;
        PickedObject o;
        o.kind = PickKind::Star;
        o.raDeg = k.raDeg;
        o.decDeg = k.decDeg;
        o.magnitude = k.magnitude;
        o.starKey = int32_t(i);
        offer(r, o, LockTarget::TypedObject, 0.0f, k.magnitude);
    }
    return r;
}

// Centres the view on the found object and locks it there: a close-up for an
// object smaller than a degree, the conic chart for a larger one.
void goTo(AppState& s, const FindResult& r) {
    ViewState& v = s.view;
    float ra = 0, dec = 0;
    pickedPlace(s, r.object, ra, dec);
    if (r.lockTarget == LockTarget::TypedObject) {
        s.typedObjectRa = toDegrees(ra);
        s.typedObjectDec = toDegrees(dec);
    }
    if (r.object.kind == PickKind::Comet) {
        s.flags.showComets = true;
        s.flags.cometIndex = r.object.index;
    }
    if (r.object.kind == PickKind::Satellite) s.flags.showSatellites = true;
    if (r.object.kind == PickKind::MinorBody) {
        s.flags.showBodies = true;
        s.minorBodies.locked = r.object.index;
    }
    v.lockTarget = r.lockTarget;
    v.orientationMode = Orientation::NorthUp;
    v.viewRotation = 0;
    v.clickRa = v.centreRa = v.cullCentreRa = ra;
    v.clickDec = v.centreDec = v.cullCentreDec = dec;
    if (r.sizeDeg < 1.0f) {
        constexpr int32_t CLOSE_UP_COUNTER = 3;  // zoom level 3, as three wheel steps give
        v.zoomCounter = CLOSE_UP_COUNTER;
        v.zoomLevel = int32_t(std::floor(std::pow(float(CLOSE_UP_COUNTER), 1.2f)));
        v.viewKind = ViewKind::CloseUp;
    } else {
        v.zoomCounter = 1;
        v.zoomLevel = 1;
        v.viewKind = ViewKind::Conic;
    }
    s.foundName.clear();
    std::string kind;
    describeObject(s, r.object, s.foundName, kind);
    s.foundRa = toDegrees(ra);
    s.foundDec = toDegrees(dec);
}

}  // namespace

void runFind(AppState& s) {
    s.findMessage.clear();
    beginInterface(s.raster);
    drawFindPrompt(s, s.raster);
    std::string typed = readLine(s.platform, s.raster);
    endInterface(s.raster);
    setTextColours(s.raster, s.raster.textForeground, 0x000000);
    // What cannot be printed (neither ASCII nor a Slovak letter) is not kept
    // for the message.
    std::string shown;
    char base = 0;
    LetterMark mark{};
    for (size_t i = 0; i < typed.size();) {
        const size_t n = typedCharacter(typed, i, base, mark);
        if (n) shown.append(typed, i, n);
        i += n ? n : 1;
    }
    // An empty line closes the entry without an answer.
    if (shown.find_first_not_of(' ') == std::string::npos) return;
    const FindResult r = findByName(s, typed);
    if (!r.found) {
        s.findMessage = std::string(s.names.loaded ? NOT_FOUND : NO_NAMES) + shown;
        return;
    }
    goTo(s, r);
    openInfoBox(s, r.object);
}

bool showObjectByName(AppState& s, const std::string& name) {
    const FindResult r = findByName(s, name);
    if (!r.found) return false;
    s.findMessage.clear();
    goTo(s, r);
    openInfoBox(s, r.object);
    return true;
}
