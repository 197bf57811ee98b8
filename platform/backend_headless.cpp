// The platform routines. Headless: the raster without a window, fed by the
// queues of Platform (tests and vizura-batch); pauses are recorded, not
// slept. Each routine hands over to the window backend when one is open:
// SDL2 on the desktop, the canvas in the WebAssembly build.
#include <ctime>
#include <string>

#include "platform/platform.h"

namespace {

#ifdef __EMSCRIPTEN__
constexpr Backend WINDOW_BACKEND = Backend::Web;
#else
constexpr Backend WINDOW_BACKEND = Backend::Sdl;
#endif

bool windowed(const Platform& p) { return p.backend == WINDOW_BACKEND; }

#ifdef __EMSCRIPTEN__
bool openWindow(Platform& p) { return webOpen(p); }
void closeWindow(Platform&) {}
void pumpWindowEvents(Platform& p) { webPumpEvents(p); }
std::string windowReadLine(Platform& p, Raster& r) { return webReadLine(p, r); }
void windowPause(Platform& p, int32_t ms) { webPause(p, ms); }
void windowPresent(Platform& p, Raster& r) { webPresent(p, r); }
void windowIdle(Platform&) {}  // the browser's frame loop waits for the next frame
#else
bool openWindow(Platform& p) { return sdlOpen(p); }
void closeWindow(Platform& p) { sdlClose(p); }
void pumpWindowEvents(Platform& p) { sdlPumpEvents(p); }
std::string windowReadLine(Platform& p, Raster& r) { return sdlReadLine(p, r); }
void windowPause(Platform& p, int32_t ms) { sdlPause(p, ms); }
void windowPresent(Platform& p, Raster& r) { sdlPresent(p, r); }
void windowIdle(Platform& p) { sdlIdle(p); }
#endif

}  // namespace

bool openPlatform(Platform& p, Backend backend) {
    p.backend = backend;
    if (backend != Backend::Headless && backend != WINDOW_BACKEND) {
        p.openError = backend == Backend::Web ? "this build has no browser backend" : "this build has no SDL backend";
        return false;
    }
    if (windowed(p)) return openWindow(p);
    p.quitRequested = false;
    return true;
}

void closePlatform(Platform& p) {
    if (windowed(p)) closeWindow(p);
}

bool fetchDataFile(Platform& p, const std::string& path) {
#ifdef __EMSCRIPTEN__
    return windowed(p) && webFetchDataFile(path);
#else
    (void)p;
    (void)path;
    return false;
#endif
}

void offerFileToUser(Platform& p, const std::string& path) {
#ifdef __EMSCRIPTEN__
    if (windowed(p)) webOfferFile(path);
#else
    (void)p;
    (void)path;
#endif
}

std::string readKey(Platform& p) {
    if (windowed(p)) pumpWindowEvents(p);
    if (p.pendingKeys.empty()) return {};
    std::string key = std::move(p.pendingKeys.front());
    p.pendingKeys.pop_front();
    return key;
}

void readMouse(Platform& p, int32_t& x, int32_t& y, int32_t& wheel, int32_t& buttons) {
    if (windowed(p)) pumpWindowEvents(p);
    x = p.mouseX;
    y = p.mouseY;
    wheel = p.mouseWheel;
    // A press and release between two reads still counts as a click.
    buttons = p.mouseButtons | p.buttonsPressed;
    p.buttonsPressed = 0;
}

std::string readLine(Platform& p, Raster& r) {
    if (windowed(p)) return windowReadLine(p, r);
    std::string line;
    if (!p.pendingLines.empty()) {
        line = std::move(p.pendingLines.front());
        p.pendingLines.pop_front();
    }
    printText(r, "? " + line);
    return line;
}

std::string systemDate(const Platform& p) {
    if (!p.today.empty()) return p.today;
    const std::time_t now = p.wallClockSet ? std::time_t(p.wallClock) : std::time(nullptr);
    std::tm local{};
    if (p.wallClockSet)
        gmtime_r(&now, &local);
    else
        localtime_r(&now, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%m-%d-%Y", &local);
    return buf;
}

int64_t wallClockSeconds(Platform& p) {
    if (p.wallClockSet) return p.wallClock;
    return int64_t(std::time(nullptr));
}

void pauseMs(Platform& p, Raster& shown, int32_t ms) {
    if (windowed(p)) {
        windowPresent(p, shown);
        windowPause(p, ms);
    } else
        p.pauses.push_back(ms);
}

void waitRetrace(Platform&) {
    // Headless there is no retrace; with SDL the accelerated renderer waits
    // for it when presenting, the other paths show the page at once; the
    // browser's frame loop runs one pass per animation frame.
}

void presentShownPage(Platform& p, Raster& r) {
    // Headless the page itself is what shots and tests see.
    if (windowed(p)) windowPresent(p, r);
}

void idleYield(Platform& p) {
    if (windowed(p)) windowIdle(p);
}
