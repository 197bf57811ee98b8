// The star layer alone, on the real catalogues, in three views at 1920x1080
// (the state as vizura-batch leaves it after one pass on 2026-12-24 at the
// default site and hour). Run by hand, see raster_bench.cpp.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/app.h"
#include "catalog/catalog.h"
#include "platform/platform.h"

namespace {

std::unique_ptr<AppState> startedState(int32_t viewKind) {
    auto s = std::make_unique<AppState>();
    s->dataDir = std::string(VIZURA_SOURCE_DIR) + "/dataSk/";
    s->platform.backend = Backend::Headless;
    openPlatform(s->platform, Backend::Headless);
    s->platform.desktopWidth = 1920;
    s->platform.desktopHeight = 1080;
    s->platform.today = "12-24-2026";  // the platform keeps mm-dd-yyyy
    startUp(*s);
    s->view.viewKind = viewKind;
    runOnePass(*s);
    return s;
}

void BM_StarLayer(benchmark::State& st) {
    const int32_t kind = int32_t(st.range(0));
    auto s = startedState(kind);
    if (s->view.viewKind != kind) {
        st.SkipWithError("the view kind did not hold");
        return;
    }
    for (auto _ : st) drawStars(*s);
}
BENCHMARK(BM_StarLayer)
    ->Arg(ViewKind::Strip)
    ->Arg(ViewKind::ZenithDisc)
    ->Arg(ViewKind::WholeSky)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
