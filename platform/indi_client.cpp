// The INDI client: a non-blocking TCP socket, the bounded XML reader, and
// the few properties of a mount the program uses (INDI's standard names):
// CONNECTION, DRIVER_INFO, EQUATORIAL_EOD_COORD, ON_COORD_SET and
// TELESCOPE_ABORT_MOTION.
#include "platform/indi_client.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

// Each character is examined once and the output is not scanned again, so text that already holds
// an entity has its ampersand escaped a second time. Pass raw text, and escape it once.
std::string escapeXml(const std::string& text) {
    std::string out;
    for (char ch : text) {
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += ch;
        }
    }
    return out;
}

// An INDI number: decimal, or sexagesimal "d:m:s" / "d m s" (also d:m).
bool parseIndiNumber(const std::string& text, double& value) {
    if (text.empty() || text.size() > 64) return false;
    double parts[3] = {0, 0, 0};
    int count = 0;
    const char* p = text.c_str();
    bool negative = false;
    while (*p == ' ') ++p;
    // The sign is noted from the text, not from the first part's value, because the degrees may be
    // zero: "-0:30:00" gives parts 0, 30, 0 and must become -0.5, while a test for a value below
    // zero would miss the minus.
    if (*p == '-') negative = true;
    while (*p && count < 3) {
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        if (end == p || !std::isfinite(v)) return false;
        parts[count++] = std::fabs(v);
        p = end;
        // Runs of separators count as one, so "12: 30" reads like "12:30". Other characters
        // directly after a number, as in "12h30", refuse the whole text.
        if (*p == ':' || *p == ' ') {
            while (*p == ':' || *p == ' ') ++p;
        } else if (*p) {
            return false;
        }
    }
    // Something is left over when there were more than three parts: "1:2:3:4" stops in front of
    // the 4 and is refused.
    if (*p) return false;
    // The parts hold absolute values, so a plain decimal is read again from the text to get its
    // sign back.
    if (count == 1) {
        value = std::strtod(text.c_str(), nullptr);
        return true;
    }
    value = parts[0] + parts[1] / 60 + parts[2] / 3600;
    if (negative) value = -value;
    return true;
}

bool isVector(const std::string& tag, const char* kind) {
    // defNumberVector, setNumberVector (and the same for Switch, Text).
    return tag == std::string("def") + kind + "Vector" || tag == std::string("set") + kind + "Vector";
}

// Appends a command to the buffer that indiPoll sends from; nothing goes out here. A command that
// would push the buffer over the limit ends the link instead, so after a call the socket may be
// closed and the device name empty. Callers that go on using the link must check for that.
void queue(IndiClient& c, const std::string& xml) {
    if (c.outgoing.size() + xml.size() > INDI_OUTGOING_LIMIT) {
        indiDisconnect(c, TelescopeLink::Disconnected);
        // Set after the disconnect, which leaves detail alone, so the reason stays readable once
        // the link is gone.
        c.detail = "the INDI server takes no commands";
        return;
    }
    c.outgoing += xml;
}

// Property and member are literals at the calls in this file; the device name comes from the
// server and is the one part that needs escaping.
void sendSwitch(IndiClient& c, const char* property, const char* member) {
    queue(c, "<newSwitchVector device=\"" + escapeXml(c.device) + "\" name=\"" + property +
                 "\">\n  <oneSwitch name=\"" + member + "\">On</oneSwitch>\n</newSwitchVector>\n");
}

// Eight decimals of an hour are steps of 0.00000001 h, about 0.0005 arcseconds (one hour is
// 54000), so the rounding is far below what a mount can point to.
void sendCoordinates(IndiClient& c, double raHours, double decDegrees) {
    char numbers[160];
    std::snprintf(numbers, sizeof numbers,
                  "  <oneNumber name=\"RA\">%.8f</oneNumber>\n  <oneNumber name=\"DEC\">%.8f</oneNumber>\n",
                  raHours, decDegrees);
    queue(c, "<newNumberVector device=\"" + escapeXml(c.device) + "\" name=\"EQUATORIAL_EOD_COORD\">\n" +
                 numbers + "</newNumberVector>\n");
}

// The first telescope found is kept: later candidates are ignored until the device name is cleared
// by delProperty or a disconnect. The name must be stored before the switch is sent, because
// sendSwitch addresses its command to c.device.
void chooseDevice(IndiClient& c, const std::string& device, double now) {
    if (!c.device.empty() || device.empty()) return;
    c.device = device;
    c.stepStarted = now;
    // Connecting a connected device only makes it report so again.
    sendSwitch(c, "CONNECTION", "CONNECT");
    c.connectRequested = true;
}

// One top-level element from the server; false once it ended the link.
void followProperty(IndiClient& c, const XmlElement& e, double now) {
    // Missing attributes read as empty strings, so the comparisons below need no null checks. That
    // is also why several of them test for an empty name separately: an element without a device
    // would otherwise match while no device is chosen.
    const std::string* devicePtr = xmlAttribute(e, "device");
    const std::string* namePtr = xmlAttribute(e, "name");
    const std::string device = devicePtr ? *devicePtr : "";
    const std::string name = namePtr ? *namePtr : "";

    if (e.name == "delProperty") {
        // A delProperty without a name removes the whole device; one for the coordinates makes the
        // mount useless here. Both forget the device but keep the socket, and the restarted step
        // time gives the server a full device timeout to define a telescope again.
        if (!c.device.empty() && device == c.device && (name.empty() || name == "EQUATORIAL_EOD_COORD")) {
            c.device.clear();
            c.connectRequested = c.deviceConnected = c.coordinatesKnown = false;
            c.stepStarted = now;
        }
        return;
    }
    if (e.name == "message") {
        // Before a device is chosen both names can be empty, so messages from the server itself
        // are kept too.
        if (device == c.device)
            if (const std::string* m = xmlAttribute(e, "message")) c.lastMessage = *m;
        return;
    }
    if (isVector(e.name, "Text") && name == "DRIVER_INFO") {
        // DRIVER_INTERFACE is a bit mask; bit 0 marks a telescope.
        for (const XmlElement& member : e.children)
            if (const std::string* n = xmlAttribute(member, "name"); n && *n == "DRIVER_INTERFACE") {
                // Mask 5 is binary 101, has bit 0 set and is taken as a telescope; mask 4 is not.
                // The upper bound lies just below 2 to the power 53, where a double still holds
                // each integer exactly and the cast to 64 bits is defined.
                double mask = 0;
                // A peer may send any number; only a mask that fits an integer is read.
                if (parseIndiNumber(xmlTrimmedText(member), mask) && mask >= 0 && mask < 9.0e15 &&
                    (int64_t(mask) & 1))
                    chooseDevice(c, device, now);
            }
        return;
    }
    if (isVector(e.name, "Number") && name == "EQUATORIAL_EOD_COORD") {
        // A device that reports these coordinates counts as a mount even if its driver information
        // has not arrived. If another device was chosen earlier, the next line drops this one's
        // values.
        chooseDevice(c, device, now);
        if (device != c.device) return;
        double ra = c.raHours, dec = c.decDegrees;
        bool haveRa = false, haveDec = false;
        for (const XmlElement& member : e.children) {
            const std::string* n = xmlAttribute(member, "name");
            if (!n) continue;
            double v = 0;
            if (!parseIndiNumber(xmlTrimmedText(member), v)) continue;
            if (*n == "RA" && v >= -48 && v <= 48) {
                // Right ascension is folded into 0 to 24 hours. fmod keeps the sign, so -1.5 stays
                // -1.5 and the added 24 makes it 22.5; 25 becomes 1.
                ra = std::fmod(v, 24.0);
                if (ra < 0) ra += 24;
                haveRa = true;
            } else if (*n == "DEC" && v >= -90 && v <= 90) {
                dec = v;
                haveDec = true;
            }
        }
        if (haveRa && haveDec) {
            c.raHours = ra;
            c.decDegrees = dec;
            c.coordinatesKnown = true;
            // Coordinates arriving prove the connection, and this arms the CONNECTION check below,
            // which ends the link when the switch later goes off.
            c.deviceConnected = true;
        } else if (haveRa || haveDec) {
            // One coordinate of a pair is kept with the other as last read.
            c.raHours = ra;
            // coordinatesKnown is not set here: until one vector has brought both values, the pair
            // would be half made of an old or initial number.
            c.decDegrees = dec;
        }
        if (const std::string* st = xmlAttribute(e, "state")) c.coordinateState = *st;
        return;
    }
    if (isVector(e.name, "Switch") && name == "CONNECTION" && device == c.device && !c.device.empty()) {
        for (const XmlElement& member : e.children)
            if (const std::string* n = xmlAttribute(member, "name"); n && *n == "CONNECT") {
                const bool on = xmlTrimmedText(member) == "On";
                // An off switch ends the link only if the device was connected before and the
                // element is a "set" one. A "def" vector merely describes the state on
                // introduction, where off is normal while our connect request is still on its way.
                if (c.deviceConnected && !on && e.name[0] == 's') {
                    indiDisconnect(c, TelescopeLink::Disconnected);
                    c.detail = "the mount " + device + " was disconnected";
                    return;
                }
                if (on) c.deviceConnected = true;
            }
    }
}

// One top-level element from the server; false once it ended the link.
bool followElement(IndiClient& c, const XmlElement& e, double now) {
    followProperty(c, e, now);
    // Both ways in which followProperty can end the link, a full outgoing buffer and a mount
    // switched off, leave the state Disconnected, so this one test covers them.
    return c.link != TelescopeLink::Disconnected;
}

// The link's state from what is known, once the socket is open.
[[maybe_unused]] TelescopeLink linkOf(IndiClient& c, double now) {
    // The checks run in the order in which a link comes up: device, coordinates, then motion. The
    // timeouts here do not close the socket, so a telescope that shows up late is still picked up
    // by a later poll and the state recovers.
    if (c.device.empty()) {
        if (now - c.stepStarted > INDI_DEVICE_TIMEOUT) {
            c.detail = "the INDI server at " + c.host + " has no telescope";
            return TelescopeLink::DeviceMissing;
        }
        return TelescopeLink::Connecting;
    }
    if (!c.coordinatesKnown) {
        if (now - c.stepStarted > INDI_COORD_TIMEOUT) {
            c.detail = "the mount " + c.device + " gave no coordinates";
            return TelescopeLink::TimedOut;
        }
        return TelescopeLink::Connecting;
    }
    if (c.coordinateState == "Busy") {
        // Once the mount itself reports the motion, the request has done its work. Clearing it
        // lets the first "Ok" after "Busy" show as tracking at once.
        c.slewAsked = -1;
        return TelescopeLink::Slewing;
    }
    // Just after a slew command the last state received may still be the "Ok" from before it. For
    // the grace time that is shown as slewing; if no "Busy" follows, the reported state counts
    // again. A negative slewAsked means no request is pending.
    if (c.slewAsked >= 0) {
        if (now - c.slewAsked < INDI_SLEW_GRACE) return TelescopeLink::Slewing;
        c.slewAsked = -1;
    }
    return c.coordinateState == "Ok" ? TelescopeLink::Tracking : TelescopeLink::Connected;
}

#ifndef __EMSCRIPTEN__
// Starts a non-blocking connection to the next address; false when none is left.
bool startNextAddress(IndiClient& c, double now) {
    while (!c.addressesLeft.empty()) {
        const std::vector<unsigned char> next = c.addressesLeft.front();
        // The address leaves the list before it is tried, so each one gets a single attempt and a
        // failed one cannot be chosen again.
        c.addressesLeft.erase(c.addressesLeft.begin());
        const auto* sa = reinterpret_cast<const sockaddr*>(next.data());
        const int fd = ::socket(sa->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) continue;
        // Immediate success and a connection in progress are treated alike: socketOpen stays
        // false, and followConnecting confirms the result on a poll.
        if (::connect(fd, sa, socklen_t(next.size())) == 0 || errno == EINPROGRESS) {
            c.fd = fd;
            // Each address gets the whole connect timeout for itself.
            c.stepStarted = now;
            return true;
        }
        c.detail = std::string("cannot connect to ") + c.host + ": " + std::strerror(errno);
        ::close(fd);
    }
    return false;
}

void closeSocket(IndiClient& c) {
    if (c.fd >= 0) ::close(c.fd);
    // The reset makes a second call harmless; the system may by then have given the same
    // descriptor number to something else.
    c.fd = -1;
}

// The connection in progress: done, refused (then the next address), or late.
void followConnecting(IndiClient& c, double now) {
    pollfd p{c.fd, POLLOUT, 0};
    // A timeout of 0 makes this a mere look, so the caller's frame is not held up.
    if (::poll(&p, 1, 0) <= 0) {
        if (now - c.stepStarted > INDI_CONNECT_TIMEOUT) {
            closeSocket(c);
            c.link = TelescopeLink::TimedOut;
            c.detail = "the INDI server at " + c.host + ":" + std::to_string(c.port) + " does not answer";
            c.addressesLeft.clear();
        }
        return;
    }
    int error = 0;
    socklen_t length = sizeof error;
    // A socket becomes ready on failure as well as on success; SO_ERROR tells which of the two it
    // was.
    if (::getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    if (error == 0) {
        c.socketOpen = true;
        c.stepStarted = now;
        c.addressesLeft.clear();
        // The server is asked for its properties first; the definitions it answers with are what
        // followProperty picks the telescope from. The step time set above now measures the wait
        // for a device.
        queue(c, "<getProperties version=\"1.7\"/>\n");
        return;
    }
    closeSocket(c);
    c.detail = "cannot connect to " + c.host + ":" + std::to_string(c.port) + ": " + std::strerror(error);
    if (startNextAddress(c, now)) return;
    c.addressesLeft.clear();
    c.link = error == ETIMEDOUT ? TelescopeLink::TimedOut : TelescopeLink::Refused;
}
#endif

}  // namespace

// Without a default label, a compiler that warns about unhandled enumerators points here when a
// state is added. The last return serves values outside the enumeration.
const char* telescopeLinkCode(TelescopeLink link) {
    switch (link) {
        case TelescopeLink::Off: return "off";
        case TelescopeLink::Unavailable: return "unavailable";
        case TelescopeLink::Connecting: return "connecting";
        case TelescopeLink::Connected: return "connected";
        case TelescopeLink::Tracking: return "tracking";
        case TelescopeLink::Slewing: return "slewing";
        case TelescopeLink::Disconnected: return "disconnected";
        case TelescopeLink::Refused: return "refused";
        case TelescopeLink::TimedOut: return "timedOut";
        case TelescopeLink::DeviceMissing: return "deviceMissing";
        case TelescopeLink::Malformed: return "malformed";
    }
    return "off";
}

// A steady clock does not jump when the system time is set, which the timeouts rely on. Its zero
// point is arbitrary, so only differences between two readings mean anything.
double indiNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Accepts "host", "host:port", "[v6]" and "[v6]:port". Host and port are written only on success,
// so a refused text leaves the caller's values as they were. "[::1]:7000" gives "::1" and 7000;
// "::1" without brackets is refused.
bool parseIndiAddress(const std::string& text, std::string& host, int32_t& port) {
    std::string h = text, p;
    if (!text.empty() && text[0] == '[') {
        const size_t close = text.find(']');
        if (close == std::string::npos) return false;
        h = text.substr(1, close - 1);
        if (close + 1 < text.size()) {
            if (text[close + 1] != ':') return false;
            p = text.substr(close + 2);
        }
    } else if (const size_t colon = text.rfind(':'); colon != std::string::npos) {
        if (text.find(':') != colon) return false;  // a bare IPv6 address needs brackets
        h = text.substr(0, colon);
        p = text.substr(colon + 1);
    }
    if (h.empty() || h.size() > 253) return false;
    for (char ch : h)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '.' || ch == '-' || ch == ':' || ch == '_'))
            return false;
    int32_t number = INDI_DEFAULT_PORT;
    // The test of the last character catches "mount:", a colon without a port, which would
    // otherwise pass with the default port.
    if (!p.empty() || text.back() == ':') {
        // Five digits give at most 99999, so the sum below cannot overflow before the range is
        // checked.
        if (p.empty() || p.size() > 5) return false;
        number = 0;
        for (char ch : p) {
            if (ch < '0' || ch > '9') return false;
            number = number * 10 + (ch - '0');
        }
        if (number < 1 || number > 65535) return false;
    }
    host = h;
    port = number;
    return true;
}

// Returns the client to an unconnected state with the given link code. Host, port, detail, last
// message and last coordinates survive, so callers can explain the end of the link either before
// or after this call.
void indiDisconnect(IndiClient& c, TelescopeLink link) {
#ifndef __EMSCRIPTEN__
    closeSocket(c);
#endif
    c.addressesLeft.clear();
    c.socketOpen = false;
    // A fresh reader, since the rest of a half-received element would otherwise run into the first
    // bytes of the next connection.
    c.reader = XmlStreamReader{};
    c.outgoing.clear();
    c.device.clear();
    c.connectRequested = c.deviceConnected = c.coordinatesKnown = false;
    c.coordinateState.clear();
    c.slewAsked = -1;
    c.link = link;
}

void indiConnect(IndiClient& c, const std::string& host, int32_t port, double now) {
    indiDisconnect(c, TelescopeLink::Connecting);
    c.host = host;
    c.port = port;
    c.detail.clear();
    c.lastMessage.clear();
    c.stepStarted = now;
#ifdef __EMSCRIPTEN__
    c.link = TelescopeLink::Unavailable;
    c.detail = "the browser page cannot reach an INDI server";
#else
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // The name lookup waits for the resolver; only the connecting that follows is non-blocking and
    // carried on by indiPoll.
    const int status = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (status != 0 || !found) {
        c.link = TelescopeLink::Refused;
        c.detail = "cannot find the INDI server " + host + ": " + ::gai_strerror(status);
        return;
    }
    c.addressesLeft.clear();
    for (const addrinfo* a = found; a; a = a->ai_next) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(a->ai_addr);
        // The address bytes are copied because the list is freed below while later attempts still
        // need them. They are kept as byte vectors since IPv4 and IPv6 addresses differ in length.
        c.addressesLeft.emplace_back(bytes, bytes + a->ai_addrlen);
    }
    ::freeaddrinfo(found);
    if (!startNextAddress(c, now)) {
        c.addressesLeft.clear();
        c.link = TelescopeLink::Refused;
        // A failed connect has already left its own reason; this general text covers the case
        // where no socket could even be created.
        if (c.detail.empty()) c.detail = "cannot connect to " + host;
    }
#endif
}

// One pass: finish connecting, send, receive, then derive the link state. Returns true when the
// state or the coordinates changed. Commands queued while receiving, such as the connect switch
// for a new device, go out on the next pass.
bool indiPoll(IndiClient& c, double now) {
#ifdef __EMSCRIPTEN__
    (void)c;
    (void)now;
    return false;
#else
    if (c.fd < 0) return false;
    const TelescopeLink linkBefore = c.link;
    const double raBefore = c.raHours, decBefore = c.decDegrees;
    if (!c.socketOpen) {
        followConnecting(c, now);
        if (!c.socketOpen) return c.link != linkBefore;
    }
    // What waits to be sent.
    while (!c.outgoing.empty()) {
        const ssize_t sent = ::send(c.fd, c.outgoing.data(), c.outgoing.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            // The system may take just a part; the remainder stays in front and in order for the
            // next attempt.
            c.outgoing.erase(0, size_t(sent));
            continue;
        }
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
        c.detail = "the INDI server at " + c.host + " went away";
        indiDisconnect(c, TelescopeLink::Disconnected);
        return true;
    }
    // What arrived, up to a bounded amount a pass so a chatty server cannot
    // hold up a frame.
    char buffer[16384];
    // At most 16 reads of 16384 bytes, 262144 bytes a pass; the rest waits in the socket for the
    // next one.
    for (int reads = 0; reads < 16; ++reads) {
        const ssize_t got = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
        // Zero bytes means that the server closed the connection in an orderly way.
        if (got <= 0) {
            c.detail = "the INDI server at " + c.host + " went away";
            indiDisconnect(c, TelescopeLink::Disconnected);
            return true;
        }
        if (!indiReceive(c, buffer, size_t(got), now)) return true;
    }
    c.link = linkOf(c, now);
    return c.link != linkBefore || c.raHours != raBefore || c.decDegrees != decBefore;
#endif
}

bool indiReceive(IndiClient& c, const char* data, size_t size, double now) {
    std::vector<XmlElement> elements;
    if (feedXml(c.reader, data, size, elements) != XmlStatus::Ok) {
        // The text must be built before the disconnect, which replaces the reader and its problem
        // with it. Elements completed in the same chunk are dropped.
        c.detail = "the INDI server at " + c.host + " sent malformed XML: " + c.reader.problem;
        indiDisconnect(c, TelescopeLink::Malformed);
        return false;
    }
    // Stops at the element that ended the link; a later one could otherwise choose a device on a
    // closed connection.
    for (const XmlElement& e : elements)
        if (!followElement(c, e, now)) return false;
    return true;
}

bool indiReady(const IndiClient& c) { return c.fd >= 0 && c.socketOpen && !c.device.empty() && c.coordinatesKnown; }

bool indiGoTo(IndiClient& c, double raHours, double decDegrees, double now) {
    if (!indiReady(c)) return false;
    // A mount that stands (tracking off) may slew to where the target was
    // when the slew began and end behind it by the slew's duration (the
    // simulator does); tracking first, it ends on the target and follows it,
    // as the TRACK mode of the slew asks anyway.
    sendSwitch(c, "TELESCOPE_TRACK_STATE", "TRACK_ON");
    // The mode must precede the coordinates, because it decides what the mount does with them:
    // slew and track here, synchronise in indiSync. The outgoing buffer keeps this order.
    sendSwitch(c, "ON_COORD_SET", "TRACK");
    sendCoordinates(c, raHours, decDegrees);
    c.slewAsked = now;
    c.link = TelescopeLink::Slewing;
    // Queueing may have closed the socket on a full buffer, so success is judged by the
    // descriptor.
    return c.fd >= 0;
}

bool indiSync(IndiClient& c, double raHours, double decDegrees) {
    if (!indiReady(c)) return false;
    sendSwitch(c, "ON_COORD_SET", "SYNC");
    sendCoordinates(c, raHours, decDegrees);
    return c.fd >= 0;
}

bool indiAbort(IndiClient& c) {
    if (!indiReady(c)) return false;
    sendSwitch(c, "TELESCOPE_ABORT_MOTION", "ABORT");
    // Without this the link would go on showing a slew until the grace time ran out.
    c.slewAsked = -1;
    return c.fd >= 0;
}
