// Subsystem 2: time scales, coordinate transformations, Sun and Moon,
// planets, comets, rising and setting.
#pragma once

#include "app/state.h"

// Calendar, Julian date, sidereal time
void normaliseClock(AppState& s);  // clock fields -> calc* working copies, normalised
void computeTime(AppState& s);

// Coordinate transformations (single precision, their own pi)
void equatorialToHorizontal(float ra, float dec, float latitude, float lst, float& azimuth, float& altitude);
void horizontalToEquatorial(float azimuth, float altitude, float latitude, float lst, float& ra, float& dec);
// mode 0: returns the longitude, mode 1: the latitude (the other is ignored)
float equatorialToEcliptic(int mode, float ra, float dec, float obliquity);
void eclipticToEquatorial(float lon, float lat, float obliquity, float& ra, float& dec);
void precessToJ2000(AppState& s, float& ra, float& dec);
void precessB1875ToJ2000(float& ra, float& dec);
float packedToDegrees(float packed);

// Sun and Moon
void computeSunAltitude(AppState& s);
void computeMoon(AppState& s);
void toTopocentric(AppState& s);
void computeMoonLibration(AppState& s);

// Planets and comets
void computePlanets(AppState& s);
void computeComets(AppState& s);

// Rising, setting, twilight
void computeSunEvents(AppState& s);
void scanMoonEvents(AppState& s);
int32_t twilightState(const AppState& s);
