// Whether what is drawn can be seen at its place: the rule the labels follow,
// so that no name stands where the sky shows nothing.
#include <cmath>

#include "render/render.h"

bool viewHidesBelowHorizon(const SkyState& s) {
    const ViewState& v = s.view;
    // The discs show only the sky above the horizon; the strip lays the
    // ground over it; other views where the horizon and its ground are shown
    // with the horizon up.
    if (v.viewKind == ViewKind::Strip || v.viewKind == ViewKind::ZenithDisc || v.viewKind == ViewKind::WholeSky)
        return true;
    return s.flags.showHorizon && v.orientationMode == Orientation::HorizonUp;
}

bool behindMoon(const SkyState& s, float ra, float dec) {
    const double distance = moonDistanceKm(s.moonParallax);
    if (!(distance > 0)) return false;
    constexpr double MOON_RADIUS_KM = 1737.4;
    const double radius = std::asin(std::fmin(1.0, MOON_RADIUS_KM / distance));
    const double c = std::sin(double(dec)) * std::sin(double(s.moonDec)) +
                     std::cos(double(dec)) * std::cos(double(s.moonDec)) * std::cos(double(ra) - double(s.moonRa));
    return c > std::cos(radius);
}

bool visibleAtPlace(const SkyState& s, const SkyProjector& p, float ra, float dec, bool canHideBehindMoon) {
    if (viewHidesBelowHorizon(s)) {
        float azimuth = 0, altitude = 0;
        horizontalPosition(p, ra, dec, azimuth, altitude);
        if (altitude < 0) return false;
    }
    return !(canHideBehindMoon && behindMoon(s, ra, dec));
}

bool labelShown(const SkyState& s, const SkyProjector& p, float ra, float dec, float magnitude) {
    if (magnitude > s.view.magLimit || magnitude > daylightMagnitudeLimit(s)) return false;
    return visibleAtPlace(s, p, ra, dec, true);
}
