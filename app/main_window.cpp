// vizura: the planetarium, full-screen (or in a window with --window). See
// usageText in app/command_line.cpp for the options.
#include <cstdio>
#include <memory>

#include "app/app.h"
#include "app/command_line.h"

int main(int argc, char** argv) {
    const CommandLine options = parseCommandLine(argc, argv, Program::Window);
    if (!options.error.empty()) {
        std::fprintf(stderr, "vizura: %s (see vizura --help)\n", options.error.c_str());
        return 2;
    }
    if (options.help || options.version) {
        std::fputs((options.help ? usageText(Program::Window) : versionText(Program::Window)).c_str(), stdout);
        return 0;
    }
    const DataFolderSearch data = findDataFolder(argv[0], options.dataDir);
    if (data.dataDir.empty()) {
        std::fprintf(stderr, "vizura: %s\n", dataFolderProblem(data).c_str());
        return 1;
    }

    auto state = std::make_unique<AppState>();
    AppState& s = *state;
    s.platform.windowed = options.windowed;
    if (options.windowWidth > 0) {
        s.platform.windowWidth = options.windowWidth;
        s.platform.windowHeight = options.windowHeight;
    }
    if (!openPlatform(s.platform, Backend::Sdl)) {
        std::fprintf(stderr, "vizura: cannot open a window: %s\n", s.platform.openError.c_str());
        return 1;
    }
    s.dataDir = data.dataDir;
    startUp(s);
    frameLoop(s);
    closePlatform(s.platform);
    return 0;
}
