// Screen layout: the fixed distances of the window's parts, in one place.
// Pixels are counted from the screen centre (x right, y up) as the raster
// does; text columns and rows are the 8 x 14 cells of the text grid, 1-based.
#pragma once

#include <cstdint>

// The horizon strip (view kind 1) puts the horizon this many pixels below the
// screen centre; its panorama and ground are drawn from there down.
constexpr int32_t STRIP_HORIZON_DROP = 330;

// The tables panel is a black column this wide at the left edge; while it is
// shown, the sky's origin moves right by half of it.
constexpr int32_t TABLES_PANEL_WIDTH = 320;
constexpr int32_t TABLES_PANEL_HALF = TABLES_PANEL_WIDTH / 2;
// The panel's small picture of the Moon's phase.
constexpr int32_t TABLES_MOON_RADIUS = 30;

// The menu bar starts at text column menuBase of row 2: column 71 on a
// screen at least 1200 pixels wide, 45 on a narrower one. Everything under
// the bar is placed as an offset from it.
constexpr int32_t MENU_BASE_WIDE = 71;
constexpr int32_t MENU_BASE_NARROW = 45;
constexpr int32_t MENU_WIDE_SCREEN = 1200;
// Layers that are too dense or pointless in deep close-ups (the Milky Way,
// grid, figures, boundaries and constellation names) stop at this zoom level.
constexpr int32_t DETAIL_ZOOM_LIMIT = 6;

// The interface is enlarged 2 times on a screen at least 2560 pixels wide and
// 3 times from 5120 on, unless the user chose the scale (1 to 3).
constexpr int32_t UI_SCALE_2_WIDTH = 2560;
constexpr int32_t UI_SCALE_3_WIDTH = 5120;
constexpr int32_t UI_SCALE_MAX = 3;
