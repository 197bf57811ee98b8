// CometEls.txt-style comet elements through their reader, and every comet
// it accepts placed (elliptic, parabolic or hyperbolic) with its magnitude.
#include <cstdint>
#include <string_view>

#include "astro/minorbodies.h"
#include "catalog/catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const MinorBodyFile f = parseCometEls(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const MinorBody& b : f.bodies) {
        const MinorBodyPlace p = minorBodyPlace(b.orbit, 2461000.5, {0.2, -0.9, -0.4});
        if (p.valid) (void)cometTotalMagnitude(b.h, b.g, p.r, p.delta);
    }
    return 0;
}
