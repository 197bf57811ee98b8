// suhv.dat through readFigures and drawFigures.
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "fuzz_support.h"

// Truncates the previous input's file, so even an empty input replaces it, then draws the figures
// read from it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile("suhv.dat", data, size);
    auto s = fuzz::makeState();
    readFigures({s->dataDir, s->status}, *s);
    fuzz::drawInViews(*s, drawFigures);
    return 0;
}
