// The info box: name, kind, magnitude, constellation, designations, place,
// rising and setting, distance and size of the picked object; the find
// prompt and message.
#include "app/infobox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/describe.h"
#include "app/name_fold.h"
#include "astro/astro.h"
#include "catalog/catalog.h"
#include "render/render.h"
#include "textui/textui.h"

namespace {

// Turns the picked object into lines of text pieces, finds a spot for them beside the object and
// draws them as a framed box. Drawing, hit testing, button clicks and the area kept free of labels
// each build the lines and place the box anew from the state, so they agree as long as the state
// does not change in between. Text positions are one-based cells of 8 by 14 pixels, while graphics
// use pixels counted from the screen centre with y upward. The find prompt and message, and the
// marker over the object, are drawn separately from the box.
constexpr Colour BOX_TITLE = rgb(255, 200, 0);
constexpr Colour BOX_TEXT = rgb(200, 200, 200);
constexpr Colour BOX_BACK = rgb(16, 16, 24);
constexpr Colour BOX_FRAME = rgb(150, 150, 150);
constexpr Colour MESSAGE_INK = rgb(255, 90, 90);
constexpr double AU_KM = 149597870.7;
constexpr const char* FIND_PROMPT = "H.ladaj:";                 // Hľadaj:

// The telescope's buttons on the box's last line, and where each one
// stands in it (first and last character).
constexpr const char* TELESCOPE_BUTTONS = "[Nasmeruj] [Synchronizuj] [Zastav]";
// Both ends are inclusive and count from the first printed character, so they must be recounted
// when a button's wording changes. "[Nasmeruj]" has 10 characters and fills 0 to 9, the blank is
// 10, and "[Synchronizuj]" with 14 characters fills 11 to 24.
constexpr int32_t GOTO_FROM = 0, GOTO_TO = 9, SYNC_FROM = 11, SYNC_TO = 24, ABORT_FROM = 26, ABORT_TO = 33;
// A satellite's button on its box's last line: the passes panel.
constexpr const char* PASSES_BUTTON = "[Preleti]";

int32_t findRow() { return 5; }
// The prompt and the message share this place, so one lands where the other stood; both move right
// while the tables panel is open.
int32_t findColumn(const AppState& s) { return s.tablesPanelShown ? 42 : 2; }

// A line of the box: pieces printed one after the other, each marked or plain.
struct Piece {
    std::string text;
    // In marked text a comma or dot is an accent for the character after it and takes no cell of
    // its own. Text holding real commas or dots, such as numbers, therefore goes into plain
    // pieces.
    bool marked = false;
    bool degreeSign = false;  // a small circle over a blank cell
};
using Line = std::vector<Piece>;

// Counts screen cells, not bytes: in a marked piece an accent and its letter count as one, so
// "v,y.ska " has 8 bytes but 6 cells. A comma or dot at the very end has no letter to join and
// counts as a cell. Box width and the column of the next piece both rest on this count.
int32_t printedLength(const Piece& p) {
    int32_t n = 0;
    for (size_t i = 0; i < p.text.size(); ++i, ++n)
        if (p.marked && (p.text[i] == ',' || p.text[i] == '.') && i + 1 < p.text.size()) ++i;
    return n;
}
int32_t printedLength(const Line& l) {
    int32_t n = 0;
    for (const Piece& p : l) n += printedLength(p);
    return n;
}

// The pattern must hold exactly one floating-point conversion, since one double is passed; a
// result longer than 63 characters is cut.
std::string format(const char* pattern, double value) {
    char b[64];
    std::snprintf(b, sizeof b, pattern, value);
    return b;
}

// Hours outside a day are wrapped first, so -1.5 gives 22:30. The second wrap comes after
// rounding: 23.995 hours round to 1440 minutes, which must show as 00:00 and not 24:00.
std::string hoursMinutes(float hours) {
    float h = std::fmod(hours, 24.0f);
    if (h < 0) h += 24.0f;
    int32_t minutes = int32_t(std::lround(h * 60.0f)) % (24 * 60);
    char b[16];
    std::snprintf(b, sizeof b, "%02d:%02d", int(minutes / 60), int(minutes % 60));
    return b;
}

// Adds whole degrees, a blank cell for the degree sign and two-digit minutes. The sign is taken
// from the value itself, because -0.5 has whole part 0 and would lose its minus. Without the sign
// flag a negative angle prints as its absolute value.
void addAngle(Line& l, float degreesValue, bool sign) {
    const float a = std::fabs(degreesValue);
    int32_t whole = int32_t(std::floor(a));
    int32_t minutes = int32_t(std::lround((a - float(whole)) * 60.0f));
    // Rounding can reach a full degree: 12.995 gives 12 and 60 minutes, which is carried to 13 and
    // 00.
    if (minutes == 60) {
        minutes = 0;
        ++whole;
    }
    char b[32];
    std::snprintf(b, sizeof b, "%s%d", sign ? (degreesValue < 0 ? "-" : "+") : "", int(whole));
    l.push_back({b});
    l.push_back({" ", false, true});
    std::snprintf(b, sizeof b, "%02d'", int(minutes));
    l.push_back({b});
}

// Builds the content from top to bottom, leaving out what the object lacks. Two things depend on
// the order: the first line is drawn in the title colour, and the button line must stay last
// because infoBoxButtonClick looks for it in the bottom row.
std::vector<Line> boxLines(const AppState& s) {
    std::vector<Line> lines;
    const PickedObject& p = s.picked;
    std::string name, kind;
    describeObject(s, p, name, kind);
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
    // A deep-sky object without a measured magnitude gets no figure at all, so that a placeholder
    // value is not shown as a brightness.
    const bool unmeasured = p.kind == PickKind::DeepSky && !s.names.deepSky[size_t(p.index)].hasMagnitude;
    if (p.kind != PickKind::Radiant && p.kind != PickKind::Constellation && !unmeasured &&
        p.kind != PickKind::Satellite)
        second.push_back({format("   %.1f mag", double(pickedMagnitude(s, p)))});
    // For an object with a place the constellation is looked up from its coordinates; a picked
    // constellation shows its own Latin name and abbreviation instead.
    if (placed && p.kind != PickKind::Constellation) {
        const std::string abbreviation = constellationAt(s.names, ra, dec);
        if (!abbreviation.empty()) second.push_back({"   " + constellationSlovak(s, abbreviation), true});
    } else if (p.kind == PickKind::Constellation) {
        const auto& c = s.constellationNames[size_t(p.index)];
        second.push_back({"   " + c.latinName + " (" + c.abbreviation + ")"});
    }
    lines.push_back(second);

    // Designations.
    Line designations;
    // A negative starKey means the star has no entry in the name table, and then the designations
    // line is dropped. With an entry the HIP number is printed even when k.named is negative and
    // there are no letters or names to add.
    if (p.kind == PickKind::Star && p.starKey >= 0) {
        const StarNameKey& k = s.names.stars[size_t(p.starKey)];
        if (k.named >= 0) {
            const NamedStar& n = s.names.named[size_t(k.named)];
            const std::string genitive = genitiveOf(s.names, n.constellation);
            if (!n.bayer.empty())
                designations.push_back({bayerGlyph(n.bayer) + " " + (genitive.empty() ? n.constellation : genitive) + "  "});
            if (!n.flamsteed.empty()) designations.push_back({n.flamsteed + " " + n.constellation + "  "});
            if (!n.slovakName.empty() && n.slovakName != n.name) designations.push_back({n.name + "  ", true});
        }
        designations.push_back({"HIP " + std::to_string(k.hip)});
    } else if (p.kind == PickKind::DeepSky) {
        const DeepSkyName& d = s.names.deepSky[size_t(p.index)];
        if (!d.messier.empty() && !d.ngc.empty()) designations.push_back({d.ngc + "  "});
        // Two different axes print as "12.0' x 8.0'"; equal axes, or a missing minor one, print as
        // a single size.
        if (d.sizeArcmin > 0 && d.minorArcmin > 0 && d.minorArcmin != d.sizeArcmin)
            designations.push_back({format("%.1f' x ", double(d.sizeArcmin)) + format("%.1f'", double(d.minorArcmin))});
        else if (d.sizeArcmin > 0)
            designations.push_back({format("%.1f'", double(d.sizeArcmin))});
        // Zero is a valid position angle; a negative one means there is none.
        if (d.angleDeg >= 0) designations.push_back({format("  PA %.0f", double(d.angleDeg))});
        if (!d.name.empty() && !d.slovakName.empty() && d.name != d.slovakName)
            designations.push_back({"  " + d.name, true});
    }
    if (!designations.empty()) lines.push_back(designations);
    // Everything below needs ra and dec, so an object without a place ends here, without the
    // telescope buttons.
    if (!placed) return lines;

    // Right ascension and declination (J2000), azimuth and altitude now.
    {
        const float raHours = toDegrees(ra) / 15.0f;
        // Rounding to whole seconds before splitting keeps 60 out of the minutes and seconds, and
        // the remainder turns a rounded-up 24 h into 0 h. For 5.5 hours, 19800 seconds split into
        // 5 h 30 m 00 s.
        int32_t seconds = int32_t(std::lround(raHours * 3600.0f)) % (24 * 3600);
        char b[48];
        std::snprintf(b, sizeof b, "RA %2dh %02dm %02ds   D ", int(seconds / 3600), int(seconds / 60 % 60),
                      int(seconds % 60));
        Line l{{b}};
        addAngle(l, toDegrees(dec), true);
        lines.push_back(l);
    }
    {
        float azimuth = 0, altitude = 0;
        equatorialToHorizontal(s.time, s.site, ra, dec, azimuth, altitude);
        // The computed azimuth counts from the south, the printed one from the north: 200 becomes
        // 380 and then 20 degrees.
        float fromNorth = toDegrees(azimuth) + 180.0f;
        if (fromNorth >= 360.0f) fromNorth -= 360.0f;
        Line l{{"A "}};
        addAngle(l, fromNorth, false);
        l.push_back({"   h "});
        addAngle(l, toDegrees(altitude), true);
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
        const double age = satelliteElementsAgeDays(s.satellites, s.time.jdUT, p.index);
        Line l3{{"vek elementov ", true}};
        l3.push_back({format("%.1f d", age)});
        // Counts in both directions: elements dated more than 14 days after the clock's time are
        // marked as old too.
        if (std::fabs(age) > 14.0) l3.push_back({"  star,e elementy", true});
        lines.push_back(l3);
        // The next passes over the site (local time of the clock's zone).
        const SatelliteSet& set = s.satellites;
        const double jd = s.time.jdUT;
        auto local = [&](double t) {
            // A Julian day begins at noon, so half a day is taken off to count from midnight
            // before the zone is added. With a zone of +1, a date ending in .25 is 18:00 UT and
            // shows as 19:00.
            double h = std::fmod((t - 0.5) * 24.0 + s.site.zoneOffset, 24.0);
            if (h < 0) h += 24.0;
            return hoursMinutes(float(h));
        };
        lines.push_back({{"Preleti (3 dni): za.ciatok - vrchol - koniec", true}});
        int32_t shown = 0;
        for (const SatellitePass& pass : set.passes) {
            // The stored passes belong to one satellite, named by passIndex, and are skipped while
            // another is picked. Testing the setting time keeps a pass that is already under way.
            // At most four are listed, in their stored order.
            if (set.passIndex != p.index || pass.setJd < jd || shown == 4) continue;
            ++shown;
            // Counts local midnights between now and the rise, not spans of 24 hours: at 23:00 a
            // pass rising at 01:00 is already "+1d".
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
        // Also shown when the stored passes are those of another satellite.
        if (shown == 0) lines.push_back({{"bez preletov", true}});
        lines.push_back({{PASSES_BUTTON}});
        return lines;
    }
    // Rising, culmination and setting: the clock's day's rise and what
    // follows it, with the day named when it is not the clock's.
    if (p.kind != PickKind::Constellation) {
        // Hours run from the start of the clock's day and may pass 24; a negative value means no
        // such event and prints a dash. So 25.5 gives "zajtra 01:30", while 50 gives the date two
        // days on and 02:00.
        auto when = [&](float hours) {
            if (hours < 0) return std::string("-");
            const int32_t later = int32_t(std::floor(hours / 24.0f));
            std::string day;
            if (later == 1) {
                day = "zajtra ";
            } else if (later > 1) {
                // Going through a day number carries the date over the end of a month or year.
                const CivilDate d = civilFromDays(daysFromCivil(s.clock.working.year, s.clock.working.month,
                                                                s.clock.working.day) + later);
                day = std::to_string(d.day) + "." + std::to_string(d.month) + ". ";
            }
            return day + hoursMinutes(hours - 24.0f * float(later));
        };
        Line l;
        // Both events must be missing before the object counts as staying up or down all day;
        // identifiedAlwaysUp then tells which. If just one is missing, the usual line shows a dash
        // in its place.
        const bool noEvent = s.identifiedRise < 0 && s.identifiedSet < 0;
        if (noEvent && s.identifiedAlwaysUp) {
            l.push_back({"nezapad,a   ", true});
            l.push_back({"kulmin,acia ", true});
            l.push_back({when(s.identifiedTransit)});
        } else if (noEvent) {
            l.push_back({"nevych,adza", true});
        } else {
            l.push_back({"v,ychod ", true});
            l.push_back({when(s.identifiedRise) + "  "});
            l.push_back({"kulmin,acia ", true});
            l.push_back({when(s.identifiedTransit) + "  "});
            l.push_back({"z,apad ", true});
            l.push_back({when(s.identifiedSet)});
        }
        lines.push_back(l);
    }
    // An asteroid or comet of the MPC files: its distances, phase angle and
    // the epoch of its elements.
    if (p.kind == PickKind::MinorBody && size_t(p.index) < s.minorBodies.bodies.size()) {
        const MinorBodyView& v = s.minorBodies.views[size_t(p.index)];
        Line l{{"vzdialenos.t ", true}};
        l.push_back({format("%.3f AU   ", double(v.earthDistance))});
        l.push_back({"od Slnka ", true});
        l.push_back({format("%.3f AU", double(v.sunDistance))});
        lines.push_back(l);
        Line l2{{"f,azov,y uhol ", true}};
        addAngle(l2, float(double(v.phaseAngle) * RAD_TO_DEG), false);
        const double epoch = s.minorBodies.bodies[size_t(p.index)].orbit.epochJd;
        if (epoch > 0) {
            // 2440587.5 is the Julian date of 1 January 1970, 0 h, the day the civil day count
            // starts from. An epoch of 2460000.5 is day 19413 and prints as 25.2.2023.
            const CivilDate d = civilFromDays(int64_t(std::floor(epoch - 2440587.5)));
            l2.push_back({"   epocha ", true});
            l2.push_back({std::to_string(d.day) + "." + std::to_string(d.month) + "." + std::to_string(d.year)});
        }
        // deltaT is added to a Julian date, so it is in days; it takes UT to the dynamical time
        // used for orbital elements.
        if (minorBodyElementsOld(s.minorBodies, s.time.jdUT + double(s.clock.deltaT), p.index)) l2.push_back({"  star,e elementy", true});
        lines.push_back(l2);
    }
    // Distance, apparent diameter and illuminated fraction of the bodies.
    if (p.kind == PickKind::Sun || p.kind == PickKind::Moon || p.kind == PickKind::Planet || p.kind == PickKind::Comet) {
        Line l{{"vzdialenos.t ", true}};
        double distanceKm = 0;
        if (p.kind == PickKind::Moon) {
            distanceKm = moonDistanceKm(s.moonParallax);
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
        // Zero stands for no known radius: a comet keeps it and so gets no diameter line.
        double r = 0;
        if (p.kind == PickKind::Moon) r = 1737.4;
        else if (p.kind != PickKind::Comet) r = radiusKm[p.index];
        if (r > 0 && distanceKm > 0) {
            // The full angle is twice that of the radius. For the Moon at 384400 km this gives
            // about 1864 arcseconds, which is above 120 and so prints as 31.1'.
            const double arcsec = 2.0 * std::atan(r / distanceKm) / DEG_TO_RAD_10 * 3600.0;
            Line d{{"priemer ", true}};
            d.push_back({arcsec >= 120.0 ? format("%.1f'", arcsec / 60.0) : format("%.1f\"", arcsec)});
            // A negative fraction means there is no phase to print, as for the Sun. Otherwise it
            // is (1 + cos of the phase angle) / 2: 100 % at 0 degrees, 50 % at 90.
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
    // While a telescope is connected: point it here, take this as where it
    // points, stop it.
    if (s.telescope.client.fd >= 0) lines.push_back({{TELESCOPE_BUTTONS, false}});
    return lines;
}

}  // namespace

void drawFindPrompt(const AppState& s, Raster& r) {
    const int32_t row = findRow(), column = findColumn(s);
    setTextColours(r, BOX_TITLE, 0x000000);
    // Blanks 40 cells first, so nothing of an earlier message or name shows behind the typing.
    printAt(r, row, column, std::string(40, ' '));
    drawMarkedText(r, FIND_PROMPT, row, column, uiWidth(s), uiHeight(s), 255, 200, 0);
    // The prompt takes 7 cells, since its dot joins the next letter; 8 leaves one blank before the
    // typed name.
    moveTextCursor(r, row, column + 8);
}

void drawFindMessage(const AppState& s, Raster& r) {
    if (s.findMessage.empty()) return;
    setTextColours(r, MESSAGE_INK, 0x000000);
    // The message's own words are marked; what the user typed is printed plainly.
    const std::string head = s.findMessage.substr(0, s.findMessage.find(": ") + 2);
    const std::string typed = s.findMessage.substr(head.size());
    drawMarkedText(r, head, findRow(), findColumn(s), uiWidth(s), uiHeight(s), 255, 90, 90);
    // The accents in the head take no cells, so its byte length would put the typed part too far
    // right.
    int32_t length = printedLength(Piece{head, true});
    printTyped(r, findRow(), findColumn(s) + length, typed);
}

namespace {

// Where the box stands: text cells of its top-left corner and its size.
struct BoxPlace {
    // Row and column are one-based; the size is in cells and includes the side margins but not the
    // frame, which is drawn in pixels around it.
    int32_t row = 0, column = 0, width = 0, height = 0;
};

// Works out the size from the lines, then the place from the object. It must be given the same
// lines that are drawn, or the frame and the buttons will not match the text.
BoxPlace placeInfoBox(const AppState& s, const std::vector<Line>& lines) {
    BoxPlace b;
    for (const Line& l : lines) b.width = std::max(b.width, printedLength(l));
    // One blank cell on either side of the longest line.
    b.width += 2;
    b.height = int32_t(lines.size());
    const int32_t columns = uiWidth(s) / 8, rows = uiHeight(s) / 14;
    // Beside the object (or where the pointer was), inside the screen.
    float ra = 0, dec = 0;
    // The last pointer position serves when the object has no place of its own.
    ScreenPoint at{s.pointerX, s.pointerY};
    if (pickedPlace(s, s.picked, ra, dec)) at = project(makeProjector(s), ra, dec);
    // The sky's pixel on the interface's screen.
    const int32_t k = std::max(s.uiScale, 1);
    // The position counts from the centre in sky pixels: it is reduced to interface pixels, moved
    // to the left edge and divided into cells. On an interface 800 pixels wide, x = 0 gives 400 /
    // 8 + 1 = column 51.
    const int32_t objectColumn = (at.x / k + uiWidth(s) / 2) / 8 + 1;
    const int32_t objectRow = (uiHeight(s) / 2 - at.y / k) / 14 + 1;
    b.column = objectColumn + 3;
    // If the box would pass the right edge it goes to the left of the object. With 100 columns,
    // the object in column 95 and a width of 30, starting at 98 would not fit, so the box takes
    // columns 63 to 92.
    if (b.column + b.width - 1 > columns) b.column = objectColumn - b.width - 2;
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow; a box wider than the screen starts in column 1.
    b.column = std::clamp(b.column, 1, std::max(1, columns - b.width + 1));
    // Keeps two text rows free above the box and, if it fits, two below it.
    b.row = std::clamp(objectRow + 1, 3, std::max(3, rows - b.height - 1));
    return b;
}

// The box's rectangle on the interface's page (its centred pixels).
LabelBox infoBoxOnInterface(const AppState& s) {
    const BoxPlace b = placeInfoBox(s, boxLines(s));
    const int32_t left = -uiWidth(s) / 2 + 8 * (b.column - 1), top = uiHeight(s) / 2 - 14 * (b.row - 1);
    // The sides go left, bottom, right, top, with the bottom the smaller number as y runs upward.
    // The one-pixel margins take in the frame and must match the corners drawBox gets in
    // drawInfoBox.
    return {left - 1, top - 14 * b.height, left + 8 * b.width, top + 1};
}

}  // namespace

LabelBox infoBoxArea(const AppState& s) {
    const LabelBox b = infoBoxOnInterface(s);
    const int32_t k = std::max(s.uiScale, 1), lw = uiWidth(s), lh = uiHeight(s);
    const int32_t W = s.screenWidth, H = s.screenHeight;
    // Centred interface pixels to top-left ones, onto the screen, and back to
    // centred screen pixels (as drawing maps them); the far edges take the
    // whole enlarged pixel.
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    screenPixelOfInterface(W, H, k, b.left + lw / 2, lh - 1 - (b.top + lh / 2), left, top);
    screenPixelOfInterface(W, H, k, b.right + lw / 2, lh - 1 - (b.bottom + lh / 2), right, bottom);
    // One interface pixel covers k by k screen pixels and the mapping gives its first one, so k -
    // 1 is added on the right and bottom sides. At k = 2 the box reaches one pixel further there.
    return {left - W / 2, H - 1 - (bottom + k - 1) - H / 2, right + k - 1 - W / 2, H - 1 - top - H / 2};
}

bool pointerOnInfoBox(AppState& s) {
    if (!s.infoBoxShown) return false;
    const LabelBox b = infoBoxOnInterface(s);
    int32_t x = 0, y = 0;
    // The mouse is in screen pixels and is brought to the interface's scale first, then to centred
    // coordinates, so that it can be compared with the box; its edges count as inside.
    interfacePixel(s.screenWidth, s.screenHeight, s.uiScale, s.mouseX, s.mouseY, x, y);
    x = x - uiWidth(s) / 2 + 1;
    y = uiHeight(s) / 2 - y - 1;
    return x >= b.left && x <= b.right && y >= b.bottom && y <= b.top;
}

void drawInfoBox(const AppState& s, Raster& r) {
    if (!s.infoBoxShown) return;
    const std::vector<Line> lines = boxLines(s);
    const BoxPlace b = placeInfoBox(s, lines);
    const int32_t row = b.row, column = b.column, width = b.width, height = b.height;
    setTextColours(r, BOX_TEXT, BOX_BACK);
    for (int32_t k = 0; k < height; ++k) {
        // Blanking the full width paints the background and covers the sky behind shorter lines.
        printAt(r, row + k, column, std::string(size_t(width), ' '));
        int32_t c = column + 1;
        const Colour ink = k == 0 ? BOX_TITLE : BOX_TEXT;
        setTextColours(r, ink, BOX_BACK);
        for (const Piece& p : lines[size_t(k)]) {
            if (p.degreeSign) {
                // The circle is placed in pixels near the top left of the blank cell that addAngle
                // left for it.
                drawCircle(r, {-uiWidth(s) / 2 + 8 * (c - 1) + 2, uiHeight(s) / 2 - 14 * (row + k - 1) - 3}, 1, ink);
            } else if (p.marked) {
                drawMarkedText(r, p.text, row + k, c, uiWidth(s), uiHeight(s), int32_t((ink >> 16) & 0xFF),
                               int32_t((ink >> 8) & 0xFF), int32_t(ink & 0xFF));
            } else {
                printAt(r, row + k, c, p.text);
            }
            // Moves on by cells, not bytes, so a piece after accented text follows without a gap.
            c += printedLength(p);
        }
    }
    const int32_t left = -uiWidth(s) / 2 + 8 * (column - 1), top = uiHeight(s) / 2 - 14 * (row - 1);
    drawBox(r, {left - 1, top + 1}, {left + 8 * width, top - 14 * height}, BOX_FRAME);
    // Puts the background back to black while keeping the ink, so that later text is not printed
    // on the box's colour.
    setTextColours(r, r.textForeground, 0x000000);
}

// Returns true when a button was acted on. Clicks on the blanks between the buttons, or past the
// last one, give false and do nothing.
bool infoBoxButtonClick(AppState& s) {
    const bool satellite = s.picked.kind == PickKind::Satellite;
    if (!s.infoBoxShown || s.mouseButtons != 1 || (s.telescope.client.fd < 0 && !satellite)) return false;
    const BoxPlace b = placeInfoBox(s, boxLines(s));
    if (s.pointerRow != b.row + b.height - 1) return false;
    // Text starts one cell inside the box, hence the + 1. With the box at column 40, a click in
    // column 52 is character 11, the first of "[Synchronizuj]".
    const int32_t at = s.pointerCol - (b.column + 1);
    if (satellite) {
        // The panel lists what the box does and more: the box gives way.
        if (at < 0 || at >= int32_t(std::char_traits<char>::length(PASSES_BUTTON))) return false;
        openPassList(s);
        s.infoBoxShown = false;
    } else if (at >= GOTO_FROM && at <= GOTO_TO) {
        telescopeGoToPicked(s);
    } else if (at >= SYNC_FROM && at <= SYNC_TO) {
        telescopeSyncPicked(s);
    } else if (at >= ABORT_FROM && at <= ABORT_TO) {
        telescopeAbort(s);
    } else {
        return false;
    }
    pauseMs(s.platform, s.raster, 100);
    return true;
}

// The caller should use the point only when the result is true: for an object off the screen it is
// filled in all the same.
bool objectMarkerAt(const AppState& s, ScreenPoint& at) {
    if (!s.objectMarked) return false;
    float ra = 0, dec = 0;
    if (!pickedPlace(s, s.picked, ra, dec)) return false;
    const SkyProjector p = makeProjector(s);
    if (projectExact(p, ra, dec).hidden) return false;
    at = project(p, ra, dec);
    // The upper limit is lowered by 32 interface pixels, scaled to the screen, so the marker is
    // not shown over that strip at the top.
    return at.x > -s.screenWidth / 2 && at.x < s.screenWidth / 2 && at.y > -s.screenHeight / 2 &&
           at.y < s.screenHeight / 2 - 32 * std::max(s.uiScale, 1);
}

void drawObjectMarker(const AppState& s, Raster& r) {
    ScreenPoint c{};
    if (!objectMarkerAt(s, c)) return;
    // A ring with four ticks pointing at the object, leaving it free.
    const Colour ink = s.flags.colourScheme == ColourSetting::White ? rgb(200, 0, 0) : rgb(255, 90, 90);
    const int32_t R = MARKER_RADIUS;
    drawCircle(r, c, R, ink);
    // With a radius of 10 the ticks run from 14 to 7 pixels from the centre, crossing the ring and
    // leaving the middle open.
    drawLine(r, {c.x - R - 4, c.y}, {c.x - R + 3, c.y}, ink);
    drawLine(r, {c.x + R - 3, c.y}, {c.x + R + 4, c.y}, ink);
    drawLine(r, {c.x, c.y - R - 4}, {c.x, c.y - R + 3}, ink);
    drawLine(r, {c.x, c.y + R - 3}, {c.x, c.y + R + 4}, ink);
}
