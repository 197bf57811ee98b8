// Subsystem 1: start-up, frame loop, keyboard, menus and mouse, date and time
// panel, settings files, help screens.
#pragma once

#include "app/state.h"
#include "store/store.h"

enum class PassResult { Update, Idle, Exit };

// Start-up and frame loop
void startUp(AppState& s);
void frameLoop(AppState& s);                // runs until exitProgram
bool runOnePass(AppState& s);               // one pass; false once the program has ended
PassResult handleInput(AppState& s);
void updateFrame(AppState& s);
void drawFrame(AppState& s);
void presentFrame(AppState& s);
void exitProgram(AppState& s);
void drawSkyFrame(AppState& s);  // the sky's layers in their fixed order              // closes files; the caller ends with code 0
// The clock field numbered k (1 day .. 6 second).
int32_t& clockField(AppState& s, int32_t k);

// The status line on the bottom text row, while a failure is reported.
void drawStatusLine(AppState& s);

// Keyboard, menus and mouse
bool handleKeys(AppState& s);
bool handleClicks(AppState& s);
void drawMenuBar(AppState& s);
void drawPointerReadout(AppState& s);
void drawManualPosition(AppState& s);
void stepMagnitude(AppState& s);

// Date and time panel
void drawTimePanel(AppState& s);
void drawUtLine(AppState& s);
void drawTimeButtons(AppState& s);
bool timeFieldClick(AppState& s);    // row 2, column below 40
bool timeButtonClick(AppState& s);   // the panel's buttons
bool mapClickAndWheel(AppState& s);

// Help
void drawHelp(AppState& s);

// Identify (right button), find by name (F3, Ctrl+F) and the info box
bool identifyClick(AppState& s);  // the right button on the sky
void runFind(AppState& s);        // the "Hľadaj:" entry and its answer
void drawInfoBox(AppState& s);
void drawFindMessage(AppState& s);
