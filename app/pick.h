// Picking under the pointer: the right button on the sky names the object
// drawn nearest the pointer (or the constellation there) in the info box.
#pragma once

#include "app/state.h"

bool identifyClick(AppState& s);  // the right button on the sky
