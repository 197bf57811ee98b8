// The Moon disc drawn as a photograph (mode 0) or a map (mode 1) of the lunar
// globe, at moonDiscCentre with radius moonDiscRadius.
#pragma once

#include <cstdint>

#include "app/state.h"

void drawMoonPicture(AppState& s, int32_t mode);
