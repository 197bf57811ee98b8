// Subsystem 3: readers and drawing layers of the star, constellation, Milky
// Way, object and meteor shower files.
#pragma once

#include "app/state.h"

// Stars
void readStarIndex(AppState& s);       // ic.dat
void openStarCatalogues(AppState& s);  // kat1.dat, kat2.dat, open all run
void closeStarCatalogues(AppState& s);
void drawStars(AppState& s);

// Constellations
void readFigures(AppState& s);             // suhv.dat
void readBoundaries(AppState& s);          // hranice.dat
void readConstellationNames(AppState& s);  // const.txt
void drawFigures(AppState& s);
void drawBoundaries(AppState& s);
void drawConstellationNames(AppState& s);

// Milky Way and objects
void drawMilkyWay(AppState& s);
void drawObjects(AppState& s);

// Meteor showers
void fillRadiantColours(AppState& s);
void readShowerTable(AppState& s);
void computeRadiants(AppState& s);
void drawShowerList(AppState& s);
bool showerListClick(AppState& s);
