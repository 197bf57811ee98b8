// Rising, culmination and setting of the info box's object, found once per
// object, clock day and site and read by the box and the print fields.
#include <algorithm>

#include "app/app.h"
#include "app/infobox.h"
#include "astro/astro.h"

namespace {

// Which body the event search follows for a picked object; false for one
// without rising and setting (a constellation).
bool eventTarget(const PickedObject& p, EventTarget& t) {
    t = {};
    switch (p.kind) {
        case PickKind::Sun: t.body = EventBody::Sun; return true;
        case PickKind::Moon: t.body = EventBody::Moon; return true;
        case PickKind::Planet:
            t.body = EventBody::Planet;
            t.index = p.index;
            return true;
        case PickKind::JupiterMoon:  // arcminutes from the planet at most
            t.body = EventBody::Planet;
            t.index = Body::Jupiter;
            return true;
        case PickKind::Comet:
            t.body = EventBody::Comet;
            t.index = p.index;
            return true;
        case PickKind::None:
        case PickKind::Constellation: return false;
        default:
            t.body = EventBody::Fixed;
            t.ra = p.raDeg * DEG_TO_RAD_F;
            t.dec = p.decDeg * DEG_TO_RAD_F;
            return true;
    }
}

double firstAfter(const std::vector<double>& times, double from, double before) {
    for (const double t : times)
        if (t >= from && t < before) return t;
    return -1;
}

}  // namespace

// The next passes of the info box's satellite over three days, worked out
// when the box opens on it, the clock leaves their first day or the site
// moves.
void updateSatellitePasses(AppState& s) {
    const PickedObject& p = s.picked;
    SatelliteSet& set = s.satellites;
    if (p.kind != PickKind::Satellite || p.index < 0 || size_t(p.index) >= set.models.size()) return;
    const double jd = s.time.jdUT;
    if (set.passIndex == p.index && jd >= set.passStartJd && jd <= set.passStartJd + 1.0 &&
        set.passLatitude == s.site.latitude && set.passLongitudeHours == s.site.longitudeHours)
        return;
    set.passIndex = p.index;
    set.passStartJd = jd;
    set.passLatitude = s.site.latitude;
    set.passLongitudeHours = s.site.longitudeHours;
    GeodeticSite g;
    g.latitude = s.site.latitude;
    g.longitude = double(s.site.longitudeHours) * HOURS_TO_DEG * DEG_TO_RAD;
    g.heightKm = s.site.siteHeight / 1000.0;
    set.passes = findPasses(set.models[size_t(p.index)], g, jd, 3.0);
}

void updateIdentifiedEvents(AppState& s) {
    if (!s.infoBoxShown) return;
    updateSatellitePasses(s);
    const PickedObject& p = s.picked;
    AppState::IdentifiedEventsKey key;
    key.kind = p.kind;
    key.index = p.index;
    key.raDeg = p.raDeg;
    key.decDeg = p.decDeg;
    key.year = s.clock.working.year;
    key.month = s.clock.working.month;
    key.day = s.clock.working.day;
    key.zoneOffset = s.site.zoneOffset;
    key.latitude = s.site.latitude;
    key.longitudeHours = s.site.longitudeHours;
    if (key == s.identifiedEventsKey) return;
    s.identifiedEventsKey = key;
    s.identifiedRise = s.identifiedTransit = s.identifiedSet = -1;
    s.identifiedAlwaysUp = false;

    EventTarget target;
    if (!eventTarget(p, target)) return;
    // Two days from 0h of the clock's day: the day's rise and the
    // culmination and set after it, however late in the night they come.
    const SkyEvents e = findBodyEvents(s, target, 0.0, 48.0);
    const double rise = firstAfter(e.rises, 0, 24);
    const double from = rise >= 0 ? rise : 0;
    const double until = rise >= 0 ? 48 : 24;
    s.identifiedRise = float(rise);
    s.identifiedTransit = float(firstAfter(e.transits, from, until));
    s.identifiedSet = float(firstAfter(e.sets, from, until));
    s.identifiedAlwaysUp = e.upAtStart && firstAfter(e.sets, 0, 24) < 0 && rise < 0;
}
