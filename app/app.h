// The application: start-up, frame loop, keyboard, menus and mouse, date and
// time panel, help screens.
#pragma once

#include "app/find.h"      // find by name (F3, Ctrl+F)
#include "app/infobox.h"   // the info box, the find prompt and message
#include "app/pick.h"      // identify under the pointer (right button)
#include "app/readouts.h"  // the readouts under the menu bar
#include "app/sky.h"       // the sky of the clock's instant in the record
#include "app/state.h"
#include "store/store.h"

enum class PassResult { Update, Idle, Exit };

// Start-up and frame loop
void startUp(AppState& s);
void frameLoop(AppState& s);                // runs until exitProgram
bool runOnePass(AppState& s);               // one pass; false once the program has ended
PassResult handleInput(AppState& s);
void updateFrame(AppState& s);
// The update step's last part: what the drawing reads and would otherwise
// work out itself (the sky's colour, mw.dat, the radiants of the day, the
// Moon's picture), for the record as it now stands (a chart's copy too).
void prepareFrameDrawing(AppState& s);
// Draws the frame on the page r (drawing's own memory m); the record is only
// read.
void drawFrame(const AppState& s, Raster& r, DrawMemory& m);
// What the pass notes once a frame is drawn: its count, and that the site's
// name under the menu bar (printed once after the site list closes) is shown.
void frameDrawn(AppState& s);
void presentFrame(AppState& s);
void exitProgram(AppState& s);  // closes files; the caller ends with code 0
// Reads the files that the platform brought in after the first frame (the
// page on a phone fetches the panorama, names, deep-sky objects and minor
// bodies then); the next pass draws with them. Elsewhere it does nothing.
void readLateDataFiles(AppState& s);
// Where the catalogue readers find the record's data folder and report.
inline DataSource dataSource(AppState& s) { return {s.dataDir, s.status}; }
// A new screen size (a window resized or switched to full screen): pages,
// text grid and menu column as a start at that size would set them.
void resizeScreen(AppState& s, int32_t width, int32_t height);
// The interface scale: the one given (option, then preference) or the one the
// screen's width asks for; the menu column follows it.
int32_t screenUiScale(int32_t width);
void applyUiScale(AppState& s);
bool milkyWayDrawn(const AppState& s);  // in this frame
void drawSkyFrame(const AppState& s, Raster& r, DrawMemory& m);  // the sky's layers in their fixed order
// The clock field numbered k (1 day .. 6 second).
int32_t& clockField(ClockDateTime& shown, int32_t k);
int32_t clockField(const ClockDateTime& shown, int32_t k);
// Normalises the clock, computes the time scales and writes the normalised
// fields back.
void settleClock(AppState& s);
// What the user can change about the clock: the six fields, the step (with
// its direction) and whether it runs.
struct ClockSetting {
    ClockDateTime time;
    int32_t step = 0;
    bool running = false;
    bool operator==(const ClockSetting&) const = default;
};
ClockSetting clockSetting(const AppState& s);

// The status line on the bottom text row, while a failure is reported.
void drawStatusLine(const AppState& s, Raster& r);

// Keyboard, menus and mouse
bool handleKeys(AppState& s);
bool handleClicks(AppState& s);
void drawMenuBar(const AppState& s, Raster& r);
void stepMagnitude(AppState& s);

// Date and time panel
void drawTimePanel(const AppState& s, Raster& r);
void drawUtLine(const AppState& s, Raster& r);
void drawTimeButtons(const AppState& s, Raster& r);
bool timeFieldClick(AppState& s);    // row 2, column below 40
bool timeButtonClick(AppState& s);   // the panel's buttons
bool mapClickAndWheel(AppState& s);
// Summer time by the European rule for a stored site with a summer zone,
// in a European standard zone (0..+2) north of the equator:
// takes the rule's zone at the first update for the site and whenever the
// rule's answer changes; a hand swap lasts until then. keepInstant: the
// clock fields move with the zone so that the instant stays (running and
// live clock); otherwise they keep the time of day, read as standard time.
void followSummerTime(AppState& s, bool keepInstant);
// Live mode: the clock fields from a wall-clock second (UT, from 1970) in
// the zone in use; startLiveClock turns it on and sets the clock now.
void setLiveClock(AppState& s, int64_t utSeconds);
void startLiveClock(AppState& s);
void toggleLiveClock(AppState& s);  // key L and "Teraz"
// The clock set to an instant (Julian date, UT) as the site's zone shows it,
// to the second; it stays that instant across a change of zone.
void setClockToInstant(AppState& s, double jdUT);
// Seconds from 1970-01-01 00:00 UT of a Julian date (UT), to the nearest.
int64_t unixSeconds(double jdUT);

// Out at the telescope: the red night light (key V, "Noc") and the
// field-of-view frames (key Z cycles off, then each instrument); both kept
// in the preferences file.
void toggleNightMode(AppState& s);
void nextFovInstrument(AppState& s);

// Printable star charts (key F, vizura-batch's `export FILE W H`): A4
// landscape at 300 dots per inch unless a size is given.
constexpr int32_t CHART_WIDTH = 3508, CHART_HEIGHT = 2480;
constexpr int32_t CHART_SIZE_LIMIT = 20000;
// Whole pixels of the chart per pixel of its sky (the print size over the
// screen's, rounded, at least 1).
int32_t chartPixelSize(const AppState& s, int32_t width, int32_t height);
// The chart of the current view; false for a size outside 64..CHART_SIZE_LIMIT.
bool drawChart(const AppState& s, int32_t width, int32_t height, Image& chart);
// Draws and writes the chart; exportFile and the status line tell the outcome.
bool exportChart(AppState& s, const std::string& path, int32_t width, int32_t height);
// Key F: "mapa-YYYY-MM-DD-HHMM.png" of the clock's time, beside udaje.dat.
void exportChartByKey(AppState& s);

// Tonight (key J, "Dnes v noci"): the list for the night after the clock's
// date, made in the update step when the date, the site or the catalogues
// change; a click on a row finds its object as F3 does.
void computeTonight(AppState& s);
void toggleTonight(AppState& s);
void drawTonightPanel(const AppState& s, Raster& r);
bool tonightClick(AppState& s);

// Passes ("Preleti" in "Rozne" and a button of a satellite's info box): the
// passes of the chosen satellite over the site for three days, made in the
// update step; a click on a row sets the clock to that pass's highest point.
// Esc closes the panel (after an open info box). It shares its place with
// tonight's list: opening one closes the other.
void computePassList(AppState& s);
void togglePassList(AppState& s);
void openPassList(AppState& s);
void drawPassList(const AppState& s, Raster& r);
bool passListClick(AppState& s);
bool pointerOnPassList(const AppState& s);

// Whether the pointer is on something laid over the sky (for a right click,
// which must not reach the sky beneath): an open submenu, tonight's panel, a
// text of the help screen.
bool pointerOnSubmenu(const AppState& s);
bool pointerOnTonightPanel(const AppState& s);
bool pointerOnHelpText(const AppState& s);

// The telescope mount over INDI ("Rozne" connects and disconnects, the info
// box points it at its object or syncs it there). The server's address is
// the one line "host:port" of TELESCOPE_FILE in the user folder; without
// the file, localhost:7624. The link is followed in every pass without
// waiting on the network; updateTelescope is true when the mount moved or
// the link changed (the frame is drawn again).
inline constexpr const char* TELESCOPE_FILE = "teleskop.txt";
void connectTelescope(AppState& s);
void connectTelescopeTo(AppState& s, const std::string& host, int32_t port);
void toggleTelescopeConnection(AppState& s);
bool updateTelescope(AppState& s);
bool telescopeGoToPicked(AppState& s);
bool telescopeSyncPicked(AppState& s);
bool telescopeAbort(AppState& s);
void drawTelescopeReticle(const AppState& s, Raster& r, DrawMemory& m);

// Help
void drawHelp(const AppState& s, Raster& r);
