// Shared helpers of the interaction tests: a ready state without data files,
// pointer placement on text cells, and reading text back from the raster.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "app/app.h"
#include "platform/raster.h"
#include "textui/textui.h"
#include "test_state.h"

// A clock reading in a failed expectation, as the clock shows it.
inline void PrintTo(const ClockDateTime& t, std::ostream* os) {
    *os << t.day << '.' << t.month << '.' << t.year << ' ' << t.hour << ':' << t.minute << ':' << t.second;
}

namespace apptest {

// The pointer over text cell (row, column), with the given buttons.
inline void pointAt(AppState& s, int32_t row, int32_t column, int32_t buttons = 0) {
    s.platform.mouseX = 8 * (column - 1) + 3;
    s.platform.mouseY = 14 * (row - 1) + 5;
    s.platform.mouseButtons = buttons;
}

inline PassResult pressKey(AppState& s, const std::string& key) {
    s.platform.pendingKeys.push_back(key);
    return handleInput(s);
}

inline PassResult clickAt(AppState& s, int32_t row, int32_t column) {
    pointAt(s, row, column, 1);
    return handleInput(s);
}

// The character whose glyph fills the 8 x 14 block with its top-left pixel at
// (px, py) of the drawing page in two colours (or one, for a blank); '?' when
// no character fits.
inline char charAtPixel(const Raster& r, int32_t px, int32_t py) {
    const auto& page = r.pages[size_t(r.drawPage)];
    auto pixel = [&](int x, int y) { return page[size_t(py + y) * size_t(r.width) + size_t(px + x)]; };
    for (int c = 32; c < 127; ++c) {
        const uint8_t* g = glyphRows(static_cast<unsigned char>(c));
        bool haveInk = false, havePaper = false, fits = true;
        Colour ink = 0, paper = 0;
        for (int y = 0; y < 14 && fits; ++y)
            for (int x = 0; x < 8 && fits; ++x) {
                const bool on = g[y] & (0x80u >> x);
                Colour& want = on ? ink : paper;
                bool& have = on ? haveInk : havePaper;
                if (!have) {
                    want = pixel(x, y);
                    have = true;
                } else if (want != pixel(x, y)) {
                    fits = false;
                }
            }
        if (fits && (!haveInk || !havePaper || ink != paper)) return char(c);
    }
    return '?';
}

// Text of `length` cells from cell (row, column).
inline std::string textAt(const Raster& r, int32_t row, int32_t column, int32_t length) {
    std::string out;
    for (int32_t i = 0; i < length; ++i)
        out += charAtPixel(r, 8 * (column - 1 + i), 14 * (row - 1));
    return out;
}

// Foreground colour of the glyph in cell (row, column): the colour of its
// first inked pixel.
inline Colour inkAt(const Raster& r, int32_t row, int32_t column) {
    const char c = charAtPixel(r, 8 * (column - 1), 14 * (row - 1));
    const uint8_t* g = glyphRows(static_cast<unsigned char>(c));
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 8; ++x)
            if (g[y] & (0x80u >> x))
                return r.pages[size_t(r.drawPage)][size_t(14 * (row - 1) + y) * size_t(r.width) +
                                                   size_t(8 * (column - 1) + x)];
    return 0xFFFFFFFF;
}

// Whether `colour` appears inside the pixel rectangle [x0, x1] x [y0, y1].
inline bool colourIn(const Raster& r, int32_t x0, int32_t y0, int32_t x1, int32_t y1, Colour colour) {
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
            if (r.pages[size_t(r.drawPage)][size_t(y) * size_t(r.width) + size_t(x)] == colour) return true;
    return false;
}

// A fresh empty folder under the system's temporary folder, removed with the
// object.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vizura-app-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string dir() const { return path.string() + "/"; }
    void write(const std::string& name, const std::string& contents) const {
        std::ofstream(path / name, std::ios::binary) << contents;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

}  // namespace apptest
