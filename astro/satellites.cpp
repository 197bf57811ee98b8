// Satellites as seen from a site (see astro/satellites.h).
#include "astro/satellites.h"

#include <algorithm>
#include <cmath>

#include "astro/constants.h"

namespace {

constexpr double WGS84_A_KM = 6378.137;
constexpr double WGS84_F = 1.0 / 298.257223563;
// The squared eccentricity follows from the flattening as f(2 - f), about 0.00669. siteVector and
// heightAboveEllipsoidKm both use it, so they agree on where height zero lies.
constexpr double WGS84_E2 = WGS84_F * (2.0 - WGS84_F);
constexpr double EARTH_RADIUS_SHADOW_KM = 6378.137;  // the shadow cylinder's radius
// Earth's rotation rate for the observer's velocity, rad/s
constexpr double EARTH_ROTATION_RAD_S = 7.29211514670698e-5;
constexpr double JD_J2000 = 2451545.0;

double wrap(double a) {
  // fmod keeps the sign of its first argument, so a negative remainder needs one more turn: -0.5
  // becomes about 5.783.
  a = std::fmod(a, TWO_PI);
  return a < 0 ? a + TWO_PI : a;
}

// The observer in the Earth-fixed frame, km.
void siteVector(const GeodeticSite& site, double out[3]) {
  const double s = std::sin(site.latitude), c = std::cos(site.latitude);
  // n is the distance along the surface normal from the ellipsoid to the polar axis. The height is
  // added along that normal, and z takes n(1 - e2) because the normal meets the axis away from the
  // centre.
  const double n = WGS84_A_KM / std::sqrt(1.0 - WGS84_E2 * s * s);
  out[0] = (n + site.heightKm) * c * std::cos(site.longitude);
  out[1] = (n + site.heightKm) * c * std::sin(site.longitude);
  out[2] = (n * (1.0 - WGS84_E2) + site.heightKm) * s;
}

}  // namespace

double meanSiderealTime(double jdUt) {
  const double t = (jdUt - JD_J2000) / 36525.0;
  // 24110.54841 s at 0h plus the day's rotation, with the time of day in the
  // same polynomial (seconds of sidereal time)
  const double seconds = 67310.54841 + (876600.0 * 3600.0 + 8640184.812866) * t +
                         0.093104 * t * t - 6.2e-6 * t * t * t;
  return wrap(std::fmod(seconds, 86400.0) / 86400.0 * TWO_PI);
}

SatelliteLook lookFromSite(const Sgp4State& st, const GeodeticSite& site, double gmst) {
  const double cg = std::cos(gmst), sg = std::sin(gmst);
  // TEME -> Earth-fixed (pseudo), position and velocity (the frame turns)
  const double* r = st.position;
  const double* v = st.velocity;
  const double rf[3] = {cg * r[0] + sg * r[1], -sg * r[0] + cg * r[1], r[2]};
  // The velocity relative to the turning ground needs minus omega cross r, written with the
  // already turned rf. Without it the range rate would ignore the observer's own motion.
  const double vf[3] = {cg * v[0] + sg * v[1] + EARTH_ROTATION_RAD_S * rf[1],
                        -sg * v[0] + cg * v[1] - EARTH_ROTATION_RAD_S * rf[0], v[2]};
  double o[3];
  siteVector(site, o);
  const double d[3] = {rf[0] - o[0], rf[1] - o[1], rf[2] - o[2]};
  const double range = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const double sl = std::sin(site.latitude), cl = std::cos(site.latitude);
  const double so = std::sin(site.longitude), co = std::cos(site.longitude);
  const double south = sl * co * d[0] + sl * so * d[1] - cl * d[2];
  const double east = -so * d[0] + co * d[1];
  const double up = cl * co * d[0] + cl * so * d[1] + sl * d[2];
  SatelliteLook look;
  look.rangeKm = range;
  look.altitude = range > 0 ? std::asin(std::clamp(up / range, -1.0, 1.0)) : HALF_PI;
  // West is minus east, so a satellite due west gives atan2(+, 0) = pi/2 and one due north gives
  // pi, which is the south-westward count of the header.
  look.azimuth = wrap(std::atan2(-east, south));
  look.rangeRateKmS = range > 0 ? (d[0] * vf[0] + d[1] * vf[1] + d[2] * vf[2]) / range : 0.0;
  // the same direction on the equator of date: turn back by the sidereal time
  const double dx = cg * d[0] - sg * d[1], dy = sg * d[0] + cg * d[1];
  look.raOfDate = wrap(std::atan2(dy, dx));
  look.decOfDate = range > 0 ? std::asin(std::clamp(d[2] / range, -1.0, 1.0)) : 0.0;
  return look;
}

// The longitude is the mean longitude plus two terms of the equation of the centre. At n = 0 it is
// 280.460 - 0.083 - 0.002 = about 280.38 degrees, a declination near -23 degrees. The squares of
// the three outputs sum to one, which inEarthShadow and the asin in sampleAt rely on.
void sunDirectionOfDate(double jdUt, double out[3]) {
  // mean longitude, mean anomaly, ecliptic longitude, obliquity (degrees)
  const double n = jdUt - JD_J2000;
  const double l = 280.460 + 0.9856474 * n;
  const double g = (357.528 + 0.9856003 * n) * DEG_TO_RAD;
  const double lambda = (l + 1.915 * std::sin(g) + 0.020 * std::sin(2 * g)) * DEG_TO_RAD;
  const double eps = (23.439 - 0.0000004 * n) * DEG_TO_RAD;
  out[0] = std::cos(lambda);
  out[1] = std::cos(eps) * std::sin(lambda);
  out[2] = std::sin(eps) * std::sin(lambda);
}

// Splits the position into a part along the Sun's direction and a part across it; s must be a unit
// vector. With s = (1, 0, 0), the point (-7000, 1000, 0) is dark, being 1000 km off the axis,
// while (-7000, 6500, 0) is lit.
bool inEarthShadow(const double p[3], const double s[3]) {
  const double along = p[0] * s[0] + p[1] * s[1] + p[2] * s[2];
  if (along >= 0) return false;  // on the day side
  const double q[3] = {p[0] - along * s[0], p[1] - along * s[1], p[2] - along * s[2]};
  return q[0] * q[0] + q[1] * q[1] + q[2] * q[2] < EARTH_RADIUS_SHADOW_KM * EARTH_RADIUS_SHADOW_KM;
}

double heightAboveEllipsoidKm(const double p[3]) {
  const double rxy = std::hypot(p[0], p[1]);
  double lat = std::atan2(p[2], rxy);
  double h = 0;
  // Height and latitude depend on each other, so they are refined in turn, starting from the
  // geocentric latitude. Near the poles rxy / cos(lat) degenerates, and the height is taken along
  // the axis instead.
  for (int i = 0; i < 5; ++i) {
    const double s = std::sin(lat);
    const double n = WGS84_A_KM / std::sqrt(1.0 - WGS84_E2 * s * s);
    h = std::fabs(std::cos(lat)) > 1e-9 ? rxy / std::cos(lat) - n : std::fabs(p[2]) - n * (1 - WGS84_E2);
    lat = std::atan2(p[2], rxy * (1.0 - WGS84_E2 * n / (n + h)));
  }
  return h;
}

namespace {

// The defaults describe a failed propagation: not ok, at the nadir and unlit, so it cannot count
// as above the horizon in refineCrossing.
struct Sample {
  bool ok = false;
  double altitude = -HALF_PI;
  double azimuth = 0;
  bool sunlit = false;
  double sunAltitude = 0;
};

Sample sampleAt(const Sgp4Model& model, const GeodeticSite& site, double jd) {
  Sample out;
  const Sgp4State st = propagateSgp4(model, (jd - model.elements.epochJd) * 1440.0);
  // Any status but ok counts as no position, and that includes a decayed orbit whose coordinates
  // propagateSgp4 still fills in.
  if (st.status != Sgp4Status::ok) return out;
  const double gmst = meanSiderealTime(jd);
  const SatelliteLook look = lookFromSite(st, site, gmst);
  double sun[3];
  sunDirectionOfDate(jd, sun);
  out.ok = true;
  out.altitude = look.altitude;
  out.azimuth = look.azimuth;
  out.sunlit = !inEarthShadow(st.position, sun);
  // the Sun's altitude at the site: its hour angle from the local sidereal time
  const double ra = std::atan2(sun[1], sun[0]), dec = std::asin(sun[2]);
  // The hour angle is left unreduced because only its cosine is used.
  const double h = gmst + site.longitude - ra;
  out.sunAltitude = std::asin(std::sin(site.latitude) * std::sin(dec) +
                              std::cos(site.latitude) * std::cos(dec) * std::cos(h));
  return out;
}

// The instant, within a step, at which the altitude crosses zero.
double refineCrossing(const Sgp4Model& m, const GeodeticSite& site, double below, double above) {
  // The bounds are named by altitude and not by time: for a setting, below is the later one. A
  // 30-second step is halved six times, to 0.47 s, before the loop stops.
  for (int i = 0; i < 20 && std::fabs(above - below) * 86400.0 > 0.5; ++i) {
    const double mid = 0.5 * (below + above);
    if (sampleAt(m, site, mid).altitude > 0) above = mid;
    else below = mid;
  }
  return 0.5 * (below + above);
}

}  // namespace

std::vector<SatellitePass> findPasses(const Sgp4Model& model, const GeodeticSite& site,
                                      double startJd, double days) {
  std::vector<SatellitePass> passes;
  const double step = 30.0 / 86400.0;
  const int steps = int(days / step) + 1;
  Sample prev = sampleAt(model, site, startJd);
  bool inPass = prev.ok && prev.altitude > 0;
  SatellitePass cur;
  if (inPass) {
    cur.riseJd = startJd;
    cur.maxAltitude = prev.altitude;
    cur.culminationJd = startJd;
    cur.culminationAzimuth = prev.azimuth;
  }
  auto considerVisibility = [&](const Sample& s) {
    if (s.altitude > 10 * DEG_TO_RAD && s.sunlit && s.sunAltitude < -6 * DEG_TO_RAD) cur.visible = true;
  };
  if (inPass) considerVisibility(prev);
  double prevJd = startJd;
  for (int i = 1; i <= steps + 240; ++i) {  // let the last pass end (up to two hours)
    const double jd = startJd + i * step;
    const Sample s = sampleAt(model, site, jd);
    if (!s.ok) break;  // the elements no longer give a position
    if (!inPass && s.altitude > 0) {
      // Past the requested span the loop runs on only to finish a pass already under way, so a new
      // rise ends the search.
      if (i > steps) break;
      inPass = true;
      cur = SatellitePass{};
      cur.riseJd = refineCrossing(model, site, prevJd, jd);
      cur.maxAltitude = s.altitude;
      cur.culminationJd = jd;
      cur.culminationAzimuth = s.azimuth;
    } else if (inPass && s.altitude <= 0) {
      cur.setJd = refineCrossing(model, site, jd, prevJd);
      // the highest point: golden-section search around the best grid point
      double a = std::max(cur.riseJd, cur.culminationJd - step);
      double b = std::min(cur.setJd, cur.culminationJd + step);
      for (int k = 0; k < 30 && (b - a) * 86400.0 > 0.5; ++k) {
        const double m1 = b - 0.618034 * (b - a), m2 = a + 0.618034 * (b - a);
        if (sampleAt(model, site, m1).altitude < sampleAt(model, site, m2).altitude) a = m1;
        else b = m2;
      }
      const Sample top = sampleAt(model, site, 0.5 * (a + b));
      // The refined point replaces the grid sample only when it is higher, so the refinement
      // cannot lower the recorded maximum.
      if (top.altitude > cur.maxAltitude) {
        cur.maxAltitude = top.altitude;
        cur.culminationJd = 0.5 * (a + b);
        cur.culminationAzimuth = top.azimuth;
      }
      considerVisibility(top);
      passes.push_back(cur);
      inPass = false;
    } else if (inPass) {
      considerVisibility(s);
      if (s.altitude > cur.maxAltitude) {
        cur.maxAltitude = s.altitude;
        cur.culminationJd = jd;
        cur.culminationAzimuth = s.azimuth;
      }
    }
    prevJd = jd;
  }
  return passes;
}
