// Civil calendar arithmetic on whole days (proleptic Gregorian), and the
// European summer-time rule built on it.
#include <cmath>

#include "astro/astro.h"

namespace {

// Julian date of 1970-01-01 0h UT, the origin of the day count.
constexpr double JD_UNIX_EPOCH = 2440587.5;
constexpr int64_t SECONDS_PER_DAY = 86400;
constexpr int64_t SECONDS_PER_HOUR = 3600;

// Weekday of a day count: 0 Sunday .. 6 Saturday (1970-01-01 was a Thursday).
int32_t weekdayFromSunday(int64_t days) {
    const int64_t w = (days + 4) % 7;
    return int32_t(w < 0 ? w + 7 : w);
}

// Day count of the last Sunday of a month that has 31 days.
int64_t lastSundayOf31DayMonth(int64_t year, int32_t month) {
    const int64_t last = daysFromCivil(year, month, 31);
    return last - weekdayFromSunday(last);
}

}  // namespace

int64_t daysFromCivil(int64_t year, int32_t month, int32_t day) {
    // Years start in March, so the leap day is the last day of the year.
    const int64_t y = year - (month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;                                      // 0..399
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;  // 0..365
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CivilDate civilFromDays(int64_t days) {
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t dayOfEra = z - era * 146097;                                                 // 0..146096
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);  // 0..365
    const int64_t mp = (5 * dayOfYear + 2) / 153;                                              // 0..11
    CivilDate d;
    d.day = int32_t(dayOfYear - (153 * mp + 2) / 5 + 1);
    d.month = int32_t(mp < 10 ? mp + 3 : mp - 9);
    d.year = yearOfEra + era * 400 + (d.month <= 2 ? 1 : 0);
    return d;
}

CivilTime civilFromSeconds(int64_t seconds) {
    int64_t days = seconds / SECONDS_PER_DAY;
    int64_t rest = seconds % SECONDS_PER_DAY;
    if (rest < 0) {
        rest += SECONDS_PER_DAY;
        days -= 1;
    }
    CivilTime t;
    t.date = civilFromDays(days);
    t.hour = int32_t(rest / 3600);
    t.minute = int32_t(rest / 60 % 60);
    t.second = int32_t(rest % 60);
    return t;
}

bool europeanSummerTime(double jdUT) {
    if (!std::isfinite(jdUT) || std::fabs(jdUT) > 1e9) return false;
    // To the nearest second: the clock counts whole seconds, and a Julian
    // date of today carries some 40 microseconds of rounding.
    const int64_t seconds = std::llround((jdUT - JD_UNIX_EPOCH) * double(SECONDS_PER_DAY));
    const int64_t day = seconds >= 0 ? seconds / SECONDS_PER_DAY : -((-seconds + SECONDS_PER_DAY - 1) / SECONDS_PER_DAY);
    const int64_t year = civilFromDays(day).year;
    // Both changes happen at 01:00 UT.
    const int64_t begins = lastSundayOf31DayMonth(year, 3) * SECONDS_PER_DAY + SECONDS_PER_HOUR;
    const int64_t ends = lastSundayOf31DayMonth(year, 10) * SECONDS_PER_DAY + SECONDS_PER_HOUR;
    return seconds >= begins && seconds < ends;
}
