// A client of an INDI server (the XML device protocol of Linux observatory
// software, TCP port 7624 by default) for one telescope mount. The socket is
// non-blocking and the frame loop polls it: no call here waits on the
// network. Coordinates are those INDI mounts speak: the true equator and
// equinox of date, right ascension in hours, declination in degrees.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/xml_stream.h"

// Where the link stands. Every code has its own text on the status line.
enum class TelescopeLink : int32_t {
    Off = 0,        // never connected, or disconnected by the user
    Unavailable,    // this build has no network (the browser page)
    Connecting,     // the server or the mount has not answered yet
    Connected,      // the mount is connected and stands
    Tracking,       // the mount follows the sky
    Slewing,        // the mount moves to a target
    Disconnected,   // the server went away (or the mount was disconnected)
    Refused,        // nothing listens at the address
    TimedOut,       // the server or the mount did not answer in time
    DeviceMissing,  // the server has no telescope
    Malformed,      // the server sent what is not INDI's XML
};
const char* telescopeLinkCode(TelescopeLink link);  // "tracking", "timedOut", ...

inline constexpr int32_t INDI_DEFAULT_PORT = 7624;
// How long each step may take before the link gives up (seconds).
inline constexpr double INDI_CONNECT_TIMEOUT = 5;   // the TCP connection
inline constexpr double INDI_DEVICE_TIMEOUT = 5;    // a telescope among the devices
inline constexpr double INDI_COORD_TIMEOUT = 20;    // its coordinates after connecting it
// A slew just asked for: the mount's older reports do not end it before it
// has reported the slew or this long has passed.
inline constexpr double INDI_SLEW_GRACE = 3;
// Commands waiting to be sent are bounded; a server that takes none is gone.
inline constexpr size_t INDI_OUTGOING_LIMIT = 64 * 1024;

struct IndiClient {
    TelescopeLink link = TelescopeLink::Off;
    std::string host;
    int32_t port = INDI_DEFAULT_PORT;
    std::string detail;  // why the link failed, in English, for standard error

    int fd = -1;
    // The addresses the host name resolved to and not tried yet (a
    // "localhost" may give ::1 first while the server listens on IPv4 only).
    std::vector<std::vector<unsigned char>> addressesLeft;
    bool socketOpen = false;       // the TCP connection is established
    double stepStarted = 0;        // when the current wait began
    XmlStreamReader reader;
    std::string outgoing;          // bytes not yet taken by the socket

    std::string device;            // the telescope's device name; "" until found
    bool connectRequested = false;  // CONNECTION/CONNECT sent for it
    bool deviceConnected = false;   // its CONNECTION reads connected
    bool coordinatesKnown = false;
    double raHours = 0, decDegrees = 0;  // EQUATORIAL_EOD_COORD as last read
    std::string coordinateState;    // its vector's state: Idle, Ok, Busy, Alert
    double slewAsked = -1;          // when a GoTo was sent; -1 none pending
    std::string lastMessage;        // the server's last message for the mount
};

// Starts connecting to host:port (a name is resolved here, the only step
// that may take the time a resolver needs). `now` is a monotonic time in
// seconds, as for indiPoll.
void indiConnect(IndiClient& c, const std::string& host, int32_t port, double now);
// Closes the link; the state becomes `link` (Off when the user asked).
void indiDisconnect(IndiClient& c, TelescopeLink link = TelescopeLink::Off);
// Sends what waits, reads what arrived and follows it. True when anything
// the user sees changed: the link's state or the mount's coordinates.
bool indiPoll(IndiClient& c, double now);
// What the server sent, as indiPoll reads it from the socket: false once it
// ended the link (malformed, or the mount disconnected).
bool indiReceive(IndiClient& c, const char* data, size_t size, double now);
// Commands to the mount (ignored until its coordinates are known): go to, or
// take as its position, ra (hours) and dec (degrees) of date; stop moving.
bool indiGoTo(IndiClient& c, double raHours, double decDegrees, double now);
bool indiSync(IndiClient& c, double raHours, double decDegrees);
bool indiAbort(IndiClient& c);
// Whether commands reach a mount now.
bool indiReady(const IndiClient& c);
// A monotonic clock for `now`, seconds.
double indiNow();
// "host:port" into its parts: a host name or IPv4 address, or an IPv6
// address in brackets; port 1..65535. Without ":port", the default port.
bool parseIndiAddress(const std::string& text, std::string& host, int32_t& port);
