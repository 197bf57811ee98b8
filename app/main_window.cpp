// vizura: the planetarium in a full-screen window; everything it needs is in
// the data folder. `vizura --frames N` runs the clock for N frames, prints
// their statistics and ends.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "app/app.h"

namespace {

struct Options {
    long frames = 0;  // 0: the ordinary interactive run
};

// The command line; false (with the reason on stderr) when it cannot be used.
bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0) {
            const char* count = i + 1 < argc ? argv[++i] : "";
            char* end = nullptr;
            const long n = std::strtol(count, &end, 10);
            if (*count == '\0' || *end != '\0' || n <= 0 || n > 10000000) {
                std::fprintf(stderr, "vizura: --frames needs a positive count, not \"%s\"\n", count);
                return false;
            }
            o.frames = n;
        } else {
            std::fprintf(stderr, "vizura: unknown argument \"%s\"\nusage: vizura [--frames N]\n", argv[i]);
            return false;
        }
    }
    return true;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t k = v.size();
    return k % 2 ? v[k / 2] : (v[k / 2 - 1] + v[k / 2]) / 2;
}

// Runs the frame loop with the clock running until `frames` frames are drawn
// (or the user ends it), timing each pass that drew and its present step.
void runTimedFrames(AppState& s, long frames) {
    s.clock.clockRunning = true;
    std::vector<double> frameMs, presentMs;
    frameMs.reserve(size_t(frames));
    presentMs.reserve(size_t(frames));
    while (long(frameMs.size()) < frames) {
        const int32_t drawnBefore = s.framesDrawn;
        const auto t0 = std::chrono::steady_clock::now();
        const bool goOn = runOnePass(s);
        const auto t1 = std::chrono::steady_clock::now();
        if (s.framesDrawn != drawnBefore) {
            frameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            presentMs.push_back(s.platform.lastPresentMs);
        }
        if (!goOn) break;
    }
    if (!s.programEnded) exitProgram(s);
    std::printf("frames=%zu median_ms=%.3f present_median_ms=%.3f\n", frameMs.size(), median(frameMs),
                median(presentMs));
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) return 2;
    auto state = std::make_unique<AppState>();
    AppState& s = *state;
    if (!openPlatform(s.platform, Backend::Sdl)) {
        std::fprintf(stderr, "vizura: cannot open the window\n");
        return 1;
    }
    s.dataDir = findDataDir(argv[0]);
    startUp(s);
    if (options.frames > 0)
        runTimedFrames(s, options.frames);
    else
        frameLoop(s);
    closePlatform(s.platform);
    return 0;
}
