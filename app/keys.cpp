// Keyboard commands: one key per pass, tested in a fixed order; the first
// matching key acts. Also the horizon adjustment mode, which takes the arrow
// keys, Esc and Enter while it is on.
#include <cctype>
#include <string>

#include "app/app.h"
#include "catalog/catalog.h"
#include "astro/constants.h"
#include "render/render.h"
#include "textui/textui.h"

namespace {

const std::string kEsc = "\x1b";
const std::string kEnter = "\r";
const std::string kTab = "\t";
const std::string kLeft = "\xff" "K";
const std::string kRight = "\xff" "M";
const std::string kUp = "\xff" "H";
const std::string kDown = "\xff" "P";
const std::string kCtrlF1 = "\xff" "^";
const std::string kF3 = "\xff" "=";  // scan code 61
const std::string kCtrlF = "\x06";

// A letter command takes the lower-case and the upper-case letter alike.
bool isLetter(const std::string& key, char lower) {
    return key.size() == 1 &&
           (key[0] == lower || key[0] == char(std::toupper(static_cast<unsigned char>(lower))));
}

// Moving the position by keys leaves the stored site list: from now on the
// zone follows the longitude and the manual-position readout is shown.
void leaveSiteList(AppState& s) {
    ObserverSite& site = s.site;
    if (site.siteIndex >= 1 && site.siteIndex <= 5) site.siteList[size_t(site.siteIndex)].selected = 0;
    site.siteIndex = 0;
}

// The horizon adjustment mode; true when it acted on the key.
bool horizonAdjustKeys(AppState& s, const std::string& key) {
    setTextColour(s.raster, 0xFFC800);
    beginInterface(s.raster);
    printAt(s.raster, 7, 45, " Pomocou kurzorovych klaves nastavte horizont ");
    printAt(s.raster, 8, 45, " navrat - bez ulozenia Esc - s ulozenim Enter ");
    endInterface(s.raster);
    ObserverSite& site = s.site;
    if (key == kLeft) {
        site.horizonShiftRight -= 1;
    } else if (key == kRight) {
        site.horizonShiftRight += 1;
    } else if (key == kUp) {
        site.horizonShiftUp += 1;
    } else if (key == kDown) {
        site.horizonShiftUp -= 1;
    } else if (key == kEsc) {
        pauseMs(s.platform, s.raster, 200);
        s.horizonAdjust = false;
    } else if (key == kEnter) {
        writeSettings(s);
        s.horizonAdjust = false;
    } else {
        return false;
    }
    return true;
}

}  // namespace

void stepMagnitude(AppState& s) {
    int32_t& step = s.clock.timeStep;
    const int32_t sign = step > 0 ? 1 : (step < 0 ? -1 : 0);
    const int32_t magnitude = step < 0 ? -step : step;
    int32_t next = magnitude;
    switch (magnitude) {
        case 1: next = 2; break;
        case 2: next = 5; break;
        case 5: next = 10; break;
        case 10: next = 30; break;
        case 30: next = 1; break;
        default: break;
    }
    step = sign * next;
}

bool handleKeys(AppState& s) {
    std::string key = s.keyPressed;
    if (key.empty() && !s.horizonAdjust) return false;
    ViewState& v = s.view;
    ObserverSite& site = s.site;
    DisplayFlags& f = s.flags;

    if (key == kEsc && !s.horizonAdjust) {
        // An open info box is closed first, and the found object's reticle
        // with it, then the passes panel; Esc ends the program only when
        // neither is open.
        if (s.infoBoxShown) {
            s.infoBoxShown = false;
            s.objectMarked = false;
            return true;
        }
        if (s.passList.shown) {
            s.passList.shown = false;
            return true;
        }
        exitProgram(s);
        return true;
    }
    if (key == "+" || key == "-") {
        v.zoomLevel += key == "+" ? 1 : -1;
        if (v.zoomLevel < 0) v.zoomLevel = 0;
        s.lastWheel = s.mouseWheel;
        selectViewKind(s);
        return true;
    }
    if (isLetter(key, 's') || isLetter(key, 'n')) {
        site.latitude += isLetter(key, 'n') ? DEG_TO_RAD_F : -DEG_TO_RAD_F;
        leaveSiteList(s);
        return true;
    }
    if (isLetter(key, 'q')) {
        s.clearEachFrame = !s.clearEachFrame;
        return true;
    }
    if (isLetter(key, 'w') || isLetter(key, 'e')) {
        site.longitudeHours += isLetter(key, 'e') ? 0.06666666666666667f : -0.06666666666666667f;
        // Round the globe: past 180 degrees east is west, and back.
        if (site.longitudeHours > 12.0f) site.longitudeHours -= 24.0f;
        if (site.longitudeHours < -12.0f) site.longitudeHours += 24.0f;
        leaveSiteList(s);
        return true;
    }
    if (isLetter(key, 't')) {
        s.tablesPanelShown = !s.tablesPanelShown;
        return true;
    }
    if (isLetter(key, 'h')) {
        s.helpShown = !s.helpShown;
        return true;
    }
    if (isLetter(key, 'y')) {
        f.showStars = !f.showStars;
        return true;
    }
    if (isLetter(key, 'c')) {
        f.colourSetting -= 1;
        return true;
    }
    if (isLetter(key, 'm')) {
        // Starting or stopping the clock redraws nothing by itself: the rest of
        // the pass goes on as if no key had been pressed.
        s.clock.clockRunning = !s.clock.clockRunning;
        key.clear();
        s.keyPressed.clear();
    }
    if (isLetter(key, 'x')) {
        f.showBodies = !f.showBodies;
        return true;
    }
    if (isLetter(key, 'p')) {
        f.moonPictureMode += 1;
        return true;
    }
    if (isLetter(key, 'r')) {
        f.showRadiants = !f.showRadiants;
        return true;
    }
    if (isLetter(key, 'u')) {
        f.nameMode += 1;
        return true;
    }
    if (key == kTab) {
        s.clock.timeStep = -s.clock.timeStep;
        return true;
    }
    if (isLetter(key, 'o') && v.viewKind == ViewKind::WholeSky) {
        v.allSkyRotation += float(PI_10 / 2);
        return true;
    }
    if (key == kCtrlF1 && f.brightSky && v.viewKind == ViewKind::Strip) s.horizonAdjust = true;
    if (s.horizonAdjust && horizonAdjustKeys(s, key)) return true;
    if (isLetter(key, 'i')) {
        stepMagnitude(s);
        return true;
    }
    if (isLetter(key, 'k')) {
        selectNextComet(s);
        return true;
    }
    if (isLetter(key, 'l')) {
        toggleLiveClock(s);
        return true;
    }
    if (isLetter(key, 'b')) {
        f.starColours = !f.starColours;
        return true;
    }
    if (isLetter(key, 'd')) {
        f.daylightLimit = !f.daylightLimit;
        return true;
    }
    if (key == kLeft || key == kRight) {
        s.clock.selectedField += key == kRight ? 1 : -1;
        return true;
    }
    if (key == kUp || key == kDown) {
        clockField(s.clock.shown, s.clock.selectedField) += key == kUp ? 1 : -1;
        return true;
    }
    // Keys the table above leaves free: name labels, find by name.
    if (isLetter(key, 'a')) {
        s.labelsShown = !s.labelsShown;
        return true;
    }
    // Satellites: the elements are read at the first use, not at start-up.
    if (isLetter(key, 'g')) {
        s.flags.showSatellites = !s.flags.showSatellites;
        if (s.flags.showSatellites && !s.satellites.loadTried) loadSatellites(userFileToRead(s, SATELLITE_FILE), s.satellites, s.status);
        return true;
    }
    if (key == kF3 || key == kCtrlF) {
        runFind(s);
        return true;
    }
    if (isLetter(key, 'v')) {
        toggleNightMode(s);
        return true;
    }
    if (isLetter(key, 'z')) {
        nextFovInstrument(s);
        return true;
    }
    if (isLetter(key, 'j')) {
        toggleTonight(s);
        return true;
    }
    if (isLetter(key, 'f')) {
        exportChartByKey(s);
        return true;
    }
    return false;
}
