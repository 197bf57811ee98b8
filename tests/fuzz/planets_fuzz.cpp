// planet.dat through computePlanets, at two epochs.
#include "app/sky.h"
#include "astro/astro.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile("planet.dat", data, size);
    auto s = fuzz::makeState();
    computePlanets(*s);
    // The first call used the time makeState left; this one reuses the same state with a negative
    // century count.
    s->time.centuriesTT = -3.7;
    computePlanets(*s);
    return 0;
}
