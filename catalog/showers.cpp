// Meteor showers: the table file (showers.tab).
#include <cmath>
#include <cstdlib>
#include <string>

#include "astro/astro.h"
#include "catalog/catalog.h"

// Reads the meteor shower table into memory, keeping each line both as text and as a parsed
// record. The file is taken item by item through one moving position: three group counts, a title,
// then the lines. Each line is cut at fixed columns, and month names with days become days of the
// year.
std::string_view showerColumns(const std::string& line, size_t first, size_t last) {
    // Columns count from 1 and include both ends, so 21 to 23 is substr(20, 3). A line that stops
    // inside the field gives the part it has.
    if (line.size() < first) return {};
    return std::string_view(line).substr(first - 1, last - first + 1);
}

int32_t monthFromName(std::string_view name) {
    static const char* const names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int32_t m = 0; m < 12; ++m)
        if (name == names[m]) return m + 1;
    return 0;
}

namespace {


int32_t dayOfYearFrom(std::string_view month, std::string_view day) {
    const int32_t m = monthFromName(month);
    // An unknown month gives m = 0, so DAYS_BEFORE_MONTH needs an entry at 0 besides those for
    // months 1 to 12.
    return int32_t(std::nearbyint(leadingSingle(day))) + DAYS_BEFORE_MONTH[size_t(m)];
}

// One list item of the table: leading blanks dropped, up to the first comma
// outside double quotes or the line end; the separator is consumed.
std::string nextItem(const std::string& data, size_t& pos) {
    while (pos < data.size() && (data[pos] == ' ' || data[pos] == '\t')) ++pos;
    std::string item;
    bool quoted = false;
    while (pos < data.size()) {
        const char c = data[pos];
        // A line end closes the item even inside open quotes, so a missing quote cannot swallow
        // the following lines.
        if (c == '\r' || c == '\n') break;
        if (c == ',' && !quoted) break;
        if (c == '"') quoted = !quoted;
        item += c;
        ++pos;
    }
    if (pos < data.size() && data[pos] == ',') {
        ++pos;
    } else {
        if (pos < data.size() && data[pos] == '\r') ++pos;
        if (pos < data.size() && data[pos] == '\n') ++pos;
    }
    // The quotes go only when the outer pair is the only one: "A, B" in quotes loses them, while
    // an item with a further quote inside stays as it is.
    if (item.size() >= 2 && item.front() == '"' && item.back() == '"' &&
        item.find('"', 1) == item.size() - 1)
        item = item.substr(1, item.size() - 2);
    return item;
}

ShowerRecord parseShowerLine(const std::string& line) {
    ShowerRecord r;
    r.name = std::string(showerColumns(line, 1, 20));
    r.code = std::string(showerColumns(line, 21, 23));
    // Begin and end are worked out separately, so a shower running from December into January has
    // an endDay smaller than its beginDay.
    r.beginDay = dayOfYearFrom(showerColumns(line, 25, 27), showerColumns(line, 29, 30));
    r.endDay = dayOfYearFrom(showerColumns(line, 32, 34), showerColumns(line, 36, 37));
    r.maxDay = dayOfYearFrom(showerColumns(line, 39, 41), showerColumns(line, 43, 44));
    r.maxDayOfMonth = leadingSingle(showerColumns(line, 43, 44));
    r.maxMonth = monthFromName(showerColumns(line, 39, 41));
    r.maxSolarLongitude = leadingSingle(showerColumns(line, 46, 51));
    r.ra = leadingSingle(showerColumns(line, 53, 55));
    r.dec = leadingSingle(showerColumns(line, 57, 59));
    r.driftRa = leadingSingle(showerColumns(line, 61, 64));
    r.driftDec = leadingSingle(showerColumns(line, 66, 69));
    r.extra1 = leadingSingle(showerColumns(line, 71, 72));
    r.extra2 = leadingSingle(showerColumns(line, 74, 76));
    r.extra3 = leadingSingle(showerColumns(line, 78, 80));
    r.colourIndex = leadingSingle(showerColumns(line, 81, 82));
    return r;
}

}  // namespace

int32_t showerTotal(const Catalogues& s) {
    return s.showerGroupCounts[0] + s.showerGroupCounts[1] + s.showerGroupCounts[2];
}

void readShowerTable(const DataSource& src, Catalogues& s) {
    s.showerGroupCounts = {0, 0, 0};
    for (auto& l : s.showerLines) l.clear();
    for (auto& r : s.showerRecords) r = ShowerRecord{};
    const std::vector<uint8_t> bytes = readFileBytes(src.dataDir + "showers.tab");
    if (bytes.empty()) return;
    const std::string data(bytes.begin(), bytes.end());
    size_t pos = 0;
    std::array<int32_t, 3> counts{};
    for (auto& n : counts) {
        const float v = leadingSingle(nextItem(data, pos));
        // The range is tested before the conversion, so a negative, huge or NaN value becomes 0
        // instead of an undefined integer.
        n = v > 0 && v < 1000 ? int32_t(std::nearbyint(v)) : 0;
    }
    nextItem(data, pos);  // a title, not used
    // The list holds lines 0 to 60: three groups of at most 59 showers. A file
    // that claims more is cut so that no count points past the lines held.
    int32_t room = 59;
    // Earlier groups take their room first: counts of 30, 20 and 15 become 30, 20 and 9.
    for (auto& n : counts) {
        n = std::min(n, room);
        room -= n;
    }
    s.showerGroupCounts = counts;
    // One line precedes the showers and one follows them, so a full table of 59 ends at index 60.
    const int32_t lastLine = counts[0] + counts[1] + counts[2] + 1;
    for (int32_t i = 0; i <= lastLine && pos < data.size(); ++i) {
        // The line is read as a list item, so one that contains a comma must stand in double
        // quotes or it would be split.
        std::string line = nextItem(data, pos);
        if (line.size() > 82) line.resize(82);
        s.showerLines[size_t(i)] = line;
        s.showerRecords[size_t(i)] = parseShowerLine(line);
    }
}
