// Passes ("Preleti"): the passes of the chosen satellite over the site for
// three days, one row each with its start, highest point (time, altitude,
// azimuth from the north) and end in the clock's zone and whether it can be
// seen (sunlit high enough while the sky is dark). Made in the update step;
// a click on a row sets the clock to the pass's highest point, where the
// satellite stands clear of the horizon and, on a visible pass, shines
// brightest: the place an observer looks for it first. The start is in the
// row for anyone who wants to step back and watch it rise.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "app/app.h"
#include "astro/astro.h"
#include "astro/constants.h"
#include "catalog/catalog.h"
#include "textui/textui.h"

namespace {

constexpr double SPAN_DAYS = 3.0;
// A pass under way at the clock's instant is searched from this much
// earlier, so that its row shows when it really began.
constexpr double LOOK_BACK_DAYS = 2.0 / 24.0;

// The panel's place (text rows and columns of the interface's screen): at
// the right edge below the readouts, where tonight's list stands too.
constexpr int32_t PANEL_ROW = 8;
constexpr int32_t PANEL_COLUMNS = 62;
constexpr int32_t FIRST_PASS_ROW = PANEL_ROW + 3;
constexpr int32_t VISIBLE_COLUMN = 53;  // from the panel's first column
constexpr Colour PANEL_TITLE = rgb(250, 120, 20);
constexpr Colour PANEL_HEAD = rgb(120, 120, 120);
constexpr Colour PANEL_TEXT = rgb(200, 200, 200);
constexpr Colour PASS_NOW = rgb(255, 200, 0);   // the pass the clock is in
constexpr Colour PASS_OVER = rgb(90, 90, 90);   // over before the clock's instant

int32_t panelColumn(const AppState& s) { return std::max(1, uiWidth(s) / 8 - PANEL_COLUMNS); }
// Rows the passes may take, below the title, the span and the heading and
// above the scrolling line and the status line.
int32_t panelRows(const AppState& s) { return std::max(1, uiHeight(s) / 14 - FIRST_PASS_ROW - 2); }

bool chosenSatellite(const AppState& s, int32_t& index) {
    const PickedObject& p = s.picked;
    index = p.index;
    return p.kind == PickKind::Satellite && p.index >= 0 && size_t(p.index) < s.satellites.models.size();
}

// The passes on the panel now: how many, and whether there are more than fit.
int32_t shownPasses(const AppState& s) {
    const PassList& l = s.passList;
    return std::clamp(int32_t(l.passes.size()) - l.firstShown, 0, panelRows(s));
}
bool scrolls(const AppState& s) {
    const PassList& l = s.passList;
    return l.firstShown > 0 || l.firstShown + shownPasses(s) < int32_t(l.passes.size());
}
// The last row the panel takes.
int32_t lastRow(const AppState& s) { return FIRST_PASS_ROW + std::max(shownPasses(s), 1) - 1 + (scrolls(s) ? 1 : 0); }

// An instant as the clock's zone shows it.
CivilTime localTime(const AppState& s, double jd) {
    return civilFromSeconds(unixSeconds(jd) + int64_t(s.site.zoneOffset) * 3600);
}
std::string timeText(const CivilTime& t) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d:%02d:%02d", int(t.hour), int(t.minute), int(t.second));
    return b;
}
std::string dateText(const CivilTime& t) {
    char b[16];
    std::snprintf(b, sizeof b, "%d.%d.", int(t.date.day), int(t.date.month));
    return b;
}

}  // namespace

void computePassList(AppState& s) {
    PassList& l = s.passList;
    if (!l.shown) return;
    int32_t index = -1;
    if (!chosenSatellite(s, index)) {
        l.satellite = -1;
        l.passes.clear();
        l.firstShown = 0;
        return;
    }
    const double jd = s.time.jdUT;
    if (index == l.satellite && jd >= l.fromJd && jd <= l.untilJd && l.latitude == s.site.latitude &&
        l.longitudeHours == s.site.longitudeHours && l.siteHeight == s.site.siteHeight)
        return;
    l.satellite = index;
    l.fromJd = jd;
    l.latitude = s.site.latitude;
    l.longitudeHours = s.site.longitudeHours;
    l.siteHeight = s.site.siteHeight;
    l.firstShown = 0;
    GeodeticSite g;
    g.latitude = s.site.latitude;
    g.longitude = double(s.site.longitudeHours) * HOURS_TO_DEG * DEG_TO_RAD;
    g.heightKm = s.site.siteHeight / 1000.0;
    l.passes = findPasses(s.satellites.models[size_t(index)], g, jd - LOOK_BACK_DAYS, SPAN_DAYS + LOOK_BACK_DAYS);
    std::erase_if(l.passes, [jd](const SatellitePass& p) { return p.setJd < jd; });
    // Good until the clock leaves the three days, or the last pass that
    // began in them, whichever ends later: a click on any row keeps the clock
    // inside, so the rows stay where they are.
    l.untilJd = jd + SPAN_DAYS;
    if (!l.passes.empty()) l.untilJd = std::max(l.untilJd, l.passes.back().setJd);
}

void openPassList(AppState& s) {
    PassList& l = s.passList;
    l.shown = true;
    l.satellite = -1;  // three days from the clock's instant now
    s.tonight.shown = false;
}

void togglePassList(AppState& s) {
    if (s.passList.shown)
        s.passList.shown = false;
    else
        openPassList(s);
}

void drawPassList(const AppState& s, Raster& r) {
    const PassList& l = s.passList;
    if (!l.shown) return;
    const int32_t w = uiWidth(s), h = uiHeight(s);
    const int32_t column = panelColumn(s), shown = shownPasses(s), last = lastRow(s);
    fillBox(r, {-w / 2 + 8 * (column - 1) - 4, h / 2 - 14 * (PANEL_ROW - 1) + 2}, {w / 2 - 1, h / 2 - 14 * last - 2}, 0);
    auto marked = [&](const std::string& text, int32_t row, int32_t col, Colour c) {
        setTextColours(r, c, 0);
        drawMarkedText(r, text, row, col, w, h, int32_t(c >> 16 & 255), int32_t(c >> 8 & 255), int32_t(c & 255));
    };
    if (l.satellite < 0) {
        setTextColours(r, PANEL_TITLE, 0);
        printAt(r, PANEL_ROW, column, "Preleti");
        marked(".Ziadna dru.zica nie je vybran,a", PANEL_ROW + 1, column, PANEL_TEXT);
        marked("n,ajdi ju (F3) alebo na .nu uk,a.z prav,ym tla.cidlom", PANEL_ROW + 2, column, PANEL_HEAD);
        return;
    }
    // The satellite and the span; names and dates hold real full stops.
    setTextColours(r, PANEL_TITLE, 0);
    const std::string name = "Preleti  " + s.satellites.models[size_t(l.satellite)].elements.name;
    printAt(r, PANEL_ROW, column, name);
    if (std::fabs(satelliteElementsAgeDays(s.satellites, s.time.jdUT, l.satellite)) > 14.0)
        marked("  star,e elementy", PANEL_ROW, column + int32_t(name.size()), PANEL_TITLE);
    const CivilTime from = localTime(s, l.fromJd);
    char span[80];
    std::snprintf(span, sizeof span, "3 dni od %d.%d.%d %02d:%02d  %s", int(from.date.day), int(from.date.month),
                  int(from.date.year), int(from.hour), int(from.minute), s.site.zoneName.c_str());
    setTextColours(r, PANEL_HEAD, 0);
    printAt(r, PANEL_ROW + 1, column, span);
    // The heading over the columns of the rows below.
    const std::pair<const char*, int32_t> heading[] = {{"d,atum", 0},  {"za.ciatok", 9}, {"vrchol", 19},
                                                       {"v,y.ska", 28}, {"azimut", 34},   {"koniec", 42},
                                                       {"vidite.ln,y", VISIBLE_COLUMN - 1}};
    for (const auto& [text, at] : heading) marked(text, PANEL_ROW + 2, column + at, PANEL_HEAD);
    if (l.passes.empty()) marked("Za 3 dni .ziadny prelet nad obzorom", FIRST_PASS_ROW, column, PANEL_TEXT);
    const double jd = s.time.jdUT;
    for (int32_t i = 0; i < shown; ++i) {
        const SatellitePass& p = l.passes[size_t(l.firstShown + i)];
        const int32_t row = FIRST_PASS_ROW + i;
        const Colour ink = p.setJd < jd ? PASS_OVER : p.riseJd <= jd ? PASS_NOW : PANEL_TEXT;
        double azimuth = p.culminationAzimuth * RAD_TO_DEG + 180.0;  // from the north, as the info box
        if (azimuth >= 360.0) azimuth -= 360.0;
        char text[80];
        std::snprintf(text, sizeof text, "%-8s %s  %s  %3d    %3d   %s", dateText(localTime(s, p.riseJd)).c_str(),
                      timeText(localTime(s, p.riseJd)).c_str(), timeText(localTime(s, p.culminationJd)).c_str(),
                      int(std::lround(p.maxAltitude * RAD_TO_DEG)), int(std::lround(azimuth)) % 360,
                      timeText(localTime(s, p.setJd)).c_str());
        setTextColours(r, ink, 0);
        printAt(r, row, column, text);
        marked(p.visible ? ",ano" : "nie", row, column + VISIBLE_COLUMN, ink);
    }
    if (scrolls(s))
        marked(l.firstShown + shown < int32_t(l.passes.size()) ? "  > .d,al.sie" : "  > od za.ciatku", last, column,
               PANEL_HEAD);
}

bool pointerOnPassList(const AppState& s) {
    return s.passList.shown && s.pointerCol >= panelColumn(s) && s.pointerRow >= PANEL_ROW &&
           s.pointerRow <= lastRow(s);
}

bool passListClick(AppState& s) {
    PassList& l = s.passList;
    if (s.mouseButtons != 1 || !pointerOnPassList(s)) return false;
    const int32_t shown = shownPasses(s);
    const int32_t i = s.pointerRow - FIRST_PASS_ROW;
    if (scrolls(s) && s.pointerRow == lastRow(s)) {
        l.firstShown = l.firstShown + shown < int32_t(l.passes.size()) ? l.firstShown + shown : 0;
    } else if (i >= 0 && i < shown) {
        setClockToInstant(s, l.passes[size_t(l.firstShown + i)].culminationJd);
        s.objectMarked = true;  // the reticle on the satellite there
    }
    pauseMs(s.platform, s.raster, 100);
    return true;
}
