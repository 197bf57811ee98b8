// vizura-batch: the program driven by a script on the headless backend.
#pragma once

#include <istream>
#include <string>
#include <utility>
#include <vector>

#include "app/state.h"

// Runs a script (one command a line, '#' starts a comment). Returns the exit
// status: 0 when the script ran (or the program ended through exitProgram),
// 2 for a script error, which is reported on standard error before anything
// runs. An empty dataDirDefault means no data folder was found: a script that
// starts the program without naming one with `data` then ends with status 1
// and noDataProblem on standard error. uiScale is --scale (0 = not given).
int runBatchScript(std::istream& in, const std::string& dataDirDefault,
                   const std::string& noDataProblem = "", int32_t uiScale = 0);

// Fields known to `print`.
bool fieldExists(const std::string& name);
std::vector<std::string> printField(const AppState& s, const std::string& name);
// Every field as (name, group): arrays as NAME[first..last], members of a
// record as NAME[first..last].member; in the order of their names.
std::vector<std::pair<std::string, std::string>> printFieldNames();
