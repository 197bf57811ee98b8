// Placeholders until each routine gets its real implementation; a routine
// moves out of this file when it is written.
#include "catalog/catalog.h"

void readStarIndex(AppState&) {}
void openStarCatalogues(AppState&) {}
void closeStarCatalogues(AppState&) {}
void drawStars(AppState&) {}
void readFigures(AppState&) {}
void readBoundaries(AppState&) {}
void readConstellationNames(AppState&) {}
void drawFigures(AppState&) {}
void drawBoundaries(AppState&) {}
void drawConstellationNames(AppState&) {}
void drawMilkyWay(AppState&) {}
void drawObjects(AppState&) {}
void fillRadiantColours(AppState&) {}
void readShowerTable(AppState&) {}
void computeRadiants(AppState&) {}
void drawShowerList(AppState&) {}
bool showerListClick(AppState&) { return false; }
