// Astronomy: time scales, coordinate transformations, Sun and Moon, planets,
// comets, rising and setting. Explicit inputs (an instant's time scales, a
// site), results returned; nothing here knows the program around it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "astro/constants.h"
#include "astro/minorbodies.h"

// A civil date and time of day as a clock keeps it. A field may stand out
// of its range (hour 24, day 0, month 13) while the user steps it, until the
// clock is normalised.
struct ClockDateTime {
    int32_t day = 1, month = 1, year = 2000;
    int32_t hour = 0, minute = 0, second = 0;
    bool operator==(const ClockDateTime&) const = default;
};

// A 3x3 rotation matrix, by rows.
using Matrix3 = std::array<std::array<double, 3>, 3>;
constexpr Matrix3 IDENTITY_MATRIX{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// The time scales of one instant (computeTimeScales).
struct TimeScales {
    float civilHours = 0;
    double jd0 = 0;
    double jdUT = 0;
    double daysTT = 0;
    double centuriesTT = 0;
    float obliquityOfDate = 0;
    float siderealBaseHours = 0;
    float localSiderealTime = 0;
    int32_t weekday = 1;
    int32_t dayOfYear = 1;
    // J2000.0 equatorial vectors to the mean equator and equinox of date.
    Matrix3 precessionToDate = IDENTITY_MATRIX;
};

// The observer's place on the Earth, as the astronomy reads it.
struct GeoSite {
    float longitudeHours = 0;   // east positive
    float latitude = 0;         // radians, north positive
    int32_t zoneOffset = 0;     // the civil clock's hours ahead of UT
    float siteHeight = 568.0f;  // metres
};

// --- Calendar, Julian date, sidereal time -------------------------------------

// The clock's fields with seconds, minutes and hours carried (floor
// division by 60, 60, 24) into the next field, and a month outside 1..12
// carried into the year, so that the date computeTimeScales turns back into
// a calendar date is always a real one.
ClockDateTime carriedClock(ClockDateTime shown);
// The time scales of the civil instant `working` at the site (its zone
// offset and longitude), with TT - UT = deltaT days; working's day, month
// and year are rewritten with the normalised calendar date. The day of the
// year is read from `shown`, the clock's fields as they stand (no leap day).
TimeScales computeTimeScales(ClockDateTime& working, const ClockDateTime& shown, float deltaT,
                             const GeoSite& site);

// --- Coordinate transformations ------------------------------------------------
// Single precision, with π to eight digits (PI_8_F). Mode 0 returns the first
// result, mode 1 the second, any other mode 0. Azimuth is measured from the
// south point westward. Degenerate inputs (zenith, nadir, poles, cosine
// quotients pushed past +-1 by rounding) give finite limiting values.

// mode 0: azimuth, mode 1: altitude
float equatorialToHorizontal(int mode, float ra, float dec, float lst, float latitude);
// mode 0: right ascension in [0, 2pi), mode 1: declination
float horizontalToEquatorial(int mode, float azimuth, float altitude, float lst, float latitude);
// mode 0: ecliptic longitude, mode 1: ecliptic latitude
float equatorialToEcliptic(int mode, float ra, float dec, float obliquity);
// mode 0: right ascension, mode 1: declination
float eclipticToEquatorial(int mode, float lon, float lat, float obliquity);

// Both results at once (the mode form called twice). Note the order of the
// site arguments here: latitude before sidereal time.
void equatorialToHorizontal(float ra, float dec, float latitude, float lst, float& azimuth,
                            float& altitude);
void horizontalToEquatorial(float azimuth, float altitude, float latitude, float lst, float& ra,
                            float& dec);
void eclipticToEquatorial(float lon, float lat, float obliquity, float& ra, float& dec);

// The horizontal frame of the site at one instant: the rotation that takes a
// J2000.0 equatorial unit vector to the mean equator of date (through
// `precessionToDate`) and on to (south, west, zenith) at the sidereal time lst
// and the latitude. Built once per frame; the two routines below then cost a
// few products and one or two arctangents, and keep full single precision
// everywhere, the zenith, the poles and the meridian included.
struct HorizonFrame {
    std::array<std::array<float, 3>, 3> m{};  // rows: south, west, zenith
};
HorizonFrame makeHorizonFrame(const Matrix3& precessionToDate, float latitude, float lst);
HorizonFrame horizonFrame(const TimeScales& t, const GeoSite& site);  // of that instant and site
// J2000.0 (ra, dec) -> azimuth from the south, westward, in [0, 2pi), and
// altitude; at the zenith or nadir the azimuth is 0.
void toHorizontal(const HorizonFrame& f, float ra, float dec, float& azimuth, float& altitude);
// Azimuth and altitude -> J2000.0 (ra in [0, 2pi), dec); ra 0 at a pole.
void fromHorizontal(const HorizonFrame& f, float azimuth, float altitude, float& ra, float& dec);
// The same for a site at an instant. Accuracy: five bright stars at
// Bratislava, 1950-2050, within 10" (median 7.5") of astronomy-engine's
// Horizon on the true equator of date; the difference is the nutation,
// which the program leaves out (tests/fixtures/astro/horizon.csv).
void equatorialToHorizontal(const TimeScales& t, const GeoSite& site, float ra, float dec, float& azimuth,
                            float& altitude);
void horizontalToEquatorial(const TimeScales& t, const GeoSite& site, float azimuth, float altitude, float& ra,
                            float& dec);

// Rotation of J2000.0 equatorial vectors to the mean equator and equinox of
// the epoch `centuries` Julian centuries (TT) from J2000.0: IAU 1976
// precession angles, the same as precessToJ2000 runs backward.
Matrix3 precessionMatrixToDate(double centuries);
// A J2000.0 right ascension and declination (radians, in place) turned by a
// matrix from precessionMatrixToDate to the equator of date; ra comes back in
// [0, 2pi). Double precision throughout; exact to rounding.
void precessToDate(const Matrix3& precessionToDate, double& ra, double& dec);

// Rigorous precession (IAU 1976 angles) of a position of the equinox of date,
// `centuries` Julian centuries from J2000.0, to J2000.0. In place; the right
// ascension comes back in [0, 2pi).
void precessToJ2000(float& ra, float& dec, double centuries);
// The same from the equinox of the instant t.
void precessToJ2000(const TimeScales& t, float& ra, float& dec);
// First-order precession of a B1875.0 position to J2000.0. In place.
void precessB1875ToJ2000(float& ra, float& dec);
// Decodes packed sexagesimal degrees d.mmss (48.4430 = 48 deg 44' 30"); the
// integer part is floor(p), also for negative values.
double packedToDegrees(double packed);
// A packed d.mmss angle held within +-limitDegrees (a whole number): a value
// whose degrees lie beyond becomes the limit itself, which reads the same
// packed or plain; a value that is not a number becomes 0.
float holdPackedAngle(float packed, double limitDegrees);

// --- Sun and Moon ----------------------------------------------------------------

// The Moon at an instant, from the truncated lunar series.
struct MoonPlace {
    double meanLongitudeDeg = 0;  // not reduced to 0..360 (moonLibration reduces it)
    double longitudeDeg = 0;      // ecliptic of J2000.0, in [0, 360)
    double latitudeDeg = 0;
    double node = 0;              // mean longitude of the ascending node, radians
    float parallaxDeg = 0, parallax = 0;  // horizontal parallax, degrees and radians
    float geoRa = 0, geoDec = 0;  // geocentric, equator of date
    float ra = 0, dec = 0;        // topocentric, J2000.0
};
// Moon position from the truncated lunar series: longitude, latitude,
// parallax, geocentric and topocentric J2000 position. Accuracy against
// ELP/MPP02 (astronomia, full series), 1950-2050: geocentric direction median
// 10", max 30"; distance median 74 km, max 125 km
// (tests/fixtures/astro/reference.csv). Topocentric azimuth and altitude at
// Bratislava within 42" (median 18") of astronomy-engine (horizon.csv).
MoonPlace moonPlace(const TimeScales& t, const GeoSite& site);
// Topocentric correction for the site (latitude, siteHeight) at the
// instant's sidereal time of a position at the given horizontal parallax
// (radians). A parallax of 0 or less returns the position unchanged.
void toTopocentric(const TimeScales& t, const GeoSite& site, float ra, float dec, float parallax, float& raOut,
                   float& decOut);
// Geocentric and topocentric librations and position angle of the axis
// (radians), for the Moon `m` of the instant t at the site.
struct MoonLibration {
    double meanLongitudeDeg = 0;  // m's, reduced to [0, 360)
    float geoLon = 0, geoLat = 0, geoAxisAngle = 0;
    float lon = 0, lat = 0, axisAngle = 0;
};
MoonLibration moonLibration(const TimeScales& t, const GeoSite& site, const MoonPlace& m);
// Distance of the Moon's centre from the Earth's centre, km, from its
// horizontal parallax (radians); 0 for a parallax not above 0.
double moonDistanceKm(float moonParallax);
// The Moon's age in days (0..29.53) from its place (moonRa, moonDec) and
// the Sun's ecliptic longitude, with the obliquity of date.
float moonAgeDays(float moonRa, float moonDec, float sunLongitude, float obliquityOfDate);

// --- Planets and comets ------------------------------------------------------------

// Result of placing a body on its orbit: heliocentric and geocentric J2000
// equatorial vectors (AU), their lengths, geocentric RA in [0, 2pi] and Dec.
struct OrbitPosition {
    std::array<double, 3> helio{};
    double r = 0;
    std::array<double, 3> geo{};
    double delta = 0;
    double ra = 0;
    double dec = 0;
};

// The Sun (row 0) and the planets Mercury..Neptune (rows 1..7) at an
// instant.
struct PlanetTable {
    std::array<float, 8> ra{}, dec{}, sunDistance{}, earthDistance{};  // J2000 radians, AU
    std::array<bool, 8> computed{};  // false (and zeros) where the record gave no position
    std::array<double, 3> earthHelio{};  // the Earth's heliocentric J2000 equatorial vector, AU
    std::array<float, 2> mercuryHelioXY{}, venusHelioXY{};
};
// The body table from planet.dat's items as numbers (NaN where an item is
// not a number) at `centuriesTT` Julian centuries
// (TT) from J2000.0. Accuracy with the committed planet.dat against full
// VSOP87, 1900-2099: heliocentric directions within 10", geocentric within
// 35" (the file's Earth is the Earth-Moon barycentre, up to 26" alone); the
// Sun against VSOP87B median 4.8", max 7.0", distance within 3.2e-5 AU
// (tests/data_planets_test.cpp, astro_accuracy_test.cpp).
PlanetTable planetTable(const std::vector<double>& numbers, double centuriesTT);
// Solves Kepler's equation (to convergence) for an elliptic orbit of
// semi-major axis a, eccentricity e < 1, mean anomaly M, longitude of
// perihelion varpi, node and inclination (radians, ecliptic J2000), and places
// the body relative to the Earth at earthHelio.
OrbitPosition keplerPosition(const std::array<double, 3>& earthHelio, double a, double e, double meanAnomaly,
                             double varpi, double node, double inclination);
// The orbit-to-sky step shared by both: (x, y) in the orbit plane, x toward
// perihelion, with the argument of perihelion omega, node and inclination.
OrbitPosition orbitPlaneToSky(const std::array<double, 3>& earthHelio, double x, double y, double omega,
                              double node, double inclination);
// Kepler's equation E - e sin E = M for 0 <= e < 1, by bracketed Newton steps.
double solveKepler(double meanAnomaly, double e);
// Phase angle of a body: the angle Sun-body-Earth of the triangle with the
// sides r (body-Sun), delta (body-Earth) and R (Earth-Sun), all in AU.
// Returns radians in [0, pi]; 0 when r or delta is not positive. The
// illuminated fraction is (1 + cos i) / 2. Accuracy: that of the distances;
// from planetTable, within 0.3 degrees of astronomy-engine's Illumination
// for Mercury and Venus (tests/fixtures/astro/phases.csv).
double phaseAngle(double r, double delta, double R);

// A comet's elements as komety.dat gives them: the perihelion distance q
// (or, for an elliptic orbit, the semi-major axis a, AU), e, inclination,
// node and argument of perihelion (degrees, ecliptic J2000), the time of
// perihelion (JD) and the magnitude law's H and kappa.
struct CometElements {
    bool semiMajorAxis = false;  // the first element is a, not q
    double qOrA = 0, e = 0, inclinationDeg = 0, nodeDeg = 0, perihelionArgDeg = 0, perihelionJd = 0;
    double absoluteMagnitude = 0, slope = 0;
};
// Where the comet stands at jdUT seen from earthHelio: an orbit with e below
// 0.98 by Kepler's equation, a near-parabolic one by Barker's cubic.
struct CometPosition {
    bool computed = false;  // false where the elements give no position or magnitude
    float ra = 0, dec = 0, sunDistance = 0, earthDistance = 0, magnitude = 0;
};
CometPosition cometPosition(const CometElements& el, double jdUT, const std::array<double, 3>& earthHelio);


// --- Rising, setting, twilight ----------------------------------------------------

// Sunrise and sunset of the instant's day in civil hours, for the Sun at
// (sunRa, sunDec) J2000; both -1 when the Sun stays above or below the
// horizon all day. Accuracy against astronomy-engine's searches at two
// sites, 2000-2046: max 0.9 min (median 0.2 min).
struct SunRiseSet {
    float riseHours = -1, setHours = -1;
};
SunRiseSet sunRiseSet(const TimeScales& t, const GeoSite& site, float sunRa, float sunDec);

// --- Rising, culmination and setting of any body over a span of time ----------------

// One sample of a body's path across the site's sky.
struct SkySample {
    double hourAngle = 0;    // radians, from the meridian westward
    double altitudeDeg = 0;  // degrees
};
// Events found in a span, each list in time order: hours from the span's
// start (findSkyEvents) or civil hours from 0h of the working date
// (findBodyEvents; past 24 on the next day, negative on the day before).
struct SkyEvents {
    std::vector<double> rises, transits, sets;  // transit: upper culmination
    bool upAtStart = false;  // above the event's horizon at the span's start
    // With no rise and no set the body stays up (upAtStart) or down all span.
};
// Every crossing of the altitude horizonDeg (degrees) and every upper
// culmination (hour angle through 0) of a body in [0, spanHours], sampled by
// `at` (hours from the start). Coarse samples ten minutes apart, each turning
// point of the altitude refined, each crossing bisected to about a second:
// a body that grazes the horizon between samples is still seen, and none is
// invented. Accuracy: that of `at`.
SkyEvents findSkyEvents(const std::function<SkySample(double)>& at, double spanHours, double horizonDeg);

// Which body an event search follows.
enum class EventBody : int32_t { Fixed, Sun, Moon, Planet, Comet, MinorBody };
struct EventTarget {
    EventBody body = EventBody::Fixed;
    int32_t index = 0;      // body row (Planet), comet 1..10 (Comet), minorBodies entry (MinorBody)
    float ra = 0, dec = 0;  // J2000 radians (Fixed)
};
// The standard altitude of rising and setting, degrees: the Sun's upper limb
// with refraction -0.8333, the topocentric Moon -0.817, others -0.5667.
double eventHorizonDeg(EventBody body);
// The sample of a body at (raDate, decDate), of the equator of date, seen
// from the site at the instant t.
SkySample skySampleOf(const TimeScales& t, const GeoSite& site, double raDate, double decDate);

enum TwilightState : int32_t {
    DAYLIGHT = 1,
    CIVIL_TWILIGHT = 2,
    NAUTICAL_TWILIGHT = 3,
    ASTRONOMICAL_TWILIGHT = 4,
    ASTRONOMICAL_NIGHT = 5,
};
TwilightState twilightState(float sunAltitudeDeg);

// --- Eclipses ---------------------------------------------------------------------

// Share (0..1) of the area of a disc of radius a covered by a disc of radius
// b whose centre lies d away (any one unit).
double discCoveredFraction(double a, double b, double d);
// Share of the Sun's disc (radius 959.63" at 1 AU) that the Moon (k = 0.2725
// Earth radii at horizontal parallax moonParallax, radians) leaves visible:
// positions in radians, both as seen from the same place.
double sunVisibleFraction(float sunRa, float sunDec, double sunDistanceAu, float moonRa, float moonDec,
                          double moonParallax);
// How dark a solar eclipse makes the sky, 0 (day: a tenth of the Sun's disc
// or more visible) to 1 (a thousandth or less, and totality).
double solarEclipseDarkness(double visibleFraction);
// The Sun's altitude (degrees) as the sky's brightness sees it: the true
// one, lowered during a deep solar eclipse to as if 7 degrees below the
// horizon at totality.
float sunlitSkyAltitudeDeg(float sunAltitudeDeg, double visibleFraction);
// The Earth's shadow at the Moon's distance, in Moon radii (the Moon's
// radius being p/211 radians for the horizontal parallax p in degrees): the
// umbra's and penumbra's radii and the Sun's radius seen from the Moon.
struct EarthShadowSize {
    double umbra = 0, penumbra = 0, sun = 0;
};
EarthShadowSize earthShadowInMoonRadii(double moonParallaxDeg);
// Share of the full Moon's light at a point x Moon radii from the shadow's
// axis: the visible part of the Sun in the penumbra, light refracted by the
// atmosphere (1.5e-5 .. 1e-4) in the umbra.
double eclipseLight(double x, const EarthShadowSize& shadow);
// The factors (red, green, blue) by which a picture of the Moon is darkened
// at x Moon radii from the shadow's axis: 1 outside the penumbra, shaded in
// it, a dim copper in the umbra.
struct EclipseTint {
    float channel[3] = {1, 1, 1};
};
EclipseTint eclipseTint(double x, const EarthShadowSize& shadow);
// How many magnitudes fainter the Moon is with its centre `offset` Moon
// radii from the shadow's axis (0 outside the penumbra).
double lunarEclipseMagnitudeChange(double offset, const EarthShadowSize& shadow);
// The Moon's centre (moonRa, moonDec) from the shadow's axis (opposite the
// Sun at sunRa, sunDec), both seen from the site at the instant t, in Moon
// radii; 1e9 for a parallax not above 0.
double moonFromShadowAxis(const TimeScales& t, const GeoSite& site, float sunRa, float sunDec, float moonRa,
                          float moonDec, float moonParallaxDeg, float moonParallax);

// --- Civil calendar and summer time ------------------------------------------------

// A date of the proleptic Gregorian calendar.
struct CivilDate {
    int64_t year = 1970;
    int32_t month = 1, day = 1;
};
struct CivilTime {
    CivilDate date;
    int32_t hour = 0, minute = 0, second = 0;
};
// Days from 1970-01-01 to the given date (negative before it); exact for
// every representable date, month 1..12 and day 1..31 expected.
int64_t daysFromCivil(int64_t year, int32_t month, int32_t day);
CivilDate civilFromDays(int64_t days);
// Date and time of day of a count of seconds from 1970-01-01 00:00:00.
CivilTime civilFromSeconds(int64_t seconds);
// Whether the European summer-time rule is in force at the instant jdUT
// (Julian date, UT): from the last Sunday of March 01:00 UT (inclusive) to
// the last Sunday of October 01:00 UT (exclusive). The rule of 1996 is
// applied to every year. Exact to the day count (double jdUT resolves about
// 20 microseconds today); a non-finite or absurd jdUT gives false.
bool europeanSummerTime(double jdUT);
