// Astronomy: time scales, coordinate transformations, Sun and Moon, planets,
// comets, rising and setting.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/state.h"
#include "astro/constants.h"

// --- Calendar, Julian date, sidereal time -------------------------------------

// Copies the shown clock into its working copy and
// carries seconds, minutes and hours (floor division by 60, 60, 24) into the
// next field; a month outside 1..12 is carried into the year, so that the date
// computeTime turns back into a calendar date is always a real one.
void normaliseClock(AppState& s);
// The working date and time in one call, largest
// field first; nothing is carried or derived.
void setWorkingTime(SkyClock& c, int32_t year, int32_t month, int32_t day, int32_t hour,
                    int32_t minute, int32_t second);
// The clock takes the working date and time (once computeTime has brought
// them into range).
void clockFromWorking(SkyClock& c);
// Derives the time scales from the working date and time, and rewrites its
// day, month and year with the normalised calendar date.
void computeTime(AppState& s);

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
HorizonFrame horizonFrame(const AppState& s);  // s.time and s.site of the current instant
// J2000.0 (ra, dec) -> azimuth from the south, westward, in [0, 2pi), and
// altitude; at the zenith or nadir the azimuth is 0.
void toHorizontal(const HorizonFrame& f, float ra, float dec, float& azimuth, float& altitude);
// Azimuth and altitude -> J2000.0 (ra in [0, 2pi), dec); ra 0 at a pole.
void fromHorizontal(const HorizonFrame& f, float azimuth, float altitude, float& ra, float& dec);
// The same for the site and instant of s. Accuracy: five bright stars at
// Bratislava, 1950-2050, within 10" (median 7.5") of astronomy-engine's
// Horizon on the true equator of date; the difference is the nutation,
// which the program leaves out (tests/fixtures/astro/horizon.csv).
void equatorialToHorizontal(const AppState& s, float ra, float dec, float& azimuth, float& altitude);
void horizontalToEquatorial(const AppState& s, float azimuth, float altitude, float& ra, float& dec);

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
// The same from the equinox of the current instant (s.time.centuriesTT).
void precessToJ2000(const AppState& s, float& ra, float& dec);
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

// sunAltitudeDeg (geometric altitude of the Sun's centre) and sunLongitude
// (ecliptic longitude with the obliquity of date) from bodyRa[0], bodyDec[0];
// sunVisibleFraction from them and the Moon of computeMoon.
void computeSunAltitude(AppState& s);
// Moon position from the truncated lunar series: longitude, latitude,
// parallax, geocentric and topocentric J2000 position. Accuracy against
// ELP/MPP02 (astronomia, full series), 1950-2050: geocentric direction median
// 10", max 30"; distance median 74 km, max 125 km
// (tests/fixtures/astro/reference.csv). Topocentric azimuth and altitude at
// Bratislava within 42" (median 18") of astronomy-engine (horizon.csv).
void computeMoon(AppState& s);
// Topocentric correction for the site (localSiderealTime, latitude,
// siteHeight) of a position at the given horizontal parallax (radians).
// A parallax of 0 or less returns the position unchanged.
void toTopocentric(const AppState& s, float ra, float dec, float parallax, float& raOut,
                   float& decOut);
// Geocentric and topocentric librations and position angle of the axis.
void computeMoonLibration(AppState& s);
// Distance of the Moon's centre from the Earth's centre, km.
double moonDistanceKm(const AppState& s);
// moonAgeDays from moonRa/moonDec and sunLongitude.
void computeMoonAge(AppState& s);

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

// Reads planet.dat (parsing it again only when its bytes change) and fills
// the body table, earthHelio and the heliocentric x, y of Mercury and Venus.
// A body whose record cannot be read (or yields no finite position) gets
// bodyComputed[k] = false and zeros. Accuracy with the committed planet.dat
// against full VSOP87, 1900-2099: heliocentric directions within 10",
// geocentric within 35" (the file's Earth is the Earth-Moon barycentre, up
// to 26" alone); the Sun against VSOP87B median 4.8", max 7.0", distance
// within 3.2e-5 AU (tests/data_planets_test.cpp, astro_accuracy_test.cpp).
void computePlanets(AppState& s);
// Solves Kepler's equation (to convergence) for an elliptic orbit of
// semi-major axis a, eccentricity e < 1, mean anomaly M, longitude of
// perihelion varpi, node and inclination (radians, ecliptic J2000), and places
// the body relative to s.earthHelio.
OrbitPosition keplerPosition(const AppState& s, double a, double e, double meanAnomaly,
                             double varpi, double node, double inclination);
// The orbit-to-sky step shared by both: (x, y) in the orbit plane, x toward
// perihelion, with the argument of perihelion omega, node and inclination.
OrbitPosition orbitPlaneToSky(const AppState& s, double x, double y, double omega, double node,
                              double inclination);
// Kepler's equation E - e sin E = M for 0 <= e < 1, by bracketed Newton steps.
double solveKepler(double meanAnomaly, double e);
// Phase angle of a body: the angle Sun-body-Earth of the triangle with the
// sides r (body-Sun), delta (body-Earth) and R (Earth-Sun), all in AU.
// Returns radians in [0, pi]; 0 when r or delta is not positive. The
// illuminated fraction is (1 + cos i) / 2. Accuracy: that of the distances;
// from computePlanets, within 0.3 degrees of astronomy-engine's Illumination
// for Mercury and Venus (tests/fixtures/astro/phases.csv).
double phaseAngle(double r, double delta, double R);

// One body of s.minorBodies placed at the current instant (s.time and
// s.earthHelio, so after computePlanets): its place, distances, phase angle
// and magnitude (H, G for asteroids, g, k for comets); not computed when the
// elements give no position.
MinorBodyView minorBodyView(const AppState& s, int32_t index);

// Reads komety.dat (at most ten comets) and places them. A comet that cannot
// be read or placed gets cometComputed[i] = false.
void computeComets(AppState& s);

// Items of a comma- or line-separated text file (quoted texts lose their
// quotes; blank lines give no item); none when the file cannot be read. The
// items are kept as spans of the file's text, so reading costs no
// allocation per item.
struct DataItems {
    std::string text;
    std::vector<std::pair<uint32_t, uint32_t>> spans;  // offset and length in text
    size_t size() const { return spans.size(); }
    std::string_view operator[](size_t i) const {
        return std::string_view(text).substr(spans[i].first, spans[i].second);
    }
};
DataItems readDataItems(const std::string& path);
// The same from a file's contents already read.
DataItems splitDataItems(std::string contents);
// Strict number parsing: false for anything but one finite decimal number.
bool parseDataNumber(std::string_view item, double& value);

// --- Rising, setting, twilight ----------------------------------------------------

// Sunrise and sunset of the clock's day in civil hours; both -1 when the Sun
// stays above or below the horizon all day. Accuracy against astronomy-
// engine's searches at two sites, 2000-2046: max 0.9 min (median 0.2 min).
void computeSunEvents(AppState& s);
// Moonrise and moonset of the clock's day, the first of each (hour 24 = no
// event), by findBodyEvents over the civil day; moonSignChanges counts the
// day's rises and sets. The working date and time come back as they were.
// Accuracy against astronomy-engine's searches (tests/fixtures/astro/
// moonevents.csv, 192 days at latitudes -80..80 with grazing days): every
// event of the day found, none invented, max 1.6 min; at Bratislava and
// Santiago (reference.csv) median 0.2 min, max 0.7 min.
void scanMoonEvents(AppState& s);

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
// Rising, culmination and setting of a body at the site from `startHours`
// civil hours of the working date for `spanHours` (a day: 0 and 24; a night:
// 12 and 24). The Moon is computed at every sample (topocentric); the other
// bodies at the span's start, middle and end, and interpolated between. The
// working date and time come back as they were, with the time scales, the
// Moon, the body table and the comets (as the body asks) recomputed for them.
// Accuracy against astronomy-engine's searches (tests/fixtures/astro/
// bodyevents.csv, two sites): the Moon within 0.3 min, the Sun and the
// planets within 0.35 min.
SkyEvents findBodyEvents(AppState& s, const EventTarget& target, double startHours, double spanHours);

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
// The Moon's centre (moonRa, moonDec) from the shadow's axis, both seen from
// the site, in Moon radii.
double moonFromShadowAxis(const AppState& s);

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
