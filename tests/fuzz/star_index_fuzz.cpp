// ic.dat through readStarIndex, then the real catalogues drawn by it.
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "fuzz_support.h"

// Copies both catalogues once per process and replaces the index for each input. The catalogues
// are opened before the two views are drawn and closed only after the second.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz::copyRealFile("kat1.dat"), fuzz::copyRealFile("kat2.dat"), true);
    (void)ready;
    fuzz::writeFile("ic.dat", data, size);
    auto s = fuzz::makeState();
    readStarIndex({s->dataDir, s->status}, *s);
    openStarCatalogues({s->dataDir, s->status}, *s);
    fuzz::drawInViews(*s, drawStars);
    closeStarCatalogues(*s);
    return 0;
}
