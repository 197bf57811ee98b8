// The solar-system bodies on the map: the Sun, the planets (with Jupiter's
// four large satellites and Saturn's rings in close-ups), the comets with
// their tails, and the Moon, handed over to the Moon disc.
#include <algorithm>
#include <cmath>
#include <string>

#include "astro/astro.h"
#include "render/render.h"

namespace {

constexpr Colour SUN_RIM = 0xC86400;
constexpr Colour SUN_DISC = 0xFF8200;
constexpr Colour SUN_CORE = 0xFFC800;
constexpr Colour PLANET_DISC = 0xC86400;  // Jupiter and Saturn in close-ups
constexpr Colour SATELLITE = 0xFFFF00;
constexpr Colour RING = 0xFFFF00;
constexpr Colour HEAD_RIM = 0x010101;

// Radii of the planet symbols at low zoom; the Venus picture is 18 pixels
// across.
constexpr int32_t MERCURY_SYMBOL_RADIUS = 3;
constexpr int32_t VENUS_SYMBOL_RADIUS = 9;
constexpr int32_t DISC_SYMBOL_RADIUS = 5;  // Mars, Jupiter, Saturn
constexpr int32_t ICE_SYMBOL_RADIUS = 4;   // Uranus, Neptune

// A circle outline flood-filled from its centre with its own colour.
void filledDisc(Raster& r, ScreenPoint c, int32_t radius, Colour colour) {
    if (radius < 0) return;
    drawCircle(r, c, radius, colour);
    floodFill(r, c, colour, colour);
}

// A circle outline in `rim` whose inside is filled with `inside`.
void ringedDisc(Raster& r, ScreenPoint c, int32_t radius, Colour rim, Colour inside) {
    if (radius < 0) return;
    drawCircle(r, c, radius, rim);
    floodFill(r, c, inside, rim);
}

ScreenPoint offsetPoint(ScreenPoint c, double dx, double dy) {
    return {roundToPixel(float(double(c.x) + dx)), roundToPixel(float(double(c.y) + dy))};
}

// Apparent radius in pixels of a body of `solarRadii` solar radii at
// `distance` AU.
int32_t apparentRadius(const SkyState& s, double solarRadii, float distance) {
    if (!(distance > 0)) return 0;
    return roundToPixel(float(solarRadii * s.sunRadiusPx / distance));
}

// Angular distance c of the body from its planet's north pole and the pole's
// position angle P on the map (viewRotation included).
void poleOrientation(const SkyState& s, int32_t k, double poleRaDeg, double poleDecDeg,
                     double& c, double& P) {
    const double a = s.bodyRa[size_t(k)], d = s.bodyDec[size_t(k)];
    const double a0 = poleRaDeg * DEG_TO_RAD_10, d0 = poleDecDeg * DEG_TO_RAD_10;
    const double cosC =
        std::clamp(std::sin(d) * std::sin(d0) + std::cos(d) * std::cos(d0) * std::cos(a - a0), -1.0, 1.0);
    c = std::acos(cosC);
    const double denominator = std::cos(d) * std::sin(c);
    P = 0;
    if (std::fabs(denominator) > 1e-12)
        P = std::acos(std::clamp((std::sin(d0) - std::sin(d) * cosC) / denominator, -1.0, 1.0));
    if (std::sin(a - a0) > 0) P = -P;
    P += s.view.viewRotation;
}

void drawSun(const SkyState& s, Raster& r, ScreenPoint p) {
    int32_t radius = s.sunRadiusPx;
    if (s.view.viewKind == ViewKind::Strip || s.view.viewKind == ViewKind::ZenithDisc) radius = 10;
    if (s.view.viewKind == ViewKind::WholeSky) radius = 8;
    filledDisc(r, p, radius, SUN_RIM);
    filledDisc(r, p, radius - 2, SUN_DISC);
    if (s.view.viewScale > 2000) filledDisc(r, p, radius - 5, SUN_CORE);
}

}  // namespace

std::array<GalileanSatellite, 4> galileanSatellites(const SkyState& s, double rJ) {
    const double t0 = s.time.daysTT + 36525;  // days from 1900 January 0.5
    // Whole turns are removed so that the angles keep their precision.
    auto angle = [](double base, double rate, double t) {
        return std::fmod(base + std::fmod(rate * t, TWO_PI_10), TWO_PI_10);
    };
    const double M = angle(6.256586, 0.01720197, t0);
    const double N = angle(3.932715, 0.001450112, t0);
    const double J = angle(3.86847, 0.015751909, t0);
    const double A = 0.03351 * std::sin(M) + 0.000349 * std::sin(2 * M);
    const double B = 0.096639 * std::sin(N) + 0.0029147 * std::sin(2 * N);
    const double K = J + A - B;
    const double delta = std::sqrt(28.07 - 10.406 * std::cos(K));  // Earth-Jupiter, AU
    const double psi = std::asin(std::clamp(std::sin(K) / delta, -1.0, 1.0));
    const double t = t0 - delta / 173;  // light time
    static const double base[4] = {1.475866, 0.72433782, 1.919461, 3.0780382};
    static const double rate[4] = {3.550102027, 1.767872488, 0.8767577181, 0.3750360041};
    static const double orbit[4] = {5.906, 9.397, 14.989, 26.364};  // Jupiter radii

    double c = 0, P = 0;
    poleOrientation(s, 4, 268.05, 64.49, c, P);
    std::array<GalileanSatellite, 4> out{};
    for (size_t i = 0; i < 4; ++i) {
        const double u = psi - B + angle(base[i], rate[i], t);
        const double sideways = rJ * orbit[i] * std::sin(u);
        out[i].cosU = std::cos(u);
        out[i].dx = std::cos(P) * sideways;
        out[i].dy = std::sin(P) * sideways + rJ * orbit[i] * out[i].cosU * std::cos(c);
    }
    return out;
}

void drawJupiterSystem(Raster& r, ScreenPoint p, int32_t rJ, const std::array<GalileanSatellite, 4>& satellites) {
    auto draw = [&](const GalileanSatellite& m) {
        const ScreenPoint q = offsetPoint(p, m.dx, m.dy);
        fillBox(r, {q.x - 1, q.y - 1}, q, SATELLITE);
    };
    // A satellite exactly beside the limb (cos u = 0) is neither behind nor
    // in front, and is left out.
    for (const GalileanSatellite& m : satellites)
        if (m.cosU < 0) draw(m);
    filledDisc(r, p, rJ, PLANET_DISC);
    for (const GalileanSatellite& m : satellites)
        if (m.cosU > 0) draw(m);
}

namespace {

void drawSaturnSystem(const SkyState& s, Raster& r, ScreenPoint p) {
    const double rS = apparentRadius(s, 0.086, s.bodyEarthDistance[5]);
    double c = 0, P = 0;
    poleOrientation(s, 5, 40.66, 83.52, c, P);
    const double a = 2.314, b = 2.314 * std::cos(c);
    const double cosP = std::cos(P), sinP = std::sin(P);
    // The ellipse is traced from its far half (behind the globe) to its near
    // half; the globe is drawn when the tracing crosses over.
    double lastU = 0, lastV = 0;
    bool first = true, globeDrawn = false;
    const float end = float(3 * PI_10 + 0.1);
    for (float t = float(PI_10); t <= end; t += 0.1f) {
        const double pp = rS * a * std::cos(t), qq = rS * b * std::sin(t);
        const double u = cosP * pp - sinP * qq, v = sinP * pp + cosP * qq;
        if (!first) {
            drawLine(r, offsetPoint(p, lastU, lastV), offsetPoint(p, u, v), RING);
            drawLine(r, offsetPoint(p, 0.7 * lastU, 0.7 * lastV), offsetPoint(p, 0.7 * u, 0.7 * v),
                     RING);
            if (!globeDrawn && double(t) > TWO_PI_10) {
                filledDisc(r, p, int32_t(rS), PLANET_DISC);
                globeDrawn = true;
            }
        }
        first = false;
        lastU = u;
        lastV = v;
    }
}

// Radius in pixels of Mercury's or Venus's phase disc.
int32_t phaseDiscRadius(const SkyState& s, int32_t body) {
    return apparentRadius(s, body == 1 ? 0.0035 : 0.0087, s.bodyEarthDistance[size_t(body)]);
}

void drawPlanet(const SkyState& s, Raster& r, int32_t k) {
    const ScreenPoint p = projectStar(s, s.bodyRa[size_t(k)], s.bodyDec[size_t(k)]);
    const int32_t L = s.view.zoomLevel;
    const float d = s.bodyEarthDistance[size_t(k)];
    // A planet takes its true size once the zoom is high enough and that
    // size is no smaller than its symbol, so that zooming in never shrinks
    // it.
    switch (k) {
        case Body::Mercury:
            if (L > 30 && phaseDiscRadius(s, 1) >= MERCURY_SYMBOL_RADIUS)
                drawPlanetPhaseDisc(s, r, 1, p);
            else
                ringedDisc(r, p, MERCURY_SYMBOL_RADIUS, 0xC8C800, 0xFFFF8C);
            break;
        case Body::Venus:
            if (L > 20 && phaseDiscRadius(s, 2) >= VENUS_SYMBOL_RADIUS)
                drawPlanetPhaseDisc(s, r, 2, p);
            else
                putImage(r, s.venusImage, {p.x - 8, p.y + 8}, PutMode::Transparent);
            break;
        case Body::Mars: {
            const int32_t trueRadius = apparentRadius(s, 0.0049, d);
            ringedDisc(r, p, L > 30 && trueRadius >= DISC_SYMBOL_RADIUS ? trueRadius : DISC_SYMBOL_RADIUS,
                       0xC80000, 0xFF6464);
            break;
        }
        case Body::Jupiter: {
            const int32_t rJ = apparentRadius(s, 0.1, d);
            if (L > 15 && rJ >= DISC_SYMBOL_RADIUS) {
                drawJupiterSystem(r, p, rJ, galileanSatellites(s, rJ));
            } else {
                ringedDisc(r, p, DISC_SYMBOL_RADIUS, 0xC89600, 0xFFFF64);
                drawLine(r, {p.x - 5, p.y + 1}, {p.x + 4, p.y + 1}, 0xC89600);
                drawLine(r, {p.x - 5, p.y - 1}, {p.x + 4, p.y - 1}, 0xC89600);
            }
            break;
        }
        case Body::Saturn:
            // The true rings reach 2.3 globe radii: from a globe of radius 5
            // on they are wider than the symbol's 20-pixel line.
            if (L > 15 && apparentRadius(s, 0.086, d) >= DISC_SYMBOL_RADIUS) {
                drawSaturnSystem(s, r, p);
            } else {
                ringedDisc(r, p, DISC_SYMBOL_RADIUS, 0xC99600, 0xFFFF50);
                drawLine(r, {p.x - 10, p.y}, {p.x + 9, p.y}, 0xC99600);
            }
            break;
        case Body::Uranus: {
            const int32_t trueRadius = apparentRadius(s, 0.0365, d);
            ringedDisc(r, p, L > 40 && trueRadius >= ICE_SYMBOL_RADIUS ? trueRadius : ICE_SYMBOL_RADIUS, 0x0064C8,
                       0x64C8FF);
            break;
        }
        case Body::Neptune: {
            const int32_t trueRadius = apparentRadius(s, 0.035, d);
            ringedDisc(r, p, L > 50 && trueRadius >= ICE_SYMBOL_RADIUS ? trueRadius : ICE_SYMBOL_RADIUS, 0x00C864,
                       0x64FFC8);
            break;
        }
        default:
            break;
    }
}

// Screen angle (from the x axis) in which the tail of a comet at (ra, dec),
// projected to p, points: away from the Sun.
float tailDirection(const SkyState& s, float ra, float dec, ScreenPoint p) {
    const int32_t kind = s.view.viewKind;
    if (kind == ViewKind::Strip || kind == ViewKind::ZenithDisc)
        return std::atan2(float(p.y - s.sunScreenY), float(p.x - s.sunScreenX));
    return float(sunwardAngle(s, ra, dec) + PI_10);
}

void drawComet(const SkyState& s, Raster& r, DrawMemory& m, int32_t k) {
    const ScreenPoint p = projectStar(s, s.cometRa[size_t(k)], s.cometDec[size_t(k)]);
    const Colour colour = s.flags.colourScheme == ColourSetting::White ? 0x006400 : 0x00FF64;
    if (s.view.viewKind == ViewKind::WholeSky) {
        drawCircle(r, p, 5, colour);
        const std::string& name = s.cometName[size_t(k)];
        const int32_t n = std::min<int32_t>(int32_t(name.size()), r.textColumns);
        if (n <= 0) return;
        const Colour oldFg = r.textForeground, oldBg = r.textBackground;
        setTextColours(r, colour, s.skyColour);
        printAt(labelRow(m, r), 1, 1, name.substr(0, size_t(n)));
        setTextColours(r, oldFg, oldBg);
        putImage(r, takeLabel(m, 0, 8 * n), {p.x - 4 * n, p.y - 10}, PutMode::Transparent);
        return;
    }
    const float theta = tailDirection(s, s.cometRa[size_t(k)], s.cometDec[size_t(k)], p);
    for (const float o : {0.0f, 0.4f, -0.4f})
        drawLine(r, p, offsetPoint(p, 15 * std::cos(theta + o), 15 * std::sin(theta + o)), colour);
    // The head clears the roots of the tail lines.
    drawCircle(r, p, 5, HEAD_RIM);
    floodFill(r, p, s.skyColour, HEAD_RIM);
    drawCircle(r, p, 5, colour);
}

}  // namespace

float sunwardAngle(const SkyState& s, float ra, float dec) {
    const double lam = s.sunLongitude, eps = s.time.obliquityOfDate;
    // The Sun's direction at (ra, dec): D toward the north, E toward the west,
    // which are up and right on a north-up chart.
    const double D = std::sin(lam) * (std::sin(eps) * std::cos(dec) - std::cos(eps) * std::sin(dec) * std::sin(ra)) -
                     std::cos(lam) * std::sin(dec) * std::cos(ra);
    const double E = std::cos(lam) * std::sin(ra) - std::sin(lam) * std::cos(eps) * std::cos(ra);
    double theta = 0;
    if (E != 0)
        theta = std::atan(D / E) + (E < 0 ? PI_10 : 0);
    else if (D != 0)
        theta = D > 0 ? PI_10 / 2 : -PI_10 / 2;
    return float(theta + s.view.viewRotation);
}

void layoutBodies(SkyState& s) {
    // Values the other layers and the planets (drawn before the Sun) need,
    // also when the bodies are hidden.
    const float sunDistance = s.bodySunDistance[0];
    s.sunRadiusPx = sunDistance > 0 ? roundToPixel(s.view.viewScale / (215 * sunDistance)) : 0;
    s.sunLongitude = equatorialToEcliptic(0, s.bodyRa[0], s.bodyDec[0], s.time.obliquityOfDate);
    const ScreenPoint sun = projectStar(s, s.bodyRa[0], s.bodyDec[0]);
    s.sunScreenX = sun.x;
    s.sunScreenY = sun.y;
    if (s.flags.moonPictureMode > MoonPicture::Map) s.flags.moonPictureMode = MoonPicture::Outline;
    layoutMoonDisc(s);
}

void drawBodies(const SkyState& s, Raster& r, DrawMemory& m) {
    if (s.flags.showBodies) {
        // Neptune first and the Sun last, so that the Sun covers what lies
        // behind it; an inner planet nearer than the Sun is drawn again.
        // Daylight hides the planets too faint for it.
        for (int32_t k = 7; k >= 1; --k)
            if (s.bodyComputed[size_t(k)] && planetVisibleInDaylight(s, k)) drawPlanet(s, r, k);
        if (s.bodyComputed[0]) drawSun(s, r, {s.sunScreenX, s.sunScreenY});
        for (int32_t k = 1; k <= 2; ++k)
            if (s.bodyComputed[size_t(k)] && s.bodyEarthDistance[size_t(k)] < 1.0f && planetVisibleInDaylight(s, k))
                drawPlanet(s, r, k);
    }
    if (s.flags.showComets) {
        const int32_t count = std::clamp<int32_t>(s.cometCount, 0, 10);
        const float faintest = daylightMagnitudeLimit(s);
        for (int32_t k = 1; k <= count; ++k)
            if (s.cometComputed[size_t(k)] && !(s.cometMagnitude[size_t(k)] >= faintest)) drawComet(s, r, m, k);
    }
    if (s.flags.showBodies) drawMoonDisc(s, r, m, MoonDiscPlace::Sky);
}
