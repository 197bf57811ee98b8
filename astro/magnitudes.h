// Apparent visual magnitudes of the Sun and the planets from their distances
// and phase angles. Explicit inputs, results returned; nothing here reads the
// program's state.
#pragma once

#include <array>
#include <cstdint>

enum class MagnitudeStatus : int32_t {
    Ok = 0,
    BadBody = 1,      // not 0 (the Sun) .. 7 (Neptune)
    BadGeometry = 2,  // a distance not positive or not finite
};

struct BodyBrightness {
    MagnitudeStatus status = MagnitudeStatus::BadGeometry;
    double magnitude = 0;      // V
    double phaseAngleDeg = 0;  // Sun-body-Earth
    double ringTiltDeg = 0;    // Saturn only: the rings' plane seen from the Earth, signed
};

// The magnitude of body `body` of the body table (0 the Sun, 1..7 Mercury to
// Neptune) from its heliocentric and geocentric J2000 equatorial vectors (AU;
// for the Sun, helio is ignored and geo is the Sun's geocentric vector) at
// `centuriesTT` from J2000.0. Planets by Mallama & Hilton 2018 (Astronomy and
// Computing 25, 10): Mercury's and Venus's phase curves, Mars below and above
// 50 degrees of phase (without the small terms of its orbital longitude and
// rotation), Jupiter, Saturn with its rings' tilt (the IAU pole), Uranus with
// its sub-Earth and sub-solar latitudes, Neptune's brightening before 2000.
// The Sun -26.74 at one AU.
// Accuracy: the model's own (a few hundredths). Against astronomy-engine's
// Illumination, which keeps older fits for several planets, on 20 dates
// 2000-2050 (tests/fixtures/astro/magnitudes.csv): Jupiter within 0.03,
// Mars 0.07, Venus 0.09, Uranus 0.09, Neptune 0.14, Mercury 0.15, Saturn 0.19;
// Saturn's ring tilt within 0.05 degrees.
BodyBrightness bodyBrightness(int32_t body, const std::array<double, 3>& helio,
                              const std::array<double, 3>& geo, double centuriesTT);
