// Finding by name: the "Hľadaj:" entry (F3, Ctrl+F) centres and locks the
// view on the named object and opens its info box, or leaves a message.
#pragma once

#include <string>

#include "app/state.h"

void runFind(AppState& s);  // the "Hľadaj:" entry and its answer
// Centres, locks and opens the box on the object of that name as find does
// (tonight's list); false, with nothing changed, when no object has it.
bool showObjectByName(AppState& s, const std::string& name);
