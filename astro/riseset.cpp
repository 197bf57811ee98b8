// Rising and setting of the Sun and the Moon, and the twilight state.
#include <algorithm>
#include <cmath>

#include "astro/astro.h"

SunRiseSet sunRiseSet(const TimeScales& time, const GeoSite& site, float sunRa, float sunDec) {
    // The hour angle counts from the equinox of date: the Sun's J2000.0
    // place is precessed to it first.
    double ra = sunRa, dec = sunDec;
    precessToDate(time.precessionToDate, ra, dec);
    const double phi = site.latitude;
    const double h0 = -0.8167 * DEG_TO_RAD_10;
    const double den = std::cos(dec) * std::cos(phi);
    const double c = (std::sin(h0) - std::sin(dec) * std::sin(phi)) / (den != 0.0 ? den : 1e-30);
    // Beyond +-1 the Sun stays above or below the horizon all day.
    if (!(std::fabs(c) <= 1.0)) return {};
    const double hourAngle = std::atan2(std::sqrt(1.0 - c * c), c);
    const double shift = -double(time.siderealBaseHours) + site.zoneOffset - site.longitudeHours;
    double rise = (ra - hourAngle) * 12.0 / PI_10 + shift;
    double set = (ra + hourAngle) * 12.0 / PI_10 + shift;
    for (double* t : {&rise, &set}) {
        if (*t < 0.0) *t += 24.0;
        if (*t > 24.0) *t -= 24.0;
    }
    return {float(rise), float(set)};
}

TwilightState twilightState(float sunAltitudeDeg) {
    const float a = sunAltitudeDeg;
    if (a > -0.817f) return DAYLIGHT;
    if (a > -6.0f) return CIVIL_TWILIGHT;
    if (a > -12.0f) return NAUTICAL_TWILIGHT;
    if (a > -18.0f) return ASTRONOMICAL_TWILIGHT;
    return ASTRONOMICAL_NIGHT;
}
