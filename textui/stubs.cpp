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
