// What daylight leaves visible, and the colours of the stars.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "astro/magnitudes.h"
#include "render/render.h"

namespace {

// Faintest magnitude seen by the naked eye for each state of the Sun
// (brighter than the value: visible). Astronomical night keeps the view's
// own limits.
constexpr float DAYLIGHT_LIMIT = -1.0f;
constexpr float CIVIL_TWILIGHT_LIMIT = 1.5f;
constexpr float NAUTICAL_TWILIGHT_LIMIT = 3.5f;
constexpr float ASTRONOMICAL_TWILIGHT_LIMIT = 5.5f;
// Under the deep blue sky of a total solar eclipse the bright stars and the
// planets come out.
constexpr float TOTALITY_LIMIT = 2.0f;

// B-V colour codes of kat1bv.dat and kat2bv.dat.
constexpr float BV_CODE_PER_MAG = 50.0f;
constexpr float BV_CODE_OFFSET = 0.5f;
constexpr float BV_SUN = 0.65f;
// Share of the black body's colour kept (the rest is white): stars look
// tinted, not painted.
constexpr float COLOUR_STRENGTH = 0.8f;

// Black-body temperature of a star of colour index bv (Ballesteros 2012,
// EPL 97, 34008), kelvin.
float temperatureOf(float bv) {
    return 4600.0f * (1.0f / (0.92f * bv + 1.7f) + 1.0f / (0.92f * bv + 0.62f));
}

// Linear sRGB of a black body of temperature t (kelvin, 1667..25000): the
// chromaticity of the Planck locus by the cubic fits of Kim et al. (2002,
// US patent 7,024,034), turned into RGB at unit luminance.
std::array<float, 3> blackBodyRgb(float t) {
    t = std::clamp(t, 1667.0f, 25000.0f);
    const double k = 1000.0 / t;
    const double x = t <= 4000.0f ? ((-0.2661239 * k - 0.2343589) * k + 0.8776956) * k + 0.179910
                                  : ((-3.0258469 * k + 2.1070379) * k + 0.2226347) * k + 0.240390;
    double y;
    if (t <= 2222.0f)
        y = ((-1.1063814 * x - 1.34811020) * x + 2.18555832) * x - 0.20219683;
    else if (t <= 4000.0f)
        y = ((-0.9549476 * x - 1.37418593) * x + 2.09137015) * x - 0.16748867;
    else
        y = ((3.0817580 * x - 5.87338670) * x + 3.75112997) * x - 0.37001483;
    const double X = x / y, Y = 1.0, Z = (1.0 - x - y) / y;
    // CIE XYZ to linear sRGB (D65).
    return {float(3.2406 * X - 1.5372 * Y - 0.4986 * Z), float(-0.9689 * X + 1.8758 * Y + 0.0415 * Z),
            float(0.0557 * X - 0.2040 * Y + 1.0570 * Z)};
}

int32_t encodeChannel(float linear) {
    linear = std::clamp(linear, 0.0f, 1.0f);
    const float v = linear <= 0.0031308f ? 12.92f * linear : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
    return int32_t(std::lround(v * 255.0f));
}

std::array<Colour, 256> makeColourTable() {
    std::array<Colour, 256> table{};
    const std::array<float, 3> sun = blackBodyRgb(temperatureOf(BV_SUN));
    for (int32_t code = 0; code < 256; ++code) {
        if (code == STAR_NO_COLOUR) {
            table[size_t(code)] = 0xFFFFFF;
            continue;
        }
        const float bv = std::clamp(float(code) / BV_CODE_PER_MAG - BV_CODE_OFFSET, -0.4f, 2.0f);
        std::array<float, 3> c = blackBodyRgb(temperatureOf(bv));
        // Relative to the Sun, so that a Sun-like star is white, and scaled
        // so that the strongest channel is full.
        float top = 0;
        for (size_t i = 0; i < 3; ++i) {
            c[i] = std::max(0.0f, c[i] / sun[i]);
            top = std::max(top, c[i]);
        }
        int32_t channel[3];
        for (size_t i = 0; i < 3; ++i) {
            const float tinted = 1.0f - COLOUR_STRENGTH * (1.0f - c[i] / top);
            channel[i] = encodeChannel(tinted);
        }
        table[size_t(code)] = rgb(channel[0], channel[1], channel[2]);
    }
    return table;
}

}  // namespace

bool daylightLimitInForce(const SkyState& s) {
    return s.flags.daylightLimit && s.flags.colourScheme == ColourSetting::Natural;
}

float skyLightAltitudeDeg(const SkyState& s) { return sunlitSkyAltitudeDeg(s.sunAltitudeDeg, s.sunVisibleFraction); }

float daylightMagnitudeLimit(const SkyState& s) {
    constexpr float NONE = std::numeric_limits<float>::infinity();
    if (!daylightLimitInForce(s)) return NONE;
    float limit = NONE;
    switch (twilightState(s.sunAltitudeDeg)) {
        case DAYLIGHT: limit = DAYLIGHT_LIMIT; break;
        case CIVIL_TWILIGHT: limit = CIVIL_TWILIGHT_LIMIT; break;
        case NAUTICAL_TWILIGHT: limit = NAUTICAL_TWILIGHT_LIMIT; break;
        case ASTRONOMICAL_TWILIGHT: limit = ASTRONOMICAL_TWILIGHT_LIMIT; break;
        default: return NONE;
    }
    // A solar eclipse lets fainter stars through as the Sun's disc is covered.
    const float dark = float(solarEclipseDarkness(s.sunVisibleFraction));
    return std::max(limit, DAYLIGHT_LIMIT + (TOTALITY_LIMIT - DAYLIGHT_LIMIT) * dark);
}

bool milkyWayInDaylight(const SkyState& s) {
    return !daylightLimitInForce(s) || twilightState(s.sunAltitudeDeg) == ASTRONOMICAL_NIGHT;
}

bool planetVisibleInDaylight(const SkyState& s, int32_t body) {
    if (body < 1 || body > 7) return true;
    return bodyMagnitude(s, body) < daylightMagnitudeLimit(s);
}

float bodyMagnitude(const SkyState& s, int32_t body) {
    if (body < 0 || body > 7 || !s.bodyComputed[size_t(body)]) return NO_MAGNITUDE;
    const double ra = s.bodyRa[size_t(body)], dec = s.bodyDec[size_t(body)];
    const double delta = s.bodyEarthDistance[size_t(body)];
    const std::array<double, 3> geo{delta * std::cos(dec) * std::cos(ra), delta * std::cos(dec) * std::sin(ra),
                                    delta * std::sin(dec)};
    const std::array<double, 3> helio{geo[0] + s.earthHelio[0], geo[1] + s.earthHelio[1], geo[2] + s.earthHelio[2]};
    const BodyBrightness b = bodyBrightness(body, helio, geo, s.time.centuriesTT);
    return b.status == MagnitudeStatus::Ok ? float(b.magnitude) : NO_MAGNITUDE;
}

Colour starColourOfCode(uint8_t code) {
    static const std::array<Colour, 256> table = makeColourTable();
    return table[code];
}
