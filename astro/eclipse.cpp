// Eclipses: how much of the Sun's disc the Moon leaves, and how the Earth's
// shadow dims and reddens the Moon.
#include <algorithm>
#include <cmath>

#include "astro/astro.h"
#include "astro/constants.h"

namespace {

// The Sun's angular radius as the shadow's size takes it (degrees), and the
// enlargement of the Earth by its atmosphere (degrees); together with the
// Moon's radius of p/211 radians they are the sizes the shadow circles on
// the map are drawn with.
constexpr double SHADOW_SUN_RADIUS_DEG = 0.267;
constexpr double SHADOW_ATMOSPHERE_DEG = 0.0024;
constexpr double SHADOW_DEG_PER_RADIAN = 56.5;
constexpr double MOON_RADIUS_PER_PARALLAX_DEG = 1.0 / 211;

// Light refracted into the umbra by the Earth's atmosphere, a share of the
// full Moon's: about 1e-4 at the umbra's edge falling to 1.5e-5 on its axis,
// so that a central total eclipse leaves the Moon near magnitude 0 and a
// shallow one near -3 (Danjon 2-3, the usual ones).
constexpr double UMBRA_LIGHT_AXIS = 1.5e-5;
constexpr double UMBRA_LIGHT_EDGE = 1.0e-4;

// The colours the umbra paints on a lit surface, per channel: a dim copper
// at its edge, darker and redder toward its axis. The eye adapts to the
// eclipsed Moon, so the picture shows its colour rather than its true
// brightness.
constexpr double UMBRA_TINT_EDGE[3] = {0.40, 0.19, 0.11};
constexpr double UMBRA_TINT_AXIS[3] = {0.24, 0.08, 0.04};

}  // namespace

double discCoveredFraction(double a, double b, double d) {
    if (!(a > 0)) return 0;
    b = std::max(b, 0.0);
    d = std::fabs(d);
    if (d >= a + b) return 0;
    if (d <= b - a) return 1;                  // a lies inside b
    if (d <= a - b) return (b * b) / (a * a);  // b lies inside a
    // Two circular segments of the lens.
    const double ca = std::clamp((d * d + a * a - b * b) / (2 * d * a), -1.0, 1.0);
    const double cb = std::clamp((d * d + b * b - a * a) / (2 * d * b), -1.0, 1.0);
    const double alpha = std::acos(ca), beta = std::acos(cb);
    const double lens = a * a * (alpha - std::sin(2 * alpha) / 2) + b * b * (beta - std::sin(2 * beta) / 2);
    return std::clamp(lens / (PI_10 * a * a), 0.0, 1.0);
}

double sunVisibleFraction(float sunRa, float sunDec, double sunDistanceAu, float moonRa, float moonDec,
                          double moonParallax) {
    if (!(sunDistanceAu > 0) || !(moonParallax > 0)) return 1;
    const double c = std::sin(double(sunDec)) * std::sin(double(moonDec)) +
                     std::cos(double(sunDec)) * std::cos(double(moonDec)) * std::cos(double(moonRa) - sunRa);
    const double apart = std::acos(std::clamp(c, -1.0, 1.0));
    // Radii in radians: the Sun's 959.63" at 1 AU (IAU), the Moon's
    // k = 0.2725 Earth radii at its distance.
    const double sunRadius = 959.63 * DEG_TO_RAD_10 / 3600 / sunDistanceAu;
    const double moonRadius = std::asin(std::clamp(0.2725 * std::sin(moonParallax), 0.0, 1.0));
    if (apart >= sunRadius + moonRadius) return 1;
    return 1 - discCoveredFraction(sunRadius, moonRadius, apart);
}

double solarEclipseDarkness(double visibleFraction) {
    // The daylight sky scatters the light of the visible crescent: it stays a
    // day sky while a tenth of the disc is left, and darkens by equal steps
    // for each tenfold less light down to a thousandth (the last moments
    // before totality).
    if (!(visibleFraction < 0.1)) return 0;
    const double f = std::max(visibleFraction, 1e-3);
    return std::clamp(std::log10(0.1 / f) / 2.0, 0.0, 1.0);
}

float sunlitSkyAltitudeDeg(float sunAltitudeDeg, double visibleFraction) {
    // At totality the sky is the deep blue of the Sun 7 degrees down.
    return std::min(sunAltitudeDeg, float(-7.0 * solarEclipseDarkness(visibleFraction)));
}

EarthShadowSize earthShadowInMoonRadii(double moonParallaxDeg) {
    EarthShadowSize s;
    if (!(moonParallaxDeg > 0)) return s;
    const double moonRadius = moonParallaxDeg * MOON_RADIUS_PER_PARALLAX_DEG;  // radians
    const double earth = SHADOW_ATMOSPHERE_DEG + moonParallaxDeg;
    s.umbra = std::max(0.0, (earth - SHADOW_SUN_RADIUS_DEG) / SHADOW_DEG_PER_RADIAN / moonRadius);
    s.penumbra = (earth + SHADOW_SUN_RADIUS_DEG) / SHADOW_DEG_PER_RADIAN / moonRadius;
    s.sun = SHADOW_SUN_RADIUS_DEG / SHADOW_DEG_PER_RADIAN / moonRadius;
    return s;
}

double eclipseLight(double x, const EarthShadowSize& shadow) {
    x = std::fabs(x);
    if (!(shadow.penumbra > 0) || x >= shadow.penumbra) return 1;
    if (x < shadow.umbra) {
        const double t = x / shadow.umbra;
        return UMBRA_LIGHT_AXIS + (UMBRA_LIGHT_EDGE - UMBRA_LIGHT_AXIS) * t * t;
    }
    // Seen from the point, the Earth (radius umbra + sun) hides part of the
    // Sun (radius sun) x away from its centre.
    const double earth = (shadow.umbra + shadow.penumbra) / 2;
    return std::max(UMBRA_LIGHT_EDGE, 1 - discCoveredFraction(shadow.sun, earth, x));
}

EclipseTint eclipseTint(double x, const EarthShadowSize& shadow) {
    x = std::fabs(x);
    EclipseTint t;
    if (!(shadow.penumbra > 0) || x >= shadow.penumbra) return t;
    if (x < shadow.umbra) {
        const double k = x / shadow.umbra;
        for (size_t c = 0; c < 3; ++c)
            t.channel[c] = float(UMBRA_TINT_AXIS[c] + (UMBRA_TINT_EDGE[c] - UMBRA_TINT_AXIS[c]) * k * k);
        return t;
    }
    // The penumbra shades from the umbra's colour to full light, as the
    // eye sees the light of the Sun's visible part (a square root).
    const double light = std::sqrt(std::clamp((eclipseLight(x, shadow) - UMBRA_LIGHT_EDGE) /
                                                  (1 - UMBRA_LIGHT_EDGE), 0.0, 1.0));
    for (size_t c = 0; c < 3; ++c) t.channel[c] = float(UMBRA_TINT_EDGE[c] + (1 - UMBRA_TINT_EDGE[c]) * light);
    return t;
}

double lunarEclipseMagnitudeChange(double offset, const EarthShadowSize& shadow) {
    offset = std::fabs(offset);
    if (!(shadow.penumbra > 0) || offset >= shadow.penumbra + 1) return 0;
    // The mean light over the disc, on a grid of points of equal area.
    constexpr int N = 24;
    double sum = 0;
    int count = 0;
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j) {
            const double u = (2 * i + 1 - N) / double(N), v = (2 * j + 1 - N) / double(N);
            if (u * u + v * v > 1) continue;
            sum += eclipseLight(std::hypot(u - offset, v), shadow);
            ++count;
        }
    return count > 0 ? -2.5 * std::log10(sum / count) : 0;
}

double moonFromShadowAxis(const TimeScales& t, const GeoSite& site, float sunRa, float sunDec, float moonRa,
                          float moonDec, float moonParallaxDeg, float moonParallax) {
    const double p = moonParallaxDeg;
    if (!(p > 0)) return 1e9;
    float ra = 0, dec = 0;
    toTopocentric(t, site, float(sunRa - PI_10), -sunDec, moonParallax, ra, dec);
    const double c = std::sin(double(dec)) * std::sin(double(moonDec)) +
                     std::cos(double(dec)) * std::cos(double(moonDec)) * std::cos(double(moonRa) - ra);
    return std::acos(std::clamp(c, -1.0, 1.0)) / (p * MOON_RADIUS_PER_PARALLAX_DEG);
}
