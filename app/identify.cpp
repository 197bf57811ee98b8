// "What is that, and where is it": the right click that identifies the object
// drawn under the pointer, the find entry (F3 or Ctrl+F) that goes to an
// object by name, and the info box that describes the picked object.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "astro/astro.h"
#include "catalog/catalog.h"
#include "render/layout.h"
#include "render/render.h"
#include "textui/textui.h"

namespace {

// Turns a right click or a typed name into a PickedObject, stores it in AppState and describes it
// in a box drawn over the sky. A click goes through pickAtPointer, which scores the drawn objects
// against the pointer, with the constellation under it as a fallback; a typed name goes through
// foldName and findByName, and goTo then moves and locks the view. Both paths end in openBox. The
// box's text is not stored: drawInfoBox has boxLines build it anew at each drawing, so it follows
// the clock and the site. An object's index counts in a different table for each kind, so it means
// nothing without the kind.
constexpr int32_t RIGHT_BUTTON = 2;
constexpr float PICK_PIXELS = 10.0f;  // how far from the pointer an object may be picked
// Sidereal hours that pass in one clock hour; hour angles are divided by it to become clock time.
constexpr float SIDEREAL_RATE = 1.00273790935f;
constexpr Colour BOX_TITLE = rgb(255, 200, 0);
constexpr Colour BOX_TEXT = rgb(200, 200, 200);
constexpr Colour BOX_BACK = rgb(16, 16, 24);
constexpr Colour BOX_FRAME = rgb(150, 150, 150);
constexpr Colour MESSAGE_INK = rgb(255, 90, 90);
constexpr double AU_KM = 149597870.7;
constexpr const char* FIND_PROMPT = "H.ladaj:";                 // Hľadaj:
// This text and the next must end in ": ", because drawFindMessage splits the message there to
// tell its own words from the typed ones.
constexpr const char* NOT_FOUND = "Nena.siel som: ";             // Nenašiel som:
constexpr const char* NO_NAMES = "Men,a nie s,u k dispoz,icii: ";  // Mená nie sú k dispozícii:

// --- names as typed ----------------------------------------------------------------------

struct GreekLetter {
    // Also the form in which findByName compares Bayer letters, so a letter stored in the star
    // names must use this spelling to be found.
    const char* abbreviation;
    const char* glyph;  // UTF-8
    // Other ways to write the letter, already lower case and without accents; an empty string
    // fills an unused place and is skipped in the comparison.
    const char* spellings[3];
};
const GreekLetter kGreek[] = {
    {"alf", "\xCE\xB1", {"alfa", "alpha", ""}},   {"bet", "\xCE\xB2", {"beta", "", ""}},
    {"gam", "\xCE\xB3", {"gama", "gamma", ""}},   {"del", "\xCE\xB4", {"delta", "", ""}},
    {"eps", "\xCE\xB5", {"epsilon", "", ""}},     {"zet", "\xCE\xB6", {"zeta", "", ""}},
    {"eta", "\xCE\xB7", {"", "", ""}},            {"the", "\xCE\xB8", {"theta", "teta", "tetha"}},
    {"iot", "\xCE\xB9", {"iota", "jota", ""}},    {"kap", "\xCE\xBA", {"kapa", "kappa", ""}},
    {"lam", "\xCE\xBB", {"lambda", "", ""}},      {"mu", "\xCE\xBC", {"mi", "", ""}},
    {"nu", "\xCE\xBD", {"ni", "", ""}},           {"ksi", "\xCE\xBE", {"xi", "", ""}},
    {"omi", "\xCE\xBF", {"omikron", "omicron", ""}}, {"pi", "\xCF\x80", {"", "", ""}},
    {"rho", "\xCF\x81", {"ro", "", ""}},          {"sig", "\xCF\x83", {"sigma", "", ""}},
    {"tau", "\xCF\x84", {"", "", ""}},            {"ups", "\xCF\x85", {"upsilon", "ypsilon", ""}},
    {"phi", "\xCF\x86", {"fi", "", ""}},          {"chi", "\xCF\x87", {"", "", ""}},
    {"psi", "\xCF\x88", {"", "", ""}},            {"ome", "\xCF\x89", {"omega", "", ""}},
};

// Latin letters with diacritics (UTF-8, two bytes) and their base letters.
const char* const kAccented[][2] = {
    {"\xC3\xA1", "a"}, {"\xC3\xA4", "a"}, {"\xC4\x8D", "c"}, {"\xC4\x8F", "d"}, {"\xC3\xA9", "e"},
    {"\xC4\x9B", "e"}, {"\xC3\xAD", "i"}, {"\xC4\xBA", "l"}, {"\xC4\xBE", "l"}, {"\xC5\x88", "n"},
    {"\xC3\xB3", "o"}, {"\xC3\xB4", "o"}, {"\xC3\xB6", "o"}, {"\xC5\x95", "r"}, {"\xC5\x99", "r"},
    {"\xC5\xA1", "s"}, {"\xC5\xA5", "t"}, {"\xC3\xBA", "u"}, {"\xC5\xAF", "u"}, {"\xC3\xBC", "u"},
    {"\xC3\xBD", "y"}, {"\xC5\xBE", "z"}, {"\xC3\x81", "a"}, {"\xC4\x8C", "c"}, {"\xC4\x8E", "d"},
    {"\xC3\x89", "e"}, {"\xC3\x8D", "i"}, {"\xC4\xBD", "l"}, {"\xC5\x87", "n"}, {"\xC3\x93", "o"},
    {"\xC5\xA0", "s"}, {"\xC5\xA4", "t"}, {"\xC3\x9A", "u"}, {"\xC3\x9D", "y"}, {"\xC5\xBD", "z"},
};

// A typed or stored name reduced for comparison: lower case, accents and
// marks dropped, Greek letters as their three-letter abbreviations, blanks
// removed. `marked` texts lose the "," and "." that stand for accents.
std::string foldName(std::string_view text, bool marked) {
    // The first pass fills this with cleaned text that still has its blanks, because the second
    // pass needs the word limits to recognise a written-out Greek letter.
    std::string words;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A mark counts as an accent only right before a letter: "Eur,opa" becomes "europa", while
        // a full stop before a digit or a blank stays in the text. Typed text is folded with
        // marked false, so its commas and full stops are kept.
        if (marked && (c == ',' || c == '.') && i + 1 < text.size() &&
            std::isalpha(static_cast<unsigned char>(text[i + 1]))) {
            ++i;
            continue;
        }
        bool replaced = false;
        // The accented and Greek letters of the tables are two bytes long in UTF-8, so both bytes
        // are compared and skipped together.
        if (c >= 0x80 && i + 1 < text.size()) {
            const std::string_view two = text.substr(i, 2);
            for (const auto& a : kAccented)
                if (two == a[0]) {
                    words += a[1];
                    replaced = true;
                    break;
                }
            if (!replaced)
                for (const GreekLetter& g : kGreek)
                    if (two == g.glyph) {
                        // The blank in front makes the letter start a word of its own, while a
                        // digit after it still joins it, so a typed alpha sign followed by "1 Cen"
                        // gives "alf1" and "cen".
                        words += std::string(" ") + g.abbreviation;
                        replaced = true;
                        break;
                    }
            if (replaced) {
                i += 2;
                continue;
            }
        }
        // Tabs become blanks here so that they also end a word. A byte of 0x80 or more that
        // matched neither table is dropped, and the loop moves on by one byte.
        if (c == ' ' || c == '\t') words += ' ';
        else if (c < 0x80) words += char(std::tolower(c));
        ++i;
    }
    // Greek letter names written out become the abbreviations, keeping a
    // component digit ("alfa1" -> "alf1").
    std::string out, word;
    // Ends the current word: appends it to the result, as an abbreviation if it is a Greek
    // letter's name, and empties it. It does nothing on an empty word, so repeated blanks are
    // harmless.
    auto flush = [&out, &word]() {
        if (word.empty()) return;
        size_t digits = word.size();
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(word[digits - 1]))) --digits;
        // Only digits at the end are split off: "alfa1" gives the stem "alfa" and the tail "1".
        // The stem must equal a spelling in full, so a longer word that merely begins like a Greek
        // letter is left alone.
        const std::string stem = word.substr(0, digits), tail = word.substr(digits);
        for (const GreekLetter& g : kGreek)
            for (const char* spelling : g.spellings)
                if (*spelling && stem == spelling) {
                    out += g.abbreviation + tail;
                    word.clear();
                    return;
                }
        out += word;
        word.clear();
    };
    for (const char ch : words) {
        if (ch == ' ') flush();
        else word += ch;
    }
    // The last word has no blank after it and would be lost without this call. "Alfa Ori" has by
    // now become "alfori".
    flush();
    return out;
}

// The Bayer letter of a star as the font's Greek glyph (bytes 128..152 hold
// alpha..omega), a component digit kept: "kap1" -> kappa + "1".
std::string bayerGlyph(const std::string& bayer) {
    for (const GreekLetter& g : kGreek) {
        const size_t n = std::strlen(g.abbreviation);
        // The abbreviation need only be the beginning; the test of the tail below then rejects a
        // longer word that happens to start the same way.
        if (bayer.compare(0, n, g.abbreviation) != 0) continue;
        const std::string tail = bayer.substr(n);
        if (!std::all_of(tail.begin(), tail.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            continue;
        const unsigned char b0 = static_cast<unsigned char>(g.glyph[0]), b1 = static_cast<unsigned char>(g.glyph[1]);
        // Decodes the two UTF-8 bytes: five bits of the first and six of the second. For kappa, CE
        // BA gives 0x3BA, which is 9 after alpha's 0x3B1, so the result is byte 137. The font must
        // therefore follow the order of the Unicode block, including the place of the final sigma.
        const int32_t codePoint = ((b0 & 0x1F) << 6) | (b1 & 0x3F);
        return std::string(1, char(128 + codePoint - 0x3B1)) + tail;
    }
    // A designation that is not a Greek letter, such as a Latin one, is returned unchanged.
    return bayer;
}

// --- the objects ----------------------------------------------------------------------------

float degrees(float radians) { return radians / DEG_TO_RAD_F; }

// Sun, Moon, planets: lock targets and the rows of objectNames.
int32_t lockTargetOfBody(int32_t body) { return body + LockTarget::BODY_OFFSET; }

// Jupiter's four large moons: Slovak names, mean magnitudes at opposition.
struct JupiterMoonName {
    // A marked text, so it has to be drawn with drawMarkedText or folded with marked set.
    const char* name;
    float magnitude;
};
// The position here is the index of a picked moon and also the place in the result of
// galileanSatellites; the two orders must agree.
const JupiterMoonName kJupiterMoons[4] = {{"Io", 5.0f}, {"Eur,opa", 5.3f}, {"Ganymedes", 4.6f}, {"Kallisto", 5.7f}};

// Indexed by body number, 0 for the Sun and 1 to 7 for the planets, in step with the loop in
// findByName.
const char* const kEnglishBodies[] = {"sun", "mercury", "venus", "mars", "jupiter", "saturn", "uranus", "neptune"};

// Approximate visual magnitudes (Meeus, Astronomical Algorithms, ch. 41).
float planetMagnitude(const AppState& s, int32_t k) {
    // Distances in astronomical units from the Sun and from the Earth. Slot 0 of the Earth
    // distances belongs to the Sun, which gives the third side of the triangle for the phase
    // angle.
    const double r = s.bodySunDistance[size_t(k)], d = s.bodyEarthDistance[size_t(k)];
    // The logarithm below needs positive distances; a body without them is given magnitude 0. The
    // negated form also catches NaN.
    if (!(r > 0) || !(d > 0)) return 0;
    const double i = phaseAngle(r, d, s.bodyEarthDistance[0]) / DEG_TO_RAD_10;
    // The loss of light over both distances. Jupiter at 5.2 from the Sun and 4.2 from the Earth
    // gives 5 * log10(21.84) = 6.70, and with -9.40 about magnitude -2.7.
    const double base = 5.0 * std::log10(r * d);
    switch (k) {
        case Body::Mercury: return float(-0.42 + base + 0.0380 * i - 0.000273 * i * i + 0.000002 * i * i * i);
        case Body::Venus: return float(-4.40 + base + 0.0009 * i + 0.000239 * i * i - 0.00000065 * i * i * i);
        case Body::Mars: return float(-1.52 + base + 0.016 * i);
        case Body::Jupiter: return float(-9.40 + base + 0.005 * i);
        // Saturn's value is for the globe alone; the light of the rings is not added.
        case Body::Saturn: return float(-8.88 + base);
        case Body::Uranus: return float(-7.19 + base);
        default: return float(-6.87 + base);
    }
}

float moonPhaseAngleDeg(const AppState& s) {
    // The cosine of the angle between the Moon and the Sun on the sky, by the spherical law of
    // cosines.
    const double c = std::sin(s.moonDec) * std::sin(s.bodyDec[0]) +
                     std::cos(s.moonDec) * std::cos(s.bodyDec[0]) * std::cos(s.moonRa - s.bodyRa[0]);
    // The phase angle is taken as 180 degrees less that separation, so it is near 0 at full moon
    // and near 180 at new moon. The clamp matters because rounding can push the cosine just past
    // 1, where acos returns NaN.
    return float(180.0 - std::acos(std::clamp(c, -1.0, 1.0)) / DEG_TO_RAD_10);
}

float moonMagnitude(const AppState& s) {
    // Full moon gives -12.73. At a quarter, with 90 degrees, 2.34 and 0.26 are added, which makes
    // about -10.1.
    const float i = moonPhaseAngleDeg(s);
    return -12.73f + 0.026f * i + 4.0e-9f * i * i * i * i;
}

// The place (J2000 radians) of the picked object at the frame's instant.
bool pickedPlace(const AppState& s, const PickedObject& p, float& ra, float& dec) {
    // Writes the place and returns whether it may be used. For some bodies the values are written
    // even when the result is false, so callers that print or draw must test it.
    switch (p.kind) {
        case PickKind::JupiterMoon:  // arcminutes from the planet at most
            ra = s.bodyRa[Body::Jupiter];
            dec = s.bodyDec[Body::Jupiter];
            return s.bodyComputed[Body::Jupiter];
        case PickKind::Sun:
        case PickKind::Planet:
            // The Sun shares this case and must carry index 0, its slot in the body arrays.
            ra = s.bodyRa[size_t(p.index)];
            dec = s.bodyDec[size_t(p.index)];
            // The Sun needs no computed flag; a planet counts only when its flag is set.
            return p.index == 0 || s.bodyComputed[size_t(p.index)];
        case PickKind::Moon:
            ra = s.moonRa;
            dec = s.moonDec;
            return true;
        case PickKind::Comet:
            ra = s.cometRa[size_t(p.index)];
            dec = s.cometDec[size_t(p.index)];
            return s.cometComputed[size_t(p.index)];
        case PickKind::Satellite: {
            // The satellite list can differ from the one the object was picked from, so the index
            // is checked before use. boxLines relies on this check when it reads the same view
            // later.
            if (p.index < 0 || size_t(p.index) >= s.satellites.views.size()) return false;
            const SatelliteView& v = s.satellites.views[size_t(p.index)];
            ra = v.ra;
            dec = v.dec;
            return v.computed;
        }
        case PickKind::None: return false;
        default:
            // Stars, deep-sky objects, radiants and constellations carry their own place in
            // degrees, copied in when they were picked or found.
            ra = p.raDeg * DEG_TO_RAD_F;
            dec = p.decDeg * DEG_TO_RAD_F;
            return true;
    }
}

std::string constellationSlovak(const AppState& s, const std::string& abbreviation) {
    // The names are counted from 1. An abbreviation that is not in the table is returned as it is,
    // so the caller still has something to print.
    for (int32_t k = 1; k <= s.constellationNameCount; ++k)
        if (s.constellationNames[size_t(k)].abbreviation == abbreviation) return s.constellationNames[size_t(k)].slovakName;
    return abbreviation;
}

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

// Name and kind of a picked object, as marked texts.
void describe(const AppState& s, const PickedObject& p, std::string& name, std::string& kind) {
    // Both texts are emptied first because the caller may pass strings that still hold the
    // previous object; some cases below leave the name empty.
    name.clear();
    kind.clear();
    switch (p.kind) {
        case PickKind::Star: {
            kind = "hviezda";
            // A star without an entry in the name table gets only its kind.
            if (p.starKey < 0) return;
            const StarNameKey& k = s.names.stars[size_t(p.starKey)];
            // Names are tried in order of usefulness: proper name, Bayer letter, Flamsteed number.
            // If none of them is filled in, the HIP number below takes their place.
            if (k.named >= 0) {
                const NamedStar& n = s.names.named[size_t(k.named)];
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
            // In objectNames the Sun is row 3 and the Moon row 4, so planet 1 is row 5 and planet
            // 7 row 11.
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
            kind = deepSkyKind(d.kind);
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
        case PickKind::Satellite:
            if (p.index >= 0 && size_t(p.index) < s.satellites.models.size())
                name = s.satellites.models[size_t(p.index)].elements.name;
            kind = "umel,a dru.zica";
            return;
        default: return;
    }
}

// Magnitudes of the Sun's family are worked out or looked up by kind; the other kinds return what
// was stored in the object when it was picked.
float pickedMagnitude(const AppState& s, const PickedObject& p) {
    switch (p.kind) {
        case PickKind::Sun: return -26.74f;
        case PickKind::Moon: return moonMagnitude(s);
        case PickKind::Planet: return planetMagnitude(s, p.index);
        case PickKind::Comet: return s.cometMagnitude[size_t(p.index)];
        case PickKind::JupiterMoon: return kJupiterMoons[p.index].magnitude;
        default: return p.magnitude;
    }
}

void openBox(AppState& s, const PickedObject& p) {
    // The name, kind and magnitude stored here are those of the moment of picking. boxLines works
    // out its own on each drawing, so a change to one does not reach the other.
    s.picked = p;
    s.infoBoxShown = true;
    describe(s, p, s.identifiedName, s.identifiedKind);
    s.identifiedMagnitude = pickedMagnitude(s, p);
}

// --- picking ----------------------------------------------------------------------------------

struct Candidate {
    PickedObject object;
    // The start value is larger than any distance on the screen, so the first object within reach
    // is taken whatever its magnitude.
    float distance = 1.0e9f;  // from the pointer to the drawn edge, pixels
    float magnitude = 99;
};

void consider(Candidate& best, const PickedObject& o, ScreenPoint at, float drawnRadius, float magnitude,
              const AppState& s) {
    // Measured to the edge of the drawn symbol, and 0 inside it: with the pointer 14 pixels from
    // the centre of a disc of radius 8, the distance is 6.
    const float d = std::max(0.0f, std::hypot(float(at.x - s.pointerX), float(at.y - s.pointerY)) - drawnRadius);
    if (d > PICK_PIXELS) return;
    // An object nearer by more than half a pixel wins outright; within half a pixel the brighter
    // one wins. With the best at 3.0 pixels and magnitude 5, a star at 3.4 pixels and magnitude 2
    // replaces it. Inside overlapping discs both distances are 0, so brightness decides.
    if (d < best.distance - 0.5f || (d <= best.distance + 0.5f && magnitude < best.magnitude)) {
        best.object = o;
        best.distance = d;
        best.magnitude = magnitude;
    }
}

float starRadius(const AppState& s, float magnitude) {
    // The further a star is from the limiting magnitude, the larger its disc: with a limit of 6,
    // magnitude 1 gives radius 5, while magnitude 4 differs by only 2 and counts as a single
    // point.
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
        // Turns the reach in pixels into an angle on the sky: at 1300 pixels per radian, 26 pixels
        // are 0.02 radians. The lower bound of 50 on the scale limits the search to about half a
        // radian.
        const float radius = (PICK_PIXELS + 16.0f) / scale;
        for (const CatalogueStar& c : starsNear(s, s.cursorRa, s.cursorDec, radius)) {
            PickedObject o;
            o.kind = PickKind::Star;
            o.raDeg = c.raDeg;
            o.decDeg = c.decDeg;
            o.magnitude = c.magnitude;
            const ScreenPoint at = project(p, c.raDeg * DEG_TO_RAD_F, c.decDeg * DEG_TO_RAD_F);
            consider(best, o, at, starRadius(s, c.magnitude), c.magnitude, s);
        }
    }
    if (f.showObjects)
        for (size_t i = 0; i < s.names.deepSky.size(); ++i) {
            const DeepSkyName& d = s.names.deepSky[i];
            // Objects without a Messier number can still be reached by name through findByName.
            if (d.messier.empty()) continue;  // only the Messier list is drawn with symbols
            PickedObject o;
            o.kind = PickKind::DeepSky;
            o.index = int32_t(i);
            o.raDeg = d.raDeg;
            o.decDeg = d.decDeg;
            o.magnitude = d.magnitude;
            consider(best, o, project(p, d.raDeg * DEG_TO_RAD_F, d.decDeg * DEG_TO_RAD_F), 4.0f, d.magnitude, s);
        }
    if (f.showRadiants)
        for (int32_t k = 1; k <= s.activeRadiantCount && k < int32_t(s.activeRadiants.size()); ++k) {
            const ActiveRadiant& a = s.activeRadiants[size_t(k)];
            // A radiant slot may point to no valid shower; record 0 is not accepted either.
            if (a.shower < 1 || a.shower >= int32_t(s.showerRecords.size())) continue;
            PickedObject o;
            o.kind = PickKind::Radiant;
            o.index = a.shower;
            o.raDeg = a.ra;
            o.decDeg = a.dec;
            // Radiants have no magnitude, so 50 makes them lose to any brighter object at the same
            // distance.
            consider(best, o, project(p, a.ra * DEG_TO_RAD_F, a.dec * DEG_TO_RAD_F), 3.0f, 50.0f, s);
        }
    if (f.showBodies) {
        PickedObject o;
        o.kind = PickKind::Sun;
        // The discs of the Sun and the Moon can be tiny in a wide view, so at least 8 pixels are
        // counted as their radius.
        consider(best, o, project(p, s.bodyRa[0], s.bodyDec[0]), float(std::max(s.sunRadiusPx, 8)), -26.7f, s);
        o.kind = PickKind::Moon;
        consider(best, o, project(p, s.moonRa, s.moonDec), float(std::max(s.moonDiscRadius, 8)), -12.0f, s);
        for (int32_t k = 1; k <= 7; ++k) {
            if (!s.bodyComputed[size_t(k)]) continue;
            o.kind = PickKind::Planet;
            o.index = k;
            // Symbols are 5 pixels in radius; a planet's true disc, once drawn, may be larger.
            const double solarRadii[8] = {1, 0.0035, 0.0087, 0.0049, 0.1, 0.086, 0.037, 0.035};
            // The sizes are in solar radii, so the Sun's radius in pixels is scaled by the
            // planet's size and divided by its distance. Jupiter with 100 pixels at distance 5
            // gives 0.1 * 100 / 5 = 2, and the symbol's 5 pixels are used instead.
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
            // Must stay equal to the condition under which the moons are drawn, or a click would
            // pick moons that are not on the screen.
            if (s.view.zoomLevel > 15 && rJ >= 5) {
                const ScreenPoint centre = project(p, s.bodyRa[Body::Jupiter], s.bodyDec[Body::Jupiter]);
                const auto moons = galileanSatellites(s, rJ);
                for (int32_t i = 0; i < 4; ++i) {
                    const ScreenPoint at{centre.x + roundToPixel(float(moons[size_t(i)].dx)),
                                         centre.y + roundToPixel(float(moons[size_t(i)].dy))};
                    // A negative cosU marks a moon on the far side; it is left out only while its
                    // point also falls within the disc's radius.
                    if (moons[size_t(i)].cosU < 0 && std::hypot(float(at.x - centre.x), float(at.y - centre.y)) <= float(rJ))
                        continue;
                    o.kind = PickKind::JupiterMoon;
                    o.index = i;
                    consider(best, o, at, 1.0f, kJupiterMoons[i].magnitude, s);
                }
            }
        }
        // Comets are tested only while bodies are shown too, because this stands inside that
        // block. Their arrays are read from 1 and no further than 10.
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
            // Magnitude 0 lets a satellite win over fainter stars at nearly the same distance.
            consider(best, o, project(p, v.ra, v.dec), 1.5f, 0.0f, s);
        }
    // The name is looked up once, for the winner, and not for each star near the pointer.
    if (best.object.kind == PickKind::Star)
        best.object.starKey = findStarName(s.names, best.object.raDeg, best.object.decDeg, best.object.magnitude);
    return best;
}

// The pointer is on the drawn sky: below the menu rows, beside the tables
// panel, and where the projection comes back to the pointer (not outside the
// whole-sky disc or the close-up's field).
bool pointerOnSky(AppState& s) {
    // Text rows are counted from 1 at the top, so this leaves out the first two.
    if (s.pointerRow <= 2) return false;
    // Pixel coordinates have their origin in the middle of the screen, which puts the left edge at
    // minus half the width.
    if (s.tablesPanelShown && s.pointerX <= -s.screenWidth / 2 + TABLES_PANEL_WIDTH) return false;
    if (s.view.viewKind == ViewKind::WholeSky) {
        // In this view the scale is also the radius of the disc in pixels, so the distance from
        // its centre is enough.
        const float dx = float(s.pointerX - s.view.originX), dy = float(s.pointerY - s.view.originY);
        return std::hypot(dx, dy) <= s.view.viewScale;
    }
    // The sky place under the pointer is projected again and must land within 2 pixels of it; the
    // tolerance takes up the rounding of both steps.
    const ScreenPoint back = project(makeProjector(s), s.cursorRa, s.cursorDec);
    return std::abs(back.x - s.pointerX) <= 2 && std::abs(back.y - s.pointerY) <= 2;
}

PickedObject constellationPick(const AppState& s, float ra, float dec) {
    // The object keeps its default kind if no constellation matches, and identifyClick tests for
    // that.
    PickedObject o;
    const std::string abbreviation = constellationAt(s, ra, dec);
    for (int32_t k = 1; k <= s.constellationNameCount; ++k)
        if (s.constellationNames[size_t(k)].abbreviation == abbreviation) {
            o.kind = PickKind::Constellation;
            o.index = k;
            // The name table holds radians and a picked object holds degrees, so the place is
            // converted.
            o.raDeg = degrees(s.constellationNames[size_t(k)].ra);
            o.decDeg = degrees(s.constellationNames[size_t(k)].dec);
        }
    return o;
}

// --- find ------------------------------------------------------------------------------------

struct FindResult {
    PickedObject object;
    // The default lock target is the freely typed place, for objects that have no lock target of
    // their own.
    int32_t lockTarget = LockTarget::TypedObject;
    // In degrees; goTo chooses the chart and the zoom by it.
    float sizeDeg = 0;
    float magnitude = 99;
    bool found = false;
};

void offer(FindResult& r, const PickedObject& o, int32_t lock, float sizeDeg, float magnitude) {
    // Of several matches the brightest is kept, and at equal magnitude the first. Callers use
    // made-up magnitudes to set a rank: -30 for Sun, Moon and planets, 20 for comets, 30 for
    // constellations.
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
    // An empty key must not go on: records with an empty name also fold to nothing and would match
    // it.
    if (key.empty()) return r;
    // A constellation's genitive after a designation ("alf orionis") stands
    // for its abbreviation.
    for (const auto& [abbr, genitive] : s.names.genitives) {
        const std::string g = foldName(genitive, false);
        // The key must be longer than the genitive, so a genitive typed alone is not replaced.
        // "alf orionis" is "alforionis" by now and becomes "alf" + "ori", the same form as a
        // star's designation below.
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
    // Comets, by the designation komety.dat gives them.
    if (s.cometCount == 0) computeComets(s);
    for (int32_t k = 1; k <= s.cometCount && k <= 10; ++k)
        if (!s.cometName[size_t(k)].empty() && key == foldName(s.cometName[size_t(k)], false)) {
            PickedObject o;
            o.kind = PickKind::Comet;
            o.index = k;
            offer(r, o, LockTarget::Comet, 0.5f, 20.0f);
        }
    // Constellations by their Slovak, Latin or abbreviated name.
    for (int32_t k = 1; k <= s.constellationNameCount; ++k) {
        const auto& c = s.constellationNames[size_t(k)];
        if (key == foldName(c.slovakName, true) || key == foldName(c.latinName, false) ||
            key == foldName(c.abbreviation, false)) {
            PickedObject o;
            o.kind = PickKind::Constellation;
            o.index = k;
            o.raDeg = degrees(c.ra);
            o.decDeg = degrees(c.dec);
            offer(r, o, LockTarget::TypedObject, 20.0f, 30.0f);
        }
    }
    // Stops before the satellites and the long lists, so a body, comet or constellation takes
    // precedence over a satellite or star of the same name, however bright.
    if (r.found) return r;
    // Satellites by name or catalogue number (their elements read at the
    // first need, their places taken now).
    // (a missing file is said by key G, not by every find)
    if (!s.satellites.loadTried && fileAccess(userFileToRead(s, SATELLITE_FILE)) == FileAccess::Readable)
        loadSatellites(s);
    // Gets the text as typed, not the folded key.
    if (const int32_t k = findSatellite(s, typed); k >= 0) {
        // The places must be worked out before goTo asks for them through pickedPlace, which
        // otherwise has no valid view for this index.
        computeSatellites(s);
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
        if (key != foldName(d.messier, false) && key != foldName(d.ngc, false) &&
            key != foldName(d.name, true) && key != foldName(d.slovakName, true))
            continue;
        PickedObject o;
        o.kind = PickKind::DeepSky;
        o.index = int32_t(i);
        o.raDeg = d.raDeg;
        o.decDeg = d.decDeg;
        o.magnitude = d.magnitude;
        // The size is stored in arcminutes: 30 becomes 0.5 degrees and a close-up, 180 becomes 3
        // degrees and the conic chart.
        offer(r, o, LockTarget::TypedObject, d.sizeArcmin / 60.0f, d.magnitude);
    }
    // Stars: "HIP n", proper names, Bayer and Flamsteed designations.
    int32_t hip = -1;
    // At least one digit must follow "hip" and nothing but digits, so a name that merely begins
    // with these letters is not read as a number.
    if (key.size() > 3 && key.compare(0, 3, "hip") == 0 &&
        std::all_of(key.begin() + 3, key.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        hip = std::atoi(key.c_str() + 3);
    for (size_t i = 0; i < n.stars.size(); ++i) {
        const StarNameKey& k = n.stars[i];
        bool match = k.hip == hip;
        if (!match && k.named >= 0) {
            const NamedStar& t = n.named[size_t(k.named)];
            const std::string con = foldName(t.constellation, false);
            std::string letter = t.bayer;
            while (!letter.empty() && std::isdigit(static_cast<unsigned char>(letter.back()))) letter.pop_back();
            // The Bayer letter is compared with and without its component digit: "alf1cen" finds
            // only that component, while "alfcen" fits both components and offer keeps the
            // brighter. The stored letter is used unfolded here, unlike the names.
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
    // A lock on the typed place follows these two fields, so they must hold the new place, in
    // degrees, when the lock is set.
    if (r.lockTarget == LockTarget::TypedObject) {
        s.typedObjectRa = degrees(ra);
        s.typedObjectDec = degrees(dec);
    }
    if (r.object.kind == PickKind::Comet) {
        // A found comet or satellite may belong to a layer that is switched off; it is switched on
        // so that the object is visible at the centre.
        s.flags.showComets = true;
        s.flags.cometIndex = r.object.index;
    }
    if (r.object.kind == PickKind::Satellite) s.flags.showSatellites = true;
    v.lockTarget = r.lockTarget;
    v.orientationMode = Orientation::NorthUp;
    v.viewRotation = 0;
    // The clicked place, the centre and the centre used for culling are set together; left apart,
    // the chart and the choice of objects for it would disagree.
    v.clickRa = v.centreRa = v.cullCentreRa = ra;
    v.clickDec = v.centreDec = v.cullCentreDec = dec;
    if (r.sizeDeg < 1.0f) {
        constexpr int32_t CLOSE_UP_COUNTER = 3;  // zoom level 3, as three wheel steps give
        v.zoomCounter = CLOSE_UP_COUNTER;
        // Counter 3 gives 3 to the power 1.2, about 3.74, and so level 3. Counter and level are
        // set as a pair so that later zoom steps go on from here.
        v.zoomLevel = int32_t(std::floor(std::pow(float(CLOSE_UP_COUNTER), 1.2f)));
        v.viewKind = ViewKind::CloseUp;
    } else {
        v.zoomCounter = 1;
        v.zoomLevel = 1;
        v.viewKind = ViewKind::Conic;
    }
    s.foundName.clear();
    std::string kind;
    describe(s, r.object, s.foundName, kind);
    s.foundRa = degrees(ra);
    s.foundDec = degrees(dec);
}

int32_t findRow() { return 5; }
// Shared by the prompt and the message, so the message appears where the name was typed; the
// column moves right to clear the tables panel.
int32_t findColumn(const AppState& s) { return s.tablesPanelShown ? 42 : 2; }

// --- the info box ----------------------------------------------------------------------------

// A line of the box: pieces printed one after the other, each marked or plain.
struct Piece {
    std::string text;
    bool marked = false;
    bool degreeSign = false;  // a small circle over a blank cell
};
using Line = std::vector<Piece>;

int32_t printedLength(const Piece& p) {
    int32_t n = 0;
    // A mark and the letter after it take one cell: "H.ladaj:" has 8 bytes but 7 cells. A mark at
    // the very end has nothing to join and counts as a cell itself.
    for (size_t i = 0; i < p.text.size(); ++i, ++n)
        if (p.marked && (p.text[i] == ',' || p.text[i] == '.') && i + 1 < p.text.size()) ++i;
    return n;
}
int32_t printedLength(const Line& l) {
    int32_t n = 0;
    for (const Piece& p : l) n += printedLength(p);
    return n;
}

std::string format(const char* pattern, double value) {
    // The pattern must contain exactly one conversion for a double. Longer results are cut at 63
    // characters.
    char b[64];
    std::snprintf(b, sizeof b, pattern, value);
    return b;
}

std::string hoursMinutes(float hours) {
    // Accepts hours outside one day, as times before midnight or after the next one come in: -0.5
    // becomes 23.5 and prints 23:30.
    float h = std::fmod(hours, 24.0f);
    if (h < 0) h += 24.0f;
    // The remainder is taken after rounding, so 23:59.6 prints as 00:00 and not as 24:00.
    int32_t minutes = int32_t(std::lround(h * 60.0f)) % (24 * 60);
    char b[16];
    std::snprintf(b, sizeof b, "%02d:%02d", int(minutes / 60), int(minutes % 60));
    return b;
}

void addAngle(Line& l, float degreesValue, bool sign) {
    const float a = std::fabs(degreesValue);
    int32_t whole = int32_t(std::floor(a));
    int32_t minutes = int32_t(std::lround((a - float(whole)) * 60.0f));
    // Rounding can fill up the degree: 12.995 gives 59.7 minutes, rounded to 60, and must print as
    // 13 degrees 00'.
    if (minutes == 60) {
        minutes = 0;
        ++whole;
    }
    char b[32];
    // The sign comes from the value itself, not from the whole degrees, since -0.5 has 0 whole
    // degrees and would lose its minus.
    std::snprintf(b, sizeof b, "%s%d", sign ? (degreesValue < 0 ? "-" : "+") : "", int(whole));
    l.push_back({b});
    // One blank cell over which drawInfoBox draws a small circle; as a piece of its own it keeps
    // the width count right.
    l.push_back({" ", false, true});
    std::snprintf(b, sizeof b, "%02d'", int(minutes));
    l.push_back({b});
}

std::vector<Line> boxLines(AppState& s) {
    std::vector<Line> lines;
    const PickedObject& p = s.picked;
    std::string name, kind;
    describe(s, p, name, kind);
    float ra = 0, dec = 0;
    const bool placed = pickedPlace(s, p, ra, dec);

    // Title: the name, and for deep-sky objects the common name.
    Line title{{name, true}};
    if (p.kind == PickKind::DeepSky) {
        const DeepSkyName& d = s.names.deepSky[size_t(p.index)];
        const std::string& common = d.slovakName.empty() ? d.name : d.slovakName;
        if (!common.empty()) title.push_back({"  " + common, true});
    }
    if (p.kind == PickKind::Star && name == kind) title = {{kind, true}};
    lines.push_back(title);

    // Kind, magnitude, constellation.
    Line second{{kind, true}};
    // These kinds have no magnitude of their own here; the values used for them in picking and
    // finding only set a rank.
    if (p.kind != PickKind::Radiant && p.kind != PickKind::Constellation && p.kind != PickKind::Satellite)
        second.push_back({format("   %.1f mag", double(pickedMagnitude(s, p)))});
    if (placed && p.kind != PickKind::Constellation) {
        const std::string abbreviation = constellationAt(s, ra, dec);
        if (!abbreviation.empty()) second.push_back({"   " + constellationSlovak(s, abbreviation), true});
    } else if (p.kind == PickKind::Constellation) {
        const auto& c = s.constellationNames[size_t(p.index)];
        second.push_back({"   " + c.latinName + " (" + c.abbreviation + ")"});
    }
    lines.push_back(second);

    // Designations.
    Line designations;
    if (p.kind == PickKind::Star && p.starKey >= 0) {
        const StarNameKey& k = s.names.stars[size_t(p.starKey)];
        if (k.named >= 0) {
            const NamedStar& n = s.names.named[size_t(k.named)];
            const std::string genitive = genitiveOf(s.names, n.constellation);
            // The Bayer glyph is a single font byte, so this piece is left unmarked and printed
            // directly. Without a known genitive the abbreviation stands in.
            if (!n.bayer.empty())
                designations.push_back({bayerGlyph(n.bayer) + " " + (genitive.empty() ? n.constellation : genitive) + "  "});
            if (!n.flamsteed.empty()) designations.push_back({n.flamsteed + " " + n.constellation + "  "});
            if (!n.slovakName.empty() && n.slovakName != n.name) designations.push_back({n.name + "  ", true});
        }
        designations.push_back({"HIP " + std::to_string(k.hip)});
    } else if (p.kind == PickKind::DeepSky) {
        const DeepSkyName& d = s.names.deepSky[size_t(p.index)];
        if (!d.messier.empty() && !d.ngc.empty()) designations.push_back({d.ngc + "  "});
        if (d.sizeArcmin > 0) designations.push_back({format("%.0f'", double(d.sizeArcmin))});
    }
    if (!designations.empty()) lines.push_back(designations);
    // What follows needs a valid right ascension and declination, and for a satellite a valid
    // view.
    if (!placed) return lines;

    // Right ascension and declination (J2000), azimuth and altitude now.
    {
        const float raHours = degrees(ra) / 15.0f;
        // Rounded to whole seconds before it is split, so no field can show 60: 83.82 degrees are
        // 5.588 hours or 20117 seconds, printed as 5h 35m 17s. The remainder turns a full 24h into
        // 0h.
        int32_t seconds = int32_t(std::lround(raHours * 3600.0f)) % (24 * 3600);
        char b[48];
        std::snprintf(b, sizeof b, "RA %2dh %02dm %02ds   D ", int(seconds / 3600), int(seconds / 60 % 60),
                      int(seconds % 60));
        Line l{{b}};
        addAngle(l, degrees(dec), true);
        lines.push_back(l);
    }
    {
        float azimuth = 0, altitude = 0;
        equatorialToHorizontal(s, ra, dec, azimuth, altitude);
        // The azimuth comes counted from the south and is shown from the north, so 0 prints as
        // 180.
        float fromNorth = degrees(azimuth) + 180.0f;
        if (fromNorth >= 360.0f) fromNorth -= 360.0f;
        Line l{{"A "}};
        addAngle(l, fromNorth, false);
        l.push_back({"   h "});
        addAngle(l, degrees(altitude), true);
        lines.push_back(l);
    }
    // A satellite: height, distance, speed and the age of its elements.
    if (p.kind == PickKind::Satellite) {
        const SatelliteView& v = s.satellites.views[size_t(p.index)];
        Line l{{"v,y.ska ", true}};
        l.push_back({format("%.0f km   ", double(v.heightKm))});
        l.push_back({"vzdialenos.t ", true});
        l.push_back({format("%.0f km", double(v.rangeKm))});
        lines.push_back(l);
        Line l2{{"r,ychlos.t ", true}};
        l2.push_back({format("%.2f km/s   ", double(v.speedKmS))});
        l2.push_back({v.sunlit ? "osvetlen,a" : "v tieni Zeme", true});
        lines.push_back(l2);
        const double age = satelliteElementsAgeDays(s, p.index);
        Line l3{{"vek elementov ", true}};
        l3.push_back({format("%.1f d", age)});
        // Orbits drift from their elements with time, before as well as after their date, so the
        // size of the age is tested and not its sign.
        if (std::fabs(age) > 14.0) l3.push_back({"  star,e elementy", true});
        lines.push_back(l3);
        // The next passes over the site (local time of the clock's zone).
        SatelliteSet& set = s.satellites;
        const double jd = s.time.jdUT;
        // The same test as in updateSatellitePasses, which fills the same store; keep the two
        // alike. Passes are searched three days ahead and used for one day, so at least two days
        // of them remain. Another satellite, a clock set back or a moved site starts a new search.
        if (set.passIndex != p.index || jd < set.passStartJd || jd > set.passStartJd + 1.0 ||
            set.passLatitude != s.site.latitude || set.passLongitudeHours != s.site.longitudeHours) {
            // The conditions of the search are stored along with its result, or the search would
            // run at each drawing of the box.
            set.passIndex = p.index;
            set.passStartJd = jd;
            set.passLatitude = s.site.latitude;
            set.passLongitudeHours = s.site.longitudeHours;
            GeodeticSite g;
            g.latitude = s.site.latitude;
            g.longitude = double(s.site.longitudeHours) * HOURS_TO_DEG * DEG_TO_RAD;
            g.heightKm = s.site.siteHeight / 1000.0;
            set.passes = findPasses(set.models[size_t(p.index)], g, jd, 3.0);
        }
        auto local = [&](double t) {
            // Julian days begin at noon, so half a day is taken off to count from midnight. A
            // fraction of .25 becomes .75, which is 18h UT, and with a zone of +1 prints 19:00.
            double h = std::fmod((t - 0.5) * 24.0 + s.site.zoneOffset, 24.0);
            if (h < 0) h += 24.0;
            return hoursMinutes(float(h));
        };
        lines.push_back({{"Preleti (3 dni): za.ciatok - vrchol - koniec", true}});
        int32_t shown = 0;
        for (const SatellitePass& pass : set.passes) {
            // The test is on the end of the pass, so one in progress is still listed. Four passes
            // at most keep the box short.
            if (pass.setJd < jd || shown == 4) continue;
            ++shown;
            // Counts local midnights between now and the rise, not full days: at 23:00 a pass that
            // begins at 01:00 is already "+1d".
            const double daysAhead = std::floor((pass.riseJd - 0.5 + s.site.zoneOffset / 24.0)) -
                                     std::floor((jd - 0.5 + s.site.zoneOffset / 24.0));
            float az = float(pass.culminationAzimuth * RAD_TO_DEG) + 180.0f;
            if (az >= 360.0f) az -= 360.0f;
            Line l4{{format("+%.0fd ", daysAhead) + local(pass.riseJd) + "  " + local(pass.culminationJd) +
                     format(" h %2.0f", pass.maxAltitude * RAD_TO_DEG)}};
            l4.push_back({" ", false, true});
            l4.push_back({format(" A %3.0f", double(az))});
            l4.push_back({" ", false, true});
            l4.push_back({"  " + local(pass.setJd) + "  "});
            l4.push_back({pass.visible ? "vidite.ln,y" : "", true});
            lines.push_back(l4);
        }
        if (shown == 0) lines.push_back({{"bez preletov", true}});
        // A satellite's passes take the place of the daily rise and set, so the sections below are
        // skipped.
        return lines;
    }
    // Rising, culmination and setting on the clock's day.
    if (p.kind != PickKind::Constellation) {
        // The altitude of the centre at rising and setting: -34' for refraction alone, -50' for
        // the Sun with its half diameter, and slightly positive for the Moon, whose large parallax
        // outweighs both.
        float h0 = -0.5667f;
        if (p.kind == PickKind::Sun) h0 = -0.8333f;
        if (p.kind == PickKind::Moon) h0 = 0.125f;
        const float lat = s.site.latitude;
        // The cosine of the hour angle at which the object stands at that altitude. Outside -1 to
        // 1 there is no such moment, which the branches below test before acos is used.
        const float cosH = (std::sin(h0 * DEG_TO_RAD_F) - std::sin(lat) * std::sin(dec)) /
                           (std::cos(lat) * std::cos(dec));
        // Right ascension of date against the sidereal time.
        float raDate = ra, decDate = dec;
        {
            const auto& m = s.time.precessionToDate;
            // The place as a unit vector, turned by the precession matrix to the equator of the
            // date, because the sidereal time is counted from that date's equinox and not from
            // that of J2000.
            const double v[3] = {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
            const double x = m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2];
            const double y = m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2];
            const double z = m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2];
            raDate = float(std::atan2(y, x));
            decDate = float(std::atan2(z, std::hypot(x, y)));
            (void)decDate;
        }
        float hourAngle = degrees(s.time.localSiderealTime - raDate) / 15.0f;
        hourAngle = std::fmod(hourAngle, 24.0f);
        // Brought to within 12 hours either way, so that the culmination nearest to the present
        // moment is the one shown.
        if (hourAngle > 12.0f) hourAngle -= 24.0f;
        if (hourAngle < -12.0f) hourAngle += 24.0f;
        // A positive hour angle means that the culmination is past: at 22:00 with 3 sidereal hours
        // it was 2.99 clock hours ago, at 19:00.
        const float transit = s.time.civilHours - hourAngle / SIDEREAL_RATE;
        Line l;
        if (cosH < -1.0f) {
            l.push_back({"nezapad,a   ", true});
            l.push_back({"kulmin,acia ", true});
            l.push_back({hoursMinutes(transit)});
        } else if (cosH > 1.0f) {
            l.push_back({"nevych,adza", true});
        } else {
            // Half the time above the horizon, in clock hours. For latitude 48 and declination 0
            // the cosine is -0.0148 and the angle 90.85 degrees, so the star rises about 6 h 02 m
            // before it culminates and sets as long after.
            const float half = std::acos(cosH) / DEG_TO_RAD_F / 15.0f / SIDEREAL_RATE;
            l.push_back({"v,ychod ", true});
            l.push_back({hoursMinutes(transit - half) + "  "});
            l.push_back({"kulmin,acia ", true});
            l.push_back({hoursMinutes(transit) + "  "});
            l.push_back({"z,apad ", true});
            l.push_back({hoursMinutes(transit + half)});
        }
        lines.push_back(l);
    }
    // Distance, apparent diameter and illuminated fraction of the bodies.
    if (p.kind == PickKind::Sun || p.kind == PickKind::Moon || p.kind == PickKind::Planet || p.kind == PickKind::Comet) {
        Line l{{"vzdialenos.t ", true}};
        double distanceKm = 0;
        if (p.kind == PickKind::Moon) {
            distanceKm = moonDistanceKm(s);
            l.push_back({format("%.0f km", distanceKm)});
        } else {
            const double au = p.kind == PickKind::Comet ? s.cometEarthDistance[size_t(p.index)]
                                                        : s.bodyEarthDistance[size_t(p.index)];
            distanceKm = au * AU_KM;
            l.push_back({format("%.3f AU", au)});
        }
        lines.push_back(l);
        // Equatorial radii, km (IAU).
        static const double radiusKm[8] = {696000, 2440.5, 6051.8, 3396.2, 71492, 60268, 25559, 24764};
        // Stays 0 for a comet, so no diameter is printed for it.
        double r = 0;
        if (p.kind == PickKind::Moon) r = 1737.4;
        else if (p.kind != PickKind::Comet) r = radiusKm[p.index];
        if (r > 0 && distanceKm > 0) {
            // The full angle across the disc in arcseconds: the Moon at 384400 km gives about
            // 1865, which from 120 upwards is shown in arcminutes, here 31.1'.
            const double arcsec = 2.0 * std::atan(r / distanceKm) / DEG_TO_RAD_10 * 3600.0;
            Line d{{"priemer ", true}};
            d.push_back({arcsec >= 120.0 ? format("%.1f'", arcsec / 60.0) : format("%.1f\"", arcsec)});
            // A negative value means that no fraction applies, as for the Sun. Otherwise it is (1
            // + cos i) / 2 of the phase angle: 1 when fully lit, one half at 90 degrees.
            double fraction = -1;
            if (p.kind == PickKind::Moon) fraction = (1.0 + std::cos(moonPhaseAngleDeg(s) * DEG_TO_RAD_10)) / 2.0;
            if (p.kind == PickKind::Planet)
                fraction = (1.0 + std::cos(phaseAngle(s.bodySunDistance[size_t(p.index)],
                                                      s.bodyEarthDistance[size_t(p.index)], s.bodyEarthDistance[0]))) /
                           2.0;
            if (fraction >= 0) {
                d.push_back({"   osvetlen,e ", true});
                d.push_back({format("%.0f %%", fraction * 100.0)});
            }
            lines.push_back(d);
        }
    }
    return lines;
}

}  // namespace

// --- public ------------------------------------------------------------------------------------

bool identifyClick(AppState& s) {
    // The result says whether the click was used up. A right click is used up even when it finds
    // nothing, and then it closes the box.
    if (s.mouseButtons != RIGHT_BUTTON) return false;
    pauseMs(s.platform, s.raster, 100);
    if (!pointerOnSky(s)) {
        s.infoBoxShown = false;
        return true;
    }
    Candidate best = pickAtPointer(s);
    // The constellation is asked for last, because it covers the whole sky around the pointer and
    // would otherwise hide nearer objects.
    if (best.object.kind == PickKind::None) best.object = constellationPick(s, s.cursorRa, s.cursorDec);
    if (best.object.kind == PickKind::None) {
        s.infoBoxShown = false;
        return true;
    }
    openBox(s, best.object);
    return true;
}

void runFind(AppState& s) {
    const int32_t row = findRow(), column = findColumn(s);
    // An earlier message stands in the same place as the prompt and must be gone before the new
    // search.
    s.findMessage.clear();
    setTextColours(s.raster, BOX_TITLE, 0x000000);
    printAt(s.raster, row, column, std::string(40, ' '));
    drawMarkedText(s.raster, FIND_PROMPT, row, column, s.screenWidth, s.screenHeight, 255, 200, 0);
    // The prompt fills 7 cells, so 8 leaves one blank before the typed text. A longer prompt needs
    // a larger step.
    moveTextCursor(s.raster, row, column + 8);
    std::string typed = readLine(s.platform, s.raster);
    setTextColours(s.raster, s.raster.textForeground, 0x000000);
    // What cannot be printed is not kept for the message.
    std::string shown;
    for (const char c : typed)
        if (c >= 32 && c < 127) shown += c;
    // The search gets the text as typed, including the UTF-8 letters that were left out of the
    // printed copy.
    const FindResult r = findByName(s, typed);
    if (!r.found) {
        // If the catalogue of names was not loaded, the message says so. The Sun, planets and
        // comets can be found even then. The view and an open box stay as they were.
        s.findMessage = std::string(s.names.loaded ? NOT_FOUND : NO_NAMES) + shown;
        return;
    }
    // The view is moved and the needed layers are switched on before the box opens on the object.
    goTo(s, r);
    openBox(s, r.object);
}

void closeInfoBox(AppState& s) { s.infoBoxShown = false; }

void drawFindMessage(AppState& s) {
    if (s.findMessage.empty()) return;
    Raster& r = s.raster;
    setTextColours(r, MESSAGE_INK, 0x000000);
    // The message's own words are marked; what the user typed is printed plainly.
    const std::string head = s.findMessage.substr(0, s.findMessage.find(": ") + 2);
    // The typed part may contain commas and full stops that are not accents, so it is kept apart
    // from the marked words.
    const std::string typed = s.findMessage.substr(head.size());
    drawMarkedText(r, head, findRow(), findColumn(s), s.screenWidth, s.screenHeight, 255, 90, 90);
    // The typed text starts after the printed cells, not the bytes: "Nena.siel som: " has 15 bytes
    // but 14 cells.
    int32_t length = printedLength(Piece{head, true});
    printAt(r, findRow(), findColumn(s) + length, typed);
}

void drawInfoBox(AppState& s) {
    if (!s.infoBoxShown) return;
    Raster& r = s.raster;
    const std::vector<Line> lines = boxLines(s);
    int32_t width = 0;
    for (const Line& l : lines) width = std::max(width, printedLength(l));
    // One blank cell on each side of the longest line.
    width += 2;
    const int32_t height = int32_t(lines.size());
    // A text cell is 8 pixels wide and 14 high; the conversions below rest on these sizes.
    const int32_t columns = s.screenWidth / 8, rows = s.screenHeight / 14;
    // Beside the object (or where the pointer was), inside the screen.
    float ra = 0, dec = 0;
    ScreenPoint at{s.pointerX, s.pointerY};
    // With a known place the box follows the object as the sky moves; otherwise it stays by the
    // pointer.
    if (pickedPlace(s, s.picked, ra, dec)) at = project(makeProjector(s), ra, dec);
    const int32_t objectColumn = (at.x + s.screenWidth / 2) / 8 + 1;
    const int32_t objectRow = (s.screenHeight / 2 - at.y) / 14 + 1;
    int32_t column = objectColumn + 3;
    // Moves the box to the left of the object if it would pass the right edge. With 128 columns
    // and a width of 40, an object in column 115 would put its end at 157, so it starts at 73 and
    // ends at 112.
    if (column + width - 1 > columns) column = objectColumn - width - 2;
    // The inner maximum is needed for a box wider than the screen: std::clamp is undefined when
    // its upper bound is below the lower one.
    column = std::clamp(column, 1, std::max(1, columns - width + 1));
    // Row 3 is the highest allowed, which leaves the menu rows free.
    int32_t row = std::clamp(objectRow + 1, 3, std::max(3, rows - height - 1));
    setTextColours(r, BOX_TEXT, BOX_BACK);
    for (int32_t k = 0; k < height; ++k) {
        // Blanks the whole row first, so that the background also covers the sky beside shorter
        // lines.
        printAt(r, row + k, column, std::string(size_t(width), ' '));
        int32_t c = column + 1;
        const Colour ink = k == 0 ? BOX_TITLE : BOX_TEXT;
        setTextColours(r, ink, BOX_BACK);
        for (const Piece& p : lines[size_t(k)]) {
            if (p.degreeSign) {
                // The y axis points up, so rows are subtracted from the top edge; the circle sits
                // in the upper left of its cell.
                drawCircle(r, {-s.screenWidth / 2 + 8 * (c - 1) + 2, s.screenHeight / 2 - 14 * (row + k - 1) - 3}, 1, ink);
            } else if (p.marked) {
                // Marked text takes its colour as three separate values, so the packed colour is
                // split here.
                drawMarkedText(r, p.text, row + k, c, s.screenWidth, s.screenHeight, int32_t((ink >> 16) & 0xFF),
                               int32_t((ink >> 8) & 0xFF), int32_t(ink & 0xFF));
            } else {
                printAt(r, row + k, c, p.text);
            }
            // Moves on by printed cells; counting bytes would leave a gap after each accented
            // letter.
            c += printedLength(p);
        }
    }
    // Back from cells to pixels, so that the frame runs just outside the printed cells and covers
    // no text.
    const int32_t left = -s.screenWidth / 2 + 8 * (column - 1), top = s.screenHeight / 2 - 14 * (row - 1);
    drawBox(r, {left - 1, top + 1}, {left + 8 * width, top - 14 * height}, BOX_FRAME);
    setTextColours(r, r.textForeground, 0x000000);
}
