// Where a satellite stands for an observer: TEME positions from SGP4 turned
// to the site's horizon, the Earth's shadow, and the passes over a site.
// Inputs are explicit (site, Julian date in UT, sidereal time); nothing here
// reads the program state.
//
// Frames and accuracy: the site lies on the WGS-84 ellipsoid; TEME is turned
// to the Earth-fixed frame by the mean sidereal time (IAU 1982) of the UT
// given, with UT1 = UTC and polar motion ignored. Against python3-sgp4 with
// the same conventions (tools/reference/satellite_reference.py) the ISS is
// placed within 0.01 degrees (tests/astro_sgp4_test.cpp). The Sun for the
// shadow and the darkness of the sky is the low-precision almanac formula
// (about 0.01 degrees, 1950-2050), more than the cylinder shadow needs.
#pragma once

#include <vector>

#include "astro/sgp4.h"

struct GeodeticSite {
  double latitude = 0;   // geodetic, rad, north positive
  double longitude = 0;  // rad, east positive
  double heightKm = 0;
};

struct SatelliteLook {
  double azimuth = 0;    // rad from the south point westward, [0, 2pi)
  double altitude = 0;   // rad, geometric
  double rangeKm = 0;
  double rangeRateKmS = 0;  // positive receding
  double raOfDate = 0;   // topocentric direction on the (true) equator of date, rad
  double decOfDate = 0;
};

// Greenwich mean sidereal time (IAU 1982) at a UT Julian date, rad in [0, 2pi).
double meanSiderealTime(double jdUt);

// The satellite as seen from the site; gmst is the Greenwich mean sidereal
// time of the position's instant.
SatelliteLook lookFromSite(const Sgp4State& state, const GeodeticSite& site, double gmst);

// Unit vector toward the Sun on the equator of date (low precision).
void sunDirectionOfDate(double jdUt, double out[3]);

// True when the satellite (TEME km) is in the Earth's shadow cylinder.
bool inEarthShadow(const double position[3], const double sunUnit[3]);

// Height above the WGS-84 ellipsoid of a TEME position, km (spherical
// approximation of the latitude is not used: exact to a few metres).
double heightAboveEllipsoidKm(const double position[3]);

struct SatellitePass {
  double riseJd = 0, culminationJd = 0, setJd = 0;  // UT
  double maxAltitude = 0;       // rad
  double culminationAzimuth = 0;  // rad from the south westward
  bool visible = false;         // sunlit somewhere above 10 degrees while the Sun is below -6
};

// The passes above the horizon that begin or are under way within
// [startJd, startJd + days); found on a 30-second grid and refined to a
// second. A pass still under way at startJd begins there.
std::vector<SatellitePass> findPasses(const Sgp4Model& model, const GeodeticSite& site,
                                      double startJd, double days);
