// The offset of an IANA time zone at an instant, from the system's
// time-zone database: tzdata through the C library on the desktop, the
// browser's own zone data (Intl) in the browser build.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/platform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

// 15 minutes: every change of offset in the database falls on a quarter hour.
constexpr int64_t READING_STEP_SECONDS = 900;

#ifdef __EMSCRIPTEN__
// Offset in seconds east of UT (or -100000 when the browser does not know the
// zone), and the browser's short name of the zone's time at that instant.
EM_JS(int, browserZoneOffset, (const char* zone, double utMs, int* summer, char* name, int nameSize), {
    try {
        const id = UTF8ToString(zone);
        const offsetAt = (ms) => {
            const parts = new Intl.DateTimeFormat('en-US', {timeZone: id, hourCycle: 'h23', year: 'numeric',
                month: 'numeric', day: 'numeric', hour: 'numeric', minute: 'numeric', second: 'numeric'})
                .formatToParts(new Date(ms));
            const v = {};
            for (const p of parts) v[p.type] = Number(p.value);
            const local = Date.UTC(v.year, v.month - 1, v.day, v.hour, v.minute, v.second);
            return Math.round((local - Math.floor(ms / 1000) * 1000) / 1000);
        };
        const now = offsetAt(utMs);
        const year = new Date(utMs).getUTCFullYear();
        const jan = offsetAt(Date.UTC(year, 0, 1)), jul = offsetAt(Date.UTC(year, 6, 1));
        HEAP32[summer >> 2] = (jan !== jul && now === Math.max(jan, jul)) ? 1 : 0;
        const abbr = new Intl.DateTimeFormat('en-US', {timeZone: id, timeZoneName: 'short'})
            .formatToParts(new Date(utMs)).find((p) => p.type === 'timeZoneName');
        stringToUTF8(abbr ? abbr.value : "", name, nameSize);
        return now;
    } catch (e) {
        return -100000;
    }
});
#endif

bool readZoneNow(const std::string& zone, int64_t utSeconds, ZoneReading& out) {
#ifdef __EMSCRIPTEN__
    int summer = 0;
    char name[16] = {};
    const int offset = browserZoneOffset(zone.c_str(), double(utSeconds) * 1000.0, &summer, name, int(sizeof name));
    if (offset == -100000) return false;
    out.offsetSeconds = offset;
    out.summer = summer != 0;
    out.abbreviation = name;
    return true;
#else
    // The C library reads the zone named by TZ; the program's own TZ (the
    // computer's zone, for today's date) is put back at once.
    const char* before = std::getenv("TZ");
    const std::string saved = before ? before : "";
    setenv("TZ", zone.c_str(), 1);
    tzset();
    const time_t t = time_t(utSeconds);
    struct tm local {};
    const bool ok = localtime_r(&t, &local) != nullptr;
    if (before)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    if (!ok) return false;
    out.offsetSeconds = int32_t(local.tm_gmtoff);
    out.summer = local.tm_isdst > 0;
    out.abbreviation = local.tm_zone ? local.tm_zone : "";
    return true;
#endif
}

}  // namespace

bool isTimeZoneName(const std::string& zone) {
    // Area/Location names of the database: letters, digits, "_", "-", "+" and
    // "/" between parts; never a path of its own (no leading "/", no "..").
    if (zone.empty() || zone.size() > 64 || zone.front() == '/' || zone.back() == '/') return false;
    if (zone.find("..") != std::string::npos || zone.find("//") != std::string::npos) return false;
    for (char c : zone) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '+' || c == '/';
        if (!ok) return false;
    }
    return true;
}

bool readTimeZone(const std::string& zone, int64_t utSeconds, ZoneReading& out) {
    if (!isTimeZoneName(zone)) return false;
#ifndef __EMSCRIPTEN__
    // The C library takes an unknown zone for UT without a word: only a zone
    // the database holds is read.
    const char* dir = std::getenv("TZDIR");
    const std::string file = std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + zone;
    struct stat st {};
    if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
#endif
    // One reading serves a quarter hour of the same zone.
    static std::string lastZone;
    static int64_t lastStep = INT64_MIN;
    static ZoneReading last;
    static bool lastOk = false;
    const int64_t step = utSeconds >= 0 ? utSeconds / READING_STEP_SECONDS
                                        : -((-utSeconds + READING_STEP_SECONDS - 1) / READING_STEP_SECONDS);
    if (zone != lastZone || step != lastStep) {
        lastZone = zone;
        lastStep = step;
        lastOk = readZoneNow(zone, step * READING_STEP_SECONDS, last);
    }
    if (lastOk) out = last;
    return lastOk;
}
