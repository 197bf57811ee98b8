// Small helpers for the raster tests: pixel access in top-left pixel
// coordinates and ASCII pictures of a region of the drawing page.
#pragma once

#include <string>
#include <vector>

#include "platform/raster.h"

inline Colour px(const Raster& r, int col, int row) {
    return r.pages[size_t(r.drawPage)][size_t(row) * size_t(r.width) + size_t(col)];
}

// One text line per pixel row of the whole drawing page: '.' for `background`,
// '#' for `ink`, 'o' for `other`, '?' for anything else.
inline std::vector<std::string> picture(const Raster& r, Colour ink, Colour background = 0,
                                        Colour other = 0xFFFFFFFF) {
    std::vector<std::string> rows;
    for (int y = 0; y < r.height; ++y) {
        std::string line;
        for (int x = 0; x < r.width; ++x) {
            const Colour c = px(r, x, y);
            line += c == ink ? '#' : c == background ? '.' : c == other ? 'o' : '?';
        }
        rows.push_back(line);
    }
    return rows;
}

inline int countColour(const Raster& r, Colour c) {
    int n = 0;
    for (Colour v : r.pages[size_t(r.drawPage)]) n += v == c;
    return n;
}
