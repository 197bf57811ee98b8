// The settings and the files the store keeps them in: the observing sites,
// the display's switches, the framed instruments and the preferences, the
// folders the program reads and writes, and the status line its failures
// reach. These are the record's part that store/ reads and writes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "astro/astro.h"
#include "platform/status.h"

// Zone offsets, typed in or read from udaje.dat, are held within this many
// hours: the three-column field shows them and the clock arithmetic stays
// ordinary.
constexpr int32_t ZONE_LIMIT = 99;

// Codes held in the int32_t fields below. They stay plain numbers in the
// record because keys and menus step them (+1, -1, wrapped at the update)
// and `print` shows them as numbers; these names are what the code compares.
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

struct Settings {
    std::string dataDir = "dataSk/";
    // Folder of the files the program writes when the data folder cannot take
    // them (an installed one); "" = the data folder itself. Ends in '/'.
    std::string userDir;
    // Folder of the files derived from the shipped data (the panorama mask
    // and profile) under the same rule; "" = as userDir. Ends in '/'.
    std::string cacheDir;

    // --- failures the user sees ---
    StatusLine status;
    // udaje.dat was there at start-up but could not be read: the blanks in
    // memory must never replace it, so every save is refused.
    bool settingsUnreadable = false;
    bool saveFailed = false;  // the last save of udaje.dat failed

    ObserverSite site;
    DisplayFlags flags;
    std::vector<Instrument> instruments;  // from the instruments file or the defaults
    int32_t fovInstrument = 0;            // 0 off, else instruments[fovInstrument - 1]
    int32_t uiScalePreference = 0;        // the interface scale from the preferences file, 0 none
};
