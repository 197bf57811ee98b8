// Two-line element sets and the SGP4/SDP4 propagator (see astro/sgp4.h for
// units, reference and accuracy). The structure follows the revised
// Spacetrack Report #3: initialisation (secular rates, drag coefficients,
// deep-space lunar-solar and resonance terms), then per time the secular
// update, the long-period periodics, Kepler's equation and the short-period
// periodics.
#include "astro/sgp4.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "astro/constants.h"

namespace {

// WGS-72 gravity, the constants the element sets are fitted with.
constexpr double MU_KM3_S2 = 398600.8;
constexpr double RE_KM = SGP4_EARTH_RADIUS_KM;
// With lengths in Earth radii and times in minutes, n = XKE / a^1.5. Every conversion between mean
// motion and semi-major axis below rests on this, so the radius and the gravity constant must
// change together.
const double XKE = 60.0 / std::sqrt(RE_KM * RE_KM * RE_KM / MU_KM3_S2);  // sqrt(GM) in er^1.5/min
constexpr double J2 = 0.001082616;
constexpr double J3 = -0.00000253881;
constexpr double J4 = -0.00000165597;
constexpr double J3OJ2 = J3 / J2;
constexpr double X2O3 = 2.0 / 3.0;
constexpr double MINUTES_PER_DAY = 1440.0;
// Earth rotation in rad/min, and the day count of 1950 January 0.0.
constexpr double RPTIM = 4.37526908801129966e-3;
// Epochs are passed to the deep-space code as days from this date, while the sidereal time takes
// the full Julian date.
constexpr double JD_1950_JAN_0 = 2433281.5;

// --- reading the two lines ----------------------------------------------------

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  // The result is a view into the caller's text, so it lives only as long as that text does.
  return s;
}

// A decimal number filling a fixed field, blanks around it allowed.
bool readNumber(std::string_view field, double& out) {
  std::string_view s = trimmed(field);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  // "-.00000084": from_chars wants a digit after the sign
  std::string buf(s);
  if (buf[0] == '-' && buf.size() > 1 && buf[1] == '.') buf.insert(1, "0");
  if (buf[0] == '.') buf.insert(0, "0");
  // strtod, not from_chars: the browser build's library has no floating-point
  // from_chars. Only plain decimals pass (no hex, inf or nan spellings).
  if (buf.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
  char* end = nullptr;
  out = std::strtod(buf.c_str(), &end);
  // The whole field must be used up: "1.2.3" stops at the second point and fails. A number too
  // large for a double becomes infinite and is refused as well.
  return end == buf.c_str() + buf.size() && std::isfinite(out);
}

// from_chars takes neither blanks nor a plus sign, so both are removed first. Anything left over
// after the digits, or a value outside the range of int, makes the read fail.
bool readInt(std::string_view field, int& out) {
  std::string_view s = trimmed(field);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// "ddddd" with a sign column before and a signed exponent after: "-11606-4"
// is -0.11606e-4.
bool readImpliedDecimal(std::string_view field8, double& out) {
  // The caller must pass all eight characters: the sign, five digits, then the exponent with its
  // own sign. parseTleLines ensures this by checking the line lengths first.
  char sign = field8[0];
  if (sign != ' ' && sign != '+' && sign != '-') return false;
  double mantissa = 0;
  for (char c : field8.substr(1, 5)) {
    // A blank among the digits counts as zero, but a blank exponent fails in readInt.
    if (c == ' ') c = '0';
    if (c < '0' || c > '9') return false;
    mantissa = mantissa * 10 + (c - '0');
  }
  int exponent = 0;
  if (!readInt(field8.substr(6, 2), exponent)) return false;
  // Five digits read as an integer need 1e-5 to restore the implied point: 11606 becomes 0.11606
  // and then 0.11606e-4.
  out = (sign == '-' ? -1.0 : 1.0) * mantissa * 1e-5 * std::pow(10.0, exponent);
  return true;
}

// Catalogue numbers of five characters; a leading letter (Alpha-5, I and O
// unused) stands for 10..33 ten-thousands.
bool readCatalogNumber(std::string_view field5, int32_t& out) {
  char c = field5[0];
  int lead = 0;
  std::string_view rest = field5;
  if (c >= 'A' && c <= 'Z' && c != 'I' && c != 'O') {
    lead = 10 + (c - 'A') - (c > 'I' ? 1 : 0) - (c > 'O' ? 1 : 0);
    rest = field5.substr(1);
  }
  int n = 0;
  if (!readInt(rest, n) || n < 0) return false;
  out = lead ? lead * 10000 + n : n;
  return true;
}

// Day 0 is the day before January 1, because the epoch's day of the year starts at 1.0. For 2000,
// y is 1999 and the sum is 1721424.5 + 729635 + 499 - 19 + 4 = 2451543.5; day 1.5 then gives
// 2451545.0, the noon of January 1.
double julianDateOfJanuary0(int year) {
  const int y = year - 1;
  return 1721424.5 + 365.0 * y + std::floor(y / 4.0) - std::floor(y / 100.0) + std::floor(y / 400.0);
}

// Greenwich mean sidereal time (IAU 1982), radians, of a UT1 Julian date.
double greenwichSiderealTime(double jdUt1) {
  const double t = (jdUt1 - 2451545.0) / 36525.0;
  double seconds = -6.2e-6 * t * t * t + 0.093104 * t * t + (876600.0 * 3600 + 8640184.812866) * t +
                   67310.54841;
  // 240 seconds of sidereal time make one degree. fmod can return a negative angle for dates
  // before the zero of the polynomial, hence the added turn.
  double g = std::fmod(seconds * DEG_TO_RAD / 240.0, TWO_PI);
  return g < 0.0 ? g + TWO_PI : g;
}

// --- deep space ---------------------------------------------------------------

// Lunar and solar terms shared by the secular and the periodic parts, worked
// out once at the epoch.
struct DeepCommon {
  double sinim, cosim, emsq;
  double s1, s2, s3, s4, s5, ss1, ss2, ss3, ss4, ss5;
  double z1, z3, z11, z13, z21, z23, z31, z33;
  double sz1, sz3, sz11, sz13, sz21, sz23, sz31, sz33;
};

// Runs the same algebra for the Sun and then the Moon. It writes the periodic coefficients and the
// two mean anomalies straight into the model, and returns what deepSpaceInit needs for the secular
// rates. The epoch elements and noUnkozai must already be set in the model.
DeepCommon deepSpaceCommon(Sgp4Model& m, double epoch1950) {
  constexpr double ZES = 0.01675, ZEL = 0.05490;
  constexpr double C1SS = 2.9864797e-6, C1L = 4.7968065e-7;
  constexpr double ZSINIS = 0.39785416, ZCOSIS = 0.91744867;
  constexpr double ZCOSGS = 0.1945905, ZSINGS = -0.98088458;
  DeepCommon d{};
  const double nm = m.noUnkozai, em = m.ecco;
  const double snodm = std::sin(m.nodeo), cnodm = std::cos(m.nodeo);
  const double sinomm = std::sin(m.argpo), cosomm = std::cos(m.argpo);
  d.sinim = std::sin(m.inclo);
  d.cosim = std::cos(m.inclo);
  d.emsq = em * em;
  const double betasq = 1.0 - d.emsq;
  const double rtemsq = std::sqrt(betasq);

  // the Moon's node and the lunar angles at the epoch
  const double day = epoch1950 + 18261.5;
  const double xnodce = std::fmod(4.5236020 - 9.2422029e-4 * day, TWO_PI);
  const double stem = std::sin(xnodce), ctem = std::cos(xnodce);
  // The Moon's inclination to the equator varies with its node on the ecliptic. The cosine stays
  // between about 0.878 and 0.949, so zsinil is at least 0.31 and can be divided by.
  const double zcosil = 0.91375164 - 0.03568096 * ctem;
  const double zsinil = std::sqrt(1.0 - zcosil * zcosil);
  const double zsinhl = 0.089683511 * stem / zsinil;
  const double zcoshl = std::sqrt(1.0 - zsinhl * zsinhl);
  const double gam = 5.8351514 + 0.0019443680 * day;
  double zx = 0.39785416 * stem / zsinil;
  const double zy = zcoshl * ctem + 0.91744867 * zsinhl * stem;
  zx = gam + std::atan2(zx, zy) - xnodce;
  const double zcosgl = std::cos(zx), zsingl = std::sin(zx);

  // pass 1 the Sun, pass 2 the Moon
  double zcosg = ZCOSGS, zsing = ZSINGS, zcosi = ZCOSIS, zsini = ZSINIS;
  // The Sun's path has its node at the equinox, so the node difference in the first pass is simply
  // the satellite's own node.
  double zcosh = cnodm, zsinh = snodm, cc = C1SS;
  const double xnoi = 1.0 / nm;
  double s6 = 0, s7 = 0, z2 = 0, z12 = 0, z22 = 0, z32 = 0;
  double ss6 = 0, ss7 = 0, sz2 = 0, sz12 = 0, sz22 = 0, sz32 = 0;
  for (int body = 0; body < 2; ++body) {
    // The a terms combine the body's orbit angles with the satellite's node and inclination, and
    // the x terms then turn them by the argument of perigee. The z terms are quadratic in both,
    // with the eccentricity as a weight.
    const double a1 = zcosg * zcosh + zsing * zcosi * zsinh;
    const double a3 = -zsing * zcosh + zcosg * zcosi * zsinh;
    const double a7 = -zcosg * zsinh + zsing * zcosi * zcosh;
    const double a8 = zsing * zsini;
    const double a9 = zsing * zsinh + zcosg * zcosi * zcosh;
    const double a10 = zcosg * zsini;
    const double a2 = d.cosim * a7 + d.sinim * a8;
    const double a4 = d.cosim * a9 + d.sinim * a10;
    const double a5 = -d.sinim * a7 + d.cosim * a8;
    const double a6 = -d.sinim * a9 + d.cosim * a10;
    const double x1 = a1 * cosomm + a2 * sinomm;
    const double x2 = a3 * cosomm + a4 * sinomm;
    const double x3 = -a1 * sinomm + a2 * cosomm;
    const double x4 = -a3 * sinomm + a4 * cosomm;
    const double x5 = a5 * sinomm, x6 = a6 * sinomm, x7 = a5 * cosomm, x8 = a6 * cosomm;
    const double emsq = d.emsq;
    const double z31 = 12.0 * x1 * x1 - 3.0 * x3 * x3;
    const double z32v = 24.0 * x1 * x2 - 6.0 * x3 * x4;
    const double z33 = 12.0 * x2 * x2 - 3.0 * x4 * x4;
    double z1 = 3.0 * (a1 * a1 + a2 * a2) + z31 * emsq;
    double z2v = 6.0 * (a1 * a3 + a2 * a4) + z32v * emsq;
    double z3 = 3.0 * (a3 * a3 + a4 * a4) + z33 * emsq;
    const double z11 = -6.0 * a1 * a5 + emsq * (-24.0 * x1 * x7 - 6.0 * x3 * x5);
    const double z12v = -6.0 * (a1 * a6 + a3 * a5) +
                        emsq * (-24.0 * (x2 * x7 + x1 * x8) - 6.0 * (x3 * x6 + x4 * x5));
    const double z13 = -6.0 * a3 * a6 + emsq * (-24.0 * x2 * x8 - 6.0 * x4 * x6);
    const double z21 = 6.0 * a2 * a5 + emsq * (24.0 * x1 * x5 - 6.0 * x3 * x7);
    const double z22v = 6.0 * (a4 * a5 + a2 * a6) +
                        emsq * (24.0 * (x2 * x5 + x1 * x6) - 6.0 * (x4 * x7 + x3 * x8));
    const double z23 = 6.0 * a4 * a6 + emsq * (24.0 * x2 * x6 - 6.0 * x4 * x8);
    // z1, z2v and z3 are doubled only after their eccentricity part has gone in, and z31 to z33
    // enter a second time here with the weight 1 - e^2. Swapping the two steps changes the result.
    z1 = z1 + z1 + betasq * z31;
    z2v = z2v + z2v + betasq * z32v;
    z3 = z3 + z3 + betasq * z33;
    const double s3 = cc * xnoi;
    // Requires an eccentricity below one, since rtemsq is sqrt(1 - e^2). For a circular orbit s1
    // is zero, and the eccentricity terms built from it vanish.
    const double s2 = -0.5 * s3 / rtemsq;
    const double s4 = s3 * rtemsq;
    const double s1 = -15.0 * em * s4;
    const double s5 = x1 * x3 + x2 * x4;
    const double s6v = x2 * x3 + x1 * x4;
    const double s7v = x2 * x4 - x1 * x3;
    // The first pass saves the solar results under the ss and sz names and then loads the lunar
    // angles for the second. The z2 and s6 kinds stay local because only the coefficients below
    // use them.
    if (body == 0) {
      d.ss1 = s1; d.ss2 = s2; d.ss3 = s3; d.ss4 = s4; d.ss5 = s5; ss6 = s6v; ss7 = s7v;
      d.sz1 = z1; sz2 = z2v; d.sz3 = z3; d.sz11 = z11; sz12 = z12v; d.sz13 = z13;
      d.sz21 = z21; sz22 = z22v; d.sz23 = z23; d.sz31 = z31; sz32 = z32v; d.sz33 = z33;
      zcosg = zcosgl; zsing = zsingl; zcosi = zcosil; zsini = zsinil;
      // Cosine and sine of the satellite's node minus the Moon's, by the subtraction formulas.
      zcosh = zcoshl * cnodm + zsinhl * snodm;
      zsinh = snodm * zcoshl - cnodm * zsinhl;
      cc = C1L;
    } else {
      d.s1 = s1; d.s2 = s2; d.s3 = s3; d.s4 = s4; d.s5 = s5; s6 = s6v; s7 = s7v;
      d.z1 = z1; z2 = z2v; d.z3 = z3; d.z11 = z11; z12 = z12v; d.z13 = z13;
      d.z21 = z21; z22 = z22v; d.z23 = z23; d.z31 = z31; z32 = z32v; d.z33 = z33;
    }
  }
  // Mean anomalies of the Moon and the Sun at the epoch. deepSpacePeriodics advances them by its
  // own rates per minute, which must match the daily ones here: 0.017201977 / 1440 = 1.19459e-5
  // for the Sun.
  m.zmol = std::fmod(4.7199672 + 0.22997150 * day - gam, TWO_PI);
  m.zmos = std::fmod(6.2565837 + 0.017201977 * day, TWO_PI);
  // solar terms
  m.se2 = 2.0 * d.ss1 * ss6;
  m.se3 = 2.0 * d.ss1 * ss7;
  m.si2 = 2.0 * d.ss2 * sz12;
  m.si3 = 2.0 * d.ss2 * (d.sz13 - d.sz11);
  m.sl2 = -2.0 * d.ss3 * sz2;
  m.sl3 = -2.0 * d.ss3 * (d.sz3 - d.sz1);
  m.sl4 = -2.0 * d.ss3 * (-21.0 - 9.0 * d.emsq) * ZES;
  m.sgh2 = 2.0 * d.ss4 * sz32;
  m.sgh3 = 2.0 * d.ss4 * (d.sz33 - d.sz31);
  m.sgh4 = -18.0 * d.ss4 * ZES;
  m.sh2 = -2.0 * d.ss2 * sz22;
  m.sh3 = -2.0 * d.ss2 * (d.sz23 - d.sz21);
  // lunar terms
  m.ee2 = 2.0 * d.s1 * s6;
  m.e3 = 2.0 * d.s1 * s7;
  m.xi2 = 2.0 * d.s2 * z12;
  m.xi3 = 2.0 * d.s2 * (d.z13 - d.z11);
  m.xl2 = -2.0 * d.s3 * z2;
  m.xl3 = -2.0 * d.s3 * (d.z3 - d.z1);
  m.xl4 = -2.0 * d.s3 * (-21.0 - 9.0 * d.emsq) * ZEL;
  m.xgh2 = 2.0 * d.s4 * z32;
  m.xgh3 = 2.0 * d.s4 * (d.z33 - d.z31);
  m.xgh4 = -18.0 * d.s4 * ZEL;
  m.xh2 = -2.0 * d.s2 * z22;
  m.xh3 = -2.0 * d.s2 * (d.z23 - d.z21);
  return d;
}

// Secular lunar-solar rates and, for 12-hour and 24-hour orbits, the
// coefficients of the geopotential resonance.
void deepSpaceInit(Sgp4Model& m, const DeepCommon& d, double xpidot) {
  constexpr double Q22 = 1.7891679e-6, Q31 = 2.1460748e-6, Q33 = 2.2123015e-7;
  constexpr double ROOT22 = 1.7891679e-6, ROOT44 = 7.3636953e-9, ROOT54 = 2.1765803e-9;
  constexpr double ROOT32 = 3.7393792e-7, ROOT52 = 1.1428639e-7;
  constexpr double ZNL = 1.5835218e-4, ZNS = 1.19459e-5;
  const double nm = m.noUnkozai, em = m.ecco, emsq = d.emsq;
  const double sinim = d.sinim, cosim = d.cosim;

  m.resonance = 0;
  // The bounds are mean motions in radians per minute. They stand for periods between 1200 and
  // 1800 minutes for class 1, and about 680 to 761 minutes for class 2, which also asks for an
  // eccentricity of at least 0.5. Other orbits skip the resonance integration.
  if (nm > 0.0034906585 && nm < 0.0052359877) m.resonance = 1;
  if (nm >= 8.26e-3 && nm <= 9.24e-3 && em >= 0.5) m.resonance = 2;

  // Within 3 degrees of the equator, direct or retrograde, the node rates are set to zero, because
  // they are divided by sin i below.
  const bool nearEquatorial = m.inclo < 5.2359877e-2 || m.inclo > PI - 5.2359877e-2;
  const double ses = d.ss1 * ZNS * d.ss5;
  const double sis = d.ss2 * ZNS * (d.sz11 + d.sz13);
  const double sls = -ZNS * d.ss3 * (d.sz1 + d.sz3 - 14.0 - 6.0 * emsq);
  const double sghs = d.ss4 * ZNS * (d.sz31 + d.sz33 - 6.0);
  double shs = nearEquatorial ? 0.0 : -ZNS * d.ss2 * (d.sz21 + d.sz23);
  if (sinim != 0.0) shs /= sinim;
  // shs has already been divided by sin i here, as the perigee rate needs the node rate itself.
  // The lunar shll is divided later, so the order of these lines matters.
  const double sgs = sghs - cosim * shs;
  m.dedt = ses + d.s1 * ZNL * d.s5;
  m.didt = sis + d.s2 * ZNL * (d.z11 + d.z13);
  m.dmdt = sls - ZNL * d.s3 * (d.z1 + d.z3 - 14.0 - 6.0 * emsq);
  const double sghl = d.s4 * ZNL * (d.z31 + d.z33 - 6.0);
  const double shll = nearEquatorial ? 0.0 : -ZNL * d.s2 * (d.z21 + d.z23);
  m.domdt = sgs + sghl;
  m.dnodt = shs;
  if (sinim != 0.0) {
    m.domdt -= cosim / sinim * shll;
    m.dnodt += shll / sinim;
  }
  if (m.resonance == 0) return;

  const double theta = std::fmod(m.gsto, TWO_PI);
  // The inverse of the semi-major axis in Earth radii, from Kepler's third law.
  const double aonv = std::pow(nm / XKE, X2O3);
  if (m.resonance == 2) {
    const double cosisq = cosim * cosim;
    const double eoc = em * emsq;
    const double g201 = -0.306 - (em - 0.64) * 0.440;
    // The eccentricity functions are piecewise polynomial fits. One group changes at 0.65, with
    // g520 changing again at 0.715, and the other group changes at 0.7. At e = 0.68, for example,
    // g211 takes its second form and g533 still its first.
    double g211, g310, g322, g410, g422, g520, g521, g532, g533;
    if (em <= 0.65) {
      g211 = 3.616 - 13.2470 * em + 16.2900 * emsq;
      g310 = -19.302 + 117.3900 * em - 228.4190 * emsq + 156.5910 * eoc;
      g322 = -18.9068 + 109.7927 * em - 214.6334 * emsq + 146.5816 * eoc;
      g410 = -41.122 + 242.6940 * em - 471.0940 * emsq + 313.9530 * eoc;
      g422 = -146.407 + 841.8800 * em - 1629.014 * emsq + 1083.4350 * eoc;
      g520 = -532.114 + 3017.977 * em - 5740.032 * emsq + 3708.2760 * eoc;
    } else {
      g211 = -72.099 + 331.819 * em - 508.738 * emsq + 266.724 * eoc;
      g310 = -346.844 + 1582.851 * em - 2415.925 * emsq + 1246.113 * eoc;
      g322 = -342.585 + 1554.908 * em - 2366.899 * emsq + 1215.972 * eoc;
      g410 = -1052.797 + 4758.686 * em - 7193.992 * emsq + 3651.957 * eoc;
      g422 = -3581.690 + 16178.110 * em - 24462.770 * emsq + 12422.520 * eoc;
      g520 = em > 0.715 ? -5149.66 + 29936.92 * em - 54087.36 * emsq + 31324.56 * eoc
                        : 1464.74 - 4664.75 * em + 3763.64 * emsq;
    }
    if (em < 0.7) {
      g533 = -919.22770 + 4988.6100 * em - 9064.7700 * emsq + 5542.21 * eoc;
      g521 = -822.71072 + 4568.6173 * em - 8491.4146 * emsq + 5337.524 * eoc;
      g532 = -853.66600 + 4690.2500 * em - 8624.7700 * emsq + 5341.4 * eoc;
    } else {
      g533 = -37995.780 + 161616.52 * em - 229838.20 * emsq + 109377.94 * eoc;
      g521 = -51752.104 + 218913.95 * em - 309468.16 * emsq + 146349.42 * eoc;
      g532 = -40023.880 + 170470.89 * em - 242699.48 * emsq + 115605.82 * eoc;
    }
    const double sini2 = sinim * sinim;
    const double f220 = 0.75 * (1.0 + 2.0 * cosim + cosisq);
    const double f221 = 1.5 * sini2;
    const double f321 = 1.875 * sinim * (1.0 - 2.0 * cosim - 3.0 * cosisq);
    const double f322 = -1.875 * sinim * (1.0 + 2.0 * cosim - 3.0 * cosisq);
    const double f441 = 35.0 * sini2 * f220;
    const double f442 = 39.3750 * sini2 * sini2;
    const double f522 = 9.84375 * sinim *
                        (sini2 * (1.0 - 2.0 * cosim - 5.0 * cosisq) +
                         0.33333333 * (-2.0 + 4.0 * cosim + 6.0 * cosisq));
    const double f523 = sinim * (4.92187512 * sini2 * (-2.0 - 4.0 * cosim + 10.0 * cosisq) +
                                 6.56250012 * (1.0 + 2.0 * cosim - 3.0 * cosisq));
    const double f542 = 29.53125 * sinim *
                        (2.0 - 8.0 * cosim + cosisq * (-12.0 + 8.0 * cosim + 10.0 * cosisq));
    const double f543 = 29.53125 * sinim *
                        (-2.0 - 8.0 * cosim + cosisq * (12.0 + 8.0 * cosim - 10.0 * cosisq));
    const double xno2 = nm * nm, ainv2 = aonv * aonv;
    double temp1 = 3.0 * xno2 * ainv2;
    double temp = temp1 * ROOT22;
    m.d2201 = temp * f220 * g201;
    m.d2211 = temp * f221 * g211;
    // temp1 gains one factor of 1/a for each higher degree, so the d coefficients must be computed
    // in this order.
    temp1 *= aonv;
    temp = temp1 * ROOT32;
    m.d3210 = temp * f321 * g310;
    m.d3222 = temp * f322 * g322;
    temp1 *= aonv;
    temp = 2.0 * temp1 * ROOT44;
    m.d4410 = temp * f441 * g410;
    m.d4422 = temp * f442 * g422;
    temp1 *= aonv;
    temp = temp1 * ROOT52;
    m.d5220 = temp * f522 * g520;
    m.d5232 = temp * f523 * g532;
    temp = 2.0 * temp1 * ROOT54;
    m.d5421 = temp * f542 * g521;
    m.d5433 = temp * f543 * g533;
    // The resonance angle of a half-day orbit, M + 2 node - 2 theta. deepSpaceSecular integrates
    // it and undoes the same sum at the end, so both places must keep the same definition.
    m.xlamo = std::fmod(m.mo + m.nodeo + m.nodeo - theta - theta, TWO_PI);
    // noUnkozai is taken out because the integrator adds the current mean motion back as xni +
    // xfact. This way the rate of the angle follows the changing mean motion.
    m.xfact = m.mdot + m.dmdt + 2.0 * (m.nodedot + m.dnodt - RPTIM) - m.noUnkozai;
  } else {
    const double g200 = 1.0 + emsq * (-2.5 + 0.8125 * emsq);
    const double g310 = 1.0 + 2.0 * emsq;
    const double g300 = 1.0 + emsq * (-6.0 + 6.60937 * emsq);
    const double f220 = 0.75 * (1.0 + cosim) * (1.0 + cosim);
    const double f311 = 0.9375 * sinim * sinim * (1.0 + 3.0 * cosim) - 0.75 * (1.0 + cosim);
    double f330 = 1.0 + cosim;
    f330 = 1.875 * f330 * f330 * f330;
    const double del1 = 3.0 * nm * nm * aonv * aonv;
    m.del2 = 2.0 * del1 * f220 * g200 * Q22;
    m.del3 = 3.0 * del1 * f330 * g300 * Q33 * aonv;
    m.del1 = del1 * f311 * g310 * Q31 * aonv;
    // For a one-day orbit the angle is M + node + perigee - theta. xpidot already holds the
    // perigee and node rates from the Earth's oblateness, so only their lunar-solar parts are
    // added to the rate.
    m.xlamo = std::fmod(m.mo + m.nodeo + m.argpo - theta, TWO_PI);
    m.xfact = m.mdot + xpidot - RPTIM + m.dmdt + m.domdt + m.dnodt - m.noUnkozai;
  }
}

// The mean elements at the requested time, before the periodics. propagateSgp4 fills them by
// position, and as all six are doubles, a changed field order would compile and silently mix them
// up.
struct MeanElements {
  double em, argpm, inclm, mm, nodem, nm;
};

// Secular lunar-solar drift and the resonance integration (Euler-Maclaurin
// steps of half a day, always restarted from the epoch, so that a
// propagation depends on nothing but its time).
void deepSpaceSecular(const Sgp4Model& m, double t, MeanElements& e) {
  constexpr double FASX2 = 0.13130908, FASX4 = 2.8843198, FASX6 = 0.37448087;
  constexpr double G22 = 5.7686396, G32 = 0.95240898, G44 = 1.8014998, G52 = 1.0508330,
                   G54 = 4.4108898;
  // STEP2 is half the square of the step, 720 * 720 / 2 = 259200, the factor of the second-order
  // term.
  constexpr double STEP = 720.0, STEP2 = 259200.0;
  const double theta = std::fmod(m.gsto + t * RPTIM, TWO_PI);
  e.em += m.dedt * t;
  e.inclm += m.didt * t;
  e.argpm += m.domdt * t;
  e.nodem += m.dnodt * t;
  e.mm += m.dmdt * t;
  // Without resonance the linear drift is all there is, and the mean motion stays as the caller
  // set it.
  if (m.resonance == 0) return;

  double atime = 0.0, xni = m.noUnkozai, xli = m.xlamo;
  const double delt = t > 0.0 ? STEP : -STEP;
  double xndt = 0, xldot = 0, xnddt = 0, ft = 0;
  // Each round works out the derivatives at atime before testing for the end, because the closing
  // partial step needs them too. A finite t takes about |t| / 720 rounds, so the cost grows with
  // the distance from the epoch.
  for (;;) {
    if (m.resonance != 2) {
      xndt = m.del1 * std::sin(xli - FASX2) + m.del2 * std::sin(2.0 * (xli - FASX4)) +
             m.del3 * std::sin(3.0 * (xli - FASX6));
      xldot = xni + m.xfact;
      xnddt = m.del1 * std::cos(xli - FASX2) + 2.0 * m.del2 * std::cos(2.0 * (xli - FASX4)) +
              3.0 * m.del3 * std::cos(3.0 * (xli - FASX6));
      // The cosine sum is a derivative with respect to the angle; multiplying by the angle's rate
      // makes it one with respect to time.
      xnddt *= xldot;
    } else {
      const double xomi = m.argpo + m.argpdot * atime;
      const double x2omi = xomi + xomi, x2li = xli + xli;
      xndt = m.d2201 * std::sin(x2omi + xli - G22) + m.d2211 * std::sin(xli - G22) +
             m.d3210 * std::sin(xomi + xli - G32) + m.d3222 * std::sin(-xomi + xli - G32) +
             m.d4410 * std::sin(x2omi + x2li - G44) + m.d4422 * std::sin(x2li - G44) +
             m.d5220 * std::sin(xomi + xli - G52) + m.d5232 * std::sin(-xomi + xli - G52) +
             m.d5421 * std::sin(xomi + x2li - G54) + m.d5433 * std::sin(-xomi + x2li - G54);
      xldot = xni + m.xfact;
      xnddt = m.d2201 * std::cos(x2omi + xli - G22) + m.d2211 * std::cos(xli - G22) +
              m.d3210 * std::cos(xomi + xli - G32) + m.d3222 * std::cos(-xomi + xli - G32) +
              m.d5220 * std::cos(xomi + xli - G52) + m.d5232 * std::cos(-xomi + xli - G52) +
              2.0 * (m.d4410 * std::cos(x2omi + x2li - G44) + m.d4422 * std::cos(x2li - G44) +
                     m.d5421 * std::cos(xomi + x2li - G54) + m.d5433 * std::cos(-xomi + x2li - G54));
      xnddt *= xldot;
    }
    // For t = 1500, atime goes 0, 720, 1440 and the loop ends with ft = 60. For t = -1000 it stops
    // at -720 with ft = -280.
    if (std::fabs(t - atime) < STEP) {
      ft = t - atime;
      break;
    }
    // Both updates use the derivatives taken at the old atime. STEP2 serves both directions, as
    // the square of the step has no sign.
    xli += xldot * delt + xndt * STEP2;
    xni += xndt * delt + xnddt * STEP2;
    atime += delt;
  }
  e.nm = xni + xndt * ft + xnddt * ft * ft * 0.5;
  const double xl = xli + xldot * ft + xndt * ft * ft * 0.5;
  // Solves the definition of the resonance angle for the mean anomaly, using the node and perigee
  // already drifted above. It replaces the mean anomaly the caller passed in.
  if (m.resonance != 1)
    e.mm = xl - 2.0 * e.nodem + 2.0 * theta;
  else
    e.mm = xl - e.nodem - e.argpm + theta;
}

// Lunar-solar long-period periodics, zero at the epoch.
void deepSpacePeriodics(const Sgp4Model& m, double t, double& ep, double& inclp, double& nodep,
                        double& argpp, double& mp) {
  constexpr double ZNS = 1.19459e-5, ZES = 0.01675, ZNL = 1.5835218e-4, ZEL = 0.05490;
  double zm = m.zmos + ZNS * t;
  // The true anomaly to first order in the body's eccentricity. f2 and f3 are then -cos(2 zf) / 4
  // and -sin(2 zf) / 4 written with products, so these terms run at twice the body's motion.
  double zf = zm + 2.0 * ZES * std::sin(zm);
  double sinzf = std::sin(zf);
  double f2 = 0.5 * sinzf * sinzf - 0.25;
  double f3 = -0.5 * sinzf * std::cos(zf);
  const double ses = m.se2 * f2 + m.se3 * f3;
  const double sis = m.si2 * f2 + m.si3 * f3;
  const double sls = m.sl2 * f2 + m.sl3 * f3 + m.sl4 * sinzf;
  const double sghs = m.sgh2 * f2 + m.sgh3 * f3 + m.sgh4 * sinzf;
  const double shs = m.sh2 * f2 + m.sh3 * f3;
  // The same variables are reused for the Moon, so the solar sums must be finished before this
  // point.
  zm = m.zmol + ZNL * t;
  zf = zm + 2.0 * ZEL * std::sin(zm);
  sinzf = std::sin(zf);
  f2 = 0.5 * sinzf * sinzf - 0.25;
  f3 = -0.5 * sinzf * std::cos(zf);
  const double sel = m.ee2 * f2 + m.e3 * f3;
  const double sil = m.xi2 * f2 + m.xi3 * f3;
  const double sll = m.xl2 * f2 + m.xl3 * f3 + m.xl4 * sinzf;
  const double sghl = m.xgh2 * f2 + m.xgh3 * f3 + m.xgh4 * sinzf;
  const double shll = m.xh2 * f2 + m.xh3 * f3;
  const double pe = ses + sel, pinc = sis + sil, pl = sls + sll;
  double pgh = sghs + sghl, ph = shs + shll;

  // The inclination is updated before its sine and cosine are taken; the choice of form and both
  // branches work with the perturbed value.
  inclp += pinc;
  ep += pe;
  const double sinip = std::sin(inclp), cosip = std::cos(inclp);
  // Lyddane's form below 0.2 rad of (perturbed) inclination, where dividing
  // by sin i would blow up.
  if (inclp >= 0.2) {
    ph /= sinip;
    pgh -= cosip * ph;
    argpp += pgh;
    nodep += ph;
    mp += pl;
  } else {
    const double sinop = std::sin(nodep), cosop = std::cos(nodep);
    // Perturbs the node through the two components sin i sin(node) and sin i cos(node), which stay
    // regular when the inclination goes to zero.
    double alfdp = sinip * sinop, betdp = sinip * cosop;
    alfdp += ph * cosop + pinc * cosip * sinop;
    betdp += -ph * sinop + pinc * cosip * cosop;
    nodep = std::fmod(nodep, TWO_PI);
    const double xls = mp + argpp + pl + pgh + (cosip - pinc * sinip) * nodep;
    const double xnoh = nodep;
    nodep = std::atan2(alfdp, betdp);
    // atan2 answers within half a turn of zero, so the node is brought back beside its earlier
    // value. With 6.2 before and -0.08 now, a full turn is added to give 6.203; otherwise the jump
    // would go into the perigee below.
    if (std::fabs(xnoh - nodep) > PI) nodep += nodep < xnoh ? TWO_PI : -TWO_PI;
    mp += pl;
    // The perigee takes up whatever keeps the sum of mean anomaly, perigee and cos i times node
    // equal to xls.
    argpp = xls - mp - cosip * nodep;
  }
}

}  // namespace

// --- element sets ---------------------------------------------------------------

int tleChecksum(std::string_view line) {
  // Digits add their value, a minus sign adds one and other characters add nothing: "1 25-" gives
  // 1 + 2 + 5 + 1 = 9. Only the first 68 columns count, since column 69 holds the checksum itself.
  int sum = 0;
  for (size_t i = 0; i < line.size() && i < 68; ++i) {
    char c = line[i];
    if (c >= '0' && c <= '9') sum += c - '0';
    else if (c == '-') sum += 1;
  }
  return sum % 10;
}

TleParse parseTleLines(std::string_view line1, std::string_view line2) {
  TleParse r;
  while (!line1.empty() && (line1.back() == '\r' || line1.back() == '\n' || line1.back() == ' '))
    line1.remove_suffix(1);
  while (!line2.empty() && (line2.back() == '\r' || line2.back() == '\n' || line2.back() == ' '))
    line2.remove_suffix(1);
  // These lengths cover every fixed column read below, so the length test must come before the
  // first substr. A first line of 64 to 68 characters is still read, but ends as a bad checksum
  // because its digit is absent.
  if (line1.size() < 64 || line2.size() < 69 || line1.substr(0, 2) != "1 " ||
      line2.substr(0, 2) != "2 ")
    return r;
  TleElements& e = r.elements;
  int year2 = 0;
  double epochDays = 0, ndot = 0, nddot = 0, incl = 0, node = 0, argp = 0, mean = 0, motion = 0;
  int32_t number2 = 0;
  // The reads stop at the first field that fails. The day of the year may run up to just under
  // 367, for the last day of a leap year.
  bool ok = readCatalogNumber(line1.substr(2, 5), e.catalogNumber) && readInt(line1.substr(18, 2), year2) &&
            year2 >= 0 && readNumber(line1.substr(20, 12), epochDays) && epochDays >= 1.0 &&
            epochDays < 367.0 && readNumber(line1.substr(33, 10), ndot) &&
            readImpliedDecimal(line1.substr(44, 8), nddot) &&
            readImpliedDecimal(line1.substr(53, 8), e.bstar) &&
            readCatalogNumber(line2.substr(2, 5), number2) && readNumber(line2.substr(8, 8), incl) &&
            readNumber(line2.substr(17, 8), node) && readNumber(line2.substr(34, 8), argp) &&
            readNumber(line2.substr(43, 8), mean) && readNumber(line2.substr(52, 11), motion);
  // eccentricity: seven digits after an implied "0."
  double ecc = 0;
  for (char c : line2.substr(26, 7)) {
    if (c == ' ') c = '0';
    if (c < '0' || c > '9') ok = false;
    ecc = ecc * 10 + (c - '0');
  }
  if (!ok || incl < 0 || incl > 180 || motion <= 0) return r;
  // Both lines carry the catalogue number; a difference means that halves of two sets have been
  // put together.
  if (number2 != e.catalogNumber) {
    r.status = TleStatus::numberMismatch;
    return r;
  }
  // Two-digit years turn over at 57: 56 is 2056 and 57 is 1957.
  const int year = year2 < 57 ? 2000 + year2 : 1900 + year2;
  e.epochJd = julianDateOfJanuary0(year) + epochDays;
  e.inclination = incl * DEG_TO_RAD;
  e.node = node * DEG_TO_RAD;
  e.eccentricity = ecc * 1e-7;
  e.argPerigee = argp * DEG_TO_RAD;
  e.meanAnomaly = mean * DEG_TO_RAD;
  // Revolutions per day become radians per minute: 15.5 gives about 0.0676.
  e.meanMotion = motion * TWO_PI / MINUTES_PER_DAY;
  const bool sum1 = line1.size() >= 69 && line1[68] - '0' == tleChecksum(line1);
  const bool sum2 = line2[68] - '0' == tleChecksum(line2);
  // The elements are already filled in when a checksum fails, so callers must look at the status
  // before using them.
  r.status = sum1 && sum2 ? TleStatus::ok : TleStatus::badChecksum;
  return r;
}

TleFile parseTleText(std::string_view text) {
  TleFile out;
  // The lines are views into the input and nothing is copied until a set is accepted, so the text
  // must outlive this function's run.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  // The name line waiting for its set. It is cleared once a numbered line has been handled, so a
  // name cannot pass to a later set.
  std::string_view name;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (trimmed(line).empty()) continue;
    if (line.size() >= 2 && line[0] == '1' && line[1] == ' ') {
      if (i + 1 < lines.size() && lines[i + 1].size() >= 2 && lines[i + 1][0] == '2' &&
          lines[i + 1][1] == ' ') {
        TleParse p = parseTleLines(line, lines[i + 1]);
        if (p.status == TleStatus::ok) {
          p.elements.name = std::string(trimmed(name));
          if (!p.elements.name.empty() && p.elements.name.substr(0, 2) == "0 ")
            p.elements.name.erase(0, 2);  // the "0 NAME" form of some sources
          out.sets.push_back(std::move(p.elements));
        } else {
          ++out.badSets;
        }
        // The second line is skipped even when the set was refused; otherwise it would be counted
        // again as a stray second line.
        ++i;
      } else {
        ++out.badSets;  // a first line without its second
      }
      name = {};
    } else if (line.size() >= 2 && line[0] == '2' && line[1] == ' ') {
      ++out.badSets;  // a second line without its first
      name = {};
    } else {
      if (!name.empty()) ++out.badSets;  // two name lines in a row: a set lost its lines
      name = line;
    }
  }
  // A name still waiting at the end of the text has no set and counts as a bad one.
  if (!name.empty()) ++out.badSets;
  return out;
}

// --- the model ------------------------------------------------------------------

Sgp4Model initSgp4(const TleElements& el) {
  Sgp4Model m;
  m.elements = el;
  m.ecco = el.eccentricity;
  m.inclo = el.inclination;
  m.nodeo = el.node;
  m.argpo = el.argPerigee;
  m.mo = el.meanAnomaly;
  const double epoch1950 = el.epochJd - JD_1950_JAN_0;
  const double bstar = el.bstar;

  // Kozai to Brouwer mean motion
  const double eccsq = m.ecco * m.ecco;
  const double omeosq = 1.0 - eccsq;
  const double rteosq = std::sqrt(omeosq);
  const double cosio = std::cos(m.inclo), sinio = std::sin(m.inclo);
  const double cosio2 = cosio * cosio;
  // The mean motion of the set gives a first semi-major axis. One series correction for the
  // oblateness refines it, and the corrected mean motion is used from here on.
  const double ak = std::pow(XKE / el.meanMotion, X2O3);
  const double d1 = 0.75 * J2 * (3.0 * cosio2 - 1.0) / (rteosq * omeosq);
  double del = d1 / (ak * ak);
  const double adel = ak * (1.0 - del * del - del * (1.0 / 3.0 + 134.0 * del * del / 81.0));
  del = d1 / (adel * adel);
  m.noUnkozai = el.meanMotion / (1.0 + del);
  const double ao = std::pow(XKE / m.noUnkozai, X2O3);
  const double po = ao * omeosq;
  const double con42 = 1.0 - 5.0 * cosio2;
  m.con41 = -con42 - cosio2 - cosio2;
  const double posq = po * po;
  const double rp = ao * (1.0 - m.ecco);
  m.gsto = greenwichSiderealTime(epoch1950 + JD_1950_JAN_0);

  // atmosphere: the density parameter s and (q0 - s)^4, lowered for low perigees
  const double ss = 78.0 / RE_KM + 1.0;
  const double qzms2ttemp = (120.0 - 78.0) / RE_KM;
  const double qzms2t = qzms2ttemp * qzms2ttemp * qzms2ttemp * qzms2ttemp;
  // With a perigee under 220 km the higher drag terms are left out, here and in the propagation.
  m.simple = rp < 220.0 / RE_KM + 1.0;
  double sfour = ss, qzms24 = qzms2t;
  const double perigee = (rp - 1.0) * RE_KM;
  if (perigee < 156.0) {
    // sfour is in kilometres until it is scaled below, and q needs it in that form. The pieces
    // join without a jump: a perigee of 156 km gives the normal 78 km, and 98 km gives 20 km,
    // which also holds for anything lower.
    sfour = perigee < 98.0 ? 20.0 : perigee - 78.0;
    const double q = (120.0 - sfour) / RE_KM;
    qzms24 = q * q * q * q;
    sfour = sfour / RE_KM + 1.0;
  }
  const double pinvsq = 1.0 / posq;
  const double tsi = 1.0 / (ao - sfour);
  m.eta = ao * m.ecco * tsi;
  const double etasq = m.eta * m.eta;
  const double eeta = m.ecco * m.eta;
  const double psisq = std::fabs(1.0 - etasq);
  const double coef = qzms24 * std::pow(tsi, 4.0);
  const double coef1 = coef / std::pow(psisq, 3.5);
  const double cc2 = coef1 * m.noUnkozai *
                     (ao * (1.0 + 1.5 * etasq + eeta * (4.0 + etasq)) +
                      0.375 * J2 * tsi / psisq * m.con41 * (8.0 + 3.0 * etasq * (8.0 + etasq)));
  m.cc1 = bstar * cc2;
  const double cc3 =
      m.ecco > 1.0e-4 ? -2.0 * coef * tsi * J3OJ2 * m.noUnkozai * sinio / m.ecco : 0.0;
  m.x1mth2 = 1.0 - cosio2;
  m.cc4 = 2.0 * m.noUnkozai * coef1 * ao * omeosq *
          (m.eta * (2.0 + 0.5 * etasq) + m.ecco * (0.5 + 2.0 * etasq) -
           J2 * tsi / (ao * psisq) *
               (-3.0 * m.con41 * (1.0 - 2.0 * eeta + etasq * (1.5 - 0.5 * eeta)) +
                0.75 * m.x1mth2 * (2.0 * etasq - eeta * (1.0 + etasq)) * std::cos(2.0 * m.argpo)));
  m.cc5 = 2.0 * coef1 * ao * omeosq * (1.0 + 2.75 * (etasq + eeta) + eeta * etasq);

  // secular rates of the mean anomaly, perigee and node (J2, J4)
  const double cosio4 = cosio2 * cosio2;
  const double temp1 = 1.5 * J2 * pinvsq * m.noUnkozai;
  const double temp2 = 0.5 * temp1 * J2 * pinvsq;
  const double temp3 = -0.46875 * J4 * pinvsq * pinvsq * m.noUnkozai;
  m.mdot = m.noUnkozai + 0.5 * temp1 * rteosq * m.con41 +
           0.0625 * temp2 * rteosq * (13.0 - 78.0 * cosio2 + 137.0 * cosio4);
  m.argpdot = -0.5 * temp1 * con42 + 0.0625 * temp2 * (7.0 - 114.0 * cosio2 + 395.0 * cosio4) +
              temp3 * (3.0 - 36.0 * cosio2 + 49.0 * cosio4);
  const double xhdot1 = -temp1 * cosio;
  m.nodedot = xhdot1 + (0.5 * temp2 * (4.0 - 19.0 * cosio2) + 2.0 * temp3 * (3.0 - 7.0 * cosio2)) * cosio;
  const double xpidot = m.argpdot + m.nodedot;
  m.omgcof = bstar * cc3 * std::cos(m.argpo);
  m.xmcof = m.ecco > 1.0e-4 ? -X2O3 * coef * bstar / eeta : 0.0;
  m.nodecf = 3.5 * omeosq * xhdot1 * m.cc1;
  m.t2cof = 1.5 * m.cc1;
  // guard the division at an inclination of 180 degrees
  const double onePlusCos = std::fabs(cosio + 1.0) > 1.5e-12 ? 1.0 + cosio : 1.5e-12;
  m.xlcof = -0.25 * J3OJ2 * sinio * (3.0 + 5.0 * cosio) / onePlusCos;
  m.aycof = -0.5 * J3OJ2 * sinio;
  const double delmotemp = 1.0 + m.eta * std::cos(m.mo);
  // The epoch values of the two drag corrections that depend on the anomaly. propagateSgp4
  // subtracts them, so both corrections are zero at t = 0.
  m.delmo = delmotemp * delmotemp * delmotemp;
  m.sinmao = std::sin(m.mo);
  m.x7thm1 = 7.0 * cosio2 - 1.0;

  // Periods of 225 minutes or more get the lunar-solar terms. They also take the simple drag form,
  // so the d2 to t5cof group is not computed for them.
  if (TWO_PI / m.noUnkozai >= 225.0) {
    m.deepSpace = true;
    m.simple = true;
    const DeepCommon d = deepSpaceCommon(m, epoch1950);
    deepSpaceInit(m, d, xpidot);
  }
  if (!m.simple) {
    const double cc1sq = m.cc1 * m.cc1;
    m.d2 = 4.0 * ao * tsi * cc1sq;
    const double temp = m.d2 * tsi * m.cc1 / 3.0;
    m.d3 = (17.0 * ao + sfour) * temp;
    m.d4 = 0.5 * temp * ao * tsi * (221.0 * ao + 31.0 * sfour) * m.cc1;
    m.t3cof = m.d2 + 2.0 * cc1sq;
    m.t4cof = 0.25 * (3.0 * m.d3 + m.cc1 * (12.0 * m.d2 + 10.0 * cc1sq));
    m.t5cof = 0.2 * (3.0 * m.d4 + 12.0 * m.cc1 * m.d3 + 6.0 * m.d2 * m.d2 +
                     15.0 * cc1sq * (2.0 * m.d2 + cc1sq));
  }
  return m;
}

// Works from the epoch on every call and changes nothing in the model, so times may come in any
// order and may be negative. An error return before the orientation step leaves the position and
// velocity unset by this function.
Sgp4State propagateSgp4(const Sgp4Model& m, double t) {
  Sgp4State out;
  const double bstar = m.elements.bstar;
  // secular gravity and drag
  const double xmdf = m.mo + m.mdot * t;
  const double argpdf = m.argpo + m.argpdot * t;
  const double nodedf = m.nodeo + m.nodedot * t;
  const double t2 = t * t;
  MeanElements e{m.ecco, argpdf, m.inclo, xmdf, nodedf + m.nodecf * t2, m.noUnkozai};
  // Drag acts through three factors: tempa scales the semi-major axis by its square, tempe lowers
  // the eccentricity and templ advances the mean anomaly.
  double tempa = 1.0 - m.cc1 * t;
  double tempe = bstar * m.cc4 * t;
  double templ = m.t2cof * t2;
  if (!m.simple) {
    const double delomg = m.omgcof * t;
    const double delmtemp = 1.0 + m.eta * std::cos(xmdf);
    const double delm = m.xmcof * (delmtemp * delmtemp * delmtemp - m.delmo);
    const double temp = delomg + delm;
    e.mm = xmdf + temp;
    // What the mean anomaly gains the perigee loses, so their sum is unchanged by this correction.
    e.argpm = argpdf - temp;
    const double t3 = t2 * t, t4 = t3 * t;
    tempa -= m.d2 * t2 + m.d3 * t3 + m.d4 * t4;
    tempe += bstar * m.cc5 * (std::sin(e.mm) - m.sinmao);
    templ += m.t3cof * t3 + t4 * (m.t4cof + t * m.t5cof);
  }
  if (m.deepSpace) deepSpaceSecular(m, t, e);
  // Written as a negated comparison so that a NaN is refused too; the eccentricity test below is
  // built the same way.
  if (!(e.nm > 0.0)) {
    out.status = Sgp4Status::meanMotionNotPositive;
    return out;
  }
  const double am = std::pow(XKE / e.nm, X2O3) * tempa * tempa;
  // The mean motion is recomputed from the axis after drag, to keep the two consistent.
  const double nm = XKE / std::pow(am, 1.5);
  double em = e.em - tempe;
  if (!(em < 1.0 && em >= -0.001)) {
    out.status = Sgp4Status::eccentricityOutOfRange;
    return out;
  }
  // Small negative values down to -0.001 are accepted and raised to this floor together with the
  // very small ones.
  if (em < 1.0e-6) em = 1.0e-6;
  double mm = e.mm + m.noUnkozai * templ;
  double nodem = std::fmod(e.nodem, TWO_PI);
  double argpm = std::fmod(e.argpm, TWO_PI);
  const double xlm = std::fmod(mm + argpm + nodem, TWO_PI);
  // The anomaly is rebuilt from the reduced sum, so that the three angles still add up to the same
  // longitude, give or take whole turns.
  mm = std::fmod(xlm - argpm - nodem, TWO_PI);

  // long-period periodics
  double ep = em, xincp = e.inclm, argpp = argpm, nodep = nodem, mp = mm;
  double sinip = std::sin(xincp), cosip = std::cos(xincp);
  double aycof = m.aycof, xlcof = m.xlcof, con41 = m.con41, x1mth2 = m.x1mth2, x7thm1 = m.x7thm1;
  if (m.deepSpace) {
    deepSpacePeriodics(m, t, ep, xincp, nodep, argpp, mp);
    // A negative inclination describes the same plane with the node on the other side: -0.01
    // becomes 0.01, the node gains half a turn and the perigee gives it back.
    if (xincp < 0.0) {
      xincp = -xincp;
      nodep += PI;
      argpp -= PI;
    }
    if (ep < 0.0 || ep > 1.0) {
      out.status = Sgp4Status::perturbedEccentricityOutOfRange;
      return out;
    }
    sinip = std::sin(xincp);
    cosip = std::cos(xincp);
    // These depend on the inclination, which the lunar-solar terms have just changed, so the epoch
    // values in the model no longer fit. Near-Earth orbits keep the stored ones.
    aycof = -0.5 * J3OJ2 * sinip;
    const double onePlusCos = std::fabs(cosip + 1.0) > 1.5e-12 ? 1.0 + cosip : 1.5e-12;
    xlcof = -0.25 * J3OJ2 * sinip * (3.0 + 5.0 * cosip) / onePlusCos;
    const double cosisq = cosip * cosip;
    con41 = 3.0 * cosisq - 1.0;
    x1mth2 = 1.0 - cosisq;
    x7thm1 = 7.0 * cosisq - 1.0;
  }
  // The eccentricity and perigee are carried as e cos w and e sin w, which stay well defined when
  // the orbit is nearly circular and the perigee itself is not.
  const double axnl = ep * std::cos(argpp);
  double temp = 1.0 / (am * (1.0 - ep * ep));
  const double aynl = ep * std::sin(argpp) + temp * aycof;
  const double xl = mp + argpp + nodep + temp * xlcof * axnl;

  // Kepler's equation in the modified form, at most ten Newton steps
  const double u = std::fmod(xl - nodep, TWO_PI);
  // The large start value only makes the first round run. Steps are cut to 0.95 rad, which stops
  // wild jumps at high eccentricity. The saved sine and cosine belong to the angle before its last
  // step, a change under 1e-12 once converged.
  double eo1 = u, tem5 = 9999.9, sineo1 = 0, coseo1 = 0;
  for (int k = 0; std::fabs(tem5) >= 1.0e-12 && k < 10; ++k) {
    sineo1 = std::sin(eo1);
    coseo1 = std::cos(eo1);
    tem5 = 1.0 - coseo1 * axnl - sineo1 * aynl;
    tem5 = (u - aynl * coseo1 + axnl * sineo1 - eo1) / tem5;
    if (std::fabs(tem5) >= 0.95) tem5 = tem5 > 0.0 ? 0.95 : -0.95;
    eo1 += tem5;
  }

  // short-period periodics
  const double ecose = axnl * coseo1 + aynl * sineo1;
  const double esine = axnl * sineo1 - aynl * coseo1;
  const double el2 = axnl * axnl + aynl * aynl;
  // The long-period terms can push el2 above one although ep passed its test, so the sign is
  // checked before the square roots below.
  const double pl = am * (1.0 - el2);
  if (pl < 0.0) {
    out.status = Sgp4Status::semilatusRectumNegative;
    return out;
  }
  const double rl = am * (1.0 - ecose);
  const double rdotl = std::sqrt(am) * esine / rl;
  const double rvdotl = std::sqrt(pl) / rl;
  const double betal = std::sqrt(1.0 - el2);
  temp = esine / (1.0 + betal);
  const double sinu = am / rl * (sineo1 - aynl - axnl * temp);
  const double cosu = am / rl * (coseo1 - axnl + aynl * temp);
  double su = std::atan2(sinu, cosu);
  // The double-angle terms are taken from u before its own correction, and each short-period term
  // uses them.
  const double sin2u = (cosu + cosu) * sinu;
  const double cos2u = 1.0 - 2.0 * sinu * sinu;
  temp = 1.0 / pl;
  const double temp1 = 0.5 * J2 * temp;
  const double temp2 = temp1 * temp;
  // Distance from the Earth's centre in Earth radii, with the oblateness correction; a value below
  // one is reported as decay at the end.
  const double mrt = rl * (1.0 - 1.5 * temp2 * betal * con41) + 0.5 * temp1 * x1mth2 * cos2u;
  su -= 0.25 * temp2 * x7thm1 * sin2u;
  const double xnode = nodep + 1.5 * temp2 * cosip * sin2u;
  const double xinc = xincp + 1.5 * temp2 * cosip * sinip * cos2u;
  const double mvt = rdotl - nm * temp1 * x1mth2 * sin2u / XKE;
  const double rvdot = rvdotl + nm * temp1 * (x1mth2 * cos2u + 1.5 * con41) / XKE;

  // orientation vectors
  const double sinsu = std::sin(su), cossu = std::cos(su);
  const double snod = std::sin(xnode), cnod = std::cos(xnode);
  const double sini = std::sin(xinc), cosi = std::cos(xinc);
  // u points from the centre to the satellite and v is perpendicular to it in the orbit plane,
  // along the motion. Position needs only u, while velocity combines the radial rate along u with
  // the transverse rate along v.
  const double xmx = -snod * cosi, xmy = cnod * cosi;
  const double ux = xmx * sinsu + cnod * cossu;
  const double uy = xmy * sinsu + snod * cossu;
  const double uz = sini * sinsu;
  const double vx = xmx * cossu - cnod * sinsu;
  const double vy = xmy * cossu - snod * sinsu;
  const double vz = sini * cossu;
  // Speeds so far are in units of XKE Earth radii per minute, so this factor is the circular speed
  // at one Earth radius, about 7.9 km/s.
  const double kmPerSec = RE_KM * XKE / 60.0;
  out.position[0] = mrt * ux * RE_KM;
  out.position[1] = mrt * uy * RE_KM;
  out.position[2] = mrt * uz * RE_KM;
  out.velocity[0] = (mvt * ux + rvdot * vx) * kmPerSec;
  out.velocity[1] = (mvt * uy + rvdot * vy) * kmPerSec;
  out.velocity[2] = (mvt * uz + rvdot * vz) * kmPerSec;
  // the position is still returned: the decay is reported, not hidden
  if (mrt < 1.0) out.status = Sgp4Status::decayed;
  return out;
}
