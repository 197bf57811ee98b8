// vizura: the planetarium, full-screen (or in a window with --window). See
// usageText in app/command_line.cpp for the options.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/app.h"
#include "app/command_line.h"

namespace {

// Takes its own copy to sort, so the caller's samples keep their order. An even count averages the
// two middle values: 4, 1, 3, 2 sorts to 1, 2, 3, 4 and gives 2.5. No samples give 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t k = v.size();
    return k % 2 ? v[k / 2] : (v[k / 2 - 1] + v[k / 2]) / 2;
}

// --frames N: the frame loop with the clock running until N frames are drawn
// (or the user ends it), timing each pass that drew and its present step.
void runTimedFrames(AppState& s, int64_t frames) {
    s.clock.clockRunning = true;
    std::vector<double> frameMs, presentMs;
    frameMs.reserve(size_t(frames));
    presentMs.reserve(size_t(frames));
    // Counts drawn frames, not passes: a pass that drew nothing adds no sample, so the loop may
    // run more than N passes.
    while (int64_t(frameMs.size()) < frames) {
        const int32_t drawnBefore = s.framesDrawn;
        const auto t0 = std::chrono::steady_clock::now();
        const bool goOn = runOnePass(s);
        const auto t1 = std::chrono::steady_clock::now();
        // Both lists grow together, so the two medians cover the same frames.
        if (s.framesDrawn != drawnBefore) {
            frameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            presentMs.push_back(s.platform.lastPresentMs);
        }
        // Tested after the samples are stored, so a last pass that drew still counts.
        if (!goOn) break;
    }
    // Reaching N leaves the program still running, so it is ended here; if it has already ended,
    // this is skipped.
    if (!s.programEnded) exitProgram(s);
    // Prints the number measured, which is below N when the user ended early.
    std::printf("frames=%zu median_ms=%.3f present_median_ms=%.3f\n", frameMs.size(), median(frameMs),
                median(presentMs));
}

}  // namespace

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
    // The window settings go in before openPlatform, which receives them through s.platform.
    s.platform.windowed = options.windowed;
    // A width of 0 leaves both of the platform's own dimensions in place.
    if (options.windowWidth > 0) {
        s.platform.windowWidth = options.windowWidth;
        s.platform.windowHeight = options.windowHeight;
    }
    if (!openPlatform(s.platform, Backend::Sdl)) {
        std::fprintf(stderr, "vizura: cannot open a window: %s\n", s.platform.openError.c_str());
        return 1;
    }
    s.dataDir = data.dataDir;
    s.uiScaleOption = options.uiScale;
    startUp(s);
    if (options.frames > 0)
        runTimedFrames(s, options.frames);
    else
        frameLoop(s);
    closePlatform(s.platform);
    return 0;
}
