// The one test state every unit test starts from: what start-up leaves before
// it reads its files, on a screen of the given size, with its data folder
// (empty unless a test puts files there).
#pragma once

#include <memory>
#include <string>

#include "app/state.h"
#include "platform/raster.h"
#include "textui/textui.h"

// Geometry-only tests skip the raster's pages (withPages false).
inline std::unique_ptr<AppState> makeState(int32_t width = 1280, int32_t height = 1024,
                                           const std::string& dataDir = "/nonexistent/", bool withPages = true) {
    auto s = std::make_unique<AppState>();
    s->dataDir = dataDir;
    s->platform.today = "06-15-2026";
    s->screenWidth = width;
    s->screenHeight = height;
    if (withPages) openRaster(s->raster, width, height);
    s->menuBase = width >= 1200 ? 71 : 45;
    fillNameTables(*s);
    s->clock.shown = {15, 6, 2026, 20, 0, 0};
    return s;
}
