// Placeholders until each routine gets its real implementation; a routine
// moves out of this file when it is written.
#include "platform/platform.h"
#include "platform/raster.h"

void openRaster(Raster& r, int32_t w, int32_t h) {
    r.width = w; r.height = h;
    for (auto& p : r.pages) p.assign(size_t(w) * size_t(h), 0);
    r.drawPage = r.shownPage = 1;
    r.textRows = h / 14; r.textColumns = w / 8;
}
void selectDrawPage(Raster& r, int page) { r.drawPage = page; }
void selectShownPage(Raster& r, int page) { r.shownPage = page; }
void clearPage(Raster&, Colour) {}
void copyPage(Raster&, int, int) {}
void setPixel(Raster&, ScreenPoint, Colour) {}
Colour getPixel(const Raster&, ScreenPoint) { return 0; }
void drawLine(Raster&, ScreenPoint, ScreenPoint, Colour, uint16_t) {}
void drawLineTo(Raster&, ScreenPoint, Colour, uint16_t) {}
void drawBox(Raster&, ScreenPoint, ScreenPoint, Colour) {}
void fillBox(Raster&, ScreenPoint, ScreenPoint, Colour) {}
void drawCircle(Raster&, ScreenPoint, int32_t, Colour, float) {}
void drawArc(Raster&, ScreenPoint, int32_t, Colour, float, float, float) {}
void floodFill(Raster&, ScreenPoint, Colour, Colour) {}
Image createImage(int32_t w, int32_t h, Colour fill) { return Image{w, h, std::vector<Colour>(size_t(w) * size_t(h), fill)}; }
void copyToImage(const Raster&, ScreenPoint, ScreenPoint, Image&) {}
void putImage(Raster&, const Image&, ScreenPoint, PutMode, int) {}
bool loadBmp(const std::string&, Image&) { return false; }
bool decodeBmp(const uint8_t*, size_t, Image&) { return false; }
bool saveBmp(const std::string&, const Image&) { return false; }
bool saveShownPagePng(const Raster&, const std::string&) { return false; }
void setTextColour(Raster& r, Colour f) { r.textForeground = f; }
void setTextColours(Raster& r, Colour f, Colour b) { r.textForeground = f; r.textBackground = b; }
void moveTextCursor(Raster& r, int32_t row, int32_t col) { r.textCursor = {row, col}; }
void printText(Raster&, std::string_view) {}
void printAt(Raster&, int32_t, int32_t, std::string_view) {}
std::string formatTemplate(std::string_view, double) { return {}; }
void printTemplateAt(Raster&, int32_t, int32_t, std::string_view, double) {}
std::string formatPlainInteger(int64_t v) { return std::to_string(v); }
std::string formatPlainSingle(float v) { return std::to_string(v); }
const uint8_t* glyphRows(unsigned char) { static uint8_t z[14] = {}; return z; }

bool openPlatform(Platform& p, Backend b) { p.backend = b; return b == Backend::Headless; }
void closePlatform(Platform&) {}
std::string readKey(Platform& p) {
    if (p.pendingKeys.empty()) return {};
    std::string k = p.pendingKeys.front(); p.pendingKeys.pop_front(); return k;
}
void readMouse(Platform& p, int32_t& x, int32_t& y, int32_t& w, int32_t& b) {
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
bool atEnd(const TextItems&) { return true; }
std::string readItem(TextItems&) { return {}; }
std::string readLineItem(TextItems&) { return {}; }
double readNumber(TextItems&) { return 0; }
int32_t readInt(TextItems&) { return 0; }
