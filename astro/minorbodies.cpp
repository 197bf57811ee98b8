// Two-body places and magnitudes of asteroids and comets (see
// astro/minorbodies.h).
#include "astro/minorbodies.h"

#include <algorithm>
#include <cmath>

#include "astro/astro.h"

namespace {

// With a in AU, k / a^1.5 is the mean motion in radians per day; a = 1 gives 0.0172 a day, one
// turn in about 365.26 days.
constexpr double GAUSS_K = 0.01720209895;          // AU^1.5 / day
constexpr double LIGHT_AU_PER_DAY = 173.1446326847;
constexpr double OBLIQUITY_J2000_EXACT = 84381.448 / ARCSEC_PER_DEG * DEG_TO_RAD;

// e sinh H - H = M for e > 1.
double hyperbolicAnomaly(double m, double e) {
    // The start drops the -H term, so for M > 0 it lies below the root and the first Newton step
    // passes it. For e = 2 and M = 1 the start is 0.481, the next value 0.870 and the root 0.814.
    double H = std::asinh(m / e);
    for (int i = 0; i < 200; ++i) {
        const double step = (e * std::sinh(H) - H - m) / (e * std::cosh(H) - 1.0);
        H -= step;
        if (std::fabs(step) < 1e-14 * (1.0 + std::fabs(H))) break;
    }
    return H;
}

// s^3 / 3 + s = w (the parabola's tan(nu / 2)), solved in closed form.
double parabolicAnomaly(double w) {
    if (w < 0) return -parabolicAnomaly(-w);  // odd; the root for w >= 0 has no cancellation
    // Putting s = y - 1/y turns the cubic into y^3 - 1/y^3 = 3w, a quadratic in y^3. For w = 4/3,
    // y^3 = 2 + sqrt(5), y = 1.618 and s = 1, which is 90 degrees past perihelion.
    const double y = std::cbrt(1.5 * w + std::sqrt(2.25 * w * w + 1.0));
    return y - 1.0 / y;
}

}  // namespace

OrbitalElements orbitFromMeanAnomaly(double a, double e, double meanAnomaly, double epochJd,
                                     double inclination, double node, double perihelionArg) {
    OrbitalElements el;
    el.q = a * (1.0 - e);
    el.e = e;
    el.inclination = inclination;
    el.node = node;
    el.perihelionArg = perihelionArg;
    el.epochJd = epochJd;
    // A negative a makes n, and with it the passage time, NaN; minorBodyPlace then returns an
    // invalid place.
    const double n = GAUSS_K / (a * std::sqrt(a));
    el.perihelionJd = epochJd - meanAnomaly / n;
    return el;
}

std::array<double, 3> heliocentricPosition(const OrbitalElements& el, double jdTT) {
    const double q = el.q, e = el.e, t = jdTT - el.perihelionJd;
    double x = 0, y = 0;  // in the orbit plane, x toward perihelion
    // Within this band e counts as exactly 1, because q / |1 - e| in the other two branches would
    // grow without limit. The caller must ensure q > 0, as minorBodyPlace does.
    if (std::fabs(e - 1.0) < 1e-9) {
        const double s = parabolicAnomaly(GAUSS_K * t / std::sqrt(2.0 * q * q * q));
        x = q * (1.0 - s * s);
        y = 2.0 * q * s;
    } else if (e < 1.0) {
        const double a = q / (1.0 - e);
        const double E = solveKepler(GAUSS_K * t / (a * std::sqrt(a)), e);
        x = a * (std::cos(E) - e);
        y = a * std::sqrt(1.0 - e * e) * std::sin(E);
    } else {
        const double a = q / (e - 1.0);  // |a|
        const double H = hyperbolicAnomaly(GAUSS_K * t / (a * std::sqrt(a)), e);
        x = a * (e - std::cosh(H));
        y = a * std::sqrt(e * e - 1.0) * std::sinh(H);
    }
    const double cw = std::cos(el.perihelionArg), sw = std::sin(el.perihelionArg);
    const double cn = std::cos(el.node), sn = std::sin(el.node);
    const double ci = std::cos(el.inclination), si = std::sin(el.inclination);
    // Orbit plane -> ecliptic J2000.
    const double px = cw * cn - sw * sn * ci, py = cw * sn + sw * cn * ci, pz = sw * si;
    // Q is P with the argument of perihelion advanced by 90 degrees (cw becomes -sw, sw becomes
    // cw). The orbit's normal is not needed, since the in-plane position has no third component.
    const double qx = -sw * cn - cw * sn * ci, qy = -sw * sn + cw * cn * ci, qz = cw * si;
    const double ex = x * px + y * qx, ey = x * py + y * qy, ez = x * pz + y * qz;
    // Ecliptic -> equator of J2000.
    const double ce = std::cos(OBLIQUITY_J2000_EXACT), se = std::sin(OBLIQUITY_J2000_EXACT);
    return {ex, ey * ce - ez * se, ey * se + ez * ce};
}

MinorBodyPlace minorBodyPlace(const OrbitalElements& el, double jdTT, const std::array<double, 3>& earthHelio) {
    MinorBodyPlace p;
    // The negated comparisons also reject NaN. The orbit's angles are not tested here; a NaN in
    // them reaches r and is caught after the loop.
    if (!(el.q > 0.0) || !(el.e >= 0.0) || !std::isfinite(el.perihelionJd) || !std::isfinite(jdTT)) return p;
    double tau = 0;
    std::array<double, 3> g{};
    // Only the body is moved back in time; the Earth stays at jdTT. At 2 AU the first pass gives a
    // light time of 0.01155 day, and later passes change it little because the body is slow
    // compared with light.
    for (int i = 0; i < 6; ++i) {
        p.helio = heliocentricPosition(el, jdTT - tau);
        for (int k = 0; k < 3; ++k) g[size_t(k)] = p.helio[size_t(k)] - earthHelio[size_t(k)];
        p.delta = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
        const double next = p.delta / LIGHT_AU_PER_DAY;
        const bool done = std::fabs(next - tau) < 1e-9;
        tau = next;
        if (done) break;
    }
    p.r = std::sqrt(p.helio[0] * p.helio[0] + p.helio[1] * p.helio[1] + p.helio[2] * p.helio[2]);
    // Both lengths are divisors below. On this return the place is partly filled, so callers must
    // test valid before using any of it.
    if (!std::isfinite(p.r) || !std::isfinite(p.delta) || !(p.delta > 0.0) || !(p.r > 0.0)) return p;
    p.ra = std::atan2(g[1], g[0]);
    if (p.ra < 0) p.ra += TWO_PI;
    p.dec = std::asin(std::clamp(g[2] / p.delta, -1.0, 1.0));
    // Sun-body-Earth from the two vectors from the body.
    const double dot = p.helio[0] * g[0] + p.helio[1] * g[1] + p.helio[2] * g[2];
    // Both vectors point to the body instead of from it, which leaves the angle between them the
    // same. Rounding can push the cosine just past 1, where acos would give NaN.
    p.phaseAngle = std::acos(std::clamp(dot / (p.r * p.delta), -1.0, 1.0));
    p.valid = true;
    return p;
}

double asteroidMagnitude(double h, double g, double r, double delta, double phaseAngle) {
    // The cap keeps the tangent finite at a phase angle of 180 degrees. There both phase functions
    // nearly vanish, and the floor of 1e-30 on the light keeps the logarithm finite.
    const double t = std::tan(0.5 * std::min(phaseAngle, PI * 0.999));
    const double phi1 = std::exp(-3.33 * std::pow(t, 0.63));
    const double phi2 = std::exp(-1.87 * std::pow(t, 1.22));
    const double light = (1.0 - g) * phi1 + g * phi2;
    return h + 5.0 * std::log10(r * delta) - 2.5 * std::log10(std::max(light, 1e-30));
}

double cometTotalMagnitude(double g, double k, double r, double delta) {
    return g + 5.0 * std::log10(delta) + 2.5 * k * std::log10(r);
}

MinorBodyView minorBodyView(const MinorBody& b, double jdTT, const std::array<double, 3>& earthHelio) {
    MinorBodyView v;
    const MinorBodyPlace p = minorBodyPlace(b.orbit, jdTT, earthHelio);
    if (!p.valid) return v;
    const double m = b.comet ? cometTotalMagnitude(b.h, b.g, p.r, p.delta)
                             : asteroidMagnitude(b.h, b.g, p.r, p.delta, p.phaseAngle);
    // A place without a finite magnitude still gets its coordinates, but computed stays false and
    // the magnitude is 99. placedForJd keeps its default, as no UT is known here.
    v.computed = std::isfinite(m);
    v.ra = float(p.ra);
    v.dec = float(p.dec);
    v.sunDistance = float(p.r);
    v.earthDistance = float(p.delta);
    v.magnitude = v.computed ? float(m) : 99.0f;
    v.phaseAngle = float(p.phaseAngle);
    return v;
}
