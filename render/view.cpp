// The view's preparation for each frame (a locked view following its object,
// the horizon-up close-up's rotation, scale, magnitude limit and the star
// cap by view kind) and the rules of the view's input: the pointer read as a
// sky position, the wheel's zoom and a click on the map choosing the view
// kind and its centre. The projection itself is in projection.cpp.
#include <algorithm>
#include <cmath>

#include "astro/astro.h"
#include "render/layout.h"
#include "render/render.h"

void unprojectFromScreen(SkyState& s, int32_t pointerX, int32_t pointerY) {
    // The conic chart's parallel is kept off the equator.
    if (s.view.viewKind == ViewKind::Conic && std::fabs(s.view.centreDec) < 0.0001f) s.view.centreDec = 0.0001f;
    float ra = 0, dec = 0;
    unprojectPoint(s, float(pointerX), float(pointerY), ra, dec);
    if (std::fabs(ra) < 0.00029f) ra = 0;
    s.cursorRa = ra;
    s.cursorDec = dec;
    equatorialToHorizontal(s.time, s.site, ra, dec, s.cursorAzimuth, s.cursorAltitude);
}

void prepareView(SkyState& s) {
    ViewState& v = s.view;
    const float lat = s.site.latitude;
    const float lst = s.time.localSiderealTime;

    // A locked view follows its object.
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
        case LockTarget::MinorBody: {
            const MinorBodySet& m = s.minorBodies;
            locked = m.locked >= 0 && size_t(m.locked) < m.views.size() && m.views[size_t(m.locked)].computed;
            if (locked) {
                lockRa = m.views[size_t(m.locked)].ra;
                lockDec = m.views[size_t(m.locked)].dec;
            }
            break;
        }
        default:
            locked = false;
    }
    if (locked) {
        v.centreRa = v.cullCentreRa = lockRa;
        v.centreDec = v.cullCentreDec = lockDec;
    }

    // Horizon-up close-ups keep their horizontal direction while the sky
    // turns, and are rotated so that the zenith stays up.
    if (v.orientationMode == Orientation::HorizonUp && v.zoomLevel >= 1) {
        horizontalToEquatorial(s.time, s.site, v.viewAzimuth, v.viewAltitude, v.centreRa, v.centreDec);
        v.cullCentreRa = v.centreRa;
        v.cullCentreDec = v.centreDec;
        float cosQ = (std::sin(lat) - std::sin(v.centreDec) * std::sin(v.viewAltitude)) /
                     (std::cos(v.centreDec) * std::cos(v.viewAltitude));
        float q = safeAcos(cosQ);
        if (v.viewAzimuth > 0 && v.viewAzimuth <= PI_F) q = -q;
        v.viewRotation = q;
    }

    // The tables panel takes the left part of the screen; the view's
    // centre moves right by half its width.
    v.originX = s.tablesPanelShown ? TABLES_PANEL_HALF * std::max(s.uiScale, 1) : 0;

    // Scale and limits by kind.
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
            // The zenith, as a J2000.0 position.
            horizontalToEquatorial(s.time, s.site, 0.0f, HALF_PI, v.cullCentreRa, v.cullCentreDec);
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
            v.magLimit = std::min(6.5f + float(level) / 4.0f, FAINTEST_VIEW_LIMIT);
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

    // Deep close-ups still read a cap of at least ten degrees.
    if (v.cullRadius < 10) v.cullRadius = 10;

    if (v.viewKind == ViewKind::WholeSky) placeWholeSkyDisc(s);

    // The star cap reaches every edge of the screen. (The whole-sky disc
    // keeps its cap of 100 degrees about the zenith: it shows no more than
    // the hemisphere, and covers the rest.)
    if (v.viewKind >= ViewKind::Strip && v.viewKind <= ViewKind::CloseUp) {
        if (v.viewKind == ViewKind::Strip)
            horizontalToEquatorial(s.time, s.site, v.viewAzimuth, v.viewAltitude, v.cullCentreRa, v.cullCentreDec);
        v.cullRadius = screenCapRadius(s);
    }
}

int32_t screenCapRadius(SkyState& s) {
    const ViewState& v = s.view;
    const float sinC = std::sin(v.cullCentreDec), cosC = std::cos(v.cullCentreDec);
    float leastCos = 1.0f;
    auto reach = [&](float x, float y) {
        float ra = 0, dec = 0;
        unprojectPoint(s, x, y, ra, dec);
        const float c = sinC * std::sin(dec) + cosC * std::cos(dec) * std::cos(ra - v.cullCentreRa);
        if (c < leastCos) leastCos = c;
    };
    // The border, and a coarse grid inside it, which also catches a conic
    // chart's seam or a pole within the screen.
    const float halfW = float(s.screenWidth) / 2.0f, halfH = float(s.screenHeight) / 2.0f;
    constexpr int32_t STEPS = 24;
    for (int32_t i = 0; i <= STEPS; ++i) {
        const float fx = -halfW + 2.0f * halfW * float(i) / STEPS;
        const float fy = -halfH + 2.0f * halfH * float(i) / STEPS;
        reach(fx, -halfH);
        reach(fx, halfH);
        reach(-halfW, fy);
        reach(halfW, fy);
        if (i % 4 == 0)
            for (int32_t j = 4; j < STEPS; j += 4) reach(fx, -halfH + 2.0f * halfH * float(j) / STEPS);
    }
    float capDeg = safeAcos(leastCos) / DEG_TO_RAD_F;
    // A close-up shows nothing beyond its 1000-pixel field.
    if (v.viewKind == ViewKind::CloseUp) capDeg = std::min(capDeg, 1000.0f / float(roundToPixel(v.viewScale)) / DEG_TO_RAD_F);
    // The margin covers the screen between the sampled points and rounding.
    return int32_t(std::ceil(capDeg + 2.0f));
}

void placeWholeSkyDisc(SkyState& s) {
    ViewState& v = s.view;
    v.originX = s.tablesPanelShown ? TABLES_PANEL_HALF * std::max(s.uiScale, 1) : 0;
    v.originY = roundToPixel(-float(s.screenHeight) / 2.0f + v.viewScale + 20.0f);
}

void selectViewKind(SkyState& s) {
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

void wheelZoom(SkyState& s, int32_t step) {
    ViewState& v = s.view;
    v.zoomCounter += step;
    int32_t level = 0;
    if (v.zoomCounter > 0) level = int32_t(std::floor(std::pow(float(v.zoomCounter), 1.2f)));
    if (level == 0 && v.orientationMode == Orientation::NorthUp) level = 1;
    v.zoomLevel = level;
    selectViewKind(s);
}

void mapClick(SkyState& s) {
    ViewState& v = s.view;
    const float lat = s.site.latitude;
    v.clickRa = s.cursorRa;
    v.clickDec = s.cursorDec;
    v.centreRa = v.cullCentreRa = v.clickRa;
    v.centreDec = v.cullCentreDec = v.clickDec;
    float azimuth = 0, altitude = 0;
    equatorialToHorizontal(s.time, s.site, v.clickRa, v.clickDec, azimuth, altitude);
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
