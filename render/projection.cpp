// Projection of the sky onto the screen for the five view kinds, its inverse
// for the mouse pointer, and the parts of a screen row that show the sky.
// (The per-frame view preparation and the rules that choose the view kind
// are in view.cpp.)
#include <algorithm>
#include <cmath>

#include "astro/astro.h"
#include "render/layout.h"
#include "render/render.h"

namespace {

// Every layer shares this horizon line in the horizon strip.
constexpr float STRIP_HORIZON_Y = float(STRIP_HORIZON_DROP);

float wrapRa(float ra) {
    if (ra > TWO_PI_F) ra -= TWO_PI_F;
    if (ra < 0) ra += TWO_PI_F;
    return ra;
}

}  // namespace

// arccos as the two-argument arctangent, with the argument
// clamped so that rounding just past +-1 (or a 0/0) cannot give NaN.
float safeAcos(float x) {
    if (!(x > -1.0f)) x = (x != x) ? 1.0f : -1.0f;
    if (x > 1.0f) x = 1.0f;
    return std::atan2(std::sqrt(1.0f - x * x), x);
}

int32_t roundToPixel(float v) {
    // Far-away points stay far away without overflowing the conversion; a
    // point that came out undefined is treated as off-screen.
    if (!(v > -1.0e9f)) return -1000000000;
    if (v > 1.0e9f) return 1000000000;
    return int32_t(std::nearbyint(v));
}

SkyProjector makeProjector(int32_t kind, float centreRa, float centreDec, float latitude,
                           float lst, int32_t scale, float rotation, int32_t originX,
                           int32_t originY, const Matrix3& precessionToDate) {
    SkyProjector p;
    p.kind = kind;
    p.centreRa = centreRa;
    p.centreDec = centreDec;
    p.lst = lst;
    p.scale = float(scale);
    p.rotation = rotation;
    p.originX = originX;
    p.originY = originY;
    p.sinPhi = std::sin(latitude);
    p.cosPhi = std::cos(latitude);
    if (kind == ViewKind::Conic) {
        // A standard parallel on the equator would put the cone's apex at
        // infinity; a tiny parallel keeps the chart finite.
        float cd = centreDec;
        if (std::fabs(cd) < 0.0001f) cd = 0.0001f;
        p.centreDec = cd;
        p.sinCentre = std::sin(cd);
        p.cosCentre = std::cos(cd);
        p.rho0 = p.scale / std::tan(cd);
    } else {
        p.sinCentre = std::sin(centreDec);
        p.cosCentre = std::cos(centreDec);
    }
    p.sinRotation = std::sin(rotation);
    p.cosRotation = std::cos(rotation);
    p.sinAxis = std::sin(centreRa);
    p.cosAxis = std::cos(centreRa);
    if (kind == ViewKind::Strip || kind == ViewKind::ZenithDisc || kind == ViewKind::WholeSky)
        p.frame = makeHorizonFrame(precessionToDate, latitude, lst);
    return p;
}

SkyProjector makeProjector(const SkyState& s) {
    const ViewState& v = s.view;
    return makeProjector(v.viewKind, v.centreRa, v.centreDec, s.site.latitude,
                         s.time.localSiderealTime, roundToPixel(v.viewScale), v.viewRotation,
                         v.originX, v.originY, s.time.precessionToDate);
}

namespace {

// The common horizontal step: altitude, and the azimuth as its cosine and
// sine, so that the disc views need no angle at all.
struct Horizontal {
    float altitude;
    float cosAzimuth;
    float sinAzimuth;
};

Horizontal horizontalOf(const SkyProjector& p, float ra, float dec) {
    const auto& m = p.frame.m;
    const float cd = std::cos(dec);
    const float v0 = std::cos(ra) * cd, v1 = std::sin(ra) * cd, v2 = std::sin(dec);
    const float x = m[0][0] * v0 + m[0][1] * v1 + m[0][2] * v2;  // south
    const float y = m[1][0] * v0 + m[1][1] * v1 + m[1][2] * v2;  // west
    const float z = m[2][0] * v0 + m[2][1] * v1 + m[2][2] * v2;  // zenith
    const float ch = std::sqrt(x * x + y * y);
    // At the zenith or nadir every azimuth is right; the south is taken.
    if (!(ch > 0.0f)) return {z >= 0 ? HALF_PI_F : -HALF_PI_F, 1.0f, 0.0f};
    return {std::atan2(z, ch), x / ch, y / ch};
}

// Kind 3 before rounding. rho - rho0 and rho0 (1 - cos theta) are formed
// without subtracting the apex distance rho0 (millions of pixels near the
// equator) from itself, which would leave single precision with no digits.
void conicExact(const SkyProjector& p, float ra, float dec, float& x, float& y) {
    float d = p.centreRa - ra;
    if (d > PI_F) d -= TWO_PI_F;
    if (d < -PI_F) d += TWO_PI_F;
    const float theta = p.sinCentre * d;
    const float k = p.scale * (p.centreDec - dec);  // rho - rho0
    const float rho = p.rho0 + k;
    const float halfSin = std::sin(0.5f * theta);
    x = rho * std::sin(theta) + float(p.originX);
    y = 2.0f * p.rho0 * halfSin * halfSin - k * std::cos(theta);
}

// Kind 4 on the tangent plane, before rotation and origin; false outside
// the field.
bool gnomonicPlane(const SkyProjector& p, float ra, float dec, float& x, float& y) {
    float sinDec = std::sin(dec), cosDec = std::cos(dec);
    float dra = ra - p.centreRa;
    float sinDra = std::sin(dra), cosDra = std::cos(dra);
    float cosC = sinDec * p.sinCentre + cosDec * p.cosCentre * cosDra;
    float c = safeAcos(cosC);
    if (p.scale * c > 1000.0f) return false;
    float q = cosDec * sinDra;
    float pp = cosDec * cosDra;
    float den = p.sinCentre * sinDec + p.cosCentre * pp;
    // A point on or behind the tangent plane's horizon has no image (only
    // reachable with the small scales of the lowest zoom).
    if (!(den > 1.0e-6f)) return false;
    x = p.scale * (-q) / den;
    y = p.scale * (p.cosCentre * sinDec - p.sinCentre * pp) / den;
    return true;
}

}  // namespace

void horizontalPosition(const SkyProjector& p, float ra, float dec, float& azimuth,
                        float& altitude) {
    const Horizontal hz = horizontalOf(p, ra, dec);
    float a = std::atan2(hz.sinAzimuth, hz.cosAzimuth);
    // Due north within rounding is taken as exactly pi, which the strip puts
    // at the left end of its seam whatever the sign of the last bit.
    if (hz.cosAzimuth < 0 && std::fabs(hz.sinAzimuth) < 2e-7f) a = PI_F;
    if (a < 0) a += TWO_PI_F;
    if (a >= TWO_PI_F) a = 0;
    azimuth = a + 0.0f;
    altitude = hz.altitude;
}

ExactPoint projectExact(const SkyProjector& p, float ra, float dec) {
    switch (p.kind) {
        case ViewKind::Strip: {
            float a, h;
            horizontalPosition(p, ra, dec, a, h);
            float ap = a - p.centreRa;
            if (ap < -PI_F) ap += TWO_PI_F;
            if (ap >= PI_F) ap -= TWO_PI_F;
            return {p.scale * ap + float(p.originX), p.scale * h - STRIP_HORIZON_Y, false};
        }
        case ViewKind::ZenithDisc: {
            // t = A - centreRa - pi/2: cos t = sin(A - centreRa), sin t = -cos(A - centreRa).
            const Horizontal hz = horizontalOf(p, ra, dec);
            const float r = p.scale * (HALF_PI_F - hz.altitude);
            const float cosT = hz.sinAzimuth * p.cosAxis - hz.cosAzimuth * p.sinAxis;
            const float sinT = -(hz.cosAzimuth * p.cosAxis + hz.sinAzimuth * p.sinAxis);
            return {r * cosT + float(p.originX), r * sinT, false};
        }
        case ViewKind::Conic: {
            ExactPoint e;
            conicExact(p, ra, dec, e.x, e.y);
            return e;
        }
        case ViewKind::CloseUp: {
            float x = 0, y = 0;
            if (!gnomonicPlane(p, ra, dec, x, y)) return {float(HIDDEN_POINT.x), float(HIDDEN_POINT.y), true};
            if (p.rotation != 0.0f) {
                const float xr = p.cosRotation * x - p.sinRotation * y;
                y = p.sinRotation * x + p.cosRotation * y;
                x = xr;
            }
            return {x + float(p.originX), y, false};
        }
        case ViewKind::WholeSky: {
            // t = A - pi/2 + rotation: cos t = sin(A + rotation), sin t = -cos(A + rotation).
            const Horizontal hz = horizontalOf(p, ra, dec);
            const float r = p.scale * (HALF_PI_F - hz.altitude) / HALF_PI_F;
            const float cosT = hz.sinAzimuth * p.cosRotation + hz.cosAzimuth * p.sinRotation;
            const float sinT = -(hz.cosAzimuth * p.cosRotation - hz.sinAzimuth * p.sinRotation);
            return {r * cosT + float(p.originX), r * sinT + float(p.originY), false};
        }
        default:
            return {0, 0, false};
    }
}

ScreenPoint project(const SkyProjector& p, float ra, float dec) {
    if (p.kind == ViewKind::CloseUp) {
        // The close-up rounds to whole pixels before it turns the chart.
        float xf = 0, yf = 0;
        if (!gnomonicPlane(p, ra, dec, xf, yf)) return HIDDEN_POINT;
        int32_t x = roundToPixel(xf);
        int32_t y = roundToPixel(yf);
        if (p.rotation != 0.0f) {
            xf = float(x);
            yf = float(y);
            x = roundToPixel(p.cosRotation * xf - p.sinRotation * yf);
            y = roundToPixel(p.sinRotation * xf + p.cosRotation * yf);
        }
        return {x + p.originX, y};
    }
    const ExactPoint e = projectExact(p, ra, dec);
    return {roundToPixel(e.x), roundToPixel(e.y)};
}

ScreenPoint projectStar(const SkyState& s, float ra, float dec) {
    return project(makeProjector(s), ra, dec);
}

void unprojectPoint(const SkyState& s, float pointerX, float pointerY, float& ra, float& dec) {
    const ViewState& v = s.view;
    // The scale the projection draws with, so that the pointer reads the sky
    // where it is drawn, also a thousand pixels from the centre.
    const float scale = float(roundToPixel(v.viewScale));
    const float u = pointerX - float(v.originX);
    const float my = pointerY;
    ra = 0;
    dec = 0;
    switch (v.viewKind) {
        case ViewKind::Strip: {
            const float a = u / scale + v.centreRa;
            const float h = (my + STRIP_HORIZON_Y) / scale;
            horizontalToEquatorial(s.time, s.site, a, h, ra, dec);
            break;
        }
        case ViewKind::ZenithDisc: {
            const float r = std::sqrt(u * u + my * my);
            const float t = std::atan2(my, u);
            const float h = HALF_PI_F - r / scale;
            const float a = t + v.centreRa + HALF_PI_F;
            horizontalToEquatorial(s.time, s.site, a, h, ra, dec);
            break;
        }
        case ViewKind::Conic: {
            // In double precision: near the equator the apex lies millions of
            // pixels away, and the pointer's offset from it must keep its
            // last fraction of a pixel.
            const double cd = std::fabs(v.centreDec) < 0.0001f ? 0.0001f : v.centreDec;
            const double rho0 = double(scale) / std::tan(cd);
            const double sign = cd < 0 ? -1.0 : 1.0;
            const double x = u, yApex = rho0 - double(my);  // rho sin(theta), rho cos(theta)
            const double rho = sign * std::hypot(x, yApex);
            const double theta = std::atan2(sign * x, sign * yApex);
            double r = double(v.centreRa) - theta / std::sin(cd);
            r -= 2.0 * double(PI_F) * std::floor(r / (2.0 * double(PI_F)));
            ra = wrapRa(float(r));
            dec = float(cd - (rho - rho0) / double(scale));
            break;
        }
        case ViewKind::CloseUp: {
            const float cr = std::cos(-v.viewRotation), sr = std::sin(-v.viewRotation);
            const float up = u * cr - my * sr;
            const float vp = u * sr + my * cr;
            const float x = up / scale, y = vp / scale;
            const float sc = std::sin(v.centreDec), cc = std::cos(v.centreDec);
            // The direction (x, 1, y) on the tangent plane, in the frame of
            // the centre's meridian: its declination by the two-argument
            // arctangent keeps its precision near the poles.
            const float towardPole = cc - sc * y;
            dec = std::atan2(sc + cc * y, std::sqrt(x * x + towardPole * towardPole));
            ra = wrapRa(v.centreRa + std::atan2(-x, towardPole));
            break;
        }
        case ViewKind::WholeSky: {
            const float w = my - float(v.originY);
            const float r = std::sqrt(u * u + w * w);
            const float t = std::atan2(w, u);
            const float h = HALF_PI_F - (PI_F * r / 2.0f) / scale;
            const float a = HALF_PI_F + t - v.viewRotation;
            horizontalToEquatorial(s.time, s.site, a, h, ra, dec);
            break;
        }
        default:
            break;
    }
}

namespace {

void addSpan(std::vector<std::array<double, 2>>& spans, double a, double b, double xMin,
             double xMax) {
    a = std::max(a, xMin);
    b = std::min(b, xMax);
    if (!(a <= b)) return;
    // Pieces that touch are one span.
    if (!spans.empty() && spans.back()[1] >= a) {
        spans.back()[1] = std::max(spans.back()[1], b);
        return;
    }
    spans.push_back({a, b});
}

void discSpan(std::vector<std::array<double, 2>>& spans, double cx, double cy, double radius,
              double y, double xMin, double xMax) {
    const double dy = y - cy, h2 = radius * radius - dy * dy;
    if (h2 < 0) return;
    const double h = std::sqrt(h2);
    addSpan(spans, cx - h, cx + h, xMin, xMax);
}

// The conic chart's sector: declinations from pole to pole, and right
// ascensions within half a turn of the centre's (the seam). Pieces of the
// row between the points where it meets the two pole circles and the two
// seam rays are kept by their midpoints.
void conicSpans(const SkyProjector& p, double y, double xMin, double xMax,
                std::vector<std::array<double, 2>>& spans) {
    const double scale = p.scale, cd = p.centreDec, rho0 = p.rho0, ox = p.originX;
    const double sign = cd < 0 ? -1.0 : 1.0;
    const double halfTurn = double(PI_F) * std::fabs(double(p.sinCentre));
    const double yApex = rho0 - y;
    const auto inField = [&](double x) {
        const double u = x - ox;
        const double rho = sign * std::hypot(u, yApex);
        const double theta = std::atan2(sign * u, sign * yApex);
        const double dec = cd - (rho - rho0) / scale;
        return std::fabs(dec) <= double(HALF_PI_F) && std::fabs(theta) <= halfTurn;
    };
    double cuts[8];
    int n = 0;
    for (double pole : {double(HALF_PI_F), -double(HALF_PI_F)}) {
        const double rho = std::fabs(rho0 + scale * (cd - pole));
        const double h2 = rho * rho - yApex * yApex;
        if (h2 < 0) continue;
        cuts[n++] = ox - std::sqrt(h2);
        cuts[n++] = ox + std::sqrt(h2);
    }
    for (double theta : {halfTurn, -halfTurn}) {
        // The ray from the apex at angle theta (sign u = t sin theta,
        // sign yApex = t cos theta, t >= 0).
        const double c = std::cos(theta);
        if (std::fabs(c) < 1e-12 || sign * yApex * c < 0) continue;
        cuts[n++] = ox + yApex * std::tan(theta);
    }
    for (int i = 1; i < n; ++i)  // at most six cuts: an insertion sort
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
    double from = xMin;
    for (int i = 0; i <= n; ++i) {
        const double to = i < n ? std::clamp(cuts[i], xMin, xMax) : xMax;
        if (to > from && inField(0.5 * (from + to))) addSpan(spans, from, to, xMin, xMax);
        from = std::max(from, to);
    }
    if (spans.empty() && inField(xMin)) addSpan(spans, xMin, xMax, xMin, xMax);
}

}  // namespace

void skyFieldSpans(const SkyProjector& p, int32_t rowY, double xMin, double xMax,
                   std::vector<std::array<double, 2>>& spans) {
    spans.clear();
    const double y = rowY, scale = p.scale, ox = p.originX;
    const double pi = double(PI_F);
    switch (p.kind) {
        case ViewKind::Strip: {
            const double drop = double(STRIP_HORIZON_Y);
            if (y < -scale * pi / 2 - drop || y > scale * pi / 2 - drop) return;
            addSpan(spans, ox - scale * pi, ox + scale * pi, xMin, xMax);
            return;
        }
        case ViewKind::ZenithDisc:
            discSpan(spans, ox, 0, scale * pi, y, xMin, xMax);
            return;
        case ViewKind::Conic:
            conicSpans(p, y, xMin, xMax, spans);
            return;
        case ViewKind::CloseUp: {
            const double c = 1000.0 / scale;
            if (c >= pi / 2) {
                addSpan(spans, xMin, xMax, xMin, xMax);
                return;
            }
            discSpan(spans, ox, 0, scale * std::tan(c), y, xMin, xMax);
            return;
        }
        case ViewKind::WholeSky:
            discSpan(spans, ox, p.originY, scale, y, xMin, xMax);
            return;
        default:
            return;
    }
}
