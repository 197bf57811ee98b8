// Named access to AppState fields for vizura-batch's `print`. Names are the
// fields' own; array elements are NAME[i], members of a record NAME[i].member.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "app/batch.h"
#include "astro/constants.h"
#include "catalog/catalog.h"
#include "render/catalog_layers.h"

namespace {

// The table's macros choose among these overloads by the type of the expression. A const char*
// would convert to bool and print "1", so such a value has to be wrapped in std::string first; a
// size_t fits no overload better than another and has to be cast.
std::string fmt(bool v) { return v ? "1" : "0"; }
std::string fmt(int32_t v) { return std::to_string(v); }
// Nine significant digits are enough to read the same float back, and the seventeen of the next
// overload do this for double. Scripts can therefore compare printed values exactly.
std::string fmt(float v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.9g", double(v));
    return b;
}
std::string fmt(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}
// Lets an expression that has already been put together as text pass through the macros unchanged.
std::string fmt(const std::string& v) { return v; }
std::string fmt(ScreenPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// A marker in Field::last, not a real bound: printField replaces it with the size of the list at
// the time of printing. It is far above 999999, the largest index parseName accepts, so it cannot
// be taken for one.
constexpr int32_t kDynamic = 1 << 30;         // as many as the pauses recorded
// printField tells the markers apart by equality, so each has to differ from the others and needs
// its own line there.
constexpr int32_t kTonightRows = (1 << 30) + 1;  // as many as tonight's list has
constexpr int32_t kPassRows = (1 << 30) + 2;     // as many as the passes panel lists

// One printable name. Nothing of the state is kept in it: get reads the value from the AppState it
// is handed, and a scalar ignores the index. The default range 0..-1 is what marks a scalar.
struct Field {
    int32_t first = 0;  // index range for arrays; first > last for scalars
    int32_t last = -1;
    std::function<std::string(const AppState&, int32_t)> get;
    const char* group = "";  // its group in the usage table (app/usage.cpp)
};

using Table = std::map<std::string, Field>;

// Each field is filed under the group named last by `group = "...";`.
#define SCALAR(name, expr) \
    t[name] = Field{0, -1, []([[maybe_unused]] const AppState& s, int32_t) { return fmt(expr); }, group}
// Both bounds are inclusive. The expression may use s and i, and the macro relies on locals called
// t and group where it is expanded. A comma in the expression has to stand inside parentheses, as
// braces and square brackets do not keep the preprocessor from splitting there. Filing a name a
// second time replaces the first entry.
#define ARRAY(name, first, last, expr) \
    t[name] = Field{first, last, []([[maybe_unused]] const AppState& s, int32_t i) { return fmt(expr); }, group}

// A clock reading's six fields as prefix + Day, Month, Year, Hour, Minute,
// Second.
void addClockFields(Table& t, const std::string& prefix, ClockDateTime SkyClock::*reading, const char* group) {
    // Pointers to members let one loop serve both readings of the clock; the reading is chosen by
    // the caller, the part by the row.
    const std::pair<const char*, int32_t ClockDateTime::*> parts[] = {
        {"Day", &ClockDateTime::day},   {"Month", &ClockDateTime::month},   {"Year", &ClockDateTime::year},
        {"Hour", &ClockDateTime::hour}, {"Minute", &ClockDateTime::minute}, {"Second", &ClockDateTime::second}};
    // The part is copied into the lambda under a new name because C++17 does not allow a
    // structured binding to be captured directly.
    for (const auto& [name, part] : parts)
        t[prefix + name] = Field{0, -1, [reading, member = part](const AppState& s, int32_t) {
            // Two steps: s.clock.*reading picks the reading, .*member the number in it. With the
            // prefix "clock" and the part "Day" this is the value of clockDay.
            return fmt((s.clock.*reading).*member);
        }, group};
}

// Only accessors are stored here, and they run when a field is printed, so the table can be built
// without a state. The value of group at each entry is what gets filed, so moving an entry past an
// assignment to group changes its heading.
Table makeTable() {
    Table t;
    // screen and constants
    const char* group = "screen";
    SCALAR("screenWidth", s.screenWidth);
    SCALAR("screenHeight", s.screenHeight);
    SCALAR("uiScale", s.uiScale);
    // Constants go through the same macro; their expression does not use s, which is why the macro
    // marks the parameter maybe_unused.
    SCALAR("pi", PI_10);
    SCALAR("degToRad", DEG_TO_RAD_F);
    SCALAR("radToDeg", RAD_TO_DEG_F);
    SCALAR("menuBase", s.menuBase);
    SCALAR("dataDir", s.dataDir);
    SCALAR("userDir", s.userDir);
    SCALAR("cacheDir", s.cacheDir);
    SCALAR("programEnded", s.programEnded);
    SCALAR("framesDrawn", s.framesDrawn);
    // failures the user sees
    group = "status";
    SCALAR("statusText", s.status.text);
    SCALAR("statusSubject", s.status.subject);
    SCALAR("failureCount", s.status.failureCount);
    SCALAR("settingsUnreadable", s.settingsUnreadable);
    SCALAR("saveFailed", s.saveFailed);
    // observer site
    group = "site";
    // The key leaves the index out: this one is addressed as siteList[3].name, which parseName
    // turns back into "siteList.name" and 3. Slots run from 1 to 5, and slot 0 cannot be printed.
    ARRAY("siteList.name", 1, 5, s.site.siteList[i].name);
    ARRAY("siteList.longitudeDms", 1, 5, s.site.siteList[i].longitudeDms);
    ARRAY("siteList.latitudeDms", 1, 5, s.site.siteList[i].latitudeDms);
    ARRAY("siteList.zoneOffset", 1, 5, s.site.siteList[i].zoneOffset);
    ARRAY("siteList.zoneName", 1, 5, s.site.siteList[i].zoneName);
    ARRAY("siteList.summerZoneName", 1, 5, s.site.siteList[i].summerZoneName);
    ARRAY("siteList.selected", 1, 5, s.site.siteList[i].selected);
    ARRAY("siteTimeZones", 1, 5, s.site.siteTimeZones[size_t(i)]);
    SCALAR("siteIndex", s.site.siteIndex);
    SCALAR("longitudeHours", s.site.longitudeHours);
    SCALAR("latitude", s.site.latitude);
    SCALAR("zoneOffset", s.site.zoneOffset);
    SCALAR("otherZoneOffset", s.site.otherZoneOffset);
    SCALAR("zoneName", s.site.zoneName);
    SCALAR("otherZoneName", s.site.otherZoneName);
    SCALAR("panoramaName", s.site.panoramaName);
    SCALAR("horizonShiftUp", s.site.horizonShiftUp);
    SCALAR("horizonShiftRight", s.site.horizonShiftRight);
    SCALAR("spareName", s.site.spareName);
    SCALAR("spareValueA", s.site.spareValueA);
    SCALAR("spareValueB", s.site.spareValueB);
    // The two numbers of a point are formatted one by one and joined, and the outer fmt passes the
    // text on. The bare name prints all 4001 points, one a line.
    ARRAY("horizonProfile", 0, 4000,
          fmt(s.site.horizonProfile[size_t(i)][0]) + "," + fmt(s.site.horizonProfile[size_t(i)][1]));
    SCALAR("siteHeight", s.site.siteHeight);
    // clock
    group = "clock";
    addClockFields(t, "clock", &SkyClock::shown, group);
    SCALAR("selectedField", s.clock.selectedField);
    SCALAR("timeStep", s.clock.timeStep);
    SCALAR("clockRunning", s.clock.clockRunning);
    SCALAR("liveClock", s.clock.liveClock);
    SCALAR("deltaT", s.clock.deltaT);
    // The second reading, under the prefix "calc", gives calcDay to calcSecond beside clockDay to
    // clockSecond.
    addClockFields(t, "calc", &SkyClock::working, group);
    // time scales
    group = "time";
    SCALAR("civilHours", s.time.civilHours);
    SCALAR("jd0", s.time.jd0);
    SCALAR("jdUT", s.time.jdUT);
    SCALAR("daysTT", s.time.daysTT);
    SCALAR("centuriesTT", s.time.centuriesTT);
    SCALAR("obliquityOfDate", s.time.obliquityOfDate);
    SCALAR("siderealBaseHours", s.time.siderealBaseHours);
    SCALAR("localSiderealTime", s.time.localSiderealTime);
    SCALAR("weekday", s.time.weekday);
    SCALAR("dayOfYear", s.time.dayOfYear);
    // view
    group = "view";
    SCALAR("viewKind", s.view.viewKind);
    SCALAR("zoomLevel", s.view.zoomLevel);
    SCALAR("zoomCounter", s.view.zoomCounter);
    SCALAR("orientationMode", s.view.orientationMode);
    SCALAR("lockTarget", s.view.lockTarget);
    SCALAR("centreRa", s.view.centreRa);
    SCALAR("centreDec", s.view.centreDec);
    SCALAR("viewAzimuth", s.view.viewAzimuth);
    SCALAR("viewAltitude", s.view.viewAltitude);
    SCALAR("clickRa", s.view.clickRa);
    SCALAR("clickDec", s.view.clickDec);
    SCALAR("viewScale", s.view.viewScale);
    SCALAR("viewRotation", s.view.viewRotation);
    SCALAR("allSkyRotation", s.view.allSkyRotation);
    SCALAR("originX", s.view.originX);
    SCALAR("originY", s.view.originY);
    SCALAR("cullCentreRa", s.view.cullCentreRa);
    SCALAR("cullCentreDec", s.view.cullCentreDec);
    SCALAR("cullRadius", s.view.cullRadius);
    SCALAR("magLimit", s.view.magLimit);
    // display switches
    group = "display";
    SCALAR("showMilkyWay", s.flags.showMilkyWay);
    SCALAR("showFigures", s.flags.showFigures);
    SCALAR("showBoundaries", s.flags.showBoundaries);
    SCALAR("nameMode", s.flags.nameMode);
    SCALAR("showGrid", s.flags.showGrid);
    SCALAR("showHorizon", s.flags.showHorizon);
    SCALAR("showObjects", s.flags.showObjects);
    SCALAR("showRadiants", s.flags.showRadiants);
    SCALAR("showComets", s.flags.showComets);
    SCALAR("showStars", s.flags.showStars);
    SCALAR("showBodies", s.flags.showBodies);
    SCALAR("colourSetting", s.flags.colourSetting);
    SCALAR("colourScheme", s.flags.colourScheme);
    SCALAR("brightSky", s.flags.brightSky);
    SCALAR("moonPictureMode", s.flags.moonPictureMode);
    SCALAR("cometIndex", s.flags.cometIndex);
    SCALAR("starColours", s.flags.starColours);
    SCALAR("daylightLimit", s.flags.daylightLimit);
    // bodies
    group = "bodies";
    ARRAY("bodyRa", 0, 7, s.bodyRa[size_t(i)]);
    ARRAY("bodyDec", 0, 7, s.bodyDec[size_t(i)]);
    ARRAY("bodySunDistance", 0, 7, s.bodySunDistance[size_t(i)]);
    ARRAY("bodyEarthDistance", 0, 7, s.bodyEarthDistance[size_t(i)]);
    // The cast selects the bool overload whatever type the element has, so the field reads 0 or 1.
    ARRAY("bodyComputed", 0, 7, bool(s.bodyComputed[size_t(i)]));
    ARRAY("earthHelio", 0, 2, s.earthHelio[size_t(i)]);
    ARRAY("mercuryHelioXY", 0, 1, s.mercuryHelioXY[size_t(i)]);
    ARRAY("venusHelioXY", 0, 1, s.venusHelioXY[size_t(i)]);
    SCALAR("sunAltitudeDeg", s.sunAltitudeDeg);
    SCALAR("sunLongitude", s.sunLongitude);
    // Moon
    group = "moon";
    SCALAR("moonMeanLongitudeDeg", s.moonMeanLongitudeDeg);
    SCALAR("moonLongitudeDeg", s.moonLongitudeDeg);
    SCALAR("moonLatitudeDeg", s.moonLatitudeDeg);
    SCALAR("moonNode", s.moonNode);
    SCALAR("moonParallaxDeg", s.moonParallaxDeg);
    SCALAR("moonParallax", s.moonParallax);
    SCALAR("moonGeoRa", s.moonGeoRa);
    SCALAR("moonGeoDec", s.moonGeoDec);
    SCALAR("moonRa", s.moonRa);
    SCALAR("moonDec", s.moonDec);
    SCALAR("moonGeoLibrationLon", s.moonGeoLibrationLon);
    SCALAR("moonGeoLibrationLat", s.moonGeoLibrationLat);
    SCALAR("moonGeoAxisAngle", s.moonGeoAxisAngle);
    SCALAR("moonLibrationLon", s.moonLibrationLon);
    SCALAR("moonLibrationLat", s.moonLibrationLat);
    SCALAR("moonAxisAngle", s.moonAxisAngle);
    SCALAR("moonAgeDays", s.moonAgeDays);
    // comets
    group = "comets";
    SCALAR("cometCount", s.cometCount);
    // All ten slots are listed whatever cometCount says; a script that wants only the loaded
    // comets has to stop at that count.
    ARRAY("cometName", 1, 10, s.cometName[size_t(i)]);
    ARRAY("cometRa", 1, 10, s.cometRa[size_t(i)]);
    ARRAY("cometDec", 1, 10, s.cometDec[size_t(i)]);
    ARRAY("cometSunDistance", 1, 10, s.cometSunDistance[size_t(i)]);
    ARRAY("cometEarthDistance", 1, 10, s.cometEarthDistance[size_t(i)]);
    ARRAY("cometMagnitude", 1, 10, s.cometMagnitude[size_t(i)]);
    ARRAY("cometComputed", 1, 10, bool(s.cometComputed[size_t(i)]));
    // rising, setting
    group = "riseset";
    SCALAR("sunriseHours", s.sunriseHours);
    SCALAR("sunsetHours", s.sunsetHours);
    SCALAR("moonRiseHour", s.moonRiseHour);
    SCALAR("moonRiseMinute", s.moonRiseMinute);
    SCALAR("moonSetHour", s.moonSetHour);
    SCALAR("moonSetMinute", s.moonSetMinute);
    SCALAR("moonAltitudeDeg", s.moonAltitudeDeg);
    SCALAR("previousMoonAltitudeDeg", s.previousMoonAltitudeDeg);
    SCALAR("moonSignChanges", s.moonSignChanges);
    // drawing values
    group = "drawing";
    SCALAR("skyColour", int32_t(s.skyColour));
    SCALAR("sunScreenX", s.sunScreenX);
    SCALAR("sunScreenY", s.sunScreenY);
    SCALAR("sunRadiusPx", s.sunRadiusPx);
    // The tables panel's small Moon is a drawing mode, never a state between
    // frames: the field reads 0.
    SCALAR("tablesMoonPicture", int32_t(0));
    SCALAR("moonDiscRadius", s.moonDiscRadius);
    SCALAR("moonDiscCentre", s.moonDiscCentre);
    SCALAR("eclipseNear", s.eclipseNear);
    SCALAR("umbraRadius", s.umbraRadius);
    SCALAR("penumbraRadius", s.penumbraRadius);
    SCALAR("shadowCentre", s.shadowCentre);
    SCALAR("sunRaCopy", s.sunRaCopy);
    SCALAR("sunDecCopy", s.sunDecCopy);
    // panels, menus and modes
    group = "panels";
    SCALAR("openMenu", s.openMenu);
    SCALAR("menuIndex", s.menuIndex);
    SCALAR("helpShown", s.helpShown);
    SCALAR("tablesPanelShown", s.tablesPanelShown);
    SCALAR("siteListShown", s.siteListShown);
    SCALAR("showerListShown", s.showerListShown);
    SCALAR("objectInputShown", s.objectInputShown);
    SCALAR("horizonAdjust", s.horizonAdjust);
    SCALAR("selectedShower", s.selectedShower);
    SCALAR("selectedRadiantSlot", s.selectedRadiantSlot);
    SCALAR("clearEachFrame", s.clearEachFrame);
    SCALAR("firstFrame", s.firstFrame);
    SCALAR("siteListRow", s.siteListRow);
    SCALAR("siteListCol", s.siteListCol);
    SCALAR("siteNameRefresh", s.siteNameRefresh);
    SCALAR("objectInputDone", s.objectInputDone);
    SCALAR("typedObjectRa", s.typedObjectRa);
    // identify, find and labels
    group = "names";
    SCALAR("labelsShown", s.labelsShown);
    SCALAR("nightMode", s.flags.nightMode);
    SCALAR("fovInstrument", s.fovInstrument);
    SCALAR("exportFile", s.exportFile);
    SCALAR("tonightShown", s.tonight.shown);
    // The cast is needed because a size_t would make the call of fmt ambiguous.
    SCALAR("tonightCount", int32_t(s.tonight.entries.size()));
    // Rows count from 0. printField compares the index with the current size before it calls the
    // accessor, so at() does not throw from there; an accessor called directly with a row past the
    // end would.
    ARRAY("tonight.name", 0, kTonightRows, s.tonight.entries.at(size_t(i)).name);
    ARRAY("tonight.rise", 0, kTonightRows, s.tonight.entries.at(size_t(i)).riseHours);
    ARRAY("tonight.transit", 0, kTonightRows, s.tonight.entries.at(size_t(i)).transitHours);
    ARRAY("tonight.transitAltitude", 0, kTonightRows, s.tonight.entries.at(size_t(i)).transitAltitudeDeg);
    ARRAY("tonight.set", 0, kTonightRows, s.tonight.entries.at(size_t(i)).setHours);
    ARRAY("tonight.best", 0, kTonightRows, s.tonight.entries.at(size_t(i)).bestHours);
    SCALAR("infoBoxShown", s.infoBoxShown);
    SCALAR("identifiedName", s.identifiedName);
    SCALAR("identifiedKind", s.identifiedKind);
    SCALAR("identifiedMagnitude", s.identifiedMagnitude);
    SCALAR("objectMarked", s.objectMarked);
    SCALAR("identifiedRise", s.identifiedRise);
    SCALAR("identifiedTransit", s.identifiedTransit);
    SCALAR("identifiedSet", s.identifiedSet);
    SCALAR("foundName", s.foundName);
    SCALAR("foundRa", s.foundRa);
    SCALAR("foundDec", s.foundDec);
    SCALAR("findMessage", s.findMessage);
    SCALAR("namesLoaded", s.names.loaded);
    // satellites
    SCALAR("satellitesShown", s.flags.showSatellites);
    SCALAR("satelliteCount", int32_t(s.satellites.models.size()));
    SCALAR("satelliteBadSets", s.satellites.badSets);
    // Counted afresh at each print from the views. A view whose place was not computed is left out
    // even if its horizon flag is set.
    SCALAR("satellitesAbove", int32_t(std::count_if(s.satellites.views.begin(), s.satellites.views.end(),
                                                    [](const SatelliteView& v) { return v.computed && v.aboveHorizon; })));
    SCALAR("passesShown", s.passList.shown);
    // The panel may have no satellite, or an index beyond the loaded models; both print as an
    // empty text instead of reading outside the list.
    SCALAR("passesSatellite", s.passList.satellite >= 0 && size_t(s.passList.satellite) < s.satellites.models.size()
                                  ? s.satellites.models[size_t(s.passList.satellite)].elements.name
                                  : std::string());
    SCALAR("passesCount", int32_t(s.passList.passes.size()));
    ARRAY("passes.rise", 0, kPassRows, s.passList.passes.at(size_t(i)).riseJd);
    ARRAY("passes.top", 0, kPassRows, s.passList.passes.at(size_t(i)).culminationJd);
    ARRAY("passes.altitude", 0, kPassRows, s.passList.passes.at(size_t(i)).maxAltitude);
    ARRAY("passes.azimuth", 0, kPassRows, s.passList.passes.at(size_t(i)).culminationAzimuth);
    ARRAY("passes.set", 0, kPassRows, s.passList.passes.at(size_t(i)).setJd);
    ARRAY("passes.visible", 0, kPassRows, s.passList.passes.at(size_t(i)).visible);
    // This group covers the three minor-body fields only; it is set back to "names" after them so
    // that typedObjectDec is filed beside typedObjectRa's later neighbours and not under "minor".
    group = "minor";
    SCALAR("minorBodyCount", int32_t(s.minorBodies.bodies.size()));
    SCALAR("minorBodySkipped", s.minorBodies.skippedAsteroids + s.minorBodies.skippedComets);
    // The lambda is called on the spot, inside the accessor, so the count belongs to the state
    // being printed. The limit does not depend on the body and is worked out once before the loop.
    SCALAR("minorBodiesDrawn", [&s] {
        int32_t n = 0;
        const float limit = minorBodyDrawLimit(s);
        for (size_t k = 0; k < s.minorBodies.views.size(); ++k) n += minorBodyShown(s, int32_t(k), limit);
        return n;
    }());
    group = "names";
    SCALAR("typedObjectDec", s.typedObjectDec);
    // the telescope mount
    group = "telescope";
    // Wrapped in std::string so that the text overload of fmt is chosen and not the bool one.
    SCALAR("telescopeState", std::string(telescopeLinkCode(s.telescope.client.link)));
    SCALAR("telescopeKnown", s.telescope.known);
    SCALAR("telescopeRa", s.telescope.ra);
    SCALAR("telescopeDec", s.telescope.dec);
    // the server's name for it, one line of printable characters
    SCALAR("telescopeDevice", [&s] {
        // Works on a copy, so printing does not alter the name kept in the state.
        std::string name = s.telescope.client.device;
        // Control characters become '?', so a name with a line break in it still gives a single
        // NAME=value line. The cast to unsigned char matters for bytes from 128 up, as in UTF-8:
        // where char is signed they would be negative and be replaced as well.
        for (char& ch : name)
            if (static_cast<unsigned char>(ch) < 32 || ch == 127) ch = '?';
        return name;
    }());
    // input of the pass
    group = "input";
    SCALAR("keyPressed", s.keyPressed);
    SCALAR("mouseX", s.mouseX);
    SCALAR("mouseY", s.mouseY);
    SCALAR("mouseWheel", s.mouseWheel);
    SCALAR("mouseButtons", s.mouseButtons);
    SCALAR("lastWheel", s.lastWheel);
    SCALAR("pointerX", s.pointerX);
    SCALAR("pointerY", s.pointerY);
    SCALAR("pointerCol", s.pointerCol);
    SCALAR("pointerRow", s.pointerRow);
    SCALAR("cursorRa", s.cursorRa);
    SCALAR("cursorDec", s.cursorDec);
    SCALAR("cursorAzimuth", s.cursorAzimuth);
    SCALAR("cursorAltitude", s.cursorAltitude);
    SCALAR("cursorAzimuthDeg", s.cursorAzimuthDeg);
    SCALAR("readoutX", s.readoutX);
    SCALAR("readoutY", s.readoutY);
    // loaded data
    group = "data";
    // Thirteen entries, 0 to 12, unlike the lists below that count from 1.
    ARRAY("cumulativeDays", 0, 12, DAYS_BEFORE_MONTH[size_t(i)]);
    ARRAY("showerGroupCounts", 0, 2, s.showerGroupCounts[size_t(i)]);
    ARRAY("showerLines", 0, 60, s.showerLines[size_t(i)]);
    SCALAR("activeRadiantCount", s.activeRadiantCount);
    // The range is that of the slots, not of the radiants active now; activeRadiantCount has to be
    // read beside it.
    ARRAY("activeRadiants.group", 1, 12, s.activeRadiants[size_t(i)].group);
    ARRAY("activeRadiants.shower", 1, 12, s.activeRadiants[size_t(i)].shower);
    ARRAY("activeRadiants.ra", 1, 12, s.activeRadiants[size_t(i)].ra);
    ARRAY("activeRadiants.dec", 1, 12, s.activeRadiants[size_t(i)].dec);
    ARRAY("activeRadiants.colourIndex", 1, 12, s.activeRadiants[size_t(i)].colourIndex);
    // The list from which describeObject takes the Sun at 3, the Moon at 4 and planet k at k + 4.
    ARRAY("objectNames", 1, 13, s.objectNames[size_t(i)]);
    ARRAY("weekdayNames", 1, 7, s.weekdayNames[size_t(i)]);
    ARRAY("monthNames", 1, 12, s.monthNames[size_t(i)]);
    // platform record of what the program asked for
    group = "platform";
    // (a growing list: its bounds are taken when printed)
    ARRAY("pauses", 0, kDynamic, s.platform.pauses[size_t(i)]);
    return t;
}

const Table& table() {
    // Built on the first call and kept until the program ends, so references and iterators into it
    // stay valid between calls.
    static const Table t = makeTable();
    return t;
}

// Splits "base[i].member" into the table key "base.member" and the index.
bool parseName(const std::string& name, std::string& key, int32_t& index, bool& indexed) {
    const size_t open = name.find('[');
    indexed = open != std::string::npos;
    // Without a bracket the whole name is the key, dot included, and index is left as the caller
    // set it.
    if (!indexed) {
        key = name;
        return true;
    }
    const size_t close = name.find(']', open);
    // Refuses "pauses[2", which has no closing bracket, and "pauses[]", which has no index.
    if (close == std::string::npos || close == open + 1) return false;
    const std::string digits = name.substr(open + 1, close - open - 1);
    // A minus sign is not a digit, so negative indices stop here. The limit of six digits keeps
    // std::stoi from throwing on a number that does not fit an int.
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 6)
        return false;
    index = std::stoi(digits);
    key = name.substr(0, open);
    const std::string rest = name.substr(close + 1);
    // After the bracket there may be nothing or a member with its dot: "passes[2].rise" gives the
    // key "passes.rise", while "passes[2]rise" is refused.
    if (!rest.empty()) {
        if (rest[0] != '.') return false;
        key += rest;
    }
    return true;
}

}  // namespace

// Pairs of a name and its group, in the sorted order of the map and not in that of makeTable; a
// caller that wants the groups together has to gather them itself.
std::vector<std::pair<std::string, std::string>> printFieldNames() {
    std::vector<std::pair<std::string, std::string>> names;
    for (const auto& [key, f] : table()) {
        std::string name = key;
        if (f.first <= f.last) {
            // NAME[i..j] or NAME[i..j].member; a growing list as NAME[i]
            const size_t dot = key.find('.');
            const std::string range =
                "[" + std::to_string(f.first) + (f.last == kDynamic ? "..]" : ".." + std::to_string(f.last) + "]");
            // The range goes in before the dot, where the index is written: "siteList.name"
            // becomes "siteList[1..5].name", and "monthNames" becomes "monthNames[1..12]".
            name = dot == std::string::npos ? key + range : key.substr(0, dot) + range + key.substr(dot);
        }
        names.emplace_back(name, f.group);
    }
    return names;
}

// Needs no state, so a name can be checked before there is anything to print. For a growing list
// this accepts an index past its present end, for which printField then returns no line.
bool fieldExists(const std::string& name) {
    std::string key;
    int32_t index = 0;
    bool indexed = false;
    if (!parseName(name, key, index, indexed)) return false;
    const auto it = table().find(key);
    if (it == table().end()) return false;
    const Field& f = it->second;
    // An array named without an index is valid too and stands for all its elements.
    if (!indexed) return true;
    // The first comparison refuses an index on a scalar, whose range is empty.
    return f.first <= f.last && index >= f.first && index <= f.last;
}

// Returns one "NAME=value" line for a scalar or a single element and a line per element for a bare
// array name. An unknown name, an index outside the range and an empty list all return no lines;
// fieldExists is what tells a wrong name from a list with nothing in it.
std::vector<std::string> printField(const AppState& s, const std::string& name) {
    std::vector<std::string> lines;
    std::string key;
    int32_t index = 0;
    bool indexed = false;
    if (!parseName(name, key, index, indexed)) return lines;
    const auto it = table().find(key);
    if (it == table().end()) return lines;
    const Field& f = it->second;
    const int32_t first = f.first;
    int32_t last = f.last;
    // The markers are replaced at each call, since the lists change between prints. An empty list
    // gives last = -1.
    if (f.last == kDynamic) last = int32_t(s.platform.pauses.size()) - 1;
    if (f.last == kTonightRows) last = int32_t(s.tonight.entries.size()) - 1;
    if (f.last == kPassRows) last = int32_t(s.passList.passes.size()) - 1;
    // Tests the bounds of the table and not the local last: an empty list also has first 0 and
    // last -1 by now, and would be taken for a scalar and have its missing element 0 read.
    if (f.first > f.last) {
        lines.push_back(name + "=" + f.get(s, 0));
        return lines;
    }
    if (indexed) {
        // The name is repeated as the caller wrote it, so "pauses[007]" is printed with its zeros.
        if (index >= first && index <= last) lines.push_back(name + "=" + f.get(s, index));
        return lines;
    }
    // The whole array: base[i].member for each element.
    const size_t dot = key.find('.');
    // Splits the key so that the index can go between the parts: "tonight.rise" gives "tonight"
    // and ".rise", and the lines read "tonight[0].rise=", "tonight[1].rise=" and so on.
    const std::string base = dot == std::string::npos ? key : key.substr(0, dot);
    const std::string member = dot == std::string::npos ? "" : key.substr(dot);
    // The upper bound is inclusive; with last = -1 the loop does not run and the result stays
    // empty.
    for (int32_t i = first; i <= last; ++i)
        lines.push_back(base + "[" + std::to_string(i) + "]" + member + "=" + f.get(s, i));
    return lines;
}
