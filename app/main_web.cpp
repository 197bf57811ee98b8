// vizura in the browser: the program of the desktop on the page's canvas, one
// pass of the frame loop per animation frame. The page's parameters:
// today=YYYY-MM-DD starts the clock on that date instead of today;
// frames=N runs the clock for N drawn frames, then prints
// "frames=N median_ms=M" (the median time of one pass, from performance.now)
// and shows it as the page's title, and stops the clock.
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"

// clang-format off
EM_JS(void, jsParameter, (const char* name, char* out, int size), {
    stringToUTF8(Module.vizuraParameter(UTF8ToString(name)), out, size);
});
EM_JS(void, jsSetTitle, (const char* text), { document.title = UTF8ToString(text); });
EM_JS(void, jsPassDone, (int passes, int framesDrawn, int idle, double passMs), {
    Module.vizuraPass(passes, framesDrawn, idle !== 0, passMs);
});
EM_JS(void, jsProgramEnded, (), { Module.vizuraEnded(); });
EM_JS(void, jsLateDataRead, (), { Module.vizuraLateDataRead(); });
EM_JS(void, jsMark, (const char* name), { performance.mark(UTF8ToString(name)); });
EM_ASYNC_JS(void, jsAwaitData, (), { await Module.vizuraReady; });
// clang-format on

namespace {

std::string parameter(const char* name) {
    char value[64] = {};
    jsParameter(name, value, int(sizeof value));
    return value;
}

// "YYYY-MM-DD" -> "mm-dd-yyyy"; empty when the text is not such a date.
std::string platformDate(const std::string& iso) {
    if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-') return {};
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (iso[i] < '0' || iso[i] > '9') return {};
    return iso.substr(5, 2) + "-" + iso.substr(8, 2) + "-" + iso.substr(0, 4);
}

// Earlier builds kept the panorama's mask and profile among the user's
// files, where every start read the 7 MB mask back and the user's store
// carried it: moved to the cache folder once, after the first frame.
void moveDerivedFilesToCache(AppState& s) {
    if (!isPlainFileBase(s.site.panoramaName)) return;
    for (const char* suffix : {"c.bmp", "l.dat"}) {
        const std::string name = s.site.panoramaName + suffix;
        const std::string from = s.userDir + name, to = s.cacheDir + name;
        if (!fileExists(from)) continue;
        if (!fileExists(to)) {
            const std::vector<uint8_t> bytes = readFileBytes(from);
            if (!writeFileAtomic(to, std::string(bytes.begin(), bytes.end()))) continue;
        }
        if (std::remove(from.c_str()) == 0) webFileWritten(from);
    }
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t k = v.size();
    return k % 2 ? v[k / 2] : (v[k / 2 - 1] + v[k / 2]) / 2;
}

}  // namespace

int main() {
    // Emscripten starts with the mask 0777, under which every file the
    // program writes would be unreadable to it: take the usual one.
    umask(022);
    auto state = std::make_unique<AppState>();
    AppState& s = *state;
    const std::string todayText = parameter("today");
    s.platform.today = platformDate(todayText);
    if (!todayText.empty() && s.platform.today.empty())
        std::fprintf(stderr, "vizura: today=%s is not a date YYYY-MM-DD; the clock starts today\n",
                     todayText.c_str());
    const std::string framesText = parameter("frames");
    const long frames = framesText.empty() ? 0 : std::strtol(framesText.c_str(), nullptr, 10);
    if (!framesText.empty() && (frames <= 0 || frames > 1000000))
        std::fprintf(stderr, "vizura: frames=%s is not a count of frames; ignored\n", framesText.c_str());

    if (!openPlatform(s.platform, Backend::Web)) {
        std::fprintf(stderr, "vizura: %s\n", s.platform.openError.c_str());
        return 1;
    }
    // The page's script fetches the data folder here and keeps the user's
    // files (settings, preferences) and the cache (the panorama's mask and
    // horizon profile) in IndexedDB, each with its own store.
    s.dataDir = "/data/";
    s.userDir = "/user/";
    s.cacheDir = "/cache/";
    jsMark("vizura-main");
    // While the data folder and the stored settings are still on their way:
    // the page and the flood fill's marks (two bytes a pixel), memory that
    // costs a phone a good part of a second when touched for the first time.
    // startUp opens the raster again at the same size, over memory already
    // in use, and the first fill (the Venus picture's) keeps the marks'.
    openRaster(s.raster, s.platform.desktopWidth, s.platform.desktopHeight);
    s.raster.fillMarks.assign(size_t(s.raster.width) * size_t(s.raster.height), 0);
    jsAwaitData();
    jsMark("vizura-data-in");
    startUp(s);
    jsMark("vizura-started");

    bool timing = frames > 0 && frames <= 1000000;
    if (timing) s.clock.clockRunning = true;
    std::vector<double> passMs;
    int passes = 0;
    bool lateRead = false;
    for (;;) {
        if (!lateRead && s.framesDrawn > 0) {
            // The first frame is on the page: now the catalogues it did not
            // wait for, then the offline copy.
            readLateDataFiles(s);
            moveDerivedFilesToCache(s);
            jsLateDataRead();
            lateRead = true;
        }
        const int32_t drawnBefore = s.framesDrawn;
        const double t0 = emscripten_get_now();
        const bool goOn = runOnePass(s);
        const double t1 = emscripten_get_now();
        ++passes;
        const bool drew = s.framesDrawn != drawnBefore;
        jsPassDone(passes, s.framesDrawn, drew ? 0 : 1, t1 - t0);
        if (!goOn) break;
        if (timing && drew) {
            passMs.push_back(t1 - t0);
            if (long(passMs.size()) >= frames) {
                char line[96];
                std::snprintf(line, sizeof line, "frames=%zu median_ms=%.3f", passMs.size(), median(passMs));
                std::printf("%s\n", line);
                std::fflush(stdout);
                jsSetTitle(line);
                s.clock.clockRunning = false;
                timing = false;
            }
        }
        webNextFrame();
    }
    closePlatform(s.platform);
    jsProgramEnded();
    return 0;
}
