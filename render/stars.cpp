// The star layer: the zones near the view read from the star files, each
// only as far as its stars are brighter than the current limit, drawn as
// dots and discs by magnitude.
#include <cmath>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/starfiles.h"
#include "render/catalog_layers.h"
#include "render/render.h"

namespace {

constexpr Colour DISC_UNDERLAY = 0x010000;

struct StarStyle {
    SkyProjector projector;
    Colour colour = 0xFFFFFF;
    float magLimit = 6.5f;
    float cutoff = 6.5f;     // stars not brighter than this end a zone (the
                             // limit, or less where daylight hides them)
    bool brighten = false;   // white chart: stars look a magnitude brighter
    bool wholeSky = false;   // smaller discs in the whole-sky disc
};

void drawStar(Raster& r, const StarStyle& style, Colour colour, float ra, float dec, float magnitude) {
    if (style.brighten) magnitude -= 1.0f;
    drawStarDot(r, project(style.projector, ra, dec), std::fabs(style.magLimit - magnitude), style.wholeSky, colour);
}

}  // namespace


void drawStarDot(Raster& r, ScreenPoint p, float d, bool wholeSky, Colour colour) {
    if (d <= 1.0f) {
        setPixel(r, p, colour);
    } else if (d <= 2.0f) {
        fillBox(r, p, {p.x + 1, p.y + 1}, colour);
    } else if (d <= 3.0f) {
        fillBox(r, {p.x - 1, p.y - 1}, {p.x + 1, p.y + 1}, colour);
    } else {
        const int32_t radius = roundToPixel(wholeSky ? d - 1.0f : d);
        // First a near-black disc so that lines or stars already drawn
        // inside the circle cannot stop the fill in the star's colour.
        drawCircle(r, p, radius, DISC_UNDERLAY);
        floodFill(r, p, DISC_UNDERLAY, DISC_UNDERLAY);
        drawCircle(r, p, radius, colour);
        floodFill(r, p, colour, colour);
    }
}

bool starZoneSelected(const ViewState& v, int32_t i, int32_t j) {
    return zoneWithin(i, j, v.cullCentreRa, v.cullCentreDec, float(v.cullRadius) * DEG_TO_RAD_F);
}

void drawStars(const SkyState& s, Raster& r) {
    const ViewState& v = s.view;
    StarStyle style;
    style.projector = makeProjector(s);
    style.colour = s.flags.colourScheme == ColourSetting::White ? 0x000000 : 0xFFFFFF;
    style.magLimit = v.magLimit;
    style.cutoff = std::fmin(v.magLimit, daylightMagnitudeLimit(s));
    style.brighten = s.flags.colourScheme == ColourSetting::White && v.viewKind < ViewKind::WholeSky;
    style.wholeSky = v.viewKind == ViewKind::WholeSky;
    // Colours on the dark charts only: the white chart stays black on white.
    static const std::vector<uint8_t> kNoColours;
    const bool coloured = s.flags.starColours && s.flags.colourScheme != ColourSetting::White;
    for (int32_t j = 0; j < 18; ++j)
        for (int32_t i = 0; i < 36; ++i) {
            if (!starZoneSelected(v, i, j)) continue;
            const bool north = j <= 8;
            const std::vector<uint8_t>& codes =
                !coloured ? kNoColours : (north ? s.northColourCodes : s.southColourCodes);
            starfiles::forEachZoneStar(north ? s.northCatalogue : s.southCatalogue, north, i, j,
                            s.starZoneIndex[size_t(i)][size_t(j)], style.cutoff,
                            [&](float raDeg, float decDeg, float magnitude, size_t record) {
                                const Colour colour = record < codes.size() ? starColourOfCode(codes[record])
                                                                            : style.colour;
                                drawStar(r, style, colour, raDeg * DEG_TO_RAD_F,
                                         decDeg * DEG_TO_RAD_F, magnitude);
                            });
        }
}
