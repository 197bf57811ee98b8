// The command lines of the two programs: vizura [OPTIONS] and
// vizura-batch [OPTIONS] SCRIPT.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class Program { Window, Batch };

struct CommandLine {
    bool help = false;
    bool version = false;
    std::string dataDir;  // --data DIR; "" = search for it
    // --window [WxH] (vizura only): a window instead of full screen; a size
    // of 0 x 0 leaves it to the program.
    bool windowed = false;
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    // --frames N (vizura only): run the clock for N frames, print their
    // statistics and end; 0 = the ordinary run.
    int64_t frames = 0;
    // --scale N (both programs): the interface enlarged N times (1..3);
    // 0 = chosen from the preferences file or the screen's width.
    int32_t uiScale = 0;
    std::vector<std::string> operands;  // the script of vizura-batch ("-" = standard input)
    std::string error;                  // the first problem; "" when the line is good
};

CommandLine parseCommandLine(int argc, const char* const* argv, Program program);
// The --help text, and the one line of --version.
std::string usageText(Program program);
std::string versionText(Program program);
