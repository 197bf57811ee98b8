// The BMP decoder, and the decoded picture put on the screen.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Image img;
    if (!decodeBmp(data, size, img)) return 0;
    Raster r;
    openRaster(r, 64, 48);
    selectDrawPage(r, 2);
    putImage(r, img, {-40, 30});
    putImage(r, img, {-40, 30}, PutMode::Transparent);
    return 0;
}
