// Text user interface: the text grid and marked text, tables panel, lists and
// dialogs.
#pragma once

#include <string>
#include <string_view>

#include "app/state.h"

// Name tables, clock texts, readouts
void fillNameTables(AppState& s);
std::string formatHoursMinutes(float hours);
std::string formatHoursMinutesSeconds(float hours);
// The first column of a readout `width` cells wide that would start at
// `wanted`: moved left, where the screen is narrow, so that it ends on the
// last column (never left of column 1).
int32_t readoutColumn(const AppState& s, int32_t wanted, int32_t width);
// Prints a readout over the sky in the current foreground colour, each cell
// on what lies behind it: the sky's colour, or the near-black outside the
// whole-sky disc.
void printOnSky(const AppState& s, Raster& r, int32_t row, int32_t column, std::string_view text);

// Tables panel
void drawTablesPanel(const AppState& s, Raster& r, DrawMemory& m);
// The panel's text forms: a degree-and-minute field (seven columns: sign and
// whole degrees in four, minutes in three), and the rise/set pairs of the
// Moon and the Sun ("hh:mm  hh:mm", "  -  " for a missing time).
std::string formatDegreesMinutes(float degrees);
std::string formatMoonEvents(const AppState& s);
std::string formatSunEvents(const AppState& s);

// Meteor-shower list
void drawShowerList(const AppState& s, Raster& r);
bool showerListClick(AppState& s);
// True when the pointer lies on the shower list while it is shown.
bool pointerOnShowerList(const AppState& s);

// Site list, object input, comet list
// The update step's part: a panel closed asks for new values when it opens
// again.
void settleObjectInput(AppState& s);
void drawObjectInputPanel(const AppState& s, Raster& r);
bool objectInputClick(AppState& s);
void drawCometList(const AppState& s, Raster& r);
void selectNextComet(AppState& s);
void drawSiteList(const AppState& s, Raster& r);
bool siteListClick(AppState& s);
// True when the pointer (mouseX, mouseY) lies on the site list, the object
// input panel or the comet list as they are drawn this frame.
bool pointerOnTextPanel(const AppState& s);
void applySelectedSite(AppState& s);
// Typed entry at cell (row, column): "? " and one line read with echo. A
// number field takes the number the line begins with (0 when there is none
// or it does not fit a float); a text field takes the text up to the first
// comma (a quoted text may hold commas), cut to `width` characters.
float typeNumber(AppState& s, int32_t row, int32_t column);
std::string typeText(AppState& s, int32_t row, int32_t column, size_t width);
std::string leadingText(const std::string& line, size_t width);
