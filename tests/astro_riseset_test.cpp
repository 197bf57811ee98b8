// Sunrise and sunset, the Moon scans, twilight states.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/astro.h"
#include "tests/astro_test_util.h"

namespace {

constexpr double DEG = PI_10 / 180;

// The frame update's clock handling for a date and time at the site.
void setInstant(AppState& s, int y, int mo, int d, int h, int mi) {
    astro_test::setClock(s, y, mo, d, h, mi, 0);
    normaliseClock(s);
    computeTime(s);
}

TEST(AstroRiseSet, TwilightStates) {
    struct Case {
        float altitude;
        TwilightState state;
    };
    const Case cases[] = {
        {30.0f, DAYLIGHT},           {-0.816f, DAYLIGHT},
        {-0.817f, CIVIL_TWILIGHT},   {-5.99f, CIVIL_TWILIGHT},
        {-6.0f, NAUTICAL_TWILIGHT},  {-12.0f, ASTRONOMICAL_TWILIGHT},
        {-17.9f, ASTRONOMICAL_TWILIGHT}, {-18.0f, ASTRONOMICAL_NIGHT},
        {-90.0f, ASTRONOMICAL_NIGHT},
    };
    for (const Case& c : cases) EXPECT_EQ(twilightState(c.altitude), c.state) << c.altitude;
}

TEST(AstroRiseSet, SunEvents) {
    struct Case {
        const char* what;
        double latitudeDeg, sunDecDeg;
        bool exists;
        double dayLength;  // hours, when it exists
    };
    // The equator has a day of 12 h plus the refraction and semidiameter
    // allowance; 70 deg N has midnight sun in June and polar night in
    // December; 48 deg N in June has about 16 h.
    const Case cases[] = {
        {"equator, equinox", 0, 0, true, 12.11},
        {"equator, solstice", 0, 23.44, true, 12.12},
        {"48 N, June", 48, 23.44, true, 16.06},
        {"70 N, June", 70, 23.44, false, 0},
        {"70 N, December", 70, -23.44, false, 0},
        {"70 S, December", -70, -23.44, false, 0},
        {"pole", 90, 10, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppState s;
        setInstant(s, 2026, 6, 21, 12, 0);
        s.site.latitude = float(c.latitudeDeg * DEG);
        s.bodyRa[0] = 1.6f;
        s.bodyDec[0] = float(c.sunDecDeg * DEG);
        computeSunEvents(s);
        if (!c.exists) {
            EXPECT_LT(s.sunriseHours, 0.0f);
            EXPECT_LT(s.sunsetHours, 0.0f);
            continue;
        }
        ASSERT_GE(s.sunriseHours, 0.0f);
        ASSERT_LE(s.sunsetHours, 24.0f);
        double length = s.sunsetHours - s.sunriseHours;
        if (length < 0) length += 24;
        // Sidereal hours are taken as civil hours: a fraction of a percent.
        EXPECT_NEAR(length, c.dayLength, 0.06);
    }
}

TEST(AstroRiseSet, MoonScanRestoresTheWorkingInstant) {
    AppState s;
    s.site.latitude = float(48.15 * DEG);
    s.site.longitudeHours = float(17.1 / 15);
    s.site.zoneOffset = 1;
    setInstant(s, 2026, 3, 1, 10, 37);
    scanMoonEvents(s);
    EXPECT_EQ(s.clock.working.day, 1);
    EXPECT_EQ(s.clock.working.month, 3);
    EXPECT_EQ(s.clock.working.year, 2026);
    EXPECT_EQ(s.clock.working.hour, 10);
    EXPECT_EQ(s.clock.working.minute, 37);
    EXPECT_GT(s.moonSignChanges, 0);
    // Before noon on the 1st, the coarse scan runs on the last day of
    // February, but the minute searches belong to 1 March: the same events
    // as a scan after noon of that day.
    const float beforeRise = s.moonRiseHour * 60 + s.moonRiseMinute;
    const float beforeSet = s.moonSetHour * 60 + s.moonSetMinute;
    setInstant(s, 2026, 3, 1, 15, 0);
    scanMoonEvents(s);
    EXPECT_NEAR(beforeRise, s.moonRiseHour * 60 + s.moonRiseMinute, 1.0f);
    EXPECT_NEAR(beforeSet, s.moonSetHour * 60 + s.moonSetMinute, 1.0f);
}

TEST(AstroRiseSet, MoonAlwaysUpOrDown) {
    // Near the north pole the Moon is up while its declination is positive
    // and down while it is negative, for days on end.
    AppState s;
    s.site.latitude = float(89.5 * DEG);
    s.site.zoneOffset = 0;
    // Find days on which the declination stays above +8 deg (below -8 deg)
    // for two days, and a day on which it falls through 0 between 06:00
    // and 19:00.
    int upDay = 0, downDay = 0, crossDay = 0;
    float previous = 0;
    for (int hour = 0; hour < 24 * 90; ++hour) {
        setInstant(s, 2026, 1, 1, hour, 0);
        computeMoon(s);
        const int day = hour / 24 + 1;
        if (hour % 24 == 0) {
            setInstant(s, 2026, 1, 1, hour + 48, 0);
            const float now = s.moonDec;
            computeMoon(s);
            if (!upDay && now > 8 * DEG && s.moonDec > 8 * DEG) upDay = day;
            if (!downDay && now < -8 * DEG && s.moonDec < -8 * DEG) downDay = day;
            setInstant(s, 2026, 1, 1, hour, 0);
            computeMoon(s);
        }
        if (!crossDay && previous > 0 && s.moonDec <= 0 && hour % 24 >= 6 && hour % 24 < 19) {
            crossDay = day;
        }
        previous = s.moonDec;
    }
    ASSERT_TRUE(upDay && downDay && crossDay);
    // The second scan follows one in which the Moon was up all the time:
    // that scan's last altitude must not count as a crossing.
    for (int d : {upDay, downDay}) {
        setInstant(s, 2026, 1, d, 14, 0);  // days past 31 carry into February
        scanMoonEvents(s);
        EXPECT_EQ(s.moonSignChanges, 0) << d;
        EXPECT_EQ(s.moonRiseHour, 24.0f) << d;
        EXPECT_EQ(s.moonSetHour, 24.0f) << d;
    }
}

TEST(AstroRiseSet, MinuteSearchesAreBounded) {
    // At 85 deg N the Moon's altitude rocks by ten degrees a day; in the days
    // after it drops below the horizon the rising part of that rocking sets
    // a marker, yet no moonrise follows for many days. Each search gives up
    // after two days of minute steps and reports none.
    AppState s;
    s.site.latitude = float(85 * DEG);
    int bounded = 0;
    for (int d = 1; d <= 30; ++d) {
        s.moonRiseMarkHour = s.moonSetMarkHour = -99;
        setInstant(s, 2026, 1, d, 14, 0);
        scanMoonEvents(s);
        for (float h : {s.moonRiseHour, s.moonSetHour}) {
            EXPECT_LT(h, 24.0f + 48.0f) << d;
        }
        if (s.moonSignChanges > 0 && s.moonRiseMarkHour >= 0 && s.moonRiseMarkMinute >= 0 &&
            s.moonRiseHour == 24.0f) {
            ++bounded;
        }
    }
    EXPECT_GT(bounded, 0);
}

TEST(AstroRiseSet, NoMarkerNoEvent) {
    // Santiago, 6 Aug 2034: the Moon rose late on the 5th and sets on the
    // 6th; there is no moonrise on the 6th. A marker left by an earlier
    // frame must not turn the Moon's being up at that time into a moonrise.
    AppState s;
    s.site.latitude = float(-33.4489 * DEG);
    s.site.longitudeHours = float(-70.6693 / 15);
    s.site.zoneOffset = -4;
    s.moonRiseMarkHour = 0;
    s.moonRiseMarkMinute = 0;
    setInstant(s, 2034, 8, 6, 15, 0);
    scanMoonEvents(s);
    EXPECT_EQ(s.moonRiseHour, 24.0f);
    EXPECT_NEAR(s.moonSetHour + s.moonSetMinute / 60, 11.53550, 2.0 / 60);
    // Before noon the scan of the 5th finds that late rise, at 23:5x; the
    // search on the 6th from the same time finds the next one after
    // midnight: none on the 6th either.
    setInstant(s, 2034, 8, 6, 9, 0);
    scanMoonEvents(s);
    EXPECT_GE(s.moonRiseHour, 24.0f);
}

}  // namespace
