// vizura-batch: the program driven by a script on the headless backend.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "app/state.h"

// Runs a script (one command a line, '#' starts a comment). Returns the exit
// status: 0 when the script ran (or the program ended through exitProgram),
// 2 for a script error, which is reported on standard error before anything
// runs.
int runBatchScript(std::istream& in, const std::string& dataDirDefault);

// Fields known to `print`.
bool fieldExists(const std::string& name);
std::vector<std::string> printField(const AppState& s, const std::string& name);
