// Drawing of the sky: projection and view, the sky frame, body symbols,
// panorama, Moon disc.
#pragma once

#include "render/sky_state.h"
#include "astro/astro.h"

// Projection (projection.cpp): sky positions to the screen and back
ScreenPoint projectStar(const SkyState& s, float ra, float dec);  // current view
// What stays fixed in a frame's projection (view kind, centre, the site's
// latitude, sidereal time, scale, rotation, origin), with its sines and
// cosines taken once; layers that project many points keep one.
struct SkyProjector {
    int32_t kind = 0;
    float centreRa = 0, centreDec = 0, lst = 0, scale = 0, rotation = 0;
    int32_t originX = 0, originY = 0;
    float sinPhi = 0, cosPhi = 1, sinCentre = 0, cosCentre = 1, rho0 = 0;
    float sinRotation = 0, cosRotation = 1;
    float sinAxis = 0, cosAxis = 1;  // of centreRa, the zenith disc's downward azimuth
    HorizonFrame frame;              // kinds 1, 2 and 5
};
// The form with explicit arguments takes positions referred to the equator of
// the sidereal time lst; makeProjector(s) and everything drawn on the map take
// J2000.0 positions and precess them to the frame's instant.
SkyProjector makeProjector(int32_t kind, float centreRa, float centreDec, float latitude,
                           float lst, int32_t scale, float rotation, int32_t originX,
                           int32_t originY, const Matrix3& precessionToDate = IDENTITY_MATRIX);
SkyProjector makeProjector(const SkyState& s);  // the current view, scale rounded
ScreenPoint project(const SkyProjector& p, float ra, float dec);
// The projection before it is rounded to whole pixels (ScreenPoint units);
// hidden for a point outside the close-up's field.
struct ExactPoint {
    float x = 0, y = 0;
    bool hidden = false;
};
ExactPoint projectExact(const SkyProjector& p, float ra, float dec);
// Azimuth (from the south, westward, [0, 2pi)) and altitude as the
// projection computes them.
void horizontalPosition(const SkyProjector& p, float ra, float dec, float& azimuth,
                        float& altitude);
// The parts of the screen row at height rowY (ScreenPoint units) on which the
// projector's view shows the sky, as intervals of x clipped to [xMin, xMax],
// left to right: the strip's rectangle up to the zenith and the seam behind
// the viewer, the zenith disc out to the nadir, the conic chart's sector
// between its poles and seam, the close-up's 1000-pixel field, the whole-sky
// disc inside its horizon circle.
void skyFieldSpans(const SkyProjector& p, int32_t rowY, double xMin, double xMax,
                   std::vector<std::array<double, 2>>& spans);
int32_t roundToPixel(float v);  // nearest, ties to even; far or undefined values clamped
// arccos with its argument clamped to [-1, 1] (NaN read as 1): never NaN.
float safeAcos(float x);
// The sky position (J2000.0) under a screen position given in fractions of a
// pixel (centred, y up), for the current view, with the scale the projection
// uses. The conic chart's parallel is kept off the equator as in
// unprojectFromScreen.
void unprojectPoint(const SkyState& s, float pointerX, float pointerY, float& ra, float& dec);

// The view (view.cpp): its preparation in each frame's update step, and the
// input that moves it
void unprojectFromScreen(SkyState& s, int32_t pointerX, int32_t pointerY);  // -> cursorRa/Dec, cursorAzimuth/Altitude
void prepareView(SkyState& s);
// Whole degrees from the cull centre (cullCentreRa/Dec, already set) to the
// farthest point of the screen in the current view, with a margin: the cap
// that holds every star on the screen.
int32_t screenCapRadius(SkyState& s);
void placeWholeSkyDisc(SkyState& s);  // originX/originY of the whole-sky disc
void selectViewKind(SkyState& s);     // kind from zoomLevel and orientationMode
void wheelZoom(SkyState& s, int32_t step);  // zoomCounter += step, zoomLevel, kind
void mapClick(SkyState& s);           // the clicked point (cursorRa/Dec) becomes the centre

// The sky frame's own layers (their order is drawSkyFrame's, in app/)
void computeSkyColour(SkyState& s);  // colourScheme, brightSky and skyColour of this frame
void clearSkyPage(const SkyState& s, Raster& r);      // draw on and show page 1, clear what the background does not paint
void drawSkyBackground(const SkyState& s, Raster& r);  // the sky's colour, or the whole-sky disc
void drawAltitudeGuide(const SkyState& s, Raster& r);  // 60 degrees in the zenith disc, 55 in the strip
void drawGrid(const SkyState& s, Raster& r);           // meridians, parallels and the ecliptic
void drawHorizonLayer(const SkyState& s, Raster& r);   // horizon, refracted horizon and skyline
void drawTypedObjectMarker(const SkyState& s, Raster& r);
void finishWholeSkyDisc(const SkyState& s, Raster& r, DrawMemory& m);  // covers outside the disc, direction letters
void drawGround(const SkyState& s, Raster& r, DrawMemory& m);          // below the strip's horizon
// A horizon-up close-up's ground: everything below the horizon line covered
// in the dark green of the ground, dimmed with the Sun (natural colours only).
void drawCloseUpGround(const SkyState& s, Raster& r);
// Whether the whole-sky disc's circle lies inside the screen with a pixel to
// spare; then everything outside it is covered when the disc is finished.
bool wholeSkyDiscInsideScreen(const SkyState& s, const Raster& r);
// The two fills of the whole-sky disc, done row by row instead of by flood
// fill, with the same result. fillFreshDisc fills the inside of a circle just
// drawn in `c` on a black page (as a fill from its centre would);
// fillOutsideRing covers everything outside a circle drawn in `c` (as fills
// from the two top corners would). Both fall back to flood fills when the
// circle does not lie inside the screen.
void fillFreshDisc(Raster& r, ScreenPoint centre, int32_t radius, Colour c);
void fillOutsideRing(Raster& r, ScreenPoint centre, int32_t radius, Colour c);
// A line through projected sky points, broken into runs wherever two
// consecutive points lie more than breakDistance pixels apart (this also
// drops the jumps to HIDDEN_POINT and across a projection's seams). Each run
// begins with a single pixel in runStartColour.
struct SkyPolyline {
    int32_t breakDistance = 500;
    Colour colour = 0;
    Colour runStartColour = 0;
    uint16_t pattern = 0xFFFF;
    ScreenPoint previous{};
    bool started = false;
};
void addPolylinePoint(Raster& r, SkyPolyline& line, ScreenPoint p);
double pixelDistanceSquared(ScreenPoint a, ScreenPoint b);

// Field-of-view frames (key Z)
// An instrument's outlines on the tangent plane at the view's centre
// (xi east, eta north; tangents of the angles), closed polylines.
struct FovOutline {
    std::vector<std::array<double, 2>> plane;
};
std::vector<FovOutline> fovOutlines(const Instrument& in);
std::string fovFieldText(const Instrument& in);  // "6.50", "2.69x1.79", "0.5 2 4"
void placeFovFrame(SkyState& s);  // update step: the sky at the view's centre
// The frame's outlines projected for the current view.
std::vector<std::vector<ScreenPoint>> fovFramePoints(const SkyState& s);
void drawFovFrame(const SkyState& s, Raster& r, DrawMemory& m);

// Bodies
// The bodies' screen values for this frame (the Sun's place and radius, the
// Moon's disc and the Earth's shadow): computed in the update step, after
// prepareView, so that drawing only reads them.
void layoutBodies(SkyState& s);
void drawBodies(const SkyState& s, Raster& r, DrawMemory& m);
// Screen angle (radians from the x axis, viewRotation included) in which the
// Sun lies as seen from the sky position (ra, dec) on the equatorial charts.
float sunwardAngle(const SkyState& s, float ra, float dec);
// Jupiter's four large satellites at the frame's instant: offsets in pixels
// from the planet's centre for a disc of radius rJ, and cos u (negative
// behind the planet, positive in front of it).
struct GalileanSatellite {
    double dx = 0, dy = 0, cosU = 0;
};
std::array<GalileanSatellite, 4> galileanSatellites(const SkyState& s, double rJ);
void drawJupiterSystem(Raster& r, ScreenPoint p, int32_t rJ, const std::array<GalileanSatellite, 4>& satellites);

// Panorama and pictures
void loadPictures(SkyState& s);
// Makes the mask of the panorama photograph (and its profile), stores both
// and returns the mask's BMP bytes ("" when there is no photograph to mask).
std::string makePanoramaMask(SkyState& s);
// The panorama's photograph and its mask (what pastePanorama shows).
void setPanoramaPictures(SkyState& s, Image photo, Image mask);
void pastePanorama(const SkyState& s, Raster& r, DrawMemory& m);
// A pixel counted from the screen's top-left as a ScreenPoint.
ScreenPoint fromScreenTopLeft(const SkyState& s, int32_t px, int32_t py);
void pasteGlyphStrip(const SkyState& s, Raster& r);  // the glyph strip at pixel (1, 1)
// A label is printed on a text row of its own (m.labelRow), as wide as the
// page and with its text colours and ink, and then pasted: the page itself
// is never written outside the label. labelRow readies and returns the row
// (what was printed on it before stays); takeLabel copies `width` x `height`
// pixels of it from column `left` (pixels from the top-left; height at most
// 14) into m.labelImage and returns that.
Raster& labelRow(DrawMemory& m, const Raster& r);
const Image& takeLabel(DrawMemory& m, int32_t left, int32_t width, int32_t height = 14);
int32_t panoramaOpacity(float sunAltitudeDeg);
void prepareReadoutSprites(SkyState& s);

// Moon disc
// Where and how large the Moon is drawn on the sky (moonDiscCentre,
// moonDiscRadius), whether the Earth's shadow lies near it (eclipseNear) and
// where (shadowCentre, umbraRadius, penumbraRadius); the librations when a
// picture is shown. Needs the view prepared.
void layoutMoonDisc(SkyState& s);
// The Moon on the sky, as layoutMoonDisc placed it, or the tables panel's
// small outline of the phase.
enum class MoonDiscPlace { Sky, TablesPanel };
void drawMoonDisc(const SkyState& s, Raster& r, DrawMemory& m, MoonDiscPlace place);
void drawEarthShadow(const SkyState& s, Raster& r);
// The outline picture of a body at signed phase angle E (positive east of the
// Sun) whose lit side is turned by chi.
void phaseDisc(Raster& r, ScreenPoint centre, int32_t radius, float E, float chi);
// Mercury (body 1) or Venus (body 2) as a phase disc centred at `centre`.
void drawPlanetPhaseDisc(const SkyState& s, Raster& r, int32_t body, ScreenPoint centre);
void prepareVenusImage(SkyState& s);

// Seen at its place
// Whether the view hides what lies below the horizon (the discs, the strip's
// ground, the horizon-up views with the horizon shown).
bool viewHidesBelowHorizon(const SkyState& s);
// Whether a J2000.0 place lies within the Moon's disc (topocentric).
bool behindMoon(const SkyState& s, float ra, float dec);
// Whether something drawn at a J2000.0 place can be seen there: above the
// horizon where the view hides what is below it and, unless it is the Moon
// or the Sun itself (canHideBehindMoon false), not behind the Moon.
bool visibleAtPlace(const SkyState& s, const SkyProjector& p, float ra, float dec, bool canHideBehindMoon);
// The rule of every name label of a fixed-sky object of the given magnitude:
// drawn in this frame (within the view's and the daylight's magnitude
// limits) and visible at its place. Bodies: visibleAtPlace and
// planetVisibleInDaylight.
bool labelShown(const SkyState& s, const SkyProjector& p, float ra, float dec, float magnitude);

// Daylight and star colours
// Whether daylight hides what it hides: the switch is on and the sky has its
// natural colour (the two charts show everything).
bool daylightLimitInForce(const SkyState& s);
// The faintest magnitude that the Sun's altitude leaves visible: -1 by day,
// 1.5 in civil, 3.5 in nautical and 5.5 in astronomical twilight, raised
// toward 2 as a solar eclipse covers the Sun; +infinity (no limit) in
// astronomical night or when not in force.
float daylightMagnitudeLimit(const SkyState& s);
// The Sun's altitude (degrees) that the sky's colour and the ground's light
// follow: the true one, lowered during a solar eclipse.
float skyLightAltitudeDeg(const SkyState& s);
// The Milky Way only in astronomical night (Sun below -18 degrees) while the
// limit is in force.
bool milkyWayInDaylight(const SkyState& s);
// Whether planet `body` (1 Mercury .. 7 Neptune) is bright enough for the
// daylight limit, by its magnitude now; other rows are always visible.
bool planetVisibleInDaylight(const SkyState& s, int32_t body);
// The visual magnitude of row `body` of the body table (0 the Sun, 1..7
// Mercury to Neptune) at the instant of the table (bodyBrightness of
// astro/magnitudes.h on its distances and phase); NO_MAGNITUDE for a row not
// computed.
constexpr float NO_MAGNITUDE = 99.0f;
float bodyMagnitude(const SkyState& s, int32_t body);
// The colour of a star of B-V code `code` (kat1bv.dat/kat2bv.dat: B-V =
// code/50 - 0.5): a black body's colour relative to the Sun's, mixed with
// white; STAR_NO_COLOUR gives white.
constexpr uint8_t STAR_NO_COLOUR = 255;
Colour starColourOfCode(uint8_t code);
