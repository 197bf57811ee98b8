// The two readouts drawn under the menu bar between frames: the sky under
// the pointer (and its distance from the chosen shower's radiant) and the
// position set by keys.
#include "app/readouts.h"

#include <cmath>
#include <string>

#include "astro/constants.h"
#include "textui/textui.h"

namespace {

constexpr Colour kGrey = 0x969696;

// Adding 100 supplies the leading zero: 7 becomes "107" and then "07". The sum is taken in 64 bits
// so that it cannot overflow.
std::string lastTwoDigits(int32_t v) {
    const std::string t = std::to_string(int64_t(v) + 100);
    return t.size() >= 2 ? t.substr(t.size() - 2) : t;
}

}  // namespace

// Limits the value before rounding so that the result fits 32 bits. The first test is written as a
// negation so that NaN, which fails every comparison, also ends there; halves round away from
// zero.
int32_t roundInt(double v) {
    if (!(v > -1e9)) return -1000000000;
    if (v > 1e9) return 1000000000;
    return int32_t(std::lround(v));
}

// The cursor's right ascension, declination and altitude are in radians, while its azimuth and the
// radiants' coordinates are in degrees; only the former are multiplied by radToDeg for printing.
void drawPointerReadout(const AppState& s, Raster& r) {
    const int32_t w = uiWidth(s), h = uiHeight(s);
    // The readout spans 80 columns from the menu's base; a narrow screen
    // moves it left so that it ends on the last column.
    const int32_t base = readoutColumn(s, s.menuBase, 81);
    const int32_t col = base + 43;
    const double radToDeg = 180.0 / PI_10;
    setTextColours(r, kGrey, s.skyColour);

    if (s.selectedShower > 0) {
        // A negative slot turns into a huge unsigned number, so the one test below catches it too
        // and falls back to slot 0.
        size_t slot = size_t(s.selectedRadiantSlot);
        if (slot >= s.activeRadiants.size()) slot = 0;
        const double ar = s.activeRadiants[slot].ra / radToDeg;
        const double dr = s.activeRadiants[slot].dec / radToDeg;
        double c = std::sin(dr) * std::sin(s.cursorDec) +
                   std::cos(dr) * std::cos(s.cursorDec) * std::cos(s.cursorRa - ar);
        // Rounding can push the cosine just past 1 when the pointer is on the radiant; the square
        // root below would then be NaN.
        if (c > 1) c = 1;
        if (c < -1) c = -1;
        // Gives the angle from 0 to 180 degrees: a cosine of 0 yields atan2(1, 0), which is 90
        // degrees.
        const double d = std::atan2(std::sqrt(1 - c * c), c);
        const int32_t distanceCol = base + 3;
        printOnSky(s, r, 4, distanceCol, formatTemplate("####", roundInt(d * radToDeg)));
        printOnSky(s, r, 4, distanceCol, "=");
        putImage(r, s.readoutSprites[3], {-w / 2 + 8 * (distanceCol - 2) - 4, h / 2 - 43}, PutMode::Transparent);
        drawCircle(r, {-w / 2 + 8 * (distanceCol + 4) - 6, h / 2 - 44}, 2, kGrey);
    }

    const double a = s.cursorRa * radToDeg;
    const double wholeA = std::floor(a);
    const int32_t minutesA = roundInt((a - wholeA) * 60);
    // The absolute value is split, not the signed one: -5.25 gives 5 and 15', where floor on the
    // signed value would give -6 and 45'.
    const double b = std::fabs(s.cursorDec) * radToDeg;
    const double wholeB = std::floor(b);
    const int32_t minutesB = roundInt((b - wholeB) * 60);
    const int32_t degreesB = s.cursorDec < 0 ? -roundInt(wholeB) : roundInt(wholeB);

    printOnSky(s, r, 4, col, formatTemplate("####", wholeA));
    printOnSky(s, r, 4, col + 5, lastTwoDigits(minutesA));
    printOnSky(s, r, 4, col + 12, formatTemplate("###", degreesB));
    // An integer zero carries no sign, so -0.5 degrees would read as 0 and 30' north of the
    // equator without this minus.
    if (degreesB == 0 && s.cursorDec < 0) printOnSky(s, r, 4, col + 13, "-");
    printOnSky(s, r, 4, col + 16, lastTwoDigits(minutesB));
    printOnSky(s, r, 4, col + 25, formatTemplate("####", roundInt(s.cursorAzimuthDeg)));
    printOnSky(s, r, 4, col + 34, formatTemplate("###", roundInt(s.cursorAltitude * radToDeg)));

    printOnSky(s, r, 4, col + 24, "A=");
    printOnSky(s, r, 4, col + 32, "h=");
    printOnSky(s, r, 4, col, "=");
    printOnSky(s, r, 4, col + 11, "=");
    printOnSky(s, r, 4, col + 18, "'");
    printOnSky(s, r, 4, col + 7, "'");

    putImage(r, s.readoutSprites[1], {-w / 2 + 8 * (col - 2) - 4, h / 2 - 43}, PutMode::Transparent);
    putImage(r, s.readoutSprites[2], {-w / 2 + 8 * (col + 9) - 4, h / 2 - 43}, PutMode::Transparent);
    // Degree signs, each in the column just behind its number: the right ascension fills base + 43
    // to base + 46, so its circle belongs to base + 47.
    for (int32_t k : {47, 58, 72, 80})
        drawCircle(r, {-w / 2 + 8 * (base + k) - 6, h / 2 - 44}, 2, kGrey);
}

void drawManualPosition(const AppState& s, Raster& r) {
    const int32_t w = uiWidth(s), h = uiHeight(s);
    const Colour ink = 0xFFC800;
    setTextColours(r, ink, s.skyColour);
    // Up to 81 columns from the menu's base, moved left on a narrow screen.
    const int32_t base = readoutColumn(s, s.menuBase, 82);
    const double latitudeDeg = s.site.latitude * 180.0 / PI_10;
    // Longitude is kept in hours, 15 degrees each: -5 hours prints as "=75", and the sign survives
    // only in the letter W.
    const std::string lon = "=" + std::to_string(std::abs(roundInt(s.site.longitudeHours * 15.0)));
    const std::string lat = "=" + std::to_string(std::abs(roundInt(latitudeDeg)));
    const int32_t lonLength = int32_t(lon.size()), latLength = int32_t(lat.size());
    printOnSky(s, r, 6, base + 68, lon);
    printOnSky(s, r, 6, base + 76, lat);
    // The letter leaves one column free behind the number for the degree circle: "=75" fills base
    // + 68 to base + 70, the circle takes base + 71 and the letter base + 72. Zero counts as E,
    // and as N for the latitude.
    printOnSky(s, r, 6, base + 69 + lonLength, s.site.longitudeHours < 0 ? "W" : "E");
    printOnSky(s, r, 6, base + 77 + latLength, s.site.latitude < 0 ? "S" : "N");
    putImage(r, s.readoutSprites[4], {-w / 2 + 8 * (base + 66) - 4, h / 2 - 71}, PutMode::Transparent);
    putImage(r, s.readoutSprites[5], {-w / 2 + 8 * (base + 74) - 4, h / 2 - 71}, PutMode::Transparent);
    drawCircle(r, {-w / 2 + 8 * (base + 68 + lonLength) - 6, h / 2 - 72}, 2, ink);
    drawCircle(r, {-w / 2 + 8 * (base + 76 + latLength) - 6, h / 2 - 72}, 2, ink);
}
