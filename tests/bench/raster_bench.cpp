// Micro-benchmarks of the raster primitives every frame leans on, on a
// 1920x1080 page. Run by hand (built with -DVIZURA_BENCHMARKS=ON):
//   taskset -c 0 build-test/vizura_bench --benchmark_repetitions=5
// Frame-level figures come from vizura-batch's `time` (tools/bench/).
#include <benchmark/benchmark.h>

#include "platform/raster.h"

namespace {

constexpr int32_t W = 1920, H = 1080;

Raster& page() {
    static Raster r = [] {
        Raster made;
        openRaster(made, W, H);
        selectDrawPage(made, 2);
        return made;
    }();
    return r;
}

void BM_ClearPage(benchmark::State& st) {
    Raster& r = page();
    for (auto _ : st) clearPage(r, 0x000010);
    st.SetBytesProcessed(int64_t(st.iterations()) * W * H * int64_t(sizeof(Colour)));
}
BENCHMARK(BM_ClearPage);

void BM_CopyPage(benchmark::State& st) {
    Raster& r = page();
    for (auto _ : st) copyPage(r, 2, 1);
    st.SetBytesProcessed(int64_t(st.iterations()) * W * H * int64_t(sizeof(Colour)));
}
BENCHMARK(BM_CopyPage);

// A fan of lines across the screen, all directions, solid and dashed.
void BM_DrawLines(benchmark::State& st) {
    Raster& r = page();
    const uint16_t pattern = uint16_t(st.range(0));
    for (auto _ : st)
        for (int32_t k = 0; k < 64; ++k)
            drawLine(r, {-W / 2 + 30 * k, -H / 2}, {W / 2 - 30 * k, H / 2 - 1}, 0x808080, pattern);
    st.SetItemsProcessed(int64_t(st.iterations()) * 64);
}
BENCHMARK(BM_DrawLines)->Arg(0xFFFF)->Arg(0xF0F0);

void BM_DrawCircle(benchmark::State& st) {
    Raster& r = page();
    const int32_t radius = int32_t(st.range(0));
    for (auto _ : st) drawCircle(r, {0, 0}, radius, 0xFFFF00);
}
BENCHMARK(BM_DrawCircle)->Arg(3)->Arg(100)->Arg(2000);

// A filled disc the size of the zenith view: the border first, then the
// flood fill of its inside.
void BM_FloodFillDisc(benchmark::State& st) {
    Raster& r = page();
    const int32_t radius = int32_t(st.range(0));
    for (auto _ : st) {
        st.PauseTiming();
        clearPage(r, 0);
        drawCircle(r, {0, 0}, radius, 0x202040);
        st.ResumeTiming();
        floodFill(r, {0, 0}, 0x202040, 0x202040);
    }
}
BENCHMARK(BM_FloodFillDisc)->Arg(50)->Arg(500);

void BM_PutImage(benchmark::State& st) {
    Raster& r = page();
    const Image img = createImage(W, 330, 0x304020);
    const PutMode mode = st.range(0) == 0 ? PutMode::Opaque : PutMode::Transparent;
    for (auto _ : st) putImage(r, img, {-W / 2, 0}, mode);
}
BENCHMARK(BM_PutImage)->Arg(0)->Arg(1);

void BM_PrintText(benchmark::State& st) {
    Raster& r = page();
    setTextColours(r, 0xFFFFFF, 0);
    for (auto _ : st)
        for (int32_t row = 1; row <= 40; ++row) printAt(r, row, 1, "Vizura 2026-12-24 20:00:00 SEC  Bratislava  alfa 12h34m");
    st.SetItemsProcessed(int64_t(st.iterations()) * 40);
}
BENCHMARK(BM_PrintText);

}  // namespace

// The red night light over a page like the strip's: the upper 70 % black sky
// with a star every 64 pixels, the lower 30 % a coloured panorama.
void BM_NightFilter(benchmark::State& st) {
    Raster& r = page();
    selectShownPage(r, 2);
    Page& p = r.pages[2];
    auto fill = [&] {
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x)
                p[size_t(y * W + x)] = y > H * 7 / 10 ? Colour(0x204060 + x % 97 * 0x010203)
                                                      : (x + 7 * y) % 64 == 0 ? Colour(0xC0D0FF) : 0;
    };
    for (auto _ : st) {
        st.PauseTiming();
        fill();
        st.ResumeTiming();
        turnRed(p.data(), p.size());
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * W * H * int64_t(sizeof(Colour)));
}
BENCHMARK(BM_NightFilter);
