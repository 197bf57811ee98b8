// nazvy.dat through its reader, the lookups by place and the name labels.
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile("nazvy.dat", data, size);
    auto s = fuzz::makeState();
    readNameCatalogue({s->dataDir, s->status}, *s);
    for (const StarNameKey& k : s->names.stars) findStarName(s->names, k.raDeg, k.decDeg, k.magnitude);
    constellationAt(s->names, 1.5f, 0.2f);
    constellationAt(s->names, 0.0f, 1.5707963f);
    fuzz::drawInViews(*s, drawNameLabels);
    return 0;
}
