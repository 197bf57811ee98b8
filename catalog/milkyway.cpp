// The Milky Way's outline (mw.dat): segment records, then the seeds of its
// fills.
#include <string>
#include <vector>

#include "catalog/catalog.h"

namespace {

constexpr int32_t MILKY_WAY_SEGMENTS = 1261;
constexpr int32_t MILKY_WAY_SEEDS = 235;

// Parses mw.dat's bytes: complete segment records, then complete seeds.
void parseMilkyWay(Catalogues& s, const std::vector<uint8_t>& bytes) {
    s.milkyWaySegments.clear();
    s.milkyWaySeeds.clear();
    TextItems items;
    items.data.assign(bytes.begin(), bytes.end());
    if (items.data.compare(0, 3, "\xEF\xBB\xBF") == 0) items.pos = 3;
    float f[4];
    for (int32_t k = 0; k < MILKY_WAY_SEGMENTS; ++k) {
        if (!readNumbers(items, f, 4)) return;
        s.milkyWaySegments.insert(s.milkyWaySegments.end(), f, f + 4);
    }
    for (int32_t k = 0; k < MILKY_WAY_SEEDS; ++k) {
        if (!readNumbers(items, f, 2)) return;
        s.milkyWaySeeds.insert(s.milkyWaySeeds.end(), f, f + 2);
    }
}

}  // namespace

void readMilkyWay(const DataSource& src, Catalogues& s) {
    const std::string path = src.dataDir + "mw.dat";
    std::vector<uint8_t> bytes = readFileBytes(path);
    if (bytes != s.milkyWayBytes || s.milkyWayBytes.empty()) {
        parseMilkyWay(s, bytes);
        s.milkyWayBytes = std::move(bytes);
    }
}
