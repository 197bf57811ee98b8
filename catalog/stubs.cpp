// Placeholders until each routine gets its real implementation; a routine
// moves out of this file when it is written.
#include "catalog/catalog.h"

void fillRadiantColours(AppState&) {}
void readShowerTable(AppState&) {}
void computeRadiants(AppState&) {}
void drawShowerList(AppState&) {}
bool showerListClick(AppState&) { return false; }
