// Placeholders until each routine gets its real implementation; a routine
// moves out of this file when it is written.
#include "textui/textui.h"

void drawTablesPanel(AppState&) {}
void drawObjectInputPanel(AppState&) {}
bool objectInputClick(AppState&) { return false; }
void drawCometList(AppState&) {}
void selectNextComet(AppState&) {}
void drawSiteList(AppState&) {}
bool siteListClick(AppState&) { return false; }
void applySelectedSite(AppState&) {}
void drawMarkedText(Raster&, std::string_view, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                    int32_t) {}
void fillNameTables(AppState&) {}
int32_t monthFromName(std::string_view) { return 0; }
std::string formatHoursMinutes(float) { return {}; }
std::string formatHoursMinutesSeconds(float) { return {}; }
