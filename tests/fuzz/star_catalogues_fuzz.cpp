// kat1.dat and kat2.dat (the input split in two) drawn by drawStars through
// the real ic.dat.
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz::copyRealFile("ic.dat"), true);
    (void)ready;
    // A seed is one real catalogue; both halves' zones are read from the
    // start of each file.
    fuzz::writeFile("kat1.dat", data, size);
    fuzz::writeFile("kat2.dat", data + size / 2, size - size / 2);
    auto s = fuzz::makeState();
    readStarIndex({s->dataDir, s->status}, *s);
    openStarCatalogues({s->dataDir, s->status}, *s);
    fuzz::drawInViews(*s, drawStars);
    closeStarCatalogues(*s);
    return 0;
}
