// Asteroids, dwarf planets and comets from osculating elements: two-body
// motion about the Sun (elliptic, parabolic and hyperbolic), light-time
// corrected geocentric places, and the magnitude laws of both kinds.
// Explicit inputs, results returned; angles in radians, distances in AU,
// times as Julian dates in TT.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Osculating elements referred to the ecliptic and equinox of J2000.0, in
// the perihelion form that serves every conic: q, e and the time of
// perihelion passage. An elliptic orbit given by its mean anomaly at an
// epoch takes the passage from it (orbitFromMeanAnomaly).
struct OrbitalElements {
    double q = 0;             // perihelion distance, AU (> 0)
    double e = 0;             // eccentricity (>= 0)
    double inclination = 0;   // radians
    double node = 0;          // longitude of the ascending node, radians
    double perihelionArg = 0; // argument of perihelion, radians
    double perihelionJd = 0;  // time of perihelion passage, JD (TT)
    double epochJd = 0;       // osculation epoch, JD (TT); 0 when not given
};

// Elements of an elliptic orbit from the semi-major axis and the mean
// anomaly (radians) at the epoch; the perihelion passage is the one before
// the epoch by M / n, n = k a^-1.5.
OrbitalElements orbitFromMeanAnomaly(double a, double e, double meanAnomaly, double epochJd,
                                     double inclination, double node, double perihelionArg);

// Heliocentric J2000 equatorial position (AU) at jdTT, by two-body motion:
// Kepler's equation for e < 1, Barker's equation for e = 1, the hyperbolic
// Kepler equation for e > 1. Accuracy: that of the solution, about 1e-12
// relative, for every e the data hold (0 .. ~1.2; near e = 1 included).
std::array<double, 3> heliocentricPosition(const OrbitalElements& el, double jdTT);

// Where a minor body stands as seen from the Earth's centre.
struct MinorBodyPlace {
    bool valid = false;           // false for elements without a position (q <= 0, NaN)
    std::array<double, 3> helio{};  // at the time the light left it
    double r = 0, delta = 0;      // AU
    double ra = 0, dec = 0;       // geometric geocentric J2000, radians; ra in [0, 2pi)
    double phaseAngle = 0;        // Sun-body-Earth, radians
};
// The body's place at jdTT seen from earthHelio (the Earth's heliocentric
// J2000 equatorial vector at jdTT), its light time taken off (iterated to
// 1e-9 day). Accuracy against astronomia's elliptic positions from the same
// elements and Earth (tests/fixtures/astro/minorbodies.csv: Ceres, Vesta
// and 2P over +-60 days of the epoch and 2P near perihelion): within 0.01".
MinorBodyPlace minorBodyPlace(const OrbitalElements& el, double jdTT,
                              const std::array<double, 3>& earthHelio);

// The asteroid's apparent magnitude by the IAU H, G system (Bowell et al.
// 1989): H + 5 log10(r delta) - 2.5 log10((1 - G) phi1 + G phi2).
double asteroidMagnitude(double h, double g, double r, double delta, double phaseAngle);
// A comet's total magnitude: g + 5 log10(delta) + 2.5 k log10(r), the law
// of the Minor Planet Center's comet elements (H and G there).
double cometTotalMagnitude(double g, double k, double r, double delta);

// One asteroid, dwarf planet or comet of the element files.
struct MinorBody {
    bool comet = false;
    int32_t number = 0;        // asteroid number, periodic comet number; 0 none
    std::string designation;   // "2007 TA418", "2P", "C/2023 A3"
    std::string name;          // "Ceres", "Encke"; may be empty
    std::string label;         // as shown: "(1) Ceres", "2P/Encke", "C/2023 A3 (Tsuchinshan-ATLAS)"
    OrbitalElements orbit;
    // Asteroids: H and G; comets: g and k of the total-magnitude law. An
    // asteroid without an H in its file gets 99 (never bright enough).
    float h = 99, g = 0.15f;
};

// Where one minor body stands at an instant, as the program keeps it.
struct MinorBodyView {
    bool computed = false;
    float ra = 0, dec = 0;           // geometric geocentric J2000, radians
    float sunDistance = 0, earthDistance = 0;  // AU
    float magnitude = 99;
    float phaseAngle = 0;            // radians
    double placedForJd = -1;         // the instant (UT) this view is of
};
// The body placed at jdTT seen from earthHelio (minorBodyPlace), with its
// magnitude (H, G for asteroids, g, k for comets); not computed when the
// elements give no position or no finite magnitude.
MinorBodyView minorBodyView(const MinorBody& b, double jdTT, const std::array<double, 3>& earthHelio);
