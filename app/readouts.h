// The two readouts under the menu bar, drawn between frames: the sky under
// the pointer (right ascension, declination, azimuth and altitude, and the
// distance from the chosen shower's radiant) and the site's longitude and
// latitude while they are set by keys.
#pragma once

#include <cstdint>

#include "app/state.h"

void drawPointerReadout(const AppState& s, Raster& r);
void drawManualPosition(const AppState& s, Raster& r);
// Nearest whole number, halves away from zero; far values are held at a
// size that every printed field shows as overflow.
int32_t roundInt(double v);
