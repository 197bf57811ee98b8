// The star layer: a zone index (ic.dat) and two binary catalogues (kat1.dat
// north, kat2.dat south) of 5-byte records, each zone's stars stored from the
// brightest down. The catalogues are read into memory once; every frame reads
// the zones near the view, each only as far as the stars are brighter than
// the current limit.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "astro/astro.h"
#include "catalog/catalog.h"
#include "catalog/starfiles.h"
#include "platform/platform.h"

namespace {

constexpr int32_t ZONE_COLUMNS = 36, ZONE_ROWS = 18, NORTH_ROWS = 9;
// The filler record that ends every zone's run (magnitude 15.5): never drawn.
constexpr uint8_t FILLER_MAGNITUDE = 255;

// The first records of one catalogue's zones in the order they lie in the
// file: by right ascension, then by declination band.
std::vector<int32_t> zoneStarts(const Catalogues& s, bool north) {
    std::vector<int32_t> starts;
    for (int32_t i = 0; i < ZONE_COLUMNS; ++i)
        for (int32_t j = north ? 0 : NORTH_ROWS; j < (north ? NORTH_ROWS : ZONE_ROWS); ++j)
            starts.push_back(s.starZoneIndex[size_t(i)][size_t(j)]);
    return starts;
}

// The zone table's own rule: each catalogue's zones follow one another from
// its first record, each holding at least one.
bool zonesInOrder(const std::vector<int32_t>& starts) {
    if (starts.empty() || starts[0] != 1) return false;
    for (size_t k = 1; k < starts.size(); ++k)
        if (starts[k] <= starts[k - 1]) return false;
    return true;
}

}  // namespace

void readStarIndex(const DataSource& src, Catalogues& s) {
    for (auto& row : s.starZoneIndex) row.fill(0);
    s.starIndexSound = false;
    TextItems items;
    const std::string path = src.dataDir + "ic.dat";
    if (!openTextItems(items, path)) return;  // a missing file is reported with the others
    int32_t entries = 0;
    for (size_t i = 0; i < size_t(ZONE_COLUMNS); ++i)
        for (size_t j = 0; j < size_t(ZONE_ROWS) && !atEnd(items); ++j, ++entries)
            s.starZoneIndex[i][j] = readInt(items);
    const int32_t expected = ZONE_COLUMNS * ZONE_ROWS;
    std::string fault;
    if (entries < expected)
        fault = "holds " + std::to_string(entries) + " of its " + std::to_string(expected) + " zones";
    else if (!atEnd(items))
        fault = "holds more than its " + std::to_string(expected) + " zones";
    else if (!zonesInOrder(zoneStarts(s, true)) || !zonesInOrder(zoneStarts(s, false)))
        fault = "its zones do not follow one another from the first record";
    s.starIndexSound = fault.empty();
    if (!s.starIndexSound) reportFailure(src.status, STATUS_DAMAGED_FILE, "ic.dat", path + " " + fault);
}

namespace {

// The part of a star catalogue that is ever read (every record that starts
// at or before starfiles::LAST_READ_POSITION), read once so that a frame reads its zones
// from memory; fileBytes is the file's whole size, or -1 when it cannot be
// read (no stars are drawn from it then; the missing file is reported with
// the other data files).
std::vector<uint8_t> readCatalogue(const std::string& path, long& fileBytes) {
    fileBytes = -1;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return {};
    std::vector<uint8_t> bytes;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        std::rewind(f);
        if (size >= 0) {
            bytes.resize(size_t(std::min<long>(size, starfiles::LAST_READ_POSITION - 1 + starfiles::RECORD_BYTES)));
            bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
            fileBytes = size;
        }
    }
    std::fclose(f);
    return bytes;
}

// What is wrong with a catalogue of fileBytes bytes (bytes: the part ever
// read), checked against the zone table when that is sound: "" when nothing.
// Every zone is a run of records of never decreasing magnitude that ends
// with a filler record, so a cut, a shifted or an overwritten stretch shows.
std::string catalogueFault(const Catalogues& s, const std::vector<uint8_t>& bytes, long fileBytes, bool north) {
    if (fileBytes == 0) return "is empty";
    if (fileBytes % starfiles::RECORD_BYTES != 0) return "does not hold whole records (cut short?)";
    if (!s.starIndexSound) return "";
    const std::vector<int32_t> starts = zoneStarts(s, north);
    const int64_t records = int64_t(bytes.size()) / starfiles::RECORD_BYTES;
    const bool whole = int64_t(bytes.size()) == fileBytes;  // else a part beyond the read bound
    for (size_t k = 0; k < starts.size(); ++k) {
        const int64_t first = starts[k];
        int64_t last = k + 1 < starts.size() ? starts[k + 1] - 1 : records;
        if (first > records) {
            if (!whole) break;
            return "ends before zone " + std::to_string(k + 1) + " of " + std::to_string(starts.size()) +
                   " (cut short)";
        }
        if (last > records) {
            if (!whole) break;
            last = records;
        }
        auto magnitude = [&](int64_t record) { return bytes[size_t(starfiles::RECORD_BYTES * record - 1)]; };
        for (int64_t r = first + 1; r <= last; ++r)
            if (magnitude(r) < magnitude(r - 1))
                return "zone " + std::to_string(k + 1) + " is out of order at record " + std::to_string(r);
        if (magnitude(last) != FILLER_MAGNITUDE && (last < records || whole))
            return "zone " + std::to_string(k + 1) + " lacks its end record" +
                   (last == records ? std::string(" (cut short)") : std::string());
    }
    return "";
}

// Reads one catalogue and reports it when it is damaged; fileBytes -1 for
// one that cannot be read (reported with the other data files) or damaged.
std::vector<uint8_t> readCheckedCatalogue(const DataSource& src, const Catalogues& s, const char* name, bool north, long& fileBytes) {
    const std::string path = src.dataDir + name;
    std::vector<uint8_t> bytes = readCatalogue(path, fileBytes);
    if (fileBytes < 0) return bytes;
    const std::string fault = catalogueFault(s, bytes, fileBytes, north);
    if (fault.empty()) return bytes;
    // What can be read is still drawn; the colours are not matched to it.
    fileBytes = -1;
    reportFailure(src.status, STATUS_DAMAGED_FILE, name, path + " " + fault);
    return bytes;
}

// The colour file of a sound catalogue, when it holds one byte for each of
// the catalogue's records; otherwise empty (the stars are then drawn white)
// and, when the file is there but does not match, the user is told. A
// damaged catalogue is reported itself, never through its colours.
std::vector<uint8_t> readColourCodes(const DataSource& src, long catalogueBytes, const char* catalogueName, const char* name) {
    if (catalogueBytes < 0) return {};
    const std::string path = src.dataDir + name;
    if (!fileExists(path)) return {};  // reported with the other data files
    std::vector<uint8_t> codes = readFileBytes(path);
    if (codes.size() != size_t(catalogueBytes) / starfiles::RECORD_BYTES) {
        reportFailure(src.status, STATUS_DAMAGED_FILE, name,
                      path + " does not match " + catalogueName + "; the stars are drawn white");
        return {};
    }
    return codes;
}

}  // namespace

void openStarCatalogues(const DataSource& src, Catalogues& s) {
    long northBytes = -1, southBytes = -1;
    s.northCatalogue = readCheckedCatalogue(src, s, "kat1.dat", true, northBytes);
    s.southCatalogue = readCheckedCatalogue(src, s, "kat2.dat", false, southBytes);
    s.northColourCodes = readColourCodes(src, northBytes, "kat1.dat", "kat1bv.dat");
    s.southColourCodes = readColourCodes(src, southBytes, "kat2.dat", "kat2bv.dat");
}

void closeStarCatalogues(Catalogues& s) {
    s.northCatalogue.clear();
    s.southCatalogue.clear();
    s.northColourCodes.clear();
    s.southColourCodes.clear();
}

// Angular distance (radians) from the centre of a zone of band j to its
// farthest corner, a hair more for records placed just past the zone's edge.
static float zoneHalfDiagonal(int32_t j) {
    static const std::array<float, 18> table = [] {
        std::array<float, 18> t{};
        for (int32_t b = 0; b < 18; ++b) {
            const float centre = (b <= 8 ? float(b) + 0.5f : -(float(b - 9) + 0.5f)) * 10.0f * DEG_TO_RAD_F;
            float least = 1.0f;
            for (const float edge : {centre - 5.0f * DEG_TO_RAD_F, centre + 5.0f * DEG_TO_RAD_F}) {
                const float c = std::sin(centre) * std::sin(edge) +
                                std::cos(centre) * std::cos(edge) * std::cos(5.0f * DEG_TO_RAD_F);
                if (c < least) least = c;
            }
            t[size_t(b)] = std::acos(std::fmax(-1.0f, std::fmin(1.0f, least))) + 0.01f * DEG_TO_RAD_F;
        }
        return t;
    }();
    return table[size_t(j)];
}

// Whether any part of zone (i, j) may lie within reach (radians) of a point:
// the zone's centre lies closer than reach plus the zone's half-diagonal.
bool zoneWithin(int32_t i, int32_t j, float ra, float dec, float reach) {
    reach += zoneHalfDiagonal(j);
    if (reach >= PI_F) return true;
    const float k = std::cos(reach);
    const float raZ = (float(i) + 0.5f) * 10.0f * DEG_TO_RAD_F;
    float decZDeg = (float(j) + 0.5f) * 10.0f;
    if (j > 8) decZDeg = 90.0f - decZDeg;
    const float decZ = decZDeg * DEG_TO_RAD_F;
    return std::sin(decZ) * std::sin(dec) + std::cos(decZ) * std::cos(dec) * std::cos(ra - raZ) > k;
}

std::vector<CatalogueStar> starsNear(const Catalogues& s, float ra, float dec, float radius, float magLimit) {
    std::vector<CatalogueStar> out;
    const float cosRadius = std::cos(radius);
    for (int32_t j = 0; j < 18; ++j)
        for (int32_t i = 0; i < 36; ++i) {
            if (!zoneWithin(i, j, ra, dec, radius)) continue;
            const bool north = j <= 8;
            starfiles::forEachZoneStar(north ? s.northCatalogue : s.southCatalogue, north, i, j,
                            s.starZoneIndex[size_t(i)][size_t(j)], magLimit,
                            [&](float raDeg, float decDeg, float magnitude, size_t) {
                                const float r = raDeg * DEG_TO_RAD_F, d = decDeg * DEG_TO_RAD_F;
                                if (std::sin(d) * std::sin(dec) + std::cos(d) * std::cos(dec) * std::cos(ra - r) >=
                                    cosRadius)
                                    out.push_back({raDeg, decDeg, magnitude});
                            });
        }
    return out;
}
