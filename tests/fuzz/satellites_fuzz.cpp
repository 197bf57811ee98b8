// The element-set reader, and every set it accepts initialised and
// propagated a day either way (SGP4 must report, not crash, on any elements
// that pass the reader's checks).
#include <cstdint>
#include <string_view>

#include "astro/satellites.h"
#include "astro/sgp4.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TleFile f = parseTleText(std::string_view(reinterpret_cast<const char*>(data), size));
    GeodeticSite site;
    site.latitude = 0.84;
    site.longitude = 0.3;
    for (const TleElements& e : f.sets) {
        const Sgp4Model m = initSgp4(e);
        for (double minutes : {-1440.0, 0.0, 1440.0}) {
            const Sgp4State st = propagateSgp4(m, minutes);
            if (st.status == Sgp4Status::ok) (void)lookFromSite(st, site, 1.0);
        }
    }
    return 0;
}
