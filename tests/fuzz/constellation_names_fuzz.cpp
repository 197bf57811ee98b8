// const.txt through readConstellationNames and drawConstellationNames.
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile("const.txt", data, size);
    auto s = fuzz::makeState();
    readConstellationNames({s->dataDir, s->status}, *s);
    // The file is read once and its names drawn in two views for each of three modes, six drawings
    // per input.
    for (int32_t mode : {1, 2, 3}) {
        s->flags.nameMode = mode;
        fuzz::drawInViews(*s, drawConstellationNames);
    }
    return 0;
}
