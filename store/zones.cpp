// pasma.dat, the user's time zones of the stored sites: one line per site in
// the order of udaje.dat, each an IANA zone name in double quotes or "" for
// a site that keeps the zone and summer-time rule of udaje.dat. The file is
// the user's (udaje.dat's format has no room for it); it is read, never
// written.
#include <string>

#include "platform/platform.h"
#include "platform/status.h"
#include "store/store.h"

namespace {

// Marked text: "Neznáme časové pásmo".
constexpr const char* STATUS_UNKNOWN_ZONE = "Nezn,ame .casov,e p,asmo";

}  // namespace

void readSiteZones(Settings& s) {
    const std::string path = userFileToRead(s, "pasma.dat");
    TextItems t;
    if (fileAccess(path) != FileAccess::Readable || !openTextItems(t, path)) return;
    for (int32_t i = 1; i <= 5; ++i) {
        std::string& timeZone = s.site.siteTimeZones[size_t(i)];
        const std::string zone = readItem(t);
        ZoneReading probe;
        if (zone.empty()) {
            timeZone.clear();
        } else if (readTimeZone(zone, 0, probe)) {
            timeZone = zone;
        } else {
            // Without the database (or with a misspelt name) the site keeps
            // the rule of udaje.dat; the user is told which name failed.
            timeZone.clear();
            reportFailure(s.status, STATUS_UNKNOWN_ZONE, "pasma.dat",
                          "pasma.dat: no time zone '" + zone.substr(0, 64) + "' in the system's database; site " +
                              std::to_string(i) + " keeps the zone of udaje.dat");
        }
    }
}
