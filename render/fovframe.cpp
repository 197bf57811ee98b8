// Field-of-view frames: the field of the chosen instrument (key Z) drawn at
// the view's centre at its true size on the sky. The outline is made on the
// tangent plane at the centre and each of its points is projected like a
// star, so the frame follows every view's scale, orientation and distortion.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "astro/constants.h"
#include "render/render.h"

namespace {

constexpr int32_t kCirclePoints = 144;
constexpr int32_t kEdgePoints = 24;  // per side of a sensor's rectangle
// The sensor's field by the photographers' rule: size x 57.3 deg / focal length.
constexpr double kDegreesPerRadianRule = 57.3;

// A point of the tangent plane at (ra0, dec0) (xi to the east, eta to the
// north, in radians of the plane) as J2000 right ascension and declination.
void fromTangentPlane(double ra0, double dec0, double xi, double eta, float& ra, float& dec) {
    const double rho = std::sqrt(1.0 + xi * xi + eta * eta);
    const double sd = (std::sin(dec0) + eta * std::cos(dec0)) / rho;
    dec = float(std::asin(std::clamp(sd, -1.0, 1.0)));
    double a = ra0 + std::atan2(xi, std::cos(dec0) - eta * std::sin(dec0));
    if (a < 0) a += TWO_PI;
    if (a >= TWO_PI) a -= TWO_PI;
    ra = float(a);
}

Colour frameColour(const SkyState& s) {
    return s.flags.colourScheme == ColourSetting::White ? rgb(176, 0, 0) : rgb(255, 176, 0);
}

std::string fieldText(double degrees) {
    char b[32];
    std::snprintf(b, sizeof b, degrees < 10 ? "%.2f" : "%.1f", degrees);
    return b;
}

}  // namespace

std::vector<FovOutline> fovOutlines(const Instrument& in) {
    std::vector<FovOutline> out;
    auto circle = [&out](double diameterDeg) {
        FovOutline o;
        const double r = std::tan(diameterDeg * DEG_TO_RAD / 2);
        for (int32_t k = 0; k <= kCirclePoints; ++k) {
            const double t = TWO_PI * k / kCirclePoints;
            o.plane.push_back({r * std::cos(t), r * std::sin(t)});
        }
        out.push_back(std::move(o));
    };
    switch (in.kind) {
        case InstrumentKind::Eyepiece: circle(double(in.c) * in.b / in.a); break;
        case InstrumentKind::Binoculars: circle(in.a); break;
        case InstrumentKind::Telrad:
            for (double d : {0.5, 2.0, 4.0}) circle(d);
            break;
        case InstrumentKind::Camera: {
            const double halfW = std::tan(in.a * kDegreesPerRadianRule / in.c * DEG_TO_RAD / 2);
            const double halfH = std::tan(in.b * kDegreesPerRadianRule / in.c * DEG_TO_RAD / 2);
            const double th = in.d * DEG_TO_RAD, ct = std::cos(th), st = std::sin(th);
            const double corners[5][2] = {{-halfW, -halfH}, {halfW, -halfH}, {halfW, halfH}, {-halfW, halfH}, {-halfW, -halfH}};
            FovOutline o;
            for (int32_t side = 0; side < 4; ++side)
                for (int32_t k = 0; k < kEdgePoints || (side == 3 && k == kEdgePoints); ++k) {
                    const double f = double(k) / kEdgePoints;
                    const double u = corners[side][0] + f * (corners[side + 1][0] - corners[side][0]);
                    const double v = corners[side][1] + f * (corners[side + 1][1] - corners[side][1]);
                    // The width runs east-west at rotation 0, turned toward north.
                    o.plane.push_back({u * ct - v * st, u * st + v * ct});
                }
            out.push_back(std::move(o));
            break;
        }
        default: break;
    }
    return out;
}

std::string fovFieldText(const Instrument& in) {
    switch (in.kind) {
        case InstrumentKind::Eyepiece: return fieldText(double(in.c) * in.b / in.a);
        case InstrumentKind::Binoculars: return fieldText(in.a);
        case InstrumentKind::Camera:
            return fieldText(in.a * kDegreesPerRadianRule / in.c) + "x" + fieldText(in.b * kDegreesPerRadianRule / in.c);
        default: return "0.5 2 4";
    }
}

void placeFovFrame(SkyState& s) {
    if (s.fovInstrument <= 0 || size_t(s.fovInstrument) > s.instruments.size()) return;
    const ViewState& v = s.view;
    const float y = v.viewKind == ViewKind::WholeSky ? float(v.originY) : 0.0f;
    unprojectPoint(s, float(v.originX), y, s.fovCentreRa, s.fovCentreDec);
}

std::vector<std::vector<ScreenPoint>> fovFramePoints(const SkyState& s) {
    std::vector<std::vector<ScreenPoint>> lines;
    if (s.fovInstrument <= 0 || size_t(s.fovInstrument) > s.instruments.size()) return lines;
    const SkyProjector p = makeProjector(s);
    for (const FovOutline& o : fovOutlines(s.instruments[size_t(s.fovInstrument - 1)])) {
        std::vector<ScreenPoint> line;
        for (const auto& q : o.plane) {
            float ra = 0, dec = 0;
            fromTangentPlane(s.fovCentreRa, s.fovCentreDec, q[0], q[1], ra, dec);
            line.push_back(project(p, ra, dec));
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

void drawFovFrame(const SkyState& s, Raster& r, DrawMemory& m) {
    const auto lines = fovFramePoints(s);
    if (lines.empty()) return;
    const Colour c = frameColour(s);
    int32_t right = -1000000, top = -1000000;
    const int32_t w = s.screenWidth, h = s.screenHeight;
    for (const auto& line : lines) {
        SkyPolyline poly;
        poly.colour = poly.runStartColour = c;
        for (ScreenPoint q : line) {
            addPolylinePoint(r, poly, q);
            if (std::abs(q.x) <= w && std::abs(q.y) <= h) {
                right = std::max(right, q.x);
                top = std::max(top, q.y);
            }
        }
    }
    // The label beside the outermost frame's top right, kept on the screen.
    const Instrument& in = s.instruments[size_t(s.fovInstrument - 1)];
    const std::string text = in.name + "  " + fovFieldText(in);
    const int32_t width = 8 * int32_t(text.size());
    int32_t x = std::min(right + 6, w / 2 - width - 10);
    int32_t yTop = std::min(top, h / 2 - 36);
    if (right < -w) {
        x = -w / 2 + 8;
        yTop = h / 2 - 36;
    }
    x = std::max(x, -w / 2 + 2);
    const Colour ink = c, paper = TRANSPARENT;
    const Colour oldFore = r.textForeground, oldBack = r.textBackground;
    setTextColours(r, ink, paper);
    printAt(labelRow(m, r), 1, 1, text);
    setTextColours(r, oldFore, oldBack);
    putImage(r, takeLabel(m, 0, width), {x, yTop}, PutMode::Transparent);
    // The degree sign after the field.
    drawCircle(r, {x + width + 3, yTop - 2}, 2, c);
}
