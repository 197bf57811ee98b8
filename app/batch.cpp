// The scripted, headless runner behind vizura-batch. Every line is checked
// before the first one runs, so a bad script writes nothing.
#include "app/batch.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "app/app.h"
#include "app/usage.h"
#include "astro/astro.h"

namespace {

// One script line, split into words when it is read and run later from the list. The line number
// is kept because a failure while running, such as a shot that cannot be written, is reported long
// after the text has been read. For `line` the args stay empty and rest holds the answer; for
// other commands it is the other way round.
struct Command {
    int line = 0;
    std::string name;
    std::vector<std::string> args;
    std::string rest;  // the text after the command word, for `line`
};

// Accepts a word only if std::stoll consumes all of it: "12x" stops after 2 of 3 characters and is
// refused, and a number too large for long long throws and is refused too. A false result may
// still have changed v (12 for "12x"), so callers look at the result first.
bool parseInt(const std::string& t, long long& v) {
    if (t.empty()) return false;
    size_t used = 0;
    try {
        v = std::stoll(t, &used);
    } catch (...) {
        return false;
    }
    return used == t.size();
}

// Turns a key name into the bytes queued in pendingKeys. Names are compared case-sensitively and
// before single characters; cursor and function keys become two bytes, 0xff and a letter or sign.
// A name of one character stands for itself if it is printable ASCII (32 to 126), so L and l are
// different keys.
bool keyCode(const std::string& name, std::string& code) {
    static const std::pair<const char*, const char*> named[] = {
        {"Esc", "\x1b"},        {"Enter", "\r"},       {"Tab", "\t"},
        {"Left", "\xff" "K"},   {"Right", "\xff" "M"}, {"Up", "\xff" "H"},
        {"Down", "\xff" "P"},   {"CtrlF1", "\xff" "^"},  {"F3", "\xff" "="},
        {"CtrlF", "\x06"}};
    for (const auto& [n, c] : named)
        if (name == n) {
            code = c;
            return true;
        }
    if (name.size() == 1 && name[0] >= 32 && name[0] < 127) {
        code = name;
        return true;
    }
    return false;
}

// "YYYY-MM-DD" -> "mm-dd-yyyy"
bool platformDate(const std::string& iso, std::string& out) {
    if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-') return false;
    // With the eight digit positions checked here, the std::stoi calls below cannot throw.
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (iso[i] < '0' || iso[i] > '9') return false;
    // A day the calendar has (Gregorian leap years).
    const int32_t year = std::stoi(iso.substr(0, 4)), month = std::stoi(iso.substr(5, 2)),
                  day = std::stoi(iso.substr(8, 2));
    // 2000 is a leap year (divisible by 400) and 1900 is not, so 2000-02-29 passes and 1900-02-29
    // is refused.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int32_t monthDays[12] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested first: the || chain stops there, so a month of 0 or 13 never indexes
    // monthDays.
    if (month < 1 || month > 12 || day < 1 || day > monthDays[month - 1]) return false;
    // The parts are copied as text, which keeps the leading zeros: "2024-02-09" becomes
    // "02-09-2024". On failure out is left as it was.
    out = iso.substr(5, 2) + "-" + iso.substr(8, 2) + "-" + iso.substr(0, 4);
    return true;
}

// "YYYY-MM-DD" "HH:MM:SS" (UT) -> seconds from 1970-01-01 00:00:00.
bool wallClock(const std::vector<std::string>& args, int64_t& seconds) {
    if (args.size() != 2) return false;
    const std::string& d = args[0];
    const std::string& t = args[1];
    std::string ignored;
    // platformDate serves only as the date check here; its reordered text is dropped.
    if (!platformDate(d, ignored) || t.size() != 8 || t[2] != ':' || t[5] != ':') return false;
    for (size_t i : {0, 1, 3, 4, 6, 7})
        if (t[i] < '0' || t[i] > '9') return false;
    const int32_t month = std::stoi(d.substr(5, 2)), day = std::stoi(d.substr(8, 2));
    const int32_t hour = std::stoi(t.substr(0, 2)), minute = std::stoi(t.substr(3, 2)),
                  second = std::stoi(t.substr(6, 2));
    // Month and day have already passed platformDate, so this test decides on the time of day:
    // 23:59:59 is the last second accepted, and 24:00:00 or a second of 60 is refused.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        return false;
    // For example, 1970-01-02 01:00:05 gives 1 * 86400 + 3600 + 5 = 90005.
    seconds = daysFromCivil(std::stoll(d.substr(0, 4)), month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return true;
}

// At this limit the times take 80 MB as doubles, and the sorted copy made for the median takes as
// much again. The message for `time` in check spells the number out, so the two must change
// together.
constexpr long long kMaxTimedFrames = 10000000;
// A wait's length: a decimal number of seconds, 0 to an hour.
bool parseSeconds(const std::string& t, double& seconds) {
    if (t.empty() || t.size() > 12) return false;
    char* end = nullptr;
    seconds = std::strtod(t.c_str(), &end);
    // The end test refuses trailing text such as "5s". "nan" fails both comparisons and "inf" the
    // upper one, so a wait always has an end.
    return end == t.c_str() + t.size() && seconds >= 0 && seconds <= 3600;
}

// Returns an empty string for a good command, otherwise the problem to report. The run loop
// converts the same words again without testing them, so a rule loosened here lets std::stoll
// throw, or bad values through, in the middle of a run.
std::string check(const Command& c) {
    const size_t n = c.args.size();
    long long v = 0;
    // Looks only at arguments that are there, so missing ones pass; the callers compare n as well.
    // The last number parsed stays in v.
    auto ints = [&](size_t from, size_t to) {
        for (size_t i = from; i < to && i < n; ++i)
            if (!parseInt(c.args[i], v)) return false;
        return true;
    };
    // A command without a row in the usage table is unknown, so --help and
    // the man page list every command there is.
    if (!isBatchCommand(c.name)) return "unknown command '" + c.name + "'";
    if (c.name == "size") {
        if (n != 2 || !ints(0, 2)) return "size needs two whole numbers";
        // These conversions cannot throw, because ints has just parsed the same words.
        long long w = std::stoll(c.args[0]), h = std::stoll(c.args[1]);
        if (w < 320 || h < 200 || w > 8192 || h > 8192) return "size out of range";
        return "";
    }
    if (c.name == "resize") {
        if (n != 2 || !ints(0, 2)) return "resize needs two whole numbers";
        long long w = std::stoll(c.args[0]), h = std::stoll(c.args[1]);
        if (w < 320 || h < 200 || w > 8192 || h > 8192) return "resize out of range";
        return "";
    }
    if (c.name == "scale") {
        if (n != 1 || !ints(0, 1)) return "scale needs 0, 1, 2 or 3";
        const long long k = std::stoll(c.args[0]);
        return k >= 0 && k <= 3 ? "" : "scale needs 0, 1, 2 or 3";
    }
    if (c.name == "data") return n >= 1 ? "" : "data needs a folder";
    if (c.name == "today") {
        std::string d;
        return n == 1 && platformDate(c.args[0], d) ? "" : "today needs YYYY-MM-DD";
    }
    if (c.name == "now") {
        int64_t seconds = 0;
        return wallClock(c.args, seconds) ? "" : "now needs YYYY-MM-DD HH:MM:SS";
    }
    if (c.name == "key") {
        std::string code;
        if (n != 1) return "key needs one key name";
        return keyCode(c.args[0], code) ? "" : "unknown key '" + c.args[0] + "'";
    }
    // Values go into 32-bit fields: wider ones would wrap.
    auto int32s = [&](size_t from, size_t to) {
        // 3000000000, for instance, parses as a long long but would turn into -1294967296 in the
        // field. Negative values within the range are accepted.
        for (size_t i = from; i < to && i < n; ++i)
            if (!parseInt(c.args[i], v) || v < INT32_MIN || v > INT32_MAX) return false;
        return true;
    };
    if (c.name == "mouse") return (n == 2 || n == 3) && int32s(0, n) ? "" : "mouse needs X Y [BUTTONS]";
    if (c.name == "wheel") return n == 1 && int32s(0, 1) ? "" : "wheel needs a whole number";
    if (c.name == "line") return "";
    if (c.name == "pass") {
        if (n > 1 || !ints(0, n)) return "pass takes an optional count";
        return n == 1 && std::stoll(c.args[0]) < 0 ? "pass count must not be negative" : "";
    }
    if (c.name == "print") {
        if (n == 0) return "print needs field names";
        // Checking the names now means a misspelt field is reported before any pass has run.
        for (const auto& f : c.args)
            if (!fieldExists(f)) return "unknown field '" + f + "'";
        return "";
    }
    if (c.name == "shot") return n == 1 ? "" : "shot needs a file name";
    // Every frame's time is kept for the median: the count is bounded.
    if (c.name == "time")
        return n == 1 && ints(0, 1) && v > 0 && v <= kMaxTimedFrames ? "" : "time needs a count from 1 to 10000000";
    if (c.name == "export") return n == 3 && ints(1, 3) ? "" : "export needs FILE W H";
    if (c.name == "telescope") {
        std::string host;
        int32_t port = 0;
        return n == 1 && parseIndiAddress(c.args[0], host, port) ? "" : "telescope needs HOST:PORT";
    }
    if (c.name == "wait") {
        double seconds = 0;
        return n == 1 && parseSeconds(c.args[0], seconds) ? "" : "wait needs seconds (0 to 3600)";
    }
    // Reached by a name that has a row in the usage table but no rule above. It is refused here,
    // since the run loop would otherwise pass over it silently.
    return "unknown command '" + c.name + "'";
}

}  // namespace

// Works in two stages: the whole script is read into a list, with a message for each faulty line,
// and then the list is run in order on a single AppState. Start-up is put off until a command
// needs it, so settings made by earlier lines are in the record by then. Status 1 also comes from
// a shot that cannot be written, which ends the script there.
int runBatchScript(std::istream& in, const std::string& dataDirDefault,
                   const std::string& noDataProblem, int32_t uiScale) {
    std::vector<Command> script;
    std::string text;
    int lineNo = 0;
    bool bad = false;
    bool sawPass = false;
    while (std::getline(in, text)) {
        ++lineNo;
        // Takes off the carriage return of a script with Windows line ends. Left in place, it
        // would end up in the answer of a `line` command and make an empty line look like an
        // unknown command.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        const size_t start = text.find_first_not_of(" \t");
        if (start == std::string::npos || text[start] == '#') continue;
        Command c;
        c.line = lineNo;
        std::istringstream words(text.substr(start));
        words >> c.name;
        if (c.name == "line") {
            // The answer is the rest of the line as typed (one blank after the word dropped).
            const size_t after = start + 4;
            // Only one character is dropped, so two blanks after the word leave one at the front
            // of the answer. A bare `line` gives an empty answer, and a '#' in the text belongs to
            // it.
            c.rest = after < text.size() ? text.substr(after + 1 <= text.size() ? after + 1 : after) : "";
        } else {
            for (std::string w; words >> w;) {
                // A word starting with '#' ends the arguments, so "mouse 10 20 # menu" has two.
                // The four commands named here keep such words, as file and folder names may begin
                // with that sign.
                if (c.name != "print" && c.name != "data" && c.name != "shot" && c.name != "export" && !w.empty() && w[0] == '#') break;
                c.args.push_back(w);
            }
        }
        std::string problem = check(c);
        // Once a pass or time line has been seen, `resize` is the command that changes the size.
        if (problem.empty() && c.name == "size" && sawPass) problem = "size must come before the first pass";
        if (c.name == "pass" || c.name == "time") sawPass = true;
        if (!problem.empty()) {
            std::cerr << "vizura-batch: line " << lineNo << ": " << problem << "\n";
            bad = true;
        }
        // Faulty commands are stored too, which does no harm: the list is dropped below when bad
        // is set.
        script.push_back(std::move(c));
    }
    if (bad) return 2;
    if (dataDirDefault.empty()) {
        // Whichever comes first decides: a `data` line counts only if it stands above the first
        // pass or time.
        for (const Command& c : script) {
            if (c.name == "data") break;
            if (c.name == "pass" || c.name == "time") {
                std::cerr << "vizura-batch: " << (noDataProblem.empty() ? "no data folder" : noDataProblem)
                          << "\n";
                return 1;
            }
        }
    }

    auto state = std::make_unique<AppState>();
    AppState& s = *state;
    s.dataDir = dataDirDefault;
    s.uiScaleOption = uiScale;
    s.platform.backend = Backend::Headless;
    openPlatform(s.platform, Backend::Headless);
    bool started = false;
    // Calls startUp at most once, from the first command that needs the running program. The
    // print, shot and wait commands do not call it and work with the record as it stands.
    auto ensureStarted = [&]() {
        if (!started) {
            started = true;
            startUp(s);
        }
    };

    for (const Command& c : script) {
        if (c.name == "size") {
            s.platform.desktopWidth = int32_t(std::stoll(c.args[0]));
            s.platform.desktopHeight = int32_t(std::stoll(c.args[1]));
        } else if (c.name == "resize") {
            // What the window reports when the user gives it a new size.
            s.platform.desktopWidth = s.platform.resizedWidth = int32_t(std::stoll(c.args[0]));
            s.platform.desktopHeight = s.platform.resizedHeight = int32_t(std::stoll(c.args[1]));
        } else if (c.name == "scale") {
            // As --scale; after the start the next pass draws at it.
            s.uiScaleOption = int32_t(std::stoll(c.args[0]));
            if (started) {
                applyUiScale(s);
                // The size itself has not changed; it is reported as new so that the next pass
                // lays the screen out again at the new scale.
                s.platform.resizedWidth = s.screenWidth;
                s.platform.resizedHeight = s.screenHeight;
            }
        } else if (c.name == "data") {
            std::string dir = c.args[0];
            // The folder is stored with a closing slash: "sky" becomes "sky/". Arguments are split
            // at blanks and so are never empty, which back() requires.
            if (dir.back() != '/') dir += '/';
            s.dataDir = dir;
        } else if (c.name == "today") {
            platformDate(c.args[0], s.platform.today);
        } else if (c.name == "now") {
            s.platform.wallClockSet = wallClock(c.args, s.platform.wallClock);
        } else if (c.name == "key") {
            std::string code;
            keyCode(c.args[0], code);
            // Keys queue up, so several `key` lines may stand before one pass.
            s.platform.pendingKeys.push_back(code);
        } else if (c.name == "mouse") {
            s.platform.mouseX = int32_t(std::stoll(c.args[0]));
            s.platform.mouseY = int32_t(std::stoll(c.args[1]));
            // Leaving out the third value releases the buttons, so a click is a `mouse` line with
            // buttons, a pass, and a `mouse` line without them.
            s.platform.mouseButtons = c.args.size() == 3 ? int32_t(std::stoll(c.args[2])) : 0;
        } else if (c.name == "wheel") {
            // Set, not added: "wheel 1" and "wheel 2" before the same pass leave 2.
            s.platform.mouseWheel = int32_t(std::stoll(c.args[0]));
        } else if (c.name == "line") {
            s.platform.pendingLines.push_back(c.rest);
        } else if (c.name == "pass") {
            // Without a count one pass runs; "pass 0" only starts the program.
            long long count = c.args.empty() ? 1 : std::stoll(c.args[0]);
            ensureStarted();
            for (long long i = 0; i < count; ++i)
                if (!runOnePass(s)) {
                    // The program has ended by itself, which counts as success; the remaining
                    // commands are skipped.
                    std::cout.flush();
                    return 0;
                }
        } else if (c.name == "print") {
            for (const auto& f : c.args)
                for (const auto& l : printField(s, f)) std::cout << l << "\n";
        } else if (c.name == "shot") {
            if (!saveShownPagePng(s.raster, c.args[0])) {
                std::cerr << "vizura-batch: line " << c.line << ": cannot write " << c.args[0] << "\n";
                return 1;
            }
        } else if (c.name == "export") {
            // As key F does, with the file and size given; a failure is the
            // program's own (status line, exportFile empty), not the script's.
            ensureStarted();
            if (s.firstFrame) runOnePass(s);
            exportChart(s, c.args[0], int32_t(std::stoll(c.args[1])), int32_t(std::stoll(c.args[2])));
        } else if (c.name == "telescope") {
            ensureStarted();
            std::string host;
            int32_t port = 0;
            parseIndiAddress(c.args[0], host, port);
            connectTelescopeTo(s, host, port);
        } else if (c.name == "wait") {
            // Real time passes; the telescope's link is followed meanwhile
            // (no frame is drawn).
            double seconds = 0;
            parseSeconds(c.args[0], seconds);
            const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
            // The body runs before the clock is looked at, so even "wait 0" follows the link. The
            // steady clock keeps the length right if the system time is changed meanwhile.
            do {
                updateTelescope(s);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            } while (std::chrono::steady_clock::now() < end);
            // Picks up what arrived during the last sleep.
            updateTelescope(s);
        } else if (c.name == "time") {
            ensureStarted();
            // Gets the first frame out of the way with an ordinary pass, so that its extra work
            // does not count in the times.
            if (s.firstFrame) runOnePass(s);
            const long long frames = std::stoll(c.args[0]);
            std::vector<double> ms;
            // Room for all the times is set aside first, so the list does not grow and move
            // between frames.
            ms.reserve(size_t(frames));
            for (long long i = 0; i < frames; ++i) {
                const auto t0 = std::chrono::steady_clock::now();
                // The steps are called directly, without handleInput, so the time covers update,
                // drawing and presenting.
                updateFrame(s);
                drawFrame(s, s.raster, s.drawMemory);
                frameDrawn(s);
                presentFrame(s);
                const auto t1 = std::chrono::steady_clock::now();
                ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            }
            std::vector<double> sorted = ms;
            std::sort(sorted.begin(), sorted.end());
            const size_t k = sorted.size();
            // The count is at least 1, so an even k is at least 2 and k / 2 - 1 is a valid index.
            // Times of 1, 2, 4 and 9 ms give a median of (2 + 4) / 2 = 3 and a mean of 4.
            const double median = k % 2 ? sorted[k / 2] : (sorted[k / 2 - 1] + sorted[k / 2]) / 2;
            double sum = 0;
            for (double v : ms) sum += v;
            char out[128];
            std::snprintf(out, sizeof out, "frames=%lld median_ms=%.3f mean_ms=%.3f", frames, median,
                          sum / double(k));
            std::cout << out << "\n";
        }
    }
    std::cout.flush();
    return 0;
}
