// The asteroids and comets of the MPC files placed at a new instant (what a
// running clock costs once per step) and drawn, on the committed files.
// Run by hand, see raster_bench.cpp.
#include <benchmark/benchmark.h>

#include "app/app.h"
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "tests/bench/bench_state.h"

namespace {

using bench::startedState;

void BM_MinorBodiesPlaced(benchmark::State& st) {
    auto s = startedState(ViewKind::Strip);
    if (s->minorBodies.bodies.empty()) {
        st.SkipWithError("no minor bodies read");
        return;
    }
    // Arg 1: every body, as at the first step of a day; 0: a running clock's
    // step within the day.
    const bool all = st.range(0) == 1;
    for (auto _ : st) {
        s->minorBodies.placedForJd = 0;  // as if the clock had moved
        if (all) s->minorBodies.allPlacedForJd = -1e9;
        computeMinorBodies(*s);
    }
    st.counters["bodies"] = double(s->minorBodies.bodies.size());
}
BENCHMARK(BM_MinorBodiesPlaced)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_MinorBodiesDrawn(benchmark::State& st) {
    auto s = startedState(ViewKind::WholeSky);
    for (auto _ : st) drawMinorBodies(*s, s->raster, s->drawMemory);
}
BENCHMARK(BM_MinorBodiesDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
