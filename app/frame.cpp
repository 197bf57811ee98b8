// Start-up, the frame loop and its four phases: input, update, draw, show.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "app/infobox.h"
#include "astro/astro.h"
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "render/layout.h"
#include "render/moonpicture.h"
#include "render/render.h"
#include "textui/textui.h"

namespace {

constexpr Colour STATUS_INK = rgb(255, 90, 90);

int32_t parseDatePart(const std::string& date, size_t from, size_t length) {
    if (date.size() < from + length) return 0;
    return std::atoi(date.substr(from, length).c_str());
}

// The files every start expects in the data folder (udaje.dat is checked as
// it is read; the panorama's files are named by it).
const char* const kDataFiles[] = {
    "ic.dat",  "suhv.dat",   "hranice.dat", "kat1.dat", "kat2.dat", "showers.tab",
    "const.txt", "grabc.bmp", "planet.dat", "komety.dat", "mw.dat",  "obj.dat",
    "mes.dat", "mesiac1.bmp", "mesiac2.bmp", "nazvy.dat", "kat1bv.dat", "kat2bv.dat", "ngcic.dat"};

void reportDataFile(AppState& s, const std::string& name, const std::string& path) {
    switch (fileAccess(path)) {
        case FileAccess::Readable: break;
        case FileAccess::Missing:
            reportFailure(s.status, STATUS_MISSING_FILE, name, "missing " + path);
            break;
        case FileAccess::Unreadable:
            reportFailure(s.status, STATUS_UNREADABLE_FILE, name, "cannot read " + path);
            break;
    }
}

// The program runs on whatever it found; the user is told what was not.
void reportMissingData(AppState& s) {
    if (!folderExists(s.dataDir)) {
        reportFailure(s.status, STATUS_NO_DATA_FOLDER, s.dataDir,
                      "no data folder at " + s.dataDir + "; the sky stays empty");
        return;
    }
    for (const char* name : kDataFiles) reportDataFile(s, name, s.dataDir + name);
    const std::string& panorama = s.site.panoramaName;
    if (panorama.empty() || !isPlainFileBase(panorama)) return;
    reportDataFile(s, panorama + ".bmp", s.dataDir + panorama + ".bmp");
    // The profile is made together with the mask; a failed mask was reported.
    if (fileAccess(userFileToRead(s, panorama + "c.bmp")) == FileAccess::Readable)
        reportDataFile(s, panorama + "l.dat", userFileToRead(s, panorama + "l.dat"));
}

// Printed length of a marked text: a "," or "." before a letter is a mark.
int32_t markedLength(const std::string& text) {
    int32_t length = 0;
    for (size_t i = 0; i < text.size(); ++i, ++length)
        if ((text[i] == ',' || text[i] == '.') && i + 1 < text.size()) ++i;
    return length;
}

// The clock field numbered k; the second for any other k.
int32_t ClockDateTime::*clockMember(int32_t k) {
    constexpr int32_t ClockDateTime::*members[] = {&ClockDateTime::day, &ClockDateTime::month, &ClockDateTime::year,
                                                   &ClockDateTime::hour, &ClockDateTime::minute};
    return k >= ClockField::Day && k < ClockField::Second ? members[k - ClockField::Day] : &ClockDateTime::second;
}

// The MPC's element files, the user's copies first.
void readMinorBodyFiles(AppState& s) {
    loadMinorBodies(userFileToRead(s, ASTEROID_FILE), userFileToRead(s, COMET_ELEMENTS_FILE), s.minorBodies, s.status);
}

}  // namespace

int32_t& clockField(ClockDateTime& shown, int32_t k) { return shown.*clockMember(k); }
int32_t clockField(const ClockDateTime& shown, int32_t k) { return shown.*clockMember(k); }

void settleClock(AppState& s) {
    normaliseClock(s);
    computeTime(s);
    clockFromWorking(s.clock);
}

ClockSetting clockSetting(const AppState& s) {
    const SkyClock& c = s.clock;
    return {c.shown, c.timeStep, c.clockRunning};
}

void startUp(AppState& s) {
    // Window and coordinate frame: the desktop size, three pages, text grid.
    s.screenWidth = s.platform.desktopWidth;
    s.screenHeight = s.platform.desktopHeight;
    openRaster(s.raster, s.screenWidth, s.screenHeight);
    if (s.dataDir.empty()) s.dataDir = "dataSk/";
    const auto started = std::chrono::system_clock::now();
    if (s.userDir.empty()) s.userDir = userFolderFor(s.dataDir);
    if (s.cacheDir.empty()) s.cacheDir = cacheFolderFor(s.dataDir);

    // Data files, in their fixed order.
    readStarIndex(dataSource(s), s);
    readFigures(dataSource(s), s);
    readBoundaries(dataSource(s), s);
    openStarCatalogues(dataSource(s), s);
    fillRadiantColours(s);
    setTextColour(s.raster, 0xFFC800);
    readShowerTable(dataSource(s), s);
    readSettings(s);
    removeStaleSaves(s, started);
    readSiteZones(s);
    readPreferences(s);
    readInstruments(s);
    readConstellationNames(dataSource(s), s);
    readNameCatalogue(dataSource(s), s);
    readDeepSkyCatalogue(dataSource(s), s);
    readMinorBodyFiles(s);

    // Starting values that depend on what was read.
    applyUiScale(s);
    s.view.centreRa = 0;
    s.view.centreDec = s.site.latitude;
    s.view.cullCentreRa = s.view.centreRa;
    s.view.cullCentreDec = s.view.centreDec;

    fillNameTables(s);
    loadPictures(s);
    prepareVenusImage(s);
    s.firstFrame = true;
    prepareReadoutSprites(s);
    reportMissingData(s);

    // The clock starts today at 20:00:00.
    const std::string today = systemDate(s.platform);  // "mm-dd-yyyy"
    s.clock.shown = {parseDatePart(today, 3, 2), parseDatePart(today, 0, 2), parseDatePart(today, 6, 4), 20, 0, 0};
}

void readLateDataFiles(AppState& s) {
    // A file that does not come is reported as a missing one at start is.
    const auto arrived = [&s](const char* name) {
        const std::string path = s.dataDir + name;
        if (!fetchDataFile(s.platform, path)) return false;
        reportDataFile(s, name, path);
        return true;
    };
    // The panorama first, the largest picture on the screen: its mask is
    // made now if it was not before, and the next frame pastes it.
    const std::string& panorama = s.site.panoramaName;
    if (isPlainFileBase(panorama) && arrived((panorama + ".bmp").c_str())) {
        loadPictures(s);
        s.firstFrame = true;
    }
    // Deep-sky objects join the name catalogue: the two are read together.
    const bool names = arrived(NAMES_FILE);
    const bool deepSky = arrived(DEEP_SKY_FILE);
    const bool asteroids = arrived(ASTEROID_FILE);
    const bool comets = arrived(COMET_ELEMENTS_FILE);
    if (names || deepSky) {
        readNameCatalogue(dataSource(s), s);
        readDeepSkyCatalogue(dataSource(s), s);
    }
    if (asteroids || comets) readMinorBodyFiles(s);
    if (names || deepSky || asteroids || comets) s.firstFrame = true;
}

void exitProgram(AppState& s) {
    closeStarCatalogues(s);
    s.programEnded = true;
}

void resizeScreen(AppState& s, int32_t width, int32_t height) {
    // The same layout as a start at this size: pages, text grid and the
    // menu bar's column; everything else is placed from them every frame.
    s.screenWidth = width;
    s.screenHeight = height;
    const Colour foreground = s.raster.textForeground, background = s.raster.textBackground;
    openRaster(s.raster, width, height);
    setTextColours(s.raster, foreground, background);
    applyUiScale(s);
}

int32_t screenUiScale(int32_t width) {
    if (width >= UI_SCALE_3_WIDTH) return 3;
    return width >= UI_SCALE_2_WIDTH ? 2 : 1;
}

void applyUiScale(AppState& s) {
    auto given = [](int32_t k) { return k >= 1 && k <= UI_SCALE_MAX; };
    s.uiScale = given(s.uiScaleOption)       ? s.uiScaleOption
                : given(s.uiScalePreference) ? s.uiScalePreference
                                             : std::max(screenUiScale(s.screenWidth),
                                                        std::clamp(s.platform.pixelRatio, 1, UI_SCALE_MAX));
    s.raster.interfaceScale = s.uiScale;
    s.menuBase = uiWidth(s) >= MENU_WIDE_SCREEN ? MENU_BASE_WIDE : MENU_BASE_NARROW;
    // The pointer readout is drawn anew at the new size.
    s.readoutX = s.readoutY = INT32_MIN;
}

PassResult handleInput(AppState& s) {
    s.keyPressed = readKey(s.platform);
    readMouse(s.platform, s.mouseX, s.mouseY, s.mouseWheel, s.mouseButtons);
    if (s.platform.quitRequested) {
        exitProgram(s);
        return PassResult::Exit;
    }
    // A window given a new size (by the user, or full screen switched) is
    // drawn anew at that size, whatever else the pass brings.
    const bool resized = s.platform.resizedWidth > 0 && s.platform.resizedHeight > 0;
    if (resized) {
        resizeScreen(s, s.platform.resizedWidth, s.platform.resizedHeight);
        s.platform.resizedWidth = s.platform.resizedHeight = 0;
    }
    const int32_t w = s.screenWidth, h = s.screenHeight;
    s.pointerX = s.mouseX - w / 2 + 1;
    s.pointerY = h / 2 - s.mouseY - 1;
    // Text cells and the close box are the interface's, at its scale.
    int32_t uiX = 0, uiY = 0;
    interfacePixel(s.screenWidth, s.screenHeight, s.uiScale, s.mouseX, s.mouseY, uiX, uiY);
    s.pointerCol = int32_t(std::floor(uiX / 8.0)) + 1;
    s.pointerRow = int32_t(std::floor(uiY / 14.0)) + 1;

    // The sky under the pointer.
    unprojectFromScreen(s, s.pointerX, s.pointerY);
    if (std::fabs(s.cursorRa) < 0.00029f) s.cursorRa = 0;
    equatorialToHorizontal(s.time, s.site, s.cursorRa, s.cursorDec, s.cursorAzimuth, s.cursorAltitude);
    s.cursorAzimuthDeg = float((PI_10 + s.cursorAzimuth) * 180.0 / PI_10);
    if (s.cursorAzimuthDeg >= 360) s.cursorAzimuthDeg -= 360;
    if (std::fabs(s.cursorAzimuthDeg) < 0.2f) s.cursorAzimuthDeg = 0;

    // Readouts on the shown page, then the close box; all skipped while a
    // submenu is open (unless help is up, where the readouts stay away).
    const bool menuOpen = !s.helpShown && s.openMenu != MenuEntry::None;
    if (!menuOpen) {
        if (!s.helpShown && (s.pointerX != s.readoutX || s.pointerY != s.readoutY)) {
            beginInterface(s.raster);
            drawPointerReadout(s, s.raster);
            endInterface(s.raster);
            s.readoutX = s.pointerX;
            s.readoutY = s.pointerY;
            s.shownPageChanged = true;
        }
        if (s.site.siteIndex == 0) {
            beginInterface(s.raster);
            drawManualPosition(s, s.raster);
            endInterface(s.raster);
            s.shownPageChanged = true;
        }
        // The close box: the 25 rightmost pixel columns of the 21 top rows,
        // and nothing beyond the screen's edges.
        const int32_t uw = uiWidth(s), uh = uiHeight(s);
        if (s.mouseButtons == 1 && uiX - uw / 2 + 1 > uw / 2 - 25 && uh / 2 - uiY - 1 > uh / 2 - 22 &&
            uiX < uw && uiY >= 0) {
            exitProgram(s);
            return PassResult::Exit;
        }
    }

    // A left click closes the info box and then does what it always does; a
    // key or click ends a find's "not found" message.
    if (infoBoxButtonClick(s)) return PassResult::Update;
    const bool boxClosed = s.mouseButtons == 1 && s.infoBoxShown;
    if (boxClosed) s.infoBoxShown = false;
    const bool messageEnded = !s.findMessage.empty() && (!s.keyPressed.empty() || s.mouseButtons != 0);
    if (messageEnded) s.findMessage.clear();

    // Handlers in their fixed order; the first that acts asks for a redraw.
    const ClockSetting before = clockSetting(s);
    const bool wasLive = s.clock.liveClock;
    auto acted = [&s](bool handled) { return handled || s.programEnded; };
    const bool handled =
        acted(handleClicks(s)) || acted(handleKeys(s)) || acted(timeButtonClick(s)) ||
        (!s.clock.clockRunning &&
         (acted(objectInputClick(s)) || acted(showerListClick(s)) || acted(siteListClick(s)))) ||
        acted(tonightClick(s)) || acted(passListClick(s)) || acted(mapClickAndWheel(s)) || acted(identifyClick(s)) || boxClosed || messageEnded;
    // Whatever changed a clock field, the step, the direction or the running
    // of the clock takes the clock out of live mode.
    if (wasLive && s.clock.liveClock && !(clockSetting(s) == before)) s.clock.liveClock = false;
    if (handled || resized) return s.programEnded ? PassResult::Exit : PassResult::Update;

    // Live mode redraws only when the computer's clock has reached another
    // second; in between the pass is idle.
    if (s.clock.liveClock) {
        const int64_t now = wallClockSeconds(s.platform);
        if (now == s.clock.liveSecond) return PassResult::Idle;
        setLiveClock(s, now);
        s.clockStepOnly = true;
        return PassResult::Update;
    }

    // Idle rule: a running clock steps its selected field.
    if (s.clock.clockRunning) {
        clockField(s.clock.shown, s.clock.selectedField) += s.clock.timeStep;
        s.clockStepOnly = true;
        return PassResult::Update;
    }
    return PassResult::Idle;
}

void updateFrame(AppState& s) {
    // The bar entry last passed over lives until the next update that some
    // event asked for. The running clock's own step does not count, or a
    // submenu could never be used while the clock runs: the pointer cannot
    // reach an item without a step in between.
    const bool stepOnly = s.clockStepOnly;
    if (!stepOnly) s.menuIndex = MenuEntry::None;
    s.clockStepOnly = false;
    setTextColours(s.raster, s.raster.textForeground, 0x000000);

    ObserverSite& site = s.site;
    if (site.siteIndex == 0) {
        const float halfPi = float(PI_10 / 2);
        if (site.latitude > halfPi) site.latitude = halfPi;
        if (site.latitude < -halfPi) site.latitude = -halfPi;
        site.zoneOffset = int32_t(std::floor(site.longitudeHours + 0.5f));
        site.otherZoneOffset = site.zoneOffset + 1;
        site.zoneName = "LOC";
        site.otherZoneName = "LOCS";
    }

    DisplayFlags& f = s.flags;
    if (f.nameMode > NameMode::Abbreviation) f.nameMode = NameMode::None;
    if (f.colourSetting < ColourSetting::White) f.colourSetting = ColourSetting::NaturalDark;
    f.colourScheme = f.colourSetting == ColourSetting::NaturalDark ? ColourSetting::Natural : f.colourSetting;
    f.brightSky = f.colourSetting != ColourSetting::NaturalDark;

    settleObjectInput(s);
    if (s.clock.selectedField > ClockField::Second) s.clock.selectedField = ClockField::Day;
    if (s.clock.selectedField < ClockField::Day) s.clock.selectedField = ClockField::Second;

    if (s.view.lockTarget == LockTarget::Horizon) {
        s.view.orientationMode = Orientation::HorizonUp;
    } else if (s.view.lockTarget >= LockTarget::Equator) {
        s.view.orientationMode = Orientation::NorthUp;
        s.view.viewRotation = 0;
    }

    settleClock(s);
    // A running or live clock keeps the instant across a change of summer
    // time (02:00 SEC becomes 03:00 SELC); an edited clock keeps the time of
    // day that was set and only takes the zone in force then.
    followSummerTime(s, stepOnly || s.clock.liveClock);

    // Tonight's list moves the working clock over the night and back.
    if (s.tonight.shown) computeTonight(s);
    computePlanets(s);
    if (f.showComets) computeComets(s);
    if (f.showBodies) computeMinorBodies(s);
    computeMoon(s);
    computeSunAltitude(s);
    if (f.showSatellites) computeSatellites(s.satellites, s.time, s.site);
    if (s.tablesPanelShown) computeTablesData(s);
    updateIdentifiedEvents(s);
    computePassList(s);

    prepareView(s);
    layoutBodies(s);
    // The photograph and the map are turned by the librations of the instant.
    if (f.moonPictureMode == MoonPicture::Photo || f.moonPictureMode == MoonPicture::Map) computeMoonLibration(s);
    placeFovFrame(s);
    // The night light draws red from now on; what the pages hold (a page
    // not cleared between frames keeps it) turns red once.
    if (f.nightMode && !s.raster.redInk) turnPagesRed(s.raster);
    s.raster.redInk = f.nightMode;
    prepareFrameDrawing(s);
}

void prepareFrameDrawing(AppState& s) {
    computeSkyColour(s);
    if (milkyWayDrawn(s)) readMilkyWay(dataSource(s), s);
    if (s.flags.showObjects) readObjectFiles(dataSource(s), s);
    if (s.flags.showRadiants) computeRadiants(s);
    if (s.flags.moonPictureMode == MoonPicture::Photo || s.flags.moonPictureMode == MoonPicture::Map)
        loadMoonPicture(s, s.flags.moonPictureMode);
}

void frameDrawn(AppState& s) {
    ++s.framesDrawn;
    s.siteNameRefresh = 0;
}

void drawFrame(const AppState& s, Raster& r, DrawMemory& m) {
    drawSkyFrame(s, r, m);
    drawObjectMarker(s, r);
    drawTelescopeReticle(s, r, m);

    // Everything from here on is the interface, drawn at its scale.
    beginInterface(r);
    const int32_t w = uiWidth(s), h = uiHeight(s);

    if (s.tablesPanelShown) fillBox(r, {-w / 2, h / 2 - 1}, {-w / 2 + TABLES_PANEL_WIDTH, -h / 2}, 0);
    fillBox(r, {-w / 2, h / 2}, {w / 2, h / 2 - 32}, 0);

    drawTimePanel(s, r);
    if (s.tablesPanelShown) {
        drawUtLine(s, r);
        drawTablesPanel(s, r, m);
    }
    drawObjectInputPanel(s, r);
    pasteGlyphStrip(s, r);
    if (s.showerListShown) drawShowerList(s, r);
    drawSiteList(s, r);  // also prints the site name the frame after the list closes
    drawTonightPanel(s, r);
    drawPassList(s, r);
    drawInfoBox(s, r);
    drawFindMessage(s, r);
    drawStatusLine(s, r);
    drawMenuBar(s, r);  // leaves the text colours grey on black
    if (s.helpShown) drawHelp(s, r);
    endInterface(r);
}

void drawStatusLine(const AppState& s, Raster& r) {
    if (s.status.text.empty()) return;
    // The bottom text row, beside the tables panel when it is shown.
    const int32_t row = uiHeight(s) / 14;
    const int32_t column = s.tablesPanelShown ? 42 : 2;
    const std::string text = " " + s.status.text + " ";
    setTextColours(r, STATUS_INK, 0x000000);
    drawMarkedText(r, text, row, column, uiWidth(s), uiHeight(s), 255, 90, 90);
    printAt(r, row, column + markedLength(text), s.status.subject + " ");
}

void presentFrame(AppState& s) {
    if (s.clearEachFrame) {
        selectDrawPage(s.raster, 1);
        selectShownPage(s.raster, 1);
        waitRetrace(s.platform);
    }
    presentShownPage(s.platform, s.raster);
}

void toggleNightMode(AppState& s) {
    s.flags.nightMode = !s.flags.nightMode;
    writePreferences(s);
}

void nextFovInstrument(AppState& s) {
    const int32_t count = int32_t(s.instruments.size());
    s.fovInstrument = s.fovInstrument >= count ? 0 : s.fovInstrument + 1;
    writePreferences(s);
}

bool runOnePass(AppState& s) {
    if (s.programEnded) return false;
    // The mount is followed in every pass, also while the clock stands: a
    // moving mount (or a link that changed) draws the frame again.
    const bool telescopeChanged = updateTelescope(s);
    if (s.firstFrame) {
        s.firstFrame = false;
    } else {
        const PassResult r = handleInput(s);
        if (r == PassResult::Exit) return false;
        if (r == PassResult::Idle && !telescopeChanged) {
            // Only readouts (and the horizon prompt) touch the shown page
            // between frames; show them, and otherwise leave the window be
            // unless its picture was damaged.
            if (s.shownPageChanged || s.horizonAdjust || s.platform.exposed) presentShownPage(s.platform, s.raster);
            s.shownPageChanged = false;
            idleYield(s.platform);
            return true;
        }
    }
    updateFrame(s);
    drawFrame(s, s.raster, s.drawMemory);
    frameDrawn(s);
    presentFrame(s);
    return !s.programEnded;
}

void frameLoop(AppState& s) {
    while (runOnePass(s)) {
    }
}
