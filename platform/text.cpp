// The text grid on the raster: 8 x 14 cells, whole cells painted in the
// foreground and background colours, number templates and plain numbers.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/raster.h"

extern const uint8_t FONT_8X14[95][14];
extern const uint8_t FONT_8X14_GREEK[25][14];

const uint8_t* glyphRows(unsigned char c) {
    static const uint8_t blank[14] = {};
    // Bytes 128..152: the Greek small letters alpha..omega (Bayer letters).
    if (c >= 128 && c < 128 + 25) return FONT_8X14_GREEK[c - 128];
    if (c < 32 || c > 126) return blank;
    return FONT_8X14[c - 32];
}

void setTextColour(Raster& r, Colour foreground) { r.textForeground = foreground; }

void setTextColours(Raster& r, Colour foreground, Colour background) {
    r.textForeground = foreground;
    r.textBackground = background;
}

void moveTextCursor(Raster& r, int32_t row, int32_t column) { r.textCursor = {row, column}; }

namespace {

void paintCell(Raster& r, Colour* px, int64_t row, int64_t column, unsigned char ch) {
    const int64_t x0 = 8 * (column - 1), y0 = 14 * (row - 1);
    if (x0 + 8 <= 0 || x0 >= r.width || y0 + 14 <= 0 || y0 >= r.height) return;
    const uint8_t* g = glyphRows(ch);
    const Colour fg = ink(r, r.textForeground), bg = ink(r, r.textBackground);
    const bool whole = x0 >= 0 && x0 + 8 <= r.width;
    for (int i = 0; i < 14; ++i) {
        const int64_t y = y0 + i;
        if (y < 0 || y >= r.height) continue;
        Colour* line = px + size_t(y) * size_t(r.width);
        const unsigned bits = g[i];
        if (whole) {
            Colour* p = line + x0;
            for (int j = 0; j < 8; ++j) p[j] = (bits & (0x80u >> j)) ? fg : bg;
        } else {
            for (int j = 0; j < 8; ++j) {
                const int64_t x = x0 + j;
                if (x >= 0 && x < r.width) line[x] = (bits & (0x80u >> j)) ? fg : bg;
            }
        }
    }
}

// Decimal digits of |value| rounded half away from zero to `decimals`
// places, split at the point. Works on the exact binary value.
void roundedDigits(double value, int decimals, std::string& whole, std::string& fraction) {
    const double mag = std::fabs(value);
    // Printed with 60 digits beyond the cut (glibc prints the exact binary
    // value), the digit after the cut decides: a double that is not exactly
    // a half cannot lie within 1e-60 of one at these magnitudes, so the
    // printer's own rounding never reaches that digit.
    const int extra = 60;
    std::vector<char> buf(size_t(400 + decimals + extra));
    const int len = std::snprintf(buf.data(), buf.size(), "%.*f", decimals + extra, mag);
    std::string s(buf.data(), size_t(std::max(len, 0)));
    const size_t point = s.find('.');
    std::string intPart = s.substr(0, point);
    std::string frac = point == std::string::npos ? std::string() : s.substr(point + 1);
    const bool roundUp = size_t(decimals) < frac.size() && frac[size_t(decimals)] >= '5';
    std::string digits = intPart + frac.substr(0, size_t(decimals));
    if (roundUp) {
        size_t i = digits.size();
        while (i > 0) {
            --i;
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                break;
            }
            if (i == 0) digits.insert(digits.begin(), '1');
        }
    }
    whole = digits.substr(0, digits.size() - size_t(decimals));
    fraction = digits.substr(digits.size() - size_t(decimals));
    // No leading zeros in the whole part; "0" stays as "0".
    const size_t nz = whole.find_first_not_of('0');
    whole = nz == std::string::npos ? std::string("0") : whole.substr(nz);
}

}  // namespace

void printText(Raster& r, std::string_view text) {
    const size_t count = r.pages.size();
    if (r.drawPage < 0 || size_t(r.drawPage) >= count ||
        r.pages[size_t(r.drawPage)].size() != size_t(r.width) * size_t(r.height) || r.width <= 0) {
        r.textCursor.column += int32_t(text.size());
        return;
    }
    Colour* px = r.pages[size_t(r.drawPage)].data();
    int64_t column = r.textCursor.column;
    for (unsigned char ch : text) {
        paintCell(r, px, r.textCursor.row, column, ch);
        ++column;
    }
    r.textCursor.column = int32_t(std::clamp<int64_t>(column, INT32_MIN, INT32_MAX));
}

void printAt(Raster& r, int32_t row, int32_t column, std::string_view text) {
    moveTextCursor(r, row, column);
    printText(r, text);
}

// A template is an optional leading "+", then "#" digit positions with at
// most one "." among them. Characters other than those are ignored.
std::string formatTemplate(std::string_view tmpl, double value) {
    const bool plus = !tmpl.empty() && tmpl[0] == '+';
    int intPositions = 0, fracPositions = 0;
    bool hasPoint = false;
    for (size_t i = plus ? 1 : 0; i < tmpl.size(); ++i) {
        if (tmpl[i] == '.' && !hasPoint)
            hasPoint = true;
        else if (tmpl[i] == '#')
            (hasPoint ? fracPositions : intPositions)++;
    }
    const size_t width = size_t(plus) + size_t(intPositions) + (hasPoint ? 1 + size_t(fracPositions) : 0);
    if (!std::isfinite(value)) {
        return std::string("%") + (std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf");
    }
    std::string whole, fraction;
    roundedDigits(value, fracPositions, whole, fraction);
    const bool isZero = whole == "0" && fraction.find_first_not_of('0') == std::string::npos;
    const bool negative = value < 0 && !isZero;
    if (whole == "0" && intPositions == 0 && hasPoint) whole.clear();  // ".50"
    std::string body = whole;
    if (hasPoint) body += "." + fraction;
    std::string sign = plus ? (negative ? "-" : "+") : (negative ? "-" : "");
    const size_t needed = whole.size() + (negative && !plus ? 1 : 0);
    if (needed > size_t(intPositions)) return "%" + sign + body;
    std::string out = sign + body;
    if (out.size() < width) out.insert(0, width - out.size(), ' ');
    return out;
}

void printTemplateAt(Raster& r, int32_t row, int32_t column, std::string_view tmpl, double value) {
    printAt(r, row, column, formatTemplate(tmpl, value));
}

std::string formatPlainInteger(int64_t value) {
    return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

// Seven significant digits; exponent form below 1e-4 and from 1e7 on; no
// trailing zeros or point; no leading blank (callers that print a positive
// number in a sign column add the blank themselves).
std::string formatPlainSingle(float value) {
    if (value == 0.0f) return "0";
    char buf[48];
    const int len = std::snprintf(buf, sizeof buf, "%.7g", double(value));
    return std::string(buf, size_t(std::max(len, 0)));
}

// --- typed Slovak letters ------------------------------------------------------------

namespace {

struct SlovakLetter {
    const char* utf8;  // two bytes
    char base;
    LetterMark mark;
};
// The letters of Slovak, small and capital, with the mark each carries. The
// small d and l with caron take the stroke beside the stem, as the marked
// texts show them (the acute moved right).
constexpr SlovakLetter SLOVAK_LETTERS[] = {
    {"\xC3\xA1", 'a', LetterMark::Acute},      {"\xC3\xA4", 'a', LetterMark::Diaeresis},
    {"\xC4\x8D", 'c', LetterMark::Caron},      {"\xC4\x8F", 'd', LetterMark::Acute},
    {"\xC3\xA9", 'e', LetterMark::Acute},      {"\xC3\xAD", 'i', LetterMark::Acute},
    {"\xC4\xBA", 'l', LetterMark::Acute},      {"\xC4\xBE", 'l', LetterMark::Acute},
    {"\xC5\x88", 'n', LetterMark::Caron},      {"\xC3\xB3", 'o', LetterMark::Acute},
    {"\xC3\xB4", 'o', LetterMark::Circumflex}, {"\xC5\x95", 'r', LetterMark::Acute},
    {"\xC5\xA1", 's', LetterMark::Caron},      {"\xC5\xA5", 't', LetterMark::Caron},
    {"\xC3\xBA", 'u', LetterMark::Acute},      {"\xC3\xBD", 'y', LetterMark::Acute},
    {"\xC5\xBE", 'z', LetterMark::Caron},
    {"\xC3\x81", 'A', LetterMark::Acute},      {"\xC3\x84", 'A', LetterMark::Diaeresis},
    {"\xC4\x8C", 'C', LetterMark::Caron},      {"\xC4\x8E", 'D', LetterMark::Caron},
    {"\xC3\x89", 'E', LetterMark::Acute},      {"\xC3\x8D", 'I', LetterMark::Acute},
    {"\xC4\xB9", 'L', LetterMark::Acute},      {"\xC4\xBD", 'L', LetterMark::Caron},
    {"\xC5\x87", 'N', LetterMark::Caron},      {"\xC3\x93", 'O', LetterMark::Acute},
    {"\xC3\x94", 'O', LetterMark::Circumflex}, {"\xC5\x94", 'R', LetterMark::Acute},
    {"\xC5\xA0", 'S', LetterMark::Caron},      {"\xC5\xA4", 'T', LetterMark::Caron},
    {"\xC3\x9A", 'U', LetterMark::Acute},      {"\xC3\x9D", 'Y', LetterMark::Acute},
    {"\xC5\xBD", 'Z', LetterMark::Caron},
};

}  // namespace

size_t typedCharacter(std::string_view text, size_t i, char& base, LetterMark& mark) {
    if (i >= text.size()) return 0;
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 32 && c <= 126) {
        base = char(c);
        mark = LetterMark::None;
        return 1;
    }
    for (const SlovakLetter& l : SLOVAK_LETTERS)
        if (text.substr(i, 2) == l.utf8) {
            base = l.base;
            mark = l.mark;
            return 2;
        }
    return 0;
}

size_t typedCells(std::string_view text) {
    size_t cells = 0;
    char base = 0;
    LetterMark mark{};
    for (size_t i = 0; i < text.size();) {
        const size_t n = typedCharacter(text, i, base, mark);
        i += n ? n : 1;
        if (n) ++cells;
    }
    return cells;
}

void drawLetterMark(Raster& r, ScreenPoint a, LetterMark mark, bool shifted, Colour c) {
    // a: 3 pixels right of and 2 below the cell's top-left pixel; the marks
    // take the cell's pixel rows 0 to 2, above the small letters.
    const int32_t ax = a.x, ay = a.y, s = shifted ? 1 : 0;
    switch (mark) {
        case LetterMark::Acute:
            drawLine(r, {ax + s, ay}, {ax + s + 2, ay + 2}, c);
            drawLine(r, {ax + s - 1, ay}, {ax + s + 1, ay + 2}, c);
            break;
        case LetterMark::Caron:
            drawLine(r, {ax, ay}, {ax + 2, ay + 2}, c);
            drawLine(r, {ax, ay}, {ax - 2, ay + 2}, c);
            drawLine(r, {ax - 1, ay}, {ax + 1, ay + 2}, c);
            drawLine(r, {ax - 1, ay}, {ax - 1, ay + 2}, c);
            break;
        case LetterMark::Circumflex:
            drawLine(r, {ax - 2, ay}, {ax, ay + 2}, c);
            drawLine(r, {ax + 1, ay}, {ax + 1, ay + 2}, c);
            drawLine(r, {ax + 3, ay}, {ax + 1, ay + 2}, c);
            break;
        case LetterMark::Diaeresis:
            drawLine(r, {ax - 2, ay}, {ax - 2, ay + 1}, c);
            drawLine(r, {ax + 2, ay}, {ax + 2, ay + 1}, c);
            break;
        case LetterMark::None: break;
    }
}

ScreenPoint markAnchor(int32_t row, int32_t column, int32_t screenWidth, int32_t screenHeight) {
    return {int32_t(std::nearbyint(-screenWidth / 2.0 + 8.0 * column - 5.0)),
            int32_t(std::nearbyint(screenHeight / 2.0 - 14.0 * row + 11.0))};
}

void printTyped(Raster& r, int32_t row, int32_t column, std::string_view text) {
    char base = 0;
    LetterMark mark{};
    int32_t cell = column;
    for (size_t i = 0; i < text.size();) {
        const size_t n = typedCharacter(text, i, base, mark);
        if (n == 0) {
            ++i;
            continue;
        }
        printAt(r, row, cell, std::string_view(&base, 1));
        if (mark != LetterMark::None)
            drawLetterMark(r, markAnchor(row, cell, r.width, r.height), mark, base == 'l' || base == 'd',
                           r.textForeground);
        ++cell;
        i += n;
    }
}

std::string typedLetterOfCodePoint(int32_t codePoint) {
    if (codePoint < 0x80 || codePoint >= 0x800) return {};
    const std::string utf8{char(0xC0 | (codePoint >> 6)), char(0x80 | (codePoint & 0x3F))};
    char base = 0;
    LetterMark mark{};
    return typedCharacter(utf8, 0, base, mark) == 2 ? utf8 : std::string();
}

void drawMarkedText(Raster& r, std::string_view text, int32_t row, int32_t column,
                    int32_t screenWidth, int32_t screenHeight, int32_t red, int32_t green,
                    int32_t blue) {
    const Colour stroke = rgb(red, green, blue);
    const size_t n = text.size();
    size_t i = 0;  // 0-based index into text
    int32_t marks = 0;
    while (i < n) {
        const int32_t d = column + int32_t(i) - marks;
        const char c = text[i];
        moveTextCursor(r, row, d);
        if (c != ',' && c != '.') {
            printText(r, std::string_view(&text[i], 1));
        } else {
            if (i + 1 < n) printText(r, std::string_view(&text[i + 1], 1));
            ++marks;
            ++i;
            const char under = i < n ? text[i] : '\0';
            // The acute over a small l or d moves beside the stem; the
            // caron stays where it is.
            drawLetterMark(r, markAnchor(row, d, screenWidth, screenHeight),
                           c == ',' ? LetterMark::Acute : LetterMark::Caron, under == 'l' || under == 'd', stroke);
        }
        ++i;
    }
}
