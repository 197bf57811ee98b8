// The star files' records (kat1.dat, kat2.dat: 5 bytes each) read zone by
// zone; drawing and picking both read the zones through forEachZoneStar.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace starfiles {

constexpr int32_t RECORD_BYTES = 5;
// Records starting beyond this 1-based byte position are never read.
constexpr int64_t LAST_READ_POSITION = 1250000;

// Fixed overrides of the reader, kept because the star files are laid out
// around them: the first record read from a southern zone whose index entry
// is A or B is drawn at a fixed magnitude, and one northern record is never
// drawn (it still counts for the test that ends its zone). The files built
// by tools/data/build_stars.py put no real star on these places.
constexpr int32_t SOUTH_FIX_ZONE_A = 23219;
constexpr float SOUTH_FIX_MAG_A = -1.7f;
constexpr int32_t SOUTH_FIX_ZONE_B = 101626;
constexpr float SOUTH_FIX_MAG_B = -0.7f;
constexpr int64_t NORTH_HIDDEN_POSITION = 234696;

// Visits the records of zone (i, j) from its first until a star not brighter
// than cutoff, the read bound or the end of the catalogue: visit(raDeg,
// decDeg, magnitude, record) with the J2000 place in degrees and the record's
// 0-based number in the file. Drawing and picking both read the zones
// through here.
template <typename Visit>
void forEachZoneStar(const std::vector<uint8_t>& catalogue, bool north, int32_t i, int32_t j, int32_t start,
                     float cutoff, Visit&& visit) {
    if (start < 1) return;
    const int64_t size = int64_t(catalogue.size());
    bool first = true;
    // pos is the record's 1-based byte position.
    for (int64_t pos = int64_t(RECORD_BYTES) * start - 4; pos <= LAST_READ_POSITION && pos - 1 + RECORD_BYTES <= size;
         pos += RECORD_BYTES) {
        const uint8_t* rec = catalogue.data() + (pos - 1);
        const int16_t raOffset = int16_t(uint16_t(rec[0] | (rec[1] << 8)));
        const int16_t decOffset = int16_t(uint16_t(rec[2] | (rec[3] << 8)));
        float magnitude = float(int32_t(rec[4]) - 100) / 10.0f;
        if (first && !north) {
            if (start == SOUTH_FIX_ZONE_A) magnitude = SOUTH_FIX_MAG_A;
            if (start == SOUTH_FIX_ZONE_B) magnitude = SOUTH_FIX_MAG_B;
        }
        first = false;
        if (magnitude >= cutoff) return;
        if (north && pos == NORTH_HIDDEN_POSITION) continue;
        const float raDeg = float(raOffset) / 6550.0f + float(10 * i + 5);
        const float decDeg = north ? float(decOffset) / 6550.0f + float(10 * j + 5)
                                   : -float(decOffset) / 6550.0f - 5.0f - float(10 * (j - 9));
        visit(raDeg, decDeg, magnitude, size_t((pos - 1) / RECORD_BYTES));
    }
}


}  // namespace starfiles
