// The Moon disc drawn as a photograph (mode 0) or a map (mode 1) of the lunar
// globe, at moonDiscCentre with radius moonDiscRadius.
#pragma once

#include <cstdint>

#include "render/sky_state.h"

void drawMoonPicture(const SkyState& s, Raster& r, DrawMemory& m, int32_t mode);
// The update step's part: the picture of that mode read from the data folder
// (turned red for the night light) unless it was read from there already
// with the page's present ink.
void loadMoonPicture(SkyState& s, int32_t mode);
