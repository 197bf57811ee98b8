// Readers of the Milky Way's band (mw.dat: the lines of its edge, then the
// points its areas are filled from) and of the objects layer (obj.dat's
// outlines, mes.dat's list).
#include <string>
#include <vector>

#include "catalog/catalog.h"

namespace {

constexpr int32_t MILKY_WAY_SEGMENTS = 1261;
constexpr int32_t MILKY_WAY_SEEDS = 235;
constexpr int32_t OBJECT_SEGMENTS = 309;
constexpr int32_t DEEP_SKY_OBJECTS = 107;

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

void readObjectFiles(const DataSource& src, Catalogues& s) {
    s.objectSegments.clear();
    s.messierObjects.clear();
    TextItems items;
    float f[5];
    if (openTextItems(items, src.dataDir + "obj.dat")) {
        for (int32_t k = 0; k < OBJECT_SEGMENTS; ++k) {
            if (!readNumbers(items, f, 4)) break;
            s.objectSegments.push_back({f[0], f[1], f[2], f[3]});
        }
    }
    s.messierFileRead = openTextItems(items, src.dataDir + "mes.dat");
    if (!s.messierFileRead) return;
    // A record cut short ends the list.
    for (int32_t k = 0; k < DEEP_SKY_OBJECTS; ++k) {
        if (atEnd(items)) break;
        MessierRecord o;
        o.number = readInt(items);
        if (!readNumbers(items, f, 5)) break;
        if (atEnd(items)) break;
        const std::string kind = readItem(items);
        if (atEnd(items)) break;
        o.angle = readInt(items);
        o.ra = f[0];
        o.dec = f[1];
        o.major = f[2];
        o.minor = f[3];
        o.magnitude = f[4];
        o.kind = kind.empty() ? ' ' : kind[0];
        s.messierObjects.push_back(o);
    }
}
