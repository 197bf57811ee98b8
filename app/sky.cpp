// The sky of the clock's instant in the state record: the astronomy
// routines handed what they read, their results written back.
#include "app/sky.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/data_items.h"
#include "platform/platform.h"

void normaliseClock(AppState& s) { s.clock.working = carriedClock(s.clock.shown); }

void setWorkingTime(SkyClock& c, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                    int32_t second) {
    c.working = {day, month, year, hour, minute, second};
}

void clockFromWorking(SkyClock& c) { c.shown = c.working; }

void computeTime(AppState& s) {
    s.time = computeTimeScales(s.clock.working, s.clock.shown, s.clock.deltaT, s.site);
}

void computeSunAltitude(AppState& s) {
    float azimuth = 0, altitude = 0;
    equatorialToHorizontal(s.time, s.site, s.bodyRa[0], s.bodyDec[0], azimuth, altitude);
    s.sunAltitudeDeg = altitude * RAD_TO_DEG_F;
    // The tables panel needs the Sun's longitude (for the Moon's age) even in
    // frames that do not draw the Sun, so it is kept up to date here as well.
    s.sunLongitude = equatorialToEcliptic(0, s.bodyRa[0], s.bodyDec[0], s.time.obliquityOfDate);
    // The Moon as seen from the site, computed before this.
    s.sunVisibleFraction =
        sunVisibleFraction(s.bodyRa[0], s.bodyDec[0], s.bodySunDistance[0], s.moonRa, s.moonDec, s.moonParallax);
}

namespace {

// The Moon's fields of the record as one place.
MoonPlace moonOf(const AppState& s) {
    MoonPlace m;
    m.meanLongitudeDeg = s.moonMeanLongitudeDeg;
    m.longitudeDeg = s.moonLongitudeDeg;
    m.latitudeDeg = s.moonLatitudeDeg;
    m.node = s.moonNode;
    m.parallaxDeg = s.moonParallaxDeg;
    m.parallax = s.moonParallax;
    m.geoRa = s.moonGeoRa;
    m.geoDec = s.moonGeoDec;
    m.ra = s.moonRa;
    m.dec = s.moonDec;
    return m;
}

}  // namespace

void computeMoon(AppState& s) {
    const MoonPlace m = moonPlace(s.time, s.site);
    s.moonMeanLongitudeDeg = m.meanLongitudeDeg;
    s.moonLongitudeDeg = m.longitudeDeg;
    s.moonLatitudeDeg = m.latitudeDeg;
    s.moonNode = m.node;
    s.moonParallaxDeg = m.parallaxDeg;
    s.moonParallax = m.parallax;
    s.moonGeoRa = m.geoRa;
    s.moonGeoDec = m.geoDec;
    s.moonRa = m.ra;
    s.moonDec = m.dec;
}

void computeMoonLibration(AppState& s) {
    const MoonLibration l = moonLibration(s.time, s.site, moonOf(s));
    s.moonMeanLongitudeDeg = l.meanLongitudeDeg;
    s.moonGeoLibrationLon = l.geoLon;
    s.moonGeoLibrationLat = l.geoLat;
    s.moonGeoAxisAngle = l.geoAxisAngle;
    s.moonLibrationLon = l.lon;
    s.moonLibrationLat = l.lat;
    s.moonAxisAngle = l.axisAngle;
}

void computeMoonAge(AppState& s) {
    s.moonAgeDays = moonAgeDays(s.moonRa, s.moonDec, s.sunLongitude, s.time.obliquityOfDate);
}

namespace {

// planet.dat's items as numbers, NaN where an item is not a number.
std::vector<double> planetFileNumbers(std::string_view contents) {
    const DataItems items = splitDataItems(std::string(contents));
    std::vector<double> numbers(items.size(), std::numeric_limits<double>::quiet_NaN());
    for (size_t i = 0; i < items.size(); ++i) {
        double v = 0.0;
        if (parseDataNumber(items[i], v)) numbers[i] = v;
    }
    return numbers;
}

}  // namespace

void computePlanets(AppState& s) {
    // planet.dat is read every frame but parsed again only when its bytes
    // differ from the last reading (the file is small; comparing it costs far
    // less than parsing its thousands of numbers).
    std::vector<uint8_t> bytes = readFileBytes(s.dataDir + "planet.dat");
    if (bytes != s.planetFileBytes) {
        s.planetNumbers =
            planetFileNumbers(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        s.planetFileBytes = std::move(bytes);
    }
    const PlanetTable t = planetTable(s.planetNumbers, s.time.centuriesTT);
    s.bodyRa = t.ra;
    s.bodyDec = t.dec;
    s.bodySunDistance = t.sunDistance;
    s.bodyEarthDistance = t.earthDistance;
    s.bodyComputed = t.computed;
    s.earthHelio = t.earthHelio;
    s.mercuryHelioXY = t.mercuryHelioXY;
    s.venusHelioXY = t.venusHelioXY;
}

void computeComets(AppState& s) {
    // komety.dat: the number of comets, then ten items a comet: name, "q" or
    // "a", and the eight numbers of CometElements.
    constexpr int MAX_COMETS = 10, FIELDS = 10;
    const DataItems items = readDataItems(s.dataDir + "komety.dat");
    double declared = 0.0;
    if (items.size() == 0 || !parseDataNumber(items[0], declared)) declared = 0.0;
    int wanted = 0;
    if (declared >= 1.0) wanted = declared >= MAX_COMETS ? MAX_COMETS : int(declared);

    int count = 0;
    for (int i = 1; i <= wanted; ++i) {
        const size_t first = 1 + size_t(i - 1) * FIELDS;
        if (first + FIELDS > items.size()) break;  // the file ends inside this comet
        count = i;
        const size_t k = size_t(i);
        s.cometName[k] = std::string(items[first]);
        s.cometComputed[k] = false;
        const std::string_view kind = items[first + 1];
        double v[8] = {};
        bool numbers = true;
        for (size_t f = 0; f < 8; ++f) numbers = parseDataNumber(items[first + 2 + f], v[f]) && numbers;
        if (!numbers || (kind != "q" && kind != "a")) continue;
        const CometElements el{kind == "a", v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
        const CometPosition p = cometPosition(el, s.time.jdUT, s.earthHelio);
        if (!p.computed) continue;
        s.cometRa[k] = p.ra;
        s.cometDec[k] = p.dec;
        s.cometSunDistance[k] = p.sunDistance;
        s.cometEarthDistance[k] = p.earthDistance;
        s.cometMagnitude[k] = p.magnitude;
        s.cometComputed[k] = true;
    }
    // Only complete records count; the comet list, the comet key and the
    // drawing never look past cometCount (at most ten).
    s.cometCount = count;
    for (int i = count + 1; i <= MAX_COMETS; ++i) s.cometComputed[size_t(i)] = false;
}

MinorBodyView minorBodyView(const AppState& s, int32_t index) {
    if (index < 0 || size_t(index) >= s.minorBodies.bodies.size()) return {};
    return minorBodyView(s.minorBodies.bodies[size_t(index)], s.time.jdUT + double(s.clock.deltaT), s.earthHelio);
}

double moonFromShadowAxis(const AppState& s) {
    return moonFromShadowAxis(s.time, s.site, s.bodyRa[0], s.bodyDec[0], s.moonRa, s.moonDec, s.moonParallaxDeg,
                              s.moonParallax);
}

void computeSunEvents(AppState& s) {
    const SunRiseSet e = sunRiseSet(s.time, s.site, s.bodyRa[0], s.bodyDec[0]);
    s.sunriseHours = e.riseHours;
    s.sunsetHours = e.setHours;
}

namespace {

// J2000 geocentric unit vector of a slowly moving body from the frame's
// tables (computePlanets / computeComets just run).
bool tablePlace(const AppState& s, const EventTarget& t, std::array<double, 3>& v) {
    float ra = t.ra, dec = t.dec;
    if (t.body == EventBody::Sun || t.body == EventBody::Planet) {
        const size_t k = t.body == EventBody::Sun ? 0 : size_t(t.index);
        if (k >= s.bodyRa.size() || !s.bodyComputed[k]) return false;
        ra = s.bodyRa[k];
        dec = s.bodyDec[k];
    } else if (t.body == EventBody::Comet) {
        const size_t k = size_t(t.index);
        if (k >= s.cometRa.size() || !s.cometComputed[k]) return false;
        ra = s.cometRa[k];
        dec = s.cometDec[k];
    } else if (t.body == EventBody::MinorBody) {
        const MinorBodyView m = minorBodyView(s, t.index);
        if (!m.computed) return false;
        ra = m.ra;
        dec = m.dec;
    }
    v = {std::cos(double(dec)) * std::cos(double(ra)), std::cos(double(dec)) * std::sin(double(ra)),
         std::sin(double(dec))};
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// The working instant `hours` civil hours after 0h of the given date.
void setWorkingHours(AppState& s, int32_t year, int32_t month, int32_t day, double hours) {
    const long seconds = std::lround(hours * 3600.0);
    setWorkingTime(s.clock, year, month, day, 0, 0, int32_t(seconds));
    computeTime(s);
}

SkySample sampleOf(const AppState& s, double raDate, double decDate) {
    return skySampleOf(s.time, s.site, raDate, decDate);
}

}  // namespace

SkyEvents findBodyEvents(AppState& s, const EventTarget& target, double startHours, double spanHours) {
    SkyClock& c = s.clock;
    const int32_t year = c.working.year, month = c.working.month, day = c.working.day;
    const int32_t hour = c.working.hour, minute = c.working.minute, second = c.working.second;
    SkyEvents out;

    if (target.body == EventBody::Moon) {
        out = findSkyEvents(
            [&](double t) {
                setWorkingHours(s, year, month, day, startHours + t);
                computeMoon(s);
                double ra = s.moonRa, dec = s.moonDec;
                precessToDate(s.time.precessionToDate, ra, dec);
                return sampleOf(s, ra, dec);
            },
            spanHours, eventHorizonDeg(target.body));
    } else {
        // The slow bodies' places at the start, middle and end of the span,
        // between them a quadratic through the three: within arcseconds for
        // Mercury over a day, far below a second of time.
        std::array<std::array<double, 3>, 3> v{};
        bool placed = true;
        const bool moving = target.body != EventBody::Fixed;
        for (int k = 0; k < 3 && placed; ++k) {
            if (moving) {
                setWorkingHours(s, year, month, day, startHours + spanHours * k / 2.0);
                computePlanets(s);
                if (target.body == EventBody::Comet) computeComets(s);
            }
            placed = tablePlace(s, target, v[size_t(k)]);
        }
        if (placed) {
            setWorkingHours(s, year, month, day, startHours + spanHours / 2);
            const Matrix3 toDate = s.time.precessionToDate;
            out = findSkyEvents(
                [&](double t) {
                    setWorkingHours(s, year, month, day, startHours + t);
                    // Lagrange weights of the nodes 0, 1/2 and 1 of the span.
                    const double u = spanHours > 0 ? t / spanHours : 0;
                    const double w0 = 2 * (u - 0.5) * (u - 1), w1 = -4 * u * (u - 1), w2 = 2 * u * (u - 0.5);
                    double p[3];
                    for (size_t i = 0; i < 3; ++i) p[i] = w0 * v[0][i] + w1 * v[1][i] + w2 * v[2][i];
                    double ra = std::atan2(p[1], p[0]), dec = std::atan2(p[2], std::hypot(p[0], p[1]));
                    precessToDate(toDate, ra, dec);
                    return sampleOf(s, ra, dec);
                },
                spanHours, eventHorizonDeg(target.body));
        }
    }
    for (auto* list : {&out.rises, &out.transits, &out.sets})
        for (double& t : *list) t += startHours;

    // Back to the instant on entry, with the places the samples moved.
    setWorkingTime(c, year, month, day, hour, minute, second);
    computeTime(s);
    if (target.body == EventBody::Moon) computeMoon(s);
    if (target.body == EventBody::Sun || target.body == EventBody::Planet || target.body == EventBody::Comet ||
        target.body == EventBody::MinorBody) {
        computePlanets(s);
        if (target.body == EventBody::Comet) computeComets(s);
    }
    return out;
}

void scanMoonEvents(AppState& s) {
    // Every crossing of the clock's civil day, from its first second to its
    // last, followed at ten-minute samples with the turning points refined:
    // a Moon that only just clears the horizon, or crosses in the first
    // minutes of the day, is found, and a day without a crossing has none.
    EventTarget moon;
    moon.body = EventBody::Moon;
    const SkyEvents e = findBodyEvents(s, moon, 0.0, 24.0);
    s.moonSignChanges = int32_t(e.rises.size() + e.sets.size());
    // The first event of each kind, to the nearest minute of the day.
    auto put = [](const std::vector<double>& times, float& hourOut, float& minuteOut) {
        hourOut = 24.0f;
        minuteOut = 0.0f;
        if (times.empty()) return;
        const int32_t minutes = std::min(int32_t(std::lround(times.front() * 60.0)), 24 * 60 - 1);
        hourOut = float(minutes / 60);
        minuteOut = float(minutes % 60);
    };
    put(e.rises, s.moonRiseHour, s.moonRiseMinute);
    put(e.sets, s.moonSetHour, s.moonSetMinute);
}

namespace {

TablesData::ScanInputs scanInputs(const AppState& s) {
    const SkyClock& c = s.clock;
    TablesData::ScanInputs in;
    in.date = {c.working.day, c.working.month, c.working.year, 0, 0, 0};
    in.shownDay = c.shown.day;
    in.shownMonth = c.shown.month;
    in.shownYear = c.shown.year;
    in.morning = c.working.hour < 12;  // before noon the scan begins the day before
    in.latitude = s.site.latitude;
    in.longitudeHours = s.site.longitudeHours;
    in.siteHeight = s.site.siteHeight;
    in.deltaT = c.deltaT;
    in.zoneOffset = s.site.zoneOffset;
    return in;
}

}  // namespace

void computeTablesData(AppState& s) {
    SkyClock& c = s.clock;
    TablesData& t = s.tables;

    // Moon's altitude and age at the frame's instant. The Sun's longitude
    // is taken here as well: the body layer refreshes it only when it draws
    // the Sun, and the age must not depend on that layer being shown.
    s.sunLongitude = equatorialToEcliptic(0, s.bodyRa[0], s.bodyDec[0], s.time.obliquityOfDate);
    float moonAzimuth = 0, moonAltitude = 0;
    equatorialToHorizontal(s.time, s.site, s.moonRa, s.moonDec, moonAzimuth, moonAltitude);
    t.moonAltitudeDeg = moonAltitude * RAD_TO_DEG_F;
    computeMoonAge(s);

    // Rising and setting. The Sun's follow its place at the frame's instant;
    // the Moon's scan (a few hundred Moon positions) depends only on the
    // day, the half of it and the site, and is kept while they stay.
    computeSunEvents(s);
    const TablesData::ScanInputs inputs = scanInputs(s);
    if (!t.scanDone || !(t.scanned == inputs)) {
        const int32_t hour = c.working.hour, minute = c.working.minute, second = c.working.second;
        scanMoonEvents(s);
        // Back to the frame's instant. The scan moves only the time scales
        // and the Moon; the body table still holds the frame's planets, so
        // planet.dat is not read a second time for the same numbers.
        setWorkingTime(c, c.shown.year, c.shown.month, c.shown.day, hour, minute, second);
        computeTime(s);
        computeMoon(s);
        t.scanned = inputs;
        t.scanDone = true;
    }
    // The librations are shown with the photograph and map pictures; the
    // Moon on the sky refreshes them only when it is drawn, so they are
    // taken afresh for the instant shown.
    if (s.flags.moonPictureMode != MoonPicture::Outline) computeMoonLibration(s);
}

void computeMinorBodies(AppState& s) {
    placeMinorBodies(s.minorBodies, s.time.jdUT, double(s.clock.deltaT), s.earthHelio,
                     s.picked.kind == PickKind::MinorBody ? s.picked.index : -1);
}

void computeRadiants(AppState& s) {
    const float sunLongitudeRad =
        equatorialToEcliptic(0, s.bodyRa[0], s.bodyDec[0], s.time.obliquityOfDate);
    const float sunLongitudeDeg = sunLongitudeRad * RAD_TO_DEG_F;
    const int32_t n1 = s.showerGroupCounts[0], n2 = s.showerGroupCounts[1];
    const int32_t total = showerTotal(s);
    const int32_t day = s.time.dayOfYear;
    s.activeRadiantCount = 0;
    for (int32_t i = 1; i <= total; ++i) {
        if (i == n1 + n2) continue;  // the separator line
        ShowerRecord& rec = s.showerRecords[size_t(i)];
        const int32_t group = i <= n1 ? 1 : (i <= n1 + n2 ? 2 : 3);
        const float perDegree =
            1.015f - 0.035f * float(std::cos(PI_10 * double(rec.maxDay) / 182.5));
        const bool acrossNewYear = rec.beginDay > rec.endDay;
        const bool active = acrossNewYear ? (day >= rec.beginDay || day <= rec.endDay)
                                          : (day >= rec.beginDay && day <= rec.endDay);
        if (!active) continue;
        // The list holds twelve; further active showers are left out rather
        // than written past its end.
        if (s.activeRadiantCount >= 12) continue;
        ActiveRadiant& entry = s.activeRadiants[size_t(++s.activeRadiantCount)];
        entry = ActiveRadiant{group, i, 0, 0, 0};

        float ra = 0, dec = 0;
        if (!acrossNewYear) {
            float dl = sunLongitudeDeg - rec.maxSolarLongitude;
            if (dl > 180) dl -= 360;
            if (dl < -180) dl += 360;
            const float t = perDegree * dl;
            if (rec.code == "PER" && t > 0) rec.driftRa = 1.2f;
            if (rec.code == "PER" && t < 0) rec.driftRa = 1.46f;
            if (rec.code == "STA" && t < 0) rec.driftRa = 0.68f;
            ra = rec.ra + t * rec.driftRa;
            dec = rec.dec + t * rec.driftDec;
        } else {
            const float dl = sunLongitudeDeg - rec.maxSolarLongitude;
            ra = rec.ra + dl * rec.driftRa * perDegree;
            dec = rec.dec + dl * rec.driftDec * perDegree;
        }
        entry.ra = ra;
        entry.dec = dec;
        int32_t colourIndex = int32_t(std::nearbyint(rec.colourIndex));
        if (colourIndex < 0 || colourIndex > 9) colourIndex = 9;
        if (i == s.selectedShower) {
            colourIndex = 0;
            s.selectedRadiantSlot = s.activeRadiantCount;
        }
        if (group == 3) colourIndex = 8;
        entry.colourIndex = colourIndex;
    }
    bool listed = false;
    for (int32_t k = 1; k <= s.activeRadiantCount; ++k)
        if (s.activeRadiants[size_t(k)].shower == s.selectedShower) listed = true;
    if (!listed) s.selectedShower = 0;
}
