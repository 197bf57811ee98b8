// Comets from their orbital elements: elliptic orbits through the Kepler
// solution of the planets, near-parabolic ones through Barker's cubic.
#include <cmath>

#include "astro/astro.h"

namespace {

// Solves s^3/3 + s = W. The left side increases monotonically, so Newton's
// method from s = W converges; far from perihelion it needs more than a
// handful of steps, hence the tolerance rather than a fixed count.
double solveBarker(double w) {
    double s = w;
    for (int i = 0; i < 200; ++i) {
        const double step = (s * s * s / 3.0 + s - w) / (s * s + 1.0);
        s -= step;
        if (std::fabs(step) <= 1e-15 * (1.0 + std::fabs(s))) break;
    }
    return s;
}

bool finitePosition(const OrbitPosition& p) {
    return std::isfinite(p.ra) && std::isfinite(p.dec) && std::isfinite(p.r) &&
           std::isfinite(p.delta) && p.r > 0.0 && p.delta > 0.0;
}

}  // namespace

CometPosition cometPosition(const CometElements& el, double jdUT, const std::array<double, 3>& earthHelio) {
    CometPosition out;
    double a = float(el.qOrA);
    const double e = float(el.e);
    const double incl = float(el.inclinationDeg) * DEG_TO_RAD;
    const double node = float(el.nodeDeg) * DEG_TO_RAD;
    const double omega = float(el.perihelionArgDeg) * DEG_TO_RAD;
    const float absMag = float(el.absoluteMagnitude);
    const float slope = float(el.slope);
    const double t = jdUT - el.perihelionJd;

    bool elliptic = el.semiMajorAxis;
    if (!elliptic && e < 0.98) {
        a = a / (1.0 - e);  // a moderate ellipse given by its perihelion distance
        elliptic = true;
    }
    OrbitPosition pos;
    if (elliptic) {
        if (!(a > 0.0) || !(e >= 0.0 && e < 1.0)) return out;
        const double n = 0.98560767 * std::pow(a, -1.5);  // degrees per day
        pos = keplerPosition(earthHelio, a, e, n * DEG_TO_RAD * t, node + omega, node, incl);
    } else {
        const double q = a;
        if (!(q > 0.0)) return out;
        const double w = 0.0121637208 * t / std::pow(q, 1.5);
        const double lam = (1.0 - e) / 2.0;
        const double sb = solveBarker(w);
        const double radicand = (1.0 - lam) * (1.0 - lam * sb * sb);
        if (!(radicand >= 0.0)) return out;  // outside the near-parabolic approximation
        pos = orbitPlaneToSky(earthHelio, q * (1.0 - sb * sb), 2.0 * q * sb * std::sqrt(radicand), omega, node,
                              incl);
    }
    if (!finitePosition(pos)) return out;
    const float mag = absMag + 5.0f * float(std::log10(pos.delta)) + slope * float(std::log10(pos.r));
    if (!std::isfinite(mag)) return out;
    out.ra = float(pos.ra);
    out.dec = float(pos.dec);
    out.sunDistance = float(pos.r);
    out.earthDistance = float(pos.delta);
    out.magnitude = mag;
    out.computed = true;
    return out;
}
