// AppState: the one state record of the program. It is created at start-up,
// lives until the program ends and is passed by reference to every routine.
// Fields are grouped as the subsystems use them; every field keeps the name
// under which the rest of the program (and vizura-batch's `print`) knows it.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "astro/astro.h"
#include "catalog/catalog.h"
#include "astro/minorbodies.h"
#include "astro/satellites.h"
#include "platform/indi_client.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "platform/status.h"

// Zone offsets, typed in or read from udaje.dat, are held within this many
// hours: the three-column field shows them and the clock arithmetic stays
// ordinary.
constexpr int32_t ZONE_LIMIT = 99;

// Codes held in the int32_t fields below. They stay plain numbers in the
// record because keys and menus step them (+1, -1, wrapped at the update)
// and `print` shows them as numbers; these names are what the code compares.
namespace ViewKind {
enum : int32_t { Strip = 1, ZenithDisc = 2, Conic = 3, CloseUp = 4, WholeSky = 5 };
}
// What the view is locked on (`lockTarget`); Mercury..Neptune are the body
// table's rows 1..7 plus BODY_OFFSET.
namespace LockTarget {
enum : int32_t {
    Horizon = 1,  // free view, horizon up
    Equator = 2,  // north up, fixed centre
    Sun = 3,
    Moon = 4,
    Mercury = 5,
    Venus = 6,
    Mars = 7,
    Jupiter = 8,
    Saturn = 9,
    Uranus = 10,
    Neptune = 11,
    TypedObject = 12,
    Comet = 13,
    MinorBody = 14,  // an asteroid or comet of the MPC files (minorBodies.locked)
    BODY_OFFSET = 4,
};
}
// Rows of the body table (bodyRa, bodyDec, ...): the Sun, then the planets.
namespace Body {
enum : int32_t { Sun = 0, Mercury = 1, Venus = 2, Mars = 3, Jupiter = 4, Saturn = 5, Uranus = 6, Neptune = 7 };
}
// `orientationMode`: horizon up (altitude-azimuth) or north up (equatorial).
namespace Orientation {
enum : int32_t { NorthUp = -1, HorizonUp = 1 };
}
// Entries of the menu bar (`menuIndex` 1..8); `openMenu` holds None or one
// of the three with a submenu (Display, Lock, Misc).
namespace MenuEntry {
enum : int32_t { None = 0, Vizura = 1, Display = 2, Lock = 3, Clock = 4, Misc = 5, Sites = 6, Tables = 7, Help = 8 };
}
// `colourSetting` 1..4 as the user steps it; `colourScheme` is 1..3.
namespace ColourSetting {
enum : int32_t { White = 1, Black = 2, Natural = 3, NaturalDark = 4 };
}
// `moonPictureMode`: outline (phase drawing), photograph, map.
namespace MoonPicture {
enum : int32_t { Outline = -1, Photo = 0, Map = 1 };
}
// `nameMode` 0..3: constellation names none, Slovak, Latin, abbreviation.
namespace NameMode {
enum : int32_t { None = 0, Slovak = 1, Latin = 2, Abbreviation = 3 };
}
// `selectedField`: the clock field the arrows change.
namespace ClockField {
enum : int32_t { Day = 1, Month = 2, Year = 3, Hour = 4, Minute = 5, Second = 6 };
}

// One stored observing site (udaje.dat records 1 to 5).
struct SiteEntry {
    std::string name;          // at most 20 characters
    float longitudeDms = 0;    // packed d.mmss, east positive
    float latitudeDms = 0;     // packed d.mmss, north positive
    int32_t zoneOffset = 0;    // standard time, hours ahead of UT
    std::string zoneName;      // at most 5 characters
    std::string summerZoneName;
    int32_t selected = 0;      // 1 for the site in use
};

// The site in use: its place (GeoSite: longitude, latitude, zone offset and
// height, what the astronomy reads) and what the program keeps with it.
struct ObserverSite : GeoSite {
    std::array<SiteEntry, 6> siteList{};  // 1..5 used
    int32_t siteIndex = 0;                // 1..5 from the list, 0 free position
    // Each stored site's IANA time zone (e.g. "America/New_York") from the
    // user file pasma.dat, "" for none: its clock then follows the
    // time-zone database. 1..5 used, as siteList.
    std::array<std::string, 6> siteTimeZones{};
    int32_t otherZoneOffset = 1;
    std::string zoneName = "LOC";
    std::string otherZoneName = "LOCS";
    std::string panoramaName;
    int32_t horizonShiftUp = 0;
    int32_t horizonShiftRight = 0;
    std::string spareName;
    int32_t spareValueA = 0;
    int32_t spareValueB = 0;
    std::array<std::array<int32_t, 2>, 4001> horizonProfile{};
    // Summer time by the European rule, for a stored site with a summer zone:
    // the rule's answer at the last update, for the site it was taken for.
    // A hand swap of the zones lasts until that answer changes; a new site
    // (or none known yet) takes the rule's zone at once.
    bool summerRuleKnown = false;
    bool summerRuleSummer = false;
    int32_t summerRuleSite = 0;
    int32_t summerRuleZone = 0;  // a time-zone site: offset * 2 + summer, as last read
};

struct SkyClock {
    ClockDateTime shown{1, 1, 2000, 20, 0, 0};  // what the clock shows
    int32_t selectedField = ClockField::Hour;
    int32_t timeStep = 1;
    bool clockRunning = false;
    // Live mode: the clock follows the computer's clock, redrawn when the
    // shown second changes; liveSecond is the wall-clock second (UT, from
    // 1970) last set into the fields.
    bool liveClock = false;
    int64_t liveSecond = 0;
    float deltaT = 0.0007754629629629629f;  // TT - UT, days (67 s)
    // The working copy that computeTime reads (and normalises).
    ClockDateTime working;
};

struct ViewState {
    int32_t viewKind = ViewKind::Strip;
    int32_t zoomLevel = 0;
    int32_t zoomCounter = 0;
    int32_t orientationMode = Orientation::HorizonUp;
    int32_t lockTarget = LockTarget::Horizon;
    float centreRa = 0, centreDec = 0;
    float viewAzimuth = 0, viewAltitude = 0;
    float clickRa = 0, clickDec = 0;
    float viewScale = 500;
    float viewRotation = 0;
    float allSkyRotation = 0;
    int32_t originX = 0, originY = 0;
    float cullCentreRa = 0, cullCentreDec = 0;
    int32_t cullRadius = 70;
    float magLimit = 9.5f;
};

struct DisplayFlags {
    bool showMilkyWay = false;
    bool showFigures = true;
    bool showBoundaries = false;
    int32_t nameMode = NameMode::None;
    bool showGrid = false;
    bool showHorizon = true;
    bool showObjects = false;
    bool showRadiants = false;
    bool showComets = false;
    bool showStars = true;
    bool showBodies = true;
    int32_t colourSetting = ColourSetting::Natural;
    int32_t colourScheme = 3;
    bool brightSky = true;
    int32_t moonPictureMode = MoonPicture::Outline;
    int32_t cometIndex = 1;
    // Stars coloured by their B-V index (dark schemes only).
    bool starColours = true;
    // Daylight and twilight hide the fainter stars and planets and the Milky
    // Way (natural sky colour only).
    bool daylightLimit = true;
    // Red night light (key V): the shown page red on black.
    bool nightMode = false;
    // Artificial satellites (key G).
    bool showSatellites = false;
};

// An instrument whose field of view is framed at the view's centre (key Z).
namespace InstrumentKind {
enum : int32_t { Eyepiece = 1, Binoculars = 2, Camera = 3, Telrad = 4 };
}
struct Instrument {
    int32_t kind = InstrumentKind::Telrad;
    std::string name;
    // Eyepiece: telescope focal length, eyepiece focal length (mm), apparent
    // field (degrees). Binoculars: true field (degrees). Camera: sensor
    // width, height, focal length (mm), rotation (degrees).
    float a = 0, b = 0, c = 0, d = 0;
};

struct ActiveRadiant {
    int32_t group = 0;
    int32_t shower = 0;
    float ra = 0, dec = 0;  // degrees
    int32_t colourIndex = 0;
};

// What a right click or a find picked; its place is taken again every frame,
// so the box follows a moving body.
namespace PickKind {
enum : int32_t { None = 0, Star = 1, Sun = 2, Moon = 3, Planet = 4, Comet = 5, DeepSky = 6,
                 Radiant = 7, Constellation = 8, JupiterMoon = 9, Satellite = 10, MinorBody = 11 };
}
struct PickedObject {
    int32_t kind = PickKind::None;
    int32_t index = 0;         // body row, comet, deep-sky entry, shower record, constellation
    float raDeg = 0, decDeg = 0;  // J2000, for stars and the fixed sky
    float magnitude = 0;
    int32_t starKey = -1;      // NameCatalogue::stars entry of a star, -1 unknown
};
// The telescope mount driven over INDI: the link and where the mount points.
struct TelescopeState {
    IndiClient client;
    bool known = false;         // the mount's coordinates are known
    float ra = 0, dec = 0;      // where it points: J2000, radians
    // The link's state last said on the status line.
    TelescopeLink shownLink = TelescopeLink::Off;
};

// A screen rectangle taken by a label this frame (pixels, ScreenPoint).
struct LabelBox {
    int32_t left = 0, bottom = 0, right = 0, top = 0;
};

// The Moon's photograph and map (mesiac1.bmp, mesiac2.bmp), read in the
// update step before a frame first shows one; the path each came from, so a
// new data folder reloads them.
struct MoonPictures {
    Image photo, map;
    std::string photoPath, mapPath;
    // Turned red for the night light as they were read (the samples'
    // channels are then all in red, and every step after keeps them so).
    bool photoRed = false, mapRed = false;
};

// The working tables of drawing the Moon's photograph and map
// (render/moonpicture.cpp), kept from frame to frame.
struct MoonPictureTables {
    // Per picture column: sine and cosine of the map longitude and the
    // longitude part of the night-side test, for the librations they were
    // made for.
    std::vector<double> sinLon, cosLon, nightLon;
    double columnsLibration = 0, columnsSunLongitude = 0, columnsLatitudeFactor = 0;
    bool columnsReady = false;
    // A sample's channels through the blue channel's factor and the night
    // side's halving (red and green, blue), 256 values each.
    std::vector<uint8_t> blueOfByte, nightHalf, nightBlue;
    // The Earth's shadow's darkening of the three channels over
    // (d / penumbra)^2 (three factors and a zero per step, 16 bytes apart),
    // and what it makes of every channel value: 3 x 256 bytes per step; for
    // the shadow's size (Moon radii) it was made for.
    std::vector<float> darkening;
    std::vector<uint8_t> darkened;
    double darkeningUmbra = -1, darkeningPenumbra = -1;
    // The picture columns a row of samples visits, in painting order, with
    // their values from the column tables: every sampled column of the rows
    // near the equator, and the sparser set of the rows near the poles, for
    // the column step they were made for (0: to be made again).
    struct SampleColumns {
        std::vector<int32_t> column;
        std::vector<double> sinLon, cosLon, nightLon;
        int32_t colStep = 0;
    };
    SampleColumns equatorColumns, polarColumns;
    // Whether the samples may be worked out four at a time with the
    // processor's vector unit where it has one (the same picture; tests
    // switch it off to compare).
    bool vectorSamples = true;
};

// The private state of the horizon panorama (render/panorama.cpp): the
// photograph and its mask, set together by setPanoramaPictures, and what
// pasting them in every frame of the horizon strip needs, made once per
// pair of pictures. Where the mask is the key colour FF00FF and so is the
// photograph the sky shows through; everywhere else the outcome does not
// depend on the sky beneath, except where only the mask is the key colour
// (a mask that does not match its photograph): those pixels are mixed onto
// the sky as they are pasted.
struct PanoramaPictures {
    Image photo, mask;
    // The runs of pixels of a picture row the paste changes: copied from
    // `composite`, or (blend) the photograph mixed onto what lies beneath.
    struct Run {
        int32_t from = 0, to = 0;  // columns [from, to)
        bool blend = false;
    };
    std::vector<Run> runs;
    std::vector<uint32_t> rowRuns;  // row y's runs: runs[rowRuns[y]] .. runs[rowRuns[y + 1] - 1]
};
// The panorama's copied pixels for one opacity, made as the strip is drawn.
struct PanoramaComposite {
    Image pixels;
    int32_t alpha = -1;  // the opacity they were made for (-1: not made yet)
    bool red = false;    // made for the red night light
};

// What the tables panel needs that the update step works out for it
// (textui/tables.cpp).
struct TablesData {
    float moonAltitudeDeg = 0;  // the Moon's altitude at the frame's instant
    // What the Moon's rising and setting depend on: the scan of them runs
    // again only when one of these changes.
    struct ScanInputs {
        ClockDateTime date;  // the working date; the time of day only as morning or not
        int32_t shownDay = 0, shownMonth = 0, shownYear = 0;
        bool morning = false;
        float latitude = 0, longitudeHours = 0, siteHeight = 0, deltaT = 0;
        int32_t zoneOffset = 0;
        bool operator==(const ScanInputs&) const = default;
    };
    ScanInputs scanned;
    bool scanDone = false;
};

// One row of the tonight panel (key J): an object worth looking at in the
// night after the clock's date, with its times in civil hours counted from
// midnight before that evening (so 21.5 is 21:30, 25.5 is 01:30 next day);
// a time the object does not reach in the night is NaN.
struct TonightEntry {
    std::string name;      // as shown (marked text)
    std::string findName;  // what find takes to centre on it
    float raDeg = 0, decDeg = 0;  // J2000 at the best time
    float magnitude = 0;
    float riseHours = 0, transitHours = 0, setHours = 0, bestHours = 0;
    float transitAltitudeDeg = 0, bestAltitudeDeg = 0;
};
// What the list was worked out for: it is made again only when one changes.
struct TonightInputs {
    int32_t day = 0, month = 0, year = 0;
    float latitude = 0, longitudeHours = 0;
    int32_t zoneOffset = 0;
    size_t deepSkyCount = 0;
    int32_t cometCount = 0;
    bool operator==(const TonightInputs&) const = default;
};
struct TonightList {
    bool shown = false;
    TonightInputs madeFor;
    bool made = false;
    float duskHours = 0, dawnHours = 0;  // astronomical darkness, NaN when none
    float moonIllumination = 0;          // 0..1 at midnight
    std::vector<TonightEntry> entries;   // sorted by best time
    int32_t firstShown = 0;              // first entry on the panel (scrolling)
};

// The passes panel ("Preleti"): the passes of the chosen satellite (the
// info box's, `picked`) over the site. The list covers three days from the
// clock's instant when it was made and stays as it is while the clock moves
// inside that span, so a click on a row (which sets the clock to that pass)
// never shifts the rows under the pointer; it is made again when the panel
// opens, the satellite or the site changes, or the clock leaves the span.
struct PassList {
    bool shown = false;
    int32_t satellite = -1;          // SatelliteSet::models entry; -1 none chosen
    double fromJd = 0, untilJd = 0;  // UT span the list is good for
    float latitude = 0, longitudeHours = 0, siteHeight = 0;
    std::vector<SatellitePass> passes;  // in time order; those over before the clock stay, dimmed
    int32_t firstShown = 0;             // first pass on the panel (scrolling)
};

// What drawing writes besides the page, kept from frame to frame: the boxes
// of the labels placed in this frame (no two overlap), the picture a label is
// printed into before it is pasted, the Moon pictures' working tables and the
// panorama's pixels for the sky's light. Drawing is handed this and the page
// writable and the rest of the record read-only.
struct DrawMemory {
    std::vector<LabelBox> labelBoxes;
    Image labelImage;
    MoonPictureTables moonTables;
    PanoramaComposite panorama;
};

struct AppState : Catalogues {
    // --- screen ---
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    // The interface (text, menus, panels, their click areas) is enlarged
    // uiScale times (1..3); the sky keeps the screen's pixels. The scale
    // comes from --scale or the batch command (uiScaleOption), else from
    // the preferences file (uiScalePreference), else from the screen's width
    // or, if larger, its pixel ratio (a phone's page); 0 = not given.
    int32_t uiScale = 1;
    int32_t uiScaleOption = 0;
    int32_t uiScalePreference = 0;
    int32_t menuBase = 71;
    std::string dataDir = "dataSk/";
    // Folder of the files the program writes when the data folder cannot take
    // them (an installed one); "" = the data folder itself. Ends in '/'.
    std::string userDir;
    // Folder of the files derived from the shipped data (the panorama mask
    // and profile) under the same rule; "" = as userDir. Ends in '/'.
    std::string cacheDir;

    Platform platform;
    Raster raster;          // the pages, which drawing writes
    DrawMemory drawMemory;  // and what it keeps for itself
    bool programEnded = false;  // set by exitProgram
    int32_t framesDrawn = 0;    // frames drawn since start-up
    bool shownPageChanged = false;  // readouts drawn on the shown page this pass
    bool clockStepOnly = false;     // this pass's update is the running clock's step alone

    // --- failures the user sees ---
    StatusLine status;
    // udaje.dat was there at start-up but could not be read: the blanks in
    // memory must never replace it, so every save is refused.
    bool settingsUnreadable = false;
    bool saveFailed = false;  // the last save of udaje.dat failed

    ObserverSite site;
    SkyClock clock;
    TimeScales time;
    ViewState view;
    DisplayFlags flags;

    // --- body table: 0 Sun, 1..7 Mercury..Neptune ---
    std::array<float, 8> bodyRa{}, bodyDec{}, bodySunDistance{}, bodyEarthDistance{};
    std::array<bool, 8> bodyComputed{};  // false when planet.dat could not give it
    // planet.dat as last read, and its items as numbers (NaN where an item is
    // not a number): read every frame, parsed again only when its bytes change
    std::vector<uint8_t> planetFileBytes;
    std::vector<double> planetNumbers;
    std::array<double, 3> earthHelio{};
    std::array<float, 2> mercuryHelioXY{}, venusHelioXY{};
    float sunAltitudeDeg = 0;
    float sunLongitude = 0;
    // Share of the Sun's disc the Moon leaves visible (1 outside an eclipse).
    double sunVisibleFraction = 1;

    // --- Moon ---
    double moonMeanLongitudeDeg = 0;
    double moonLongitudeDeg = 0;
    double moonLatitudeDeg = 0;
    double moonNode = 0;
    float moonParallaxDeg = 0, moonParallax = 0;
    float moonGeoRa = 0, moonGeoDec = 0;
    float moonRa = 0, moonDec = 0;
    float moonGeoLibrationLon = 0, moonGeoLibrationLat = 0, moonGeoAxisAngle = 0;
    float moonLibrationLon = 0, moonLibrationLat = 0, moonAxisAngle = 0;
    float moonAgeDays = 0;

    // --- comets 1..10 ---
    int32_t cometCount = 0;
    std::array<std::string, 11> cometName{};
    std::array<float, 11> cometRa{}, cometDec{}, cometSunDistance{}, cometEarthDistance{},
        cometMagnitude{};
    std::array<bool, 11> cometComputed{};

    // --- rising, setting, twilight ---
    float sunriseHours = 0, sunsetHours = 0;
    float moonRiseHour = 0, moonRiseMinute = 0, moonSetHour = 0, moonSetMinute = 0;
    float moonAltitudeDeg = 0, previousMoonAltitudeDeg = 0;
    int32_t moonSignChanges = 0;
    // Coarse markers of the Moon scan; kept from frame to frame.
    int32_t moonRiseMarkHour = 0, moonRiseMarkMinute = 0, moonSetMarkHour = 0, moonSetMarkMinute = 0;

    // --- screen values of the frame, laid out by the update step ---
    Colour skyColour = 0;
    int32_t sunScreenX = 0, sunScreenY = 0;
    int32_t sunRadiusPx = 0;
    int32_t moonDiscRadius = 0;
    ScreenPoint moonDiscCentre{};
    int32_t eclipseNear = 0;
    float umbraRadius = 0, penumbraRadius = 0;
    ScreenPoint shadowCentre{};
    // The shadow's axis seen from the Moon's centre, in Moon radii along the
    // screen's x (right) and y (up): from the angles on the sky, so it holds
    // at any zoom, also where the axis itself lies far off the screen.
    float shadowOffsetX = 0, shadowOffsetY = 0;
    float sunRaCopy = 0, sunDecCopy = 0;

    // --- panels, menus and modes ---
    int32_t openMenu = MenuEntry::None;
    int32_t menuIndex = MenuEntry::None;
    // The page of the bar's continued entries shown on row 3 of a screen too
    // narrow for them all (a phone); turned by the bar's ">".
    int32_t menuBarPage = 0;
    bool helpShown = false;
    bool tablesPanelShown = false;
    bool siteListShown = false;
    bool showerListShown = false;
    bool objectInputShown = false;
    bool horizonAdjust = false;
    int32_t selectedShower = 0;
    int32_t selectedRadiantSlot = 0;
    bool clearEachFrame = true;
    bool firstFrame = false;
    int32_t siteListRow = 16, siteListCol = 64;
    int32_t siteNameRefresh = 0;
    int32_t objectInputDone = 0;
    float typedObjectRa = 0, typedObjectDec = 0;  // degrees

    // --- input of the current pass ---
    std::string keyPressed;
    int32_t mouseX = 0, mouseY = 0, mouseWheel = 0, mouseButtons = 0;
    int32_t lastWheel = 0;
    int32_t pointerX = 0, pointerY = 0;
    int32_t pointerCol = 0, pointerRow = 0;
    float cursorRa = 0, cursorDec = 0;
    float cursorAzimuth = 0, cursorAltitude = 0;
    float cursorAzimuthDeg = 0;
    int32_t readoutX = 0, readoutY = 0;

    // --- loaded data (the catalogues are the record's base, Catalogues) ---
    std::array<Colour, 10> radiantColours{};
    std::array<ActiveRadiant, 13> activeRadiants{};  // 1..12
    int32_t activeRadiantCount = 0;
    // name tables (marked texts), 1-based
    std::array<std::string, 14> objectNames{};
    std::array<std::string, 8> weekdayNames{};
    std::array<std::string, 13> monthNames{};
    // pictures
    Image glyphStrip;
    PanoramaPictures panorama;
    std::array<Image, 6> readoutSprites{};  // 1..5
    Image venusImage;
    MoonPictures moonPictures;
    TablesData tables;

    // --- names, identification, find and labels ---
    bool labelsShown = true;         // key A
    PickedObject picked;             // the object of the info box
    bool infoBoxShown = false;
    // The found or identified object (picked) carries a reticle in every
    // view until another is chosen or Esc clears it.
    bool objectMarked = false;
    std::string identifiedName, identifiedKind;  // marked texts
    float identifiedMagnitude = 0;
    // Rising, culmination and setting of the info box's object: the rise of
    // the clock's day and the culmination and set that follow it (without a
    // rise, the day's first of each), civil hours from 0h of the clock's day
    // (24 and more on a later day), -1 where there is none.
    float identifiedRise = -1, identifiedTransit = -1, identifiedSet = -1;
    bool identifiedAlwaysUp = false;  // no rise or set: above the horizon all day
    // What the events were found for; they are searched again when it changes.
    struct IdentifiedEventsKey {
        int32_t kind = PickKind::None, index = 0;
        float raDeg = 0, decDeg = 0;
        int32_t year = 0, month = 0, day = 0, zoneOffset = 0;
        float latitude = 0, longitudeHours = 0;
        bool operator==(const IdentifiedEventsKey&) const = default;
    } identifiedEventsKey;
    std::string foundName;
    float foundRa = 0, foundDec = 0;  // degrees, J2000
    std::string findMessage;         // "Nenašiel som: ..." until the next event

    // --- out at the telescope: frames, preferences, charts ---
    std::vector<Instrument> instruments;  // from the instruments file or the defaults
    int32_t fovInstrument = 0;            // 0 off, else instruments[fovInstrument - 1]
    float fovCentreRa = 0, fovCentreDec = 0;  // J2000, the sky at the view's centre
    std::string exportFile;               // the last chart written; empty after a failure
    TonightList tonight;
    PassList passList;
    TelescopeState telescope;
};

// The interface's screen: the screen's size divided by the interface scale.
// Menus, panels, text and their click areas are laid out on it.
inline int32_t uiWidth(const AppState& s) { return s.screenWidth / (s.uiScale > 1 ? s.uiScale : 1); }
inline int32_t uiHeight(const AppState& s) { return s.screenHeight / (s.uiScale > 1 ? s.uiScale : 1); }
