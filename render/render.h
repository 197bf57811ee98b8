// Subsystem 4: projection and view, the sky frame, body symbols, panorama,
// Moon disc.
#pragma once

#include "app/state.h"

// Projection and view geometry
ScreenPoint projectToScreen(int32_t kind, float ra, float dec, float centreRa, float centreDec,
                            float latitude, float lst, int32_t scale, float rotation,
                            int32_t originX, int32_t originY);
ScreenPoint projectStar(const AppState& s, float ra, float dec);  // current view
void unprojectFromScreen(AppState& s, int32_t pointerX, int32_t pointerY);  // -> cursorRa/Dec
void prepareView(AppState& s);
void selectViewKind(AppState& s);

// Sky frame
void drawSkyFrame(AppState& s);

// Bodies
void drawBodies(AppState& s);

// Panorama and pictures
void loadPictures(AppState& s);
void makePanoramaMask(AppState& s);
void pastePanorama(AppState& s);
void pasteGlyphStrip(AppState& s, int32_t glyph, ScreenPoint topLeft);
void prepareReadoutSprites(AppState& s);

// Moon disc
void drawMoonDisc(AppState& s);
void prepareVenusImage(AppState& s);
