// A fuzzed panorama photograph through loadPictures: the mask is made from
// it on first use and both are loaded for the bright sky and pasted.
#include <filesystem>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz::copyRealFile("grabc.bmp"), true);
    (void)ready;
    std::filesystem::remove(fuzz::dataDir() + "fuzzc.bmp");
    fuzz::writeFile("fuzz.bmp", data, size);
    auto s = fuzz::makeState();
    s->site.panoramaName = "fuzz";
    s->flags.brightSky = true;
    loadPictures(*s);
    pastePanorama(*s, s->raster, s->drawMemory);
    pasteGlyphStrip(*s, s->raster);
    return 0;
}
