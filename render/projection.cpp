// Projection of the sky onto the screen for the five view kinds, its inverse
// for the mouse pointer, the per-frame view preparation and the rules that
// choose the view kind after a zoom or a click on the map.
#include <algorithm>
#include <cmath>

#include "astro/astro.h"
#include "render/layout.h"
#include "render/render.h"

namespace {

// Every layer shares this horizon line in the horizon strip.
constexpr float STRIP_HORIZON_Y = float(STRIP_HORIZON_DROP);

// arccos and arcsin as the two-argument arctangent, with the argument
// clamped so that rounding just past +-1 (or a 0/0) cannot give NaN.
float safeAcos(float x) {
    if (!(x > -1.0f)) x = (x != x) ? 1.0f : -1.0f;
    if (x > 1.0f) x = 1.0f;
    return std::atan2(std::sqrt(1.0f - x * x), x);
}
float safeAsin(float x) {
    if (!(x > -1.0f)) x = (x != x) ? 0.0f : -1.0f;
    if (x > 1.0f) x = 1.0f;
    return std::atan2(x, std::sqrt(1.0f - x * x));
}

float wrapRa(float ra) {
    if (ra > TWO_PI_F) ra -= TWO_PI_F;
    if (ra < 0) ra += TWO_PI_F;
    return ra;
}

}  // namespace

int32_t roundToPixel(float v) {
    // Far-away points stay far away without overflowing the conversion; a
    // point that came out undefined is treated as off-screen.
    if (!(v > -1.0e9f)) return -1000000000;
    if (v > 1.0e9f) return 1000000000;
    return int32_t(std::nearbyint(v));
}

SkyProjector makeProjector(int32_t kind, float centreRa, float centreDec, float latitude,
                           float lst, int32_t scale, float rotation, int32_t originX,
                           int32_t originY) {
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
    return p;
}

SkyProjector makeProjector(const AppState& s) {
    const ViewState& v = s.view;
    return makeProjector(v.viewKind, v.centreRa, v.centreDec, s.site.latitude,
                         s.time.localSiderealTime, roundToPixel(v.viewScale), v.viewRotation,
                         v.originX, v.originY);
}

namespace {

// The common horizontal step: altitude, and the azimuth as its cosine and
// sine (the sine negative for objects east of the meridian), so that the
// disc views need no angle at all.
struct Horizontal {
    float altitude;
    float cosAzimuth;
    float sinAzimuth;
};

Horizontal horizontalOf(const SkyProjector& p, float ra, float dec) {
    const float hourAngle = p.lst - ra;
    const float sinDec = std::sin(dec), cosDec = std::cos(dec);
    const float sinH = std::sin(hourAngle), cosH = std::cos(hourAngle);
    float s = p.sinPhi * sinDec + p.cosPhi * cosDec * cosH;
    if (!(s > -1.0f)) s = (s != s) ? 0.0f : -1.0f;
    if (s > 1.0f) s = 1.0f;
    const float cosh = std::sqrt(1.0f - s * s);
    float c = (p.sinPhi * cosDec * cosH - p.cosPhi * sinDec) / cosh;
    if (!(c > -1.0f)) c = (c != c) ? 1.0f : -1.0f;
    if (c > 1.0f) c = 1.0f;
    float q = std::sqrt(1.0f - c * c);
    // East of the meridian the azimuth is negated; an azimuth of exactly pi
    // (whose single-precision sine is negative) stays as it is.
    const bool sinNonNegative = !(q == 0.0f && c < 0.0f);
    if (cosDec * sinH < 0 && (sinNonNegative || cosh == 0.0f)) q = -q;
    return {std::atan2(s, cosh), c, q};
}

}  // namespace

void horizontalPosition(const SkyProjector& p, float ra, float dec, float& azimuth,
                        float& altitude) {
    const Horizontal hz = horizontalOf(p, ra, dec);
    float a = std::atan2(std::fabs(hz.sinAzimuth), hz.cosAzimuth);
    if (hz.sinAzimuth < 0) a = -a;
    if (a < 0) a += TWO_PI_F;
    azimuth = a;
    altitude = hz.altitude;
}

ScreenPoint project(const SkyProjector& p, float ra, float dec) {
    switch (p.kind) {
        case ViewKind::Strip: {
            float a, h;
            horizontalPosition(p, ra, dec, a, h);
            float ap = a - p.centreRa;
            if (ap < -PI_F) ap += TWO_PI_F;
            if (ap >= PI_F) ap -= TWO_PI_F;
            return {roundToPixel(p.scale * ap + float(p.originX)),
                    roundToPixel(p.scale * h - STRIP_HORIZON_Y)};
        }
        case ViewKind::ZenithDisc: {
            // t = A - centreRa - pi/2: cos t = sin(A - centreRa), sin t = -cos(A - centreRa).
            const Horizontal hz = horizontalOf(p, ra, dec);
            const float r = p.scale * (HALF_PI_F - hz.altitude);
            const float cosT = hz.sinAzimuth * p.cosAxis - hz.cosAzimuth * p.sinAxis;
            const float sinT = -(hz.cosAzimuth * p.cosAxis + hz.sinAzimuth * p.sinAxis);
            return {roundToPixel(r * cosT + float(p.originX)), roundToPixel(r * sinT)};
        }
        case ViewKind::Conic: {
            float d = p.centreRa - ra;
            if (d > PI_F) d -= TWO_PI_F;
            if (d < -PI_F) d += TWO_PI_F;
            float theta = p.sinCentre * d;
            float rho = p.rho0 + p.scale * (p.centreDec - dec);
            return {roundToPixel(rho * std::sin(theta) + float(p.originX)),
                    roundToPixel(p.rho0 - rho * std::cos(theta))};
        }
        case ViewKind::CloseUp: {
            float sinDec = std::sin(dec), cosDec = std::cos(dec);
            float dra = ra - p.centreRa;
            float sinDra = std::sin(dra), cosDra = std::cos(dra);
            float cosC = sinDec * p.sinCentre + cosDec * p.cosCentre * cosDra;
            float c = safeAcos(cosC);
            if (p.scale * c > 1000.0f) return HIDDEN_POINT;
            float q = cosDec * sinDra;
            float pp = cosDec * cosDra;
            float den = p.sinCentre * sinDec + p.cosCentre * pp;
            // A point on or behind the tangent plane's horizon has no image
            // (only reachable with the small scales of the lowest zoom).
            if (!(den > 1.0e-6f)) return HIDDEN_POINT;
            int32_t x = roundToPixel(p.scale * (-q) / den);
            int32_t y = roundToPixel(p.scale * (p.cosCentre * sinDec - p.sinCentre * pp) / den);
            if (p.rotation != 0.0f) {
                float xf = float(x), yf = float(y);
                x = roundToPixel(p.cosRotation * xf - p.sinRotation * yf);
                y = roundToPixel(p.sinRotation * xf + p.cosRotation * yf);
            }
            return {x + p.originX, y};
        }
        case ViewKind::WholeSky: {
            // t = A - pi/2 + rotation: cos t = sin(A + rotation), sin t = -cos(A + rotation).
            const Horizontal hz = horizontalOf(p, ra, dec);
            const float r = p.scale * (HALF_PI_F - hz.altitude) / HALF_PI_F;
            const float cosT = hz.sinAzimuth * p.cosRotation + hz.cosAzimuth * p.sinRotation;
            const float sinT = -(hz.cosAzimuth * p.cosRotation - hz.sinAzimuth * p.sinRotation);
            return {roundToPixel(r * cosT + float(p.originX)),
                    roundToPixel(r * sinT + float(p.originY))};
        }
        default:
            return {0, 0};
    }
}

ScreenPoint projectToScreen(int32_t kind, float ra, float dec, float centreRa, float centreDec,
                            float latitude, float lst, int32_t scale, float rotation,
                            int32_t originX, int32_t originY) {
    SkyProjector p =
        makeProjector(kind, centreRa, centreDec, latitude, lst, scale, rotation, originX, originY);
    return project(p, ra, dec);
}

ScreenPoint projectStar(const AppState& s, float ra, float dec) {
    return project(makeProjector(s), ra, dec);
}

void unprojectFromScreen(AppState& s, int32_t pointerX, int32_t pointerY) {
    ViewState& v = s.view;
    const float lat = s.site.latitude;
    const float lst = s.time.localSiderealTime;
    const float scale = v.viewScale;
    const float u = float(pointerX - v.originX);
    const float my = float(pointerY);
    float ra = 0, dec = 0;
    switch (v.viewKind) {
        case ViewKind::Strip: {
            float a = u / scale + v.centreRa;
            float h = (my + STRIP_HORIZON_Y) / scale;
            horizontalToEquatorial(a, h, lat, lst, ra, dec);
            break;
        }
        case ViewKind::ZenithDisc: {
            float r = std::sqrt(u * u + my * my);
            if (r == 0) r = 0.001f;
            float t = safeAcos(u / r);
            if (my < 0) t = TWO_PI_F - t;
            float h = HALF_PI_F - r / scale;
            float a = t + v.centreRa + HALF_PI_F;
            horizontalToEquatorial(a, h, lat, lst, ra, dec);
            break;
        }
        case ViewKind::Conic: {
            if (std::fabs(v.centreDec) < 0.0001f) v.centreDec = 0.0001f;
            const float cd = v.centreDec;
            const float rho0 = scale / std::tan(cd);
            float q = my - rho0;
            float theta = std::atan(-u / q);
            if (theta != theta) theta = 0;  // pointer on the cone's apex
            if (q > 0) theta += PI_F;
            if (cd < 0) theta -= PI_F;
            float sinTheta = std::sin(theta);
            float rho = (sinTheta != 0) ? u / sinTheta : -q / std::cos(theta);
            ra = wrapRa(v.centreRa - theta / std::sin(cd));
            dec = cd - (rho - rho0) / scale;
            break;
        }
        case ViewKind::CloseUp: {
            float cr = std::cos(-v.viewRotation), sr = std::sin(-v.viewRotation);
            float up = u * cr - my * sr;
            float vp = u * sr + my * cr;
            float x = up / scale, y = vp / scale;
            float rho = std::sqrt(x * x + 1.0f + y * y);
            float sc = std::sin(v.centreDec), cc = std::cos(v.centreDec);
            dec = safeAsin((sc + cc * y) / rho);
            float offset = std::atan2(-x / rho, (cc - sc * y) / rho);
            ra = wrapRa(v.centreRa + offset);
            break;
        }
        case ViewKind::WholeSky: {
            float w = my - float(v.originY);
            float r = std::sqrt(u * u + w * w);
            if (r == 0) r = 0.0001f;
            float t = safeAcos(u / r);
            if (w < 0) t = -t;
            float h = HALF_PI_F - (PI_F * r / 2.0f) / scale;
            float a = HALF_PI_F + t - v.viewRotation;
            horizontalToEquatorial(a, h, lat, lst, ra, dec);
            break;
        }
        default:
            break;
    }
    if (std::fabs(ra) < 0.00029f) ra = 0;
    s.cursorRa = ra;
    s.cursorDec = dec;
    equatorialToHorizontal(ra, dec, lat, lst, s.cursorAzimuth, s.cursorAltitude);
}

void prepareView(AppState& s) {
    ViewState& v = s.view;
    const float lat = s.site.latitude;
    const float lst = s.time.localSiderealTime;

    // 1. A locked view follows its object.
    bool locked = true;
    float lockRa = 0, lockDec = 0;
    switch (v.lockTarget) {
        case LockTarget::Sun:
            lockRa = s.bodyRa[0];
            lockDec = s.bodyDec[0];
            break;
        case LockTarget::Moon:
            lockRa = s.moonRa;
            lockDec = s.moonDec;
            break;
        case LockTarget::Mercury:
        case LockTarget::Venus:
        case LockTarget::Mars:
        case LockTarget::Jupiter:
        case LockTarget::Saturn:
        case LockTarget::Uranus:
        case LockTarget::Neptune:
            lockRa = s.bodyRa[size_t(v.lockTarget - LockTarget::BODY_OFFSET)];
            lockDec = s.bodyDec[size_t(v.lockTarget - LockTarget::BODY_OFFSET)];
            break;
        case LockTarget::TypedObject:
            lockRa = s.typedObjectRa * DEG_TO_RAD_F;
            lockDec = s.typedObjectDec * DEG_TO_RAD_F;
            break;
        case LockTarget::Comet:
            if (s.flags.cometIndex >= 1 && s.flags.cometIndex <= 10) {
                lockRa = s.cometRa[size_t(s.flags.cometIndex)];
                lockDec = s.cometDec[size_t(s.flags.cometIndex)];
            } else {
                locked = false;
            }
            break;
        default:
            locked = false;
    }
    if (locked) {
        v.centreRa = v.cullCentreRa = lockRa;
        v.centreDec = v.cullCentreDec = lockDec;
    }

    // 2. Horizon-up close-ups keep their horizontal direction while the sky
    // turns, and are rotated so that the zenith stays up.
    if (v.orientationMode == Orientation::HorizonUp && v.zoomLevel >= 1) {
        horizontalToEquatorial(v.viewAzimuth, v.viewAltitude, lat, lst, v.centreRa, v.centreDec);
        v.cullCentreRa = v.centreRa;
        v.cullCentreDec = v.centreDec;
        float cosQ = (std::sin(lat) - std::sin(v.centreDec) * std::sin(v.viewAltitude)) /
                     (std::cos(v.centreDec) * std::cos(v.viewAltitude));
        float q = safeAcos(cosQ);
        if (v.viewAzimuth > 0 && v.viewAzimuth <= PI_F) q = -q;
        v.viewRotation = q;
    }

    // 3.
    v.originX = s.tablesPanelShown ? TABLES_PANEL_HALF : 0;

    // 4. Scale and limits by kind.
    switch (v.viewKind) {
        case ViewKind::Strip:
            v.cullRadius = 70;
            v.magLimit = 6.5f;
            v.viewScale = 636.6f;
            break;
        case ViewKind::ZenithDisc:
            v.cullRadius = 70;
            v.magLimit = 6.5f;
            v.viewScale = 636.6f;
            v.cullCentreRa = lst;
            v.cullCentreDec = lat;
            break;
        case ViewKind::Conic:
            v.cullRadius = 70;
            v.magLimit = 6.5f;
            v.viewScale = 600.0f;
            v.cullCentreRa = v.centreRa;
            v.cullCentreDec = v.centreDec;
            break;
        case ViewKind::CloseUp: {
            int32_t level = v.zoomLevel;
            v.cullRadius = 50 - 2 * level;
            v.magLimit = std::min(6.5f + float(level) / 4.0f, 10.1f);
            v.viewScale = 100.0f * float(level) * float(level) + 620.0f;
            break;
        }
        case ViewKind::WholeSky:
            v.cullRadius = 100;
            v.magLimit = 6.0f;
            v.viewScale = (s.tablesPanelShown ? 0.43f : 0.45f) * float(s.screenHeight);
            v.cullCentreRa = lst;
            v.cullCentreDec = lat;
            v.viewRotation = v.allSkyRotation;
            break;
        default:
            break;
    }

    // 5.
    if (v.cullRadius < 10) v.cullRadius = 10;

    // 6.
    if (v.viewKind == ViewKind::WholeSky) placeWholeSkyDisc(s);
}

void placeWholeSkyDisc(AppState& s) {
    ViewState& v = s.view;
    v.originX = s.tablesPanelShown ? TABLES_PANEL_HALF : 0;
    v.originY = roundToPixel(-float(s.screenHeight) / 2.0f + v.viewScale + 20.0f);
}

void selectViewKind(AppState& s) {
    ViewState& v = s.view;
    const int32_t level = v.zoomLevel;
    if (level >= 2) {
        v.viewKind = ViewKind::CloseUp;
        v.centreRa = v.cullCentreRa = v.clickRa;
        v.centreDec = v.cullCentreDec = v.clickDec;
    } else if (level == 1) {
        v.viewKind = (v.orientationMode == Orientation::NorthUp) ? ViewKind::Conic : ViewKind::CloseUp;
    } else if (v.orientationMode == Orientation::HorizonUp) {
        v.centreRa = v.viewAzimuth;
        v.viewKind = (s.cursorAltitude <= 60.0f * DEG_TO_RAD_F) ? ViewKind::Strip : ViewKind::ZenithDisc;
    }
}

void wheelZoom(AppState& s, int32_t step) {
    ViewState& v = s.view;
    v.zoomCounter += step;
    int32_t level = 0;
    if (v.zoomCounter > 0) level = int32_t(std::floor(std::pow(float(v.zoomCounter), 1.2f)));
    if (level == 0 && v.orientationMode == Orientation::NorthUp) level = 1;
    v.zoomLevel = level;
    selectViewKind(s);
}

void mapClick(AppState& s) {
    ViewState& v = s.view;
    const float lat = s.site.latitude;
    v.clickRa = s.cursorRa;
    v.clickDec = s.cursorDec;
    v.centreRa = v.cullCentreRa = v.clickRa;
    v.centreDec = v.cullCentreDec = v.clickDec;
    float azimuth = 0, altitude = 0;
    equatorialToHorizontal(v.clickRa, v.clickDec, lat, s.time.localSiderealTime, azimuth,
                           altitude);
    v.viewAzimuth = azimuth;
    v.viewAltitude = altitude;
    if (v.orientationMode == Orientation::HorizonUp && v.zoomLevel == 0) {
        // The thresholds are the altitudes marked by the guides of the two views.
        float threshold = (v.viewKind == ViewKind::Strip ? 55.0f : 60.0f) * DEG_TO_RAD_F;
        if (altitude <= threshold) {
            v.viewKind = ViewKind::Strip;
            v.centreDec = PI_F / 4.0f;
        } else {
            v.viewKind = ViewKind::ZenithDisc;
            v.centreDec = lat;
        }
        v.centreRa = azimuth;
    } else if (v.orientationMode == Orientation::NorthUp && v.zoomLevel == 1) {
        v.viewKind = ViewKind::Conic;
    }
}
