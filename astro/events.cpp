// Rising, culmination and setting of any body over a span of time: a search
// over samples of the body's altitude and hour angle that follows the body's
// motion, shared by the tables panel, the info box and the night's lists.
#include <algorithm>
#include <cmath>

#include "astro/astro.h"

namespace {

// Coarse samples ten minutes apart: the Moon's altitude turns over at most
// twice a day, so between two extrema the samples see every crossing; an
// extremum that dips through the horizon between samples is found by
// refining each turning point of the samples.
constexpr double STEP_HOURS = 1.0 / 6.0;
// Refinement to about a second.
constexpr double TOLERANCE_HOURS = 0.3 / 3600.0;

struct Point {
    double t = 0;
    double f = 0;  // altitude above the event's horizon, degrees
};

double wrapPi(double a) {
    a = std::fmod(a, TWO_PI_10);
    if (a > PI_10) a -= TWO_PI_10;
    if (a <= -PI_10) a += TWO_PI_10;
    return a;
}

// The extremum of the altitude in [a, b] by golden-section search.
Point refineExtremum(const std::function<SkySample(double)>& at, double horizonDeg, double a, double b,
                     bool maximum) {
    const double g = 0.5 * (std::sqrt(5.0) - 1.0);
    auto value = [&](double t) {
        const double f = at(t).altitudeDeg - horizonDeg;
        return maximum ? f : -f;
    };
    double x1 = b - g * (b - a), x2 = a + g * (b - a);
    double f1 = value(x1), f2 = value(x2);
    while (b - a > 4 * TOLERANCE_HOURS) {
        if (f1 < f2) {
            a = x1;
            x1 = x2;
            f1 = f2;
            x2 = a + g * (b - a);
            f2 = value(x2);
        } else {
            b = x2;
            x2 = x1;
            f2 = f1;
            x1 = b - g * (b - a);
            f1 = value(x1);
        }
    }
    const Point p = f1 > f2 ? Point{x1, f1} : Point{x2, f2};
    return {p.t, maximum ? p.f : -p.f};
}

// Bisection for the crossing of a monotone piece with a change of sign.
template <class F>
double bisect(F&& f, double a, double fa, double b) {
    while (b - a > TOLERANCE_HOURS) {
        const double m = 0.5 * (a + b);
        const double fm = f(m);
        if ((fm < 0) == (fa < 0)) {
            a = m;
            fa = fm;
        } else {
            b = m;
        }
    }
    return 0.5 * (a + b);
}

}  // namespace

SkyEvents findSkyEvents(const std::function<SkySample(double)>& at, double spanHours, double horizonDeg) {
    SkyEvents out;
    if (!(spanHours > 0)) return out;
    const int n = std::max(1, int(std::ceil(spanHours / STEP_HOURS)));
    std::vector<Point> points;
    std::vector<double> hourAngles;
    points.reserve(size_t(n) + 8);
    hourAngles.reserve(size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const double t = std::min(spanHours, i * STEP_HOURS);
        const SkySample s = at(t);
        points.push_back({t, s.altitudeDeg - horizonDeg});
        hourAngles.push_back(wrapPi(s.hourAngle));
    }
    out.upAtStart = points.front().f >= 0;

    // Culminations: the hour angle passes 0 upward (a jump from +pi to -pi
    // is the lower culmination's side and no crossing).
    for (int i = 0; i < n; ++i) {
        const double h0 = hourAngles[size_t(i)], h1 = hourAngles[size_t(i + 1)];
        if (!(h0 < 0 && h1 >= 0 && h1 - h0 < PI_10)) continue;
        out.transits.push_back(bisect([&](double t) { return wrapPi(at(t).hourAngle); }, points[size_t(i)].t,
                                      h0, points[size_t(i + 1)].t));
    }

    // Turning points between samples, refined, so that each piece between
    // two neighbouring points is monotone.
    std::vector<Point> turning;
    for (int i = 1; i < n; ++i) {
        const double d0 = points[size_t(i)].f - points[size_t(i - 1)].f;
        const double d1 = points[size_t(i + 1)].f - points[size_t(i)].f;
        if (d0 * d1 > 0) continue;
        if (d0 == 0 && d1 == 0) continue;
        turning.push_back(refineExtremum(at, horizonDeg, points[size_t(i - 1)].t, points[size_t(i + 1)].t, d0 > 0 || d1 < 0));
    }
    points.insert(points.end(), turning.begin(), turning.end());
    std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.t < b.t; });

    auto altitude = [&](double t) { return at(t).altitudeDeg - horizonDeg; };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Point& a = points[i];
        const Point& b = points[i + 1];
        if (b.t <= a.t) continue;
        const bool rise = a.f < 0 && b.f >= 0, set = a.f >= 0 && b.f < 0;
        if (!rise && !set) continue;
        const double t = bisect(altitude, a.t, a.f, b.t);
        (rise ? out.rises : out.sets).push_back(t);
    }
    return out;
}

double eventHorizonDeg(EventBody body) {
    switch (body) {
        case EventBody::Sun: return -0.8333;   // refraction and the upper limb
        case EventBody::Moon: return -0.817;   // the same of the topocentric Moon
        default: return -0.5667;               // refraction alone
    }
}

SkySample skySampleOf(const TimeScales& time, const GeoSite& site, double raDate, double decDate) {
    const double h = double(time.localSiderealTime) - raDate;
    const double phi = site.latitude;
    double x = std::cos(h) * std::cos(decDate) * std::cos(phi) + std::sin(decDate) * std::sin(phi);
    x = std::clamp(x, -1.0, 1.0);
    return {h, std::asin(x) / DEG_TO_RAD_10};
}
