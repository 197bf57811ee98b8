// The SDL2 backend: one full-screen window at the desktop size showing the
// raster's shown page by the fastest present path; keyboard and mouse events
// turned into the keyPressed form and the mouse fields of Platform.
#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"

extern const unsigned char kWindowIconPng[];
extern const size_t kWindowIconPngSize;

namespace {

// Waiting for input sleeps a frame's time at a go, then looks at the events.
// Not SDL_WaitEventTimeout: while it waits, each event that arrives makes SDL
// post a wake-up message to the window over a second X connection; when that
// event was the one that ends the program, the server could take the
// window's destruction first, and the late message then failed with a fatal
// BadWindow error (exit status 1) as the program closed.
constexpr Uint32 FRAME_WAIT_MS = 16;
void sdlWaitBriefly() { SDL_Delay(FRAME_WAIT_MS); }

SDL_Window* windowOf(Platform& p) { return static_cast<SDL_Window*>(p.window); }
SDL_Renderer* rendererOf(Platform& p) { return static_cast<SDL_Renderer*>(p.renderer); }
SDL_Texture* textureOf(Platform& p) { return static_cast<SDL_Texture*>(p.texture); }

std::string specialKey(char scanCode) { return std::string("\xFF") + scanCode; }

// Full screen at the desktop's size, or back to the window it was; the new
// size comes as a size change like any other.
void toggleFullScreen(Platform& p) {
    SDL_Window* w = windowOf(p);
    if (!w) return;
    const bool full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void handleKeyDown(Platform& p, const SDL_KeyboardEvent& k) {
    const SDL_Keycode sym = k.keysym.sym;
    switch (sym) {
        case SDLK_ESCAPE: p.pendingKeys.push_back("\x1B"); return;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (k.keysym.mod & KMOD_ALT) {
                toggleFullScreen(p);
                return;
            }
            p.pendingKeys.push_back("\r");
            return;
        case SDLK_F11: toggleFullScreen(p); return;
        case SDLK_TAB: p.pendingKeys.push_back("\t"); return;
        case SDLK_BACKSPACE: p.pendingKeys.push_back("\b"); return;
        case SDLK_LEFT: p.pendingKeys.push_back(specialKey(75)); return;
        case SDLK_RIGHT: p.pendingKeys.push_back(specialKey(77)); return;
        case SDLK_UP: p.pendingKeys.push_back(specialKey(72)); return;
        case SDLK_DOWN: p.pendingKeys.push_back(specialKey(80)); return;
        case SDLK_F1:
            if (k.keysym.mod & KMOD_CTRL) p.pendingKeys.push_back(specialKey(94));
            return;
        case SDLK_F3: p.pendingKeys.push_back(specialKey(61)); return;
        case SDLK_f:
            if (k.keysym.mod & KMOD_CTRL) p.pendingKeys.push_back("\x06");  // Ctrl+F
            return;
        default: return;  // printable characters arrive as text input
    }
}

void handleText(Platform& p, const char* text) {
    // Text input comes as UTF-8: each printable ASCII character and each
    // Slovak letter is one key; other characters have no glyph.
    const std::string_view t(text);
    char base = 0;
    LetterMark mark{};
    for (size_t i = 0; i < t.size();) {
        const size_t n = typedCharacter(t, i, base, mark);
        if (n) p.pendingKeys.emplace_back(t.substr(i, n));
        i += n ? n : 1;
    }
}

int32_t buttonBit(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 4;
        default: return 0;
    }
}

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Gives the lent page its own pixels again. Called while the surface that
// lent them is still alive: before the window is destroyed, and from the
// event watch below when a size change invalidates the surface (SDL frees it
// only at the next SDL_GetWindowSurface).
void takeBackPage(Platform& p) {
    if (p.lentRaster) lendPagePixels(*p.lentRaster, p.lentPage, nullptr, 0, 0);
    p.lentRaster = nullptr;
    p.lentPage = -1;
}

int SDLCALL watchWindowEvents(void* data, SDL_Event* e) {
    if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        takeBackPage(*static_cast<Platform*>(data));
    return 0;
}

bool ensureTexture(Platform& p, int32_t width, int32_t height) {
    if (SDL_Texture* t = textureOf(p)) {
        int w = 0, h = 0;
        if (SDL_QueryTexture(t, nullptr, nullptr, &w, &h) == 0 && w == width && h == height) return true;
        SDL_DestroyTexture(t);
        p.texture = nullptr;
    }
    SDL_Texture* t = SDL_CreateTexture(rendererOf(p), SDL_PIXELFORMAT_RGB888,
                                       SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!t) return false;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    p.texture = t;
    return true;
}

// Shows a width x height page of Colour pixels through the renderer.
bool presentWithRenderer(Platform& p, const Colour* pixels, int32_t width, int32_t height) {
    if (!ensureTexture(p, width, height)) return false;
    if (SDL_UpdateTexture(textureOf(p), nullptr, pixels, width * int(sizeof(Colour))) != 0) return false;
    SDL_RenderClear(rendererOf(p));
    SDL_RenderCopy(rendererOf(p), textureOf(p), nullptr, nullptr);
    SDL_RenderPresent(rendererOf(p));
    return true;
}

// Shows a page through the window surface: converted and scaled into it when
// its format or size differs from the page's, else copied (a page not lent).
bool presentWithSurface(Platform& p, const Colour* pixels, int32_t width, int32_t height) {
    SDL_Surface* target = SDL_GetWindowSurface(windowOf(p));
    if (!target) return false;
    const bool same = target->w == width && target->h == height &&
                      target->format->format == SDL_PIXELFORMAT_RGB888 &&
                      target->pitch == width * int(sizeof(Colour)) && !SDL_MUSTLOCK(target);
    if (same) {
        if (static_cast<const void*>(pixels) != target->pixels)
            std::memcpy(target->pixels, pixels, size_t(width) * size_t(height) * sizeof(Colour));
    } else {
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<Colour*>(pixels), width, height, 32, width * int(sizeof(Colour)), SDL_PIXELFORMAT_RGB888);
        if (!source) return false;
        const int blitted = SDL_BlitScaled(source, nullptr, target, nullptr);
        SDL_FreeSurface(source);
        if (blitted != 0) return false;
    }
    return SDL_UpdateWindowSurface(windowOf(p)) == 0;
}

bool showPage(Platform& p, const Colour* pixels, int32_t width, int32_t height) {
    if (p.presentPath == PresentPath::Surface) return presentWithSurface(p, pixels, width, height);
    return presentWithRenderer(p, pixels, width, height);
}

void destroyRenderer(Platform& p) {
    if (p.texture) SDL_DestroyTexture(textureOf(p));
    if (p.renderer) SDL_DestroyRenderer(rendererOf(p));
    p.texture = p.renderer = nullptr;
}

// Median time of showing a few blank desktop-sized pages on the path in
// p.presentPath; negative when the path does not work.
double timeBlankPresents(Platform& p, const std::vector<Colour>& blank) {
    std::vector<double> ms;
    for (int k = 0; k < 5; ++k) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!showPage(p, blank.data(), p.desktopWidth, p.desktopHeight)) return -1;
        ms.push_back(msSince(t0));
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

bool openRenderer(Platform& p, PresentPath path) {
    const Uint32 flags = path == PresentPath::Software ? SDL_RENDERER_SOFTWARE
                                                        : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = SDL_CreateRenderer(windowOf(p), -1, flags);
    if (!renderer) return false;
    // Draw the raster pixel for pixel even if the window ends up another size.
    SDL_RenderSetLogicalSize(renderer, p.desktopWidth, p.desktopHeight);
    p.renderer = renderer;
    p.presentPath = path;
    return true;
}

// The software renderer and the window surface are timed side by side (the
// renderer first: SDL 2 cannot give a window surface back, but a renderer can
// be destroyed); the faster stays. The accelerated renderer is the fallback.
bool choosePresentPath(Platform& p) {
    const char* forced = SDL_getenv("VIZURA_PRESENT");
    const std::string want = forced ? forced : "";
    if (want == "accelerated") return openRenderer(p, PresentPath::Accelerated);
    if (want == "software") return openRenderer(p, PresentPath::Software);
    const std::vector<Colour> blank(size_t(p.desktopWidth) * size_t(p.desktopHeight), 0);
    double softwareMs = -1;
    if (want != "surface" && openRenderer(p, PresentPath::Software)) {
        softwareMs = timeBlankPresents(p, blank);
        destroyRenderer(p);
    }
    p.presentPath = PresentPath::Surface;
    const double surfaceMs = timeBlankPresents(p, blank);
    if (surfaceMs >= 0 && (softwareMs < 0 || surfaceMs <= softwareMs)) return true;
    p.presentPath = PresentPath::None;
    if (softwareMs >= 0 && openRenderer(p, PresentPath::Software)) return true;
    return openRenderer(p, PresentPath::Accelerated);
}

// The window's icon, decoded from the desktop icon's PNG built into the
// program; without it the window manager shows its own.
void setWindowIcon(SDL_Window* window) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, kWindowIconPng, kWindowIconPngSize)) return;
    image.format = PNG_FORMAT_BGRA;  // SDL_PIXELFORMAT_ARGB8888 in memory on little-endian
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), int(image.width), int(image.height), 32,
                                                           int(image.width) * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

bool namedDisplay(const char* variable) {
    const char* value = SDL_getenv(variable);
    return value && *value;
}

bool drawsNowhere(const char* driver) {
    const std::string name = driver ? driver : "";
    return name == "offscreen" || name == "dummy";
}

// The pointer as a red arrow on a transparent ground while the night filter
// is on; the system's own pointer otherwise.
void followNightPointer(Platform& p, bool night) {
    if (p.nightPointer == night) return;
    p.nightPointer = night;
    if (night && !p.nightCursor) {
        constexpr int kSize = 16;
        SDL_Surface* arrow = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!arrow) return;
        auto* px = static_cast<uint32_t*>(arrow->pixels);
        const int stride = arrow->pitch / 4;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // A solid triangle with its tip at the hot spot (0, 0) and a
                // short stem, outlined black so it shows on the red sky.
                const bool inside = x <= y && x + y / 2 < 12 && y < 13;
                const bool stem = y >= 9 && y < 16 && x >= y - 6 && x <= y - 4;
                const bool edge = inside && (x == 0 || x == y || x + y / 2 >= 11 || y == 12);
                uint32_t c = 0;
                if (inside || stem) c = edge ? 0xFF000000u : 0xFFC80000u;
                px[y * stride + x] = c;
            }
        p.nightCursor = SDL_CreateColorCursor(arrow, 0, 0);
        SDL_FreeSurface(arrow);
    }
    if (night && p.nightCursor)
        SDL_SetCursor(static_cast<SDL_Cursor*>(p.nightCursor));
    else
        SDL_SetCursor(SDL_GetDefaultCursor());
}

}  // namespace

bool sdlOpen(Platform& p) {
    // The window surface is the system's own framebuffer (X11 shared memory),
    // not a texture SDL would put behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    p.openError.clear();
    auto fail = [&](const std::string& reason) {
        p.openError = reason;
        SDL_Quit();
        return false;
    };
    // The window's class, which the desktop entry's StartupWMClass names
    // (X11 WM_CLASS, Wayland app id), unless the user chose another.
    setenv("SDL_VIDEO_X11_WMCLASS", "vizura", 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "vizura", 0);
    const char* chosenDriver = SDL_getenv("SDL_VIDEODRIVER");
    const bool driverChosen = chosenDriver && *chosenDriver;
    // Without a display SDL may settle on a driver that draws nowhere; the
    // program would then run unseen until killed. Only a user who asked for
    // such a driver gets it. A display that is named but refused the
    // connection (an X server resetting, a compositor starting) is tried
    // again for about a second before giving up.
    const bool displayNamed = namedDisplay("DISPLAY") || namedDisplay("WAYLAND_DISPLAY");
    const int tries = displayNamed && !driverChosen ? 6 : 1;
    for (int attempt = 1;; ++attempt) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(SDL_GetError());
        if (driverChosen || !drawsNowhere(SDL_GetCurrentVideoDriver())) break;
        if (attempt >= tries) return fail("no display (neither DISPLAY nor WAYLAND_DISPLAY leads to one)");
        SDL_Quit();
        SDL_Delay(200);
    }
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0)
        return fail(std::string("no desktop size: ") + SDL_GetError());
    int32_t width = mode.w, height = mode.h;
    // Resizable in both modes, so that a full screen left with Alt+Enter or
    // F11 becomes a window the user can size.
    Uint32 flags = SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE;
    if (p.windowed) {
        // The raster takes the window's size, which is kept within the desktop.
        width = std::min(p.windowWidth, mode.w);
        height = std::min(p.windowHeight, mode.h);
        flags = SDL_WINDOW_RESIZABLE;
    }
    p.desktopWidth = width;
    p.desktopHeight = height;
    SDL_Window* window = SDL_CreateWindow("Vizura", p.windowed ? SDL_WINDOWPOS_CENTERED : SDL_WINDOWPOS_UNDEFINED,
                                          p.windowed ? SDL_WINDOWPOS_CENTERED : SDL_WINDOWPOS_UNDEFINED,
                                          width, height, flags);
    if (!window) return fail(SDL_GetError());
    p.window = window;
    SDL_SetWindowMinimumSize(window, 320, 200);  // the smallest screen the layout serves
    setWindowIcon(window);
    if (!choosePresentPath(p)) {
        const std::string reason = std::string("no way to show the window: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        p.window = nullptr;
        return fail(reason);
    }
    SDL_AddEventWatch(watchWindowEvents, &p);
    p.quitRequested = false;
    SDL_StartTextInput();
    // The pointer readout should show where the pointer already is, not the
    // top-left corner, before the user first moves the mouse.
    int gx = 0, gy = 0, wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(window, &wx, &wy);
    p.mouseX = std::clamp(gx - wx, 0, width - 1);
    p.mouseY = std::clamp(gy - wy, 0, height - 1);
    return true;
}

void sdlClose(Platform& p) {
    SDL_DelEventWatch(watchWindowEvents, &p);
    takeBackPage(p);
    destroyRenderer(p);
    if (p.nightCursor) SDL_FreeCursor(static_cast<SDL_Cursor*>(p.nightCursor));
    p.nightCursor = nullptr;
    p.nightPointer = false;
    if (p.window) SDL_DestroyWindow(windowOf(p));
    p.window = nullptr;
    p.presentPath = PresentPath::None;
    SDL_Quit();
}

void sdlPumpEvents(Platform& p) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: p.quitRequested = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && e.window.data1 > 0 && e.window.data2 > 0 &&
                    (e.window.data1 != p.desktopWidth || e.window.data2 != p.desktopHeight)) {
                    p.desktopWidth = p.resizedWidth = e.window.data1;
                    p.desktopHeight = p.resizedHeight = e.window.data2;
                    // The renderer draws the new page pixel for pixel too.
                    if (p.renderer) SDL_RenderSetLogicalSize(rendererOf(p), p.desktopWidth, p.desktopHeight);
                }
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) p.exposed = true;
                break;
            case SDL_KEYDOWN: handleKeyDown(p, e.key); break;
            case SDL_TEXTINPUT: handleText(p, e.text.text); break;
            case SDL_MOUSEMOTION:
                p.mouseX = e.motion.x;
                p.mouseY = e.motion.y;
                break;
            case SDL_MOUSEBUTTONDOWN:
                p.mouseX = e.button.x;
                p.mouseY = e.button.y;
                p.mouseButtons |= buttonBit(e.button.button);
                p.buttonsPressed |= buttonBit(e.button.button);
                break;
            case SDL_MOUSEBUTTONUP:
                p.mouseX = e.button.x;
                p.mouseY = e.button.y;
                p.mouseButtons &= ~buttonBit(e.button.button);
                break;
            case SDL_MOUSEWHEEL: {
                // Away from the user counts up, whatever the system's setting.
                const int32_t step = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                p.mouseWheel += step;
                break;
            }
            default: break;
        }
    }
}

// The typed line (see LineEntry); between keys the window waits for events.
static void sdlShowPage(Platform& p, Raster& r);

std::string sdlReadLine(Platform& p, Raster& r) {
    return readLineEntry(
        p, r, [](Platform& q, Raster& shown) { sdlPresent(q, shown); }, [](Platform& q) { sdlPumpEvents(q); },
        [] { sdlWaitBriefly(); });
}

void sdlPause(Platform& p, int32_t ms) {
    if (ms > 0) SDL_Delay(Uint32(ms));
    sdlPumpEvents(p);
}

void sdlPresent(Platform& p, Raster& r) {
    const bool inInterface = suspendInterface(r);
    sdlShowPage(p, r);
    resumeInterface(r, inInterface);
}

static void sdlShowPage(Platform& p, Raster& r) {
    if (!p.window || r.width <= 0 || r.height <= 0 || r.shownPage < 0 || r.shownPage >= int(r.pages.size()))
        return;
    const auto t0 = std::chrono::steady_clock::now();
    Page& page = r.pages[size_t(r.shownPage)];
    if (page.size() != size_t(r.width) * size_t(r.height)) return;
    followNightPointer(p, r.redInk);
    if (p.presentPath == PresentPath::Surface) {
        // The shown page borrows the surface's pixels when they have its
        // format and size: what is drawn on it is then already on the screen,
        // and presenting copies nothing. Another page shown takes them over.
        if (p.lentRaster != &r || p.lentPage != r.shownPage || !page.lent()) {
            takeBackPage(p);
            SDL_Surface* target = SDL_GetWindowSurface(windowOf(p));
            if (target && target->w == r.width && target->h == r.height &&
                target->format->format == SDL_PIXELFORMAT_RGB888 &&
                target->pitch == r.width * int(sizeof(Colour)) && !SDL_MUSTLOCK(target) &&
                lendPagePixels(r, r.shownPage, static_cast<Colour*>(target->pixels), r.width, r.height)) {
                p.lentRaster = &r;
                p.lentPage = r.shownPage;
            }
        }
    }
    if (!showPage(p, page.data(), r.width, r.height)) {
        // A failed present is reported once; the program goes on drawing.
        static bool told = false;
        if (!told) std::fprintf(stderr, "vizura: cannot show the page: %s\n", SDL_GetError());
        told = true;
    }
    p.lastPresentMs = msSince(t0);
    p.exposed = false;
}

void sdlIdle(Platform&) { sdlWaitBriefly(); }
