// Drawing of the info box beside the picked object, of the find prompt and
// of the find message.
#pragma once

#include "app/state.h"

void drawInfoBox(AppState& s);
void drawFindMessage(AppState& s);
// The "Hľadaj:" prompt on a cleared stretch of its row, the text cursor
// left after it for the typed name.
void drawFindPrompt(AppState& s);
