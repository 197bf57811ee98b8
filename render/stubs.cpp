// Placeholders until each routine gets its real implementation; a routine
// moves out of this file when it is written.
#include "render/render.h"

ScreenPoint projectToScreen(int32_t, float, float, float, float, float, float, int32_t, float,
                            int32_t, int32_t) { return {0, 0}; }
ScreenPoint projectStar(const AppState&, float, float) { return {0, 0}; }
void unprojectFromScreen(AppState&, int32_t, int32_t) {}
void prepareView(AppState&) {}
void selectViewKind(AppState&) {}
void drawSkyFrame(AppState& s) {
    if (s.clearEachFrame) {
        selectDrawPage(s.raster, 2);
        clearPage(s.raster, 0);
    }
}
void drawBodies(AppState&) {}
void loadPictures(AppState&) {}
void makePanoramaMask(AppState&) {}
void pastePanorama(AppState&) {}
void pasteGlyphStrip(AppState&, int32_t, ScreenPoint) {}
void prepareReadoutSprites(AppState&) {}
void drawMoonDisc(AppState&) {}
void prepareVenusImage(AppState&) {}
