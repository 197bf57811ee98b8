// Clock normalisation, Julian dates, calendar and sidereal time.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/astro.h"
#include "tests/astro/astro_test_util.h"

namespace {

// A clock as the program keeps one: the fields shown, their working copy,
// TT - UT (67 s), the site and the time scales derived.
struct Sky {
    struct {
        ClockDateTime shown, working;
        float deltaT = 0.0007754629629629629f;
    } clock;
    GeoSite site;
    TimeScales time;
};

void normaliseClock(Sky& s) { s.clock.working = carriedClock(s.clock.shown); }
void computeTime(Sky& s) {
    s.time = computeTimeScales(s.clock.working, s.clock.shown, s.clock.deltaT, s.site);
}

// What the frame update does with the clock: normalise, derive the time
// scales, write the working date and time back into the clock.
void stepClock(Sky& s) {
    normaliseClock(s);
    computeTime(s);
    s.clock.shown = s.clock.working;
}

using astro_test::setClock;

// The working fields, in the same order as setClock: year first.
void setWorking(Sky& s, int y, int mo, int d, int h, int mi, int sec) { s.clock.working = {d, mo, y, h, mi, sec}; }

TEST(AstroTime, J2000Noon) {
    Sky s;
    s.site.zoneOffset = 0;
    s.site.longitudeHours = 0;
    setClock(s, 2000, 1, 1, 12, 0, 0);
    stepClock(s);
    EXPECT_DOUBLE_EQ(s.time.jd0, 2451544.5);
    EXPECT_DOUBLE_EQ(s.time.jdUT, 2451545.0);
    EXPECT_NEAR(s.time.daysTT, 0.000775463, 1e-9);
    EXPECT_NEAR(s.time.centuriesTT, 0.000775463 / 36525, 1e-13);
    EXPECT_EQ(s.time.weekday, 6);  // Saturday
    EXPECT_EQ(s.time.dayOfYear, 1);
    EXPECT_NEAR(s.time.siderealBaseHours, 6.6974, 1e-4);
    EXPECT_NEAR(s.time.localSiderealTime * 12 / PI_10, 18.6974, 1e-4);
    EXPECT_NEAR(s.time.obliquityOfDate, 84381.448 / 3600 * DEG_TO_RAD_10, 1e-7);
    EXPECT_FLOAT_EQ(s.time.civilHours, 12.0f);
}

TEST(AstroTime, ZoneAndLongitude) {
    // 13:30 at UT+1 is 12:30 UT; 30 degrees east adds 2 sidereal hours.
    Sky s;
    s.site.zoneOffset = 1;
    s.site.longitudeHours = 2.0f;
    setClock(s, 2000, 1, 1, 13, 30, 0);
    stepClock(s);
    EXPECT_DOUBLE_EQ(s.time.jdUT, 2451545.0 + 0.5 / 24);
    const double gmst = 18.697374558 + 24.06570982441908 * (0.5 / 24);
    EXPECT_NEAR(s.time.localSiderealTime * 12 / PI_10, gmst + 2.0, 2e-4);
}

TEST(AstroTime, Calendar) {
    struct Case {
        int day, month, year;
        double jd0;
        int weekday;
        int normDay, normMonth, normYear;
    };
    const Case cases[] = {
        {4, 10, 1582, 2299159.5, 4, 4, 10, 1582},    // last Julian day, Thursday
        // The first Gregorian day; the date conversion switches calendars
        // only from JD 2299163, so it is written back as Julian 5 October.
        {15, 10, 1582, 2299160.5, 5, 5, 10, 1582},
        {7, 10, 1582, 2299162.5, 7, 17, 10, 1582},   // and Julian 7 Oct as 17 Oct
        {17, 10, 1582, 2299162.5, 7, 17, 10, 1582},
        {1, 1, 1970, 2440587.5, 4, 1, 1, 1970},      // Thursday
        {32, 1, 2026, 2461072.5, 7, 1, 2, 2026},     // day 32 of January
        {0, 3, 2023, 2460003.5, 2, 28, 2, 2023},     // day 0 of March
        {0, 3, 2024, 2460369.5, 4, 29, 2, 2024},     // leap year
        {-1, 1, 2000, 2451542.5, 4, 30, 12, 1999},
        {1, 13, 2000, 2451910.5, 1, 1, 1, 2001},     // month 13 read as January
        {1, 0, 2000, 2451513.5, 3, 1, 12, 1999},     // month 0 as December
        {1, 1, -4712, -0.5, 1, 1, 1, -4712},         // midnight before JD 0, a Monday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        Sky s;
        setWorking(s, c.year, c.month, c.day, 0, 0, 0);
        computeTime(s);
        EXPECT_DOUBLE_EQ(s.time.jd0, c.jd0);
        EXPECT_EQ(s.time.weekday, c.weekday);
        EXPECT_EQ(s.clock.working.day, c.normDay);
        EXPECT_EQ(s.clock.working.month, c.normMonth);
        EXPECT_EQ(s.clock.working.year, c.normYear);
    }
}

TEST(AstroTime, HoursOutsideTheDay) {
    // Hour 30 counts as 06:00 of the next day for the time scales, but only
    // jd0 is turned back into a date, so the working day stays.
    Sky s;
    setWorking(s, 2020, 5, 10, 30, 0, 0);
    computeTime(s);
    Sky t;
    setWorking(t, 2020, 5, 11, 6, 0, 0);
    computeTime(t);
    EXPECT_DOUBLE_EQ(s.time.jdUT, t.time.jdUT);
    EXPECT_DOUBLE_EQ(s.time.daysTT, t.time.daysTT);
    EXPECT_EQ(s.clock.working.day, 10);
    EXPECT_EQ(s.clock.working.hour, 30);
    // A minute of -20 (the scans start there) is 20 minutes before 0h.
    setWorking(s, 2020, 5, 10, 0, -20, 0);
    computeTime(s);
    setWorking(t, 2020, 5, 9, 23, 40, 0);
    computeTime(t);
    EXPECT_NEAR(s.time.jdUT, t.time.jdUT, 1e-6);
    EXPECT_NEAR(std::remainder(s.time.localSiderealTime - t.time.localSiderealTime, 2 * M_PI), 0,
                2e-5);
}

TEST(AstroTime, ClockNormalisation) {
    struct Case {
        const char* what;
        int in[6];   // day, month, year, hour, minute, second
        int out[6];
    };
    const Case cases[] = {
        {"second past new year", {31, 12, 2026, 23, 59, 60}, {1, 1, 2027, 0, 0, 0}},
        {"hour back over a leap day", {1, 3, 2024, -1, 30, 0}, {29, 2, 2024, 23, 30, 0}},
        {"thirty minutes past midnight", {13, 12, 2026, 23, 75, 0}, {14, 12, 2026, 0, 15, 0}},
        {"seconds back over minute and hour", {5, 6, 2026, 0, 0, -5}, {4, 6, 2026, 23, 59, 55}},
        {"many seconds", {5, 6, 2026, 10, 59, 125}, {5, 6, 2026, 11, 1, 5}},
        {"minute 60 with negative seconds", {5, 6, 2026, 10, 60, -5}, {5, 6, 2026, 10, 59, 55}},
        {"day past month end", {31, 1, 2026, 12, 0, 0}, {31, 1, 2026, 12, 0, 0}},
        {"day 32", {32, 1, 2026, 12, 0, 0}, {1, 2, 2026, 12, 0, 0}},
        {"month 13", {15, 13, 2026, 12, 0, 0}, {15, 1, 2027, 12, 0, 0}},
        {"month 40", {15, 40, 2026, 12, 0, 0}, {15, 4, 2029, 12, 0, 0}},
        {"month -5", {15, -5, 2026, 12, 0, 0}, {15, 7, 2025, 12, 0, 0}},
        {"month 0", {15, 0, 2026, 12, 0, 0}, {15, 12, 2025, 12, 0, 0}},
        {"month -29", {15, -29, 2026, 12, 0, 0}, {15, 7, 2023, 12, 0, 0}},
        {"31st into a short month", {31, 14, 2026, 12, 0, 0}, {3, 3, 2027, 12, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sky s;
        setClock(s, c.in[2], c.in[1], c.in[0], c.in[3], c.in[4], c.in[5]);
        stepClock(s);
        const auto& k = s.clock;
        const int got[6] = {k.shown.day, k.shown.month, k.shown.year, k.shown.hour, k.shown.minute,
                            k.shown.second};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], c.out[i]) << "field " << i + 1;
    }
}

TEST(AstroTime, DayOfYearWithSteppedMonth) {
    // The day of the year is read from the clock as it stands, before the
    // date is normalised; a month stepped to 13 or -1 must still index the
    // table of month starts safely.
    Sky s;
    setClock(s, 2026, 3, 5, 12, 0, 0);
    stepClock(s);
    EXPECT_EQ(s.time.dayOfYear, 64);
    setClock(s, 2026, 13, 5, 12, 0, 0);
    normaliseClock(s);
    computeTime(s);
    EXPECT_EQ(s.time.dayOfYear, 5);
    setClock(s, 2026, -1, 5, 12, 0, 0);
    normaliseClock(s);
    computeTime(s);
    EXPECT_EQ(s.time.dayOfYear, 5 + 304);
}

}  // namespace
