// hranice.dat through readBoundaries and drawBoundaries.
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "fuzz_support.h"

// Saves the input where the reader will look for it, then draws the arcs it kept in a close-up and
// the whole-sky disc.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile("hranice.dat", data, size);
    auto s = fuzz::makeState();
    readBoundaries({s->dataDir, s->status}, *s);
    fuzz::drawInViews(*s, drawBoundaries);
    return 0;
}
