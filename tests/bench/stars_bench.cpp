// The star layer alone, on the real catalogues, in three views at 1920x1080
// (the state as vizura-batch leaves it after one pass on 2026-12-24 at the
// default site and hour). Run by hand, see raster_bench.cpp.
#include <benchmark/benchmark.h>

#include "app/app.h"
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "tests/bench/bench_state.h"

namespace {

using bench::startedState;

void BM_StarLayer(benchmark::State& st) {
    const int32_t kind = int32_t(st.range(0));
    auto s = startedState(kind);
    if (s->view.viewKind != kind) {
        st.SkipWithError("the view kind did not hold");
        return;
    }
    for (auto _ : st) drawStars(*s, s->raster);
}
BENCHMARK(BM_StarLayer)
    ->Arg(ViewKind::Strip)
    ->Arg(ViewKind::ZenithDisc)
    ->Arg(ViewKind::WholeSky)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
