// Names of the stars and deep-sky objects (nazvy.dat): the reader, the
// lookups by place and by typed name and the constellation of a point.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "astro/astro.h"
#include "catalog/catalog.h"
#include "platform/data_items.h"

namespace {

// Cells of the place index: one degree of declination by one of right
// ascension.
constexpr int32_t CELL_COLUMNS = 360;
constexpr int32_t CELL_ROWS = 180;
// A star of the files matches its names when it lies this close (degrees)
// and its magnitude agrees to the file's tenth.
constexpr float MATCH_DEGREES = 1.5f / 3600.0f;
// Rounding to a tenth moves a magnitude by up to 0.05; the extra 0.001 leaves room for float error
// at that edge.
constexpr float MATCH_MAGNITUDE = 0.051f;

bool number(std::string_view field, float& value) {
    double v = 0;
    // The limit also keeps the later conversions to int32_t, of the hip field and the end record's
    // count, within range.
    if (!parseDataNumber(field, v) || std::fabs(v) > 1.0e6) return false;
    value = float(v);
    return true;
}

// Right ascension wraps, so -0.5 falls in column 359 and 360.2 in column 0. Declination is
// clamped, so +90 goes to the last row, 179, instead of one past it. The point (-0.5, 41.3) lies
// in row 131 and cell 131 * 360 + 359 = 47519.
int32_t cellOf(float raDeg, float decDeg) {
    int32_t column = int32_t(std::floor(raDeg));
    column = ((column % CELL_COLUMNS) + CELL_COLUMNS) % CELL_COLUMNS;
    const int32_t row = std::clamp(int32_t(std::floor(decDeg + 90.0f)), 0, CELL_ROWS - 1);
    return row * CELL_COLUMNS + column;
}

bool parseStar(const std::vector<std::string_view>& f, NameCatalogue& c) {
    StarNameKey k;
    float hip = 0;
    // A star has five fields, or ten when five names follow. The size is tested before any field
    // is touched, and nothing is added to the catalogue until the numbers have passed.
    if (f.size() != 5 && f.size() != 10) return false;
    if (!number(f[1], k.raDeg) || !number(f[2], k.decDeg) || !number(f[3], k.magnitude) ||
        !number(f[4], hip) || k.raDeg < 0 || k.raDeg >= 360 || std::fabs(k.decDeg) > 90 || hip < 0)
        return false;
    k.hip = int32_t(hip);
    if (f.size() == 10) {
        // The index is taken before the push, when the size is the place the new entry will get.
        // It stays right when indexStars reorders the stars, because named itself is not sorted.
        k.named = int32_t(c.named.size());
        c.named.push_back({std::string(f[5]), std::string(f[6]), std::string(f[7]), std::string(f[8]),
                           std::string(f[9])});
    }
    c.stars.push_back(k);
    return true;
}

bool parseDeepSky(const std::vector<std::string_view>& f, NameCatalogue& c) {
    DeepSkyName d;
    // The kind must be exactly one character, which also makes reading f[5][0] below valid.
    if (f.size() != 10 || f[5].size() != 1) return false;
    if (!number(f[6], d.raDeg) || !number(f[7], d.decDeg) || !number(f[8], d.magnitude) ||
        !number(f[9], d.sizeArcmin) || d.raDeg < 0 || d.raDeg >= 360 || std::fabs(d.decDeg) > 90)
        return false;
    d.messier = f[1];
    d.ngc = f[2];
    d.name = f[3];
    d.slovakName = f[4];
    d.kind = f[5][0];
    c.deepSky.push_back(d);
    return true;
}

bool parseSpan(const std::vector<std::string_view>& f, NameCatalogue& c) {
    ConstellationSpan b;
    if (f.size() != 5) return false;
    if (!number(f[2], b.raLowHours) || !number(f[3], b.raHighHours) || !number(f[4], b.decLowDeg))
        return false;
    b.abbreviation = f[1];
    // Spans keep the order of the file, and constellationAt depends on it because it takes the
    // first that fits.
    c.spans.push_back(b);
    return true;
}

// Sorts the stars by cell and records where each cell begins; keeps the
// proper-named stars in order of brightness for the labels.
void indexStars(NameCatalogue& c) {
    std::stable_sort(c.stars.begin(), c.stars.end(), [](const StarNameKey& a, const StarNameKey& b) {
        return cellOf(a.raDeg, a.decDeg) < cellOf(b.raDeg, b.decDeg);
    });
    // One entry more than there are cells, so that cellStart[cell + 1] is the end of the last cell
    // too. Each star is counted one place after its cell, and the running sum turns counts into
    // starts: cells with 2, 0 and 3 stars give 0, 2, 0, 3 and then 0, 2, 2, 5.
    c.cellStart.assign(size_t(CELL_COLUMNS * CELL_ROWS + 1), 0);
    for (const StarNameKey& k : c.stars) ++c.cellStart[size_t(cellOf(k.raDeg, k.decDeg)) + 1];
    for (size_t i = 1; i < c.cellStart.size(); ++i) c.cellStart[i] += c.cellStart[i - 1];
    // The entries are indices into c.stars, so this list must be built after the sort by cell and
    // rebuilt whenever the stars move.
    c.labelOrder.clear();
    for (size_t i = 0; i < c.stars.size(); ++i) {
        const StarNameKey& k = c.stars[i];
        if (k.named >= 0 && !c.named[size_t(k.named)].name.empty() && k.magnitude < LABEL_FAINTEST)
            c.labelOrder.push_back(int32_t(i));
    }
    std::stable_sort(c.labelOrder.begin(), c.labelOrder.end(), [&c](int32_t a, int32_t b) {
        return c.stars[size_t(a)].magnitude < c.stars[size_t(b)].magnitude;
    });
}

}  // namespace

// Splits at commas; a quoted field may contain commas, but not a quote. An empty result means a
// damaged line. The fields are views into line and must not outlive it.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    // The equality matters: after a trailing comma i equals the size, and one more pass adds the
    // empty last field. "a," therefore gives two fields.
    while (i <= line.size()) {
        if (i < line.size() && line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return {};  // an open quote: damaged
            out.push_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
            // Only a comma or the end of the line may follow a closing quote.
            if (i < line.size() && line[i] != ',') return {};
            ++i;
        } else {
            const size_t comma = line.find(',', i);
            const size_t end = comma == std::string_view::npos ? line.size() : comma;
            out.push_back(line.substr(i, end - i));
            i = end + 1;
        }
    }
    return out;
}

void readNameCatalogue(const DataSource& src, Catalogues& s) {
    NameCatalogue& c = s.names;
    // Starting from an empty catalogue keeps a repeated read from adding to the old records, and
    // leaves loaded at its default if the file cannot be read.
    c = NameCatalogue{};
    const std::string path = src.dataDir + NAMES_FILE;
    const std::vector<uint8_t> bytes = readFileBytes(path);
    if (bytes.empty()) return;  // a missing file is reported with the others
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    int32_t damaged = 0, records = 0;
    // The last line "E,count" counts the records before it: without it, or
    // with another count, the file was cut short or mixed up.
    int32_t endCount = -1;
    bool afterEnd = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const std::vector<std::string_view> f = splitFields(line);
        // Tested before the line is looked at, so the end record does not mark itself, while any
        // later line that is not empty does, even a second end record.
        if (endCount >= 0) afterEnd = true;
        if (f.size() == 2 && f[0] == "E") {
            float count = 0;
            if (number(f[1], count) && count >= 0) endCount = int32_t(count);
            else ++damaged;
            continue;
        }
        // Damaged lines are counted as well, so the total compares with the end record by lines
        // present, not by lines understood.
        ++records;
        bool ok = false;
        if (!f.empty() && f[0] == "S") ok = parseStar(f, c);
        else if (!f.empty() && f[0] == "D") ok = parseDeepSky(f, c);
        else if (!f.empty() && f[0] == "B") ok = parseSpan(f, c);
        else if (f.size() == 3 && f[0] == "G") {
            c.genitives.emplace_back(std::string(f[1]), std::string(f[2]));
            ok = true;
        }
        if (!ok) ++damaged;
    }
    // The index needs the complete list, as sorting moves the stars. Records that did parse stay
    // in use even if a fault is reported below, where the first fault that applies is the one
    // told.
    indexStars(c);
    c.loaded = !c.stars.empty();
    std::string fault;
    if (damaged > 0 || !c.loaded)
        fault = std::to_string(damaged) + " records could not be read";
    else if (endCount < 0)
        fault = "cut short: its end record is missing (" + std::to_string(records) + " records read)";
    else if (afterEnd || endCount != records)
        fault = std::to_string(records) + " records where its end record counts " + std::to_string(endCount);
    if (!fault.empty()) reportFailure(src.status, STATUS_DAMAGED_FILE, NAMES_FILE, path + ": " + fault);
}

int32_t findStarName(const NameCatalogue& c, float raDeg, float decDeg, float magnitude) {
    if (c.cellStart.empty()) return -1;
    int32_t best = -1;
    // Starting at the limit lets one comparison both refuse stars too far away and keep the
    // nearest. The result is an index into c.stars, or -1 when nothing matches.
    float bestDistance = MATCH_DEGREES;
    const float cosDec = std::max(std::cos(decDeg * DEG_TO_RAD_F), 1.0e-4f);
    for (int32_t dr = -1; dr <= 1; ++dr)
        for (int32_t dc = -1; dc <= 1; ++dc) {
            const int32_t cell = cellOf(raDeg + float(dc) / cosDec, decDeg + float(dr));
            for (int32_t i = c.cellStart[size_t(cell)]; i < c.cellStart[size_t(cell) + 1]; ++i) {
                const StarNameKey& k = c.stars[size_t(i)];
                if (std::fabs(k.magnitude - magnitude) > MATCH_MAGNITUDE) continue;
                float dRa = std::fabs(k.raDeg - raDeg);
                // Takes the short way round the circle: 359.9999 and 0.0001 are 0.0002 degrees
                // apart.
                if (dRa > 180.0f) dRa = 360.0f - dRa;
                // A degree of right ascension shrinks with the cosine of the declination: at 60
                // degrees, 2 arcseconds of it are only 1 on the sky. Over such small distances the
                // flat formula is enough.
                const float d = std::hypot(dRa * cosDec, k.decDeg - decDeg);
                if (d <= bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
            if (std::fabs(decDeg) > 89.0f) break;  // near a pole the rows hold every column
        }
    return best;
}

std::string constellationAt(const NameCatalogue& c, float ra, float dec) {
    if (c.spans.empty()) return "";
    // The table is on the equator of B1875.0: find the B1875 place whose
    // precession to J2000.0 is the given one (a rotation of under a degree,
    // so three corrections reach the float's precision).
    constexpr double B1875_CENTURIES = -1.25;
    // ra and dec are in radians. Each pass precesses the current guess to J2000.0 and moves it by
    // the amount it missed the given place.
    float r = ra, d = dec;
    for (int32_t k = 0; k < 3; ++k) {
        float pr = r, pd = d;
        precessToJ2000(pr, pd, B1875_CENTURIES);
        float dRa = ra - pr;
        // Keeps the correction short across 0h: 0.01 - 6.27 = -6.26 becomes about 0.023 instead of
        // nearly a full turn backwards.
        if (dRa > PI_F) dRa -= TWO_PI_F;
        if (dRa < -PI_F) dRa += TWO_PI_F;
        r += dRa;
        d = std::clamp(d + (dec - pd), -PI_F / 2, PI_F / 2);
    }
    float hours = r / DEG_TO_RAD_F / 15.0f;
    // fmod keeps the sign, so -0.5 stays negative and needs the 24 added to become 23.5.
    hours = std::fmod(hours, 24.0f);
    if (hours < 0) hours += 24.0f;
    const float decDeg = d / DEG_TO_RAD_F;
    // A span has a lower limit in declination but no upper one, so the first fit decides, and the
    // spans must run from north to south. The upper hour is excluded, so a point on a shared
    // border belongs to one span only.
    for (const ConstellationSpan& b : c.spans)
        if (decDeg >= b.decLowDeg && hours >= b.raLowHours && hours < b.raHighHours) return b.abbreviation;
    return "";
}

std::string genitiveOf(const NameCatalogue& c, const std::string& abbreviation) {
    // The abbreviation must match exactly, case included. The first entry wins if one is repeated,
    // and an unknown one gives an empty text.
    for (const auto& [abbr, genitive] : c.genitives)
        if (abbr == abbreviation) return genitive;
    return "";
}

// --- labels ---------------------------------------------------------------------------


std::string starLabel(const NameCatalogue& c, const NamedStar& n) {
    (void)c;
    // The Slovak name goes first; the result is empty only when both names are.
    return n.slovakName.empty() ? n.name : n.slovakName;
}

