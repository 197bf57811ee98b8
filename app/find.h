// Finding by name: the "Hľadaj:" entry (F3, Ctrl+F) centres and locks the
// view on the named object and opens its info box, or leaves a message.
#pragma once

#include "app/state.h"

void runFind(AppState& s);  // the "Hľadaj:" entry and its answer
