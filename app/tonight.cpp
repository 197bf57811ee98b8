// Tonight (key J, "Dnes v noci" in "Rozne"): what is worth looking at in the
// night after the clock's date at the site: the Moon, the planets, the
// comets and the Messier and bright NGC objects that get at least 15 degrees
// high while the sky is dark, with their rising, culmination and setting and
// the best time to look, sorted by that time. Worked out in the update step
// when the date or the site changes; a click on a row finds the object.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/find.h"
#include "astro/astro.h"
#include "astro/constants.h"
#include "textui/textui.h"

namespace {

constexpr int32_t STEP_MINUTES = 10;
constexpr int32_t SAMPLES = 24 * 60 / STEP_MINUTES + 1;  // noon to noon
constexpr float START_HOURS = 12.0f;                      // the evening's noon
constexpr float LOWEST_BEST_DEG = 15.0f;
// Darkness: the Sun this far below the horizon; where it never gets so low
// (summer nights far north), the darkest twilight the night has.
constexpr float DARK_SUN_DEG[] = {-18.0f, -12.0f, -6.0f};
// Rising and setting: the centre at this altitude (standard refraction; for
// the Moon, whose place is topocentric, its upper limb).
constexpr float HORIZON_DEG = -0.5667f;
constexpr float MOON_HORIZON_DEG = -0.8333f;
// The best time trades altitude against the Moon's glow: a full Moon high
// up costs this many degrees.
constexpr float MOON_GLOW_DEG = 30.0f;
constexpr float NGC_MAGNITUDE_LIMIT = 8.0f;
const char* const kEnglishPlanets[] = {"", "mercury", "venus", "mars", "jupiter", "saturn", "uranus", "neptune"};

// The panel's place: text rows and columns.
constexpr int32_t PANEL_ROW = 8;  // below the pointer and position readouts
constexpr int32_t PANEL_COLUMNS = 66;
constexpr Colour PANEL_TITLE = rgb(250, 120, 20);
constexpr Colour PANEL_HEAD = rgb(120, 120, 120);
constexpr Colour PANEL_TEXT = rgb(200, 200, 200);

struct Sample {
    float lst = 0;
    float sunAltitudeDeg = 0;
    float moonRa = 0, moonDec = 0, moonAltitudeDeg = 0;
    std::array<float, 8> planetRa{}, planetDec{};
    std::array<float, 11> cometRa{}, cometDec{};
};

TonightInputs inputsOf(const AppState& s) {
    return {s.clock.shown.day, s.clock.shown.month, s.clock.shown.year, s.site.latitude, s.site.longitudeHours,
            s.site.zoneOffset, s.names.deepSky.size(), s.cometCount};
}

// The instant START_HOURS + k steps on the evening's date, as working time.
void setSampleTime(AppState& s, int32_t k) {
    const ClockDateTime& d = s.clock.shown;
    const int64_t minutes = int64_t(START_HOURS) * 60 + int64_t(k) * STEP_MINUTES;
    const CivilDate date = civilFromDays(daysFromCivil(d.year, d.month, d.day) + minutes / (24 * 60));
    const int32_t m = int32_t(minutes % (24 * 60));
    setWorkingTime(s.clock, int32_t(date.year), date.month, date.day, m / 60, m % 60, 0);
    computeTime(s);
}

float hoursOf(int32_t k, float fraction = 0) { return START_HOURS + (float(k) + fraction) * STEP_MINUTES / 60.0f; }

float altitudeDeg(const HorizonFrame& f, float ra, float dec) {
    float azimuth = 0, altitude = 0;
    toHorizontal(f, ra, dec, azimuth, altitude);
    return altitude * RAD_TO_DEG_F;
}

// Altitude in degrees and hour angle in radians (-pi..pi, west positive),
// the hour angle from the horizontal place (azimuth from the south).
void placeAt(const HorizonFrame& f, float latitude, float ra, float dec, float& altitude, float& hourAngle) {
    float azimuth = 0, h = 0;
    toHorizontal(f, ra, dec, azimuth, h);
    altitude = h * RAD_TO_DEG_F;
    hourAngle = std::atan2(std::sin(azimuth),
                           std::cos(azimuth) * std::sin(latitude) + std::tan(h) * std::cos(latitude));
}

// Times of one object from its altitudes at the samples (and its places).
TonightEntry timesOf(const std::vector<float>& alt, const std::vector<float>& hourAngle, float horizon,
                     const std::vector<bool>& dark, const std::vector<float>& glow) {
    TonightEntry e;
    e.riseHours = e.setHours = e.transitHours = e.bestHours = NAN;
    for (int32_t k = 0; k + 1 < SAMPLES; ++k) {
        const float a = alt[size_t(k)] - horizon, b = alt[size_t(k + 1)] - horizon;
        if ((a < 0) == (b < 0)) continue;
        const float t = hoursOf(k, a / (a - b));
        if (b >= 0 && std::isnan(e.riseHours)) e.riseHours = t;
        if (b < 0 && std::isnan(e.setHours)) e.setHours = t;
    }
    // Culmination: the hour angle passing 0 from east to west, and the
    // altitude then on the parabola through the three nearest samples.
    for (int32_t k = 0; k + 1 < SAMPLES; ++k) {
        const float a = hourAngle[size_t(k)], b = hourAngle[size_t(k + 1)];
        if (!(a < 0 && b >= 0 && b - a < 1.0f)) continue;
        const float f = a / (a - b);
        e.transitHours = hoursOf(k, f);
        const int32_t m = std::clamp(f < 0.5f ? k : k + 1, 1, SAMPLES - 2);
        const float x = float(k - m) + f;  // from the middle sample, in steps
        const float y0 = alt[size_t(m - 1)], y1 = alt[size_t(m)], y2 = alt[size_t(m + 1)];
        e.transitAltitudeDeg = y1 + 0.5f * x * (y2 - y0) + 0.5f * x * x * (y0 - 2 * y1 + y2);
        break;
    }
    // Best: high while dark, the Moon's glow counted against it.
    float bestScore = -1e9f;
    for (int32_t k = 0; k < SAMPLES; ++k) {
        if (!dark[size_t(k)] || alt[size_t(k)] < LOWEST_BEST_DEG) continue;
        const float score = alt[size_t(k)] - glow[size_t(k)];
        if (score > bestScore) {
            bestScore = score;
            e.bestHours = hoursOf(k);
            e.bestAltitudeDeg = alt[size_t(k)];
        }
    }
    return e;
}

std::string clockText(float hours) {
    if (std::isnan(hours)) return "  -  ";
    int32_t minutes = int32_t(std::lround(hours * 60.0f)) % (24 * 60);
    if (minutes < 0) minutes += 24 * 60;
    char b[8];
    std::snprintf(b, sizeof b, "%02d:%02d", int(minutes / 60), int(minutes % 60));
    return b;
}

std::string degreesText(float d) {
    if (std::isnan(d)) return "   ";
    char b[8];
    std::snprintf(b, sizeof b, "%3d", int(std::lround(d)));
    return b;
}

// On the interface's screen: the raster's own grid is the whole screen's
// while input is handled, which at a scale above 1 lies beyond the pointer.
int32_t panelColumn(const AppState& s) { return std::max(1, uiWidth(s) / 8 - PANEL_COLUMNS); }
int32_t panelRows(const AppState& s) { return std::max(0, uiHeight(s) / 14 - PANEL_ROW - 4); }

}  // namespace

void computeTonight(AppState& s) {
    TonightList& t = s.tonight;
    if (s.cometCount == 0) computeComets(s);  // the comets' names and count
    const TonightInputs inputs = inputsOf(s);
    if (t.made && t.madeFor == inputs) return;
    t.made = true;
    t.madeFor = inputs;
    t.entries.clear();
    t.firstShown = 0;

    // The sky at every sample: the Sun, the Moon, the planets and comets.
    std::vector<Sample> samples(SAMPLES);
    for (int32_t k = 0; k < SAMPLES; ++k) {
        setSampleTime(s, k);
        computePlanets(s);
        if (s.cometCount > 0) computeComets(s);
        computeMoon(s);
        computeSunAltitude(s);
        Sample& x = samples[size_t(k)];
        x.lst = s.time.localSiderealTime;
        x.sunAltitudeDeg = s.sunAltitudeDeg;
        x.moonRa = s.moonRa;
        x.moonDec = s.moonDec;
        x.planetRa = s.bodyRa;
        x.planetDec = s.bodyDec;
        x.cometRa = s.cometRa;
        x.cometDec = s.cometDec;
        if (k == SAMPLES / 2) {
            // The Moon's lit fraction at midnight, from its elongation.
            const double e = std::acos(std::clamp(std::sin(double(s.moonGeoDec)) * std::sin(double(s.bodyDec[0])) +
                                                      std::cos(double(s.moonGeoDec)) * std::cos(double(s.bodyDec[0])) *
                                                          std::cos(double(s.moonGeoRa - s.bodyRa[0])),
                                                  -1.0, 1.0));
            t.moonIllumination = float((1 - std::cos(e)) / 2);
        }
    }
    const Matrix3 precession = s.time.precessionToDate;
    std::vector<HorizonFrame> frames;
    frames.reserve(SAMPLES);
    for (const Sample& x : samples) frames.push_back(makeHorizonFrame(precession, s.site.latitude, x.lst));

    // Darkness and the Moon's glow at each sample.
    std::vector<bool> dark(SAMPLES, false);
    for (float limit : DARK_SUN_DEG) {
        bool any = false;
        for (int32_t k = 0; k < SAMPLES; ++k) {
            const bool isDark = samples[size_t(k)].sunAltitudeDeg < limit;
            dark[size_t(k)] = isDark;
            any = any || isDark;
        }
        if (any) break;
    }
    t.duskHours = t.dawnHours = NAN;
    for (int32_t k = 0; k < SAMPLES; ++k)
        if (dark[size_t(k)]) {
            if (std::isnan(t.duskHours)) t.duskHours = hoursOf(k);
            t.dawnHours = hoursOf(k);
        }
    std::vector<float> glow(SAMPLES, 0.0f), moonAlt(SAMPLES, 0.0f);
    for (int32_t k = 0; k < SAMPLES; ++k) {
        Sample& x = samples[size_t(k)];
        moonAlt[size_t(k)] = altitudeDeg(frames[size_t(k)], x.moonRa, x.moonDec);
        glow[size_t(k)] = MOON_GLOW_DEG * t.moonIllumination * std::max(0.0f, std::sin(moonAlt[size_t(k)] * DEG_TO_RAD_F));
    }
    const std::vector<float> noGlow(SAMPLES, 0.0f);

    auto offer = [&](TonightEntry e, const std::string& name, const std::string& findName, float raDeg, float decDeg,
                     float magnitude) {
        if (std::isnan(e.bestHours)) return;
        e.name = name;
        e.findName = findName;
        e.raDeg = raDeg;
        e.decDeg = decDeg;
        e.magnitude = magnitude;
        t.entries.push_back(std::move(e));
    };
    std::vector<float> alt(SAMPLES), hourAngle(SAMPLES);
    const float latitude = s.site.latitude;
    auto moving = [&](auto place, float horizon, const std::vector<float>& glowOf) {
        for (int32_t k = 0; k < SAMPLES; ++k) {
            float ra = 0, dec = 0;
            place(samples[size_t(k)], ra, dec);
            placeAt(frames[size_t(k)], latitude, ra, dec, alt[size_t(k)], hourAngle[size_t(k)]);
        }
        return timesOf(alt, hourAngle, horizon, dark, glowOf);
    };

    // The Moon, with its phase.
    {
        TonightEntry e = moving([](const Sample& x, float& ra, float& dec) { ra = x.moonRa, dec = x.moonDec; },
                                MOON_HORIZON_DEG, noGlow);
        char name[40];
        std::snprintf(name, sizeof name, "%s %d%%", s.objectNames[4].c_str(), int(std::lround(100 * t.moonIllumination)));
        const Sample& mid = samples[SAMPLES / 2];
        offer(e, name, "moon", mid.moonRa * RAD_TO_DEG_F, mid.moonDec * RAD_TO_DEG_F, -12.0f);
    }
    // The planets.
    for (int32_t b = Body::Mercury; b <= Body::Neptune; ++b) {
        if (!s.bodyComputed[size_t(b)]) continue;
        TonightEntry e = moving(
            [b](const Sample& x, float& ra, float& dec) { ra = x.planetRa[size_t(b)], dec = x.planetDec[size_t(b)]; },
            HORIZON_DEG, glow);
        const Sample& mid = samples[SAMPLES / 2];
        offer(e, s.objectNames[size_t(b + 4)], kEnglishPlanets[b], mid.planetRa[size_t(b)] * RAD_TO_DEG_F,
              mid.planetDec[size_t(b)] * RAD_TO_DEG_F, NAN);
    }
    // The comets of komety.dat.
    for (int32_t c = 1; c <= s.cometCount && c <= 10; ++c) {
        if (!s.cometComputed[size_t(c)] || s.cometName[size_t(c)].empty()) continue;
        TonightEntry e = moving(
            [c](const Sample& x, float& ra, float& dec) { ra = x.cometRa[size_t(c)], dec = x.cometDec[size_t(c)]; },
            HORIZON_DEG, glow);
        const Sample& mid = samples[SAMPLES / 2];
        offer(e, s.cometName[size_t(c)], s.cometName[size_t(c)], mid.cometRa[size_t(c)] * RAD_TO_DEG_F,
              mid.cometDec[size_t(c)] * RAD_TO_DEG_F, s.cometMagnitude[size_t(c)]);
    }
    // The Messier objects and the bright NGC ones.
    for (const DeepSkyName& d : s.names.deepSky) {
        if (d.messier.empty() && (d.ngc.empty() || !d.hasMagnitude || !(d.magnitude <= NGC_MAGNITUDE_LIMIT))) continue;
        const float ra = d.raDeg * DEG_TO_RAD_F, dec = d.decDeg * DEG_TO_RAD_F;
        for (int32_t k = 0; k < SAMPLES; ++k)
            placeAt(frames[size_t(k)], latitude, ra, dec, alt[size_t(k)], hourAngle[size_t(k)]);
        const std::string id = d.messier.empty() ? d.ngc : d.messier;
        const std::string& common = d.slovakName.empty() ? d.name : d.slovakName;
        offer(timesOf(alt, hourAngle, HORIZON_DEG, dark, glow), common.empty() ? id : id + " " + common, id, d.raDeg, d.decDeg,
              d.magnitude);
    }
    std::stable_sort(t.entries.begin(), t.entries.end(),
                     [](const TonightEntry& a, const TonightEntry& b) { return a.bestHours < b.bestHours; });
    // Back to the frame's instant for the rest of the update.
    setWorkingTime(s.clock, s.clock.shown.year, s.clock.shown.month, s.clock.shown.day, s.clock.shown.hour,
                   s.clock.shown.minute, s.clock.shown.second);
    computeTime(s);
}

void toggleTonight(AppState& s) {
    s.tonight.shown = !s.tonight.shown;
    if (s.tonight.shown) s.passList.shown = false;  // they share the place
}

void drawTonightPanel(const AppState& s, Raster& r) {
    if (!s.tonight.shown) return;
    const TonightList& t = s.tonight;
    const int32_t w = uiWidth(s), h = uiHeight(s);
    const int32_t column = panelColumn(s), rows = panelRows(s);
    const int32_t shown = std::min<int32_t>(rows, int32_t(t.entries.size()) - t.firstShown);
    const int32_t last = PANEL_ROW + 2 + std::max(shown, 1);
    fillBox(r, {-w / 2 + 8 * (column - 1) - 4, h / 2 - 14 * (PANEL_ROW - 1) + 2},
            {w / 2 - 1, h / 2 - 14 * (last + 1) - 2}, 0);
    auto marked = [&](const std::string& text, int32_t row, int32_t col, Colour c) {
        setTextColours(r, c, 0);
        drawMarkedText(r, text, row, col, w, h, int32_t(c >> 16 & 255), int32_t(c >> 8 & 255), int32_t(c & 255));
    };
    char head[96];
    std::snprintf(head, sizeof head, "Dnes v noci  %d.%d.%d   tma %s - %s", t.madeFor.day, t.madeFor.month,
                  t.madeFor.year, clockText(t.duskHours).c_str(), clockText(t.dawnHours).c_str());
    setTextColours(r, PANEL_TITLE, 0);
    printAt(r, PANEL_ROW, column, head);  // the date's full stops are no accent marks
    marked("objekt                  v,ychod kulmin,acia  z,apad  najlep.sie", PANEL_ROW + 1, column, PANEL_HEAD);
    setTextColours(r, PANEL_TEXT, 0);
    if (t.entries.empty()) marked("ni.c nevyst,upi za tmy nad 15 stup.nov", PANEL_ROW + 2, column, PANEL_TEXT);
    for (int32_t i = 0; i < shown; ++i) {
        const TonightEntry& e = t.entries[size_t(t.firstShown + i)];
        const int32_t row = PANEL_ROW + 2 + i;
        std::string name = e.name;
        marked(name, row, column, PANEL_TEXT);
        // Names are marked texts: the times start at a fixed column.
        setTextColours(r, PANEL_TEXT, 0);
        printAt(r, row, column + 23, " " + clockText(e.riseHours) + "  " + clockText(e.transitHours) +
                                         degreesText(e.transitAltitudeDeg) + "  " + clockText(e.setHours) + "  " +
                                         clockText(e.bestHours) + degreesText(e.bestAltitudeDeg));
    }
    if (t.firstShown + shown < int32_t(t.entries.size()) || t.firstShown > 0)
        marked(t.firstShown + shown < int32_t(t.entries.size()) ? "  > .d,al.sie" : "  > od za.ciatku", last + 1,
               column, PANEL_HEAD);
}

bool pointerOnTonightPanel(const AppState& s) {
    const TonightList& t = s.tonight;
    if (!t.shown || s.pointerCol < panelColumn(s)) return false;
    const int32_t shown = std::min<int32_t>(panelRows(s), int32_t(t.entries.size()) - t.firstShown);
    const bool more = t.firstShown + shown < int32_t(t.entries.size()) || t.firstShown > 0;
    const int32_t last = PANEL_ROW + 2 + std::max(shown, 1) + (more ? 1 : 0);
    return s.pointerRow >= PANEL_ROW && s.pointerRow <= last;
}

bool tonightClick(AppState& s) {
    TonightList& t = s.tonight;
    if (!t.shown || s.mouseButtons != 1 || s.pointerCol < panelColumn(s)) return false;
    const int32_t rows = panelRows(s);
    const int32_t shown = std::min<int32_t>(rows, int32_t(t.entries.size()) - t.firstShown);
    const int32_t row = s.pointerRow;
    if (row == PANEL_ROW + 2 + std::max(shown, 1) + 1 && (t.firstShown + shown < int32_t(t.entries.size()) || t.firstShown > 0)) {
        t.firstShown = t.firstShown + shown < int32_t(t.entries.size()) ? t.firstShown + shown : 0;
        pauseMs(s.platform, s.raster, 100);
        return true;
    }
    if (row < PANEL_ROW || row > PANEL_ROW + 2 + std::max(shown, 1)) return false;
    const int32_t i = row - PANEL_ROW - 2;
    if (i >= 0 && i < shown) showObjectByName(s, t.entries[size_t(t.firstShown + i)].findName);
    pauseMs(s.platform, s.raster, 100);
    return true;
}
