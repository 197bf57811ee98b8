// The tables panel: a black column 320 pixels wide at the left edge with the
// Moon, the Sun, the twilight state, the planets, the Julian date and the
// local sidereal time for the clock's day and instant. It is recomputed in
// every frame in which it is shown; nothing is kept between frames.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "astro/astro.h"
#include "render/render.h"
#include "textui/textui.h"

namespace {

constexpr Colour BLACK = 0x000000;
constexpr Colour TITLE = 0xFA7814;
constexpr Colour HEADING = 0x787878;
constexpr Colour VALUE = 0xC8C8C8;
constexpr Colour POSITION = 0xC8C864;
constexpr Colour UNIT = 0x969696;
constexpr Colour LIBRATION = 0x009696;
constexpr Colour LONGITUDE = 0xFF3200;
constexpr Colour LONGITUDE_MARK = 0xFF3232;
constexpr Colour CLOCK = 0xFFF000;
constexpr Colour TODAY = 0x96503C;

const char* const NO_TIME = "  -  ";

// Pixel (x, y) from the screen's top-left corner as the panel places it.
ScreenPoint at(const PanelState& s, int32_t x, int32_t y) {
    return {-uiWidth(s) / 2 + x, uiHeight(s) / 2 - y};
}

void printIn(Raster& r, int32_t row, int32_t column, Colour colour, const std::string& text) {
    setTextColours(r, colour, BLACK);
    printAt(r, row, column, text);
}

void numberIn(Raster& r, int32_t row, int32_t column, Colour colour, const char* tmpl,
              double value) {
    setTextColours(r, colour, BLACK);
    printTemplateAt(r, row, column, tmpl, value);
}

void markedIn(const PanelState& s, Raster& r, int32_t row, int32_t column, Colour colour, const std::string& text) {
    setTextColours(r, colour, BLACK);
    drawMarkedText(r, text, row, column, uiWidth(s), uiHeight(s),
                   int32_t((colour >> 16) & 255), int32_t((colour >> 8) & 255),
                   int32_t(colour & 255));
}

void ring(const PanelState& s, Raster& r, int32_t x, int32_t y, Colour colour) {
    drawCircle(r, at(s, x, y), 2, colour);
}

void stroke(const PanelState& s, Raster& r, int32_t x0, int32_t y0, int32_t x1, int32_t y1, Colour colour) {
    drawLine(r, at(s, x0, y0), at(s, x1, y1), colour);
}

}  // namespace

// The sign and whole degrees of `degrees` in four columns and its whole
// minutes in the three after them. The degrees are the integer part of the
// absolute value, not the value rounded to two decimals (123.996 is 123
// degrees 59 minutes, not 124); the minutes are floor(f * 59.9) so that a
// fraction just below 1 never shows 60.
std::string formatDegreesMinutes(float degrees) {
    if (!std::isfinite(degrees)) return formatTemplate("####.##", degrees);
    const double a = std::fabs(double(degrees));
    const double whole = std::floor(a);
    const double minutes = std::floor((a - whole) * 59.9);
    char digits[32];
    std::snprintf(digits, sizeof digits, "%s%.0f", degrees < 0 ? "-" : "", whole);
    std::string head = digits;
    if (head.size() < 4) head.insert(0, 4 - head.size(), ' ');
    return head + formatTemplate("###", minutes);
}

// Rise and set in the panel's form: "hh:mm" each, two blanks between; a
// missing time is "  -  ".
std::string formatMoonEvents(const PanelState& s) {
    auto one = [](float hour, float minute) {
        if (!(hour < 24.0f)) return std::string(NO_TIME);
        return formatHoursMinutes(hour + minute / 60.0f);
    };
    return one(s.moonRiseHour, s.moonRiseMinute) + "  " + one(s.moonSetHour, s.moonSetMinute);
}

std::string formatSunEvents(const PanelState& s) {
    const float rise = s.sunriseHours, set = s.sunsetHours;
    auto usable = [](float t) { return t >= 0.0f && t < 24.0f; };
    if (!usable(rise) || !usable(set)) return std::string(NO_TIME) + "  " + NO_TIME;
    return formatHoursMinutes(rise) + "  " + formatHoursMinutes(set);
}

namespace {

void degreeMinuteField(Raster& r, int32_t row, int32_t column, float degrees) {
    printIn(r, row, column, POSITION, formatDegreesMinutes(degrees));
}

// Right ascension at column 2 and declination at column 9.
void positionFields(Raster& r, int32_t row, float ra, float dec) {
    degreeMinuteField(r, row, 2, ra * RAD_TO_DEG_F);
    degreeMinuteField(r, row, 9, dec * RAD_TO_DEG_F);
}

// Degree circles and minute strokes of the two fields; y0 is the pixel row
// of the circles' centres, the strokes run from y0 + 2 up to y0 - 1.
void positionMarks(const PanelState& s, Raster& r, int32_t y0) {
    ring(s, r, 43, y0, POSITION);
    ring(s, r, 99, y0, POSITION);
    stroke(s, r, 66, y0 + 2, 67, y0 - 1, POSITION);
    stroke(s, r, 122, y0 + 2, 123, y0 - 1, POSITION);
}

struct TwilightLabel {
    const char* text;
    Colour colour;
};

TwilightLabel twilightLabel(float sunAltitudeDeg) {
    switch (twilightState(sunAltitudeDeg)) {
        case DAYLIGHT: return {"de.n", 0xFFF000};
        case CIVIL_TWILIGHT: return {"ob.ciansky s,umrak", 0x00C8FF};
        case NAUTICAL_TWILIGHT: return {"nautick,y s,umrak", 0x0064C8};
        case ASTRONOMICAL_TWILIGHT: return {"astronomick,y s,umrak", 0x003264};
        default: return {"astronomick,a noc", 0x640064};
    }
}

// Whether the clock's date is the computer's date ("mm-dd-yyyy").
bool clockIsToday(const PanelState& s) {
    const std::string today = systemDate(s.platform);
    if (today.size() < 10) return false;
    const int32_t month = std::atoi(today.substr(0, 2).c_str());
    const int32_t day = std::atoi(today.substr(3, 2).c_str());
    const int32_t year = std::atoi(today.substr(6, 4).c_str());
    const SkyClock& c = s.clock;
    return c.shown.day == day && c.shown.month == month && c.shown.year == year;
}

void drawSunRows(const PanelState& s, Raster& r) {
    printIn(r, 12, 2, TITLE, "Slnko");
    markedIn(s, r, 13, 2, HEADING, " v,ychod  z,apad    h    d,l.zka (J2000)");
    printIn(r, 14, 4, VALUE, formatSunEvents(s));
    numberIn(r, 14, 18, VALUE, "###", std::round(s.sunAltitudeDeg));
    numberIn(r, 14, 27, LONGITUDE, "####.###", s.sunLongitude * RAD_TO_DEG_F);
    positionFields(r, 16, s.bodyRa[0], s.bodyDec[0]);
    numberIn(r, 16, 17, POSITION, "##.###", s.bodyEarthDistance[0]);
    printIn(r, 16, 24, UNIT, "AU");
    numberIn(r, 16, 27, POSITION, "####.#", double(s.bodyEarthDistance[0]) * 149.59787);
    printIn(r, 16, 34, UNIT, "mil km");
}

void drawMoonRows(const PanelState& s, Raster& r, float moonAltitudeDeg) {
    printIn(r, 5, 2, TITLE, "Mesiac");
    markedIn(s, r, 6, 2, HEADING, " v,ychod  z,apad    h     vek");
    printIn(r, 7, 4, VALUE, formatMoonEvents(s));
    numberIn(r, 7, 18, VALUE, "###", std::round(moonAltitudeDeg));
    numberIn(r, 7, 24, VALUE, "###.#", s.moonAgeDays);
    positionFields(r, 9, s.moonRa, s.moonDec);
    printIn(r, 9, 18, POSITION, formatPlainInteger(int64_t(std::floor(moonDistanceKm(s.moonParallax)))));
    printIn(r, 9, 25, UNIT, " km");
}

void drawPlanetHeader(const PanelState& s, Raster& r) {
    printIn(r, 20, 24, UNIT, "r");
    printIn(r, 21, 29, VALUE, "AU");
    putImage(r, s.readoutSprites[1], at(s, 40, 267), PutMode::Transparent);
    putImage(r, s.readoutSprites[2], at(s, 96, 267), PutMode::Transparent);
    stroke(s, r, 264, 277, 272, 277, UNIT);
    stroke(s, r, 268, 269, 272, 277, UNIT);
    stroke(s, r, 264, 277, 268, 269, UNIT);
}

void drawDegreeMarks(const PanelState& s, Raster& r) {
    ring(s, r, 163, 185, VALUE);           // Sun's altitude
    ring(s, r, 275, 185, LONGITUDE_MARK);  // Sun's longitude
    ring(s, r, 163, 87, VALUE);            // Moon's altitude
    ring(s, r, 227, 90, VALUE);            // the Moon's age in days: a small "d"
    stroke(s, r, 229, 86, 229, 92, VALUE);
    positionMarks(s, r, 112);  // Moon
    positionMarks(s, r, 210);  // Sun
}

void drawLibrations(const PanelState& s, Raster& r) {
    if (s.flags.moonPictureMode == MoonPicture::Outline) return;
    printIn(r, 10, 3, UNIT, "Geoc  l=        b=        P=");
    printIn(r, 11, 3, UNIT, "Topo  l=        b=        P=");
    const float k = RAD_TO_DEG_F;
    numberIn(r, 10, 11, LIBRATION, "###.##", s.moonGeoLibrationLon * k);
    numberIn(r, 10, 21, LIBRATION, "###.##", s.moonGeoLibrationLat * k);
    numberIn(r, 10, 31, LIBRATION, "###.##", s.moonGeoAxisAngle * k);
    numberIn(r, 11, 11, LIBRATION, "###.##", s.moonLibrationLon * k);
    numberIn(r, 11, 21, LIBRATION, "###.##", s.moonLibrationLat * k);
    numberIn(r, 11, 31, LIBRATION, "###.##", s.moonAxisAngle * k);
}

void drawPlanetRows(const PanelState& s, Raster& r) {
    for (int32_t k = 1; k <= 7; ++k) {
        const size_t b = size_t(k);
        markedIn(s, r, 4 * k + 17, 2, TITLE, s.objectNames[size_t(k + 4)]);
        const int32_t row = 4 * k + 19;
        positionFields(r, row, s.bodyRa[b], s.bodyDec[b]);
        numberIn(r, row, 20, POSITION, "###.###", s.bodySunDistance[b]);
        numberIn(r, row, 30, POSITION, "###.###", s.bodyEarthDistance[b]);
        const int32_t y0 = 14 * (4 * k + 18);
        ring(s, r, 43, y0 - 2, POSITION);
        ring(s, r, 99, y0 - 2, POSITION);
        stroke(s, r, 66, y0, 67, y0 - 3, POSITION);
        stroke(s, r, 122, y0, 123, y0 - 3, POSITION);
    }
}

void drawClockRow(const PanelState& s, Raster& r) {
    numberIn(r, 50, 4, CLOCK, "########.####", s.time.jdUT);
    printIn(r, 50, 2, CLOCK, "JD");
    printIn(r, 50, 25, CLOCK,
            formatHoursMinutesSeconds(float(12.0 * s.time.localSiderealTime / PI_10)) + " LST");
}

// "dnes" (today) goes through text row 1, the scratch row under the menu
// bar, and is copied into the panel, next to the date.
void drawTodayMarker(const PanelState& s, Raster& r) {
    if (clockIsToday(s)) return;
    printIn(r, 1, 1, TODAY, "dnes");
    Image copy;
    copyToImage(r, at(s, 0, 1), at(s, 56, 13), copy);
    putImage(r, copy, at(s, 32, 34), PutMode::Opaque);
}

}  // namespace

void drawTablesPanel(const PanelState& s, Raster& r, DrawMemory& m) {
    // The black background is laid by the frame together with the band of
    // the time panel, before the UT line that is pasted into the panel's
    // top; filling it again here would wipe that line.

    // The small Moon picture.
    drawMoonDisc(s, r, m, MoonDiscPlace::TablesPanel);

    // Texts and marks.
    drawSunRows(s, r);
    const TwilightLabel label = twilightLabel(s.sunAltitudeDeg);
    markedIn(s, r, 18, 2, label.colour, label.text);
    drawMoonRows(s, r, s.tables.moonAltitudeDeg);
    drawPlanetHeader(s, r);
    drawDegreeMarks(s, r);
    drawClockRow(s, r);
    drawLibrations(s, r);
    drawPlanetRows(s, r);
    drawTodayMarker(s, r);
    setTextColours(r, r.textForeground, BLACK);
}
