// MPCORB.DAT-style asteroid elements through their reader, and every body
// it accepts placed and given a magnitude (two-body motion must not hang or
// fail on any elements that pass the reader's checks).
#include <cstdint>
#include <string_view>

#include "astro/minorbodies.h"
#include "catalog/catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const MinorBodyFile f = parseMpcOrb(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const MinorBody& b : f.bodies) {
        const MinorBodyPlace p = minorBodyPlace(b.orbit, 2461000.5, {0.2, -0.9, -0.4});
        if (p.valid) (void)asteroidMagnitude(b.h, b.g, p.r, p.delta, p.phaseAngle);
    }
    return 0;
}
