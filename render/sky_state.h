// The sky's part of the record: what the map shows and from where (the
// screen, the time, the view, the computed places of the bodies and the
// frame's screen values), the pictures it is drawn with, and the drawing's
// page and memory. render/ draws it, reading it only; the update step and
// the view's input handlers write it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "astro/astro.h"
#include "catalog/catalog.h"
#include "platform/platform.h"
#include "platform/raster.h"
#include "store/settings.h"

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

// What drawing writes besides the page, kept from frame to frame: the boxes
// of the labels placed in this frame (no two overlap), the text row a label
// is printed on and the picture it is copied into before it is pasted, the
// Moon pictures' working tables and the panorama's pixels for the sky's
// light. Drawing is handed this and the page writable and the rest of the
// record read-only.
struct DrawMemory {
    std::vector<LabelBox> labelBoxes;
    Raster labelRow;
    Image labelImage;
    MoonPictureTables moonTables;
    PanoramaComposite panorama;
};

struct SkyState : Catalogues, Settings {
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

    Platform platform;
    Raster raster;          // the pages, which drawing writes
    DrawMemory drawMemory;  // and what it keeps for itself

    TimeScales time;
    ViewState view;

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


    // --- what the sky's drawing needs of the panels and the pointer ---
    bool clearEachFrame = true;
    bool tablesPanelShown = false;
    float typedObjectRa = 0, typedObjectDec = 0;  // degrees
    // The sky under the pointer (unprojectFromScreen).
    float cursorRa = 0, cursorDec = 0;
    float cursorAzimuth = 0, cursorAltitude = 0;
    float cursorAzimuthDeg = 0;

    // --- loaded data (the catalogues are the record's base, Catalogues) ---
    std::array<Colour, 10> radiantColours{};
    std::array<ActiveRadiant, 13> activeRadiants{};  // 1..12
    int32_t activeRadiantCount = 0;
    // name tables (marked texts), 1-based
    std::array<std::string, 14> objectNames{};
    // pictures
    Image glyphStrip;
    PanoramaPictures panorama;
    std::array<Image, 6> readoutSprites{};  // 1..5
    Image venusImage;
    MoonPictures moonPictures;

    // --- names, identification, find and labels ---
    bool labelsShown = true;         // key A
    PickedObject picked;             // the object of the info box
    bool infoBoxShown = false;
    // The found or identified object (picked) carries a reticle in every
    // view until another is chosen or Esc clears it.
    bool objectMarked = false;
    float fovCentreRa = 0, fovCentreDec = 0;  // J2000, the sky at the view's centre (key Z)
};


// The interface's screen: the screen's size divided by the interface scale.
// Menus, panels, text and their click areas are laid out on it.
inline int32_t uiWidth(const SkyState& s) { return s.screenWidth / (s.uiScale > 1 ? s.uiScale : 1); }
inline int32_t uiHeight(const SkyState& s) { return s.screenHeight / (s.uiScale > 1 ? s.uiScale : 1); }
