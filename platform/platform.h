// Window, keyboard, mouse, clock and data-file access. Three backends share
// this interface: SDL2 (the real full-screen window), the browser's canvas
// (the WebAssembly build, which has it instead of SDL2) and headless (tests
// and vizura-batch), chosen when the Platform is opened.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/raster.h"

enum class Backend { Headless, Sdl, Web };

// How the SDL window shows a page: the window's own surface (on X11 shared
// memory; the shown page is drawn straight into it when the formats match),
// SDL's software renderer, or its accelerated renderer (OpenGL, emulated on
// the processor where there is no graphics card).
enum class PresentPath { None, Surface, Software, Accelerated };

struct Platform {
    Backend backend = Backend::Headless;
    // SDL handles (opaque here so that callers need no SDL headers)
    void* window = nullptr;
    void* renderer = nullptr;
    void* texture = nullptr;
    PresentPath presentPath = PresentPath::None;
    // The raster page whose pixels are the window surface's (Surface path),
    // given back before the surface goes away.
    Raster* lentRaster = nullptr;
    int lentPage = -1;
    double lastPresentMs = 0;  // wall time of the last present (SDL)
    // Headless: what the script feeds in and what the program did.
    int32_t desktopWidth = 1920;
    int32_t desktopHeight = 1080;
    // Screen pixels to one pixel of the platform's own unit, rounded (the
    // browser's devicePixelRatio: 3 on most phones); 1 where not known.
    int32_t pixelRatio = 1;
    std::deque<std::string> pendingKeys;   // keyPressed forms, oldest first
    std::deque<std::string> pendingLines;  // answers for readLine
    std::string today;                     // "mm-dd-yyyy"; empty = system date
    // Headless: the wall clock, seconds from 1970-01-01 00:00:00 UT, when a
    // script set it (it then stands still); otherwise the computer's clock.
    bool wallClockSet = false;
    int64_t wallClock = 0;
    std::vector<int32_t> pauses;           // every pause requested, in ms (headless)
    // Mouse as last read (SDL keeps it up to date from events).
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    int32_t mouseWheel = 0;  // cumulative
    int32_t mouseButtons = 0;
    bool quitRequested = false;  // window closed by the system
    int32_t buttonsPressed = 0;  // SDL: buttons pressed since the last read
    // SDL: a window of windowWidth x windowHeight instead of full screen.
    bool windowed = false;
    int32_t windowWidth = 1280;
    int32_t windowHeight = 800;
    std::string openError;  // SDL: why the window could not be opened
    // SDL: the window's new size after the user resized it or full screen
    // was switched (Alt+Enter, F11); 0 x 0 when none is waiting. The
    // program takes it up (resizeScreen) and clears it.
    int32_t resizedWidth = 0;
    int32_t resizedHeight = 0;
    // SDL: the window's picture was damaged (uncovered, or cleared by the
    // window manager around a change of size) and must be shown again,
    // even in a pass that draws nothing new. Cleared by each present.
    bool exposed = false;
    // The pointer drawn red while the raster's night filter is on.
    bool nightPointer = false;
    // Work that holds the screen (the panorama mask made at the first start)
    // shows its progress only once it has lasted this long: a shorter wait
    // would only flash a banner past the user.
    int32_t progressDelayMs = 300;
    void* nightCursor = nullptr;  // SDL_Cursor, made at first use
};

// Opens the backend. SDL: queries the desktop size into desktopWidth/Height
// and opens one full-screen window of that size (when windowed, a window of
// windowWidth x windowHeight, whose size then becomes desktopWidth/Height),
// and picks the present path that shows a page fastest (Surface or Software,
// timed on a few blank pages; Accelerated only when neither works; the
// environment variable VIZURA_PRESENT=surface|software|accelerated forces
// one). False when it cannot, with the reason in openError; a display SDL
// could only reach through its invisible off-screen drivers counts as none,
// unless the user chose that driver in SDL_VIDEODRIVER.
bool openPlatform(Platform& p, Backend backend);
void closePlatform(Platform& p);

// Key waiting, without blocking: "" none; one character; or "\xFF" + scan
// code for Left 75, Right 77, Up 72, Down 80, Ctrl+F1 94. Esc 27, Enter 13,
// Tab 9.
std::string readKey(Platform& p);
// Pointer in pixels from the top-left, cumulative wheel, button mask (1 left).
void readMouse(Platform& p, int32_t& x, int32_t& y, int32_t& wheel, int32_t& buttons);
// Prints "? " at the text cursor and reads a line with echo until Enter.
std::string readLine(Platform& p, Raster& r);
// Today's date as "mm-dd-yyyy" (a wall clock set by a script gives its UT
// date unless `today` is set too).
std::string systemDate(const Platform& p);
// The wall clock: whole seconds from 1970-01-01 00:00:00 UT.
int64_t wallClockSeconds(Platform& p);
// A pause first shows the raster's shown page, so that what was drawn for the
// pause to hold (a flashed word, a moved readout) is on the screen while it
// lasts. Headless the pause is only recorded.
void pauseMs(Platform& p, Raster& shown, int32_t ms);
void waitRetrace(Platform& p);
// Makes the raster's shown page visible in the window (no-op headless). On
// the Surface path the shown page may come to draw into the window's pixels.
void presentShownPage(Platform& p, Raster& r);
// An IANA time zone (e.g. "Europe/Bratislava", "America/New_York") at an
// instant, from the system's time-zone database (the browser's own zone data
// in the browser build).
struct ZoneReading {
    int32_t offsetSeconds = 0;  // local time = UT + offset
    bool summer = false;        // daylight-saving time in force
    std::string abbreviation;   // "CEST", "EDT", "AEDT", "+0530", ...
};
// False for a name that is no zone of the database (or no database): the
// caller then keeps its own rule. Names with path parts ("..", a leading "/")
// are never looked up.
bool readTimeZone(const std::string& zone, int64_t utSeconds, ZoneReading& out);
bool isTimeZoneName(const std::string& zone);
// Lets an idle pass give the processor away for a moment (no-op headless).
void idleYield(Platform& p);

// The typed line's editing, shared by the window back ends: begin prints
// "? " and notes where the entry starts; the back end shows the entry cursor
// when `changed`, feeds its waiting keys to applyLineKeys until `done`, then
// ends the entry (the cursor removed, the text cursor after the line).
struct LineEntry {
    int32_t row = 0, start = 0;
    size_t room = 0;  // characters the row has room for
    std::string line;
    bool changed = true, done = false;
};
LineEntry beginLineEntry(Raster& r);
void drawLineEntryCursor(LineEntry& e, Raster& r);
void applyLineKeys(LineEntry& e, Raster& r, std::deque<std::string>& keys);
void endLineEntry(const LineEntry& e, Raster& r);
// The whole entry, with the back end's own ways of showing the page, taking
// in events and waiting for more. A template, so that the calls stay direct:
// the browser build can hand its event loop back only from direct calls.
template <class Present, class PumpEvents, class WaitForEvents>
std::string readLineEntry(Platform& p, Raster& r, Present present, PumpEvents pumpEvents,
                          WaitForEvents waitForEvents) {
    LineEntry e = beginLineEntry(r);
    while (!p.quitRequested) {
        if (e.changed) {
            drawLineEntryCursor(e, r);
            present(p, r);
        }
        pumpEvents(p);
        applyLineKeys(e, r, p.pendingKeys);
        if (e.done) break;
        if (!e.changed) waitForEvents();
    }
    endLineEntry(e, r);
    present(p, r);
    return e.line;
}

// SDL backend, reached through the routines above when backend == Sdl.
bool sdlOpen(Platform& p);
void sdlClose(Platform& p);
void sdlPumpEvents(Platform& p);  // moves waiting events into the Platform fields
std::string sdlReadLine(Platform& p, Raster& r);
void sdlPause(Platform& p, int32_t ms);
void sdlPresent(Platform& p, Raster& r);
void sdlIdle(Platform& p);

// Browser backend (WebAssembly build only), reached the same way when
// backend == Web. Its waits (pauses, line entry, the next animation frame)
// hand the browser back its event loop instead of blocking the page.
bool webOpen(Platform& p);
void webPumpEvents(Platform& p);
std::string webReadLine(Platform& p, Raster& r);
void webPause(Platform& p, int32_t ms);
void webPresent(Platform& p, Raster& r);
bool webFetchDataFile(const std::string& path);
// A file of the user's or cache folder written or removed: the page keeps
// the folder in the browser's storage.
void webFileWritten(const std::string& path);
void webOfferFile(const std::string& path);
void webNextFrame();  // waits for the browser's next animation frame

// A data file that the platform brings in only when first needed (in the
// browser the two large Moon pictures are fetched at their first use, the
// name, deep-sky and minor-body catalogues after the first frame) is in
// place when this returns, or known to be missing. True when it came in
// just now, so that what was read from it before must be read again;
// elsewhere it does nothing and gives false.
bool fetchDataFile(Platform& p, const std::string& path);
// A file the user asked for (a chart) handed to them: in the browser it is
// downloaded; elsewhere it is already where they look for it.
void offerFileToUser(Platform& p, const std::string& path);

// --- data files (files.cpp) ---------------------------------------------------
// The data folder, looked for in this order: the folder given on the command
// line, $VIZURA_DATA, "dataSk" in the working directory, beside the executable
// (in its folder, then in its parent) and ../share/vizura/dataSk from the
// executable's folder (an installed copy). A folder named on the command line
// or in VIZURA_DATA is the only candidate: when it does not exist the search
// fails rather than quietly taking another data set.
struct DataFolderSearch {
    std::string dataDir;             // ends in '/'; empty when none was found
    std::vector<std::string> tried;  // every place looked in, in order
};
DataFolderSearch findDataFolder(const char* argv0, const std::string& given);
// "no data folder found; looked in: A, B, ..." for a failed search.
std::string dataFolderProblem(const DataFolderSearch& search);
// Where the files the program writes (settings, horizon profile, panorama
// mask) go: "" when the data folder takes them itself, as in a working copy;
// $XDG_DATA_HOME/vizura/ (else ~/.local/share/vizura/) when the data folder
// is an installed one (it lies in .../share/vizura/) or cannot be written.
std::string userFolderFor(const std::string& dataDir);
// Where the files made from the shipped data and never edited by the user
// (the panorama mask and profile) go under the same rule: "" for a working
// copy, else $XDG_CACHE_HOME/vizura/ (else ~/.cache/vizura/).
std::string cacheFolderFor(const std::string& dataDir);
bool fileExists(const std::string& path);
// Makes a folder and the missing ones above it (new ones private to the
// user). True when it exists afterwards; else errno tells why and `failed`
// (when given) names the folder that could not be made.
bool makeFolders(const std::string& path, std::string* failed = nullptr);
// Removes from `folder` the temporary files that interrupted writes of the
// named files left behind (see writeFileAtomic): "NAME.XXXXXX", last changed
// before `before` (the program's start, so that a write in progress is left
// alone); and the images being written (saveImagePng) whose names begin with
// one of `partPrefixes` and end in ".part".
void removeStaleTemporaries(const std::string& folder, const std::vector<std::string>& names,
                            const std::vector<std::string>& partPrefixes,
                            std::chrono::system_clock::time_point before);
// Whole file as bytes; empty when missing or unreadable.
std::vector<uint8_t> readFileBytes(const std::string& path);
// Its first n bytes (fewer in a shorter file), read without the rest.
std::vector<uint8_t> readFileHead(const std::string& path, size_t n);
// Writes bytes to a temporary file beside path and renames it into place, so
// that the old file survives any failure. False on failure, with errno
// telling why.
bool writeFileAtomic(const std::string& path, const std::string& contents);

// --- text items and numbers (text_items.cpp) ----------------------------------
// Items of a text file separated by commas or line ends; quoted texts lose
// their quotes. Reading past the end gives empty items / zeros.
struct TextItems {
    std::string data;
    size_t pos = 0;
};
bool openTextItems(TextItems& t, const std::string& path);  // false if missing
bool atEnd(const TextItems& t);
std::string readItem(TextItems& t);
std::string readLineItem(TextItems& t);  // the rest of the current line
double readNumber(TextItems& t);          // an item that does not parse is 0
// Reads `count` numbers; false when the file ended before all were read.
bool readNumbers(TextItems& items, float* out, int32_t count);

// The one number reader of the program: the value of the decimal literal a
// text begins with, after blanks ([+-] digits [. digits] [exponent], an
// exponent only when digits follow its letter); 0 when there is none.
// Overflow gives the largest finite double, underflow zero. The data files
// written by the old program may mark the exponent with D as well as E.
enum class ExponentLetters { E, EOrD };
double leadingNumber(std::string_view s, ExponentLetters letters);
// A decimal literal at the start of [first, last), read as std::from_chars
// reads it (no blanks, no '+', no hexadecimal, infinities or NaN); `end` is
// set to where the literal stopped. Out of range leaves `value` unchanged.
enum class DecimalRead { Ok, Invalid, OutOfRange };
DecimalRead readDecimal(const char* first, const char* last, double& value, const char*& end);
// The same in single precision, for typed answers and catalogue columns:
// a value beyond the float range reads as 0.
float leadingSingle(std::string_view s);
int32_t readInt(TextItems& t);
