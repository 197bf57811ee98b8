// The telescope mount over INDI: connecting from the address in the user's
// file, following the link every pass, the status line, the mount's place in
// the program's J2000 frame, the commands of the info box and "Rozne", and
// the reticle where the mount points.
#include <cmath>
#include <fstream>

#include "app/app.h"
#include "app/describe.h"
#include "astro/astro.h"
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "render/render.h"

namespace {

// The status line's texts (marked) for each state of the link.
const char* linkText(TelescopeLink link) {
    switch (link) {
        case TelescopeLink::Off: return ".Dalekoh.lad odpojen,y";                       // Ďalekohľad odpojený
        case TelescopeLink::Unavailable: return ".Dalekoh.lad sa tu ned,a ovl,ada.t";   // Ďalekohľad sa tu nedá ovládať
        case TelescopeLink::Connecting: return "Prip,ajam .dalekoh.lad";               // Pripájam ďalekohľad
        case TelescopeLink::Connected: return ".Dalekoh.lad pripojen,y";                // Ďalekohľad pripojený
        case TelescopeLink::Tracking: return ".Dalekoh.lad sleduje oblohu";            // Ďalekohľad sleduje oblohu
        case TelescopeLink::Slewing: return ".Dalekoh.lad sa nasmerov,uva";            // Ďalekohľad sa nasmerúva
        case TelescopeLink::Disconnected: return "Spojenie s .dalekoh.ladom preru.sen,e";  // Spojenie s ďalekohľadom prerušené
        case TelescopeLink::Refused: return "Server INDI odmietol spojenie";
        case TelescopeLink::TimedOut: return "Server INDI neodpoved,a";               // Server INDI neodpovedá
        case TelescopeLink::DeviceMissing: return "Server INDI nem,a .dalekoh.lad";    // Server INDI nemá ďalekohľad
        case TelescopeLink::Malformed: return "Chybn,e ,udaje zo servera INDI";        // Chybné údaje zo servera INDI
    }
    return "";
}

bool isFailure(TelescopeLink link) {
    return link == TelescopeLink::Unavailable || link == TelescopeLink::Disconnected ||
           link == TelescopeLink::Refused || link == TelescopeLink::TimedOut ||
           link == TelescopeLink::DeviceMissing || link == TelescopeLink::Malformed;
}

// What the server names is shown and written out only as printable ASCII.
std::string printable(const std::string& text) {
    std::string out;
    for (char ch : text.substr(0, 200)) out += ch >= 32 && ch < 127 ? ch : '?';
    return out;
}

std::string serverSubject(const IndiClient& c) {
    if (c.host.empty()) return "";
    return (c.host.find(':') != std::string::npos ? "[" + c.host + "]" : c.host) + ":" + std::to_string(c.port);
}

std::string linkSubject(const IndiClient& c) {
    return c.device.empty() ? serverSubject(c) : printable(c.device);
}

void showLink(AppState& s) {
    TelescopeState& t = s.telescope;
    const TelescopeLink link = t.client.link;
    t.shownLink = link;
    // The subject stays the server's address or the mount's name; the status
    // line keeps a file's failure that came after the telescope's last word.
    const std::string subject = linkSubject(t.client);
    if (isFailure(link)) {
        reportFailure(s.status, linkText(link), subject,
                      t.client.detail.empty() ? std::string("telescope: ") + telescopeLinkCode(link)
                                              : printable(t.client.detail));
        return;
    }
    const bool ours = s.status.text.empty() || s.status.subject == subject ||
                      s.status.subject == serverSubject(t.client);
    if (!ours) return;
    s.status.text = linkText(link);
    s.status.subject = subject;
}

// Julian centuries (TT) from J2000.0 at the wall clock: a mount's equator
// of date is today's, whatever the simulated clock shows.
double mountCenturies(AppState& s) {
    const double jdUT = double(wallClockSeconds(s.platform)) / 86400.0 + 2440587.5;
    return (jdUT + double(s.clock.deltaT) - 2451545.0) / 36525.0;
}

void readMountPlace(AppState& s) {
    TelescopeState& t = s.telescope;
    t.known = t.client.coordinatesKnown;
    if (!t.known) return;
    float ra = float(t.client.raHours * PI_10 / 12), dec = float(t.client.decDegrees * PI_10 / 180);
    precessToJ2000(ra, dec, mountCenturies(s));
    t.ra = ra;
    t.dec = dec;
}

// The picked object's place in the mount's equator of date (hours, degrees).
bool pickedForMount(AppState& s, double& raHours, double& decDegrees) {
    if (!s.infoBoxShown && !s.objectMarked) return false;
    float ra = 0, dec = 0;
    if (!pickedPlace(s, s.picked, ra, dec)) return false;
    double r = ra, d = dec;
    precessToDate(precessionMatrixToDate(mountCenturies(s)), r, d);
    raHours = r * 12 / PI_10;
    decDegrees = d * 180 / PI_10;
    return true;
}

// A command when no mount listens: the user is told why nothing moves.
bool refuseCommand(AppState& s) {
    TelescopeState& t = s.telescope;
    if (indiReady(t.client)) return false;
    const TelescopeLink link = t.client.link == TelescopeLink::Connecting ? TelescopeLink::Connecting
                               : isFailure(t.client.link)                ? t.client.link
                                                                         : TelescopeLink::Off;
    reportFailure(s.status, linkText(link), linkSubject(t.client), "telescope: no mount is connected");
    return true;
}

}  // namespace

void connectTelescopeTo(AppState& s, const std::string& host, int32_t port) {
    indiConnect(s.telescope.client, host, port, indiNow());
    readMountPlace(s);
    showLink(s);
}

void connectTelescope(AppState& s) {
    std::string host = "localhost";
    int32_t port = INDI_DEFAULT_PORT;
    const std::string path = userFileToRead(s, TELESCOPE_FILE);
    if (fileAccess(path) == FileAccess::Readable) {
        std::ifstream in(path);
        std::string line, address;
        while (std::getline(in, line) && address.empty()) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const size_t start = line.find_first_not_of(" \t");
            if (start == std::string::npos || line[start] == '#') continue;
            address = line.substr(start, line.find_last_not_of(" \t") + 1 - start);
        }
        if (!address.empty() && !parseIndiAddress(address, host, port)) {
            reportFailure(s.status, STATUS_DAMAGED_FILE, TELESCOPE_FILE,
                          "cannot read the INDI server's address in " + path + ": " + address);
            return;
        }
    }
    connectTelescopeTo(s, host, port);
}

void toggleTelescopeConnection(AppState& s) {
    TelescopeState& t = s.telescope;
    if (t.client.fd >= 0) {
        indiDisconnect(t.client);
        readMountPlace(s);
        showLink(s);
        return;
    }
    connectTelescope(s);
}

bool updateTelescope(AppState& s) {
    TelescopeState& t = s.telescope;
    if (t.client.fd < 0 && t.client.link == t.shownLink) return false;
    bool changed = indiPoll(t.client, indiNow());
    if (changed) readMountPlace(s);
    if (t.client.link != t.shownLink) {
        showLink(s);
        changed = true;
    }
    return changed;
}

bool telescopeGoToPicked(AppState& s) {
    if (refuseCommand(s)) return false;
    double ra = 0, dec = 0;
    if (!pickedForMount(s, ra, dec)) return false;
    return indiGoTo(s.telescope.client, ra, dec, indiNow());
}

bool telescopeSyncPicked(AppState& s) {
    if (refuseCommand(s)) return false;
    double ra = 0, dec = 0;
    if (!pickedForMount(s, ra, dec)) return false;
    return indiSync(s.telescope.client, ra, dec);
}

bool telescopeAbort(AppState& s) {
    if (refuseCommand(s)) return false;
    return indiAbort(s.telescope.client);
}

void drawTelescopeReticle(const AppState& s, Raster& r, DrawMemory& m) {
    const TelescopeState& t = s.telescope;
    if (!t.known) return;
    const ScreenPoint c = projectStar(s, t.ra, t.dec);
    const int32_t w = s.screenWidth, h = s.screenHeight;
    if (c.x == HIDDEN_POINT.x && c.y == HIDDEN_POINT.y) return;
    // Not under the two rows of the menu bar (enlarged with the interface).
    if (c.x <= -w / 2 || c.x >= w / 2 || c.y <= -h / 2 || c.y >= h / 2 - 32 * std::max(s.uiScale, 1)) return;
    // Two rings and a cross with its middle left open, unlike the object's
    // reticle; green while the mount is connected.
    const bool white = s.flags.colourScheme == ColourSetting::White;
    const Colour ink = white ? rgb(0, 120, 0) : rgb(90, 255, 120);
    constexpr int32_t R = 16;
    drawCircle(r, c, R, ink);
    drawCircle(r, c, R / 2, ink);
    drawLine(r, {c.x - R - 6, c.y}, {c.x - R / 2, c.y}, ink);
    drawLine(r, {c.x + R / 2, c.y}, {c.x + R + 6, c.y}, ink);
    drawLine(r, {c.x, c.y - R - 6}, {c.x, c.y - R / 2}, ink);
    drawLine(r, {c.x, c.y + R / 2}, {c.x, c.y + R + 6}, ink);
    pasteLabel(s, r, m, t.client.device.empty() ? std::string("INDI") : printable(t.client.device), c.x + R + 4,
               c.y + R, ink);
}
