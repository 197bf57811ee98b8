// Placeholders until each routine gets its real implementation; a routine
// moves out of this file when it is written.
#include "astro/astro.h"

void computeSunEvents(AppState&) {}
void scanMoonEvents(AppState&) {}
TwilightState twilightState(float) { return DAYLIGHT; }
