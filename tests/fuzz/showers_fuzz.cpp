// showers.tab through readShowerTable, then the radiants and the list drawn.
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "app/sky.h"
#include "textui/textui.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile("showers.tab", data, size);
    auto s = fuzz::makeState();
    fillRadiantColours(*s);
    readShowerTable({s->dataDir, s->status}, *s);
    computeRadiants(*s);
    fuzz::drawInViews(*s, drawRadiants);
    drawShowerList(*s, s->raster);
    return 0;
}
