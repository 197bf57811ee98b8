// Calendar, Julian date and sidereal time.
#include <cmath>

#include "astro/astro.h"

namespace {

// Floor division: the quotient rounded toward minus infinity, so that the
// remainder value - q * divisor is never negative.
int32_t floorDiv(int32_t value, int32_t divisor) {
    int32_t q = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) --q;
    return q;
}

// Moves whole multiples of `size` from `field` into `next`.
void carry(int32_t& field, int32_t& next, int32_t size) {
    const int32_t q = floorDiv(field, size);
    field -= q * size;
    next += q;
}

}  // namespace

ClockDateTime carriedClock(ClockDateTime w) {
    // Seconds into minutes, minutes into hours, hours into days, in both
    // directions; the date itself is brought into range by computeTimeScales.
    carry(w.second, w.minute, 60);
    carry(w.minute, w.hour, 60);
    carry(w.hour, w.day, 24);
    // The running clock steps the month by up to 30 per frame; the Julian
    // date formula reads only months near 1..12 correctly, so whole years are
    // carried out of the month first.
    const int32_t q = floorDiv(w.month - 1, 12);
    w.month -= 12 * q;
    w.year += q;
    return w;
}

TimeScales computeTimeScales(ClockDateTime& working, const ClockDateTime& shown, float deltaT,
                             const GeoSite& site) {
    ClockDateTime& w = working;
    TimeScales t;

    // Time of day.
    t.civilHours = float(w.hour) + float(w.minute) / 60.0f + float(w.second) / 3600.0f;

    // Julian date of 0h civil time of the working date. The formula is linear
    // in the day, so a day outside the month counts on from the month's start.
    double y = w.year;
    double m = w.month;
    if (w.month <= 2) {
        y -= 1;
        m += 12;
    }
    const double a = std::floor(y / 100.0);
    const double b = 2.0 - a + std::floor(a / 4.0);
    double jd0 = std::floor(30.6001 * (m + 1.0)) + std::floor(365.25 * y) + w.day + 1720994.5;
    if (jd0 >= 2299163.0) jd0 += b;  // Gregorian calendar from 1582 October 15
    t.jd0 = jd0;

    // Day of the week: day 0 of the count is a Monday.
    const double z = std::floor(jd0 + 0.5);
    t.weekday = int32_t(z - 7.0 * std::floor(z / 7.0)) + 1;

    const double ut = (double(t.civilHours) - double(site.zoneOffset)) / 24.0;
    t.daysTT = jd0 + ut + double(deltaT) - 2451545.0;

    // Day of the year from the clock fields as they stand (no leap day); a
    // month just stepped outside 1..12 is read as the month it stands for.
    const int32_t month = shown.month - 12 * floorDiv(shown.month - 1, 12);
    t.dayOfYear = shown.day + DAYS_BEFORE_MONTH[size_t(month)];

    t.jdUT = jd0 + ut;
    const double T = t.daysTT / 36525.0;
    t.centuriesTT = T;

    t.precessionToDate = precessionMatrixToDate(T);

    // Mean obliquity of the ecliptic of date (IAU 1976), arcseconds.
    const double eps = 84381.448 - 46.815 * T - 0.00059 * T * T + 0.001813 * T * T * T;
    t.obliquityOfDate = float(eps / 3600.0) * DEG_TO_RAD_F;

    // Calendar date back from jd0.
    const double f = std::round(jd0 + 0.5 - z);
    double aa = z;
    if (z >= 2299163.0) {
        const double alpha = std::floor((z - 1867216.25) / 36524.25);
        aa = z + 1.0 + alpha - std::floor(alpha / 4.0);
    }
    const double bb = aa + 1524.0;
    const double cc = std::floor((bb - 122.1) / 365.25);
    const double dd = std::floor(365.25 * cc);
    const double ee = std::floor((bb - dd) / 30.6001);
    w.day = int32_t(bb - dd - std::floor(30.6001 * ee) + f);
    w.month = int32_t(ee <= 13.0 ? ee - 1.0 : ee - 13.0);
    w.year = int32_t(w.month >= 3 ? cc - 4716.0 : cc - 4715.0);

    // Greenwich mean sidereal time polynomial (IAU 1982) at the working
    // instant, seconds; the time of day is added below with the factor 1.
    const double sid = 24110.54841 + 8640184.812866 * T + 0.093104 * T * T - 0.0000062 * T * T * T;
    double base = sid / 3600.0;
    base -= 24.0 * std::floor(base / 24.0);
    if (base < 0.0) base += 24.0;
    t.siderealBaseHours = float(base);

    double lst = double(t.civilHours) + double(t.siderealBaseHours) - double(site.zoneOffset) +
                 double(site.longitudeHours);
    if (lst >= 24.0) lst -= 24.0;
    if (lst < 0.0) lst += 24.0;
    t.localSiderealTime = float(PI_10 * lst / 12.0);
    return t;
}
