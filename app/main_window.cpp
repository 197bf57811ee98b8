// vizura: the planetarium in a full-screen window. It takes no command line;
// everything it needs is in the data folder.
#include <cstdio>
#include <memory>

#include "app/app.h"

int main(int, char** argv) {
    auto state = std::make_unique<AppState>();
    AppState& s = *state;
    if (!openPlatform(s.platform, Backend::Sdl)) {
        std::fprintf(stderr, "vizura: cannot open the window\n");
        return 1;
    }
    s.dataDir = findDataDir(argv[0]);
    startUp(s);
    frameLoop(s);
    closePlatform(s.platform);
    return 0;
}
