// Printable star charts (key F, vizura-batch's `export`): the current view
// drawn again on a page of print size in the white chart's colours, without
// the interface, with a legend, written as PNG. The sky is drawn on a page
// of about the screen's size and every pixel enlarged to a square of whole
// pixels, so that lines, dots and labels keep the size they have on the
// screen relative to the chart.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "app/app.h"
#include "astro/constants.h"
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "render/render.h"
#include "textui/textui.h"

namespace {

constexpr Colour INK = 0x000000;
constexpr Colour PAPER = 0xFFFFFF;
constexpr int32_t LEGEND_ROWS = 7;
constexpr int32_t LEGEND_COLUMNS = 44;

const char* viewName(int32_t kind) {
    switch (kind) {
        case ViewKind::Strip: return "Obzor";
        case ViewKind::ZenithDisc: return "Zenit";
        case ViewKind::Conic: return "Ku.zelov,a mapa";
        case ViewKind::CloseUp: return "Detail";
        default: return "Cel,a obloha";
    }
}

std::string twoDigits(int32_t v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v < 0 ? 0 : v % 100);
    return b;
}

// Pixels per degree at the centre of the view.
double pixelsPerDegree(const AppState& s) {
    const double scale = roundToPixel(s.view.viewScale);
    return s.view.viewKind == ViewKind::WholeSky ? scale / 90.0 : scale * DEG_TO_RAD;
}

// A screen direction (unit vector) from the view's centre toward a nearby
// sky point, or nothing when the point does not land near.
bool directionTo(const SkyProjector& p, ScreenPoint centre, float ra, float dec, double& dx, double& dy) {
    const ScreenPoint q = project(p, ra, dec);
    dx = q.x - centre.x;
    dy = q.y - centre.y;
    const double length = std::hypot(dx, dy);
    if (length < 0.5 || length > 2000) return false;
    dx /= length;
    dy /= length;
    return true;
}

void drawArrow(Raster& r, ScreenPoint from, double dx, double dy, int32_t length, Colour c) {
    const ScreenPoint tip{from.x + int32_t(std::lround(dx * length)), from.y + int32_t(std::lround(dy * length))};
    drawLine(r, from, tip, c);
    const double back = 7, side = 4;
    drawLine(r, tip, {tip.x - int32_t(std::lround(dx * back - dy * side)), tip.y - int32_t(std::lround(dy * back + dx * side))}, c);
    drawLine(r, tip, {tip.x - int32_t(std::lround(dx * back + dy * side)), tip.y - int32_t(std::lround(dy * back - dx * side))}, c);
}

// The legend in the bottom-left corner of the chart's page.
void drawLegend(const AppState& s, Raster& r) {
    const int32_t w = s.screenWidth, h = s.screenHeight;
    const int32_t top = r.textRows - LEGEND_ROWS;  // first text row of the box
    if (top < 2) return;
    const ScreenPoint boxTopLeft{-w / 2 + 4, h / 2 - 14 * (top - 1) + 4};
    const ScreenPoint boxBottomRight{-w / 2 + 8 * (LEGEND_COLUMNS + 1) + 4, h / 2 - 14 * (top + LEGEND_ROWS - 1) - 1};
    fillBox(r, boxTopLeft, boxBottomRight, PAPER);
    drawBox(r, boxTopLeft, boxBottomRight, INK);
    setTextColours(r, INK, PAPER);

    auto marked = [&](const std::string& text, int32_t row, int32_t column) {
        drawMarkedText(r, text, row, column, w, h, 0, 0, 0);
    };
    // The program and the site.
    marked("Vizura - hviezdna mapa", top, 2);
    const ObserverSite& site = s.site;
    std::string place = site.siteIndex >= 1 && site.siteIndex <= 5 ? site.siteList[size_t(site.siteIndex)].name : "";
    char where[64];
    const double lonDeg = double(site.longitudeHours) * 15.0, latDeg = double(site.latitude) * RAD_TO_DEG;
    std::snprintf(where, sizeof where, "%.2f%c %.2f%c", std::fabs(latDeg), latDeg < 0 ? 'S' : 'N', std::fabs(lonDeg),
                  lonDeg < 0 ? 'W' : 'E');
    printAt(r, top + 1, 2, (place.empty() ? std::string() : place + "  ") + where);
    // The date, time and zone.
    const ClockDateTime& t = s.clock.shown;
    printAt(r, top + 2, 2,
            std::to_string(t.day) + "." + std::to_string(t.month) + "." + std::to_string(t.year) + "  " +
                twoDigits(t.hour) + ":" + twoDigits(t.minute) + ":" + twoDigits(t.second) + " " + site.zoneName);
    // The view and a bar of a round number of degrees.
    marked(viewName(s.view.viewKind), top + 3, 2);
    const double perDegree = pixelsPerDegree(s);
    double degrees = 0.1;
    for (double d : {0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 30.0, 45.0, 90.0})
        if (d * perDegree <= 120) degrees = d;
    const int32_t bar = std::max(1, int32_t(std::lround(degrees * perDegree)));
    const int32_t barX = -w / 2 + 8 * 17, barY = h / 2 - 14 * (top + 2) - 7;
    fillBox(r, {barX, barY - 1}, {barX + bar, barY + 1}, INK);
    drawLine(r, {barX, barY - 4}, {barX, barY + 4}, INK);
    drawLine(r, {barX + bar, barY - 4}, {barX + bar, barY + 4}, INK);
    char barText[16];
    std::snprintf(barText, sizeof barText, degrees < 1 ? "%.1f" : "%.0f", degrees);
    printAt(r, top + 3, 17 + (bar + 15) / 8, barText);
    drawCircle(r, {-w / 2 + 8 * (17 + (bar + 15) / 8 + int32_t(std::string(barText).size())) + 2, barY + 4}, 2, INK);

    // The magnitude key: the dots the star layer draws for whole magnitudes.
    const ViewState& v = s.view;
    const bool brighten = v.viewKind < ViewKind::WholeSky;
    printAt(r, top + 5, 2, "mag");
    int32_t column = 6;
    for (int32_t m = -1; m <= int32_t(std::floor(v.magLimit)) && column < LEGEND_COLUMNS - 2; ++m) {
        const float d = v.magLimit - (float(m) - (brighten ? 1.0f : 0.0f));
        if (d < 0) continue;
        drawStarDot(r, {-w / 2 + 8 * (column - 1) + 4, h / 2 - 14 * (top + 3) - 7}, d, v.viewKind == ViewKind::WholeSky, INK);
        printAt(r, top + 5, column, std::to_string(m));
        column += 4;
    }

    // North and east at the centre of the view: "S" (sever), "V" (vychod).
    const SkyProjector p = makeProjector(s);
    const ScreenPoint centre = project(p, s.fovCentreRa, s.fovCentreDec);
    const float step = 0.5f * DEG_TO_RAD_F;
    const float northDec = std::min(s.fovCentreDec + step, HALF_PI_F - 1e-4f);
    const float eastRa = s.fovCentreRa + step / std::max(std::cos(s.fovCentreDec), 0.05f);
    const ScreenPoint arrows{-w / 2 + 8 * (LEGEND_COLUMNS - 5), h / 2 - 14 * (top + 1) - 7};
    double dx = 0, dy = 0;
    if (directionTo(p, centre, s.fovCentreRa, northDec, dx, dy)) {
        drawArrow(r, arrows, dx, dy, 28, INK);
        printAt(r, (h / 2 - arrows.y - int32_t(std::lround(dy * 38))) / 14 + 1,
                (arrows.x + w / 2 + int32_t(std::lround(dx * 38))) / 8 + 1, "S");
    }
    if (directionTo(p, centre, eastRa, s.fovCentreDec, dx, dy)) {
        drawArrow(r, arrows, dx, dy, 28, INK);
        printAt(r, (h / 2 - arrows.y - int32_t(std::lround(dy * 38))) / 14 + 1,
                (arrows.x + w / 2 + int32_t(std::lround(dx * 38))) / 8 + 1, "V");
    }
}

}  // namespace

int32_t chartPixelSize(const AppState& s, int32_t width, int32_t height) {
    const double across = double(width) / std::max(1, s.screenWidth);
    const double down = double(height) / std::max(1, s.screenHeight);
    return std::max<int32_t>(1, int32_t(std::lround(std::min(across, down))));
}

bool drawChart(const AppState& s, int32_t width, int32_t height, Image& chart) {
    if (width < 64 || height < 64 || width > CHART_SIZE_LIMIT || height > CHART_SIZE_LIMIT) return false;
    const int32_t k = chartPixelSize(s, width, height);
    // A copy of the state draws the chart, so the window's picture and
    // state stay as they are.
    auto c = std::make_unique<AppState>(s);
    c->screenWidth = width / k;
    c->screenHeight = height / k;
    openRaster(c->raster, c->screenWidth, c->screenHeight);
    c->raster.redInk = false;
    // The chart's own pixels carry its text; the window's interface scale
    // has no part in it.
    c->uiScale = 1;
    c->raster.interfaceScale = 1;
    c->tablesPanelShown = false;
    c->flags.colourSetting = ColourSetting::White;
    c->flags.colourScheme = ColourSetting::White;
    c->clearEachFrame = true;
    prepareView(*c);
    layoutBodies(*c);
    placeFovFrame(*c);
    prepareFrameDrawing(*c);
    drawSkyFrame(*c, c->raster, c->drawMemory);
    // A white margin over the top text row.
    Raster& r = c->raster;
    const int32_t w = c->screenWidth, h = c->screenHeight;
    fillBox(r, {-w / 2, h / 2}, {w / 2, h / 2 - 14}, PAPER);
    drawLegend(*c, r);
    drawBox(r, {-w / 2, h / 2 - 1}, {w / 2 - 1, -h / 2}, INK);

    chart = createImage(width, height, PAPER);
    const Page& page = r.pages[size_t(r.shownPage)];
    for (int32_t y = 0; y < c->screenHeight; ++y)
        for (int32_t dy = 0; dy < k; ++dy) {
            Colour* out = chart.pixels.data() + size_t(y * k + dy) * size_t(width);
            const Colour* in = page.data() + size_t(y) * size_t(w);
            for (int32_t x = 0; x < w; ++x) std::fill(out + x * k, out + x * k + k, in[x]);
        }
    return true;
}

bool exportChart(AppState& s, const std::string& path, int32_t width, int32_t height) {
    Image chart;
    if (!drawChart(s, width, height, chart) || !saveImagePng(chart, path)) {
        s.exportFile.clear();
        reportFailure(s.status, STATUS_NOT_SAVED, path, "cannot write the chart " + path);
        return false;
    }
    s.exportFile = path;
    s.status.text = STATUS_CHART_SAVED;
    s.status.subject = path;
    return true;
}

void exportChartByKey(AppState& s) {
    const ClockDateTime& t = s.clock.shown;
    const std::string name = CHART_FILE_PREFIX + std::to_string(t.year) + "-" + twoDigits(t.month) + "-" + twoDigits(t.day) +
                             "-" + twoDigits(t.hour) + twoDigits(t.minute) + ".png";
    std::string path;
    if (!userFileToWrite(s, name, FileRole::Saved, path)) return;
    if (exportChart(s, path, CHART_WIDTH, CHART_HEIGHT)) offerFileToUser(s.platform, s.exportFile);
}
