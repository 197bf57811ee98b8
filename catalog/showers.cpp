// Meteor showers: the table file, the radiants active on the clock's date
// with their daily drift, the antihelion source, and the list panel.
#include <cmath>
#include <cstdlib>
#include <string>

#include "astro/astro.h"
#include "catalog/catalog.h"
#include "render/render.h"
#include "textui/textui.h"

namespace {

// Columns first..last (1-based) of a line; shorter lines give what they have.
std::string_view columns(const std::string& line, size_t first, size_t last) {
    if (line.size() < first) return {};
    return std::string_view(line).substr(first - 1, last - first + 1);
}

int32_t dayOfYearFrom(std::string_view month, std::string_view day) {
    const int32_t m = monthFromName(month);
    return int32_t(std::nearbyint(leadingSingle(day))) + DAYS_BEFORE_MONTH[size_t(m)];
}

// One list item of the table: leading blanks dropped, up to the first comma
// outside double quotes or the line end; the separator is consumed.
std::string nextItem(const std::string& data, size_t& pos) {
    while (pos < data.size() && (data[pos] == ' ' || data[pos] == '\t')) ++pos;
    std::string item;
    bool quoted = false;
    while (pos < data.size()) {
        const char c = data[pos];
        if (c == '\r' || c == '\n') break;
        if (c == ',' && !quoted) break;
        if (c == '"') quoted = !quoted;
        item += c;
        ++pos;
    }
    if (pos < data.size() && data[pos] == ',') {
        ++pos;
    } else {
        if (pos < data.size() && data[pos] == '\r') ++pos;
        if (pos < data.size() && data[pos] == '\n') ++pos;
    }
    if (item.size() >= 2 && item.front() == '"' && item.back() == '"' &&
        item.find('"', 1) == item.size() - 1)
        item = item.substr(1, item.size() - 2);
    return item;
}

ShowerRecord parseShowerLine(const std::string& line) {
    ShowerRecord r;
    r.name = std::string(columns(line, 1, 20));
    r.code = std::string(columns(line, 21, 23));
    r.beginDay = dayOfYearFrom(columns(line, 25, 27), columns(line, 29, 30));
    r.endDay = dayOfYearFrom(columns(line, 32, 34), columns(line, 36, 37));
    r.maxDay = dayOfYearFrom(columns(line, 39, 41), columns(line, 43, 44));
    r.maxDayOfMonth = leadingSingle(columns(line, 43, 44));
    r.maxMonth = monthFromName(columns(line, 39, 41));
    r.maxSolarLongitude = leadingSingle(columns(line, 46, 51));
    r.ra = leadingSingle(columns(line, 53, 55));
    r.dec = leadingSingle(columns(line, 57, 59));
    r.driftRa = leadingSingle(columns(line, 61, 64));
    r.driftDec = leadingSingle(columns(line, 66, 69));
    r.extra1 = leadingSingle(columns(line, 71, 72));
    r.extra2 = leadingSingle(columns(line, 74, 76));
    r.extra3 = leadingSingle(columns(line, 78, 80));
    r.colourIndex = leadingSingle(columns(line, 81, 82));
    return r;
}

// A pixel counted from the screen's top-left as a ScreenPoint.
ScreenPoint fromTopLeft(const AppState& s, int32_t px, int32_t py) {
    return {px - s.screenWidth / 2, s.screenHeight - 1 - py - s.screenHeight / 2};
}

// Prints a short label at cell (1, 1) on the key colour and copies the 24 x 14
// pixels of cells (1, 1) to (1, 3) into the label image.
void makeLabel(const AppState& s, Raster& r, DrawMemory& m, std::string_view text, Colour colour) {
    setTextColours(r, colour, TRANSPARENT);
    printAt(r, 1, 1, text);
    copyToImage(r, fromTopLeft(s, 0, 0), fromTopLeft(s, 23, 13), m.labelImage);
}

int32_t showerTotal(const AppState& s) {
    return s.showerGroupCounts[0] + s.showerGroupCounts[1] + s.showerGroupCounts[2];
}

void drawAntihelionSource(const AppState& s, Raster& r, DrawMemory& m, float sunLongitudeRad) {
    float ra0 = 0, dec0 = 0;
    eclipticToEquatorial(sunLongitudeRad + 192.0f * DEG_TO_RAD_F, 0.0f, s.time.obliquityOfDate, ra0,
                         dec0);
    const ScreenPoint c = projectStar(s, ra0, dec0);
    if (std::abs(c.x) > s.screenWidth || std::abs(c.y) > s.screenHeight) return;
    const int32_t day = s.time.dayOfYear;
    const Colour colour = (day >= 253 && day <= 339) ? rgb(120, 120, 120) : rgb(255, 150, 255);
    makeLabel(s, r, m, "ANT", colour);
    putImage(r, m.labelImage, {c.x - 12, c.y + 7}, PutMode::Transparent);
    const float twoPi = float(2.0 * PI_10);
    bool first = true;
    for (float t = 0; t <= twoPi + 0.1f; t += 0.1f) {
        const ScreenPoint p = projectStar(s, ra0 + 15.0f * DEG_TO_RAD_F * std::cos(t),
                                          dec0 + 7.5f * DEG_TO_RAD_F * std::sin(t));
        if (first) {
            setPixel(r, p, colour);
            first = false;
        } else {
            drawLineTo(r, p, colour);
        }
    }
}

}  // namespace

void fillRadiantColours(AppState& s) {
    s.radiantColours = {rgb(255, 0, 0),   rgb(180, 0, 0),    rgb(0, 60, 250),
                        rgb(0, 200, 0),   rgb(220, 180, 0),  rgb(200, 0, 200),
                        rgb(200, 70, 10), rgb(0, 200, 160),  rgb(120, 120, 120),
                        rgb(250, 250, 250)};
}

void readShowerTable(AppState& s) {
    s.showerGroupCounts = {0, 0, 0};
    for (auto& l : s.showerLines) l.clear();
    for (auto& r : s.showerRecords) r = ShowerRecord{};
    const std::vector<uint8_t> bytes = readFileBytes(s.dataDir + "showers.tab");
    if (bytes.empty()) return;
    const std::string data(bytes.begin(), bytes.end());
    size_t pos = 0;
    std::array<int32_t, 3> counts{};
    for (auto& n : counts) {
        const float v = leadingSingle(nextItem(data, pos));
        n = v > 0 && v < 1000 ? int32_t(std::nearbyint(v)) : 0;
    }
    nextItem(data, pos);  // a title, not used
    // The list holds lines 0 to 60: three groups of at most 59 showers. A file
    // that claims more is cut so that no count points past the lines held.
    int32_t room = 59;
    for (auto& n : counts) {
        n = std::min(n, room);
        room -= n;
    }
    s.showerGroupCounts = counts;
    const int32_t lastLine = counts[0] + counts[1] + counts[2] + 1;
    for (int32_t i = 0; i <= lastLine && pos < data.size(); ++i) {
        std::string line = nextItem(data, pos);
        if (line.size() > 82) line.resize(82);
        s.showerLines[size_t(i)] = line;
        s.showerRecords[size_t(i)] = parseShowerLine(line);
    }
}

void computeRadiants(AppState& s) {
    const float sunLongitudeRad =
        equatorialToEcliptic(0, s.bodyRa[0], s.bodyDec[0], s.time.obliquityOfDate);
    const float sunLongitudeDeg = sunLongitudeRad * RAD_TO_DEG_F;
    const int32_t n1 = s.showerGroupCounts[0], n2 = s.showerGroupCounts[1];
    const int32_t total = showerTotal(s);
    const int32_t day = s.time.dayOfYear;
    s.activeRadiantCount = 0;
    for (int32_t i = 1; i <= total; ++i) {
        if (i == n1 + n2) continue;  // the separator line
        ShowerRecord& rec = s.showerRecords[size_t(i)];
        const int32_t group = i <= n1 ? 1 : (i <= n1 + n2 ? 2 : 3);
        const float perDegree =
            1.015f - 0.035f * float(std::cos(PI_10 * double(rec.maxDay) / 182.5));
        const bool acrossNewYear = rec.beginDay > rec.endDay;
        const bool active = acrossNewYear ? (day >= rec.beginDay || day <= rec.endDay)
                                          : (day >= rec.beginDay && day <= rec.endDay);
        if (!active) continue;
        // The list holds twelve; further active showers are left out rather
        // than written past its end.
        if (s.activeRadiantCount >= 12) continue;
        ActiveRadiant& entry = s.activeRadiants[size_t(++s.activeRadiantCount)];
        entry = ActiveRadiant{group, i, 0, 0, 0};

        float ra = 0, dec = 0;
        if (!acrossNewYear) {
            float dl = sunLongitudeDeg - rec.maxSolarLongitude;
            if (dl > 180) dl -= 360;
            if (dl < -180) dl += 360;
            const float t = perDegree * dl;
            if (rec.code == "PER" && t > 0) rec.driftRa = 1.2f;
            if (rec.code == "PER" && t < 0) rec.driftRa = 1.46f;
            if (rec.code == "STA" && t < 0) rec.driftRa = 0.68f;
            ra = rec.ra + t * rec.driftRa;
            dec = rec.dec + t * rec.driftDec;
        } else {
            const float dl = sunLongitudeDeg - rec.maxSolarLongitude;
            ra = rec.ra + dl * rec.driftRa * perDegree;
            dec = rec.dec + dl * rec.driftDec * perDegree;
        }
        entry.ra = ra;
        entry.dec = dec;
        int32_t colourIndex = int32_t(std::nearbyint(rec.colourIndex));
        if (colourIndex < 0 || colourIndex > 9) colourIndex = 9;
        if (i == s.selectedShower) {
            colourIndex = 0;
            s.selectedRadiantSlot = s.activeRadiantCount;
        }
        if (group == 3) colourIndex = 8;
        entry.colourIndex = colourIndex;
    }
    bool listed = false;
    for (int32_t k = 1; k <= s.activeRadiantCount; ++k)
        if (s.activeRadiants[size_t(k)].shower == s.selectedShower) listed = true;
    if (!listed) s.selectedShower = 0;
}

void drawRadiants(const AppState& s, Raster& r, DrawMemory& m) {
    if (s.view.zoomLevel <= 4)
        drawAntihelionSource(s, r, m, equatorialToEcliptic(0, s.bodyRa[0], s.bodyDec[0], s.time.obliquityOfDate));
    for (int32_t k = 1; k <= s.activeRadiantCount; ++k) {
        const ActiveRadiant& entry = s.activeRadiants[size_t(k)];
        printAt(r, 1, 1, "   ");
        // The third group's radiants are listed, not drawn.
        if (entry.group == 3) continue;
        const ScreenPoint p = projectStar(s, entry.ra * DEG_TO_RAD_F, entry.dec * DEG_TO_RAD_F);
        makeLabel(s, r, m, s.showerRecords[size_t(entry.shower)].code,
                  s.flags.colourScheme > ColourSetting::White ? rgb(230, 230, 230) : rgb(100, 100, 100));
        const int32_t radius = s.view.viewKind == ViewKind::WholeSky ? 15 : int32_t(std::nearbyint(s.view.viewScale / 20));
        if (s.view.zoomLevel < 8) {
            const Colour c = s.radiantColours[size_t(entry.colourIndex)];
            drawCircle(r, p, radius - 4, c);
            putImage(r, m.labelImage, {p.x - 11, p.y + 7}, PutMode::Transparent);
            drawCircle(r, p, radius, c);
        }
    }
    setTextColours(r, r.textForeground, 0x000000);
}

void drawShowerList(const AppState& s, Raster& r) {
    const Colour grey = rgb(200, 200, 200);
    const int32_t n1 = s.showerGroupCounts[0], n2 = s.showerGroupCounts[1];
    fillBox(r, fromTopLeft(s, 336, 61), fromTopLeft(s, 992, 747), grey);
    setTextColours(r, 0x000000, grey);
    drawMarkedText(r, "Zoznam meteorick,ych rojov IMO", 6, 44, s.screenWidth,
                   s.screenHeight, 0, 0, 0);
    for (int32_t i = 0; i <= n1 + n2 - 1; ++i) {
        const int32_t row = i <= n1 ? i + 7 : i + 9;
        const Colour ink = i == 0 ? rgb(170, 0, 0) : (i % 2 ? rgb(0, 0, 170) : rgb(0, 100, 0));
        setTextColour(r, ink);
        printAt(r, row, 44, std::string_view(s.showerLines[size_t(i)]).substr(0, 80));
    }
    setTextColour(r, rgb(170, 0, 0));
    printAt(r, n1 + 9, 44, std::string_view(s.showerLines[0]).substr(0, 80));
    drawBox(r, fromTopLeft(s, 336, 61), fromTopLeft(s, 992, 747), rgb(0, 0, 200));

    // Greek letters: a two-digit glyph number in the name columns.
    const Image& strip = s.glyphStrip;
    for (int32_t i = 0; i <= n1 + n2 - 1; ++i) {
        const int32_t row = i <= n1 ? i + 7 : i + 9;
        const std::string& line = s.showerLines[size_t(i)];
        int32_t column = 0, glyph = 0;
        for (int32_t c = 1; c <= 20 && column == 0; ++c) {
            const int32_t g = int32_t(std::nearbyint(leadingSingle(columns(line, size_t(c), size_t(c) + 1))));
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
                const int32_t sx = 8 * (glyph - 1) + x - 1, sy = y - 1;
                if (sx < 0 || sx >= strip.width || sy >= strip.height) continue;
                const Colour p = strip.pixels[size_t(sy) * size_t(strip.width) + size_t(sx)];
                if (((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255) == 303)
                    setPixel(r, fromTopLeft(s, 8 * (column + 42) + 2 + x, 14 * (row - 1) + y - 1), ink);
            }
    }
    setTextColour(r, 0x000000);
    drawMarkedText(r, "Ostatn,e roje", n1 + 8, 44, s.screenWidth, s.screenHeight, 0, 0, 0);
    const Colour blue = rgb(0, 0, 220);
    drawBox(r, fromTopLeft(s, 976, 67), fromTopLeft(s, 986, 77), blue);
    drawLine(r, fromTopLeft(s, 976, 67), fromTopLeft(s, 986, 77), blue);
    drawLine(r, fromTopLeft(s, 986, 67), fromTopLeft(s, 976, 77), blue);
    setTextColours(r, r.textForeground, 0x000000);
}

bool pointerOnShowerList(const AppState& s) {
    return s.showerListShown && s.mouseX >= 336 && s.mouseX <= 992 && s.mouseY >= 61 && s.mouseY <= 747;
}

bool showerListClick(AppState& s) {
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
    if (row >= 8 && row <= n1 + 7) k = row - 7;
    else if (row >= n1 + 10 && row <= n1 + n2 + 8) k = row - 9;
    if (k == 0) return false;
    const ShowerRecord& rec = s.showerRecords[size_t(k)];
    s.selectedShower = k;
    s.clock.shown.day = int32_t(std::nearbyint(rec.maxDayOfMonth));
    s.clock.shown.month = rec.maxMonth;
    return true;
}
