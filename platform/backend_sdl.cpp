// The SDL2 backend: one full-screen window at the desktop size, page 1 of the
// raster streamed into a texture and presented with vsync; keyboard and mouse
// events turned into the keyPressed form and the mouse fields of Platform.
#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/platform.h"

namespace {

SDL_Window* windowOf(Platform& p) { return static_cast<SDL_Window*>(p.window); }
SDL_Renderer* rendererOf(Platform& p) { return static_cast<SDL_Renderer*>(p.renderer); }
SDL_Texture* textureOf(Platform& p) { return static_cast<SDL_Texture*>(p.texture); }

std::string specialKey(char scanCode) { return std::string("\xFF") + scanCode; }

void handleKeyDown(Platform& p, const SDL_KeyboardEvent& k) {
    const SDL_Keycode sym = k.keysym.sym;
    switch (sym) {
        case SDLK_ESCAPE: p.pendingKeys.push_back("\x1B"); return;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: p.pendingKeys.push_back("\r"); return;
        case SDLK_TAB: p.pendingKeys.push_back("\t"); return;
        case SDLK_BACKSPACE: p.pendingKeys.push_back("\b"); return;
        case SDLK_LEFT: p.pendingKeys.push_back(specialKey(75)); return;
        case SDLK_RIGHT: p.pendingKeys.push_back(specialKey(77)); return;
        case SDLK_UP: p.pendingKeys.push_back(specialKey(72)); return;
        case SDLK_DOWN: p.pendingKeys.push_back(specialKey(80)); return;
        case SDLK_F1:
            if (k.keysym.mod & KMOD_CTRL) p.pendingKeys.push_back(specialKey(94));
            return;
        default: return;  // printable characters arrive as text input
    }
}

void handleText(Platform& p, const char* text) {
    // Single-byte printable ASCII only; other characters have no glyph.
    for (const char* c = text; *c; ++c)
        if (*c >= 32 && *c <= 126) p.pendingKeys.push_back(std::string(1, *c));
}

int32_t buttonBit(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 4;
        default: return 0;
    }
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

}  // namespace

bool sdlOpen(Platform& p) {
    p.openError.clear();
    auto fail = [&](const std::string& reason) {
        p.openError = reason;
        SDL_Quit();
        return false;
    };
    const char* chosenDriver = SDL_getenv("SDL_VIDEODRIVER");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(SDL_GetError());
    // Without a display SDL may settle on a driver that draws nowhere; the
    // program would then run unseen until killed. Only a user who asked for
    // such a driver gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string driverName = driver ? driver : "";
    if ((!chosenDriver || !*chosenDriver) && (driverName == "offscreen" || driverName == "dummy"))
        return fail("no display (neither DISPLAY nor WAYLAND_DISPLAY leads to one)");
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0)
        return fail(std::string("no desktop size: ") + SDL_GetError());
    int32_t width = mode.w, height = mode.h;
    Uint32 flags = SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (p.windowed) {
        // The raster takes the window's size, which is kept within the desktop.
        width = std::min(p.windowWidth, mode.w);
        height = std::min(p.windowHeight, mode.h);
        flags = 0;
    }
    p.desktopWidth = width;
    p.desktopHeight = height;
    SDL_Window* window = SDL_CreateWindow("Vizura", p.windowed ? SDL_WINDOWPOS_CENTERED : SDL_WINDOWPOS_UNDEFINED,
                                          p.windowed ? SDL_WINDOWPOS_CENTERED : SDL_WINDOWPOS_UNDEFINED,
                                          width, height, flags);
    if (!window) return fail(SDL_GetError());
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(window);
        return fail(reason);
    }
    // Draw the raster pixel for pixel even if the window ends up another size.
    SDL_RenderSetLogicalSize(renderer, width, height);
    p.window = window;
    p.renderer = renderer;
    p.quitRequested = false;
    SDL_StartTextInput();
    // The pointer readout should show where the pointer already is, not the
    // top-left corner, before the user first moves the mouse.
    int gx = 0, gy = 0, wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(window, &wx, &wy);
    p.mouseX = std::clamp(gx - wx, 0, width - 1);
    p.mouseY = std::clamp(gy - wy, 0, height - 1);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    return true;
}

void sdlClose(Platform& p) {
    if (p.texture) SDL_DestroyTexture(textureOf(p));
    if (p.renderer) SDL_DestroyRenderer(rendererOf(p));
    if (p.window) SDL_DestroyWindow(windowOf(p));
    p.texture = p.renderer = p.window = nullptr;
    SDL_Quit();
}

void sdlPumpEvents(Platform& p) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: p.quitRequested = true; break;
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

// "? " at the text cursor, then the typed characters echoed after it until
// Enter; Backspace takes back the last one, Esc clears the entry. The entry
// stays on its row: it is as long as the row has room for.
std::string sdlReadLine(Platform& p, Raster& r) {
    printText(r, "? ");
    const int32_t row = r.textCursor.row;
    const int32_t start = r.textCursor.column;
    const size_t room = size_t(std::clamp<int32_t>(r.textColumns - start, 0, 255));
    std::string line;
    bool changed = true;
    while (!p.quitRequested) {
        if (changed) {
            printAt(r, row, start + int32_t(line.size()), "_ ");
            sdlPresent(p, r);
            changed = false;
        }
        sdlPumpEvents(p);
        bool done = false;
        while (!p.pendingKeys.empty() && !done) {
            const std::string key = p.pendingKeys.front();
            p.pendingKeys.pop_front();
            if (key == "\r") {
                done = true;
            } else if (key == "\b") {
                if (!line.empty()) line.pop_back();
                changed = true;
            } else if (key == "\x1B") {
                printAt(r, row, start, std::string(line.size() + 1, ' '));
                line.clear();
                changed = true;
            } else if (key.size() == 1 && key[0] >= 32 && key[0] <= 126 && line.size() < room) {
                line += key;
                printAt(r, row, start + int32_t(line.size()) - 1, key);
                changed = true;
            }
        }
        if (done) break;
        if (!changed) SDL_WaitEventTimeout(nullptr, 50);
    }
    printAt(r, row, start, line + " ");  // remove the entry cursor
    moveTextCursor(r, row, start + int32_t(line.size()));
    sdlPresent(p, r);
    return line;
}

void sdlPause(Platform& p, int32_t ms) {
    if (ms > 0) SDL_Delay(Uint32(ms));
    sdlPumpEvents(p);
}

void sdlPresent(Platform& p, const Raster& r) {
    if (!p.renderer || r.width <= 0 || r.height <= 0 || r.shownPage < 0 ||
        r.shownPage >= int(r.pages.size()))
        return;
    const std::vector<Colour>& page = r.pages[size_t(r.shownPage)];
    if (page.size() != size_t(r.width) * size_t(r.height) || !ensureTexture(p, r.width, r.height)) return;
    SDL_UpdateTexture(textureOf(p), nullptr, page.data(), r.width * int(sizeof(Colour)));
    SDL_RenderClear(rendererOf(p));
    SDL_RenderCopy(rendererOf(p), textureOf(p), nullptr, nullptr);
    SDL_RenderPresent(rendererOf(p));
}

// An idle pass sleeps until the next event, or for a frame's time at most.
void sdlIdle(Platform&) { SDL_WaitEventTimeout(nullptr, 16); }
