// The Moon disc: the outline phase picture (also used for Mercury, Venus and
// the small Moon of the tables panel), its place and size, the Earth's shadow
// near a lunar eclipse, and the Venus symbol. The photograph and the map are
// drawn by moonpicture.cpp.
#include <algorithm>
#include <cmath>
#include <vector>

#include "astro/astro.h"
#include "render/layout.h"
#include "render/moonpicture.h"
#include "render/render.h"

namespace {

constexpr Colour DARK_RIM = rgb(131, 130, 130);
constexpr Colour DARK_FILL = rgb(151, 150, 150);
constexpr Colour LIT = rgb(250, 240, 100);

// Flood fill of the 4-connected region around seed that does not hold
// `border`, kept within `limit` pixels of `centre`. The lit part of a phase
// disc is closed by the limb arc and the terminator; should rounding ever open
// a gap where they meet, the fill stays on the disc instead of flooding the
// whole screen.
void fillWithinDisc(Raster& r, ScreenPoint seed, Colour fill, Colour border, ScreenPoint centre,
                    int32_t limit) {
    if (r.drawPage < 0 || r.drawPage > 2 || limit < 0) return;
    Page& page = r.pages[size_t(r.drawPage)];
    const int64_t W = r.width, H = r.height;
    if (page.size() != size_t(W * H)) return;
    fill = ink(r, fill);
    border = ink(r, border);
    const int64_t cc = pixelColumn(r, centre.x), cr = pixelRow(r, centre.y);
    // Columns open to the fill on each row of the disc, clipped to the page.
    const int64_t top = std::max<int64_t>(cr - limit, 0), bottom = std::min<int64_t>(cr + limit, H - 1);
    if (top > bottom) return;
    static std::vector<std::pair<int64_t, int64_t>> spans;
    spans.assign(size_t(bottom - top + 1), {0, -1});
    for (int64_t row = top; row <= bottom; ++row) {
        const int64_t dy = row - cr;
        const int64_t half = int64_t(std::sqrt(double(int64_t(limit) * limit - dy * dy)));
        spans[size_t(row - top)] = {std::max<int64_t>(cc - half, 0), std::min<int64_t>(cc + half, W - 1)};
    }
    Colour* px = page.data();
    auto open = [&](int64_t col, int64_t row) {
        if (row < top || row > bottom) return false;
        const auto& span = spans[size_t(row - top)];
        if (col < span.first || col > span.second) return false;
        const Colour c = px[row * W + col];
        return c != border && c != fill;
    };
    static std::vector<std::pair<int64_t, int64_t>> stack;
    stack.clear();
    const int64_t sc = pixelColumn(r, seed.x), sr = pixelRow(r, seed.y);
    if (!open(sc, sr)) return;
    stack.emplace_back(sc, sr);
    while (!stack.empty()) {
        const auto [col, row] = stack.back();
        stack.pop_back();
        if (!open(col, row)) continue;
        int64_t left = col, right = col;
        while (open(left - 1, row)) --left;
        while (open(right + 1, row)) ++right;
        std::fill(px + row * W + left, px + row * W + right + 1, fill);
        // One seed for every open run next to this one, above and below.
        for (const int64_t next : {row - 1, row + 1}) {
            bool inRun = false;
            for (int64_t c = left; c <= right; ++c) {
                const bool o = open(c, next);
                if (o && !inRun) stack.emplace_back(c, next);
                inRun = o;
            }
        }
    }
}

// Signed elongation of the Moon from the Sun: positive while the Moon stands
// east of it.
float moonElongation(const SkyState& s) {
    double am = s.moonRa, as = s.bodyRa[0];
    const double dm = s.moonDec, ds = s.bodyDec[0];
    double E = std::acos(
        std::clamp(std::cos(am - as) * std::cos(ds) * std::cos(dm) + std::sin(ds) * std::sin(dm), -1.0, 1.0));
    if (am < 0) am += TWO_PI_10;
    if (std::fabs(am - as) > PI_10) {
        if (am < as)
            am += TWO_PI_10;
        else
            as += TWO_PI_10;
    }
    if (am < as) E = -E;
    return float(E);
}

// Up to this radius the lit part is too thin for the start points of a flood
// fill to land inside it, and is filled pixel by pixel instead.
constexpr int32_t SMALL_DISC_RADIUS = 6;

// Paints with the lit colour every dark pixel of a small phase disc that
// lies on the lit side of the terminator: in the disc's own frame (the lit
// limb toward +u for a body east of the Sun), the points with
// side * u >= cos E * sqrt(R^2 - v^2).
void fillLitPixels(Raster& r, ScreenPoint centre, int32_t radius, float E, float chi) {
    const double side = E >= 0 ? 1.0 : -1.0, cosE = std::cos(double(E));
    const double cosChi = std::cos(double(chi)), sinChi = std::sin(double(chi));
    const double R = radius + 0.5;
    const Colour dark = ink(r, DARK_FILL), rim = ink(r, DARK_RIM);
    for (int32_t dy = -radius; dy <= radius; ++dy)
        for (int32_t dx = -radius; dx <= radius; ++dx) {
            const ScreenPoint q{centre.x + dx, centre.y + dy};
            const Colour c = getPixel(r, q);
            if (c != dark && c != rim) continue;
            const double u = dx * cosChi + dy * sinChi, v = -dx * sinChi + dy * cosChi;
            const double w2 = R * R - v * v;
            if (w2 < 0 || u * u + v * v > R * R) continue;
            if (side * u >= cosE * std::sqrt(w2)) setPixel(r, q, LIT);
        }
}

}  // namespace

void phaseDisc(Raster& r, ScreenPoint centre, int32_t radius, float E, float chi) {
    if (radius < 0) return;
    const double R = radius;
    drawCircle(r, centre, radius, DARK_RIM);
    floodFill(r, centre, DARK_FILL, DARK_RIM);
    if (std::fabs(E) < 0.2f) return;

    // The lit limb: the half of the circle on the side away from the
    // terminator's bulge, a little more than a half so that it meets it.
    const double o = E >= 0 ? PI_10 : 0.0;
    drawArc(r, centre, radius, LIT, float(PI_10 / 2 + chi + o - 0.01), float(PI_10 / 2 + chi + PI_10 + o + 0.01));

    const double cosChi = std::cos(chi), sinChi = std::sin(chi);
    auto place = [&](double u, double v) {
        return ScreenPoint{int32_t(std::lround(centre.x + u * cosChi - v * sinChi)),
                           int32_t(std::lround(centre.y + u * sinChi + v * cosChi))};
    };
    const double sinE = std::sin(E);
    const double side = sinE > 0 ? 1.0 : sinE < 0 ? -1.0 : 0.0;

    // The terminator, an half-ellipse from pole to pole.
    const float last = float(PI_10 / 2 + 0.01);
    bool first = true;
    for (float t = float(-PI_10 / 2 - 0.01); t <= last; t += float(PI_10 / 120)) {
        const ScreenPoint p = place(R * std::cos(t) * side * std::cos(E), R * std::sin(t));
        if (first)
            setPixel(r, p, LIT);
        else
            drawLineTo(r, p, LIT);
        first = false;
    }

    if (radius <= SMALL_DISC_RADIUS) {
        fillLitPixels(r, centre, radius, E, chi);
        return;
    }
    float t = -0.8f;
    for (int i = 0; i < 5; ++i, t += 0.4f) {
        if (i == 2 && radius < 50) continue;
        const ScreenPoint p = place(R * std::cos(t) * side * std::cos(E / 1.35), R * std::sin(t));
        if (getPixel(r, p) == ink(r, DARK_FILL)) fillWithinDisc(r, p, LIT, LIT, centre, radius + 1);
    }
}

void drawEarthShadow(const SkyState& s, Raster& r) {
    if (s.eclipseNear != 1) return;
    const bool photo = s.flags.moonPictureMode == MoonPicture::Photo;
    drawCircle(r, s.shadowCentre, roundToPixel(s.umbraRadius), photo ? rgb(50, 50, 50) : rgb(255, 0, 0));
    drawCircle(r, s.shadowCentre, roundToPixel(s.penumbraRadius),
               photo ? rgb(100, 100, 100) : rgb(0, 0, 255));
}

namespace {

// Nearest whole number, halves up, of a colour channel's product.
inline int32_t roundQuick(double v) { return int32_t(v + 1048576.5) - 1048576; }

// The shadow's axis (ra, dec) relative to the Moon's centre, in Moon radii
// along the screen's x and y. The close-up works on its tangent plane in
// double precision, without the field's limit; the other views take the
// difference of the two projected places, which they never hide.
void shadowOffsetOnScreen(const SkyState& s, float ra, float dec, double& x, double& y) {
    x = y = 0;
    const ViewState& v = s.view;
    const double scale = roundToPixel(v.viewScale);
    const double p = s.moonParallaxDeg;
    if (!(p > 0) || !(scale > 0)) return;
    if (v.viewKind == ViewKind::CloseUp) {
        const double sc = std::sin(double(v.centreDec)), cc = std::cos(double(v.centreDec));
        auto plane = [&](double a, double d, double& px, double& py) {
            const double da = a - v.centreRa, cd = std::cos(d), sd = std::sin(d);
            const double den = sc * sd + cc * cd * std::cos(da);
            if (!(den > 1e-6)) return false;
            px = -cd * std::sin(da) / den;
            py = (cc * sd - sc * cd * std::cos(da)) / den;
            return true;
        };
        double mx = 0, my = 0, ax = 0, ay = 0;
        if (!plane(s.moonRa, s.moonDec, mx, my) || !plane(ra, dec, ax, ay)) return;
        const double dx = ax - mx, dy = ay - my, rot = v.viewRotation;
        // Radians on the tangent plane to Moon radii (p/211 radians each).
        const double perRadius = 211 / p;
        x = (std::cos(rot) * dx - std::sin(rot) * dy) * perRadius;
        y = (std::sin(rot) * dx + std::cos(rot) * dy) * perRadius;
        return;
    }
    const SkyProjector projector = makeProjector(s);
    const ExactPoint moon = projectExact(projector, s.moonRa, s.moonDec);
    const ExactPoint shadow = projectExact(projector, ra, dec);
    if (moon.hidden || shadow.hidden) return;
    // The whole-sky disc has scale / (pi/2) pixels per radian.
    const double perRadian = v.viewKind == ViewKind::WholeSky ? scale / (PI_10 / 2) : scale;
    const double radiusPx = p * perRadian / 211;
    x = (double(shadow.x) - moon.x) / radiusPx;
    y = (double(shadow.y) - moon.y) / radiusPx;
}

// Darkens the pixels of the outline picture (rim, dark and lit colours)
// that lie in the Earth's shadow, by the same factors as the photograph.
void shadeOutlineDisc(const SkyState& s, Raster& r) {
    const int32_t R = s.moonDiscRadius;
    const EarthShadowSize shadow = earthShadowInMoonRadii(s.moonParallaxDeg);
    if (R <= 0 || !(shadow.penumbra > 0)) return;
    const double sx = s.shadowOffsetX, sy = s.shadowOffsetY;
    if (!std::isfinite(sx) || !std::isfinite(sy) || std::hypot(sx, sy) >= shadow.penumbra + 1) return;
    const ScreenPoint c = s.moonDiscCentre;
    const int32_t halfW = r.width / 2, halfH = r.height / 2;
    const int32_t x0 = std::max(-R, -halfW - c.x), x1 = std::min(R, halfW - c.x);
    const int32_t y0 = std::max(-R, -halfH - c.y), y1 = std::min(R, halfH - c.y);
    const double limit = (R + 0.5) * (R + 0.5);
    const Colour lit = ink(r, LIT), dark = ink(r, DARK_FILL), rim = ink(r, DARK_RIM);
    for (int32_t dy = y0; dy <= y1; ++dy)
        for (int32_t dx = x0; dx <= x1; ++dx) {
            if (double(dx) * dx + double(dy) * dy > limit) continue;
            const ScreenPoint q{c.x + dx, c.y + dy};
            const Colour v = getPixel(r, q);
            if (v != lit && v != dark && v != rim) continue;
            const EclipseTint tint = eclipseTint(std::hypot(double(dx) / R - sx, double(dy) / R - sy), shadow);
            setPixel(r, q,
                     rgb(roundQuick(double((v >> 16) & 255) * tint.channel[0]),
                         roundQuick(double((v >> 8) & 255) * tint.channel[1]),
                         roundQuick(double(v & 255) * tint.channel[2])));
        }
}

}  // namespace

void layoutMoonDisc(SkyState& s) {
    const int32_t kind = s.view.viewKind;
    s.moonDiscCentre = projectStar(s, s.moonRa, s.moonDec);
    const ScreenPoint centre = s.moonDiscCentre;
    if (kind == ViewKind::Strip || kind == ViewKind::ZenithDisc)
        s.moonDiscRadius = 10;
    else if (kind == ViewKind::WholeSky)
        s.moonDiscRadius = 8;
    else
        s.moonDiscRadius = roundToPixel(s.moonParallaxDeg * s.view.viewScale / 211);

    s.sunRaCopy = s.bodyRa[0];
    s.sunDecCopy = s.bodyDec[0];
    const double am = s.moonRa, dm = s.moonDec, as = s.sunRaCopy, ds = s.sunDecCopy;

    // Near the point opposite the Sun the Earth's shadow is drawn.
    const double opposite = std::sin(-ds) * std::sin(dm) + std::cos(-ds) * std::cos(dm) * std::cos(am - as - PI_10);
    s.eclipseNear = opposite > 0.999 ? 1 : 0;
    if (s.eclipseNear) {
        const float p = s.moonParallaxDeg;
        // The shadow's axis seen from the site, at the Moon's distance. The
        // Moon's own position is left as it is.
        float ra = 0, dec = 0;
        toTopocentric(s.time, s.site, float(as - PI_10), float(-ds), s.moonParallax, ra, dec);
        // Its place relative to the Moon in Moon radii, in the screen's
        // directions: the shadow is drawn about the Moon's centre from this,
        // so it stands to the drawn Moon as it does in the sky, also where
        // the Moon is a symbol of fixed size and where the axis lies beyond
        // the close-up's field.
        double offsetX = 0, offsetY = 0;
        shadowOffsetOnScreen(s, ra, dec, offsetX, offsetY);
        s.shadowOffsetX = float(offsetX);
        s.shadowOffsetY = float(offsetY);
        const double R = s.moonDiscRadius;
        s.shadowCentre = {roundToPixel(float(centre.x + offsetX * R)), roundToPixel(float(centre.y + offsetY * R))};
        if (kind == ViewKind::Strip || kind == ViewKind::ZenithDisc || kind == ViewKind::WholeSky) {
            const EarthShadowSize shadow = earthShadowInMoonRadii(p);
            s.umbraRadius = float(shadow.umbra * R);
            s.penumbraRadius = float(shadow.penumbra * R);
        } else {
            s.umbraRadius = (0.0024f + p - 0.267f) * s.view.viewScale / 56.5f;
            s.penumbraRadius = (0.0024f + p + 0.267f) * s.view.viewScale / 56.5f;
        }
    }
}

void drawMoonDisc(const SkyState& s, Raster& r, DrawMemory& m, MoonDiscPlace place) {
    const float E = moonElongation(s);
    if (place == MoonDiscPlace::TablesPanel) {
        // A small outline picture of the phase at a fixed place of the panel,
        // north up, without the Earth's shadow.
        phaseDisc(r, {-uiWidth(s) / 2 + 274, uiHeight(s) / 2 - 74}, TABLES_MOON_RADIUS, E, 0);
        return;
    }
    if (s.flags.moonPictureMode == MoonPicture::Photo || s.flags.moonPictureMode == MoonPicture::Map) {
        drawMoonPicture(s, r, m, s.flags.moonPictureMode);
        drawEarthShadow(s, r);
        return;
    }

    const double am = s.moonRa, dm = s.moonDec;
    const double lamS = s.sunLongitude, eps = s.time.obliquityOfDate;
    const double N = std::sin(lamS) * (std::sin(eps) * std::cos(dm) - std::sin(am) * std::cos(eps) * std::sin(dm)) -
                     std::cos(am) * std::cos(lamS) * std::sin(dm);
    const double D = std::cos(lamS) * std::sin(am) - std::cos(am) * std::sin(lamS) * std::cos(eps);
    double angle = 0;
    if (D != 0)
        angle = std::atan(N / D);
    else if (N != 0)
        angle = N > 0 ? PI_10 / 2 : -PI_10 / 2;
    const float chi = float(angle + s.view.viewRotation);
    phaseDisc(r, s.moonDiscCentre, s.moonDiscRadius, E, chi);
    if (s.eclipseNear == 1) shadeOutlineDisc(s, r);
    drawEarthShadow(s, r);
}

void drawPlanetPhaseDisc(const SkyState& s, Raster& r, int32_t body, ScreenPoint centre) {
    if (body != 1 && body != 2) return;
    const float distance = s.bodyEarthDistance[size_t(body)];
    const double size = body == 1 ? 0.0035 : 0.0087;  // radius in solar radii
    const int32_t radius = distance > 0 ? roundToPixel(float(size * s.sunRadiusPx / distance)) : 0;
    // phaseDisc lights (1 - cos E)/2 of the disc, so |E| is pi less the
    // phase angle of the Sun-planet-Earth triangle. The sign tells the
    // evening side from the morning one: the planet trails the Earth in
    // heliocentric longitude while it stands east of the Sun.
    const auto& helio = body == 1 ? s.mercuryHelioXY : s.venusHelioXY;
    double delta = std::atan2(double(helio[1]), double(helio[0])) - std::atan2(s.earthHelio[1], s.earthHelio[0]);
    if (delta > PI_10) delta -= TWO_PI_10;
    if (delta < -PI_10) delta += TWO_PI_10;
    const double i = phaseAngle(s.bodySunDistance[size_t(body)], distance, s.bodySunDistance[0]);
    const float E = float(delta <= 0 ? PI - i : -(PI - i));
    // The lit side faces the Sun; phaseDisc lights the side at chi for a body
    // east of the Sun and the opposite side for one west of it.
    const float sunward = sunwardAngle(s, s.bodyRa[size_t(body)], s.bodyDec[size_t(body)]);
    const float chi = E >= 0 ? sunward : float(sunward - PI_10);
    phaseDisc(r, centre, radius, E, chi);
}

void prepareVenusImage(SkyState& s) {
    Raster& r = s.raster;
    const int32_t x = 40, y = 40, rad = 8;
    const Colour rim = rgb(150, 120, 0);
    fillBox(r, {20, 20}, {60, 60}, TRANSPARENT);
    drawCircle(r, {x - rad, y - rad - 1}, rad, rim);
    drawCircle(r, {x - rad, y + rad}, rad, rim);
    drawCircle(r, {x + rad, y - rad - 1}, rad, rim);
    drawCircle(r, {x + rad, y + rad}, rad, rim);
    floodFill(r, {x, y}, rgb(255, 255, 100), rim);
    copyToImage(r, {x - rad - 1, y - rad - 1}, {x + rad, y + rad}, s.venusImage);
    fillBox(r, {20, 20}, {60, 60}, 0);
}
