// Placeholders until each routine gets its real implementation; a routine
// moves out of this file when it is written.
#include "render/render.h"

void drawBodies(AppState&) {}
void drawMoonDisc(AppState&) {}
void prepareVenusImage(AppState&) {}
