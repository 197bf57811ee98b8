// The platform routines. Headless: the raster without a window, fed by the
// queues of Platform (tests and vizura-batch); pauses are recorded, not
// slept. Each routine hands over to the SDL backend when that one is open.
#include <ctime>
#include <string>

#include "platform/platform.h"

bool openPlatform(Platform& p, Backend backend) {
    p.backend = backend;
    if (backend == Backend::Sdl) return sdlOpen(p);
    p.quitRequested = false;
    return true;
}

void closePlatform(Platform& p) {
    if (p.backend == Backend::Sdl) sdlClose(p);
}

std::string readKey(Platform& p) {
    if (p.backend == Backend::Sdl) sdlPumpEvents(p);
    if (p.pendingKeys.empty()) return {};
    std::string key = std::move(p.pendingKeys.front());
    p.pendingKeys.pop_front();
    return key;
}

void readMouse(Platform& p, int32_t& x, int32_t& y, int32_t& wheel, int32_t& buttons) {
    if (p.backend == Backend::Sdl) sdlPumpEvents(p);
    x = p.mouseX;
    y = p.mouseY;
    wheel = p.mouseWheel;
    // A press and release between two reads still counts as a click.
    buttons = p.mouseButtons | p.buttonsPressed;
    p.buttonsPressed = 0;
}

std::string readLine(Platform& p, Raster& r) {
    if (p.backend == Backend::Sdl) return sdlReadLine(p, r);
    std::string line;
    if (!p.pendingLines.empty()) {
        line = std::move(p.pendingLines.front());
        p.pendingLines.pop_front();
    }
    printText(r, "? " + line);
    return line;
}

std::string systemDate(Platform& p) {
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
    if (p.backend == Backend::Sdl) {
        sdlPresent(p, shown);
        sdlPause(p, ms);
    } else
        p.pauses.push_back(ms);
}

void waitRetrace(Platform&) {
    // Headless there is no retrace; with SDL the accelerated renderer waits
    // for it when presenting, the other paths show the page at once.
}

void presentShownPage(Platform& p, Raster& r) {
    if (p.backend == Backend::Sdl) sdlPresent(p, r);
}

void idleYield(Platform& p) {
    if (p.backend == Backend::Sdl) sdlIdle(p);
}
