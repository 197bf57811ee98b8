// Comets from their orbital elements in komety.dat: elliptic orbits through
// the Kepler solution of the planets, near-parabolic ones through Barker's
// cubic.
#include <cmath>

#include "astro/astro.h"

namespace {

constexpr int MAX_COMETS = 10;
constexpr int FIELDS = 10;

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

void computeComets(AppState& s) {
    const DataItems items = readDataItems(s.dataDir + "komety.dat");
    double declared = 0.0;
    if (items.size() == 0 || !parseDataNumber(items[0], declared)) declared = 0.0;
    int wanted = 0;
    if (declared >= 1.0) wanted = declared >= MAX_COMETS ? MAX_COMETS : int(declared);

    int count = 0;
    for (int i = 1; i <= wanted; ++i) {
        const size_t first = 1 + size_t(i - 1) * FIELDS;
        if (first + FIELDS > items.size()) break;  // the file ends inside this comet
        count = i;
        const size_t k = size_t(i);
        s.cometName[k] = std::string(items[first]);
        s.cometComputed[k] = false;
        const std::string_view kind = items[first + 1];
        double v[8] = {};  // q or a, e, i, node, omega, T, H, kappa
        bool numbers = true;
        for (int f = 0; f < 8; ++f) {
            numbers = parseDataNumber(items[first + 2 + size_t(f)], v[f]) && numbers;
        }
        if (!numbers || (kind != "q" && kind != "a")) continue;

        double a = float(v[0]);
        const double e = float(v[1]);
        const double incl = float(v[2]) * DEG_TO_RAD;
        const double node = float(v[3]) * DEG_TO_RAD;
        const double omega = float(v[4]) * DEG_TO_RAD;
        const double perihelionJd = v[5];
        const float absMag = float(v[6]);
        const float slope = float(v[7]);
        const double t = s.time.jdUT - perihelionJd;

        bool elliptic = kind == "a";
        if (!elliptic && e < 0.98) {
            a = a / (1.0 - e);  // a moderate ellipse given by its perihelion distance
            elliptic = true;
        }
        OrbitPosition pos;
        if (elliptic) {
            if (!(a > 0.0) || !(e >= 0.0 && e < 1.0)) continue;
            const double n = 0.98560767 * std::pow(a, -1.5);  // degrees per day
            pos = keplerPosition(s, a, e, n * DEG_TO_RAD * t, node + omega, node, incl);
        } else {
            const double q = a;
            if (!(q > 0.0)) continue;
            const double w = 0.0121637208 * t / std::pow(q, 1.5);
            const double lam = (1.0 - e) / 2.0;
            const double sb = solveBarker(w);
            const double radicand = (1.0 - lam) * (1.0 - lam * sb * sb);
            if (!(radicand >= 0.0)) continue;  // outside the near-parabolic approximation
            pos = orbitPlaneToSky(s, q * (1.0 - sb * sb), 2.0 * q * sb * std::sqrt(radicand), omega,
                                  node, incl);
        }
        if (!finitePosition(pos)) continue;
        const float mag = absMag + 5.0f * float(std::log10(pos.delta)) + slope * float(std::log10(pos.r));
        if (!std::isfinite(mag)) continue;
        s.cometRa[k] = float(pos.ra);
        s.cometDec[k] = float(pos.dec);
        s.cometSunDistance[k] = float(pos.r);
        s.cometEarthDistance[k] = float(pos.delta);
        s.cometMagnitude[k] = mag;
        s.cometComputed[k] = true;
    }
    // Only complete records count; the comet list, the comet key and the
    // drawing never look past cometCount (at most ten).
    s.cometCount = count;
    for (int i = count + 1; i <= MAX_COMETS; ++i) s.cometComputed[size_t(i)] = false;
}
