// Magnitudes of the Sun and the planets (Mallama & Hilton 2018).
#include "astro/magnitudes.h"

#include <algorithm>
#include <cmath>

#include "astro/constants.h"

namespace {

using Vec = std::array<double, 3>;

constexpr double SUN_MAGNITUDE_AT_1_AU = -26.74;

// North poles (J2000 right ascension and declination, degrees; IAU WGCCRE
// 2015) and the flattening used to turn Uranus's planetocentric latitudes
// into planetographic ones.
constexpr double SATURN_POLE_RA = 40.589, SATURN_POLE_DEC = 83.537;
constexpr double URANUS_POLE_RA = 257.311, URANUS_POLE_DEC = -15.175;
constexpr double URANUS_FLATTENING = 0.0229;

double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double length(const Vec& a) { return std::sqrt(dot(a, a)); }

// The result is a unit vector on the J2000 equatorial axes, so the vectors compared with it must
// use those axes too.
Vec poleOf(double raDeg, double decDeg) {
    const double ra = raDeg * DEG_TO_RAD, dec = decDeg * DEG_TO_RAD;
    return {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
}

// Planetocentric latitude of the point under an observer lying in the
// direction -toBody from the body.
double subLatitude(const Vec& pole, const Vec& toBody) {
    // The minus sign turns the observer-to-body direction around; dividing by one length is enough
    // because the pole has length 1.
    return std::asin(std::clamp(-dot(pole, toBody) / length(toBody), -1.0, 1.0));
}

// Coefficients run from the constant term upward, so at x = 0 the result is the first one.
double polynomial(double x, std::initializer_list<double> c) {
    double sum = 0, power = 1;
    for (double k : c) {
        sum += k * power;
        power *= x;
    }
    return sum;
}

double mercury(double a) {
    return polynomial(a, {-0.613, 6.3280e-02, -1.6336e-03, 3.3644e-05, -3.4265e-07, 1.6893e-09, -3.0334e-12});
}

double venus(double a) {
    // The two fits nearly meet at the switch: at 163.7 degrees they give about -0.600 and -0.593.
    if (a <= 163.7) return polynomial(a, {-4.384, -1.044e-03, 3.687e-04, -2.814e-06, 8.938e-09});
    return polynomial(a, {236.05828, -2.81914, 8.39034e-03});
}

double mars(double a) {
    if (a <= 50) return polynomial(a, {-1.601, 2.267e-02, -1.302e-04});
    return polynomial(a, {-0.367, -0.02573, 3.445e-04});
}

double jupiter(double a) {
    if (a <= 12) return polynomial(a, {-9.395, -3.7e-04, 6.16e-04});
    const double x = a / 180.0;
    // The floor keeps the logarithm's argument positive; at 180 degrees the polynomial itself is
    // down to 0.001.
    return -9.428 - 2.5 * std::log10(std::max(1e-6, polynomial(x, {1.0, -1.507, -0.363, -0.062, 2.809, -1.876})));
}

// Saturn's globe and rings together; beta the rings' tilt to the line of
// sight (radians).
double saturn(double a, double beta) {
    // The absolute value makes both faces of the rings count alike; edge-on rings (beta 0) leave
    // only -8.914 + 0.026 a.
    const double sb = std::sin(std::fabs(beta));
    return -8.914 - 1.825 * sb + 0.026 * a - 0.378 * sb * std::exp(-2.25 * a);
}

double uranus(double a, const Vec& helio, const Vec& geo) {
    const Vec pole = poleOf(URANUS_POLE_RA, URANUS_POLE_DEC);
    const double k = 1.0 / ((1.0 - URANUS_FLATTENING) * (1.0 - URANUS_FLATTENING));
    // The sign is dropped before averaging, so latitudes in opposite hemispheres do not cancel. A
    // planetocentric 45 degrees becomes about 46.3.
    const auto graphic = [k](double centric) { return std::fabs(std::atan(k * std::tan(centric))); };
    const double meanLatitudeDeg =
        (graphic(subLatitude(pole, geo)) + graphic(subLatitude(pole, helio))) / 2.0 * RAD_TO_DEG;
    return polynomial(a, {-7.110, 6.587e-03, 1.045e-04}) - 8.4e-04 * meanLatitudeDeg;
}

// Neptune brightened from 1980 to 2000 and has stayed at -7.00 since.
double neptune(double a, double centuriesTT) {
    const double year = 2000.0 + 100.0 * centuriesTT;
    // Between the two plateaus the fade is linear: 1990 gives -6.89 - 0.054 = -6.944.
    const double atZero = year >= 2000 ? -7.00 : year <= 1980 ? -6.89 : -6.89 - 0.0054 * (year - 1980.0);
    return atZero + polynomial(a, {0.0, 7.944e-03, 9.617e-05});
}

}  // namespace

BodyBrightness bodyBrightness(int32_t body, const Vec& helio, const Vec& geo, double centuriesTT) {
    BodyBrightness b;
    if (body < 0 || body > 7) {
        b.status = MagnitudeStatus::BadBody;
        return b;
    }
    const double delta = length(geo);
    // Written as a negated test so that NaN is caught along with zero; the status then stays as
    // initialised.
    if (!(delta > 0) || !std::isfinite(delta)) return b;
    // The Sun is handled before helio is measured, so its heliocentric vector may be zero.
    if (body == 0) {
        b.magnitude = SUN_MAGNITUDE_AT_1_AU + 5.0 * std::log10(delta);
        b.status = MagnitudeStatus::Ok;
        return b;
    }
    const double r = length(helio);
    if (!(r > 0) || !std::isfinite(r)) return b;
    // Both vectors point toward the body, and reversing both keeps their angle, so this is the
    // Sun-body-observer angle. The clamp stops rounding from pushing acos outside its domain.
    const double a = std::acos(std::clamp(dot(helio, geo) / (r * delta), -1.0, 1.0)) * RAD_TO_DEG;
    double m = 0;
    switch (body) {
        case 1: m = mercury(a); break;
        case 2: m = venus(a); break;
        case 3: m = mars(a); break;
        case 4: m = jupiter(a); break;
        case 5: {
            const double beta = subLatitude(poleOf(SATURN_POLE_RA, SATURN_POLE_DEC), geo);
            // The tilt is reported with its sign, although the magnitude ignores it.
            b.ringTiltDeg = beta * RAD_TO_DEG;
            m = saturn(a, beta);
            break;
        }
        case 6: m = uranus(a, helio, geo); break;
        default: m = neptune(a, centuriesTT); break;
    }
    // The fits hold for both distances at 1 AU. Jupiter at r = 5.2, delta = 4.2 and phase 0 gets
    // -9.395 + 6.70, about -2.70.
    b.magnitude = m + 5.0 * std::log10(r * delta);
    b.phaseAngleDeg = a;
    b.status = MagnitudeStatus::Ok;
    return b;
}
