// The meteor-shower list panel: the table's showers by group, a click picks
// one (its radiant drawn in the first colour) and sets the clock to its
// maximum.
#include <cmath>
#include <string>

#include "catalog/catalog.h"
#include "render/render.h"
#include "textui/textui.h"


// Draws the shower table as a fixed box of text rows and turns clicks on those rows into a chosen
// shower and a clock date. The drawing places line i of showerLines on a row computed from the two
// group counts, and the click handler inverts that same mapping, so the two must change together.
// The drawing does not test showerListShown itself, while the pointer test and the click handler
// do. A pick changes only selectedShower and the shown day and month.
void drawShowerList(const PanelState& s, Raster& r) {
    const Colour grey = rgb(200, 200, 200);
    const int32_t n1 = s.showerGroupCounts[0], n2 = s.showerGroupCounts[1];
    fillBox(r, fromScreenTopLeft(s, 336, 61), fromScreenTopLeft(s, 992, 747), grey);
    setTextColours(r, 0x000000, grey);
    drawMarkedText(r, "Zoznam meteorick,ych rojov IMO", 6, 44, s.screenWidth,
                   s.screenHeight, 0, 0, 0);
    for (int32_t i = 0; i <= n1 + n2 - 1; ++i) {
        const int32_t row = i <= n1 ? i + 7 : i + 9;
        const Colour ink = i == 0 ? rgb(170, 0, 0) : (i % 2 ? rgb(0, 0, 170) : rgb(0, 100, 0));
        setTextColour(r, ink);
        // Eighty characters from column 44 end at column 123, inside the box.
        printAt(r, row, 44, std::string_view(s.showerLines[size_t(i)]).substr(0, 80));
    }
    setTextColour(r, rgb(170, 0, 0));
    printAt(r, n1 + 9, 44, std::string_view(s.showerLines[0]).substr(0, 80));
    drawBox(r, fromScreenTopLeft(s, 336, 61), fromScreenTopLeft(s, 992, 747), rgb(0, 0, 200));

    // Greek letters: a two-digit glyph number in the name columns.
    const Image& strip = s.glyphStrip;
    for (int32_t i = 0; i <= n1 + n2 - 1; ++i) {
        const int32_t row = i <= n1 ? i + 7 : i + 9;
        const std::string& line = s.showerLines[size_t(i)];
        int32_t column = 0, glyph = 0;
        for (int32_t c = 1; c <= 20 && column == 0; ++c) {
            // The first pair of columns that reads as a nonzero number gives the glyph; its digits
            // are then blanked.
            const int32_t g = int32_t(std::nearbyint(leadingSingle(showerColumns(line, size_t(c), size_t(c) + 1))));
            if (g != 0) {
                column = c;
                glyph = g;
            }
        }
        if (column == 0) continue;
        printAt(r, row, column + 43, "  ");
        const Colour ink = i % 2 ? rgb(0, 0, 170) : rgb(0, 100, 0);
        for (int32_t x = 1; x <= 8; ++x)
            for (int32_t y = 1; y <= 12; ++y) {
                // Glyphs lie side by side, 8 pixels wide: glyph 3 takes x 16 to 23.
                const int32_t sx = 8 * (glyph - 1) + x - 1, sy = y - 1;
                if (sx < 0 || sx >= strip.width || sy >= strip.height) continue;
                const Colour p = strip.pixels[size_t(sy) * size_t(strip.width) + size_t(sx)];
                if (((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255) == 303)
                    setPixel(r, fromScreenTopLeft(s, 8 * (column + 42) + 2 + x, 14 * (row - 1) + y - 1), ink);
            }
    }
    setTextColour(r, 0x000000);
    drawMarkedText(r, "Ostatn,e roje", n1 + 8, 44, s.screenWidth, s.screenHeight, 0, 0, 0);
    const Colour blue = rgb(0, 0, 220);
    drawBox(r, fromScreenTopLeft(s, 976, 67), fromScreenTopLeft(s, 986, 77), blue);
    drawLine(r, fromScreenTopLeft(s, 976, 67), fromScreenTopLeft(s, 986, 77), blue);
    drawLine(r, fromScreenTopLeft(s, 986, 67), fromScreenTopLeft(s, 976, 77), blue);
    setTextColours(r, r.textForeground, 0x000000);
}

bool pointerOnShowerList(const PanelState& s) {
    return s.showerListShown && s.mouseX >= 336 && s.mouseX <= 992 && s.mouseY >= 61 && s.mouseY <= 747;
}

bool showerListClick(PanelState& s) {
    if (!s.showerListShown || s.mouseButtons != 1) return false;
    if (s.pointerCol <= 42 || s.pointerCol >= 125) return false;
    const int32_t n1 = s.showerGroupCounts[0], n2 = s.showerGroupCounts[1];
    const int32_t row = s.pointerRow;
    if (row == 6 && s.pointerCol == 123) {
        s.showerListShown = false;
        pauseMs(s.platform, s.raster, 100);
        return true;
    }
    int32_t k = 0;
    // The title and heading rows between the groups match neither range, so k stays 0 and the
    // click is not taken.
    if (row >= 8 && row <= n1 + 7) k = row - 7;
    else if (row >= n1 + 10 && row <= n1 + n2 + 8) k = row - 9;
    if (k == 0) return false;
    const ShowerRecord& rec = s.showerRecords[size_t(k)];
    s.selectedShower = k;
    s.clock.shown.day = int32_t(std::nearbyint(rec.maxDayOfMonth));
    s.clock.shown.month = rec.maxMonth;
    return true;
}
