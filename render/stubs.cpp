// Placeholders until each routine gets its real implementation; a routine
// moves out of this file when it is written.
#include "render/render.h"

void drawBodies(AppState&) {}
void loadPictures(AppState&) {}
void makePanoramaMask(AppState&) {}
void pastePanorama(AppState&) {}
void pasteGlyphStrip(AppState&, int32_t, ScreenPoint) {}
void prepareReadoutSprites(AppState&) {}
void drawMoonDisc(AppState&) {}
void prepareVenusImage(AppState&) {}
