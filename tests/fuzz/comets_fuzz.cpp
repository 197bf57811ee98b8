// komety.dat through computeComets, with the real planets for the Earth.
#include "app/sky.h"
#include "astro/astro.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz::copyRealFile("planet.dat"), true);
    (void)ready;
    fuzz::writeFile("komety.dat", data, size);
    auto s = fuzz::makeState();
    computePlanets(*s);
    computeComets(*s);
    return 0;
}
