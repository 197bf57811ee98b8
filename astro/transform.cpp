// Coordinate transformations between equatorial, horizontal and ecliptic
// coordinates, precession, and packed sexagesimal numbers.
//
// The four transformations work in single precision with their own value of
// pi. asin and acos are formed with atan2 from a sine or cosine that is first
// clamped to [-1, 1], so that rounding can never produce a NaN, and a division
// by a vanishing cosine (zenith, nadir, pole) falls back to the limiting value.
#include <cmath>

#include "astro/astro.h"

namespace {

float clampUnit(float x) {
    if (!(x > -1.0f)) return -1.0f;  // also catches NaN
    if (x > 1.0f) return 1.0f;
    return x;
}

float asinF(float x) {
    x = clampUnit(x);
    return std::atan2(x, std::sqrt(1.0f - x * x));
}

float acosF(float x) {
    x = clampUnit(x);
    return std::atan2(std::sqrt(1.0f - x * x), x);
}

// numerator / denominator, or `fallback` when the denominator vanishes.
float quotient(float numerator, float denominator, float fallback) {
    if (std::fabs(denominator) < 1e-30f) return fallback;
    return numerator / denominator;
}

}  // namespace

float equatorialToHorizontal(int mode, float ra, float dec, float lst, float latitude) {
    if (mode != 0 && mode != 1) return 0.0f;
    const float hourAngle = lst - ra;
    const float sinAlt = clampUnit(std::sin(latitude) * std::sin(dec) +
                                   std::cos(latitude) * std::cos(dec) * std::cos(hourAngle));
    const float altitude = asinF(sinAlt);
    if (mode == 1) return altitude;
    const float cosAlt = std::sqrt(1.0f - sinAlt * sinAlt);
    // At the zenith or nadir every azimuth is right; the south point is taken.
    const float c = quotient(std::sin(latitude) * std::cos(dec) * std::cos(hourAngle) -
                                 std::cos(latitude) * std::sin(dec),
                             cosAlt, 1.0f);
    const float a0 = acosF(c);
    float azimuth = a0;
    if (std::cos(dec) * std::sin(hourAngle) < 0.0f && cosAlt * std::sin(a0) >= 0.0f) {
        azimuth = -a0;  // east of the meridian
    }
    if (azimuth < 0.0f) azimuth += TWO_PI_8_F;
    return azimuth + 0.0f;  // no negative zero
}

float horizontalToEquatorial(int mode, float azimuth, float altitude, float lst, float latitude) {
    if (mode != 0 && mode != 1) return 0.0f;
    const float sinDec = clampUnit(std::sin(latitude) * std::sin(altitude) -
                                   std::cos(latitude) * std::cos(altitude) * std::cos(azimuth));
    const float dec = asinF(sinDec);
    if (mode == 1) return dec;
    const float cosDec = std::sqrt(1.0f - sinDec * sinDec);
    // At a celestial pole every hour angle is right; 0 is taken.
    const float c = quotient(std::cos(latitude) * std::sin(altitude) +
                                 std::sin(latitude) * std::cos(altitude) * std::cos(azimuth),
                             cosDec, 1.0f);
    const float h0 = acosF(c);
    float hourAngle = h0;
    if (cosDec * std::sin(h0) >= 0.0f && std::cos(altitude) * std::sin(azimuth) < 0.0f) {
        hourAngle = -h0;
    }
    float ra = lst - hourAngle;
    if (ra < 0.0f) ra += TWO_PI_8_F;
    if (ra >= TWO_PI_8_F) ra -= TWO_PI_8_F;
    return ra + 0.0f;
}

float equatorialToEcliptic(int mode, float ra, float dec, float obliquity) {
    if (mode != 0 && mode != 1) return 0.0f;
    const float sinLat = clampUnit(std::sin(dec) * std::cos(obliquity) -
                                   std::cos(dec) * std::sin(obliquity) * std::sin(ra));
    const float lat = asinF(sinLat);
    if (mode == 1) return lat;
    const float cosLat = std::sqrt(1.0f - sinLat * sinLat);
    // At an ecliptic pole every longitude is right; 0 is taken.
    const float s = quotient(std::sin(dec) * std::sin(obliquity) +
                                 std::cos(dec) * std::cos(obliquity) * std::sin(ra),
                             cosLat, 0.0f);
    const float lon0 = asinF(s);
    float lon = lon0;
    if (std::fabs(std::cos(lon0) * cosLat - std::cos(dec) * std::cos(ra)) > 0.00001f) {
        lon = PI_8_F - lon0;  // the other solution of the sine
    }
    if (lon > TWO_PI_8_F) lon -= TWO_PI_8_F;
    if (lon < 0.0f) lon += TWO_PI_8_F;
    return lon + 0.0f;
}

float eclipticToEquatorial(int mode, float lon, float lat, float obliquity) {
    if (mode != 0 && mode != 1) return 0.0f;
    const float sinDec = clampUnit(std::sin(lat) * std::cos(obliquity) +
                                   std::cos(lat) * std::sin(obliquity) * std::sin(lon));
    const float dec = asinF(sinDec);
    if (mode == 1) return dec;
    const float cosDec = std::sqrt(1.0f - sinDec * sinDec);
    const float s = quotient(std::cos(lat) * std::sin(lon) * std::cos(obliquity) -
                                 std::sin(lat) * std::sin(obliquity),
                             cosDec, 0.0f);
    const float ra0 = asinF(s);
    float ra = ra0;
    // The sign of (cos lat cos lon) / (cos dec cos ra0), taken as a product so
    // that a vanishing denominator cannot divide by zero.
    if ((std::cos(lat) * std::cos(lon)) * (cosDec * std::cos(ra0)) < 0.0f) ra = PI_8_F - ra0;
    if (ra < 0.0f) ra += TWO_PI_8_F;
    if (ra >= TWO_PI_8_F) ra -= TWO_PI_8_F;
    return ra + 0.0f;
}

void precessToJ2000(float& ra, float& dec, double centuries) {
    const double T = centuries;
    const double t = -T;  // from the epoch of date back to J2000.0
    const double base = 2306.2181 + 1.39656 * T - 0.000139 * T * T;
    const double zeta = (base * t + (0.30188 - 0.000344 * T) * t * t + 0.017998 * t * t * t) * ARCSEC_TO_RAD_10;
    const double z = (base * t + (1.09468 + 0.000066 * T) * t * t + 0.018203 * t * t * t) * ARCSEC_TO_RAD_10;
    const double theta = ((2004.3109 - 0.8533 * T - 0.000217 * T * T) * t -
                          (0.42665 + 0.000217 * T) * t * t - 0.041833 * t * t * t) *
                         ARCSEC_TO_RAD_10;
    const double cz = std::cos(z), sz = std::sin(z);
    const double ct = std::cos(theta), st = std::sin(theta);
    const double cq = std::cos(zeta), sq = std::sin(zeta);
    const double v0 = std::cos(double(ra)) * std::cos(double(dec));
    const double v1 = std::sin(double(ra)) * std::cos(double(dec));
    const double v2 = std::sin(double(dec));
    const double x = (cz * ct * cq - sz * sq) * v0 + (-cz * ct * sq - sz * cq) * v1 - cz * st * v2;
    const double y = (sz * ct * cq + cz * sq) * v0 + (-sz * ct * sq + cz * cq) * v1 - sz * st * v2;
    const double w = st * cq * v0 - st * sq * v1 + ct * v2;
    double ra0 = std::atan2(y, x);  // 0 at a pole
    if (ra0 < 0.0) ra0 += TWO_PI_10;
    float raOut = float(ra0);
    if (raOut >= float(TWO_PI_10)) raOut = 0.0f;
    ra = raOut;
    dec = float(std::atan2(w, std::sqrt(x * x + y * y)));
}

void precessB1875ToJ2000(float& ra, float& dec) {
    // Annual general precession in right ascension (m) and declination (n),
    // in radians, times the 125 years from 1875.0 to 2000.0.
    constexpr float M125 = 0.02795125f;
    constexpr float N125 = 0.01214625f;
    const float ra0 = ra;
    ra = ra0 + M125 + N125 * std::sin(ra0) * std::tan(dec);
    dec = dec + N125 * std::cos(ra0);
}

double packedToDegrees(double packed) {
    if (!std::isfinite(packed)) return 0.0;
    const double d = std::floor(packed);
    const long n = std::lround((packed - d) * 10000.0);
    const long mm = n / 100;
    const long ss = n % 100;
    return d + double(mm) / 60.0 + double(ss) / 3600.0;
}

float holdPackedAngle(float packed, double limitDegrees) {
    if (!std::isfinite(packed)) return 0.0f;
    const double degrees = packedToDegrees(packed);
    if (degrees > limitDegrees) return float(limitDegrees);
    if (degrees < -limitDegrees) return float(-limitDegrees);
    return packed;
}

void equatorialToHorizontal(float ra, float dec, float latitude, float lst, float& azimuth,
                            float& altitude) {
    azimuth = equatorialToHorizontal(0, ra, dec, lst, latitude);
    altitude = equatorialToHorizontal(1, ra, dec, lst, latitude);
}

void horizontalToEquatorial(float azimuth, float altitude, float latitude, float lst, float& ra,
                            float& dec) {
    ra = horizontalToEquatorial(0, azimuth, altitude, lst, latitude);
    dec = horizontalToEquatorial(1, azimuth, altitude, lst, latitude);
}

void eclipticToEquatorial(float lon, float lat, float obliquity, float& ra, float& dec) {
    ra = eclipticToEquatorial(0, lon, lat, obliquity);
    dec = eclipticToEquatorial(1, lon, lat, obliquity);
}

void precessToJ2000(const TimeScales& t, float& ra, float& dec) { precessToJ2000(ra, dec, t.centuriesTT); }

HorizonFrame makeHorizonFrame(const Matrix3& precessionToDate, float latitude, float lst) {
    // Equator of date to the hour-angle frame (x toward the meridian, y
    // westward): H = lst - ra turns the vector by -lst and mirrors y. Then
    // the hour-angle frame to (south, west, zenith) by the latitude.
    const double sl = std::sin(double(lst)), cl = std::cos(double(lst));
    const double sp = std::sin(double(latitude)), cp = std::cos(double(latitude));
    const double hourFrame[3][3] = {{cl, sl, 0}, {sl, -cl, 0}, {0, 0, 1}};
    const double horizon[3][3] = {{sp, 0, -cp}, {0, 1, 0}, {cp, 0, sp}};
    double dateToHorizon[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0;
            for (int k = 0; k < 3; ++k) sum += horizon[i][k] * hourFrame[k][j];
            dateToHorizon[i][j] = sum;
        }
    HorizonFrame f;
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j) {
            double sum = 0;
            for (size_t k = 0; k < 3; ++k) sum += dateToHorizon[i][k] * precessionToDate[k][j];
            f.m[i][j] = float(sum);
        }
    return f;
}

HorizonFrame horizonFrame(const TimeScales& t, const GeoSite& site) {
    return makeHorizonFrame(t.precessionToDate, site.latitude, t.localSiderealTime);
}

namespace {

// The direction (lon, lat) turned by the frame's matrix, or by its
// transpose (the inverse of a rotation), back as (lon in [0, 2pi), lat); lon
// is 0 along the axis.
void turnDirection(const HorizonFrame& f, bool inverse, float lon, float lat, float& outLon, float& outLat) {
    auto m = [&](size_t i, size_t j) { return inverse ? f.m[j][i] : f.m[i][j]; };
    const float cl = std::cos(lat);
    const float v0 = std::cos(lon) * cl, v1 = std::sin(lon) * cl, v2 = std::sin(lat);
    const float x = m(0, 0) * v0 + m(0, 1) * v1 + m(0, 2) * v2;
    const float y = m(1, 0) * v0 + m(1, 1) * v1 + m(1, 2) * v2;
    const float z = m(2, 0) * v0 + m(2, 1) * v1 + m(2, 2) * v2;
    outLat = std::atan2(z, std::sqrt(x * x + y * y));
    float a = (x == 0.0f && y == 0.0f) ? 0.0f : std::atan2(y, x);
    if (a < 0.0f) a += TWO_PI_8_F;
    if (a >= TWO_PI_8_F) a = 0.0f;
    outLon = a + 0.0f;
}

}  // namespace

void toHorizontal(const HorizonFrame& f, float ra, float dec, float& azimuth, float& altitude) {
    turnDirection(f, false, ra, dec, azimuth, altitude);
}

void fromHorizontal(const HorizonFrame& f, float azimuth, float altitude, float& ra, float& dec) {
    turnDirection(f, true, azimuth, altitude, ra, dec);
}

void equatorialToHorizontal(const TimeScales& t, const GeoSite& site, float ra, float dec, float& azimuth,
                            float& altitude) {
    toHorizontal(horizonFrame(t, site), ra, dec, azimuth, altitude);
}

void horizontalToEquatorial(const TimeScales& t, const GeoSite& site, float azimuth, float altitude, float& ra,
                            float& dec) {
    fromHorizontal(horizonFrame(t, site), azimuth, altitude, ra, dec);
}

Matrix3 precessionMatrixToDate(double centuries) {
    const double t = centuries;
    const double zeta = (2306.2181 * t + 0.30188 * t * t + 0.017998 * t * t * t) * ARCSEC_TO_RAD_10;
    const double z = (2306.2181 * t + 1.09468 * t * t + 0.018203 * t * t * t) * ARCSEC_TO_RAD_10;
    const double theta = (2004.3109 * t - 0.42665 * t * t - 0.041833 * t * t * t) * ARCSEC_TO_RAD_10;
    const double cz = std::cos(z), sz = std::sin(z);
    const double ct = std::cos(theta), st = std::sin(theta);
    const double cq = std::cos(zeta), sq = std::sin(zeta);
    return Matrix3{{{cz * ct * cq - sz * sq, -cz * ct * sq - sz * cq, -cz * st},
                    {sz * ct * cq + cz * sq, -sz * ct * sq + cz * cq, -sz * st},
                    {st * cq, -st * sq, ct}}};
}

void precessToDate(const Matrix3& P, double& ra, double& dec) {
    const double v[3] = {std::cos(ra) * std::cos(dec), std::sin(ra) * std::cos(dec), std::sin(dec)};
    double w[3];
    for (size_t i = 0; i < 3; ++i) w[i] = P[i][0] * v[0] + P[i][1] * v[1] + P[i][2] * v[2];
    dec = std::atan2(w[2], std::hypot(w[0], w[1]));
    ra = std::atan2(w[1], w[0]);
    if (ra < 0) ra += TWO_PI;
}
