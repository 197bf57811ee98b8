// suhv.dat through readFigures and drawFigures.
#include "catalog/catalog.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile("suhv.dat", data, size);
    auto s = fuzz::makeState();
    readFigures(*s);
    fuzz::drawInViews(*s, drawFigures);
    return 0;
}
