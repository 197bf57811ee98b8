// What a picked object is: its name and kind as marked texts, its place and
// magnitude at the frame's instant. Shared by picking under the pointer,
// finding by name and the info box.
#pragma once

#include <cstdint>
#include <string>

#include "app/state.h"
#include "astro/constants.h"

inline float toDegrees(float radians) { return radians / DEG_TO_RAD_F; }

// Visual magnitude of the body's row k (0 the Sun, 1 Mercury .. 7 Neptune)
// now: bodyMagnitude of render/render.h (Mallama & Hilton 2018).
float planetMagnitude(const AppState& s, int32_t k);
// The Moon's phase angle, degrees (0 full, 180 new).
float moonPhaseAngleDeg(const AppState& s);
// Mean magnitude at opposition of Jupiter's moon i (0 Io .. 3 Callisto).
float jupiterMoonMagnitude(int32_t i);
// The place (J2000 radians) of the picked object at the frame's instant;
// false when it has none (a body not computed).
bool pickedPlace(const AppState& s, const PickedObject& p, float& ra, float& dec);
// The Slovak name of a constellation by its abbreviation (the abbreviation
// when it is unknown).
std::string constellationSlovak(const AppState& s, const std::string& abbreviation);
// Name and kind of a picked object, as marked texts.
void describeObject(const AppState& s, const PickedObject& p, std::string& name, std::string& kind);
float pickedMagnitude(const AppState& s, const PickedObject& p);
// Opens the info box on the object: its name, kind and magnitude kept.
void openInfoBox(AppState& s, const PickedObject& p);
