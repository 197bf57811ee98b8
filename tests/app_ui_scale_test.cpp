// The interface scale: menus, panels and their click areas enlarged 1, 2 or 3
// times on a large screen, the sky left at the screen's own pixels.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/describe.h"
#include "app/infobox.h"
#include "app_support.h"
#include "batch_helpers.h"
#include "render/layout.h"
#include "store/store.h"

using apptest::charAtPixel;

namespace {

// A state on a w x h screen with the interface at scale k (0 = its own
// choice from the width).
std::unique_ptr<AppState> scaledState(int32_t w, int32_t h, int32_t k) {
    auto s = makeState(w, h);
    s->uiScaleOption = k;
    applyUiScale(*s);
    return s;
}

void drawOnce(AppState& s) {
    updateFrame(s);
    drawFrame(s, s.raster, s.drawMemory);
}

// The screen pixel of the interface's top-left corner (the interface is
// centred on the screen: at 2560 and scale 3 it starts 2 pixels in).
void corner(const AppState& s, int32_t& left, int32_t& top) {
    int32_t x = -1, y = -1;
    for (left = 0; x != 0; ++left) interfacePixel(s.screenWidth, s.screenHeight, s.uiScale, left, 0, x, y);
    for (top = 0, y = -1; y != 0; ++top) interfacePixel(s.screenWidth, s.screenHeight, s.uiScale, 0, top, x, y);
    --left;
    --top;
}

// The interface's pixels: every k-th pixel of the drawn page from its corner.
Raster interfacePixels(const AppState& s) {
    const int32_t k = s.uiScale;
    int32_t left = 0, top = 0;
    corner(s, left, top);
    Raster small;
    openRaster(small, s.screenWidth / k, s.screenHeight / k);
    const Page& page = s.raster.pages[size_t(s.raster.drawPage)];
    for (int32_t y = 0; y < small.height; ++y)
        for (int32_t x = 0; x < small.width; ++x)
            small.pages[1][size_t(y * small.width + x)] =
                page[size_t(top + k * y) * size_t(s.screenWidth) + size_t(left + k * x)];
    return small;
}

std::string textRow(const Raster& small, int32_t row) {
    return apptest::textAt(small, row, 1, small.width / 8);
}

// A click on interface cell (row, column) at the screen pixel (dx, dy) of
// the enlarged cell (0..8k-1, 0..14k-1).
PassResult clickCell(AppState& s, int32_t row, int32_t column, int32_t dx, int32_t dy) {
    const int32_t k = s.uiScale;
    int32_t left = 0, top = 0;
    corner(s, left, top);
    s.platform.mouseX = left + k * 8 * (column - 1) + dx;
    s.platform.mouseY = top + k * 14 * (row - 1) + dy;
    s.platform.mouseButtons = 1;
    return handleInput(s);
}

}  // namespace

TEST(UiScale, ChosenFromTheWidthUnlessGiven) {
    struct Case {
        int32_t width, option, preference, scale, menuBase;
    };
    const Case cases[] = {
        {1920, 0, 0, 1, 71}, {2559, 0, 0, 1, 71}, {2560, 0, 0, 2, 71}, {3840, 0, 0, 2, 71},
        {5119, 0, 0, 2, 71}, {5120, 0, 0, 3, 71},
        {3840, 1, 0, 1, 71}, {3840, 3, 0, 3, 71}, {1920, 2, 0, 2, 45},  // 960 wide: the narrow bar
        {3840, 0, 1, 1, 71}, {1280, 0, 3, 3, 45}, {3840, 3, 1, 3, 71},  // the option before the file
        {3840, 7, 9, 2, 71},                                          // out of range: as not given
    };
    for (const Case& c : cases) {
        auto s = makeState(c.width, 1080, "/nonexistent/", false);
        s->uiScaleOption = c.option;
        s->uiScalePreference = c.preference;
        applyUiScale(*s);
        const std::string what = std::to_string(c.width) + " " + std::to_string(c.option) + " " + std::to_string(c.preference);
        EXPECT_EQ(s->uiScale, c.scale) << what;
        EXPECT_EQ(s->raster.interfaceScale, c.scale) << what;
        EXPECT_EQ(s->menuBase, c.menuBase) << what;
    }
}

TEST(UiScale, EveryMenuEntryAndItemAnswersWhereItIsDrawn) {
    // Each entry of the bar and items of the three submenus, read back from
    // the drawn screen at scales 1 to 3 (at 3 the 2560-pixel screen is an
    // 853-pixel interface: part of the bar continues on row 3), and clicked
    // in its first cell's top-left and its last cell's bottom-right pixel.
    struct Item {
        int32_t menu;  // 0: the bar itself
        std::string text;
        std::function<bool(const AppState&)> acted;
    };
    const std::vector<Item> items = {
        {0, "Vizura", [](const AppState& s) { return s.view.viewKind == ViewKind::WholeSky; }},
        {0, "Zobraz", [](const AppState& s) { return s.openMenu == 2; }},
        {0, "Zamkni", [](const AppState& s) { return s.openMenu == 3; }},
        {0, "Pohyb", [](const AppState& s) { return s.clock.clockRunning; }},
        {0, "R?zne", [](const AppState& s) { return s.openMenu == 5; }},
        {0, "Miesta", [](const AppState& s) { return s.siteListShown; }},
        {0, "Tabu?ka", [](const AppState& s) { return s.tablesPanelShown; }},
        {0, "Pomoc", [](const AppState& s) { return s.helpShown; }},
        {2, "Ml. cesta", [](const AppState& s) { return s.flags.showMilkyWay; }},
        {2, "Hranice", [](const AppState& s) { return s.flags.showBoundaries; }},
        {2, "Siet", [](const AppState& s) { return s.flags.showGrid; }},
        {2, "Komety", [](const AppState& s) { return s.flags.showComets; }},
        {3, "Slnko", [](const AppState& s) { return s.view.lockTarget == LockTarget::Sun; }},
        {3, "Saturn", [](const AppState& s) { return s.view.lockTarget == 9; }},
        {5, "Met. roje", [](const AppState& s) { return s.showerListShown; }},
        {5, "Objekt", [](const AppState& s) { return s.objectInputShown; }},
    };
    const char* const entries[6] = {"", "", "Zobraz", "Zamkni", "", "R?zne"};
    constexpr int32_t W = 2560, H = 1440;
    auto fresh = [](int32_t k) {
        // Clicks need no pages: the hit areas are geometry alone.
        auto s = makeState(W, H, "/nonexistent/", false);
        s->uiScaleOption = k;
        applyUiScale(*s);
        s->flags.showMilkyWay = s->flags.showBoundaries = s->flags.showGrid = s->flags.showComets = false;
        return s;
    };
    // Where a text stands on the drawn interface, rows 2 to 17.
    auto find = [](const Raster& small, const std::string& text, int32_t& row, int32_t& column) {
        for (row = 2; row <= 17; ++row) {
            const size_t at = textRow(small, row).find(text);
            if (at != std::string::npos) {
                column = int32_t(at) + 1;
                return true;
            }
        }
        return false;
    };
    for (int32_t k = 1; k <= 3; ++k) {
        SCOPED_TRACE("scale " + std::to_string(k));
        for (const int32_t menu : {0, 2, 3, 5}) {
            auto s = scaledState(W, H, k);
            s->flags.showMilkyWay = s->flags.showBoundaries = s->flags.showGrid = s->flags.showComets = false;
            drawOnce(*s);
            int32_t entryRow = 0, entryColumn = 0;
            if (menu > 0) {
                // Open the submenu from its entry, as the user does.
                ASSERT_TRUE(find(interfacePixels(*s), entries[menu], entryRow, entryColumn));
                ASSERT_EQ(clickCell(*s, entryRow, entryColumn, 0, 0), PassResult::Update);
                drawOnce(*s);
                ASSERT_EQ(s->openMenu, menu);
            }
            const Raster small = interfacePixels(*s);
            for (const Item& item : items) {
                if (item.menu != menu) continue;
                SCOPED_TRACE(item.text);
                int32_t row = 0, column = 0;
                ASSERT_TRUE(find(small, item.text, row, column)) << textRow(small, 2) << "\n" << textRow(small, 3);
                const int32_t last = column + int32_t(item.text.size()) - 1;
                for (const bool farCorner : {false, true}) {
                    auto c = fresh(k);
                    if (menu > 0) {
                        ASSERT_EQ(clickCell(*c, entryRow, entryColumn, 0, 0), PassResult::Update);
                        // The pointer comes down from the entry without a click.
                        c->platform.mouseButtons = 0;
                        handleInput(*c);
                    }
                    const PassResult result = farCorner ? clickCell(*c, row, last, 8 * k - 1, 14 * k - 1)
                                                        : clickCell(*c, row, column, 0, 0);
                    EXPECT_EQ(result, PassResult::Update) << farCorner;
                    EXPECT_TRUE(item.acted(*c)) << farCorner;
                }
            }
        }
    }
}

TEST(UiScale, OnAPhoneEveryBarEntryIsReachedThroughThePagesOfRow3) {
    // Upright phones: 320 to 390 interface pixels (40 to 48 columns), also at
    // scale 3 on the phone's own pixels. Row 3 shows the entries a page at a
    // time; the ">" turns the page, and each entry answers where it is drawn.
    struct Screen {
        int32_t w, h, k;
    };
    const Screen screens[] = {{320, 640, 1}, {360, 740, 1}, {390, 844, 1}, {1170, 2532, 3}, {1080, 2340, 3}};
    const std::vector<std::pair<std::string, std::function<bool(const AppState&)>>> entries = {
        {"Vizura", [](const AppState& s) { return s.view.viewKind == ViewKind::WholeSky; }},
        {"Zobraz", [](const AppState& s) { return s.openMenu == 2; }},
        {"Zamkni", [](const AppState& s) { return s.openMenu == 3; }},
        {"Pohyb", [](const AppState& s) { return s.clock.clockRunning; }},
        {"R?zne", [](const AppState& s) { return s.openMenu == 5; }},
        {"Miesta", [](const AppState& s) { return s.siteListShown; }},
        {"Tabu?ka", [](const AppState& s) { return s.tablesPanelShown; }},
        {"Pomoc", [](const AppState& s) { return s.helpShown; }},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.w) + " at scale " + std::to_string(screen.k));
        for (const auto& [text, acted] : entries) {
            SCOPED_TRACE(text);
            auto s = scaledState(screen.w, screen.h, screen.k);
            s->flags.showMilkyWay = false;
            size_t at = std::string::npos;
            for (int32_t turns = 0; turns < 8; ++turns) {
                drawOnce(*s);
                const std::string row3 = textRow(interfacePixels(*s), 3);
                at = row3.find(text);
                if (at != std::string::npos) break;
                // On the last column the tab's frame line crosses the cell's
                // last pixel column, and the cell no longer reads as ">".
                size_t more = row3.rfind('>');
                if (more == std::string::npos && !row3.empty() && row3.back() == '?') more = row3.size() - 1;
                ASSERT_NE(more, std::string::npos) << row3;
                ASSERT_EQ(clickCell(*s, 3, int32_t(more) + 1, 4, 7), PassResult::Update);
                s->platform.mouseButtons = 0;
                handleInput(*s);
            }
            ASSERT_NE(at, std::string::npos);
            const int32_t last = int32_t(at + text.size());
            EXPECT_EQ(clickCell(*s, 3, last, 8 * screen.k - 1, 14 * screen.k - 1), PassResult::Update);
            EXPECT_TRUE(acted(*s));
        }
    }
}

TEST(UiScale, PanelsAnswerAtTheirEnlargedPlace) {
    // At scale 2 on a 4K screen: the clock's up and down buttons (cells 1..3
    // of rows 1 and 3), the field selection on row 2, the close box in the
    // top-right corner, and the tables panel keeping the sky behind it.
    auto s = scaledState(3840, 2160, 2);
    drawOnce(*s);
    s->clock.selectedField = ClockField::Hour;
    EXPECT_EQ(clickCell(*s, 1, 3, 15, 27), PassResult::Update);
    EXPECT_EQ(s->clock.shown.hour, 21);
    EXPECT_EQ(clickCell(*s, 3, 1, 0, 0), PassResult::Update);
    EXPECT_EQ(s->clock.shown.hour, 20);
    EXPECT_EQ(clickCell(*s, 2, 20, 8, 8), PassResult::Update);  // the minutes
    EXPECT_EQ(s->clock.selectedField, ClockField::Minute);

    // The tables panel is 320 interface pixels wide: 640 screen pixels.
    s->tablesPanelShown = true;
    drawOnce(*s);
    const float centreRa = s->view.centreRa, centreDec = s->view.centreDec;
    s->platform.mouseX = 630;
    s->platform.mouseY = 1000;
    s->platform.mouseButtons = 1;
    handleInput(*s);
    EXPECT_EQ(s->view.centreRa, centreRa);
    EXPECT_EQ(s->view.centreDec, centreDec);
    s->platform.mouseX = 660;
    handleInput(*s);
    EXPECT_NE(s->view.centreDec, centreDec);

    // The close box: the 25 x 21 interface pixels at the top right are 50 x 42.
    auto c = scaledState(3840, 2160, 2);
    drawOnce(*c);
    c->platform.mouseX = 3840 - 45;
    c->platform.mouseY = 40;
    c->platform.mouseButtons = 1;
    EXPECT_EQ(handleInput(*c), PassResult::Exit);
    auto d = scaledState(3840, 2160, 2);
    drawOnce(*d);
    d->platform.mouseX = 3840 - 52;
    d->platform.mouseY = 10;
    d->platform.mouseButtons = 1;
    EXPECT_NE(handleInput(*d), PassResult::Exit);
}

// The info box at scale 2: its screen rectangle is where its frame is drawn,
// and a right click anywhere on it leaves it as it is (the sky beneath is not
// named).
TEST(UiScale, TheInfoBoxTakesItsRightClicksWhereItIsDrawn) {
    auto s = scaledState(3840, 2160, 2);
    drawOnce(*s);
    PickedObject sun;
    sun.kind = PickKind::Sun;
    openInfoBox(*s, sun);
    drawOnce(*s);
    ASSERT_TRUE(s->infoBoxShown);
    const LabelBox b = infoBoxArea(*s);
    const std::string name = s->identifiedName;
    // The frame's corners on the drawn page: the box's colour, and the sky's
    // one pixel further out.
    const Page& page = s->raster.pages[size_t(s->raster.drawPage)];
    auto at = [&](int32_t x, int32_t y) {
        return page[size_t(pixelRow(s->raster, y)) * size_t(s->screenWidth) + size_t(pixelColumn(s->raster, x))];
    };
    EXPECT_EQ(at(b.left, b.top), at(b.right, b.bottom));
    EXPECT_NE(at(b.left, b.top), at(b.left - 1, b.top + 1));
    EXPECT_NE(at(b.right, b.bottom), at(b.right + 1, b.bottom - 1));
    for (const auto& [x, y] : {std::pair{b.left + 3, b.top - 3}, std::pair{b.right - 3, b.bottom + 3},
                              std::pair{(b.left + b.right) / 2, (b.top + b.bottom) / 2}}) {
        s->platform.mouseX = x + s->screenWidth / 2 - 1;
        s->platform.mouseY = s->screenHeight / 2 - y - 1;
        s->platform.mouseButtons = 2;
        handleInput(*s);
        drawOnce(*s);
        EXPECT_TRUE(s->infoBoxShown);
        EXPECT_EQ(s->identifiedName, name) << x << "," << y;
        const LabelBox now = infoBoxArea(*s);
        EXPECT_EQ(now.left, b.left);
        EXPECT_EQ(now.top, b.top);
    }
}

TEST(UiScale, TextIsEnlargedAndTheSkyIsNot) {
    auto one = scaledState(3840, 2160, 1), two = scaledState(3840, 2160, 2);
    drawOnce(*one);
    drawOnce(*two);
    // "Vizura" on row 2: its capital V stands on rows 28..55 at scale 2, as
    // the glyph's 14 rows doubled, each pixel a 2 x 2 square.
    const Page& page = two->raster.pages[size_t(two->raster.drawPage)];
    const int32_t left = 2 * 8 * (two->menuBase - 1);
    int32_t top = -1, bottom = -1;
    for (int32_t y = 28; y < 56; ++y)
        for (int32_t x = left; x < left + 16; ++x)
            if (page[size_t(y) * 3840 + size_t(x)] == 0xC85014) {
                if (top < 0) top = y;
                bottom = y;
                EXPECT_EQ(page[size_t(y ^ 1) * 3840 + size_t(x ^ 1)], 0xC85014u);
            }
    const uint8_t* v = glyphRows('V');
    int32_t first = 0, lastRow = 13;
    while (first < 14 && !v[first]) ++first;
    while (lastRow >= 0 && !v[lastRow]) --lastRow;
    EXPECT_EQ(top, 28 + 2 * first);
    EXPECT_EQ(bottom, 28 + 2 * lastRow + 1);
    EXPECT_EQ(charAtPixel(interfacePixels(*two), 8 * (two->menuBase - 1), 14), 'V');

    // The sky away from the interface is the same picture at both scales.
    const Page& sky1 = one->raster.pages[size_t(one->raster.drawPage)];
    size_t differ = 0;
    for (size_t y = 600; y < 1900; ++y)
        for (size_t x = 800; x < 3000; ++x) differ += sky1[y * 3840 + x] != page[y * 3840 + x];
    EXPECT_EQ(differ, 0u);
}

TEST(UiScale, TheSettingComesFromThePreferencesFileAndStays) {
    const std::string dir = tempPath("ui-scale-prefs") + "/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir + PREFERENCES_FILE) << "nightMode 0\nuiScale 3\n";
    auto s = makeState(1920, 1080, dir);
    readPreferences(*s);
    EXPECT_EQ(s->uiScalePreference, 3);
    applyUiScale(*s);
    EXPECT_EQ(s->uiScale, 3);
    // Writing the other preferences keeps it.
    s->flags.nightMode = true;
    ASSERT_TRUE(writePreferences(*s));
    auto again = makeState(1920, 1080, dir);
    readPreferences(*again);
    EXPECT_EQ(again->uiScalePreference, 3);
    EXPECT_TRUE(again->flags.nightMode);
    std::filesystem::remove_all(dir);

    // The batch runner's option and command.
    const BatchResult r = runBatch("size 2560 1440\npass\nprint uiScale\nscale 1\npass\nprint uiScale screenWidth\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(value(r.out, "uiScale"), "2");
    EXPECT_EQ(value(r.out, "uiScale", 1), "1");
    EXPECT_EQ(value(r.out, "screenWidth"), "2560");
}
