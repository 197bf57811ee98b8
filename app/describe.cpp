// Names, kinds, places and magnitudes of the objects the user picks or finds.
#include "app/describe.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/sky.h"
#include "astro/astro.h"
#include "catalog/catalog.h"
#include "render/render.h"

namespace {

// Jupiter's four large moons: Slovak names, mean magnitudes at opposition.
struct JupiterMoonName {
    const char* name;
    float magnitude;
};
// describeObject and jupiterMoonMagnitude index this table directly with the moon's number, so the
// order is fixed and the index has to be 0..3. Commas and dots inside the words are the marks of a
// marked text and belong to the string.
const JupiterMoonName kJupiterMoons[4] = {{"Io", 5.0f}, {"Eur,opa", 5.3f}, {"Ganymedes", 4.6f}, {"Kallisto", 5.7f}};

// The fit runs on the phase angle in degrees: at full Moon it gives -12.73, and at 90 degrees it
// adds 2.34 and 0.26, which makes -10.13. The dimming by the Earth's shadow is added on top.
float moonMagnitude(const AppState& s) {
    const float i = moonPhaseAngleDeg(s);
    const double eclipse = lunarEclipseMagnitudeChange(moonFromShadowAxis(s), earthShadowInMoonRadii(s.moonParallaxDeg));
    return -12.73f + 0.026f * i + 4.0e-9f * i * i * i * i + float(eclipse);
}

// The Sun's magnitude for the part of its disc the Moon leaves; at totality
// the corona's, about a millionth of the Sun's light.
float sunMagnitude(const AppState& s) {
    // With half the disc left the result is about -25.99. The lower clamp keeps log10 away from
    // zero and sets the faintest value, -26.74 + 15 = -11.74.
    return float(-26.74 - 2.5 * std::log10(std::clamp(s.sunVisibleFraction, 1e-6, 1.0)));
}

// OpenNGC's type codes in Slovak (marked).
std::string deepSkyType(const std::string& type) {
    // Codes are compared whole, so "*" does not catch "**" and the order of the rows has no
    // effect. A code that is not listed becomes "objekt".
    static const std::pair<const char*, const char*> kTypes[] = {
        {"G", "galaxia"}, {"GPair", "p,ar galaxi,i"}, {"GTrpl", "trojica galaxi,i"},
        {"GGroup", "skupina galaxi,i"}, {"OCl", "otvoren,a hviezdokopa"}, {"GCl", "gu.lov,a hviezdokopa"},
        {"Cl+N", "hviezdokopa s hmlovinou"}, {"PN", "planet,arna hmlovina"}, {"HII", "oblas.t H II"},
        {"EmN", "emisn,a hmlovina"}, {"RfN", "reflexn,a hmlovina"}, {"Neb", "hmlovina"},
        {"SNR", "zvy.sok supernovy"}, {"DrkN", "tmav,a hmlovina"}, {"*Ass", "hviezdna asoci,acia"},
        {"*", "hviezda"}, {"**", "dvojhviezda"}, {"Nova", "nova"}};
    for (const auto& [code, text] : kTypes)
        if (type == code) return text;
    return "objekt";
}

// The coarser fallback of describeObject for records whose type is empty; open and globular
// clusters are not told apart here.
std::string deepSkyKind(char kind) {
    switch (kind) {
        case 'g': return "galaxia";
        case 'o':
        case 'h': return "hviezdokopa";
        case 'p': return "planet,arna hmlovina";
        default: return "hmlovina";
    }
}

std::string deepSkyTitle(const DeepSkyName& d) { return d.messier.empty() ? d.ngc : d.messier; }

}  // namespace

float jupiterMoonMagnitude(int32_t i) { return kJupiterMoons[i].magnitude; }

float planetMagnitude(const AppState& s, int32_t k) { return bodyMagnitude(s, k); }

float moonPhaseAngleDeg(const AppState& s) {
    // The cosine of the angle between Moon and Sun (row 0 of the bodies), by the spherical law of
    // cosines. The phase angle is taken as 180 degrees less that angle, which leaves out the small
    // angle between Earth and Moon as seen from the Sun.
    const double c = std::sin(s.moonDec) * std::sin(s.bodyDec[0]) +
                     std::cos(s.moonDec) * std::cos(s.bodyDec[0]) * std::cos(s.moonRa - s.bodyRa[0]);
    // Rounding can carry c just past 1 or -1, where acos gives NaN; the clamp prevents that.
    return float(180.0 - std::acos(std::clamp(c, -1.0, 1.0)) / DEG_TO_RAD_10);
}

// The result decides whether ra and dec may be used: on false they can be untouched, as for None
// or an index outside its list, or hold the values of a body that was not computed.
bool pickedPlace(const AppState& s, const PickedObject& p, float& ra, float& dec) {
    switch (p.kind) {
        case PickKind::JupiterMoon:  // arcminutes from the planet at most
            ra = s.bodyRa[Body::Jupiter];
            dec = s.bodyDec[Body::Jupiter];
            return s.bodyComputed[Body::Jupiter];
        case PickKind::Sun:
        case PickKind::Planet:
            ra = s.bodyRa[size_t(p.index)];
            dec = s.bodyDec[size_t(p.index)];
            // Row 0, the Sun, counts as placed whatever its flag says.
            return p.index == 0 || s.bodyComputed[size_t(p.index)];
        case PickKind::Moon:
            ra = s.moonRa;
            dec = s.moonDec;
            return true;
        case PickKind::Comet:
            ra = s.cometRa[size_t(p.index)];
            dec = s.cometDec[size_t(p.index)];
            return s.cometComputed[size_t(p.index)];
        case PickKind::MinorBody: {
            // The list may have become shorter than the index kept in the pick, so the bounds are
            // tested before the view is read.
            if (p.index < 0 || size_t(p.index) >= s.minorBodies.views.size()) return false;
            const MinorBodyView& v = s.minorBodies.views[size_t(p.index)];
            ra = v.ra;
            dec = v.dec;
            return v.computed;
        }
        case PickKind::Satellite: {
            if (p.index < 0 || size_t(p.index) >= s.satellites.views.size()) return false;
            const SatelliteView& v = s.satellites.views[size_t(p.index)];
            ra = v.ra;
            dec = v.dec;
            return v.computed;
        }
        case PickKind::None: return false;
        default:
            // The other kinds, such as Star and DeepSky, carry their own place in degrees and need
            // no lookup.
            ra = p.raDeg * DEG_TO_RAD_F;
            dec = p.decDeg * DEG_TO_RAD_F;
            return true;
    }
}

std::string constellationSlovak(const AppState& s, const std::string& abbreviation) {
    // Names are held from 1 to the count inclusive; slot 0 is not searched.
    for (int32_t k = 1; k <= s.constellationNameCount; ++k)
        if (s.constellationNames[size_t(k)].abbreviation == abbreviation) return s.constellationNames[size_t(k)].slovakName;
    return abbreviation;
}

void describeObject(const AppState& s, const PickedObject& p, std::string& name, std::string& kind) {
    // Cleared first because several cases return early: a star without a key gets a kind but no
    // name, and a minor body outside its list gets neither.
    name.clear();
    kind.clear();
    switch (p.kind) {
        case PickKind::Star: {
            kind = "hviezda";
            if (p.starKey < 0) return;
            const StarNameKey& k = s.names.stars[size_t(p.starKey)];
            if (k.named >= 0) {
                const NamedStar& n = s.names.named[size_t(k.named)];
                // The first text present wins: the label of a proper name, then Bayer, then
                // Flamsteed, each with the constellation. If all are empty, or the star has no
                // named entry, the HIP number below is used.
                if (!n.name.empty()) name = starLabel(s.names, n);
                else if (!n.bayer.empty()) name = n.bayer + " " + n.constellation;
                else if (!n.flamsteed.empty()) name = n.flamsteed + " " + n.constellation;
            }
            if (name.empty()) name = "HIP " + std::to_string(k.hip);
            return;
        }
        case PickKind::Sun:
            name = s.objectNames[3];
            kind = "hviezda";
            return;
        case PickKind::Moon:
            name = s.objectNames[4];
            kind = "mesiac";
            return;
        case PickKind::Planet:
            // objectNames holds the Sun at 3 and the Moon at 4, so the planets follow from 5:
            // Mercury, row 1, is at 5 and Neptune, row 7, at 11.
            name = s.objectNames[size_t(p.index + 4)];
            kind = "plan,eta";
            return;
        case PickKind::JupiterMoon:
            name = kJupiterMoons[p.index].name;
            kind = "mesiac plan,ety";
            return;
        case PickKind::Comet:
            name = s.cometName[size_t(p.index)];
            kind = "kom,eta";
            return;
        case PickKind::DeepSky: {
            const DeepSkyName& d = s.names.deepSky[size_t(p.index)];
            name = deepSkyTitle(d);
            kind = d.type.empty() ? deepSkyKind(d.kind) : deepSkyType(d.type);
            return;
        }
        case PickKind::Radiant:  // the shower's record: radiant slots change from frame to frame
            if (p.index >= 0 && p.index < int32_t(s.showerRecords.size())) name = s.showerRecords[size_t(p.index)].name;
            kind = "meteorick,y roj";
            return;
        case PickKind::Constellation:
            name = s.constellationNames[size_t(p.index)].slovakName;
            kind = "s,uhvezdie";
            return;
        case PickKind::MinorBody: {
            if (p.index < 0 || size_t(p.index) >= s.minorBodies.bodies.size()) return;
            const MinorBody& b = s.minorBodies.bodies[size_t(p.index)];
            name = b.label;
            // The comet flag is tested first. Number 1 is Ceres, a dwarf planet that is named so
            // whatever its h.
            kind = b.comet ? "kom,eta" : (b.h < 1.5f || b.number == 1) ? "trpasli.cia plan,eta" : "plan,etka";
            return;
        }
        case PickKind::Satellite:
            if (p.index >= 0 && size_t(p.index) < s.satellites.models.size())
                name = s.satellites.models[size_t(p.index)].elements.name;
            kind = "umel,a dru.zica";
            return;
        default: return;
    }
}

// Sun, Moon and planets are worked out from the current state at each call; kinds without a case
// keep the magnitude stored in the pick.
float pickedMagnitude(const AppState& s, const PickedObject& p) {
    switch (p.kind) {
        case PickKind::Sun: return sunMagnitude(s);
        case PickKind::Moon: return moonMagnitude(s);
        case PickKind::Planet: return planetMagnitude(s, p.index);
        case PickKind::Comet: return s.cometMagnitude[size_t(p.index)];
        case PickKind::MinorBody:
            return p.index >= 0 && size_t(p.index) < s.minorBodies.views.size()
                       ? s.minorBodies.views[size_t(p.index)].magnitude
                       : p.magnitude;
        case PickKind::JupiterMoon: return jupiterMoonMagnitude(p.index);
        default: return p.magnitude;
    }
}

void openInfoBox(AppState& s, const PickedObject& p) {
    s.picked = p;
    s.infoBoxShown = true;
    s.objectMarked = true;
    // The two outputs are members of the same state that is passed as const. This works because
    // describeObject does not read them; a case added there must not do so either.
    describeObject(s, p, s.identifiedName, s.identifiedKind);
    s.identifiedMagnitude = pickedMagnitude(s, p);
}
