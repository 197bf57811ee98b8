// The settings file udaje.dat (five stored sites, the panorama record and a
// spare record) and the horizon profile l.dat. Both are small text files with
// CR LF line ends. They are rewritten through a temporary file that is renamed
// into place, so an interrupted or failed write leaves the old file whole.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "astro/astro.h"
#include "platform/platform.h"
#include "store/store.h"

namespace {

constexpr size_t kNameLength = 20;
constexpr size_t kZoneLength = 5;
constexpr size_t kPanoramaNameLength = 64;

std::string cut(std::string text, size_t length) {
    if (text.size() > length) text.resize(length);
    return text;
}

// A packed angle from the file, held on the globe (longitudes within 180
// degrees, latitudes within 90), so that what is read is what is used and
// what a save writes back.
float packedAngle(TextItems& t, double limitDegrees) {
    const double v = readNumber(t);
    if (std::isnan(v)) return 0.0f;
    return holdPackedAngle(float(std::clamp(v, -1000.0, 1000.0)), limitDegrees);
}

// A text as it can be written between double quotes and read back as the same
// text: quotes and control characters (line ends among them) would split or
// shift the records, so they become blanks.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        out += (c == '"' || u < 32 || u == 127) ? ' ' : c;
    }
    return out + "\"";
}

// Integers as udaje.dat holds them: no sign unless negative.
std::string plainInt(int32_t v) { return std::to_string(v); }

// Leading blank for a non-negative value, as l.dat holds them.
std::string signedInt(int32_t v) { return (v >= 0 ? " " : "") + std::to_string(v); }

// A single in plain decimal notation with 7 significant digits, trailing
// zeros and a trailing point dropped; never an exponent.
std::string shortDecimal(float value) {
    if (value == 0.0f || !std::isfinite(value)) return "0";
    const double v = value;
    const int magnitude = int(std::floor(std::log10(std::fabs(v))));
    int decimals = 6 - magnitude;
    if (decimals < 0) decimals = 0;
    if (decimals > 60) decimals = 60;
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    std::string text = buffer;
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

// l.dat: integers separated by blanks, commas or line ends; an item that does
// not parse is 0, a value beyond 32 bits is clamped.
int32_t profileValue(const std::string& item) {
    char* end = nullptr;
    const double v = std::strtod(item.c_str(), &end);
    if (end == item.c_str() || !std::isfinite(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return int32_t(-2147483647 - 1);
    return int32_t(std::lround(v));
}

// The check of udaje.dat's layout before anything is taken from it: the item
// reader runs on across line ends, so one record with a field too few or too
// many (a quote left open, a comma typed into a name, a line cut short) would
// shift every later field, and the next save would write the shifted values
// back over the sites. A file may end after any whole record.
enum class FieldType { Text, Number };

constexpr FieldType kSiteFields[] = {FieldType::Text,   FieldType::Number, FieldType::Number, FieldType::Number,
                                     FieldType::Text,   FieldType::Text,   FieldType::Number};
constexpr FieldType kNameAndTwoNumbers[] = {FieldType::Text, FieldType::Number, FieldType::Number};

bool isNumberText(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const size_t start = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        if (i == start) return false;
    }
    return i == text.size();
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The fields of one line, split at commas outside quotes; false for a quote
// left open, text after a closing quote or a control character.
bool splitRecord(std::string_view line, std::vector<std::string_view>& fields, std::vector<bool>& wasQuoted) {
    fields.clear();
    wasQuoted.clear();
    size_t i = 0;
    for (;;) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i < line.size() && line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            fields.push_back(line.substr(i + 1, close - i - 1));
            wasQuoted.push_back(true);
            i = close + 1;
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            if (i < line.size() && line[i] != ',') return false;
        } else {
            const size_t comma = std::min(line.find(',', i), line.size());
            fields.push_back(trimmed(line.substr(i, comma - i)));
            wasQuoted.push_back(false);
            i = comma;
        }
        if (i >= line.size()) break;
        ++i;  // the comma
    }
    for (std::string_view f : fields)
        for (char c : f)
            if (static_cast<unsigned char>(c) < 32 && c != '\t') return false;
    return true;
}

bool recordFits(std::string_view line, std::span<const FieldType> types) {
    std::vector<std::string_view> fields;
    std::vector<bool> wasQuoted;
    if (!splitRecord(line, fields, wasQuoted) || fields.size() != types.size()) return false;
    for (size_t k = 0; k < types.size(); ++k)
        // An empty number reads as 0, as the reader has always taken it.
        if (types[k] == FieldType::Number && !trimmed(fields[k]).empty() && !isNumberText(trimmed(fields[k])))
            return false;
    return true;
}

}  // namespace

int32_t settingsFaultLine(const std::string& data) {
    std::string_view rest(data);
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
    int32_t lineNumber = 0, records = 0;
    while (!rest.empty()) {
        const size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end);
        if (rest.substr(0, 2) == "\r\n")
            rest.remove_prefix(2);
        else if (!rest.empty())
            rest.remove_prefix(1);
        ++lineNumber;
        if (trimmed(line).empty()) continue;  // blank lines between records are harmless
        ++records;
        if (records > 7) return lineNumber;
        const bool fits = records <= 5 ? recordFits(line, kSiteFields) : recordFits(line, kNameAndTwoNumbers);
        if (!fits) return lineNumber;
    }
    // Fewer whole records leave the fields after them empty, as the file
    // has always been read: nothing is shifted.
    return 0;
}

std::string userFileToRead(const Settings& s, const std::string& name) {
    // A file that exists there but cannot be read is still the user's file:
    // it is not bypassed for the installed copy.
    for (const std::string* folder : {&s.cacheDir, &s.userDir})
        if (!folder->empty() && fileExists(*folder + name)) return *folder + name;
    return s.dataDir + name;
}

bool userFileToWrite(Settings& s, const std::string& name, FileRole role, std::string& path) {
    const std::string& folder = role == FileRole::Derived && !s.cacheDir.empty() ? s.cacheDir : s.userDir;
    if (folder.empty()) {
        path = s.dataDir + name;
        return true;
    }
    path = folder + name;
    std::string failed;
    if (makeFolders(folder, &failed)) return true;
    reportFailure(s.status, STATUS_NOT_SAVED, name,
                  "cannot make the folder " + failed + " for " + name + ": " + std::strerror(errno));
    return false;
}

void removeStaleSaves(const Settings& s, std::chrono::system_clock::time_point started) {
    const std::string& panorama = s.site.panoramaName;
    std::vector<std::string> names = {"udaje.dat", "udaje.dat.bak", PREFERENCES_FILE};
    if (isPlainFileBase(panorama)) {
        names.push_back(panorama + "c.bmp");
        names.push_back(panorama + "l.dat");
    }
    for (const std::string* folder : {&s.dataDir, &s.userDir, &s.cacheDir})
        if (!folder->empty()) removeStaleTemporaries(*folder, names, {CHART_FILE_PREFIX}, started);
}

bool isPlainFileBase(const std::string& name) {
    if (name.size() > kPanoramaNameLength) return false;
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127 || c == '/' || c == '\\' || c == ':' || c == '"') return false;
    }
    return true;
}

void reportWriteFailure(Settings& s, const std::string& path, const std::string& name) {
    reportFailure(s.status, STATUS_NOT_SAVED, name,
                  "cannot write " + path + ": " + std::strerror(errno));
}

void readSettings(Settings& s) {
    ObserverSite& site = s.site;
    TextItems t;
    const std::string path = userFileToRead(s, "udaje.dat");
    const FileAccess access = fileAccess(path);
    if (access == FileAccess::Unreadable) {
        s.settingsUnreadable = true;
        reportFailure(s.status, STATUS_UNREADABLE_FILE, "udaje.dat",
                      "cannot read " + path + "; the sites start blank and no save will replace it");
    } else if (access == FileAccess::Missing) {
        reportFailure(s.status, STATUS_MISSING_FILE, "udaje.dat", "missing " + path + "; the sites start blank");
    }
    if (access == FileAccess::Readable && openTextItems(t, path)) {
        if (atEnd(t))
            reportFailure(s.status, STATUS_FAULTY_FILE, "udaje.dat, riadok 1",
                          path + " is empty; the sites start blank");
        else if (const int32_t line = settingsFaultLine(t.data); line != 0) {
            // Nothing is taken from a file that does not read as its seven
            // records, and no save may replace it: the user can mend it.
            s.settingsUnreadable = true;
            reportFailure(s.status, STATUS_FAULTY_FILE, "udaje.dat, riadok " + std::to_string(line),
                          "error in " + path + ", line " + std::to_string(line) +
                              "; the sites start blank and no save will replace it");
            t.data.clear();
        }
    }
    if (access == FileAccess::Readable && !s.settingsUnreadable && !atEnd(t)) {
        for (int32_t i = 1; i <= 5; ++i) {
            SiteEntry& e = site.siteList[size_t(i)];
            e.name = cut(readItem(t), kNameLength);
            e.longitudeDms = packedAngle(t, 180.0);
            e.latitudeDms = packedAngle(t, 90.0);
            e.zoneOffset = std::clamp(readInt(t), -ZONE_LIMIT, ZONE_LIMIT);
            e.zoneName = cut(readItem(t), kZoneLength);
            e.summerZoneName = cut(readItem(t), kZoneLength);
            e.selected = readInt(t);
            if (e.selected != 1) continue;
            site.longitudeHours = float(packedToDegrees(e.longitudeDms) / 15.0);
            float latitude = float(packedToDegrees(e.latitudeDms) * PI_8 / 180.0);
            // A latitude past a pole in the file is taken as the pole.
            const float halfPi = PI_8_F / 2.0f;
            if (latitude > halfPi) latitude = halfPi;
            if (latitude < -halfPi) latitude = -halfPi;
            site.latitude = latitude;
            site.zoneOffset = e.zoneOffset;
            site.otherZoneOffset = e.zoneOffset + 1;
            site.zoneName = e.zoneName;
            site.otherZoneName = e.summerZoneName;
            site.siteIndex = i;
        }
        // The panorama name becomes part of file names: only a plain name
        // inside the data folder is taken.
        const std::string panorama = readItem(t);
        site.panoramaName = isPlainFileBase(panorama) ? panorama : std::string();
        // Shifts far beyond the picture are kept as such, but small enough
        // that adding them to screen positions stays in range.
        constexpr int32_t kShiftLimit = 100000;
        site.horizonShiftUp = std::clamp(readInt(t), -kShiftLimit, kShiftLimit);
        site.horizonShiftRight = std::clamp(readInt(t), -kShiftLimit, kShiftLimit);
        site.spareName = readItem(t);
        site.spareValueA = readInt(t);
        site.spareValueB = readInt(t);
    }

    // The horizon profile: two integers per record, records 0 to 4000.
    site.horizonProfile = {};
    const std::vector<uint8_t> bytes = readFileBytes(userFileToRead(s, site.panoramaName + "l.dat"));
    size_t slot = 0;
    std::string item;
    auto take = [&]() {
        if (item.empty()) return;
        if (slot < 2 * site.horizonProfile.size())
            site.horizonProfile[slot / 2][slot % 2] = profileValue(item);
        ++slot;
        item.clear();
    };
    for (uint8_t b : bytes) {
        if (b == ' ' || b == ',' || b == '\t' || b == '\r' || b == '\n') {
            take();
        } else {
            item += char(b);
            if (item.size() > 64) item.resize(64);  // no number is that long
        }
        if (slot >= 2 * site.horizonProfile.size()) break;
    }
    take();
}

bool writeSettings(Settings& s) {
    ObserverSite& site = s.site;
    if (s.settingsUnreadable) {
        const std::string path = userFileToRead(s, "udaje.dat");
        // What is in memory are blanks, not the user's sites.
        s.saveFailed = true;
        reportFailure(s.status, STATUS_NOT_SAVED, "udaje.dat",
                      "not saving " + path + ": it could not be read at start-up and is left as it is");
        return false;
    }
    if (site.siteIndex == 0) site.siteList[1].selected = 1;

    std::string out;
    for (int32_t i = 1; i <= 5; ++i) {
        const SiteEntry& e = site.siteList[size_t(i)];
        out += quoted(cut(e.name, kNameLength)) + "," + shortDecimal(e.longitudeDms) + "," +
               shortDecimal(e.latitudeDms) + "," + plainInt(e.zoneOffset) + "," +
               quoted(cut(e.zoneName, kZoneLength)) + "," +
               quoted(cut(e.summerZoneName, kZoneLength)) + "," + plainInt(e.selected) + "\r\n";
    }
    out += quoted(site.panoramaName) + "," + plainInt(site.horizonShiftUp) + "," +
           plainInt(site.horizonShiftRight) + "\r\n";
    out += quoted(site.spareName) + "," + plainInt(site.spareValueA) + "," +
           plainInt(site.spareValueB) + "\r\n";
    std::string path;
    if (!userFileToWrite(s, "udaje.dat", FileRole::Saved, path)) {
        s.saveFailed = true;
        return false;
    }
    // The file being replaced read well at start-up; a copy of it stays
    // beside the new one, for a save the user regrets.
    const std::vector<uint8_t> previous = readFileBytes(userFileToRead(s, "udaje.dat"));
    const std::string previousText(previous.begin(), previous.end());
    if (!previousText.empty() && previousText != out && settingsFaultLine(previousText) == 0 &&
        !writeFileAtomic(path + ".bak", previousText)) {
        reportWriteFailure(s, path + ".bak", "udaje.dat.bak");
    }
    s.saveFailed = !writeFileAtomic(path, out);
    if (s.saveFailed) {
        reportWriteFailure(s, path, "udaje.dat");
        return false;
    }
    clearStatusFor(s.status, "udaje.dat");
    return true;
}

bool writeHorizonProfile(Settings& s) {
    if (!isPlainFileBase(s.site.panoramaName)) return false;
    std::string out;
    out.reserve(4001 * 24);
    for (const auto& record : s.site.horizonProfile) {
        std::string first = signedInt(record[0]);
        if (first.size() < 14) first.resize(14, ' ');
        out += first + signedInt(record[1]) + "\r\n";
    }
    const std::string name = s.site.panoramaName + "l.dat";
    std::string path;
    if (!userFileToWrite(s, name, FileRole::Derived, path)) return false;
    if (!writeFileAtomic(path, out)) {
        reportWriteFailure(s, path, name);
        return false;
    }
    return true;
}
