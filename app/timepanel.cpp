// The date and time panel in the top-left corner: the clock line with the
// selected field, the field of view under it, the today button, the UT line
// shown with the tables panel, the arrow buttons, and their click regions.
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "app/app.h"
#include "astro/astro.h"
#include "astro/constants.h"
#include "textui/textui.h"

namespace {

constexpr Colour kPanel = 0x00C8FA;
constexpr Colour kSelected = 0xF03200;
constexpr Colour kButton = 0x009600;
constexpr Colour kLiveMarker = 0x00DC00;
constexpr int64_t SECONDS_PER_HOUR = 3600;
// Standard zones that keep European summer time (WET, CET, EET).
constexpr int32_t EUROPE_WESTERN_ZONE = 0;
constexpr int32_t EUROPE_EASTERN_ZONE = 2;

// Text column offset of clock fields 1..6; field k is printed at offset + 2.
constexpr int32_t kFieldColumn[7] = {0, 0, 4, 7, 14, 17, 20};

std::string lastTwoDigits(int32_t v) {
    const std::string t = std::to_string(int64_t(v) + 100);
    return t.size() >= 2 ? t.substr(t.size() - 2) : t;
}

bool clicked(const AppState& s) { return s.mouseButtons == 1; }

// The system date as day, month, year ("mm-dd-yyyy").
void systemDay(const AppState& s, int32_t& day, int32_t& month, int32_t& year) {
    const std::string date = systemDate(s.platform);
    auto part = [&date](size_t from, size_t length) {
        return date.size() >= from + length ? std::atoi(date.substr(from, length).c_str()) : 0;
    };
    month = part(0, 2);
    day = part(3, 2);
    year = part(6, 4);
}

void drawFieldOfView(const AppState& s, Raster& r) {
    const int32_t w = uiWidth(s), h = uiHeight(s);
    if (!(s.view.viewScale > 0) || h <= 0) return;
    double vertical = h * 57.0 / s.view.viewScale;
    double horizontal = vertical * w / h;
    double focal = 7.5 / std::tan(vertical * PI_10 / 180.0 / 2.0);
    if (!std::isfinite(focal)) focal = 0;
    const bool arcminutes = vertical <= 1;
    const char* tmpl = "######";
    if (arcminutes) {
        vertical = std::round(vertical * 60);
        horizontal = std::round(horizontal * 60);
    } else if (horizontal < 10) {
        tmpl = "####.#";
    }
    setTextColours(r, s.flags.colourScheme == ColourSetting::White ? 0x008200 : 0x00FA00, s.skyColour);
    printTemplateAt(r, 4, 7, tmpl, horizontal);
    printTemplateAt(r, 4, 13, tmpl, vertical);
    printTemplateAt(r, 4, 20, "#####", focal);
    setTextColours(r, 0xB4C800, s.skyColour);
    printAt(r, 4, 26, "mm");
    printAt(r, 4, 14, "x");
    const Colour mark = 0xB4C800;
    if (arcminutes) {
        drawLine(r, {-w / 2 + 98, h / 2 - 44}, {-w / 2 + 99, h / 2 - 41}, mark);
        drawLine(r, {-w / 2 + 147, h / 2 - 44}, {-w / 2 + 148, h / 2 - 41}, mark);
    } else {
        drawCircle(r, {-w / 2 + 98, h / 2 - 42}, 2, mark);
        drawCircle(r, {-w / 2 + 147, h / 2 - 42}, 2, mark);
    }
}

void drawTodayButton(const AppState& s, Raster& r) {
    const int32_t w = uiWidth(s), h = uiHeight(s);
    setTextColours(r, 0x96503C, TRANSPARENT);
    printAt(r, 1, 1, "dnes");
    Image word;
    copyToImage(r, {-w / 2, h / 2 - 1}, {-w / 2 + 31, h / 2 - 13}, word);
    putImage(r, word, {-w / 2 + 32, h / 2 - 34}, PutMode::Transparent);
}

}  // namespace

void drawTimePanel(const AppState& s, Raster& r) {
    const SkyClock& c = s.clock;
    setTextColours(r, kPanel, 0x000000);
    printAt(r, 2, 2, "                :  :");
    for (int32_t k = ClockField::Day; k <= ClockField::Second; ++k) {
        setTextColour(r, k == c.selectedField ? kSelected : kPanel);
        const int32_t value = clockField(s.clock.shown, k);
        std::string text;
        if (k == ClockField::Year)
            text = (value >= 0 ? " " : "") + std::to_string(value);
        else
            text = lastTwoDigits(value);
        printAt(r, 2, kFieldColumn[k] + 2, text);
        if (k == ClockField::Month && c.shown.month >= 1 && c.shown.month <= 12) {
            const bool selected = c.selectedField == ClockField::Month;
            drawMarkedText(r, s.monthNames[size_t(c.shown.month)], 2, 5, uiWidth(s), uiHeight(s),
                           selected ? 240 : 0, selected ? 50 : 200, selected ? 0 : 250);
        }
    }
    setTextColour(r, kPanel);
    printAt(r, 2, 25, s.site.zoneName);
    if (c.liveClock) {
        // A green dot in the blank cell between the seconds and the zone.
        const ScreenPoint centre{-uiWidth(s) / 2 + 8 * 23 + 4, uiHeight(s) / 2 - 14 - 7};
        drawCircle(r, centre, 2, kLiveMarker);
        floodFill(r, centre, kLiveMarker, kLiveMarker);
    }
    if (s.time.weekday >= 1 && s.time.weekday <= 7)
        drawMarkedText(r, s.weekdayNames[size_t(s.time.weekday)], 2, 31, uiWidth(s),
                       uiHeight(s), 0, 200, 250);

    if (s.view.viewKind < ViewKind::WholeSky && !s.tablesPanelShown) drawFieldOfView(s, r);

    if (!s.tablesPanelShown) {
        int32_t day = 0, month = 0, year = 0;
        systemDay(s, day, month, year);
        if (c.shown.day != day || c.shown.month != month || c.shown.year != year) drawTodayButton(s, r);
    }
    setTextColours(r, kPanel, 0x000000);
}

void drawUtLine(const AppState& s, Raster& r) {
    const int32_t w = uiWidth(s), h = uiHeight(s);
    setTextColour(r, 0xFFC800);
    printAt(r, 1, 2, "                :  :");
    int32_t hour = s.clock.shown.hour - s.site.zoneOffset;
    if (hour < 0) hour += 24;
    if (hour >= 24) hour -= 24;
    printAt(r, 1, 16, lastTwoDigits(hour));
    printAt(r, 1, 19, lastTwoDigits(s.clock.shown.minute));
    printAt(r, 1, 22, lastTwoDigits(s.clock.shown.second));
    printAt(r, 1, 25, "UT");
    Image line;
    copyToImage(r, {-w / 2, h / 2 - 1}, {-w / 2 + 312, h / 2 - 13}, line);
    putImage(r, line, {-w / 2, h / 2 - 34}, PutMode::Opaque);
}

void drawTimeButtons(const AppState& s, Raster& r) {
    const int32_t w = uiWidth(s), h = uiHeight(s);
    const int32_t left = -w / 2, top = h / 2;
    auto triangle = [&r](ScreenPoint a, ScreenPoint b, ScreenPoint c, ScreenPoint seed) {
        drawLine(r, a, b, kButton);
        drawLine(r, b, c, kButton);
        drawLine(r, c, a, kButton);
        floodFill(r, seed, kButton, kButton);
    };
    triangle({left + 10, top - 11}, {left + 20, top - 11}, {left + 15, top - 4}, {left + 15, top - 9});
    triangle({left + 10, top - 33}, {left + 20, top - 33}, {left + 15, top - 40}, {left + 15, top - 37});

    const int32_t x = left + 8 * s.menuBase;
    drawLine(r, {x + 303, top - 7}, {x + 322, top - 7}, kButton);
    if (s.clock.timeStep > 0) {
        drawLine(r, {x + 317, top - 4}, {x + 322, top - 7}, kButton);
        drawLine(r, {x + 317, top - 10}, {x + 322, top - 7}, kButton);
    } else if (s.clock.timeStep < 0) {
        drawLine(r, {x + 303, top - 7}, {x + 308, top - 4}, kButton);
        drawLine(r, {x + 303, top - 7}, {x + 308, top - 10}, kButton);
    }
}

bool timeFieldClick(AppState& s) {
    if (!clicked(s) || s.pointerRow != 2 || s.pointerCol >= 40) return false;
    const int32_t c = s.pointerCol;
    SkyClock& clock = s.clock;
    if (c >= 2 && c <= 3) clock.selectedField = ClockField::Day;
    if (c >= 5 && c <= 7) clock.selectedField = ClockField::Month;
    if (c >= 9 && c <= 13) clock.selectedField = ClockField::Year;
    if (c >= 16 && c <= 17) clock.selectedField = ClockField::Hour;
    if (c >= 19 && c <= 20) clock.selectedField = ClockField::Minute;
    if (c >= 22 && c <= 23) clock.selectedField = ClockField::Second;
    if (c >= 24 && c <= 28) {
        // Summer time: the two zones trade places.
        ObserverSite& site = s.site;
        std::swap(site.zoneName, site.otherZoneName);
        std::swap(site.zoneOffset, site.otherZoneOffset);
        pauseMs(s.platform, s.raster, 100);
    }
    return true;
}

bool timeButtonClick(AppState& s) {
    if (!clicked(s)) return false;
    const int32_t row = s.pointerRow, c = s.pointerCol;
    if ((row == 1 || row == 3) && c >= 1 && c <= 3) {
        clockField(s.clock.shown, s.clock.selectedField) += row == 1 ? 1 : -1;
        pauseMs(s.platform, s.raster, 100);
        return true;
    }
    if (row == 3 && c >= 4 && c <= 11) {
        SkyClock& clock = s.clock;
        systemDay(s, clock.shown.day, clock.shown.month, clock.shown.year);
        clock.shown.hour = 20;
        clock.shown.minute = 0;
        clock.shown.second = 0;
        return true;
    }
    return false;
}

constexpr double UNIX_EPOCH_JD = 2440587.5;

int64_t unixSeconds(double jdUT) { return int64_t(std::floor((jdUT - UNIX_EPOCH_JD) * 86400.0 + 0.5)); }

namespace {

constexpr int32_t kZoneNameLength = 5;

// A site with an IANA zone: the zone's offset and name at the clock's
// instant from the time-zone database; false when the database does not
// know the zone, and the European rule then applies as for any site.
bool followTimeZone(AppState& s, bool keepInstant) {
    ObserverSite& site = s.site;
    const int32_t index = site.siteIndex;
    const std::string& zone = site.siteTimeZones[size_t(index)];
    int64_t instant = unixSeconds(s.time.jdUT);
    ZoneReading now;
    if (!readTimeZone(zone, instant, now)) return false;
    if (!keepInstant) {
        // An edited clock keeps the time of day it shows: read it in the
        // zone's offset at that local time.
        instant += int64_t(site.zoneOffset) * 3600 - now.offsetSeconds;
        if (!readTimeZone(zone, instant, now)) return false;
    }
    // The clock's zone counts whole hours; a zone off the hour is rounded.
    const int32_t offset = int32_t(std::lround(now.offsetSeconds / 3600.0));
    const int32_t key = offset * 2 + (now.summer ? 1 : 0);
    if (site.summerRuleKnown && site.summerRuleSite == index && site.summerRuleZone == key) return true;
    site.summerRuleKnown = true;
    site.summerRuleSite = index;
    site.summerRuleZone = key;
    site.summerRuleSummer = now.summer;
    // The other zone of the summer-time switch: the zone's time half a year
    // away when that differs, else an hour ahead as for any site.
    ZoneReading other;
    const bool otherKnown = readTimeZone(zone, instant + 182 * 86400, other) &&
                            other.offsetSeconds != now.offsetSeconds;
    const int32_t shift = keepInstant ? offset - site.zoneOffset : 0;
    site.zoneOffset = offset;
    site.zoneName = now.abbreviation.substr(0, kZoneNameLength);
    site.otherZoneOffset = otherKnown ? int32_t(std::lround(other.offsetSeconds / 3600.0)) : offset + 1;
    site.otherZoneName = otherKnown ? other.abbreviation.substr(0, kZoneNameLength) : site.zoneName;
    if (shift != 0) {
        s.clock.shown.hour += shift;
        settleClock(s);  // the time scales with the new zone
    } else if (!keepInstant) {
        settleClock(s);
    }
    return true;
}

}  // namespace

void followSummerTime(AppState& s, bool keepInstant) {
    ObserverSite& site = s.site;
    const int32_t index = site.siteIndex;
    if (index >= 1 && index <= 5 && !site.siteTimeZones[size_t(index)].empty() && followTimeZone(s, keepInstant))
        return;
    if (index < 1 || index > 5 || site.siteList[size_t(index)].summerZoneName.empty()) {
        site.summerRuleKnown = false;
        return;
    }
    const SiteEntry& entry = site.siteList[size_t(index)];
    const int32_t standard = entry.zoneOffset;
    // The European rule only where it holds: the western, central and
    // eastern European zones, north of the equator (a site in Sydney keeps
    // its zones as set by hand).
    if (standard < EUROPE_WESTERN_ZONE || standard > EUROPE_EASTERN_ZONE || site.latitude < 0) {
        site.summerRuleKnown = false;
        return;
    }
    double instant = s.time.jdUT;
    if (!keepInstant) instant += double(site.zoneOffset - standard) / 24.0;
    const bool summer = europeanSummerTime(instant);
    if (site.summerRuleKnown && site.summerRuleSite == index && site.summerRuleSummer == summer) return;
    site.summerRuleKnown = true;
    site.summerRuleSite = index;
    site.summerRuleSummer = summer;

    const int32_t offset = summer ? standard + 1 : standard;
    const std::string& name = summer ? entry.summerZoneName : entry.zoneName;
    if (site.zoneOffset == offset && site.zoneName == name) return;
    const int32_t shift = keepInstant ? offset - site.zoneOffset : 0;
    site.zoneName = name;
    site.zoneOffset = offset;
    site.otherZoneName = summer ? entry.zoneName : entry.summerZoneName;
    site.otherZoneOffset = summer ? standard : standard + 1;
    s.clock.shown.hour += shift;
    settleClock(s);  // the time scales with the new zone
}

void setLiveClock(AppState& s, int64_t utSeconds) {
    const CivilTime t = civilFromSeconds(utSeconds + int64_t(s.site.zoneOffset) * SECONDS_PER_HOUR);
    SkyClock& c = s.clock;
    c.shown = {t.date.day, t.date.month, int32_t(t.date.year), t.hour, t.minute, t.second};
    c.liveSecond = utSeconds;
}

void setClockToInstant(AppState& s, double jdUT) {
    const CivilTime t = civilFromSeconds(unixSeconds(jdUT) + int64_t(s.site.zoneOffset) * SECONDS_PER_HOUR);
    s.clock.shown = {t.date.day, t.date.month, int32_t(t.date.year), t.hour, t.minute, t.second};
    settleClock(s);
    // The zone in force at that instant (summer time, the site's time-zone
    // database), the instant kept: the update that follows then finds the
    // zone settled and leaves the fields as they are.
    followSummerTime(s, true);
}

void startLiveClock(AppState& s) {
    s.clock.liveClock = true;
    s.clock.clockRunning = false;  // the computer's clock drives it now
    s.site.summerRuleKnown = false;  // the rule's zone for now, not a hand swap
    setLiveClock(s, wallClockSeconds(s.platform));
}

void toggleLiveClock(AppState& s) {
    if (s.clock.liveClock)
        s.clock.liveClock = false;
    else
        startLiveClock(s);
}
