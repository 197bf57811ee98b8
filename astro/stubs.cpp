// Placeholders until each routine gets its real implementation; a routine
// moves out of this file when it is written.
#include "astro/astro.h"

void computePlanets(AppState&) {}
OrbitPosition keplerPosition(const AppState&, double, double, double, double, double, double) { return {}; }
OrbitPosition orbitPlaneToSky(const AppState&, double, double, double, double, double) { return {}; }
double solveKepler(double m, double) { return m; }
void computeComets(AppState&) {}
std::vector<std::string> readDataItems(const std::string&) { return {}; }
bool parseDataNumber(const std::string&, double&) { return false; }
void computeSunEvents(AppState&) {}
void scanMoonEvents(AppState&) {}
TwilightState twilightState(float) { return DAYLIGHT; }
