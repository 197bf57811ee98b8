// Sun quantities and the Moon: a truncated lunar series in the Delaunay
// arguments, the topocentric correction and the librations.
#include <cmath>

#include "astro/astro.h"

namespace {

constexpr double REVOLUTION = 1296000.0;  // arcseconds

// One periodic term: coefficient in arcseconds and the multipliers of
// l, l', F, D and the node.
struct LunarTerm {
    // The multipliers form a whole-number combination of the arguments: {-4586.4, 1, 0, 0, -2, 0}
    // stands for -4586.4 arcseconds times the sine of l - 2D.
    float coefficient;
    int8_t l, lp, f, d, node;
};

// Longitude, arcseconds times the sine of the argument.
constexpr LunarTerm LONGITUDE_TERMS[60] = {
    {769.0f, 2, 0, 0, 0, 0},    {2369.9f, 0, 0, 0, 2, 0},  {22639.5f, 1, 0, 0, 0, 0},
    {-4586.4f, 1, 0, 0, -2, 0}, {-668.1f, 0, 1, 0, 0, 0},  {192.0f, 1, 0, 0, 2, 0},
    {-411.6f, 0, 0, 2, 0, 0},   {-211.7f, 2, 0, 0, -2, 0}, {-206.0f, 1, 1, 0, -2, 0},
    {147.7f, 1, -1, 0, 0, 0},   {-165.1f, 0, 1, 0, -2, 0}, {-125.2f, 0, 0, 0, 1, 0},
    {-109.7f, 1, 1, 0, 0, 0},   {-55.2f, 0, 0, 2, -2, 0},  {36.1f, 3, 0, 0, 0, 0},
    {39.5f, 1, 0, -2, 0, 0},    {-45.1f, 1, 0, 2, 0, 0},   {-38.4f, 1, 0, 0, -4, 0},
    {-30.7f, 2, 0, 0, -4, 0},   {18.0f, 0, 1, 0, 1, 0},    {18.6f, 1, 0, 0, -1, 0},
    {28.5f, 1, -1, 0, -2, 0},   {-24.4f, 0, 1, 0, 2, 0},   {13.9f, 0, 0, 0, 4, 0},
    {14.4f, 2, 0, 0, 2, 0},     {14.6f, 1, -1, 0, 2, 0},   {-13.2f, 3, 0, 0, -2, 0},
    {9.4f, 1, 0, -2, -2, 0},    {9.7f, 2, -1, 0, 0, 0},    {-8.6f, 2, 1, 0, -2, 0},
    {8.1f, 0, -2, 0, 2, 0},     {-8.5f, 1, 0, 0, 1, 0},    {-7.6f, 2, 1, 0, 0, 0},
    {-7.5f, 0, 2, 0, 0, 0},     {-7.4f, 1, 2, 0, -2, 0},   {7.3f, 0, 0, 0, 0, 1},
    {-6.4f, 1, 0, -2, 2, 0},    {-5.7f, 0, 0, 2, 2, 0},    {-4.4f, 1, 1, 0, -4, 0},
    {3.2f, 1, 0, 0, -3, 0},     {-4.0f, 2, 0, 2, 0, 0},    {-2.9f, 1, 1, 0, 2, 0},
    {-2.7f, 2, 1, 0, -4, 0},    {2.5f, 1, -2, 0, -2, 0},   {2.6f, 1, -2, 0, 0, 0},
    {-2.5f, 2, -1, 0, -2, 0},   {-2.2f, 0, 1, 2, -2, 0},   {1.8f, 2, 0, 0, -1, 0},
    {1.9f, 0, -1, 0, 4, 0},     {1.9f, 4, 0, 0, 0, 0},     {1.9f, 1, 0, 0, 4, 0},
    {1.3f, 1, 1, 0, 1, 0},      {1.2f, 2, 0, 0, -3, 0},    {-1.4f, 0, 1, -2, 2, 0},
    {-1.0f, 1, -1, 0, -1, 0},   {-1.3f, 2, 0, -2, 0, 0},   {1.0f, 4, 0, 0, -2, 0},
    {1.2f, 2, -1, 0, 2, 0},     {-1.2f, 3, 0, 0, -4, 0},   {-1.2f, 1, -2, 0, 0, 0},
};

// Latitude, arcseconds times the sine of the argument.
constexpr LunarTerm LATITUDE_TERMS[46] = {
    {999.7f, 1, 0, -1, 0, 0},   {1010.2f, 1, 0, 1, 0, 0},  {18461.5f, 0, 0, 1, 0, 0},
    {-623.7f, 0, 0, 1, -2, 0},  {61.9f, 2, 0, 1, 0, 0},    {117.3f, 0, 0, 1, 2, 0},
    {-199.5f, 1, 0, -1, -2, 0}, {-166.6f, 1, 0, 1, -2, 0}, {31.8f, 2, 0, -1, 0, 0},
    {33.4f, 1, 0, -1, 2, 0},    {-29.7f, 0, 1, 1, -2, 0},  {-15.6f, 2, 0, 1, -2, 0},
    {12.1f, 0, -1, 1, -2, 0},   {15.1f, 1, 0, 1, 2, 0},    {-8.9f, 1, 1, -1, -2, 0},
    {-8.0f, 0, 0, 1, 0, -1},    {6.8f, 1, -1, 1, 0, 0},    {8.0f, 0, -1, 1, 2, 0},
    {-7.5f, 1, 1, 1, -2, 0},    {-6.6f, 1, 0, 1, -4, 0},   {5.7f, 1, -1, -1, 0, 0},
    {-6.5f, 0, 1, 1, 0, 0},     {-6.3f, 0, 0, 3, 0, 0},    {-5.4f, 0, 0, 1, 1, 0},
    {-5.3f, 1, 1, 1, 0, 0},     {4.0f, 3, 0, 1, 0, 0},     {4.8f, 0, 0, 1, -1, 0},
    {4.9f, 0, -1, 1, 0, 0},     {-5.1f, 1, 1, -1, 0, 0},   {-3.7f, 0, 0, 1, -4, 0},
    {2.8f, 1, 0, -3, 0, 0},     {-3.0f, 1, 0, -1, -4, 0},  {-2.4f, 2, 0, -1, -4, 0},
    {-2.2f, 0, 0, 3, -2, 0},    {1.6f, 3, 0, -1, 0, 0},    {1.6f, 2, 0, -1, -2, 0},
    {1.8f, 1, -1, -1, 2, 0},    {2.2f, 2, 0, -1, 2, 0},    {1.3f, 1, -1, -1, -2, 0},
    {1.5f, 2, 0, 1, 2, 0},      {-1.5f, 3, 0, 1, -2, 0},   {-1.3f, 0, 1, 1, 2, 0},
    {1.1f, 1, -1, 1, 2, 0},     {1.2f, 0, 0, 1, 4, 0},     {-1.1f, 0, 2, 1, -2, 0},
    {-1.0f, 1, 0, 3, 0, 0},
};

// Horizontal parallax, arcseconds times the cosine of the argument.
constexpr LunarTerm PARALLAX_TERMS[21] = {
    {10.2f, 2, 0, 0, 0, 0},   {28.2f, 0, 0, 0, 2, 0},  {34.3f, 1, 0, 0, -2, 0},
    {186.5f, 1, 0, 0, 0, 0},  {1.2f, 1, -1, 0, 0, 0},  {1.4f, 1, 1, 0, -2, 0},
    {1.9f, 0, 1, 0, -2, 0},   {3.1f, 1, 0, 0, 2, 0},   {0.6f, 3, 0, 0, 0, 0},
    {0.6f, 1, 0, 0, -4, 0},   {-1.0f, 0, 0, 0, 1, 0},  {-0.9f, 1, 1, 0, 0, 0},
    {-0.7f, 1, 0, -2, 0, 0},  {0.4f, 2, 0, 0, -4, 0},  {-0.4f, 0, 1, 0, 0, 0},
    {-0.3f, 2, 0, 0, -2, 0},  {-0.3f, 0, 1, 0, 2, 0},  {0.2f, 1, -1, 0, 2, 0},
    {0.3f, 0, 0, 0, 4, 0},    {0.3f, 2, 0, 0, 2, 0},   {-0.2f, 1, -1, 0, -2, 0},
};

// The angles are not reduced to one turn and reach thousands of radians within decades of J2000,
// so they must stay in double precision until the sine or cosine is taken.
struct Delaunay {
    double l, lp, f, d, node;  // radians
};

// Sums a table of terms, in groups of five accumulated in single precision.
template <size_t N>
double sumTerms(const LunarTerm (&terms)[N], const Delaunay& a, bool cosine) {
    double total = 0.0;
    float group = 0.0f;
    for (size_t i = 0; i < N; ++i) {
        const LunarTerm& t = terms[i];
        const double arg = t.l * a.l + t.lp * a.lp + t.f * a.f + t.d * a.d + t.node * a.node;
        group += t.coefficient * float(cosine ? std::cos(arg) : std::sin(arg));
        // The second condition flushes a last group of fewer than five: with 46 or 21 terms the
        // final term stands alone. Because groups round in single precision, reordering a table or
        // changing the group size can alter the last digits of the sum.
        if (i % 5 == 4 || i + 1 == N) {
            total += group;
            group = 0.0f;
        }
    }
    return total;
}

// Mean anomaly of the Sun, l', radians.
double sunMeanAnomaly(double T) {
    // The rate is written as whole turns plus a remainder in arcseconds, here 99.9974 turns per
    // century. moonPlace and moonLibration both take the angle from here, so they agree on it.
    return (1287099.804 + (99.0 * REVOLUTION + 1292581.224) * T - 0.577 * T * T -
            0.012 * std::pow(T, 3)) *
           ARCSEC_TO_RAD_10;
}

double clampUnit(double x) {
    // Written as a negation so that NaN also lands here and becomes -1. asinSafe then returns
    // -pi/2 and acosSafe pi, so a NaN argument does not show in their results.
    if (!(x > -1.0)) return -1.0;
    if (x > 1.0) return 1.0;
    return x;
}

double asinSafe(double x) { return std::asin(clampUnit(x)); }
double acosSafe(double x) { return std::acos(clampUnit(x)); }

// a / b, or `fallback` when b vanishes.
double divideOr(double a, double b, double fallback) {
    // Only the divisor's size is tested; a NaN divisor passes the test and gives NaN.
    if (std::fabs(b) < 1e-12) return fallback;
    return a / b;
}

// Angle reduced into [-pi, pi).
double wrapPi(double x) { return x - TWO_PI_10 * std::floor((x + PI_10) / TWO_PI_10); }

}  // namespace

// The arguments are formed first, then the three series give longitude, latitude and parallax, and
// these are turned into right ascension and declination. The result carries both the geocentric
// place and the one seen from the site; moonLibration needs both, and also the node and the mean
// longitude.
MoonPlace moonPlace(const TimeScales& time, const GeoSite& site) {
    MoonPlace out;
    const double T = time.centuriesTT;
    const double T2 = T * T;
    const double T3 = std::pow(T, 3);

    // Kept unreduced, so it counts many turns away from J2000; moonLibration reduces it for
    // itself. At T = 0 it is 785939.157 / 3600 = 218.316 degrees.
    out.meanLongitudeDeg =
        (785939.157 + (1336.0 * REVOLUTION + 1108372.598) * T - 5.802 * T2 + 0.019 * T3) / 3600.0;
    Delaunay a;
    a.l = (485866.733 + (1325.0 * REVOLUTION + 715922.633) * T + 31.310 * T2 + 0.064 * T3) * ARCSEC_TO_RAD_10;
    a.lp = sunMeanAnomaly(T);
    a.f = (335778.877 + (1342.0 * REVOLUTION + 295263.137) * T - 13.257 * T2 + 0.011 * T3) * ARCSEC_TO_RAD_10;
    a.d = (1072261.307 + (1236.0 * REVOLUTION + 1105601.328) * T - 6.891 * T2 + 0.019 * T3) *
          ARCSEC_TO_RAD_10;
    // The rate is subtracted because the node moves backwards, 5.37 turns a century or one turn in
    // about 18.6 years.
    a.node = (450160.280 - (5.0 * REVOLUTION + 482890.539) * T + 7.455 * T2 + 0.008 * T3) * ARCSEC_TO_RAD_10;
    out.node = a.node;
    const double sunMeanLongitude = (1009677.85 + (100.0 * REVOLUTION + 2771.27) * T + 1.089 * T2) *
                                    ARCSEC_TO_RAD_10;
    const double venusMeanLongitude = (181.97928 + 58519.21253 * T) * DEG_TO_RAD_10;

    // Longitude, with the long-period term of Venus.
    double sumLon = sumTerms(LONGITUDE_TERMS, a, false);
    // The three fast rates nearly cancel, leaving about -135 degrees a century, a period of some
    // 267 years. The amplitudes in the next line are 13 and 15 arcseconds at T = 0 and grow by 4 a
    // century.
    const double v = 16.0 * sunMeanLongitude + a.l - 18.0 * venusMeanLongitude;
    sumLon += (9.0 + 4.0 * (1.0 + T)) * std::cos(v) - (11.0 + 4.0 * (1.0 + T)) * std::sin(v);
    double lon = out.meanLongitudeDeg + sumLon / 3600.0;
    // At T = 0.25 the mean longitude is about 120535.29 degrees; taking off 334 turns leaves
    // 295.29, before the periodic terms.
    lon -= 360.0 * std::floor(lon / 360.0);
    if (lon < 0.0) lon += 360.0;
    if (lon >= 360.0) lon = 0.0;  // a sum a rounding step below 360
    out.longitudeDeg = lon;

    out.latitudeDeg = sumTerms(LATITUDE_TERMS, a, false) / 3600.0;

    // The constant part of the parallax is added here and is not in the table. Alone it gives
    // 0.951 degrees, a distance of about 60.3 Earth radii.
    const double parallaxDeg = (3422.7 + sumTerms(PARALLAX_TERMS, a, true)) / 3600.0;
    out.parallaxDeg = float(parallaxDeg);
    out.parallax = float(parallaxDeg) * DEG_TO_RAD_F;

    // Equatorial of date, then J2000.0, then as seen from the site.
    const float lonRad = float(out.longitudeDeg) * DEG_TO_RAD_F;
    const float latRad = float(out.latitudeDeg) * DEG_TO_RAD_F;
    out.geoRa = eclipticToEquatorial(0, lonRad, latRad, OBLIQUITY_J2000);
    out.geoDec = eclipticToEquatorial(1, lonRad, latRad, OBLIQUITY_J2000);
    // Copies are precessed so that geoRa and geoDec stay as they are: moonLibration subtracts
    // geoRa from the local sidereal time. The precession must come before toTopocentric, which
    // expects J2000.0 coordinates.
    float ra = out.geoRa, dec = out.geoDec;
    precessToJ2000(ra, dec, T);
    toTopocentric(time, site, ra, dec, out.parallax, out.ra, out.dec);
    return out;
}

// Works by vectors in units of the Earth's equatorial radius: the site's geocentric position is
// subtracted from the body's, and the difference is turned back into angles.
void toTopocentric(const TimeScales& time, const GeoSite& site, float ra, float dec, float parallax, float& raOut,
                   float& decOut) {
    // The outputs are set before the test, so a zero, negative, NaN or infinite parallax returns
    // the direction unchanged.
    raOut = ra;
    decOut = dec;
    if (!(parallax > 0.0f) || !std::isfinite(parallax)) return;  // infinitely far
    const double phi = site.latitude;
    const double lst = time.localSiderealTime;
    const double sinPhi = std::sin(phi);
    // 0.006694 is the squared eccentricity of the Earth's ellipsoid, and 0.993306 below is one
    // minus it. At a pole and zero height c = 1.00336 and rhoSin = 0.99665, the polar radius in
    // equatorial radii.
    const double c = 1.0 / std::sqrt(1.0 - 0.006694 * sinPhi * sinPhi);
    // The factor is one over the Earth's radius in metres, so siteHeight has to be in metres; 1000
    // m adds 0.000157.
    const double k = 1.568e-07 * site.siteHeight;  // height in Earth radii
    const double rhoCos = std::cos(phi) * (c + k);
    const double rhoSin = sinPhi * (c + k) * 0.993306;
    // For a small parallax this is close to 1 / parallax: 0.0166 radians gives 60.24.
    const double r = 0.5 / std::tan(double(parallax) / 2.0);  // distance in Earth radii
    // The site's place is known on the equator of date (the sidereal time
    // counts from the equinox of date); it is turned back to J2000.0, the
    // frame of the position, by the transpose of the precession.
    const Matrix3& P = time.precessionToDate;
    // The first axis points to the equinox of date, so the local sidereal time serves as the right
    // ascension of the site's meridian.
    const double siteDate[3] = {rhoCos * std::cos(lst), rhoCos * std::sin(lst), rhoSin};
    double siteJ2000[3];
    for (size_t i = 0; i < 3; ++i)
        siteJ2000[i] = P[0][i] * siteDate[0] + P[1][i] * siteDate[1] + P[2][i] * siteDate[2];
    const double x = r * std::cos(double(dec)) * std::cos(double(ra)) - siteJ2000[0];
    const double y = r * std::cos(double(dec)) * std::sin(double(ra)) - siteJ2000[1];
    const double z = r * std::sin(double(dec)) - siteJ2000[2];
    // atan2 settles the quadrant and needs no division by x.
    double raTopo = std::atan2(y, x);
    raTopo -= TWO_PI_10 * std::floor(raTopo / TWO_PI_10);
    float out = float(raTopo);
    // A double just below two pi can round up to it in single precision; zero keeps the result
    // inside [0, 2 pi).
    if (out >= float(TWO_PI_10)) out = 0.0f;
    raOut = out;
    decOut = float(std::atan2(z, std::sqrt(x * x + y * y)));
}

// The place must come from moonPlace for the same time and site, since its geocentric and
// topocentric fields are combined with both. The steps build on each other: optical libration,
// physical corrections, axis angle, then the shift from the Earth's centre to the site.
MoonLibration moonLibration(const TimeScales& time, const GeoSite& site, const MoonPlace& moon) {
    MoonLibration out;
    const double T = time.centuriesTT;
    const double lambda = moon.longitudeDeg * DEG_TO_RAD_10;
    const double beta = moon.latitudeDeg * DEG_TO_RAD_10;
    const double node = moon.node;
    const double eps = OBLIQUITY_J2000;

    out.meanLongitudeDeg = moon.meanLongitudeDeg - 360.0 * std::floor(moon.meanLongitudeDeg / 360.0);
    const double meanLon = out.meanLongitudeDeg * DEG_TO_RAD_10;
    const double m = sunMeanAnomaly(T);
    const double perigee = (300071.675 + 14648449.36 * T - 37.166 * T * T) * ARCSEC_TO_RAD_10;
    const double incl = 1.5167 * DEG_TO_RAD_10;  // lunar equator to ecliptic

    // Optical librations. The true and the mean longitude can lie on either
    // side of 0 deg, so the difference is brought into [-pi, pi).
    const double w = lambda - node;
    const double tanHalf = std::tan(incl / 2.0);
    // The difference between measuring along the ecliptic and along the lunar equator; with this
    // inclination it stays within about 0.01 degrees.
    const double aa = asinSafe(tanHalf * tanHalf * std::sin(2.0 * w));
    const double bo = -std::tan(incl) * std::sin(w) - beta;
    // With a true longitude of 1 degree and a mean one of 359, the raw difference of -358 becomes
    // 2.
    const double lo = wrapPi(bo * std::sin(incl) * std::cos(w) + lambda + aa - meanLon);

    // Physical librations.
    const double rho = 0.04 * DEG_TO_RAD_10 * std::sin(perigee - node);
    const double sigma = 0.02 * DEG_TO_RAD_10 * std::cos(perigee - node);
    // The angle lo turns rho and sigma into two components: tau acts on longitude and axis angle,
    // the other on latitude. At lo = 0, tau is -sigma and the latitude gains rho.
    const double tau = std::sin(lo) * rho - std::cos(lo) * sigma;
    const double l = tau * std::tan(bo) + lo - 0.016 * DEG_TO_RAD_10 * std::sin(m);
    const double b = std::sin(lo) * sigma + std::cos(lo) * rho + bo;
    out.geoLon = float(l);
    out.geoLat = float(b);

    // Position angle of the axis.
    const double i = acosSafe(std::cos(eps) * std::cos(incl) +
                              std::sin(eps) * std::sin(incl) * std::cos(node));
    // nu is the direction, along the Earth's equator, of the line where the lunar equator crosses
    // it. acos gives only 0 to pi, so the next step restores the sign from the node: a node of 90
    // degrees gives about -3.8 degrees.
    double nu = acosSafe(divideOr(std::sin(eps) * std::cos(incl) -
                                      std::cos(eps) * std::sin(incl) * std::cos(node),
                                  std::sin(i), 1.0));
    if ((std::sin(i) * std::sin(nu)) * (-std::sin(incl) * std::sin(node)) < 0.0) nu = -nu;
    const double cosBo = std::cos(bo);
    const double c = asinSafe(divideOr(-std::sin(i) * std::cos(moon.ra - nu), cosBo, 0.0));
    const double p = divideOr(tau, cosBo, 0.0) + c;
    out.geoAxisAngle = float(p);

    // Topocentric correction.
    const double phi = site.latitude;
    const double h = time.localSiderealTime - moon.geoRa;
    const double dg = moon.geoDec;
    const double z = acosSafe(std::cos(h) * std::cos(dg) * std::cos(phi) + std::sin(dg) * std::sin(phi));
    // The angle at the Moon between the directions to the celestial pole and to the zenith. With
    // the Moon at the zenith sin z vanishes and the fallback 1 makes q zero.
    double q = acosSafe(divideOr(std::cos(dg) * std::sin(phi) - std::cos(h) * std::sin(dg) * std::cos(phi),
                                 std::sin(z), 1.0));
    // acos has lost the side of the meridian. A negative hour angle, the Moon still east of the
    // meridian, makes q negative.
    if ((std::sin(q) * std::sin(z)) * (std::sin(h) * std::cos(phi)) < 0.0) q = -q;
    // The Moon's shift by parallax is zero at the zenith and about the full parallax at the
    // horizon. Its parts along and across the lunar axis, split by p - q, correct latitude and
    // longitude.
    const double pz = (std::sin(z) + 0.0084 * DEG_TO_RAD_10 * std::sin(2.0 * z)) * moon.parallax;
    const double dl = divideOr(std::sin(p - q) * pz, std::cos(b), 0.0);
    const double db = std::cos(p - q) * pz;
    const double dp = std::sin(b + db) * dl - std::tan(double(moon.dec)) * std::sin(q) * pz;
    out.lon = float(l + dl);
    out.lat = float(b + db);
    out.axisAngle = float(p + dp);
    return out;
}

double moonDistanceKm(float moonParallax) {
    // Zero stands for no distance and is also returned for NaN. A parallax of 0.0166 radians gives
    // about 384,200 km.
    if (!(moonParallax > 0.0f)) return 0.0;
    return 6378.14 / std::tan(double(moonParallax));
}

float moonAgeDays(float moonRa, float moonDec, float sunLongitude, float obliquityOfDate) {
    const float lon = equatorialToEcliptic(0, moonRa, moonDec, obliquityOfDate);
    // Turns the difference in ecliptic longitude into days at a uniform rate, 29.53 for a full
    // turn. A Moon 90 degrees behind the Sun gives -7.38, then 22.15. Only one turn is corrected,
    // so both longitudes must be in radians and reduced to the same single turn.
    float age = (lon - sunLongitude) * 14.765f / float(PI_10);
    if (age < 0.0f) age += 29.53f;
    if (age > 29.53f) age -= 29.53f;
    return age;
}
