// Subsystem 5: text grid and marked text, tables panel, lists and dialogs.
#pragma once

#include <string>
#include <string_view>

#include "app/state.h"

// Text grid and marked text
void drawMarkedText(Raster& r, std::string_view text, int32_t row, int32_t column,
                    int32_t screenWidth, int32_t screenHeight, int32_t red, int32_t green,
                    int32_t blue);
void fillNameTables(AppState& s);
int32_t monthFromName(std::string_view name);
std::string formatHoursMinutes(float hours);
std::string formatHoursMinutesSeconds(float hours);

// Tables panel
void drawTablesPanel(AppState& s);

// Site list, object input, comet list
void drawObjectInputPanel(AppState& s);
bool objectInputClick(AppState& s);
void drawCometList(AppState& s);
void selectNextComet(AppState& s);
void drawSiteList(AppState& s);
bool siteListClick(AppState& s);
void applySelectedSite(AppState& s);
