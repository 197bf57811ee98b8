// Text user interface: the text grid and marked text, tables panel, lists and
// dialogs.
#pragma once

#include <string>
#include <string_view>

#include "textui/panel_state.h"

// Name tables, clock texts, readouts
void fillNameTables(PanelState& s);
std::string formatHoursMinutes(float hours);
std::string formatHoursMinutesSeconds(float hours);
// The first column of a readout `width` cells wide that would start at
// `wanted`: moved left, where the screen is narrow, so that it ends on the
// last column (never left of column 1).
int32_t readoutColumn(const PanelState& s, int32_t wanted, int32_t width);
// Prints a readout over the sky in the current foreground colour, each cell
// on what lies behind it: the sky's colour, or the near-black outside the
// whole-sky disc.
void printOnSky(const PanelState& s, Raster& r, int32_t row, int32_t column, std::string_view text);

// Tables panel
void drawTablesPanel(const PanelState& s, Raster& r, DrawMemory& m);
// The panel's text forms: a degree-and-minute field (seven columns: sign and
// whole degrees in four, minutes in three), and the rise/set pairs of the
// Moon and the Sun ("hh:mm  hh:mm", "  -  " for a missing time).
std::string formatDegreesMinutes(float degrees);
std::string formatMoonEvents(const PanelState& s);
std::string formatSunEvents(const PanelState& s);

// Meteor-shower list
void drawShowerList(const PanelState& s, Raster& r);
bool showerListClick(PanelState& s);
// True when the pointer lies on the shower list while it is shown.
bool pointerOnShowerList(const PanelState& s);

// Site list, object input, comet list
// The update step's part: a panel closed asks for new values when it opens
// again.
void settleObjectInput(PanelState& s);
void drawObjectInputPanel(const PanelState& s, Raster& r);
bool objectInputClick(PanelState& s);
void drawCometList(const PanelState& s, Raster& r);
void selectNextComet(PanelState& s);
void drawSiteList(const PanelState& s, Raster& r);
bool siteListClick(PanelState& s);
// True when the pointer (mouseX, mouseY) lies on the site list, the object
// input panel or the comet list as they are drawn this frame.
bool pointerOnTextPanel(const PanelState& s);
void applySelectedSite(PanelState& s);
// Typed entry at cell (row, column): "? " and one line read with echo. A
// number field takes the number the line begins with (0 when there is none
// or it does not fit a float); a text field takes the text up to the first
// comma (a quoted text may hold commas), cut to `width` characters.
float typeNumber(PanelState& s, int32_t row, int32_t column);
std::string typeText(PanelState& s, int32_t row, int32_t column, size_t width);
std::string leadingText(const std::string& line, size_t width);
