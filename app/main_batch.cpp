// vizura-batch SCRIPT: runs the planetarium headless from a script ('-' reads
// standard input). See app/batch.cpp for the commands.
#include <fstream>
#include <iostream>

#include "app/batch.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vizura-batch SCRIPT   (- reads standard input)\n";
        return 2;
    }
    const std::string dataDir = findDataDir(argv[0]);
    const std::string script = argv[1];
    if (script == "-") return runBatchScript(std::cin, dataDir);
    std::ifstream in(script);
    if (!in) {
        std::cerr << "vizura-batch: cannot read " << script << "\n";
        return 2;
    }
    return runBatchScript(in, dataDir);
}
