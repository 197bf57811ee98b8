// udaje.dat through readSettings, with the real horizon profile beside it.
#include "app/app.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz::copyRealFile("obzorl.dat"), true);
    (void)ready;
    fuzz::writeFile("udaje.dat", data, size);
    auto s = fuzz::makeState();
    readSettings(*s);
    return 0;
}
