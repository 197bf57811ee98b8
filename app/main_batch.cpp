// vizura-batch [--data DIR] SCRIPT: runs the planetarium headless from a
// script ('-' reads standard input). See app/batch.cpp for the commands.
#include <fstream>
#include <iostream>

#include "app/batch.h"
#include "app/command_line.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    const CommandLine options = parseCommandLine(argc, argv, Program::Batch);
    if (!options.error.empty()) {
        std::cerr << "vizura-batch: " << options.error << " (see vizura-batch --help)\n";
        return 2;
    }
    if (options.help || options.version) {
        std::cout << (options.help ? usageText(Program::Batch) : versionText(Program::Batch));
        return 0;
    }
    if (options.operands.size() != 1) {
        std::cerr << "usage: vizura-batch [--data DIR] [--scale N] SCRIPT   (- reads standard input)\n";
        return 2;
    }
    const DataFolderSearch data = findDataFolder(argv[0], options.dataDir);
    if (data.dataDir.empty() && !options.dataDir.empty()) {
        std::cerr << "vizura-batch: " << dataFolderProblem(data) << "\n";
        return 1;
    }
    // Without a data folder the script may still name one with `data`.
    const std::string noData = data.dataDir.empty() ? dataFolderProblem(data) : std::string();
    const std::string& script = options.operands.front();
    if (script == "-") return runBatchScript(std::cin, data.dataDir, noData, options.uiScale);
    std::ifstream in(script);
    if (!in) {
        std::cerr << "vizura-batch: cannot read " << script << "\n";
        return 2;
    }
    return runBatchScript(in, data.dataDir, noData, options.uiScale);
}
