// The menu bar on the screen sizes a window or a browser gives: every entry
// is on the screen, beside the clock or on the row below it, and answers a
// click; where the whole bar fits it keeps its columns.
#include <gtest/gtest.h>

#include <string>

#include "app_support.h"

using apptest::clickAt;
using apptest::pointAt;
using apptest::textAt;

namespace {

// The entries as read back from the screen: a letter with an accent stroke
// over it reads as '?'.
const char* const kEntries[9] = {"",      "Vizura", "Zobraz",  "Zamkni", "Pohyb",
                                 "R?zne", "Miesta", "Tabu?ka", "Pomoc"};

// The drawn frame's text row, as far as the screen reaches.
std::string row(const AppState& s, int32_t r) { return textAt(s.raster, r, 1, s.screenWidth / 8); }

// Whether entry k has done what it does, on a state that was fresh before.
bool entryActed(const AppState& s, int32_t k) {
    switch (k) {
        case 1: return s.view.viewKind == 5;
        case 2: case 3: case 5: return s.openMenu == k;
        case 4: return s.clock.clockRunning;
        case 6: return s.siteListShown;
        case 7: return s.tablesPanelShown;
        default: return s.helpShown;
    }
}

}  // namespace

TEST(MenuBar, EveryEntryIsOnTheScreenAndAnswersAClick) {
    struct Size {
        int32_t width, height;
        bool oneRow;
    };
    for (const Size size : {Size{800, 600, false}, Size{1024, 768, true}, Size{1280, 1024, true}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        auto drawn = makeState(size.width, size.height);
        updateFrame(*drawn);
        drawFrame(*drawn, drawn->raster, drawn->drawMemory);
        const std::string row2 = row(*drawn, 2), row3 = row(*drawn, 3);
        // The clock keeps its row: the date line up to the weekday.
        EXPECT_EQ(row2.substr(9, 4), "2026");
        for (int32_t k = 1; k <= 8; ++k) {
            SCOPED_TRACE(kEntries[k]);
            const size_t on2 = row2.find(kEntries[k]), on3 = row3.find(kEntries[k]);
            ASSERT_TRUE(on2 != std::string::npos || on3 != std::string::npos);
            const int32_t entryRow = on2 != std::string::npos ? 2 : 3;
            const int32_t column = int32_t(entryRow == 2 ? on2 : on3) + 1;
            EXPECT_GE(column, drawn->menuBase);  // never over the clock
            if (size.oneRow) {
                // The bar's own columns: the entries at 0, 11, 22, 33, 44,
                // 54, 65 and 75 from its first column.
                const int32_t offsets[9] = {0, 0, 11, 22, 33, 44, 54, 65, 75};
                EXPECT_EQ(entryRow, 2);
                EXPECT_EQ(column, drawn->menuBase + offsets[k]);
            }
            auto s = makeState(size.width, size.height);
            EXPECT_EQ(clickAt(*s, entryRow, column + 1), PassResult::Update);
            EXPECT_TRUE(entryActed(*s, k));
        }
        if (!size.oneRow) {
            EXPECT_EQ(row3.find("Zobraz"), std::string::npos);
        }
    }
}

TEST(MenuBar, TheRowBelowTheBarLeadsToTheOpenSubmenu) {
    // At 800 pixels "Miesta", "Tabulka" and "Pomoc" continue on row 3. The
    // pointer going down from "Zobraz" through them to its submenu must not
    // make them the entry last passed over: a click on row 6 still toggles
    // the boundaries.
    auto s = makeState(800, 600);
    const int32_t zobraz = s->menuBase + 11 + 1;
    EXPECT_EQ(clickAt(*s, 2, zobraz), PassResult::Update);
    pointAt(*s, 3, zobraz);
    EXPECT_EQ(handleInput(*s), PassResult::Idle);
    EXPECT_EQ(clickAt(*s, 6, zobraz), PassResult::Update);
    EXPECT_TRUE(s->flags.showBoundaries);
    EXPECT_EQ(s->openMenu, 0);
}
