// The horizon profile (l.dat) through readSettings, named by the real udaje.dat.
#include "app/app.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz::copyRealFile("udaje.dat"), true);
    (void)ready;
    auto s = fuzz::makeState();
    // The profile is read from the panorama's name with "l.dat" after it;
    // find that name first, then put the input there.
    readSettings(*s);
    fuzz::writeFile(s->site.panoramaName + "l.dat", data, size);
    readSettings(*s);
    return 0;
}
