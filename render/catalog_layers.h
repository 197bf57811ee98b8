// The catalogues' layers of the sky frame: stars, constellations, the Milky
// Way and objects, the NGC/IC, name labels, meteor radiants, satellites and
// the MPC's minor bodies. Each takes the record read-only and draws on the
// page; those that place labels take the drawing's own memory too.
#pragma once

#include <array>
#include <string>

#include "catalog/catalog.h"
#include "render/render.h"

// Stars
void drawStars(const SkyState& s, Raster& r);
// Whether zone (i, j) may have any part within cullRadius of the view's cull
// centre (cullCentreRa/Dec).
bool starZoneSelected(const ViewState& v, int32_t i, int32_t j);
// A star's dot as the star layer draws it: d magnitudes brighter than the
// faintest drawn (a pixel, squares of 2 and 3, then discs).
void drawStarDot(Raster& r, ScreenPoint p, float d, bool wholeSky, Colour colour);

// Constellations
void drawFigures(const SkyState& s, Raster& r);
void drawBoundaries(const SkyState& s, Raster& r);
void drawConstellationNames(const SkyState& s, Raster& r, DrawMemory& m);

// Milky Way and objects
void drawMilkyWay(const SkyState& s, Raster& r);
Colour milkyWayColour(const SkyState& s);
void drawObjects(const SkyState& s, Raster& r, DrawMemory& m);

// Meteor-shower radiants, as the update step placed them (computeRadiants)
void fillRadiantColours(SkyState& s);  // at start-up
void drawRadiants(const SkyState& s, Raster& r, DrawMemory& m);

// Name labels
// Takes a label's box for this frame unless it overlaps one already drawn.
bool placeLabel(DrawMemory& m, const LabelBox& box);
// Prints a marked text as a map label with its left edge at x and its middle
// at y, when its box is free; true when drawn.
bool pasteLabel(const SkyState& s, Raster& r, DrawMemory& m, const std::string& text, int32_t x, int32_t y,
                Colour colour);
float labelMagnitudeLimit(const ViewState& v);  // stars named at most this faint
void drawNameLabels(const SkyState& s, Raster& r, DrawMemory& m);

// NGC and IC
// The faintest drawMagnitude the objects layer draws in the current view.
float deepSkyDrawLimit(const SkyState& s);
// An object's outline on the screen: its centre and the vectors of its
// semi-major and semi-minor axes (ScreenPoint units); hidden when the
// centre or an axis end lies outside the field.
struct DeepSkyOutline {
    ExactPoint centre;
    std::array<float, 2> major{}, minor{};
};
DeepSkyOutline deepSkyOutline(const SkyProjector& p, const DeepSkyName& d);
// The NGC/IC objects of the view's limit, brightest first, with their
// labels (kinds 1-4); part of the objects layer.
void drawDeepSky(const SkyState& s, Raster& r, DrawMemory& m);

// Artificial satellites: those in the sky with their trails and names.
void drawSatellites(const SkyState& s, Raster& r, DrawMemory& m);

// The MPC's minor bodies
float minorBodyDrawLimit(const SkyState& s);  // the faintest drawn in this view
// Whether body k is drawn at that limit: bright enough, or the one found or
// identified (drawn whatever its brightness).
bool minorBodyShown(const SkyState& s, int32_t k, float limit);
void drawMinorBodies(const SkyState& s, Raster& r, DrawMemory& m);
