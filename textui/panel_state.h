// The panels' part of the record: the clock and its fields, the text
// panels (site list, object input, shower list, tables) and where they stand,
// and the pointer and buttons of the current pass that their clicks read.
// textui/ draws these panels and handles their clicks.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "render/sky_state.h"

// `selectedField`: the clock field the arrows change.
namespace ClockField {
enum : int32_t { Day = 1, Month = 2, Year = 3, Hour = 4, Minute = 5, Second = 6 };
}

struct SkyClock {
    ClockDateTime shown{1, 1, 2000, 20, 0, 0};  // what the clock shows
    int32_t selectedField = ClockField::Hour;
    int32_t timeStep = 1;
    bool clockRunning = false;
    // Live mode: the clock follows the computer's clock, redrawn when the
    // shown second changes; liveSecond is the wall-clock second (UT, from
    // 1970) last set into the fields.
    bool liveClock = false;
    int64_t liveSecond = 0;
    float deltaT = 0.0007754629629629629f;  // TT - UT, days (67 s)
    // The working copy that computeTime reads (and normalises).
    ClockDateTime working;
};

// What the tables panel needs that the update step works out for it
// (textui/tables.cpp).
struct TablesData {
    float moonAltitudeDeg = 0;  // the Moon's altitude at the frame's instant
    // What the Moon's rising and setting depend on: the scan of them runs
    // again only when one of these changes.
    struct ScanInputs {
        ClockDateTime date;  // the working date; the time of day only as morning or not
        int32_t shownDay = 0, shownMonth = 0, shownYear = 0;
        bool morning = false;
        float latitude = 0, longitudeHours = 0, siteHeight = 0, deltaT = 0;
        int32_t zoneOffset = 0;
        bool operator==(const ScanInputs&) const = default;
    };
    ScanInputs scanned;
    bool scanDone = false;
};

struct PanelState : SkyState {
    int32_t menuBase = 71;
    SkyClock clock;

    // --- panels ---
    bool siteListShown = false;
    bool showerListShown = false;
    bool objectInputShown = false;
    int32_t selectedShower = 0;
    int32_t siteListRow = 16, siteListCol = 64;
    int32_t siteNameRefresh = 0;
    int32_t objectInputDone = 0;

    // --- input of the current pass ---
    int32_t mouseX = 0, mouseY = 0, mouseWheel = 0, mouseButtons = 0;
    int32_t pointerX = 0, pointerY = 0;
    int32_t pointerCol = 0, pointerRow = 0;

    // name tables (marked texts), 1-based
    std::array<std::string, 8> weekdayNames{};
    std::array<std::string, 13> monthNames{};
    TablesData tables;
};
