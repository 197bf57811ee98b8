// Cost of a find by name and of a right-click identification, on the
// committed data at Bratislava, 2026-12-24 20:00, 1920 x 1080 (Betelgeuse
// under the pointer in the horizon strip).
#include <benchmark/benchmark.h>

#include <memory>

#include "app/app.h"
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "render/render.h"
#include "tests/bench/bench_state.h"

namespace {

using bench::startedState;

void BM_FindByName(benchmark::State& state, const char* name) {
    auto s = startedState();
    for (auto _ : state) {
        s->platform.pendingLines.push_back(name);
        runFind(*s);
        benchmark::DoNotOptimize(s->foundRa);
    }
}
BENCHMARK_CAPTURE(BM_FindByName, star, "58 Ori")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindByName, hip, "HIP 32349")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindByName, unknown, "Xyzzy")->Unit(benchmark::kMillisecond);

void BM_IdentifyRightClick(benchmark::State& state) {
    auto s = startedState();
    // Betelgeuse's pixel (227, 542) from the top-left.
    s->pointerX = 227 - 1920 / 2 + 1;
    s->pointerY = 1080 / 2 - 542 - 1;
    s->pointerRow = 542 / 14 + 1;
    s->mouseButtons = 2;
    for (auto _ : state) {
        unprojectFromScreen(*s, s->pointerX, s->pointerY);
        identifyClick(*s);
        s->platform.pauses.clear();
        benchmark::DoNotOptimize(s->identifiedMagnitude);
    }
}
BENCHMARK(BM_IdentifyRightClick)->Unit(benchmark::kMillisecond);

}  // namespace

// The name labels alone, in the horizon strip, the zenith disc, the conic
// chart, close-ups at zoom levels 5 and 25 and the whole-sky disc.
void BM_NameLabels(benchmark::State& state, int32_t kind, int32_t level) {
    auto s = startedState();
    ViewState& v = s->view;
    if (kind >= ViewKind::Conic && kind <= ViewKind::CloseUp) {
        v.lockTarget = LockTarget::Equator;
        v.centreRa = v.clickRa = 0.99f;  // the Pleiades
        v.centreDec = v.clickDec = 0.42f;
    }
    v.viewKind = kind;
    v.zoomLevel = level;
    if (kind == ViewKind::ZenithDisc) v.centreDec = s->site.latitude;
    updateFrame(*s);
    drawFrame(*s, s->raster, s->drawMemory);
    for (auto _ : state) {
        s->drawMemory.labelBoxes.clear();
        drawNameLabels(*s, s->raster, s->drawMemory);
        benchmark::DoNotOptimize(s->drawMemory.labelBoxes.size());
    }
    state.counters["labels"] = double(s->drawMemory.labelBoxes.size());
}
BENCHMARK_CAPTURE(BM_NameLabels, strip, ViewKind::Strip, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NameLabels, zenith, ViewKind::ZenithDisc, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NameLabels, conic, ViewKind::Conic, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NameLabels, zoom5, ViewKind::CloseUp, 5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NameLabels, zoom25, ViewKind::CloseUp, 25)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NameLabels, allsky, ViewKind::WholeSky, 0)->Unit(benchmark::kMillisecond);
