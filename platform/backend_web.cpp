// The browser backend of the WebAssembly build: the shown page put on the
// page's <canvas>, the keyboard and mouse as the page's script (web/pre.js)
// queued them, and waits that give the browser its event loop back (the
// build links with Asyncify, so a pause or the line entry suspends the
// program instead of blocking the page).
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

// clang-format off
EM_JS(int, jsCanvasWidth, (), { return Module.vizuraCanvasSize()[0]; });
EM_JS(int, jsCanvasHeight, (), { return Module.vizuraCanvasSize()[1]; });
EM_JS(int, jsPixelRatio, (), { return Module.vizuraPixelRatio(); });
// One queued key: below 256 a character, 256 + scan code for a special key,
// 65536 + the code point of a letter beyond ASCII,
// -1 when none waits.
EM_JS(int, jsTakeKey, (), {
    const q = Module.vizuraInput.keys;
    return q.length ? q.shift() : -1;
});
// x, y, cumulative wheel, buttons held, buttons pressed since the last read.
EM_JS(void, jsReadMouse, (int32_t* out), {
    const m = Module.vizuraInput;
    HEAP32[out >> 2] = m.x;
    HEAP32[(out >> 2) + 1] = m.y;
    HEAP32[(out >> 2) + 2] = m.wheel;
    HEAP32[(out >> 2) + 3] = m.buttons;
    HEAP32[(out >> 2) + 4] = m.pressed;
    m.pressed = 0;
});
// The size the page's window settled at after a resize or a turn of the
// phone: 1 with out = {width, height} when one waits, else 0.
EM_JS(int, jsTakeResize, (int32_t* out), {
    const r = Module.vizuraInput.resize;
    if (!r) return 0;
    Module.vizuraInput.resize = null;
    HEAP32[out >> 2] = r[0];
    HEAP32[(out >> 2) + 1] = r[1];
    return 1;
});
EM_JS(void, jsShowPage, (const uint8_t* rgba, int width, int height), {
    Module.vizuraShowPage(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4),
                                        width, height));
});
EM_ASYNC_JS(void, jsNextFrame, (), {
    await new Promise(resolve => requestAnimationFrame(resolve));
});
EM_ASYNC_JS(int, jsFetchDataFile, (const char* path), {
    return (await Module.vizuraFetchDeferred(UTF8ToString(path))) ? 1 : 0;
});
EM_JS(void, jsFileWritten, (const char* path), { Module.vizuraPersist(UTF8ToString(path)); });
EM_JS(void, jsOfferFile, (const char* path), { Module.vizuraOfferFile(UTF8ToString(path)); });
EM_JS(void, jsNightPointer, (int on), { Module.vizuraNightPointer(on); });
// clang-format on

namespace {

// The canvas takes bytes R, G, B, A; the raster keeps 0x00RRGGBB words.
std::vector<uint32_t> canvasPixels;
bool firstShown = false;

// 0x00RRGGBB <-> 0x00BBGGRR (little-endian bytes R, G, B, 0): its own inverse.
void swapRedAndBlue(Colour* px, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const uint32_t c = px[i];
        px[i] = (c & 0xFF00FF00u) | ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu);
    }
}

void pushKey(Platform& p, int code) {
    if (code < 0) return;
    if (code >= 65536) {
        const std::string letter = typedLetterOfCodePoint(code - 65536);
        if (!letter.empty()) p.pendingKeys.push_back(letter);
    } else if (code >= 256) {
        p.pendingKeys.push_back(std::string("\xFF") + char(code - 256));
    } else {
        p.pendingKeys.push_back(std::string(1, char(code)));
    }
}

}  // namespace

bool webOpen(Platform& p) {
    p.openError.clear();
    p.desktopWidth = std::max(jsCanvasWidth(), 320);
    p.desktopHeight = std::max(jsCanvasHeight(), 200);
    p.pixelRatio = jsPixelRatio();
    p.quitRequested = false;
    p.presentPath = PresentPath::None;
    return true;
}

void webPumpEvents(Platform& p) {
    for (int code = jsTakeKey(); code >= 0; code = jsTakeKey()) pushKey(p, code);
    int32_t m[5] = {};
    jsReadMouse(m);
    p.mouseX = m[0];
    p.mouseY = m[1];
    p.mouseWheel = m[2];
    p.mouseButtons = m[3];
    p.buttonsPressed |= m[4];
    // As the desktop window's resize: the next pass draws at the new size.
    int32_t size[2] = {};
    if (jsTakeResize(size)) {
        p.desktopWidth = p.resizedWidth = std::max(size[0], 320);
        p.desktopHeight = p.resizedHeight = std::max(size[1], 200);
    }
}

static void webShowPage(Platform& p, Raster& r);

void webPresent(Platform& p, Raster& r) {
    const bool inInterface = suspendInterface(r);
    webShowPage(p, r);
    resumeInterface(r, inInterface);
}

static void webShowPage(Platform& p, Raster& r) {
    if (r.width <= 0 || r.height <= 0 || r.shownPage < 0 || r.shownPage >= int(r.pages.size())) return;
    const double t0 = emscripten_get_now();
    const Page& page = r.pages[size_t(r.shownPage)];
    const size_t n = size_t(r.width) * size_t(r.height);
    if (page.size() != n) return;
    if (p.nightPointer != r.redInk) {
        p.nightPointer = r.redInk;
        jsNightPointer(p.nightPointer ? 1 : 0);
    }
    if (canvasPixels.size() != n && !firstShown) {
        // The first picture is shown from the page itself, its red and blue
        // swapped there and back (the canvas is opaque: the fourth byte is
        // not read). The converted copy, 12 MB on a phone, is memory touched
        // for the first time, which would cost the first frame a good part
        // of a second; it is taken at the next picture.
        Page& shown = r.pages[size_t(r.shownPage)];
        swapRedAndBlue(shown.data(), n);
        jsShowPage(reinterpret_cast<const uint8_t*>(shown.data()), r.width, r.height);
        swapRedAndBlue(shown.data(), n);
        firstShown = true;
        p.lastPresentMs = emscripten_get_now() - t0;
        return;
    }
    canvasPixels.resize(n);
    const Colour* src = page.data();
    uint32_t* dst = canvasPixels.data();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t c = src[i];
        // little-endian bytes R, G, B, 255
        dst[i] = 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
    }
    jsShowPage(reinterpret_cast<const uint8_t*>(dst), r.width, r.height);
    p.lastPresentMs = emscripten_get_now() - t0;
}

void webPause(Platform& p, int32_t ms) {
    if (ms > 0) emscripten_sleep(unsigned(ms));
    webPumpEvents(p);
}

// The typed line (see LineEntry); between keys the program waits for the
// next animation frame.
std::string webReadLine(Platform& p, Raster& r) {
    return readLineEntry(
        p, r, [](Platform& q, Raster& shown) { webPresent(q, shown); }, [](Platform& q) { webPumpEvents(q); },
        [] { jsNextFrame(); });
}

bool webFetchDataFile(const std::string& path) { return jsFetchDataFile(path.c_str()) != 0; }

void webFileWritten(const std::string& path) { jsFileWritten(path.c_str()); }

void webOfferFile(const std::string& path) { jsOfferFile(path.c_str()); }

// The frame loop's wait between two passes (app/main_web.cpp).
void webNextFrame() { jsNextFrame(); }
