// The catalogues: their records in memory and the readers of their files
// (stars, constellations, Milky Way, meteor showers, names and the NGC/IC,
// artificial satellites, the MPC's minor bodies). Their layers on the map
// are render/'s (render/catalog_layers.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "astro/astro.h"
#include "astro/minorbodies.h"
#include "astro/satellites.h"
#include "platform/platform.h"
#include "platform/status.h"

// The faintest magnitude any view draws (the deepest close-ups): no catalogue
// is read or placed deeper for the map.
constexpr float FAINTEST_VIEW_LIMIT = 10.1f;

// Where a reader finds its files (the data folder, ending in '/') and where
// it tells of a fault.
struct DataSource {
    const std::string& dataDir;
    StatusLine& status;
};

struct ShowerRecord {
    std::string name;
    std::string code;
    int32_t beginDay = 0, endDay = 0, maxDay = 0;  // days of the year
    float maxDayOfMonth = 0;
    int32_t maxMonth = 0;
    float maxSolarLongitude = 0;
    float ra = 0, dec = 0;
    float driftRa = 0, driftDec = 0;
    float extra1 = 0, extra2 = 0, extra3 = 0;
    float colourIndex = 0;
};

// One object of mes.dat: its Messier number, J2000 place (radians), axes
// (arcminutes as the file gives them), magnitude, kind (g, o, h, d, p) and
// the major axis's angle (degrees).
struct MessierRecord {
    int32_t number = 0;
    float ra = 0, dec = 0, major = 0, minor = 0, magnitude = 0;
    char kind = ' ';
    int32_t angle = 0;
};

struct ConstellationName {
    std::string slovakName, latinName, abbreviation;
    float ra = 0, dec = 0;
};

// --- names of stars and deep-sky objects (nazvy.dat) ---
// A Hipparcos star of the star files, by the place and magnitude its record
// gives; `named` indexes NameCatalogue::named, -1 for a star with a number
// only.
struct StarNameKey {
    float raDeg = 0, decDeg = 0;  // J2000
    float magnitude = 0;
    int32_t hip = 0;
    int32_t named = -1;
};
struct NamedStar {
    std::string name;           // proper name (marked text), may be empty
    std::string slovakName;     // its Slovak form where one exists
    std::string bayer;          // "alf", "kap1"; empty when none
    std::string flamsteed;      // "58"; empty when none
    std::string constellation;  // IAU abbreviation
};
struct DeepSkyName {
    std::string messier, ngc;   // "M 42", "NGC 1976" or "IC 434"; either may be empty
    std::string name, slovakName;
    char kind = ' ';            // as in mes.dat: g, o, h, d, p; '*' stars and groups
    float raDeg = 0, decDeg = 0, magnitude = 0, sizeArcmin = 0;
    // From the NGC/IC catalogue (ngcic.dat): the minor axis, the position
    // angle of the major axis (degrees from north through east; negative:
    // unknown), OpenNGC's type code ("G", "PN", "OCl", ...), whether the
    // magnitude is measured, and the magnitude the map thins by (the
    // measured one, or one estimated from the size).
    float minorArcmin = 0, angleDeg = -1;
    std::string type;
    bool hasMagnitude = true;
    float drawMagnitude = 99;
};
// One row of the constellation boundary table (B1875.0): the first row, in
// file order, with decLowDeg <= dec and raLowHours <= ra < raHighHours
// names the constellation of the point.
struct ConstellationSpan {
    std::string abbreviation;
    float raLowHours = 0, raHighHours = 0, decLowDeg = 0;
};
struct NameCatalogue {
    bool loaded = false;              // the file was read and held stars
    std::vector<StarNameKey> stars;   // sorted by cell (see names.cpp)
    std::vector<int32_t> cellStart;   // first star of each 1-degree cell, and the end
    std::vector<NamedStar> named;
    std::vector<int32_t> labelOrder;  // stars with a proper name, brightest first
    std::vector<DeepSkyName> deepSky;
    // The NGC/IC objects the objects layer draws (not the Messier list, which
    // has its own symbols), brightest drawMagnitude first.
    std::vector<int32_t> deepSkyDrawOrder;
    std::vector<ConstellationSpan> spans;
    std::vector<std::pair<std::string, std::string>> genitives;  // abbreviation, genitive
};

// Artificial satellites: the element sets read (lazily, at the first key G)
// and where each one stands at the frame's instant.
constexpr int32_t SATELLITE_TRAIL_POINTS = 6;  // the last minute, every 12 s
struct SatelliteView {
    bool computed = false;      // SGP4 gave a position at this instant
    bool aboveHorizon = false;
    bool sunlit = false;
    float ra = 0, dec = 0;      // topocentric, J2000, radians
    float azimuth = 0, altitude = 0;
    float heightKm = 0, rangeKm = 0, speedKmS = 0;
    std::array<float, SATELLITE_TRAIL_POINTS> trailRa{}, trailDec{};  // oldest first
    int32_t trailCount = 0;
};
struct SatelliteSet {
    bool loadTried = false;
    std::string fileName;       // the file the sets came from
    std::vector<Sgp4Model> models;
    int32_t badSets = 0;        // sets skipped: checksum, format, lost lines
    double newestEpochJd = 0;
    std::vector<SatelliteView> views;  // one per model, this frame
    // The passes of the satellite in the info box over three days, worked
    // out when the box opens on it or the clock leaves their span.
    int32_t passIndex = -1;
    double passStartJd = 0;
    float passLatitude = 0, passLongitudeHours = 0;
    std::vector<SatellitePass> passes;
};

// Asteroids, dwarf planets and comets of the MPC element files (MPCORB.DAT,
// CometEls.txt; the user's copies first), read once at start-up, placed
// again only when the clock's instant changes: those that can be drawn at
// every change, all of them once a day of clock time.
struct MinorBodySet {
    bool loadTried = false;
    std::vector<MinorBody> bodies;   // the asteroids, then the comets
    int32_t asteroidCount = 0;
    int32_t skippedAsteroids = 0, skippedComets = 0;
    std::vector<MinorBodyView> views;  // one per body
    double placedForJd = -1;         // the instant (UT) of the views
    std::array<double, 3> placedForEarth{};
    double allPlacedForJd = -1e9;    // the last instant every body was placed
    std::vector<int32_t> drawOrder;  // bodies brightest first at that instant
    int32_t locked = -1;             // the body of LockTarget::MinorBody
};

// Everything the catalogue files hold, as read; a part of the program's one
// record (AppState derives from it), so that a reader is handed only this.
struct Catalogues {
    // star zone index [i 0..35][j 0..18] and the two catalogues, read once
    // as far as they are ever read; empty when missing
    std::array<std::array<int32_t, 19>, 36> starZoneIndex{};
    bool starIndexSound = false;  // ic.dat read whole and in order
    std::vector<uint8_t> northCatalogue;  // kat1.dat
    std::vector<uint8_t> southCatalogue;  // kat2.dat
    // B-V codes of the catalogues' records, one byte each in record order
    // (kat1bv.dat, kat2bv.dat); empty when missing or not matching.
    std::vector<uint8_t> northColourCodes, southColourCodes;
    std::array<std::array<float, 4>, 753> figureSegments{};   // suhv.dat, rows 1..752
    std::array<std::array<float, 3>, 807> boundaryArcs{};     // hranice.dat, rows 1..806
    std::array<ConstellationName, 90> constellationNames{};  // rows 1..89
    // rows actually read from suhv.dat, hranice.dat and const.txt
    int32_t figureCount = 0, boundaryCount = 0, constellationNameCount = 0;
    // mw.dat as read for the last frame that drew it, with its numbers: the
    // file is read for every such frame, but parsed again only when its
    // bytes change
    std::vector<uint8_t> milkyWayBytes;
    std::vector<float> milkyWaySegments, milkyWaySeeds;  // 4 and 2 numbers a record
    // meteor showers
    std::array<int32_t, 3> showerGroupCounts{};
    std::array<std::string, 61> showerLines{};
    std::array<ShowerRecord, 61> showerRecords{};
    // obj.dat's outline segments (4 numbers each) and mes.dat's objects, as
    // read for the last frame that drew them (both are read for every such
    // frame, so an edited file shows at once); whether mes.dat could be read.
    std::vector<std::array<float, 4>> objectSegments;
    std::vector<MessierRecord> messierObjects;
    bool messierFileRead = false;
    NameCatalogue names;
    SatelliteSet satellites;
    MinorBodySet minorBodies;
};

// Stars (ic.dat, kat1.dat, kat2.dat and their colours kat1bv.dat, kat2bv.dat)
void readStarIndex(const DataSource& src, Catalogues& s);
void openStarCatalogues(const DataSource& src, Catalogues& s);
void closeStarCatalogues(Catalogues& s);
// Whether any part of zone (i, j) (i 0..35 along right ascension; j 0..8
// north and 9..17 south of the equator, each counted away from it) may lie
// within reach (radians) of the point (ra, dec): its centre lies closer than
// reach plus the zone's half-diagonal.
bool zoneWithin(int32_t i, int32_t j, float ra, float dec, float reach);
// The stars of the files within radius (radians) of (ra, dec) brighter than
// magLimit, J2000 degrees.
struct CatalogueStar {
    float raDeg = 0, decDeg = 0, magnitude = 0;
};
std::vector<CatalogueStar> starsNear(const Catalogues& s, float ra, float dec, float radius, float magLimit);

// Constellations
void readFigures(const DataSource& src, Catalogues& s);             // suhv.dat
void readBoundaries(const DataSource& src, Catalogues& s);          // hranice.dat
void readConstellationNames(const DataSource& src, Catalogues& s);  // const.txt

// Milky Way: mw.dat is read for every frame that draws it (an edited file
// shows at once) and parsed again only when its bytes change.
void readMilkyWay(const DataSource& src, Catalogues& s);
// The objects layer's files (obj.dat, mes.dat), read for every frame that
// draws the layer.
void readObjectFiles(const DataSource& src, Catalogues& s);

// Meteor showers (showers.tab)
void readShowerTable(const DataSource& src, Catalogues& s);
int32_t showerTotal(const Catalogues& s);  // lines of the three groups
int32_t monthFromName(std::string_view name);  // "Jan" .. "Dec" as 1..12, else 0
// Columns first..last (1-based) of a table line; a shorter line gives what
// it has.
std::string_view showerColumns(const std::string& line, size_t first, size_t last);

// Names (nazvy.dat)
// Stars named on the map go no fainter than this in any view.
constexpr float LABEL_FAINTEST = 5.0f;
inline constexpr const char* NAMES_FILE = "nazvy.dat";
// At start-up (and again when the page brings the file late); a damaged
// file is reported.
void readNameCatalogue(const DataSource& src, Catalogues& s);
// The names entry of a star of the files (place in J2000 degrees and its
// magnitude), or -1.
int32_t findStarName(const NameCatalogue& c, float raDeg, float decDeg, float magnitude);
// IAU abbreviation of the constellation holding a J2000 point; "" without
// the boundary table.
std::string constellationAt(const NameCatalogue& c, float ra, float dec);
std::string genitiveOf(const NameCatalogue& c, const std::string& abbreviation);
std::string starLabel(const NameCatalogue& c, const NamedStar& n);
// The comma-separated fields of one line of a names file; a field in double
// quotes may hold commas and loses its quotes. None for an open quote.
std::vector<std::string_view> splitFields(std::string_view line);

// NGC and IC (ngcic.dat, from OpenNGC). One record a line:
// id,type,ra,dec,mag,major,minor,pa,messier,"name","slovak" (J2000 degrees;
// arcminutes; the position angle in degrees from north through east; the
// Messier number or empty; an empty number is unknown); lines starting with
// '#' are comments.
struct DeepSkyFile {
    std::vector<DeepSkyName> objects;
    int32_t skipped = 0;  // lines that did not read
};
DeepSkyFile parseDeepSkyFile(std::string_view text);
// Adds the objects to the names' deep-sky list (an NGC/IC number it holds
// already takes the catalogue's shape and type) and orders the drawn ones.
void mergeDeepSky(NameCatalogue& c, std::vector<DeepSkyName> objects);
// Once at start-up, after the names; a damaged file is reported once with
// the count of its skipped lines.
inline constexpr const char* DEEP_SKY_FILE = "ngcic.dat";
void readDeepSkyCatalogue(const DataSource& src, Catalogues& s);

// Artificial satellites (satelity.tle; the caller looks in the user folder
// first)
inline constexpr const char* SATELLITE_FILE = "satelity.tle";
// Reads the element sets from path; a missing file or skipped sets are
// reported.
void loadSatellites(const std::string& path, SatelliteSet& set, StatusLine& status);
// Places every satellite at the instant for the site, with a trail.
void computeSatellites(SatelliteSet& set, const TimeScales& time, const GeoSite& site);
// The satellite named (case and blanks aside; whole name, then a prefix) or
// numbered by the typed text; -1 when none.
int32_t findSatellite(const SatelliteSet& set, const std::string& typed);
bool satelliteElementsOld(const SatelliteSet& set, double jdUT);  // newest epoch over 14 days away
double satelliteElementsAgeDays(const SatelliteSet& set, double jdUT, int32_t index);

// The Minor Planet Center's element files. Packed forms: a designation of
// five characters (numbered: "00001", "A0345" = 100345, "~0000" = 620000)
// or seven (provisional "J95X00A" = "1995 XA", "K07Tf8A" = "2007 TA418";
// a comet's "J95O010" = "1995 O1"; surveys "PLS2040" = "2040 P-L"): false
// when malformed; `numbered` gets the number, else 0. An epoch of five
// ("K07AH" = 2007 October 17): its Julian date at 0h TT.
bool unpackDesignation(std::string_view packed, std::string& out, int32_t& numbered);
bool unpackEpoch(std::string_view packed, double& jd);
struct MinorBodyFile {
    std::vector<MinorBody> bodies;
    int32_t skipped = 0;  // records that did not read (blank lines aside)
};
// MPCORB.DAT-style lines (the header up to its line of dashes skipped); a
// record with e >= 1 is a bad one there.
MinorBodyFile parseMpcOrb(std::string_view text);
// CometEls.txt-style lines: elliptic, parabolic and hyperbolic orbits.
MinorBodyFile parseCometEls(std::string_view text);
// Asteroids and comets from those files (the caller looks in the user
// folder first); a missing, unreadable or damaged file is reported once.
inline constexpr const char* ASTEROID_FILE = "MPCORB.DAT";
inline constexpr const char* COMET_ELEMENTS_FILE = "CometEls.txt";
void loadMinorBodies(const std::string& asteroidPath, const std::string& cometPath, MinorBodySet& set,
                     StatusLine& status);
// Places the bodies at the instant (UT, with TT - UT in days and the Earth's
// heliocentric place), once per instant: those any view can draw at every
// change, all of them once a day; `picked` (-1 none) and the locked body are
// always placed.
void placeMinorBodies(MinorBodySet& set, double jdUT, double deltaT, const std::array<double, 3>& earthHelio,
                      int32_t picked);
// Elements more than a year from the instant (TT) ("staré elementy").
bool minorBodyElementsOld(const MinorBodySet& set, double jdTT, int32_t index);
