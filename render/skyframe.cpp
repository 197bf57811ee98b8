// The sky frame's own layers: sky colour and background of each view kind,
// the altitude guide, the coordinate grid and ecliptic, the horizon layer,
// the typed object's marker, the finishing of the whole-sky disc and the
// ground of the horizon strip. The order in which they and the catalogue and
// body layers are drawn is app/skyframe.cpp's.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "astro/astro.h"
#include "render/layout.h"
#include "render/render.h"

namespace {


constexpr Colour GUIDE_COLOUR = 0x505050;
constexpr Colour GRID_COLOUR = 0x646464;
constexpr Colour GRID_RUN_START = 0x646496;
constexpr Colour EQUATOR_COLOUR = 0x5A5A82;
constexpr Colour ECLIPTIC_COLOUR = 0xC88C00;
constexpr Colour TICK_COLOUR = 0xFFF000;
constexpr Colour HORIZON_COLOUR = 0x009600;
constexpr Colour HORIZON_DARK = 0x006400;
constexpr Colour SKYLINE_COLOUR = 0x00C800;
constexpr Colour OUTSIDE_DISC = 0x010000;

int32_t clampChannel(int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

bool near(float a, float b) { return std::fabs(a - b) < 0.1f; }

// Base brightness of the sky: full by day, darkening by 12 steps for every
// degree the Sun is below the horizon.
int32_t skyBase(const SkyState& s) {
    int32_t base = s.flags.brightSky ? 255 : 240;
    float a = skyLightAltitudeDeg(s);
    if (a < 0) base = roundToPixel(float(base) + 12.0f * a);
    return base;
}

// The whole-sky disc's circle, when it lies inside the screen with a pixel
// to spare on every side: its centre's pixel column and row, or false.
bool ringInsideScreen(const Raster& r, ScreenPoint centre, int32_t radius, int64_t& column,
                      int64_t& row) {
    column = pixelColumn(r, centre.x);
    row = pixelRow(r, centre.y);
    return radius > 0 && column - radius >= 1 && column + radius <= r.width - 2 &&
           row - radius >= 1 && row + radius <= r.height - 2;
}

}  // namespace

void fillFreshDisc(Raster& r, ScreenPoint centre, int32_t radius, Colour c) {
    int64_t cx, cy;
    c = ink(r, c);
    if (c == 0 || !ringInsideScreen(r, centre, radius, cx, cy)) {
        floodFill(r, centre, c, c);
        return;
    }
    Colour* page = r.pages[size_t(r.drawPage)].data();
    for (int64_t row = cy - radius + 1; row < cy + radius; ++row) {
        Colour* line = page + row * r.width;
        if (line[cx] == c) continue;  // the circle's top or bottom run
        int64_t left = cx, right = cx;
        while (line[left - 1] != c) --left;
        while (line[right + 1] != c) ++right;
        std::fill(line + left, line + right + 1, c);
    }
}

void fillOutsideRing(Raster& r, ScreenPoint centre, int32_t radius, Colour c) {
    const int32_t w = r.width, h = r.height;
    c = ink(r, c);
    int64_t cx, cy;
    const ScreenPoint corners[2] = {{w / 2 - 20, h / 2 - 20}, {-w / 2 + 20, h / 2 - 20}};
    bool cornersOutside = true;
    for (ScreenPoint p : corners)
        cornersOutside = cornersOutside && pixelDistanceSquared(p, centre) >
                                               (double(radius) + 2) * (double(radius) + 2);
    if (!cornersOutside || !ringInsideScreen(r, centre, radius, cx, cy)) {
        for (ScreenPoint p : corners) floodFill(r, p, c, c);
        return;
    }
    Colour* page = r.pages[size_t(r.drawPage)].data();
    for (int64_t row = 0; row < h; ++row) {
        Colour* line = page + row * w;
        if (row < cy - radius || row > cy + radius) {
            std::fill(line, line + w, c);
            continue;
        }
        for (int64_t x = 0; x < cx && line[x] != c; ++x) line[x] = c;
        for (int64_t x = w - 1; x > cx && line[x] != c; --x) line[x] = c;
    }
}

bool wholeSkyDiscInsideScreen(const SkyState& s, const Raster& r) {
    int64_t column, row;
    return ringInsideScreen(r, {s.view.originX, s.view.originY},
                            roundToPixel(s.view.viewScale), column, row);
}

void drawSkyBackground(const SkyState& s, Raster& r) {
    const int32_t base = skyBase(s);
    const int32_t w = s.screenWidth, h = s.screenHeight;
    const ViewState& v = s.view;
    if (v.viewKind == ViewKind::WholeSky) {
        const ScreenPoint centre{v.originX, v.originY};
        const int32_t radius = roundToPixel(v.viewScale);
        drawCircle(r, centre, radius, s.skyColour);
        if (s.clearEachFrame)
            fillFreshDisc(r, centre, radius, s.skyColour);
        else
            floodFill(r, centre, s.skyColour, s.skyColour);
        return;
    }
    if (!s.clearEachFrame) return;
    // The page has just been cleared to black, so black boxes are skipped.
    auto paint = [&r](ScreenPoint a, ScreenPoint b, Colour c) {
        if (c != 0) fillBox(r, a, b, c);
    };
    if (v.viewKind == ViewKind::Strip && s.flags.colourScheme == ColourSetting::Natural) {
        // Brightest just above the horizon line, reaching the sky colour
        // 300 pixels higher; below the line the ground is painted later.
        int32_t red = clampChannel(base), green = clampChannel(base), blue = clampChannel(base);
        for (int32_t y = -STRIP_HORIZON_DROP; y <= -STRIP_HORIZON_DROP + 300; y += 4) {
            red = clampChannel(red - 3);
            green = clampChannel(green - 1);
            paint({-w / 2, y}, {w / 2, y + 4}, rgb(red, green, blue));
        }
        paint({-w / 2, -STRIP_HORIZON_DROP + 300}, {w / 2, h / 2}, rgb(red, green, blue));
        return;
    }
    if (v.viewKind >= ViewKind::Strip && v.viewKind <= ViewKind::CloseUp) paint({-w / 2, -h / 2}, {w / 2, h / 2}, s.skyColour);
}

// Pixel rows, from the top, that drawBackground paints whole in colours
// other than black; clearing them first would only be painted over.
int64_t rowsPaintedWhole(const SkyState& s, const Raster& r, int32_t base) {
    const int32_t kind = s.view.viewKind, h = s.screenHeight;
    if (kind < 1 || kind > 4) return 0;
    if (kind == 1 && s.flags.colourScheme == 3) {
        // The bands keep their blue channel, and the painted part reaches
        // from y = -330 to the top.
        if (clampChannel(base) == 0) return 0;
        return std::clamp<int64_t>(pixelRow(r, -330) + 1, 0, h);
    }
    return s.skyColour != 0 ? h : 0;
}

// Clears the drawing page to black from pixel row `first` down.
void clearRowsFrom(Raster& r, int64_t first) {
    Page& page = r.pages[size_t(r.drawPage)];
    const size_t from = size_t(std::max<int64_t>(first, 0)) * size_t(r.width);
    if (from < page.size()) std::fill(page.begin() + from, page.end(), Colour(0));
}

void drawAltitudeGuide(const SkyState& s, Raster& r) {
    const ViewState& v = s.view;
    if (v.viewKind == ViewKind::ZenithDisc) {
        drawCircle(r, {v.originX, 0}, roundToPixel(v.viewScale * (PI_F / 2 - 60.0f * DEG_TO_RAD_F)),
                   GUIDE_COLOUR);
    } else if (v.viewKind == ViewKind::Strip) {
        const int32_t y = roundToPixel(v.viewScale * (55.0f * DEG_TO_RAD_F) - float(STRIP_HORIZON_DROP));
        drawLine(r, {-s.screenWidth, y}, {s.screenWidth, y}, GUIDE_COLOUR, 0x8888);
    }
}

void drawGrid(const SkyState& s, Raster& r) {
    const SkyProjector p = makeProjector(s);
    for (float poleDec : {90.0f * DEG_TO_RAD_F, -90.0f * DEG_TO_RAD_F}) {
        const ScreenPoint c = project(p, 0.0f, poleDec);
        drawLine(r, {c.x - 5, c.y}, {c.x + 5, c.y}, EQUATOR_COLOUR);
        drawLine(r, {c.x, c.y - 5}, {c.x, c.y + 5}, EQUATOR_COLOUR);
    }
    // Meridians every 10 degrees; the loop variable accumulates so that the
    // last one lands on (or just short of) the full circle.
    const float meridianStep = 10.0f * DEG_TO_RAD_F;
    for (float ra = 0; ra <= TWO_PI_F; ra += meridianStep) {
        SkyPolyline line{500, GRID_COLOUR, GRID_RUN_START, 0xAAAA};
        for (int32_t k = 0; k <= 64; ++k)
            addPolylinePoint(r, line, project(p, ra, (-80.0f + 2.5f * float(k)) * DEG_TO_RAD_F));
    }
    for (int32_t d = -80; d <= 80; d += 10) {
        const float dec = float(d) * DEG_TO_RAD_F;
        const Colour c = std::fabs(dec) < 0.1f ? EQUATOR_COLOUR : GRID_COLOUR;
        SkyPolyline line{500, c, c, 0xAAAA};
        for (int32_t k = 0; k <= 145; ++k)
            addPolylinePoint(r, line, project(p, 2.5f * float(k) * DEG_TO_RAD_F, dec));
    }
    SkyPolyline ecliptic{500, ECLIPTIC_COLOUR, ECLIPTIC_COLOUR, 0xFFFF};
    for (float lon = 0; lon <= TWO_PI_F + 0.1f; lon += 0.1f) {
        float ra = 0, dec = 0;
        eclipticToEquatorial(lon, 0.0f, s.time.obliquityOfDate, ra, dec);
        addPolylinePoint(r, ecliptic, project(p, ra, dec));
    }
}

namespace {

ScreenPoint projectHorizontal(const HorizonFrame& f, const SkyProjector& p, float azimuth,
                              float altitude) {
    float ra = 0, dec = 0;
    fromHorizontal(f, azimuth, altitude, ra, dec);
    return project(p, ra, dec);
}

}  // namespace

void drawHorizonLayer(const SkyState& s, Raster& r) {
    const ViewState& v = s.view;
    const SkyProjector p = makeProjector(s);
    const HorizonFrame f = horizonFrame(s.time, s.site);

    const float tick = v.viewScale / 100000.0f;
    for (int32_t deg = 0; deg <= 360; deg += 90) {
        const float az = float(deg) * DEG_TO_RAD_F;
        const ScreenPoint a = projectHorizontal(f, p, az, tick);
        const ScreenPoint b = projectHorizontal(f, p, az, -tick);
        if (pixelDistanceSquared(a, b) < 2000.0 * 2000.0) drawLine(r, a, b, TICK_COLOUR);
    }

    const float step = 6.0f * DEG_TO_RAD_F;
    SkyPolyline horizon{500, HORIZON_COLOUR, HORIZON_COLOUR, 0xFFFF};
    for (float az = 0; az <= TWO_PI_F + 0.01f; az += step)
        addPolylinePoint(r, horizon, projectHorizontal(f, p, az, 0.0f));
    if (v.viewKind == ViewKind::Strip) return;

    SkyPolyline refracted{500, HORIZON_COLOUR, HORIZON_DARK, 0x1111};
    for (float az = 0; az <= TWO_PI_F + 0.01f; az += step)
        addPolylinePoint(r, refracted, projectHorizontal(f, p, az, -0.57f * DEG_TO_RAD_F));

    if (s.flags.colourSetting != ColourSetting::Natural) return;
    // The skyline traced from the panorama photograph: 4000 columns make
    // the full circle of azimuth.
    const float unit = PI_F / 2000.0f;
    // In a close-up most of the skyline lies outside the 1000-pixel field and
    // would project to HIDDEN_POINT; such points are recognised by their
    // angle from the view centre (with a margin for rounding) and not
    // converted at all.
    const bool closeUp = v.viewKind == ViewKind::CloseUp;
    float centreAz = 0, centreAlt = 0;
    toHorizontal(f, v.centreRa, v.centreDec, centreAz, centreAlt);
    const float sinCentreAlt = std::sin(centreAlt), cosCentreAlt = std::cos(centreAlt);
    const float fieldLimit = std::cos(std::fmin(1000.0f / p.scale + 0.002f, PI_F));
    ScreenPoint previous{};
    for (size_t i = 0; i < 4000; ++i) {
        const auto& point = s.site.horizonProfile[i];
        // Summed wide: the profile file may hold any integer.
        const float az = float(double(point[0]) + s.site.horizonShiftRight + 54) * unit;
        const float alt = float(double(point[1]) + s.site.horizonShiftUp + STRIP_HORIZON_DROP) * unit;
        if (closeUp && std::sin(alt) * sinCentreAlt +
                               std::cos(alt) * cosCentreAlt * std::cos(az - centreAz) <
                           fieldLimit) {
            previous = HIDDEN_POINT;
            continue;
        }
        const ScreenPoint q = projectHorizontal(f, p, az, alt);
        if (i > 0 && pixelDistanceSquared(previous, q) < 1000.0 * 1000.0)
            drawLine(r, previous, q, SKYLINE_COLOUR);
        previous = q;
    }
}

void drawTypedObjectMarker(const SkyState& s, Raster& r) {
    const ScreenPoint c =
        projectStar(s, s.typedObjectRa * DEG_TO_RAD_F, s.typedObjectDec * DEG_TO_RAD_F);
    drawCircle(r, c, 8, 0xFF0000);
    drawCircle(r, c, 6, 0xFF0000);
}

// The letters of the four directions around the disc, for the four
// quarter turns of the disc; any other rotation shows none.
namespace {

const char* directionLetters(float rotation) {
    float rot = std::fmod(rotation, TWO_PI_F);
    if (rot < 0) rot += TWO_PI_F;
    if (near(rot, 0) || near(rot, TWO_PI_F)) return "NSEW";
    if (near(rot, PI_F / 2)) return "WENS";
    if (near(rot, PI_F)) return "SNWE";
    if (near(rot, 3 * PI_F / 2)) return "EWSN";
    return nullptr;
}

}  // namespace

void finishWholeSkyDisc(const SkyState& s, Raster& r, DrawMemory& m) {
    const ViewState& v = s.view;
    const int32_t w = s.screenWidth, h = s.screenHeight;
    const ScreenPoint centre{v.originX, v.originY};
    const int32_t radius = roundToPixel(v.viewScale);
    // Whatever was drawn below the horizon, outside the disc, is covered.
    drawCircle(r, centre, radius, OUTSIDE_DISC);
    fillOutsideRing(r, centre, radius, OUTSIDE_DISC);
    drawCircle(r, centre, radius, HORIZON_DARK);

    const char* letters = directionLetters(v.allSkyRotation);
    if (!letters) return;
    const Colour oldFg = r.textForeground, oldBg = r.textBackground;
    setTextColours(r, HORIZON_COLOUR, 0x000000);
    printAt(labelRow(m, r), 1, 1, letters);
    setTextColours(r, oldFg, oldBg);
    // Top, bottom, left and right of the disc.
    const ScreenPoint places[4] = {{v.originX - 3, v.originY + radius + 16},
                                   {v.originX - 3, v.originY - radius - 4},
                                   {v.originX - radius - 12, v.originY + 4},
                                   {v.originX + radius + 6, v.originY + 4}};
    // Each letter's cell, and below it the page's own pixels of the row under
    // the top text row, as they have always been pasted with it.
    Image below;
    const int32_t rowBelow = h - 15 - h / 2;  // pixel row 14 from the top
    copyToImage(r, {-w / 2, rowBelow}, {-w / 2 + 31, rowBelow}, below);
    for (int32_t i = 0; i < 4; ++i) {
        Image& letter = m.labelImage;
        takeLabel(m, 8 * i, 8);
        letter.height = 15;
        letter.pixels.insert(letter.pixels.end(), below.pixels.begin() + 8 * i, below.pixels.begin() + 8 * i + 8);
        putImage(r, letter, places[i], PutMode::Opaque);
    }
}

void drawCloseUpGround(const SkyState& s, Raster& r) {
    const ViewState& v = s.view;
    if (s.flags.colourScheme != ColourSetting::Natural || v.viewKind != ViewKind::CloseUp ||
        v.orientationMode != Orientation::HorizonUp)
        return;
    // With the zenith up, the horizon of a tangent plane at altitude h is the
    // straight line scale * tan(h) below the centre.
    const double h = v.viewAltitude;
    if (!(std::fabs(h) < PI_10 / 2)) return;
    const double y = -double(roundToPixel(v.viewScale)) * std::tan(h);
    const int32_t top = s.screenHeight / 2;
    if (y <= -top) return;
    const int32_t g = 100 * panoramaOpacity(skyLightAltitudeDeg(s)) / 255;
    fillBox(r, {-s.screenWidth / 2, int32_t(std::min<double>(std::floor(y), top))},
            {s.screenWidth / 2, -top}, rgb(0, g, 0));
}

void drawGround(const SkyState& s, Raster& r, DrawMemory& m) {
    const int32_t w = s.screenWidth, h = s.screenHeight;
    if (s.flags.colourSetting == ColourSetting::Natural) {
        pastePanorama(s, r, m);
        drawLine(r, {-w / 2, -STRIP_HORIZON_DROP}, {w / 2, -STRIP_HORIZON_DROP}, HORIZON_DARK);
    } else if (s.flags.colourSetting == ColourSetting::NaturalDark) {
        // Dimmed as the photograph is, dark by the end of nautical twilight.
        const int32_t g = 100 * panoramaOpacity(skyLightAltitudeDeg(s)) / 255;
        fillBox(r, {-w / 2, -STRIP_HORIZON_DROP}, {w / 2, -h / 2}, rgb(0, g, 0));
    }
}


double pixelDistanceSquared(ScreenPoint a, ScreenPoint b) {
    const double dx = double(a.x) - double(b.x), dy = double(a.y) - double(b.y);
    return dx * dx + dy * dy;
}

void addPolylinePoint(Raster& r, SkyPolyline& line, ScreenPoint p) {
    const double limit = double(line.breakDistance) * double(line.breakDistance);
    if (!line.started || pixelDistanceSquared(line.previous, p) > limit) {
        setPixel(r, p, line.runStartColour);
    } else {
        drawLine(r, line.previous, p, line.colour, line.pattern);
    }
    line.previous = p;
    line.started = true;
}

void computeSkyColour(SkyState& s) {
    DisplayFlags& f = s.flags;
    f.colourScheme = f.colourSetting == ColourSetting::NaturalDark ? ColourSetting::Natural : f.colourSetting;
    f.brightSky = f.colourSetting != ColourSetting::NaturalDark;
    const int32_t b = skyBase(s);
    s.skyColour = rgb(clampChannel(b - 228), clampChannel(b - 76), clampChannel(b));
    if (f.colourScheme == ColourSetting::White) s.skyColour = 0xFFFFFF;
    if (f.colourScheme == ColourSetting::Black) s.skyColour = 0x000000;
}

void clearSkyPage(const SkyState& s, Raster& r) {
    // The frame is drawn straight on the shown page: nothing is shown in
    // the middle of drawing it, and in the window that page may be the
    // screen's own memory, so a finished frame needs no copying at all.
    selectDrawPage(r, 1);
    selectShownPage(r, 1);
    // Rows the background paints whole at once are not cleared first.
    clearRowsFrom(r, rowsPaintedWhole(s, r, skyBase(s)));
}
