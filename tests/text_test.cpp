// Marked texts, name tables, month lookup and the clock-text formatters.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "app/state.h"
#include "textui/textui.h"

TEST(ClockText, FormattersRoundAndCarry) {
    struct Case { float hours; const char* hm; const char* hms; };
    const Case cases[] = {
        {7.5f, "07:30", "07:30:00"},
        {0.0f, "00:00", "00:00:00"},
        {23.999722f, "24:00", "23:59:59"},
        {23.99999f, "24:00", "24:00:00"},  // a rounded-up 60 carries
        {7.9999f, "08:00", "08:00:00"},
        {12.25f, "12:15", "12:15:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatHoursMinutes(c.hours), c.hm) << c.hours;
        EXPECT_EQ(formatHoursMinutesSeconds(c.hours), c.hms) << c.hours;
    }
}

TEST(ClockText, MonthFromNameIsExactAndEnglish) {
    EXPECT_EQ(monthFromName("Jan"), 1);
    EXPECT_EQ(monthFromName("May"), 5);
    EXPECT_EQ(monthFromName("Dec"), 12);
    EXPECT_EQ(monthFromName("M,aj"), 0);
    EXPECT_EQ(monthFromName("jan"), 0);
    EXPECT_EQ(monthFromName("Jan "), 0);
    EXPECT_EQ(monthFromName(""), 0);
}

TEST(NameTables, HoldTheMarkedWords) {
    AppState s;
    fillNameTables(s);
    EXPECT_EQ(s.objectNames[1], "Obzor");
    EXPECT_EQ(s.objectNames[6], "Venu.sa");
    EXPECT_EQ(s.objectNames[13], "Objekt");
    EXPECT_EQ(s.weekdayNames[4], ".stvrtok");
    EXPECT_EQ(s.weekdayNames[7], "nede,la");
    EXPECT_EQ(s.monthNames[5], "M,aj");
    EXPECT_EQ(s.monthNames[10], "Okt");
}

namespace {

// Pixels (x, y) inside cell (row, column) that hold `ink`, x right, y down.
std::set<std::pair<int, int>> inkInCell(const Raster& r, int row, int column, Colour ink,
                                        int rows = 3) {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < 8; ++x) {
            const int px = 8 * (column - 1) + x, py = 14 * (row - 1) + y;
            if (r.pages[size_t(r.drawPage)][size_t(py) * size_t(r.width) + size_t(px)] == ink)
                out.insert({x, y});
        }
    return out;
}

using Pixels = std::set<std::pair<int, int>>;

}  // namespace

TEST(MarkedText, StrokesSetExactlyTheMarkPixels) {
    Raster r;
    openRaster(r, 640, 480);
    selectDrawPage(r, 1);
    setTextColours(r, 0x112233, 0x000000);
    const Colour mark = rgb(200, 0, 0);
    // "d,l.zka": acute over l shifted right, caron over z.
    drawMarkedText(r, "d,l.zka", 3, 5, 640, 480, 200, 0, 0);
    EXPECT_EQ(inkInCell(r, 3, 6, mark), (Pixels{{5, 0}, {6, 0}, {4, 1}, {5, 1}, {3, 2}, {4, 2}}));
    EXPECT_EQ(inkInCell(r, 3, 7, mark),
              (Pixels{{1, 0}, {2, 0}, {4, 0}, {5, 0}, {2, 1}, {3, 1}, {4, 1}, {2, 2}, {3, 2}}));
    EXPECT_TRUE(inkInCell(r, 3, 5, mark).empty());
    // "Kom,eta": acute over the e in the fourth cell, unshifted.
    drawMarkedText(r, "Kom,eta", 6, 1, 640, 480, 200, 0, 0);
    EXPECT_EQ(inkInCell(r, 6, 4, mark), (Pixels{{4, 0}, {5, 0}, {3, 1}, {4, 1}, {2, 2}, {3, 2}}));
    // Upper-case L gets no shift.
    drawMarkedText(r, ",L", 8, 1, 640, 480, 200, 0, 0);
    EXPECT_EQ(inkInCell(r, 8, 1, mark), (Pixels{{4, 0}, {5, 0}, {3, 1}, {4, 1}, {2, 2}, {3, 2}}));
}

TEST(MarkedText, EmptyTextAndTrailingMark) {
    Raster r;
    openRaster(r, 640, 480);
    selectDrawPage(r, 1);
    setTextColours(r, 0xFFFFFF, 0x000000);
    const Colour mark = rgb(0, 200, 0);
    drawMarkedText(r, "", 2, 2, 640, 480, 0, 200, 0);
    EXPECT_TRUE(inkInCell(r, 2, 2, mark, 14).empty());
    // A final mark prints nothing in the next cell but still draws its strokes.
    drawMarkedText(r, "ab,", 2, 2, 640, 480, 0, 200, 0);
    EXPECT_EQ(inkInCell(r, 2, 4, mark), (Pixels{{4, 0}, {5, 0}, {3, 1}, {4, 1}, {2, 2}, {3, 2}}));
}
