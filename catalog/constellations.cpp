// Constellation figures (suhv.dat), boundaries (hranice.dat) and names with
// their label positions (const.txt), read once at start-up.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "astro/astro.h"
#include "catalog/catalog.h"

namespace {

// The real figures with every star a line end take 752 segments (see
// dataSk/SOURCES.md); fewer records would have to drop bright stars.
constexpr int32_t FIGURE_RECORDS = 752;
static_assert(std::tuple_size_v<decltype(Catalogues::figureSegments)> == FIGURE_RECORDS + 1);
constexpr int32_t BOUNDARY_RECORDS = 806;
constexpr int32_t NAME_RECORDS = 89;

float littleEndianFloat(const uint8_t* b) {
    const uint32_t bits = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) |
                          (uint32_t(b[3]) << 24);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Reads `count` numbers of one record; false when the file ended before the
// record was complete.
template <size_t N>
bool readRecord(TextItems& items, std::array<float, N>& out, size_t count) {
    for (size_t k = 0; k < count; ++k) {
        if (atEnd(items)) return false;
        out[k] = float(readNumber(items));
    }
    return true;
}

}  // namespace

void readFigures(const DataSource& src, Catalogues& s) {
    s.figureCount = 0;
    for (auto& row : s.figureSegments) row.fill(0);
    TextItems items;
    if (!openTextItems(items, src.dataDir + "suhv.dat")) return;
    for (int32_t k = 1; k <= FIGURE_RECORDS; ++k) {
        if (!readRecord(items, s.figureSegments[size_t(k)], 4)) {
            s.figureSegments[size_t(k)].fill(0);
            return;
        }
        s.figureCount = k;
    }
}

void readBoundaries(const DataSource& src, Catalogues& s) {
    s.boundaryCount = 0;
    for (auto& row : s.boundaryArcs) row.fill(0);
    const std::vector<uint8_t> bytes = readFileBytes(src.dataDir + "hranice.dat");
    const size_t records = std::min<size_t>(bytes.size() / 12, BOUNDARY_RECORDS);
    for (size_t k = 0; k < records; ++k)
        for (size_t f = 0; f < 3; ++f)
            s.boundaryArcs[k + 1][f] = littleEndianFloat(bytes.data() + 12 * k + 4 * f);
    s.boundaryCount = int32_t(records);
    // The meridian arc at 165 degrees from -40 to -35 degrees, whatever the
    // file holds there.
    s.boundaryArcs[760] = {-0.6981317f, -0.61086524f, 2.87979327f};
}

void readConstellationNames(const DataSource& src, Catalogues& s) {
    s.constellationNameCount = 0;
    for (auto& n : s.constellationNames) n = {};
    TextItems items;
    if (!openTextItems(items, src.dataDir + "const.txt")) return;
    for (int32_t k = 1; k <= NAME_RECORDS; ++k) {
        ConstellationName n;
        if (atEnd(items)) return;
        n.slovakName = readItem(items);
        if (atEnd(items)) return;
        n.latinName = readItem(items);
        if (atEnd(items)) return;
        n.abbreviation = readItem(items).substr(0, 3);
        if (atEnd(items)) return;
        n.ra = float(readNumber(items));
        if (atEnd(items)) return;
        n.dec = float(readNumber(items));
        s.constellationNames[size_t(k)] = n;
        s.constellationNameCount = k;
    }
}

