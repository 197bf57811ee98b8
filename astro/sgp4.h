// Artificial satellites: two-line element sets and the SGP4/SDP4 propagator.
//
// Units: the elements in radians and radians per minute, times in minutes from
// the element set's epoch, positions in km and velocities in km/s in the TEME
// frame (true equator, mean equinox of the epoch of date). The model and its
// constants are those of Spacetrack Report #3 as revised by Vallado, Crawford,
// Hujsak and Kelso (AIAA 2006-6753), WGS-72 gravity, "improved" mode.
// Accuracy: reproduces the revised report's verification output (the file
// pair SGP4-VER.TLE / tcppver.out) within 1 m (tests/astro_sgp4_test.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TleElements {
  std::string name;          // the name line above the two lines, trimmed; may be empty
  int32_t catalogNumber = 0; // NORAD number (Alpha-5 letters decoded)
  double epochJd = 0.0;      // epoch, Julian date (UTC)
  double bstar = 0.0;        // drag term, 1/earth radii
  double inclination = 0.0;  // rad
  double node = 0.0;         // right ascension of the ascending node, rad
  double eccentricity = 0.0;
  double argPerigee = 0.0;   // rad
  double meanAnomaly = 0.0;  // rad
  double meanMotion = 0.0;   // Kozai mean motion, rad/min
};

enum class TleStatus {
  ok,
  badFormat,        // a field is missing, misplaced or not a number
  badChecksum,      // the fields read, but a line's modulo-10 checksum is wrong
  numberMismatch,   // the two lines name different satellites
};

struct TleParse {
  TleStatus status = TleStatus::badFormat;
  TleElements elements;  // filled for ok and badChecksum
};

// Reads one element set from its two lines (69 columns each; anything after
// column 69 is ignored). The checksum is checked but the fields are read
// even when it fails, so that a caller may decide.
TleParse parseTleLines(std::string_view line1, std::string_view line2);

// The modulo-10 checksum of a line's first 68 columns (digits count their
// value, '-' counts 1).
int tleChecksum(std::string_view line);

// A whole file of element sets, with or without name lines ("CelesTrak"
// three-line form or bare two-line form). Sets that fail any check are
// skipped and counted.
struct TleFile {
  std::vector<TleElements> sets;
  int32_t badSets = 0;
};
TleFile parseTleText(std::string_view text);

enum class Sgp4Status {
  ok,
  eccentricityOutOfRange,       // mean eccentricity left [0, 1)
  meanMotionNotPositive,
  perturbedEccentricityOutOfRange,
  semilatusRectumNegative,
  decayed,                      // the orbit radius fell below the Earth's
};

// The initialised model of one element set: every quantity that does not
// depend on time. Plain data; propagation never changes it.
struct Sgp4Model {
  TleElements elements;
  bool deepSpace = false;  // period of 225 min or more
  bool simple = false;     // perigee below 220 km: truncated drag terms
  int resonance = 0;       // 0 none, 1 one-day, 2 half-day
  // epoch-fixed elements (deep-space long-period terms applied at epoch)
  double ecco = 0, inclo = 0, nodeo = 0, argpo = 0, mo = 0;
  double noUnkozai = 0, gsto = 0;
  // near-Earth secular and drag coefficients
  double aycof = 0, con41 = 0, cc1 = 0, cc4 = 0, cc5 = 0, d2 = 0, d3 = 0, d4 = 0, delmo = 0,
         eta = 0, argpdot = 0, omgcof = 0, sinmao = 0, t2cof = 0, t3cof = 0, t4cof = 0,
         t5cof = 0, x1mth2 = 0, x7thm1 = 0, mdot = 0, nodedot = 0, xlcof = 0, xmcof = 0,
         nodecf = 0;
  // deep-space coefficients
  double d2201 = 0, d2211 = 0, d3210 = 0, d3222 = 0, d4410 = 0, d4422 = 0, d5220 = 0, d5232 = 0,
         d5421 = 0, d5433 = 0, dedt = 0, del1 = 0, del2 = 0, del3 = 0, didt = 0, dmdt = 0,
         dnodt = 0, domdt = 0, e3 = 0, ee2 = 0, peo = 0, pgho = 0, pho = 0, pinco = 0, plo = 0,
         se2 = 0, se3 = 0, sgh2 = 0, sgh3 = 0, sgh4 = 0, sh2 = 0, sh3 = 0, si2 = 0, si3 = 0,
         sl2 = 0, sl3 = 0, sl4 = 0, xfact = 0, xgh2 = 0, xgh3 = 0, xgh4 = 0, xh2 = 0, xh3 = 0,
         xi2 = 0, xi3 = 0, xl2 = 0, xl3 = 0, xl4 = 0, xlamo = 0, zmol = 0, zmos = 0;
};

struct Sgp4State {
  Sgp4Status status = Sgp4Status::ok;
  double position[3] = {0, 0, 0};  // km, TEME
  double velocity[3] = {0, 0, 0};  // km/s, TEME
};

Sgp4Model initSgp4(const TleElements& elements);
Sgp4State propagateSgp4(const Sgp4Model& model, double minutesSinceEpoch);

// The WGS-72 equatorial radius the model works in, km.
constexpr double SGP4_EARTH_RADIUS_KM = 6378.135;
