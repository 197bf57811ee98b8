// Drawing of the info box beside the picked object, of the find prompt and
// of the find message.
#pragma once

#include "app/state.h"

void drawInfoBox(const AppState& s, Raster& r);
void drawFindMessage(const AppState& s, Raster& r);
// The "Hľadaj:" prompt on a cleared stretch of its row, the text cursor
// left after it for the typed name.
void drawFindPrompt(const AppState& s, Raster& r);
// The box's rectangle on the screen (drawn last; the labels keep out of it).
LabelBox infoBoxArea(const AppState& s);
bool pointerOnInfoBox(AppState& s);
// A left click on the telescope's buttons of the box (shown while a
// telescope is connected): "Nasmeruj" points the mount at the box's object,
// "Synchronizuj" takes the object as where it points, "Zastav" stops it.
// The box stays open. A satellite's box has "[Preleti]" instead, which
// opens the passes panel in its place.
bool infoBoxButtonClick(AppState& s);
// The reticle over the found or identified object (objectMarked): where it
// stands on the screen, false when it is not shown; and its drawing.
constexpr int32_t MARKER_RADIUS = 10;  // pixels
bool objectMarkerAt(const AppState& s, ScreenPoint& at);
void drawObjectMarker(const AppState& s, Raster& r);
// Rising, culmination and setting of the info box's object (identifiedRise,
// identifiedTransit, identifiedSet), searched again when the object, the
// clock's day or the site changes; run after the frame's places.
void updateIdentifiedEvents(AppState& s);
