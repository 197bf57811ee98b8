// Catalogue readers and drawing layers: stars, constellations, Milky
// Way, objects and meteor showers.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "app/state.h"
#include "astro/minorbodies.h"
#include "render/render.h"

// Stars
void readStarIndex(AppState& s);       // ic.dat
void openStarCatalogues(AppState& s);  // reads kat1.dat, kat2.dat and their colours
void closeStarCatalogues(AppState& s);
void drawStars(const AppState& s, Raster& r);
// Whether zone (i, j) (i 0..35 along right ascension; j 0..8 north and 9..17
// south of the equator, each counted away from it) may have any part within
// cullRadius of the cull centre: its centre lies closer than cullRadius plus
// the zone's half-diagonal.
bool starZoneSelected(const ViewState& v, int32_t i, int32_t j);

// The stars of the files within radius (radians) of (ra, dec), as the map
// draws them: brighter than the view's limit, J2000 degrees.
struct CatalogueStar {
    float raDeg = 0, decDeg = 0, magnitude = 0;
};
std::vector<CatalogueStar> starsNear(const AppState& s, float ra, float dec, float radius);

// Constellations
void readFigures(AppState& s);             // suhv.dat
void readBoundaries(AppState& s);          // hranice.dat
void readConstellationNames(AppState& s);  // const.txt
void drawFigures(const AppState& s, Raster& r);
void drawBoundaries(const AppState& s, Raster& r);
void drawConstellationNames(const AppState& s, Raster& r, DrawMemory& m);

// Milky Way and objects
// mw.dat is read in every update step of a frame that draws it (an edited
// file shows at once) and parsed again only when its bytes change.
void readMilkyWay(AppState& s);
void drawMilkyWay(const AppState& s, Raster& r);
Colour milkyWayColour(const AppState& s);
void drawObjects(const AppState& s, Raster& r, DrawMemory& m);

// Meteor showers
void fillRadiantColours(AppState& s);
void readShowerTable(AppState& s);
void computeRadiants(AppState& s);  // the update step: activeRadiants of the instant
void drawRadiants(const AppState& s, Raster& r, DrawMemory& m);
void drawShowerList(const AppState& s, Raster& r);
bool showerListClick(AppState& s);
// True when the pointer lies on the shower list while it is shown.
bool pointerOnShowerList(const AppState& s);

// Names (nazvy.dat)
inline constexpr const char* NAMES_FILE = "nazvy.dat";
// At start-up (and again when the page brings the file late); a damaged
// file is reported.
void readNameCatalogue(AppState& s);
// The names entry of a star of the files (place in J2000 degrees and its
// magnitude), or -1.
int32_t findStarName(const NameCatalogue& c, float raDeg, float decDeg, float magnitude);
// IAU abbreviation of the constellation holding a J2000 point; "" without
// the boundary table.
std::string constellationAt(const AppState& s, float ra, float dec);
std::string genitiveOf(const NameCatalogue& c, const std::string& abbreviation);
// A star's dot as the star layer draws it: d magnitudes brighter than the
// faintest drawn (a pixel, squares of 2 and 3, then discs).
void drawStarDot(Raster& r, ScreenPoint p, float d, bool wholeSky, Colour colour);
std::string starLabel(const NameCatalogue& c, const NamedStar& n);
// Takes a label's box for this frame unless it overlaps one already drawn.
bool placeLabel(DrawMemory& m, const LabelBox& box);
// Prints a marked text as a map label with its left edge at x and its middle
// at y, when its box is free; true when drawn.
bool pasteLabel(const AppState& s, Raster& r, DrawMemory& m, const std::string& text, int32_t x, int32_t y, Colour colour);
float labelMagnitudeLimit(const ViewState& v);  // stars named at most this faint
// The comma-separated fields of one line of a names file; a field in double
// quotes may hold commas and loses its quotes. None for an open quote.
std::vector<std::string_view> splitFields(std::string_view line);
void drawNameLabels(const AppState& s, Raster& r, DrawMemory& m);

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
void readDeepSkyCatalogue(AppState& s);
// The faintest drawMagnitude the objects layer draws in the current view.
float deepSkyDrawLimit(const AppState& s);
// An object's outline on the screen: its centre and the vectors of its
// semi-major and semi-minor axes (ScreenPoint units); hidden when the
// centre or an axis end lies outside the field.
struct DeepSkyOutline {
    ExactPoint centre;
    std::array<float, 2> major{}, minor{};
};
DeepSkyOutline deepSkyOutline(const SkyProjector& p, const DeepSkyName& d);
// The NGC/IC objects of the view's limit, brightest first, with their
// labels (kinds 1-4); part of the objects layer.
void drawDeepSky(const AppState& s, Raster& r, DrawMemory& m);
// Artificial satellites (satelity.tle; a copy in the user folder first)
inline constexpr const char* SATELLITE_FILE = "satelity.tle";
// Reads the element sets; a missing file or skipped sets reach the status line.
void loadSatellites(AppState& s);
void computeSatellites(AppState& s);  // places at s.time.jdUT, with a trail
void drawSatellites(const AppState& s, Raster& r, DrawMemory& m);
// The satellite named (case and blanks aside; whole name, then a prefix) or
// numbered by the typed text; -1 when none.
int32_t findSatellite(const AppState& s, const std::string& typed);
bool satelliteElementsOld(const AppState& s);  // newest epoch over 14 days from the clock
double satelliteElementsAgeDays(const AppState& s, int32_t index);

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
// Asteroids and comets from those files (a copy in the user folder first).
inline constexpr const char* ASTEROID_FILE = "MPCORB.DAT";
inline constexpr const char* COMET_ELEMENTS_FILE = "CometEls.txt";
// Once at start-up; a missing, unreadable or damaged file is reported once.
void loadMinorBodies(AppState& s);
// Places every body at the clock's instant, once per instant.
void computeMinorBodies(AppState& s);
float minorBodyDrawLimit(const AppState& s);  // the faintest drawn in this view
// Whether body k is drawn at that limit: bright enough, or the one found or
// identified (drawn whatever its brightness).
bool minorBodyShown(const AppState& s, int32_t k, float limit);
void drawMinorBodies(const AppState& s, Raster& r, DrawMemory& m);
// Elements more than a year from the clock's instant ("staré elementy").
bool minorBodyElementsOld(const AppState& s, int32_t index);
