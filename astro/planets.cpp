// Planets from mean elements with periodic terms (planet.dat), and the
// Kepler solution and the orbit-to-sky step shared with the comets.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>

#include "astro/astro.h"

namespace {

// Full precision here: angles of many turns are reduced with it.

// Sequential access to planet.dat's items as numbers (NaN where an item is
// not one). A read past the end or of an item that is not a number marks the
// reader as failed.
struct ItemReader {
    const std::vector<double>* numbers = nullptr;
    size_t pos = 0;
    bool ended = false;      // ran out of items
    bool malformed = false;  // an item was not a number

    size_t size() const { return numbers->size(); }
    bool skip() {
        if (pos >= size()) {
            ended = true;
            return false;
        }
        ++pos;
        return true;
    }
    double number() {
        if (pos >= size()) {
            ended = true;
            return 0.0;
        }
        const double v = (*numbers)[pos++];
        if (std::isnan(v)) {
            malformed = true;
            return 0.0;
        }
        return v;
    }
    float single() { return float(number()); }
};

bool allFinite(const OrbitPosition& p) {
    return std::isfinite(p.helio[0]) && std::isfinite(p.helio[1]) && std::isfinite(p.helio[2]) &&
           std::isfinite(p.r) && std::isfinite(p.geo[0]) && std::isfinite(p.geo[1]) &&
           std::isfinite(p.geo[2]) && std::isfinite(p.delta) && std::isfinite(p.ra) &&
           std::isfinite(p.dec);
}

// Amplitude unit of the periodic terms of body b (0 Earth, 1 Mercury, ...).
float amplitudeUnit(int b) { return b >= 5 ? 1e-6f : 1e-7f; }

}  // namespace

double solveKepler(double meanAnomaly, double e) {
    // f(E) = E - e sin E - M increases monotonically and has its root within
    // e of M; Newton steps that would leave the bracket are replaced by
    // bisection, so the solution converges for every e < 1.
    const double m = meanAnomaly - TWO_PI * std::floor((meanAnomaly + PI) / TWO_PI);  // [-pi, pi)
    double lo = m - e, hi = m + e;
    double x = (e < 0.8) ? m : (m < 0.0 ? -PI : PI);
    if (x < lo || x > hi) x = m;
    for (int iter = 0; iter < 100; ++iter) {
        const double f = x - e * std::sin(x) - m;
        if (f == 0.0) break;
        if (f > 0.0) hi = x; else lo = x;
        const double step = f / (1.0 - e * std::cos(x));
        if (std::fabs(step) < 1e-14) {
            x -= step;
            break;
        }
        x -= step;
        if (!(x > lo && x < hi)) x = 0.5 * (lo + hi);
    }
    // Back to the turn of the given mean anomaly.
    return x + (meanAnomaly - m);
}

OrbitPosition orbitPlaneToSky(const std::array<double, 3>& earthHelio, double x, double y, double omega,
                              double node, double inclination) {
    const double eps = OBLIQUITY_J2000;
    const double cw = std::cos(omega), sw = std::sin(omega);
    const double cn = std::cos(node), sn = std::sin(node);
    const double ci = std::cos(inclination), si = std::sin(inclination);
    const double ce = std::cos(eps), se = std::sin(eps);
    // Unit vectors toward perihelion (P) and 90 degrees ahead of it in the
    // orbit (Q), in J2000 equatorial coordinates.
    const double p[3] = {cw * cn - sw * sn * ci,
                         cw * ce * sn + sw * (ce * cn * ci - se * si),
                         cw * se * sn + sw * (ce * si + se * cn * ci)};
    const double q[3] = {-sw * cn - cw * sn * ci,
                         -sw * ce * sn + cw * (ce * cn * ci - se * si),
                         -sw * se * sn + cw * (ce * si + se * cn * ci)};
    OrbitPosition out;
    for (int k = 0; k < 3; ++k) {
        out.helio[size_t(k)] = x * p[k] + y * q[k];
        out.geo[size_t(k)] = out.helio[size_t(k)] - earthHelio[size_t(k)];
    }
    out.r = std::sqrt(out.helio[0] * out.helio[0] + out.helio[1] * out.helio[1] +
                      out.helio[2] * out.helio[2]);
    const double gxy = std::sqrt(out.geo[0] * out.geo[0] + out.geo[1] * out.geo[1]);
    out.delta = std::sqrt(gxy * gxy + out.geo[2] * out.geo[2]);
    double ra = std::atan2(out.geo[1], out.geo[0]);
    if (ra < 0.0) ra += TWO_PI;
    out.ra = ra;
    out.dec = std::atan2(out.geo[2], gxy);
    return out;
}

OrbitPosition keplerPosition(const std::array<double, 3>& earthHelio, double a, double e, double meanAnomaly,
                             double varpi, double node, double inclination) {
    const double E = solveKepler(meanAnomaly, e);
    const double x = a * (std::cos(E) - e);
    const double y = a * std::sqrt(1.0 - e * e) * std::sin(E);
    return orbitPlaneToSky(earthHelio, x, y, varpi - node, node, inclination);
}

double phaseAngle(double r, double delta, double R) {
    if (!(r > 0.0) || !(delta > 0.0)) return 0.0;
    const double c = (r * r + delta * delta - R * R) / (2.0 * r * delta);
    return std::acos(std::clamp(c, -1.0, 1.0));
}

PlanetTable planetTable(const std::vector<double>& numbers, double centuriesTT) {
    const double T = centuriesTT;
    PlanetTable s;

    ItemReader in;
    in.numbers = &numbers;

    // Mean longitudes of the eight planets, the arguments of the terms.
    double lambdaK[8];
    for (double& lk : lambdaK) {
        const float l0 = in.single();
        const float l1 = in.single();
        lk = double(l0) + double(l1) * T;
    }
    if (in.ended || in.malformed) return s;

    bool earthKnown = false;
    for (int b = 0; b < 8; ++b) {
        in.malformed = false;
        const double count = in.number();
        in.skip();  // the name: the displayed names come from the name table
        // The number of terms decides where the next record begins; without
        // it the rest of the file cannot be read.
        if (in.ended || in.malformed || count < 0.0 || count != std::floor(count) ||
            count > double(in.size())) {
            return s;
        }
        const float a0 = in.single();
        const double l0 = in.number(), l1 = in.number(), l2 = in.number();
        float coef[4][3];
        for (auto& row : coef) {
            for (float& c : row) c = in.single();
        }
        const auto poly = [T](const float c[3]) {
            return float(double(c[0]) + double(c[1]) * T + double(c[2]) * T * T);
        };
        float k = poly(coef[0]), h = poly(coef[1]), q = poly(coef[2]), p = poly(coef[3]);
        double lambda = l0 + l1 * T + l2 * T * T;

        const float unit = amplitudeUnit(b);
        float da = 0.0f, dl = 0.0f, dk = 0.0f, dh = 0.0f;
        for (long t = 0; t < long(count); ++t) {
            double phi = 0.0;
            for (double lk : lambdaK) phi += in.single() * lk;
            float amp[8];
            for (float& v : amp) v = in.single();
            if (in.ended) return s;
            // A fractional S-lambda marks a term that grows in proportion to time.
            const float f = (amp[2] == std::floor(amp[2])) ? 1.0f : float(T);
            const float sn = float(std::sin(phi)), cs = float(std::cos(phi));
            da += (amp[0] * sn + amp[1] * cs) * f * unit;
            dl += (amp[2] * sn + amp[3] * cs) * f * unit;
            dk += (amp[4] * sn + amp[5] * cs) * f * unit;
            dh += (amp[6] * sn + amp[7] * cs) * f * unit;
        }
        if (in.ended) return s;
        if (in.malformed || (b > 0 && !earthKnown)) continue;  // body stays not computed

        if (b == 4 || b == 5) {
            // The great inequality of Jupiter and Saturn in q and p.
            const double psi = 2.0 * lambdaK[4] - 5.0 * lambdaK[5];
            const float sp = float(std::sin(psi)), cp = float(std::cos(psi));
            if (b == 4) {
                q += (-75.0f * sp + 41.0f * cp) * 1e-7f;
                p += (-33.0f * sp - 78.0f * cp) * 1e-7f;
            } else {
                q += (182.0f * sp - 97.0f * cp) * 1e-7f;
                p += (87.0f * sp + 187.0f * cp) * 1e-7f;
            }
        }

        const double a = double(a0) + double(da);
        lambda += dl;
        k += dk;
        h += dh;
        const double e = std::sqrt(double(k) * k + double(h) * h);
        // Where k and h (or q and p) both vanish the angle is undefined; atan2
        // gives 0 there, as for the Earth's node at J2000.
        const double varpi = std::atan2(double(h), double(k));
        const double sinHalfI = std::sqrt(double(q) * q + double(p) * p);
        const double node = std::atan2(double(p), double(q));
        if (!(e < 1.0) || !(sinHalfI <= 1.0) || !(a > 0.0)) continue;
        const double incl = 2.0 * std::asin(sinHalfI);
        lambda -= TWO_PI * std::floor(lambda / TWO_PI);

        const OrbitPosition pos = keplerPosition(s.earthHelio, a, e, lambda - varpi, varpi, node, incl);
        if (!allFinite(pos)) continue;

        const size_t i = size_t(b);
        if (b == 1) s.mercuryHelioXY = {float(pos.helio[0]), float(pos.helio[1])};
        if (b == 2) s.venusHelioXY = {float(pos.helio[0]), float(pos.helio[1])};
        if (b == 0) {
            // The Sun is seen in the direction opposite to the Earth's.
            double ra = PI + pos.ra;
            if (ra > TWO_PI) ra -= TWO_PI;
            s.ra[0] = float(ra);
            s.dec[0] = float(-pos.dec);
            s.earthHelio = pos.helio;
            earthKnown = true;
        } else {
            s.ra[i] = float(pos.ra);
            s.dec[i] = float(pos.dec);
        }
        s.sunDistance[i] = float(pos.r);
        s.earthDistance[i] = float(pos.delta);
        s.computed[i] = true;
    }
    return s;
}
