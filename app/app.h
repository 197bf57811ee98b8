// The application: start-up, frame loop, keyboard, menus and mouse, date and
// time panel, help screens.
#pragma once

#include "app/find.h"     // find by name (F3, Ctrl+F)
#include "app/infobox.h"  // the info box, the find prompt and message
#include "app/pick.h"     // identify under the pointer (right button)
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
void exitProgram(AppState& s);  // closes files; the caller ends with code 0
void drawSkyFrame(AppState& s);  // the sky's layers in their fixed order
// The clock field numbered k (1 day .. 6 second).
int32_t& clockField(AppState& s, int32_t k);
// Normalises the clock, computes the time scales and writes the normalised
// fields back.
void settleClock(AppState& s);
// What the user can change about the clock: the six fields, the step (with
// its direction) and whether it runs.
struct ClockSetting {
    ClockDateTime time;
    int32_t step = 0;
    bool running = false;
    bool operator==(const ClockSetting&) const = default;
};
ClockSetting clockSetting(const AppState& s);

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
// Summer time by the European rule for a stored site with a summer zone,
// in a European standard zone (0..+2) north of the equator:
// takes the rule's zone at the first update for the site and whenever the
// rule's answer changes; a hand swap lasts until then. keepInstant: the
// clock fields move with the zone so that the instant stays (running and
// live clock); otherwise they keep the time of day, read as standard time.
void followSummerTime(AppState& s, bool keepInstant);
// Live mode: the clock fields from a wall-clock second (UT, from 1970) in
// the zone in use; startLiveClock turns it on and sets the clock now.
void setLiveClock(AppState& s, int64_t utSeconds);
void startLiveClock(AppState& s);
void toggleLiveClock(AppState& s);  // key L and "Teraz"

// Help
void drawHelp(AppState& s);
