// Placeholders until each routine gets its real implementation; a routine
// moves out of this file when it is written.
#include "app/app.h"

void readSettings(AppState&) {}
void writeSettings(AppState&) {}
void writeHorizonProfile(AppState&) {}
bool handleKeys(AppState& s) {
    if (s.keyPressed == "\x1b" && !s.horizonAdjust) {
        exitProgram(s);
        return true;
    }
    return false;
}
bool handleClicks(AppState&) { return false; }
void drawMenuBar(AppState&) {}
void drawPointerReadout(AppState&) {}
void drawManualPosition(AppState&) {}
void stepMagnitude(AppState&) {}
void drawTimePanel(AppState&) {}
void drawUtLine(AppState&) {}
void drawTimeButtons(AppState&) {}
bool timeFieldClick(AppState&) { return false; }
bool timeButtonClick(AppState&) { return false; }
bool mapClickAndWheel(AppState&) { return false; }
void drawHelp(AppState&) {}
