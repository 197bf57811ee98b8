// ngcic.dat through its reader, the merge with the names and the objects'
// drawing in every view.
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile("ngcic.dat", data, size);
    auto s = fuzz::makeState();
    readDeepSkyCatalogue({s->dataDir, s->status}, *s);
    fuzz::drawInViews(*s, drawDeepSky);
    return 0;
}
