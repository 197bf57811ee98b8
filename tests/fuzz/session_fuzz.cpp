// The whole program on a fuzzed data file: the first byte picks one of the
// small files, the rest replaces it, every other file is the real one. A
// short headless session then starts up and passes through the horizon
// strip, the tables panel, the whole-sky disc, the zenith disc, the conic
// chart and close-ups, so values a reader let through are also drawn.
#include <array>
#include <filesystem>
#include <sstream>

#include "app/batch.h"
#include "fuzz_support.h"

namespace {

const std::array<const char*, 11> kFiles = {"udaje.dat", "obzorl.dat", "planet.dat", "komety.dat",
                                            "showers.tab", "const.txt",  "mes.dat",    "obj.dat",
                                            "mw.dat",    "suhv.dat",   "hranice.dat"};

// At 640 x 480 the menu bar starts at column 45: "Vizura" is its first entry
// (x 372), the lock menu its third (x 548, equator on row 5, y 63).
const char* kScript =
    "size 640 480\n"
    "today 2026-12-24\n"
    "pass\n"
    "key t\npass\nkey k\npass\nkey t\npass\n"
    "mouse 372 21 1\npass\nmouse 372 21\npass\n"
    "mouse 320 240\npass\nkey -\npass\n"
    "mouse 548 21\npass\nmouse 548 63 1\npass\nmouse 548 63\npass\n"
    "mouse 200 300\nwheel 1\npass\nwheel 2\npass\nwheel 3\npass\n"
    "key c\npass\nkey c\npass\nkey s\npass\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        const std::filesystem::path real = std::string(VIZURA_SOURCE_DIR) + "/dataSk";
        // The big pictures (panorama, its mask, the Moon) have their own
        // targets; without them a session starts many times faster, and the
        // horizon profile comes from obzorl.dat.
        for (const auto& entry : std::filesystem::directory_iterator(real))
            if (entry.is_regular_file() && entry.path().extension() != ".bmp")
                fuzz::copyRealFile(entry.path().filename().string());
        fuzz::copyRealFile("grabc.bmp");
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    const char* name = kFiles[data[0] % kFiles.size()];
    fuzz::writeFile(name, data + 1, size - 1);
    std::istringstream script(kScript);
    runBatchScript(script, fuzz::dataDir());
    // Put the real file back; obzorl.dat exists only after a first start.
    std::error_code ec;
    const std::string real = std::string(VIZURA_SOURCE_DIR) + "/dataSk/" + name;
    if (!std::filesystem::copy_file(real, fuzz::dataDir() + name,
                                    std::filesystem::copy_options::overwrite_existing, ec))
        std::filesystem::remove(fuzz::dataDir() + name, ec);
    return 0;
}
