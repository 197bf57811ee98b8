// The fixed name tables, the clock-text formatters and readouts over the sky.
#include <algorithm>
#include <cmath>
#include <string>

#include "textui/textui.h"



// Sets up the name lists and turns hours and strings into screen text. The lists must be filled
// before the tables panel draws, since it picks planet names by index: its rows 1 to 7 read
// objectNames 5 to 11. The clock formatters share one two-digit helper and depend only on their
// argument, while the readout routines work on a text grid of 8 by 14 pixel cells.
void fillNameTables(PanelState& s) {
    s.objectNames = {"",       "Obzor",   "Rovn,ik", "Slnko",  "Mesiac", "Merk,ur", "Venu.sa",
                     "Mars",   "Jupiter", "Saturn",  "Ur,an",  "Nept,un", "Kom,eta", "Objekt"};
    s.weekdayNames = {"", "pondelok", "utorok", "streda", ".stvrtok", "piatok", "sobota", "nede,la"};
    s.monthNames = {"",    "Jan", "Feb", "Mar", "Apr", "M,aj", "J,un",
                    "J,ul", "Aug", "Sep", "Okt", "Nov", "Dec"};
}


namespace {

// Adding 100 keeps the leading zero: 5 becomes 105 and gives 05. Just the last two digits survive,
// so 100 reads 00.
std::string twoDigits(long long v) {
    const std::string t = std::to_string(v + 100);
    return t.size() >= 2 ? t.substr(t.size() - 2) : t;
}

}  // namespace

// A fraction that rounds up to a whole 60 carries into the field before it,
// so a time a moment before midnight reads 24:00 rather than 23:60.
std::string formatHoursMinutes(float hours) {
    long long h = (long long)std::floor(hours);
    long long m = std::llrint((double(hours) - double(h)) * 60.0);
    if (m >= 60) {
        m -= 60;
        ++h;
    }
    return twoDigits(h) + ":" + twoDigits(m);
}

std::string formatHoursMinutesSeconds(float hours) {
    long long h = (long long)std::floor(hours);
    const double fraction = double(hours) - double(h);
    long long m = (long long)std::floor(fraction * 60.0);
    long long sec = std::llrint((fraction - double(m) / 60.0) * 3600.0);
    // Seconds carry before minutes, because that carry can itself bring the minutes to 60: 1.99999
    // hours starts as 1, 59, 60 and ends as 02:00:00.
    if (sec >= 60) {
        sec -= 60;
        ++m;
    }
    if (m >= 60) {
        m -= 60;
        ++h;
    }
    return twoDigits(h) + ":" + twoDigits(m) + ":" + twoDigits(sec);
}

int32_t readoutColumn(const PanelState& s, int32_t wanted, int32_t width) {
    const int32_t columns = uiWidth(s) / 8;
    // A screen 640 pixels wide has 80 columns, so a 10-cell readout starts at column 71 at the
    // latest.
    return std::max(1, std::min(wanted, columns - width + 1));
}

void printOnSky(const PanelState& s, Raster& r, int32_t row, int32_t column, std::string_view text) {
    const Colour ink = r.textForeground;
    const ViewState& v = s.view;
    const bool disc = v.viewKind == ViewKind::WholeSky;
    for (size_t i = 0; i < text.size(); ++i) {
        const int32_t col = column + int32_t(i);
        Colour behind = s.skyColour;
        if (disc) {
            // The cell's centre against the disc's rim, in the sky's pixels.
            const double k = std::max(s.uiScale, 1);
            // Offsets run from the screen's middle with y upwards: at 640 by 480 and k = 1, row 1,
            // column 1 gives (-316.5, 233.5).
            const double x = k * (8.0 * (col - 1) + 3.5 - uiWidth(s) / 2);
            const double y = k * (uiHeight(s) / 2 - (14.0 * (row - 1) + 6.5));
            if (std::hypot(x - v.originX, y - v.originY) > v.viewScale) behind = 0x010000;
        }
        setTextColours(r, ink, behind);
        printAt(r, row, col, text.substr(i, 1));
    }
}
