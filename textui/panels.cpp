// The small panels drawn over the sky: the coordinate input of the typed
// object, the comet list of the whole-sky disc and the list of the five
// stored observing sites with its editing, selection and saving.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "astro/astro.h"
#include "store/store.h"
#include "textui/textui.h"

namespace {

constexpr Colour BLACK = 0x000000;
constexpr Colour PANEL = rgb(200, 200, 200);

constexpr size_t NAME_WIDTH = 20;
constexpr size_t ZONE_WIDTH = 5;

// Pixel (px, py) from the screen's top-left corner.
ScreenPoint pixel(const PanelState& s, int32_t px, int32_t py) {
    return {px - uiWidth(s) / 2, uiHeight(s) / 2 - py - 1};
}

void marked(const PanelState& s, Raster& r, const std::string& text, int32_t row, int32_t column, Colour colour,
            Colour background) {
    setTextColours(r, colour, background);
    drawMarkedText(r, text, row, column, uiWidth(s), uiHeight(s),
                   int32_t((colour >> 16) & 255), int32_t((colour >> 8) & 255),
                   int32_t(colour & 255));
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// --- typed entry ---------------------------------------------------------------

std::string leadingText(const std::string& line, size_t width) {
    size_t i = 0;
    const size_t n = line.size();
    while (i < n && isBlank(line[i])) ++i;
    std::string text;
    if (i < n && line[i] == '"') {
        const size_t close = line.find('"', i + 1);
        text = line.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
    } else {
        const size_t comma = line.find(',', i);
        text = line.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
        while (!text.empty() && isBlank(text.back())) text.pop_back();
    }
    if (text.size() > width) text.resize(width);
    return text;
}

namespace {

// The typed line is the interface's, at its scale.
std::string typeLine(PanelState& s, int32_t row, int32_t column) {
    beginInterface(s.raster);
    moveTextCursor(s.raster, row, column);
    std::string line = readLine(s.platform, s.raster);
    endInterface(s.raster);
    return line;
}

}  // namespace

float typeNumber(PanelState& s, int32_t row, int32_t column) {
    return leadingSingle(typeLine(s, row, column));
}

std::string typeText(PanelState& s, int32_t row, int32_t column, size_t width) {
    return leadingText(typeLine(s, row, column), width);
}

// --- object input ------------------------------------------------------------------

namespace {

// "R.A. " or "Decl.", the value as a plain number, blanks to the next print
// zone (zones start at columns 1, 15, 29, ...), then "Degrees". A number that
// ends right on a zone start still gets one blank, so that it never runs into
// the word (the next zone would lie outside the panel).
void objectLine(Raster& r, int32_t row, const char* label, float degrees) {
    std::string text = std::string(label) + (degrees >= 0 ? " " : "") + formatPlainSingle(degrees);
    const int32_t end = 43 + int32_t(text.size());  // column after the text
    const int32_t zone = ((end - 1 + 13) / 14) * 14 + 1;
    text.append(size_t(std::max(zone - end, 1)), ' ');
    printAt(r, row, 43, text + "Degrees");
}

// A typed right ascension in degrees, reduced to [0, 360).
float reducedRightAscension(float degrees) {
    double ra = std::fmod(double(degrees), 360.0);
    if (ra < 0) ra += 360.0;
    const float single = float(ra);
    return single >= 360.0f ? 0.0f : single;
}

}  // namespace

void settleObjectInput(PanelState& s) {
    if (!s.objectInputShown) s.objectInputDone = 0;
}

void drawObjectInputPanel(const PanelState& s, Raster& r) {
    if (!s.objectInputShown || s.objectInputDone != 0) return;
    fillBox(r, pixel(s, 326, 63), pixel(s, 552, 145), PANEL);
    setTextColours(r, BLACK, PANEL);
    printAt(r, 6, 43, "Input Coordinates of object");
    objectLine(r, 8, "R.A. ", s.typedObjectRa);
    objectLine(r, 9, "Decl.", s.typedObjectDec);
    setTextColours(r, r.textForeground, BLACK);
}

bool objectInputClick(PanelState& s) {
    if (s.mouseButtons != 1 || !s.objectInputShown || s.objectInputDone == 1) return false;
    if (!(s.pointerCol > 42 && s.pointerCol < 52)) return false;
    setTextColours(s.raster, rgb(200, 0, 0), PANEL);
    if (s.pointerRow == 8 || s.pointerRow == 9) {
        s.typedObjectRa = reducedRightAscension(typeNumber(s, 8, 49));
        const float dec = typeNumber(s, 9, 49);
        s.typedObjectDec = dec > 90.0f ? 90.0f : (dec < -90.0f ? -90.0f : dec);
    }
    s.objectInputDone = 1;
    setTextColours(s.raster, s.raster.textForeground, BLACK);
    return true;
}

// --- comet list -----------------------------------------------------------------------

void drawCometList(const PanelState& s, Raster& r) {
    if (!s.flags.showComets) return;
    setTextColour(r, rgb(150, 150, 150));
    printAt(r, 4, 10, "Kometa      r     d      m");
    const int32_t count = s.cometCount < 0 ? 0 : (s.cometCount > 10 ? 10 : s.cometCount);
    for (int32_t i = 1; i <= count; ++i) {
        const size_t k = size_t(i);
        const int32_t row = 4 + i;
        setTextColour(r, rgb(0, 220, 0));
        printAt(r, row, 10, s.cometName[k]);
        setTextColour(r, rgb(0, 150, 0));
        moveTextCursor(r, row, 18);
        printText(r, formatTemplate("###.##", s.cometSunDistance[k]) +
                         formatTemplate("###.##", s.cometEarthDistance[k]));
        setTextColour(r, rgb(200, 200, 0));
        printTemplateAt(r, row, 32, "+##.#", s.cometMagnitude[k]);
    }
}

// The panels' rectangles in pixels from the top-left, as drawn.
bool pointerOnTextPanel(const PanelState& s) {
    int32_t x = 0, y = 0;
    interfacePixel(s.screenWidth, s.screenHeight, s.uiScale, s.mouseX, s.mouseY, x, y);
    auto inside = [x, y](int32_t left, int32_t top, int32_t right, int32_t bottom) {
        return x >= left && x <= right && y >= top && y <= bottom;
    };
    const int32_t T = s.siteListRow, L = s.siteListCol;
    if (s.siteListShown && inside(8 * L - 18, 14 * T - 21, 8 * L + 232, 14 * T + 299)) return true;
    if (s.objectInputShown && s.objectInputDone == 0 && inside(326, 63, 552, 145)) return true;
    if (s.view.viewKind == 5 && s.flags.showComets) {
        // The heading on row 4 and a row per comet, columns 10 to 36.
        const int32_t count = s.cometCount < 0 ? 0 : (s.cometCount > 10 ? 10 : s.cometCount);
        if (inside(8 * 9, 14 * 3, 8 * 36 - 1, 14 * (4 + count) - 1)) return true;
    }
    return false;
}

void selectNextComet(PanelState& s) {
    s.flags.cometIndex += 1;
    if (s.flags.cometIndex > s.cometCount) s.flags.cometIndex = 1;
}

// --- site list ---------------------------------------------------------------------

void applySelectedSite(PanelState& s) {
    ObserverSite& site = s.site;
    for (int32_t i = 1; i <= 5; ++i) {
        const SiteEntry& e = site.siteList[size_t(i)];
        if (e.selected != 1) continue;
        // Values typed out of range (minutes or seconds of 60 or more, a
        // latitude past a pole) stay in the list as typed; the position in
        // use is held on the globe.
        double longitude = packedToDegrees(e.longitudeDms);
        double latitude = packedToDegrees(e.latitudeDms);
        longitude = longitude > 180.0 ? 180.0 : (longitude < -180.0 ? -180.0 : longitude);
        latitude = latitude > 90.0 ? 90.0 : (latitude < -90.0 ? -90.0 : latitude);
        site.longitudeHours = float(longitude / 15.0);
        site.latitude = float(latitude) * DEG_TO_RAD_F;
        site.zoneOffset = e.zoneOffset;
        site.otherZoneOffset = e.zoneOffset + 1;
        site.zoneName = e.zoneName;
        site.otherZoneName = e.summerZoneName;
        site.siteIndex = i;
        site.summerRuleKnown = false;  // the next update takes the zone in force
    }
}

namespace {

// Top-left pixel of the cell (r + 1, L + 1) of site k's first row, plus an
// offset.
ScreenPoint siteMark(const PanelState& s, int32_t r, int32_t dx, int32_t dy) {
    return pixel(s, 8 * s.siteListCol + dx, 14 * r + dy);
}

void drawSiteEntry(const PanelState& s, Raster& ra, int32_t k) {
    const int32_t T = s.siteListRow, L = s.siteListCol;
    const int32_t r = T + 4 * (k - 1);
    const SiteEntry& e = s.site.siteList[size_t(k)];
    const bool selected = e.selected == 1;
    const Colour label = selected ? rgb(180, 0, 0) : BLACK;
    const Colour value = rgb(0, 60, 0);

    marked(s, ra, "d,l.zka           .s,irka", r + 3, L, label, PANEL);
    marked(s, ra, "p,asmo                 l.c", r + 4, L, label, PANEL);
    printAt(ra, r + 4, L + 11, "Skr.");
    setTextColours(ra, selected ? rgb(180, 0, 0) : value, PANEL);
    printAt(ra, r + 2, L, e.name);
    setTextColours(ra, value, PANEL);
    printTemplateAt(ra, r + 3, L + 5, "####.####", e.longitudeDms);
    printTemplateAt(ra, r + 3, L + 21, "###.####", e.latitudeDms);
    printTemplateAt(ra, r + 4, L + 5, "###", e.zoneOffset);
    printAt(ra, r + 4, L + 16, e.zoneName);
    printAt(ra, r + 4, L + 25, e.summerZoneName);

    // Degree, minute and second signs of the packed values, and the h after
    // the zone.
    auto line = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        drawLine(ra, siteMark(s, r, x0, y0), siteMark(s, r, x1, y1), BLACK);
    };
    drawCircle(ra, siteMark(s, r, 66, 29), 2, BLACK);
    drawCircle(ra, siteMark(s, r, 186, 29), 2, BLACK);
    line(87, 30, 88, 27);
    line(105, 30, 106, 27);
    line(107, 30, 108, 27);
    line(207, 30, 208, 27);
    line(225, 30, 226, 27);
    line(227, 29, 228, 27);
    line(58, 43, 58, 50);
    line(61, 46, 61, 50);
    setPixel(ra, siteMark(s, r, 59, 45), BLACK);
    setPixel(ra, siteMark(s, r, 60, 45), BLACK);

    // Selection dot.
    const ScreenPoint dot = siteMark(s, r, 220, 17);
    drawCircle(ra, dot, 5, BLACK);
    floodFill(ra, dot, selected ? rgb(220, 0, 0) : rgb(150, 150, 150), BLACK);
}

// "Ulož": red on the panel, or white on red while the last save failed.
void drawSaveButton(const PanelState& s, Raster& r) {
    const int32_t row = s.siteListRow + 21, column = s.siteListCol + 10;
    if (s.saveFailed)
        marked(s, r, "Ulo.z", row, column, rgb(255, 255, 255), rgb(200, 0, 0));
    else
        marked(s, r, "Ulo.z", row, column, rgb(200, 0, 0), PANEL);
}

// The name of the site in use, under the menu bar, once the list is closed.
void drawSiteName(const PanelState& s, Raster& r) {
    const SiteEntry* chosen = nullptr;
    for (int32_t i = 1; i <= 5; ++i)
        if (s.site.siteList[size_t(i)].selected == 1) chosen = &s.site.siteList[size_t(i)];
    if (chosen) {
        setTextColours(r, rgb(255, 200, 0), s.skyColour);
        const int32_t width = int32_t(chosen->name.size());
        printOnSky(s, r, 6, readoutColumn(s, s.menuBase + 66, width), chosen->name);
        setTextColours(r, r.textForeground, BLACK);
    }
}

}  // namespace

void drawSiteList(const PanelState& s, Raster& r) {
    if (s.siteNameRefresh == 1) drawSiteName(s, r);
    if (!s.siteListShown) return;
    const int32_t T = s.siteListRow, L = s.siteListCol;
    const ScreenPoint a = pixel(s, 8 * L - 18, 14 * T - 21);
    const ScreenPoint b = pixel(s, 8 * L + 232, 14 * T + 299);
    fillBox(r, a, b, PANEL);
    marked(s, r, "Zemepisn,e polohy:", T, L, BLACK, PANEL);
    for (int32_t k = 1; k <= 5; ++k) drawSiteEntry(s, r, k);
    drawSaveButton(s, r);
    drawBox(r, a, b, rgb(0, 0, 255));
    const Colour closeBox = rgb(0, 0, 220);
    const ScreenPoint c0 = pixel(s, 8 * L + 214, 14 * T - 15);
    const ScreenPoint c1 = pixel(s, 8 * L + 225, 14 * T - 4);
    drawBox(r, c0, c1, closeBox);
    drawLine(r, c0, c1, closeBox);
    drawLine(r, {c0.x, c1.y}, {c1.x, c0.y}, closeBox);
    setTextColours(r, r.textForeground, BLACK);
}

bool siteListClick(PanelState& s) {
    if (s.mouseButtons != 1 || !s.siteListShown) return false;
    const int32_t T = s.siteListRow, L = s.siteListCol;
    const int32_t dRow = s.pointerRow - T, dCol = s.pointerCol - L;
    const bool dotColumn = dCol == 28 || dCol == 29;

    // Close box.
    if (dRow == 0 && dotColumn) {
        s.siteListShown = false;
        s.siteNameRefresh = 1;
        pauseMs(s.platform, s.raster, 100);
        return true;
    }
    // Selection dots; the dot columns of the other rows go on to the zone
    // fields, so a latitude cannot be opened there.
    if (dotColumn && dRow >= 2 && dRow <= 18 && (dRow + 2) % 4 == 0) {
        const int32_t k = (dRow + 2) / 4;
        for (int32_t i = 1; i <= 5; ++i) s.site.siteList[size_t(i)].selected = i == k ? 1 : 0;
        applySelectedSite(s);
        return true;
    }

    setTextColours(s.raster, rgb(220, 0, 0), PANEL);
    bool acted = false;
    // Packed longitude and latitude on row 4k - 1.
    if (!dotColumn && dRow >= 3 && dRow <= 19 && (dRow + 1) % 4 == 0) {
        const int32_t k = (dRow + 1) / 4;
        SiteEntry& e = s.site.siteList[size_t(k)];
        if (dCol >= 5 && dCol <= 15) {
            e.longitudeDms = holdPackedAngle(typeNumber(s, T + 4 * k - 1, L + 5), 180.0);
            acted = true;
        } else if (dCol >= 20 && dCol <= 30) {
            e.latitudeDms = holdPackedAngle(typeNumber(s, T + 4 * k - 1, L + 20), 90.0);
            acted = true;
        }
    }
    // Zone, its abbreviation and the summer one on row 4k.
    if (!acted && dRow >= 4 && dRow <= 20 && dRow % 4 == 0) {
        const int32_t k = dRow / 4;
        SiteEntry& e = s.site.siteList[size_t(k)];
        if (dCol >= 5 && dCol <= 8) {
            float zone = std::round(typeNumber(s, T + 4 * k, L + 4));
            zone = zone > ZONE_LIMIT ? ZONE_LIMIT : (zone < -ZONE_LIMIT ? -ZONE_LIMIT : zone);
            e.zoneOffset = int32_t(zone);
            acted = true;
        } else if (dCol >= 14 && dCol <= 20) {
            e.zoneName = typeText(s, T + 4 * k, L + 14, ZONE_WIDTH);
            acted = true;
        } else if (dCol >= 25 && dCol <= 30) {
            e.summerZoneName = typeText(s, T + 4 * k, L + 24, ZONE_WIDTH);
            acted = true;
        }
    }
    // The name on row 4k - 2.
    if (!acted && dCol >= 1 && dCol <= 20 && dRow >= 2 && dRow <= 18 && (dRow + 2) % 4 == 0) {
        const int32_t k = (dRow + 2) / 4;
        s.site.siteList[size_t(k)].name = typeText(s, T + 4 * k - 2, L, NAME_WIDTH);
        acted = true;
    }
    // Save. The file is written first, so that green means it was saved; a
    // failed save leaves the button red (and says why on the status line).
    if (!acted && dRow == 21 && dCol >= 10 && dCol <= 15) {
        if (s.site.siteIndex == 0) s.site.siteList[1].selected = 1;
        if (writeSettings(s))
            marked(s, s.raster, "Ulo.z", T + 21, L + 10, rgb(0, 255, 0), PANEL);
        else
            drawSaveButton(s, s.raster);
        pauseMs(s.platform, s.raster, 500);
        drawSaveButton(s, s.raster);
        acted = true;
    }
    setTextColours(s.raster, s.raster.textForeground, BLACK);
    return acted;
}
