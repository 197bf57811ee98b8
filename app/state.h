// AppState: the one state record of the program. It is created at start-up,
// lives until the program ends and is passed by reference to every routine.
// Each layer declares the part it works on, and the record is built from
// them, lowest first: the catalogues (catalog/Catalogues) and the settings
// (store/Settings), the sky (render/SkyState), the panels
// (textui/PanelState), and here what only the application itself keeps. A
// routine is handed the part it needs; every field keeps the name under
// which the rest of the program (and vizura-batch's `print`) knows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "astro/satellites.h"
#include "platform/indi_client.h"
#include "textui/panel_state.h"

// Entries of the menu bar (`menuIndex` 1..8); `openMenu` holds None or one
// of the three with a submenu (Display, Lock, Misc).
namespace MenuEntry {
enum : int32_t { None = 0, Vizura = 1, Display = 2, Lock = 3, Clock = 4, Misc = 5, Sites = 6, Tables = 7, Help = 8 };
}

// The telescope mount driven over INDI: the link and where the mount points.
struct TelescopeState {
    IndiClient client;
    bool known = false;         // the mount's coordinates are known
    float ra = 0, dec = 0;      // where it points: J2000, radians
    // The link's state last said on the status line.
    TelescopeLink shownLink = TelescopeLink::Off;
};

// One row of the tonight panel (key J): an object worth looking at in the
// night after the clock's date, with its times in civil hours counted from
// midnight before that evening (so 21.5 is 21:30, 25.5 is 01:30 next day);
// a time the object does not reach in the night is NaN.
struct TonightEntry {
    std::string name;      // as shown (marked text)
    std::string findName;  // what find takes to centre on it
    float raDeg = 0, decDeg = 0;  // J2000 at the best time
    float magnitude = 0;
    float riseHours = 0, transitHours = 0, setHours = 0, bestHours = 0;
    float transitAltitudeDeg = 0, bestAltitudeDeg = 0;
};
// What the list was worked out for: it is made again only when one changes.
struct TonightInputs {
    int32_t day = 0, month = 0, year = 0;
    float latitude = 0, longitudeHours = 0;
    int32_t zoneOffset = 0;
    size_t deepSkyCount = 0;
    int32_t cometCount = 0;
    bool operator==(const TonightInputs&) const = default;
};
struct TonightList {
    bool shown = false;
    TonightInputs madeFor;
    bool made = false;
    float duskHours = 0, dawnHours = 0;  // astronomical darkness, NaN when none
    float moonIllumination = 0;          // 0..1 at midnight
    std::vector<TonightEntry> entries;   // sorted by best time
    int32_t firstShown = 0;              // first entry on the panel (scrolling)
};

// The passes panel ("Preleti"): the passes of the chosen satellite (the
// info box's, `picked`) over the site. The list covers three days from the
// clock's instant when it was made and stays as it is while the clock moves
// inside that span, so a click on a row (which sets the clock to that pass)
// never shifts the rows under the pointer; it is made again when the panel
// opens, the satellite or the site changes, or the clock leaves the span.
struct PassList {
    bool shown = false;
    int32_t satellite = -1;          // SatelliteSet::models entry; -1 none chosen
    double fromJd = 0, untilJd = 0;  // UT span the list is good for
    float latitude = 0, longitudeHours = 0, siteHeight = 0;
    std::vector<SatellitePass> passes;  // in time order; those over before the clock stay, dimmed
    int32_t firstShown = 0;             // first pass on the panel (scrolling)
};

struct AppState : PanelState {
    bool programEnded = false;  // set by exitProgram
    int32_t framesDrawn = 0;    // frames drawn since start-up
    bool shownPageChanged = false;  // readouts drawn on the shown page this pass
    bool clockStepOnly = false;     // this pass's update is the running clock's step alone

    // --- menus and modes ---
    int32_t openMenu = MenuEntry::None;
    int32_t menuIndex = MenuEntry::None;
    // The page of the bar's continued entries shown on row 3 of a screen too
    // narrow for them all (a phone); turned by the bar's ">".
    int32_t menuBarPage = 0;
    bool helpShown = false;
    bool horizonAdjust = false;
    int32_t selectedRadiantSlot = 0;
    bool firstFrame = false;

    // --- input of the current pass ---
    std::string keyPressed;
    int32_t lastWheel = 0;
    int32_t readoutX = 0, readoutY = 0;

    // --- names, identification and find ---
    std::string identifiedName, identifiedKind;  // marked texts
    float identifiedMagnitude = 0;
    // Rising, culmination and setting of the info box's object: the rise of
    // the clock's day and the culmination and set that follow it (without a
    // rise, the day's first of each), civil hours from 0h of the clock's day
    // (24 and more on a later day), -1 where there is none.
    float identifiedRise = -1, identifiedTransit = -1, identifiedSet = -1;
    bool identifiedAlwaysUp = false;  // no rise or set: above the horizon all day
    // What the events were found for; they are searched again when it changes.
    struct IdentifiedEventsKey {
        int32_t kind = PickKind::None, index = 0;
        float raDeg = 0, decDeg = 0;
        int32_t year = 0, month = 0, day = 0, zoneOffset = 0;
        float latitude = 0, longitudeHours = 0;
        bool operator==(const IdentifiedEventsKey&) const = default;
    } identifiedEventsKey;
    std::string foundName;
    float foundRa = 0, foundDec = 0;  // degrees, J2000
    std::string findMessage;         // "Nenašiel som: ..." until the next event

    // --- out at the telescope: charts, tonight, passes, the mount ---
    std::string exportFile;               // the last chart written; empty after a failure
    TonightList tonight;
    PassList passList;
    TelescopeState telescope;
};
