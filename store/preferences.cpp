// The user's own files beside the horizon files: the preferences that the
// fixed format of udaje.dat cannot hold, and the instruments whose fields of
// view are framed on the sky.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "store/store.h"

namespace {

// The limit refuses rather than cuts: a 65th instrument makes parseInstruments reject the whole
// file.
constexpr size_t kInstrumentLimit = 64;
constexpr size_t kInstrumentNameLength = 40;

// Taking '\r' as blank lets files with CR LF line ends work, since splitLines cuts only at '\n'. A
// text of blanks alone gives an empty string.
std::string trimmed(const std::string& text) {
    const size_t from = text.find_first_not_of(" \t\r");
    if (from == std::string::npos) return {};
    const size_t to = text.find_last_not_of(" \t\r");
    return text.substr(from, to - from + 1);
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    // With <= an empty text still gives one empty line, and "a\n" gives "a" and "". Both callers
    // skip empty lines, so the extra one does no harm.
    while (from <= text.size()) {
        const size_t end = text.find('\n', from);
        lines.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos) break;
        from = end + 1;
    }
    return lines;
}

// A whole item as a finite number, or NaN.
double wholeNumber(const std::string& item) {
    const std::string t = trimmed(item);
    if (t.empty()) return NAN;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The parse must end exactly at the end of the text: "12x" stops at the x and gives NaN, as do
    // "inf" and "nan".
    if (end != t.c_str() + t.size() || !std::isfinite(v)) return NAN;
    return v;
}

// The name as the text grid can print it: printable ASCII, cut short.
std::string printableName(const std::string& name) {
    std::string out;
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        out += (u >= 32 && u < 127) ? c : '?';
    }
    if (out.size() > kInstrumentNameLength) out.resize(kInstrumentNameLength);
    return out;
}

}  // namespace

// Reads lines of the form "name value". A line that is malformed, unknown or out of range is
// skipped and leaves its setting as it was; if a name is repeated, the last valid line wins.
void readPreferences(Settings& s) {
    const std::vector<uint8_t> bytes = readFileBytes(userFileToRead(s, PREFERENCES_FILE));
    for (const std::string& raw : splitLines(std::string(bytes.begin(), bytes.end()))) {
        const std::string line = trimmed(raw);
        const size_t blank = line.find_first_of(" \t");
        if (line.empty() || line[0] == '#' || blank == std::string::npos) continue;
        const std::string name = line.substr(0, blank);
        const double v = wholeNumber(line.substr(blank + 1));
        // The range test has to come before the cast below, which is undefined for a double that
        // int32_t cannot hold. "1.5" fails the whole-number test.
        if (std::isnan(v) || v != std::floor(v) || std::fabs(v) > 1000) continue;
        const int32_t n = int32_t(v);
        if (name == "nightMode" && (n == 0 || n == 1)) s.flags.nightMode = n == 1;
        // Only the lower bound is tested, because the length of the instrument list plays no part
        // here.
        if (name == "fovInstrument" && n >= 0) s.fovInstrument = n;
        if (name == "uiScale" && n >= 0 && n <= 3) s.uiScalePreference = n;
    }
}

// Rewrites the whole file from the settings in memory, so comments or unknown lines added by hand
// do not survive a save.
bool writePreferences(Settings& s) {
    std::string out = "# Vizura: nastavenia (nocny rezim, zorne pole)\n";
    out += "nightMode " + std::to_string(s.flags.nightMode ? 1 : 0) + "\n";
    out += "fovInstrument " + std::to_string(s.fovInstrument) + "\n";
    // Set by hand only; kept as it was read (0 = from the screen's width).
    out += "uiScale " + std::to_string(s.uiScalePreference) + "\n";
    std::string path;
    // userFileToWrite sets the path and reports its own failure, so nothing is added here.
    if (!userFileToWrite(s, PREFERENCES_FILE, FileRole::Saved, path)) return false;
    if (!writeFileAtomic(path, out)) {
        // The report reads errno, so no other call may come between the failed write and this one.
        reportWriteFailure(s, path, PREFERENCES_FILE);
        return false;
    }
    clearStatusFor(s.status, PREFERENCES_FILE);
    return true;
}

std::vector<Instrument> defaultInstruments() {
    using K = decltype(InstrumentKind::Eyepiece);
    // The numbers a to d stand in the order parseInstruments reads them from a line; those a kind
    // does not use stay 0.
    auto make = [](K kind, const char* name, float a, float b = 0, float c = 0, float d = 0) {
        return Instrument{kind, name, a, b, c, d};
    };
    return {
        make(InstrumentKind::Eyepiece, "200/1000 + 25 mm 52", 1000, 25, 52),
        make(InstrumentKind::Binoculars, "10x50", 6.5f),
        make(InstrumentKind::Camera, "APS-C 500 mm", 23.5f, 15.6f, 500, 0),
        make(InstrumentKind::Telrad, "Telrad", 0),
    };
}

// Each line is "kind;name;numbers", for example "snimac;APS-C;23.5;15.6;500". It is all or
// nothing: one bad line returns false and leaves out untouched, because the results gather in
// found first.
bool parseInstruments(const std::string& text, std::vector<Instrument>& out) {
    std::vector<Instrument> found;
    for (const std::string& raw : splitLines(text)) {
        const std::string line = trimmed(raw);
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> items;
        size_t from = 0;
        while (true) {
            const size_t end = line.find(';', from);
            // Empty items are kept, so "dalekohlad;10x50;6.5;" has two values after the name and
            // fails the count below.
            items.push_back(trimmed(line.substr(from, end == std::string::npos ? std::string::npos : end - from)));
            if (end == std::string::npos) break;
            from = end + 1;
        }
        // At least two items are needed before items[1] is read and before 2 is subtracted from
        // the unsigned size further down.
        if (items.size() < 2 || items[1].empty() || found.size() >= kInstrumentLimit) return false;
        Instrument in;
        in.name = printableName(items[1]);
        const std::string& kind = items[0];
        size_t numbers = 0;
        if (kind == "okular") {
            in.kind = InstrumentKind::Eyepiece;
            numbers = 3;
        } else if (kind == "dalekohlad") {
            in.kind = InstrumentKind::Binoculars;
            numbers = 1;
        } else if (kind == "snimac") {
            in.kind = InstrumentKind::Camera;
            numbers = 4;
        } else if (kind == "telrad") {
            in.kind = InstrumentKind::Telrad;
        } else {
            return false;
        }
        // The camera's rotation may be left out (0).
        const size_t given = items.size() - 2;
        if (given != numbers && !(in.kind == InstrumentKind::Camera && given == 3)) return false;
        float v[4] = {0, 0, 0, 0};
        for (size_t k = 0; k < given; ++k) {
            const double x = wholeNumber(items[k + 2]);
            if (std::isnan(x) || std::fabs(x) > 1e6) return false;
            v[k] = float(x);
        }
        // Lengths and fields must be positive; a field above 180 degrees
        // frames nothing a view could show.
        const size_t positive = in.kind == InstrumentKind::Camera ? 3 : numbers;
        // Tested after the conversion to float, so a value too small for a float, which has become
        // 0, is refused too.
        for (size_t k = 0; k < positive; ++k)
            if (!(v[k] > 0)) return false;
        if (in.kind == InstrumentKind::Binoculars && v[0] > 180) return false;
        if (in.kind == InstrumentKind::Eyepiece && v[2] > 180) return false;
        in.a = v[0];
        in.b = v[1];
        in.c = v[2];
        in.d = v[3];
        found.push_back(in);
    }
    if (!found.empty()) out = std::move(found);  // comments alone keep what was there
    return true;
}

// The defaults go in first, so each early return and a failed parse leave a usable list. A missing
// file is normal and is not reported.
void readInstruments(Settings& s) {
    s.instruments = defaultInstruments();
    const std::string path = userFileToRead(s, INSTRUMENTS_FILE);
    const FileAccess access = fileAccess(path);
    if (access == FileAccess::Missing) return;
    const std::vector<uint8_t> bytes = readFileBytes(path);
    if (access == FileAccess::Unreadable) {
        reportFailure(s.status, STATUS_UNREADABLE_FILE, INSTRUMENTS_FILE,
                      "cannot read " + path + "; the default instruments are framed");
        return;
    }
    if (!parseInstruments(std::string(bytes.begin(), bytes.end()), s.instruments)) {
        reportFailure(s.status, STATUS_DAMAGED_FILE, INSTRUMENTS_FILE,
                      "cannot understand " + path + "; the default instruments are framed");
    }
    // The number counts from 1 and 0 is also valid, hence > and not >=: with four instruments 4 is
    // kept and 5 becomes 0.
    if (s.fovInstrument < 0 || size_t(s.fovInstrument) > s.instruments.size()) s.fovInstrument = 0;
}
