// mes.dat through drawObjects, with the real obj.dat.
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "fuzz_support.h"

// The static initialiser copies the companion file once per process, while the fuzzed one is
// rewritten for every input before the reader runs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz::copyRealFile("obj.dat"), true);
    (void)ready;
    fuzz::writeFile("mes.dat", data, size);
    auto s = fuzz::makeState();
    readObjectFiles({s->dataDir, s->status}, *s);
    fuzz::drawInViews(*s, drawObjects);
    return 0;
}
