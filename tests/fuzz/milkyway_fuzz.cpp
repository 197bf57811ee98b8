// mw.dat through readMilkyWay and drawMilkyWay.
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "fuzz_support.h"

// Each input gets a new state, so points read for one are not carried into the next input's
// drawings.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile("mw.dat", data, size);
    auto s = fuzz::makeState();
    readMilkyWay({s->dataDir, s->status}, *s);
    fuzz::drawInViews(*s, drawMilkyWay);
    return 0;
}
