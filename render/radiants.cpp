// Meteor-shower radiants on the map: the antihelion source and the
// radiants active on the clock's date, as the update step placed them.
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "astro/astro.h"
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "render/render.h"


namespace {

// Prints a short label at cell (1, 1) of the label row on the key colour and
// copies the 24 x 14 pixels of cells (1, 1) to (1, 3) into the label image.
void makeLabel(Raster& r, DrawMemory& m, std::string_view text, Colour colour) {
    // Set on the page first, because labelRow takes its text colours from r.
    setTextColours(r, colour, TRANSPARENT);
    printAt(labelRow(m, r), 1, 1, text);
    takeLabel(m, 0, 24);
}

// Outlines the source as an ellipse around the ecliptic point 192 degrees east of the Sun, 12 past
// the point opposite it. Returns early only when the centre is a full screen size from the middle,
// so an ellipse centred just past an edge still shows its near part.
void drawAntihelionSource(const SkyState& s, Raster& r, DrawMemory& m, float sunLongitudeRad) {
    float ra0 = 0, dec0 = 0;
    eclipticToEquatorial(sunLongitudeRad + 192.0f * DEG_TO_RAD_F, 0.0f, s.time.obliquityOfDate, ra0,
                         dec0);
    const ScreenPoint c = projectStar(s, ra0, dec0);
    if (std::abs(c.x) > s.screenWidth || std::abs(c.y) > s.screenHeight) return;
    const int32_t day = s.time.dayOfYear;
    // Grey from day 253 to day 339 (10 September to 5 December in a common year), pink otherwise.
    const Colour colour = (day >= 253 && day <= 339) ? rgb(120, 120, 120) : rgb(255, 150, 255);
    makeLabel(r, m, "ANT", colour);
    putImage(r, m.labelImage, {c.x - 12, c.y + 7}, PutMode::Transparent);
    const float twoPi = float(2.0 * PI_10);
    bool first = true;
    // The extra 0.1 closes the curve: the last step is t = 6.3, just past 2 pi (6.283); without it
    // the outline would stop at 6.2.
    for (float t = 0; t <= twoPi + 0.1f; t += 0.1f) {
        const ScreenPoint p = projectStar(s, ra0 + 15.0f * DEG_TO_RAD_F * std::cos(t),
                                          dec0 + 7.5f * DEG_TO_RAD_F * std::sin(t));
        if (first) {
            // The first point only gives drawLineTo a place to start from.
            setPixel(r, p, colour);
            first = false;
        } else {
            drawLineTo(r, p, colour);
        }
    }
}

}  // namespace

void fillRadiantColours(SkyState& s) {
    // Indexed from 0 by ActiveRadiant::colourIndex; must be filled before drawRadiants runs.
    s.radiantColours = {rgb(255, 0, 0),   rgb(180, 0, 0),    rgb(0, 60, 250),
                        rgb(0, 200, 0),   rgb(220, 180, 0),  rgb(200, 0, 200),
                        rgb(200, 70, 10), rgb(0, 200, 160),  rgb(120, 120, 120),
                        rgb(250, 250, 250)};
}

void drawRadiants(const SkyState& s, Raster& r, DrawMemory& m) {
    if (s.view.zoomLevel <= 4)
        drawAntihelionSource(s, r, m, equatorialToEcliptic(0, s.bodyRa[0], s.bodyDec[0], s.time.obliquityOfDate));
    // Entries count from 1; slot 0 is unused, so the 13 slots hold at most 12 radiants.
    for (int32_t k = 1; k <= s.activeRadiantCount; ++k) {
        const ActiveRadiant& entry = s.activeRadiants[size_t(k)];
        // The label row keeps what was printed before, so the previous code is blanked first.
        printAt(labelRow(m, r), 1, 1, "   ");
        // The third group's radiants are listed, not drawn.
        if (entry.group == 3) continue;
        const ScreenPoint p = projectStar(s, entry.ra * DEG_TO_RAD_F, entry.dec * DEG_TO_RAD_F);
        makeLabel(r, m, s.showerRecords[size_t(entry.shower)].code,
                  s.flags.colourScheme > ColourSetting::White ? rgb(230, 230, 230) : rgb(100, 100, 100));
        // Outside the whole-sky disc the ring grows with the view: scale 500 gives radius 25 and
        // an inner ring of 21.
        const int32_t radius = s.view.viewKind == ViewKind::WholeSky ? 15 : int32_t(std::nearbyint(s.view.viewScale / 20));
        if (s.view.zoomLevel < 8) {
            const Colour c = s.radiantColours[size_t(entry.colourIndex)];
            drawCircle(r, p, radius - 4, c);
            putImage(r, m.labelImage, {p.x - 11, p.y + 7}, PutMode::Transparent);
            drawCircle(r, p, radius, c);
        }
    }
    // Only the background goes back to black after makeLabel's transparent one; the foreground is
    // passed back as it stands.
    setTextColours(r, r.textForeground, 0x000000);
}
