// The menu bar with its three submenus, the click regions of the bar and the
// map, and the wheel zoom. (The two readouts drawn under the bar are in
// readouts.cpp.)
#include <algorithm>
#include <iterator>
#include <string>

#include "app/app.h"
#include "catalog/catalog.h"
#include "render/layout.h"
#include "render/render.h"
#include "textui/textui.h"

namespace {

constexpr Colour kGrey = 0x969696;
constexpr Colour kRed = 0xC80000;
constexpr Colour kFrame = 0x642800;

const char* const kMenuBarText =
    "Vizura     Zobraz     Zamkni     Pohyb      Rozne     Miesta     Tabulka   Pomoc";

// Where each entry's text starts in the bar text, and its length.
constexpr int32_t kEntryOffset[9] = {0, 0, 11, 22, 33, 44, 54, 65, 75};
constexpr int32_t kEntryLength[9] = {0, 6, 6, 6, 5, 5, 6, 7, 5};
constexpr int32_t kEntryCount = 8;

bool clicked(const AppState& s) { return s.mouseButtons == 1; }

// How many bar entries stand on text row 2: all eight wherever the whole bar
// fits on the screen; on a narrower screen the entries that would run off it
// continue on row 3, from the bar's first column, where nothing lies beside
// the clock.
int32_t entriesOnBarRow(const AppState& s) {
    const int32_t columns = uiWidth(s) / 8;
    int32_t n = 0;
    while (n < kEntryCount && s.menuBase + kEntryOffset[n + 1] + kEntryLength[n + 1] - 1 <= columns) ++n;
    return n;
}

// The text column at which the continued entries of row 3 start: the bar's
// first column, or further left on a screen too narrow to hold them all
// from there (at 640 pixels, from column 33), but never under the clock's
// buttons at the left edge.
constexpr int32_t kFirstContinuedColumn = 16;
int32_t continuedColumn(const AppState& s) {
    const int32_t n = entriesOnBarRow(s);
    if (n >= kEntryCount) return s.menuBase;  // the whole bar fits on row 2
    const int32_t span = kEntryOffset[kEntryCount] + kEntryLength[kEntryCount] - kEntryOffset[n + 1];
    return std::max(kFirstContinuedColumn, std::min(s.menuBase, uiWidth(s) / 8 - span));
}

// On a screen too narrow even for that (a phone upright), row 3 shows the
// continued entries a page at a time, each page followed by a ">" that turns
// to the next one (from the last back to the first).
struct BarPage {
    int32_t first = 0, last = 0;  // entries; 0 when row 3 is not paged
    int32_t moreColumn = 0;       // the ">"
};

BarPage barPageOf(const AppState& s, int32_t page) {
    const int32_t n = entriesOnBarRow(s);
    if (n >= kEntryCount) return {};
    const int32_t columns = uiWidth(s) / 8;
    const int32_t span = kEntryOffset[kEntryCount] + kEntryLength[kEntryCount] - kEntryOffset[n + 1];
    if (kFirstContinuedColumn + span - 1 <= columns) return {};
    // Pages filled in order, at least one entry each, with room after the
    // last entry for a blank and the ">".
    BarPage p;
    for (int32_t first = n + 1, k = 0; first <= kEntryCount; ++k) {
        int32_t last = first;
        while (last < kEntryCount && kFirstContinuedColumn + kEntryOffset[last + 1] - kEntryOffset[first] +
                                             kEntryLength[last + 1] + 1 <= columns)
            ++last;
        p = {first, last, kFirstContinuedColumn + kEntryOffset[last] - kEntryOffset[first] + kEntryLength[last] + 1};
        if (k == page) return p;
        first = last + 1;
    }
    return p;
}

int32_t barPageCount(const AppState& s) {
    int32_t count = 0;
    for (BarPage p = barPageOf(s, 0); p.first > 0; p = barPageOf(s, count)) {
        ++count;
        if (p.last == kEntryCount) break;
    }
    return count;
}

// The page shown now: the stored number is kept within the pages, which a
// change of size may have made fewer.
int32_t shownBarPageNumber(const AppState& s) {
    const int32_t count = barPageCount(s);
    return count > 0 ? std::max(0, s.menuBarPage) % count : 0;
}
BarPage shownBarPage(const AppState& s) { return barPageOf(s, shownBarPageNumber(s)); }

// The page that holds entry k of row 3 (the first page when row 3 is not
// paged or k stands on row 2).
BarPage barPageOfEntry(const AppState& s, int32_t k) {
    for (int32_t page = 0, count = barPageCount(s); page < count; ++page) {
        const BarPage p = barPageOf(s, page);
        if (k >= p.first && k <= p.last) return p;
    }
    return {};
}

// The text column of entry k's first letter and its text row. An entry on
// another page than the one shown keeps the column its own page gives it.
int32_t entryColumn(const AppState& s, int32_t k) {
    const int32_t n = entriesOnBarRow(s);
    if (k <= n) return s.menuBase + kEntryOffset[k];
    const BarPage p = barPageOfEntry(s, k);
    if (p.first > 0) return kFirstContinuedColumn + kEntryOffset[k] - kEntryOffset[p.first];
    return continuedColumn(s) + kEntryOffset[k] - kEntryOffset[n + 1];
}
int32_t entryRow(const AppState& s, int32_t k) { return k <= entriesOnBarRow(s) ? 2 : 3; }

// Whether entry k is on the screen: always, but for the entries of the
// pages of row 3 not shown.
bool entryShown(const AppState& s, int32_t k) {
    const BarPage p = shownBarPage(s);
    return p.first == 0 || k <= entriesOnBarRow(s) || (k >= p.first && k <= p.last);
}

// The pointer on the ">" of a paged row 3 (its column or the one after).
bool pointerOnBarMore(const AppState& s) {
    const BarPage p = shownBarPage(s);
    return p.first > 0 && s.pointerRow == 3 && s.pointerCol >= p.moreColumn && s.pointerCol <= p.moreColumn + 1;
}

// The entry under the pointer on the bar's rows: each entry answers in the
// eleven columns around it (from four before its first letter). Row 2 keeps
// the plain reckoning, which also gives numbers that name no entry. On row
// 3, 0 when the pointer is on none of the continued entries shown.
int32_t entryUnderPointer(const AppState& s) {
    const int32_t slot = roundInt((s.pointerCol - s.menuBase + 10) / 11.0);
    const int32_t n = entriesOnBarRow(s);
    if (s.pointerRow == 2) return n < kEntryCount && slot > n ? 0 : slot;
    if (s.pointerRow != 3 || n >= kEntryCount || pointerOnBarMore(s)) return 0;
    const BarPage p = shownBarPage(s);
    const int32_t first = p.first > 0 ? p.first : n + 1, last = p.first > 0 ? p.last : kEntryCount;
    const int32_t from = p.first > 0 ? kFirstContinuedColumn : continuedColumn(s);
    const int32_t continued = roundInt((s.pointerCol - from + 10) / 11.0);
    return continued >= 1 && continued <= last - first + 1 ? first + continued - 1 : 0;
}

// One item of a submenu: its row, its text (marked when it carries accent
// marks) and whether its switch is on.
struct MenuItem {
    int32_t row;
    const char* text;
    bool marked;
};

const MenuItem kDisplayItems[] = {
    {4, " Ml. cesta  ", false}, {5, " S,uhvezdia  ", true}, {6, " Hranice    ", false},
    {7, " Men,a s,uhv  ", true}, {8, " Siet       ", false}, {9, " Obzor      ", false},
    {10, " Objekty    ", false}, {11, " Radianty   ", false}, {12, " Komety     ", false},
};

bool displaySwitchOn(const AppState& s, int32_t row) {
    const DisplayFlags& f = s.flags;
    switch (row) {
        case 4: return f.showMilkyWay;
        case 5: return f.showFigures;
        case 6: return f.showBoundaries;
        case 7: return f.nameMode > NameMode::None;
        case 8: return f.showGrid;
        case 9: return f.showHorizon;
        case 10: return f.showObjects;
        case 11: return f.showRadiants;
        case 12: return f.showComets;
        default: return false;
    }
}

void toggleDisplaySwitch(AppState& s, int32_t row) {
    DisplayFlags& f = s.flags;
    switch (row) {
        case 4: f.showMilkyWay = !f.showMilkyWay; break;
        case 5: f.showFigures = !f.showFigures; break;
        case 6: f.showBoundaries = !f.showBoundaries; break;
        case 7: f.nameMode += 1; break;
        case 8: f.showGrid = !f.showGrid; break;
        case 9: f.showHorizon = !f.showHorizon; break;
        case 10: f.showObjects = !f.showObjects; break;
        case 11: f.showRadiants = !f.showRadiants; break;
        case 12: f.showComets = !f.showComets; break;
        default: break;
    }
}

const MenuItem kMiscItems[] = {
    {4, " Met. roje ", false}, {5, " Farby     ", false},
    {6, " Mesiac Obr", false}, {7, " Objekt    ", false},
    {8, " Teraz     ", false}, {9, " Noc       ", false},
    {10, " Dnes v noci", false},
    // The telescope over INDI: connect / disconnect, stop its motion.
    {11, " .Dalekoh.lad", true}, {12, " Zastavi.t   ", true},
    // The passes of the chosen satellite.
    {13, " Preleti    ", false},
};

// The lock submenu: rows 4..15 always, row 16 while the object input is open.
int32_t lockRows(const AppState& s) { return s.objectInputShown ? 13 : 12; }

// objectNames entry k (1..13) locks onto this target.
// The list shows the comet (item 12) before the typed object (item 13).
int32_t lockTargetOfItem(int32_t k) {
    if (k == 12) return LockTarget::Comet;
    if (k == 13) return LockTarget::TypedObject;
    return k;
}

// A submenu hangs two columns left of its entry's first letter (three for
// "Rozne").
int32_t submenuColumn(const AppState& s, int32_t menu) {
    return entryColumn(s, menu) - (menu == MenuEntry::Misc ? 3 : 2);
}

void drawItem(const AppState& s, Raster& r, const MenuItem& item, int32_t column, bool on) {
    if (item.marked) {
        setTextColours(r, on ? kRed : kGrey, 0x000000);
        drawMarkedText(r, item.text, item.row, column, uiWidth(s), uiHeight(s),
                       on ? 200 : 150, on ? 0 : 150, on ? 0 : 150);
    } else {
        setTextColours(r, on ? kRed : kGrey, 0x000000);
        printAt(r, item.row, column, item.text);
    }
}

void drawSubmenu(const AppState& s, Raster& r) {
    const int32_t column = submenuColumn(s, s.openMenu);
    if (s.openMenu == MenuEntry::Display) {
        for (const MenuItem& item : kDisplayItems) drawItem(s, r, item, column, displaySwitchOn(s, item.row));
    } else if (s.openMenu == MenuEntry::Lock) {
        for (int32_t k = 1; k <= lockRows(s); ++k) {
            const int32_t row = 3 + k;
            const bool on = lockTargetOfItem(k) == s.view.lockTarget;
            setTextColours(r, on ? kRed : kGrey, 0x000000);
            printAt(r, row, column, "         ");
            drawMarkedText(r, " " + s.objectNames[size_t(k)], row, column, uiWidth(s),
                           uiHeight(s), on ? 200 : 150, on ? 0 : 150, on ? 0 : 150);
        }
    } else if (s.openMenu == MenuEntry::Misc) {
        drawItem(s, r, kMiscItems[0], column, s.showerListShown);
        drawItem(s, r, kMiscItems[1], column, false);
        drawItem(s, r, kMiscItems[2], column, false);
        drawItem(s, r, kMiscItems[3], column, s.objectInputShown);
        drawItem(s, r, kMiscItems[4], column, s.clock.liveClock);
        drawItem(s, r, kMiscItems[5], column, s.flags.nightMode);
        drawItem(s, r, kMiscItems[6], column, s.tonight.shown);
        drawItem(s, r, kMiscItems[7], column, s.telescope.client.fd >= 0);
        drawItem(s, r, kMiscItems[8], column, false);
        drawItem(s, r, kMiscItems[9], column, s.passList.shown);
    }
}

// Entries of the bar; true when the entry acted.
bool menuBarClick(AppState& s) {
    ViewState& v = s.view;
    switch (s.menuIndex) {
        case MenuEntry::Vizura:
            s.openMenu = MenuEntry::None;
            v.viewKind = ViewKind::WholeSky;
            v.lockTarget = LockTarget::Horizon;
            v.zoomLevel = 0;
            v.allSkyRotation = 0;
            pauseMs(s.platform, s.raster, 100);
            return true;
        case MenuEntry::Display:
        case MenuEntry::Lock:
        case MenuEntry::Misc:
            s.openMenu = s.menuIndex;
            return true;
        case MenuEntry::Clock:
            s.openMenu = MenuEntry::None;
            s.clock.clockRunning = !s.clock.clockRunning;
            pauseMs(s.platform, s.raster, 100);
            return true;
        case MenuEntry::Sites:
            s.openMenu = MenuEntry::None;
            s.siteListShown = !s.siteListShown;
            pauseMs(s.platform, s.raster, 100);
            return true;
        case MenuEntry::Tables:
            s.openMenu = MenuEntry::None;
            s.tablesPanelShown = !s.tablesPanelShown;
            pauseMs(s.platform, s.raster, 100);
            return true;
        case MenuEntry::Help:
            s.helpShown = !s.helpShown;
            pauseMs(s.platform, s.raster, 100);
            return true;
        default:
            return false;
    }
}

// Items respond to the bar entry last passed over (menuIndex), whatever
// submenu is drawn; true when an item acted.
bool submenuClick(AppState& s) {
    const int32_t row = s.pointerRow;
    ViewState& v = s.view;
    bool acted = false;
    if (s.menuIndex == MenuEntry::Display && row >= 4 && row <= 12) {
        toggleDisplaySwitch(s, row);
        acted = true;
    } else if (s.menuIndex == MenuEntry::Lock && row >= 4 && row <= 3 + lockRows(s)) {
        v.lockTarget = lockTargetOfItem(row - 3);
        v.zoomLevel = 1;
        v.zoomCounter = 1;
        if (row == 4) {
            v.viewRotation = 0;
            v.viewKind = ViewKind::CloseUp;
        } else {
            v.viewKind = ViewKind::Conic;
        }
        acted = true;
    } else if (s.menuIndex == MenuEntry::Misc && row >= 4 && row <= 13) {
        if (row == 4) s.showerListShown = !s.showerListShown;
        if (row == 5) s.flags.colourSetting -= 1;
        if (row == 6) s.flags.moonPictureMode += 1;
        if (row == 7) s.objectInputShown = !s.objectInputShown;
        if (row == 8) toggleLiveClock(s);
        if (row == 9) toggleNightMode(s);
        if (row == 10) toggleTonight(s);
        if (row == 11) toggleTelescopeConnection(s);
        if (row == 12) telescopeAbort(s);
        if (row == 13) togglePassList(s);
        acted = true;
    }
    if (!acted) return false;
    s.openMenu = MenuEntry::None;
    pauseMs(s.platform, s.raster, 100);
    return true;
}

}  // namespace

bool pointerOnSubmenu(const AppState& s) {
    if (s.openMenu == MenuEntry::None) return false;
    int32_t rows = 0, width = 12;
    if (s.openMenu == MenuEntry::Display) rows = int32_t(std::size(kDisplayItems));
    if (s.openMenu == MenuEntry::Misc) rows = int32_t(std::size(kMiscItems));
    if (s.openMenu == MenuEntry::Lock) {
        rows = lockRows(s);
        width = 9;
        // Marked names print narrower than their bytes: an upper bound.
        for (int32_t k = 1; k <= rows; ++k) width = std::max(width, 1 + int32_t(s.objectNames[size_t(k)].size()));
    }
    const int32_t column = submenuColumn(s, s.openMenu);
    return s.pointerRow >= 4 && s.pointerRow < 4 + rows && s.pointerCol >= column && s.pointerCol < column + width;
}

bool handleClicks(AppState& s) {
    const bool click = clicked(s);
    const int32_t column = s.pointerCol;

    // The step value and the direction arrow over it; not while a submenu
    // hangs over the bar.
    const bool submenuOpen = !s.helpShown && s.openMenu != MenuEntry::None;
    if (click && !submenuOpen && (column == s.menuBase + 39 || column == s.menuBase + 40)) {
        if (s.pointerRow == 2) {
            pauseMs(s.platform, s.raster, 100);
            stepMagnitude(s);
            return true;
        }
        if (s.pointerRow == 1) {
            pauseMs(s.platform, s.raster, 100);
            s.clock.timeStep = -s.clock.timeStep;
            return true;
        }
    }

    // Row 2 names the entry under the pointer as the pointer passes; the
    // continued entries of row 3 only when clicked, so that the pointer going
    // down from an entry of row 2 to its submenu keeps that entry.
    if (s.pointerRow == 2) s.menuIndex = entryUnderPointer(s);
    if (!click) return false;
    if (pointerOnBarMore(s)) {
        s.menuBarPage = (shownBarPageNumber(s) + 1) % barPageCount(s);
        pauseMs(s.platform, s.raster, 100);
        return true;
    }
    if (s.pointerRow == 3 && entryUnderPointer(s) > 0) s.menuIndex = entryUnderPointer(s);
    if ((s.pointerRow == 2 || (s.pointerRow == 3 && entryUnderPointer(s) > 0)) && menuBarClick(s))
        return true;
    if (submenuClick(s)) return true;
    return timeFieldClick(s);
}

bool mapClickAndWheel(AppState& s) {
    const int32_t w = s.screenWidth;
    const int32_t panel = s.tablesPanelShown ? TABLES_PANEL_WIDTH * std::max(s.uiScale, 1) : 0;
    if (s.pointerRow <= 2) return false;
    // A click on an open panel or list that none of its own rules took does
    // nothing: the sky behind it stays where it is, whether the clock runs or
    // not. (The tables panel is kept clear by its width below.)
    const bool onPanel = pointerOnTextPanel(s) || pointerOnShowerList(s);
    if (clicked(s) && s.pointerX > -w / 2 + panel && !onPanel) {
        mapClick(s);
        pauseMs(s.platform, s.raster, 100);
        return true;
    }
    if (s.mouseWheel != s.lastWheel && s.view.viewKind < ViewKind::WholeSky) {
        wheelZoom(s, s.mouseWheel > s.lastWheel ? 1 : -1);
        s.lastWheel = s.mouseWheel;
        return true;
    }
    return false;
}

void drawMenuBar(const AppState& s, Raster& r) {
    const int32_t w = uiWidth(s), h = uiHeight(s);
    fillBox(r, {-w / 2, h / 2 - 14}, {w / 2 - 1, h / 2 - 1}, 0x000000);
    if (s.tablesPanelShown) drawBox(r, {-w / 2, -h / 2}, {-w / 2 + TABLES_PANEL_WIDTH, h / 2 - 7}, kFrame);
    drawBox(r, {w / 2, h / 2 - 7}, {-w / 2, h / 2 - 31}, kFrame);
    fillBox(r, {-w / 2 + TABLES_PANEL_WIDTH + 1, h / 2 - 8}, {w / 2 - 1, h / 2 - 30}, 0x000000);
    drawBox(r, {-w / 2, -h / 2}, {w / 2 - 1, h / 2 - 7}, kFrame);

    setTextColours(r, 0xC85014, 0x000000);
    const int32_t onBarRow = entriesOnBarRow(s);
    const std::string bar = kMenuBarText;
    if (onBarRow == kEntryCount) {
        printAt(r, 2, s.menuBase, bar);
    } else {
        // The rest of the bar on row 3, in a tab of the frame hanging below
        // the bar's band.
        printAt(r, 2, s.menuBase, bar.substr(0, size_t(kEntryOffset[onBarRow] + kEntryLength[onBarRow])));
        // Its frame lies outside the row's cells: its bottom line on the
        // first pixel row of row 4.
        const int32_t left = -w / 2 + 8 * (continuedColumn(s) - 1) - 4;
        fillBox(r, {left + 1, h / 2 - 30}, {w / 2 - 2, h / 2 - 42}, 0x000000);
        const BarPage page = shownBarPage(s);
        if (page.first > 0) {
            const int32_t from = kEntryOffset[page.first];
            printAt(r, 3, continuedColumn(s),
                    bar.substr(size_t(from), size_t(kEntryOffset[page.last] + kEntryLength[page.last] - from)));
            printAt(r, 3, page.moreColumn, ">");
        } else {
            printAt(r, 3, continuedColumn(s), bar.substr(size_t(kEntryOffset[onBarRow + 1])));
        }
        drawLine(r, {left, h / 2 - 31}, {left, h / 2 - 43}, kFrame);
        drawLine(r, {left, h / 2 - 43}, {w / 2 - 1, h / 2 - 43}, kFrame);
        drawLine(r, {w / 2 - 1, h / 2 - 31}, {w / 2 - 1, h / 2 - 43}, kFrame);
    }
    // A circumflex over the "o" of "Rozne" and a caron over the "l" of
    // "Tabulka", wherever the two entries stand. On row 2 the caron reaches
    // into the band above the bar; on row 3 it starts a pixel lower, so as
    // not to touch the letters of row 2.
    const auto markTop = [&](int32_t k) {
        return h / 2 - 14 * (entryRow(s, k) - 1) - (entryRow(s, k) == 3 ? 1 : 0);
    };
    if (entryShown(s, 5)) {
        const int32_t rozneX = -w / 2 + 8 * entryColumn(s, 5), rozneY = markTop(5);
        drawLine(r, {rozneX + 1, rozneY - 3}, {rozneX + 3, rozneY - 1}, 0xF0641E);
        drawLine(r, {rozneX + 5, rozneY - 3}, {rozneX + 3, rozneY - 1}, 0xF0641E);
    }
    if (entryShown(s, 7)) {
        const int32_t tabX = -w / 2 + 8 * entryColumn(s, 7), tabY = markTop(7);
        drawLine(r, {tabX + 30, tabY - 3}, {tabX + 31, tabY}, 0xF0641E);
    }

    setTextColour(r, 0x009600);
    printTemplateAt(r, 2, s.menuBase + 38, "+###", s.clock.timeStep);

    if (s.openMenu != MenuEntry::None) drawSubmenu(s, r);

    const Colour box = 0x0096C8;
    drawBox(r, {w / 2 - 6, h / 2 - 14}, {w / 2 - 18, h / 2 - 26}, box);
    drawLine(r, {w / 2 - 6, h / 2 - 14}, {w / 2 - 18, h / 2 - 26}, box);
    drawLine(r, {w / 2 - 18, h / 2 - 14}, {w / 2 - 6, h / 2 - 26}, box);

    drawTimeButtons(s, r);
    setTextColours(r, kGrey, 0x000000);
}
