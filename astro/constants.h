// Mathematical and astronomical constants and the angle conversions, in one
// place for every folder. Full-precision values first; then the rounded
// values that some routines were calibrated with. The rounded ones are kept
// on purpose: the printed state fields and the tests fix results to their
// last digit, and a routine moved to full precision would move those digits.
#pragma once

#include <array>
#include <cstdint>

// --- full precision ---
constexpr double PI = 3.14159265358979323846;
constexpr double TWO_PI = 2.0 * PI;
constexpr double HALF_PI = PI / 2.0;
constexpr double DEG_TO_RAD = PI / 180.0;
constexpr double RAD_TO_DEG = 180.0 / PI;
constexpr double HOURS_TO_DEG = 15.0;  // one hour of right ascension or longitude
constexpr double ARCSEC_PER_DEG = 3600.0;

// --- rounded values the program relies on ---
// π to ten digits: the value of the Moon, rising and setting, the sidereal
// time, the menus' readouts and the Moon disc and body drawing (and of the
// `pi` print field). In single precision it equals float(PI).
constexpr double PI_10 = 3.141592654;
constexpr double TWO_PI_10 = 2.0 * PI_10;
constexpr double DEG_TO_RAD_10 = PI_10 / 180.0;
// π to eight digits: the single-precision coordinate transforms and the
// settings' latitude conversion. As a float it is one step below float(PI).
constexpr double PI_8 = 3.1415926;
constexpr float PI_8_F = float(PI_8);
constexpr float TWO_PI_8_F = 2.0f * PI_8_F;
// Single precision: float(PI) and its multiples, and degrees to radians and
// back as the print fields `degToRad` and `radToDeg` show them.
constexpr float PI_F = float(PI);
constexpr float TWO_PI_F = float(2.0 * PI);
constexpr float HALF_PI_F = float(PI / 2.0);
constexpr float DEG_TO_RAD_F = float(PI_10 / 180.0);
constexpr float RAD_TO_DEG_F = float(180.0 / PI_10);
// One second of arc in radians, to ten digits (the nutation and Moon series).
constexpr double ARCSEC_TO_RAD_10 = 4.848136812e-06;
// The obliquity of the ecliptic at J2000.0 (84381.448"), in radians, as the
// Moon and planet positions use it.
constexpr float OBLIQUITY_J2000 = 0.40909281f;

// Days of a common year before the first of each month (index 1..12).
constexpr std::array<int32_t, 13> DAYS_BEFORE_MONTH{0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

static_assert(float(PI_10) == PI_F && float(2.0 * PI_10) == TWO_PI_F && float(PI_10 / 2.0) == HALF_PI_F,
              "PI_10 in single precision is float(PI)");
static_assert(DEG_TO_RAD_F == float(PI / 180.0), "one single-precision degree");
static_assert(PI_8_F == 3.1415926f && float(PI_8) != float(PI), "PI_8 is a distinct single-precision value");
