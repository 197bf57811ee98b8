// The NGC and IC catalogue (ngcic.dat, from OpenNGC): the reader and its
// merge into the names of the deep-sky objects.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "astro/astro.h"
#include "catalog/catalog.h"
#include "platform/data_items.h"

namespace {

// The return value tells whether the field is well formed, and `present` whether it held anything.
// An empty field succeeds and leaves `value` untouched, so the caller's default stands.
bool optionalNumber(std::string_view field, float& value, bool& present) {
    present = !field.empty();
    if (!present) return true;
    double v = 0;
    if (!parseDataNumber(field, v) || std::fabs(v) > 1.0e6) return false;
    value = float(v);
    return true;
}

// Types are matched whole and case counts; a type not listed becomes '*'. A cluster with
// nebulosity (Cl+N) goes with the open clusters, not the nebulae.
char symbolKind(std::string_view type) {
    if (type == "G" || type == "GPair" || type == "GTrpl" || type == "GGroup") return 'g';
    if (type == "OCl" || type == "Cl+N") return 'o';
    if (type == "GCl") return 'h';
    if (type == "PN") return 'p';
    if (type == "HII" || type == "EmN" || type == "Neb" || type == "RfN" || type == "SNR" || type == "DrkN")
        return 'd';
    return '*';
}

// Unmeasured objects are thinned by size: a tenth of a degree counts as
// 12.5, a whole degree as 10.
float estimatedMagnitude(float majorArcmin) {
    // With arcminutes in, 10 gives 12.5 and 100 gives 10. The floor of 0.1 keeps the logarithm
    // finite for an unknown size of 0, which comes out as 17.5.
    return 15.0f - 2.5f * std::log10(std::max(majorArcmin, 0.1f));
}

// Fills `d` as it goes, so after a false return it may be half written and must be dropped.
bool parseRecord(std::string_view line, DeepSkyName& d) {
    const std::vector<std::string_view> f = splitFields(line);
    if (f.size() != 11 || f[0].empty() || f[1].empty()) return false;
    bool present = false, hasMajor = false, hasMinor = false, hasAngle = false, hasMessier = false;
    float messier = 0;
    // An empty field passes optionalNumber, so `present` is tested too: a record without a place
    // is refused.
    if (!optionalNumber(f[2], d.raDeg, present) || !present || d.raDeg < 0 || d.raDeg >= 360) return false;
    if (!optionalNumber(f[3], d.decDeg, present) || !present || std::fabs(d.decDeg) > 90) return false;
    if (!optionalNumber(f[4], d.magnitude, d.hasMagnitude) || !optionalNumber(f[5], d.sizeArcmin, hasMajor) ||
        !optionalNumber(f[6], d.minorArcmin, hasMinor) || !optionalNumber(f[7], d.angleDeg, hasAngle) ||
        !optionalNumber(f[8], messier, hasMessier))
        return false;
    // A Messier number of 0 is let through here and then treated as none.
    if (d.sizeArcmin < 0 || d.minorArcmin < 0 || messier < 0 || messier > 110) return false;
    if (!hasAngle) d.angleDeg = -1;
    if (!hasMinor) d.minorArcmin = d.sizeArcmin;
    if (!d.hasMagnitude) d.magnitude = 0;
    d.ngc = f[0];
    d.type = f[1];
    d.kind = symbolKind(f[1]);
    if (hasMessier && messier >= 1) d.messier = "M " + std::to_string(int32_t(messier));
    d.name = f[9];
    d.slovakName = f[10];
    // An unmeasured object has magnitude 0, which would rank it among the brightest; ordering
    // therefore goes by drawMagnitude.
    d.drawMagnitude = d.hasMagnitude ? d.magnitude : estimatedMagnitude(d.sizeArcmin);
    return true;
}

}  // namespace

DeepSkyFile parseDeepSkyFile(std::string_view text) {
    DeepSkyFile out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Without this, a line ending in CR LF would carry the CR into its last field, and a blank
        // one would count as skipped.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        DeepSkyName d;
        if (parseRecord(line, d)) out.objects.push_back(std::move(d));
        else ++out.skipped;
    }
    return out;
}

void mergeDeepSky(NameCatalogue& c, std::vector<DeepSkyName> objects) {
    // An object the names already hold (the Messier list and the bright NGC
    // objects) takes the catalogue's shape and type and keeps its names.
    std::vector<std::pair<std::string, size_t>> known;
    // Positions are kept rather than pointers, because the push_back below may move the whole
    // list.
    for (size_t i = 0; i < c.deepSky.size(); ++i)
        if (!c.deepSky[i].ngc.empty()) known.emplace_back(c.deepSky[i].ngc, i);
    std::sort(known.begin(), known.end());
    for (DeepSkyName& d : objects) {
        // Pairs sort by name, then position, so searching with position 0 lands on the first entry
        // of that name.
        const auto at = std::lower_bound(known.begin(), known.end(), std::make_pair(d.ngc, size_t(0)));
        if (at != known.end() && at->first == d.ngc) {
            DeepSkyName& k = c.deepSky[at->second];
            k.minorArcmin = d.minorArcmin;
            k.angleDeg = d.angleDeg;
            k.type = d.type;
            // From here to the Messier number only gaps are filled; the entry's own magnitude and
            // kind stay as they were.
            if (k.sizeArcmin <= 0) k.sizeArcmin = d.sizeArcmin;
            if (k.name.empty()) k.name = d.name;
            if (k.slovakName.empty()) k.slovakName = d.slovakName;
            if (k.messier.empty()) k.messier = d.messier;
            k.drawMagnitude = d.drawMagnitude;
            continue;
        }
        c.deepSky.push_back(std::move(d));
    }
    c.deepSkyDrawOrder.clear();
    // An entry the catalogue never matched still has the default drawMagnitude of 99 and is left
    // out by the limit of 90.
    for (size_t i = 0; i < c.deepSky.size(); ++i)
        if (c.deepSky[i].messier.empty() && !c.deepSky[i].ngc.empty() && c.deepSky[i].drawMagnitude < 90)
            c.deepSkyDrawOrder.push_back(int32_t(i));
    // The order holds indices into deepSky, so it must be rebuilt whenever that list is
    // rearranged. Equal magnitudes keep list order.
    std::stable_sort(c.deepSkyDrawOrder.begin(), c.deepSkyDrawOrder.end(), [&c](int32_t a, int32_t b) {
        return c.deepSky[size_t(a)].drawMagnitude < c.deepSky[size_t(b)].drawMagnitude;
    });
}

void readDeepSkyCatalogue(const DataSource& src, Catalogues& s) {
    const std::string path = src.dataDir + DEEP_SKY_FILE;
    const std::vector<uint8_t> bytes = readFileBytes(path);
    if (bytes.empty()) return;  // a missing file is reported with the others
    // The parser only views `bytes`, while the records copy their text into their own strings.
    DeepSkyFile file =
        parseDeepSkyFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (file.skipped > 0)
        reportFailure(src.status, STATUS_DAMAGED_FILE,
                      std::string(DEEP_SKY_FILE) + ": " + std::to_string(file.skipped) + " riadkov vynechanych",
                      path + ": " + std::to_string(file.skipped) + " records skipped");
    // Skipped lines do not stop the merge: the records that did read are still added.
    mergeDeepSky(s.names, std::move(file.objects));
}

