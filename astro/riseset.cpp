// Rising and setting of the Sun and the Moon, and the twilight state.
#include <algorithm>
#include <cmath>

#include "astro/astro.h"

void computeSunEvents(AppState& s) {
    // The hour angle counts from the equinox of date: the Sun's J2000.0
    // place is precessed to it first.
    double ra = s.bodyRa[0], dec = s.bodyDec[0];
    precessToDate(s.time.precessionToDate, ra, dec);
    const double phi = s.site.latitude;
    const double h0 = -0.8167 * DEG_TO_RAD_10;
    const double den = std::cos(dec) * std::cos(phi);
    const double c = (std::sin(h0) - std::sin(dec) * std::sin(phi)) / (den != 0.0 ? den : 1e-30);
    if (!(std::fabs(c) <= 1.0)) {
        // The Sun stays above or below the horizon all day.
        s.sunriseHours = -1.0f;
        s.sunsetHours = -1.0f;
        return;
    }
    const double hourAngle = std::atan2(std::sqrt(1.0 - c * c), c);
    const double shift = -double(s.time.siderealBaseHours) + s.site.zoneOffset - s.site.longitudeHours;
    double rise = (ra - hourAngle) * 12.0 / PI_10 + shift;
    double set = (ra + hourAngle) * 12.0 / PI_10 + shift;
    for (double* t : {&rise, &set}) {
        if (*t < 0.0) *t += 24.0;
        if (*t > 24.0) *t -= 24.0;
    }
    s.sunriseHours = float(rise);
    s.sunsetHours = float(set);
}

void scanMoonEvents(AppState& s) {
    // Every crossing of the clock's civil day, from its first second to its
    // last, followed at ten-minute samples with the turning points refined:
    // a Moon that only just clears the horizon, or crosses in the first
    // minutes of the day, is found, and a day without a crossing has none.
    EventTarget moon;
    moon.body = EventBody::Moon;
    const SkyEvents e = findBodyEvents(s, moon, 0.0, 24.0);
    s.moonSignChanges = int32_t(e.rises.size() + e.sets.size());
    // The first event of each kind, to the nearest minute of the day.
    auto put = [](const std::vector<double>& times, float& hourOut, float& minuteOut) {
        hourOut = 24.0f;
        minuteOut = 0.0f;
        if (times.empty()) return;
        const int32_t minutes = std::min(int32_t(std::lround(times.front() * 60.0)), 24 * 60 - 1);
        hourOut = float(minutes / 60);
        minuteOut = float(minutes % 60);
    };
    put(e.rises, s.moonRiseHour, s.moonRiseMinute);
    put(e.sets, s.moonSetHour, s.moonSetMinute);
}

TwilightState twilightState(float sunAltitudeDeg) {
    const float a = sunAltitudeDeg;
    if (a > -0.817f) return DAYLIGHT;
    if (a > -6.0f) return CIVIL_TWILIGHT;
    if (a > -12.0f) return NAUTICAL_TWILIGHT;
    if (a > -18.0f) return ASTRONOMICAL_TWILIGHT;
    return ASTRONOMICAL_NIGHT;
}
