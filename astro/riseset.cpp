// Rising and setting of the Sun and the Moon, and the twilight state.
#include <cmath>

#include "astro/astro.h"

namespace {

constexpr double MOON_HORIZON_DEG = -0.817;
// The minute searches stop after two days of one-minute steps; an event not
// found by then is reported as none.
constexpr int MAX_SEARCH_MINUTES = 48 * 60;

// Topocentric altitude of the Moon, degrees, at the working instant.
float moonAltitude(AppState& s) {
    computeTime(s);
    computeMoon(s);
    // The hour angle counts from the equinox of date.
    double ra = s.moonRa, dec = s.moonDec;
    precessToDate(s.time.precessionToDate, ra, dec);
    const double h = double(s.time.localSiderealTime) - ra;
    const double phi = s.site.latitude;
    double x = std::cos(h) * std::cos(dec) * std::cos(phi) + std::sin(dec) * std::sin(phi);
    if (x > 1.0) x = 1.0;
    if (x < -1.0) x = -1.0;
    return float(std::asin(x) / DEG_TO_RAD_10);
}

// Whether alt / previous is negative or not a number, without dividing.
bool signChanged(float alt, float previous) {
    if (std::isnan(alt) || std::isnan(previous)) return true;
    if (previous == 0.0f) return alt == 0.0f || std::signbit(alt) != std::signbit(previous);
    return alt * previous < 0.0f;
}

// Steps minute by minute from (hour, minute) of the working date until the
// altitude is above (rising) or below (setting) the horizon; hour 24 when
// the bound is reached first.
void searchCrossing(AppState& s, int32_t hour, int32_t minute, bool rising, float& outHour,
                    float& outMinute) {
    SkyClock& c = s.clock;
    for (int step = 0; step <= MAX_SEARCH_MINUTES; ++step) {
        c.working.hour = hour;
        c.working.minute = minute;
        c.working.second = 0;
        const float alt = moonAltitude(s);
        const bool found = rising ? (alt > MOON_HORIZON_DEG) : (alt < MOON_HORIZON_DEG);
        if (found) {
            // A crossing before 0:00 (the scan's first sample lies 20 minutes
            // before midnight) belongs to the day before.
            outHour = hour * 60 + minute < 0 ? 24.0f : float(hour);
            outMinute = hour * 60 + minute < 0 ? 0.0f : float(minute);
            return;
        }
        ++minute;
        if (minute >= 60) {
            minute = 0;
            ++hour;
        }
    }
    outHour = 24.0f;
    outMinute = 0.0f;
}

}  // namespace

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
    SkyClock& c = s.clock;
    const int32_t day = c.working.day, month = c.working.month, year = c.working.year;
    const int32_t hour = c.working.hour, minute = c.working.minute, second = c.working.second;

    // Before noon the scan begins on the day before.
    const int32_t scanDay = hour < 12 ? day - 1 : day;
    setWorkingTime(c, year, month, scanDay, 0, -20, 0);
    s.moonSignChanges = 0;

    // Coarse scan in 20-minute steps over two days; the markers are the last
    // qualifying samples of the first 24 hours. The first sample only sets
    // the starting altitude: the previous scan's last sample lies two days
    // away (or belongs to another date) and says nothing about a crossing.
    bool firstSample = true;
    bool riseMarked = false, setMarked = false;
    while (c.working.hour < 48) {
        const int32_t h = c.working.hour, m = c.working.minute;
        s.moonAltitudeDeg = moonAltitude(s);
        const float alt = s.moonAltitudeDeg;
        if (firstSample) s.previousMoonAltitudeDeg = alt;
        const float prev = s.previousMoonAltitudeDeg;
        if (!firstSample && signChanged(alt, prev)) ++s.moonSignChanges;
        firstSample = false;
        if (h < 24 && alt - prev > 0.0f && alt > -12.0f && alt < -3.0f) {
            s.moonRiseMarkHour = h;
            s.moonRiseMarkMinute = m;
            riseMarked = true;
        }
        if (h < 24 && alt - prev < 0.0f && alt > 1.0f && alt < 12.0f) {
            s.moonSetMarkHour = h;
            s.moonSetMarkMinute = m;
            setMarked = true;
        }
        s.previousMoonAltitudeDeg = alt;
        c.working.minute += 20;
        if (c.working.minute == 60) {
            c.working.minute = 0;
            ++c.working.hour;
        }
    }

    // Above or below the horizon for all of the two days: neither event.
    s.moonRiseHour = s.moonSetHour = 24.0f;
    s.moonRiseMinute = s.moonSetMinute = 0.0f;
    if (s.moonSignChanges > 0) {
        // The minute searches run on the clock's own day from the markers'
        // times. The date is set afresh for each search: the coarse scan
        // may have left the month and year of the day before (1st of a
        // month, before noon). A scan that set no marker saw no rise (set)
        // coming in its first day; a marker kept from an earlier frame
        // belongs to another date and would report the Moon's state at that
        // time as an event, so that event is none.
        auto searchFromMark = [&](int32_t markHour, int32_t markMinute, bool rising, float& hourOut,
                                  float& minuteOut) {
            c.working.day = day;
            c.working.month = month;
            c.working.year = year;
            searchCrossing(s, markHour, markMinute, rising, hourOut, minuteOut);
        };
        if (riseMarked)
            searchFromMark(s.moonRiseMarkHour, s.moonRiseMarkMinute, true, s.moonRiseHour, s.moonRiseMinute);
        if (setMarked)
            searchFromMark(s.moonSetMarkHour, s.moonSetMarkMinute, false, s.moonSetHour, s.moonSetMinute);
    }

    setWorkingTime(c, year, month, day, hour, minute, second);
}

TwilightState twilightState(float sunAltitudeDeg) {
    const float a = sunAltitudeDeg;
    if (a > -0.817f) return DAYLIGHT;
    if (a > -6.0f) return CIVIL_TWILIGHT;
    if (a > -12.0f) return NAUTICAL_TWILIGHT;
    if (a > -18.0f) return ASTRONOMICAL_TWILIGHT;
    return ASTRONOMICAL_NIGHT;
}
