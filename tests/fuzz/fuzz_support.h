// Shared pieces of the fuzz targets: a per-process scratch data folder, the
// real data files copied into it, and a small drawing state.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <type_traits>

#include "app/state.h"
#include "render/render.h"

namespace fuzz {

// A fresh folder under $TMPDIR for this process, removed when it exits. The
// name is kept on the heap so that it outlives the static destructors.
inline const std::string& dataDir() {
    static const std::string* dir = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vizura-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        auto* made = new std::string(pattern + "/");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(dataDir(), ec);
        });
        return made;
    }();
    return *dir;
}

inline void writeFile(const std::string& name, const uint8_t* data, size_t size) {
    std::ofstream out(dataDir() + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

// The real data file of that name, as the companion of a fuzzed one.
inline void copyRealFile(const std::string& name) {
    std::filesystem::copy_file(std::string(VIZURA_SOURCE_DIR) + "/dataSk/" + name, dataDir() + name,
                               std::filesystem::copy_options::overwrite_existing);
}

// A 320 x 200 screen drawing on page 2, reading from the scratch folder.
inline std::unique_ptr<AppState> makeState() {
    auto s = std::make_unique<AppState>();
    s->screenWidth = 320;
    s->screenHeight = 200;
    openRaster(s->raster, 320, 200);
    selectDrawPage(s->raster, 2);
    s->dataDir = dataDir();
    computeSkyColour(*s);
    return s;
}

// The views a drawing layer is tried in: a close-up around (5, 5) degrees
// taking every star zone, and the whole-sky disc.
inline void closeUpView(AppState& s) {
    const float deg = float(M_PI / 180.0);
    ViewState& v = s.view;
    v.viewKind = 4;
    v.zoomLevel = 2;
    v.centreRa = v.cullCentreRa = 5 * deg;
    v.centreDec = v.cullCentreDec = 5 * deg;
    v.viewScale = 720;
    v.cullRadius = 180;
    v.magLimit = 9.5f;
    v.originX = v.originY = 0;
}

inline void wholeSkyView(AppState& s) {
    ViewState& v = s.view;
    v.viewKind = 5;
    v.zoomLevel = 0;
    v.viewScale = 90;
    v.cullRadius = 180;
    v.magLimit = 6.5f;
    placeWholeSkyDisc(s);
}

// A drawing routine on the state's own page (and drawing memory, for those
// that take it).
template <typename Draw>
void drawOn(AppState& s, Draw draw) {
    if constexpr (std::is_invocable_v<Draw, const AppState&, Raster&>)
        draw(s, s.raster);
    else
        draw(s, s.raster, s.drawMemory);
}

template <typename Draw>
void drawInViews(AppState& s, Draw draw) {
    closeUpView(s);
    drawOn(s, draw);
    wholeSkyView(s);
    drawOn(s, draw);
}

}  // namespace fuzz
