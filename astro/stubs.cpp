// Placeholders until each routine gets its real implementation; a routine
// moves out of this file when it is written.
#include "astro/astro.h"

void normaliseClock(AppState&) {}
void computeTime(AppState&) {}
void equatorialToHorizontal(float, float, float, float, float& a, float& h) { a = h = 0; }
void horizontalToEquatorial(float, float, float, float, float& ra, float& dec) { ra = dec = 0; }
float equatorialToEcliptic(int, float, float, float) { return 0; }
void eclipticToEquatorial(float, float, float, float& ra, float& dec) { ra = dec = 0; }
void precessToJ2000(AppState&, float&, float&) {}
void precessB1875ToJ2000(float&, float&) {}
float packedToDegrees(float p) { return p; }
void computeSunAltitude(AppState&) {}
void computeMoon(AppState&) {}
void toTopocentric(AppState&) {}
void computeMoonLibration(AppState&) {}
void computePlanets(AppState&) {}
void computeComets(AppState&) {}
void computeSunEvents(AppState&) {}
void scanMoonEvents(AppState&) {}
int32_t twilightState(const AppState&) { return 0; }
