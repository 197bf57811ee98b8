// Placeholders until each routine gets its real implementation; a routine
// moves out of this file when it is written.
#include "platform/platform.h"
#include "platform/raster.h"


// These routines use no device, file or clock: input comes from queues and fields in Platform,
// pauses are recorded there, and the screen calls do nothing. openPlatform stores the backend even
// when it returns false.
bool openPlatform(Platform& p, Backend b) { p.backend = b; return b == Backend::Headless; }
void closePlatform(Platform&) {}
std::string readKey(Platform& p) {
    // With nothing queued the caller gets an empty string at once, with no wait for a key.
    if (p.pendingKeys.empty()) return {};
    std::string k = p.pendingKeys.front(); p.pendingKeys.pop_front(); return k;
}
void readMouse(Platform& p, int32_t& x, int32_t& y, int32_t& w, int32_t& b) {
    // Reading resets nothing, so the same wheel value returns until mouseWheel is changed.
    x = p.mouseX; y = p.mouseY; w = p.mouseWheel; b = p.mouseButtons;
}
std::string readLine(Platform& p, Raster&) {
    if (p.pendingLines.empty()) return {};
    std::string l = p.pendingLines.front(); p.pendingLines.pop_front(); return l;
}
std::string systemDate(Platform& p) { return p.today.empty() ? "01-01-2026" : p.today; }
void pauseMs(Platform& p, int32_t ms) { p.pauses.push_back(ms); }
void waitRetrace(Platform&) {}
void presentShownPage(Platform&, const Raster&) {}
void idleYield(Platform&) {}
std::string findDataDir(const char*) { return "dataSk/"; }
std::vector<uint8_t> readFileBytes(const std::string&) { return {}; }
bool writeFileAtomic(const std::string&, const std::string&) { return false; }
bool openTextItems(TextItems&, const std::string&) { return false; }
// True from the start, so a loop that reads until the end never enters its body.
bool atEnd(const TextItems&) { return true; }
std::string readItem(TextItems&) { return {}; }
std::string readLineItem(TextItems&) { return {}; }
double readNumber(TextItems&) { return 0; }
int32_t readInt(TextItems&) { return 0; }
