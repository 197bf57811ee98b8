// The star layer: zone selection, reading each zone down to the limit, the
// read bound and damaged files, and the four star forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "render/render.h"
#include "sky_test_helpers.h"

using skytest::DEG;

namespace {

std::string record(int32_t raOffset, int32_t decOffset, int32_t code) {
    std::string r(5, '\0');
    r[0] = char(raOffset & 255);
    r[1] = char((raOffset >> 8) & 255);
    r[2] = char(decOffset & 255);
    r[3] = char((decOffset >> 8) & 255);
    r[4] = char(code);
    return r;
}
int32_t codeOf(float magnitude) { return int32_t(std::lround(magnitude * 10)) + 100; }
const std::string FILLER = record(0, 0, 255);

// ic.dat with the given (i, j) -> first record entries and zeros elsewhere.
std::string zoneIndex(const std::vector<std::pair<std::pair<int, int>, int>>& entries) {
    std::string text;
    for (int i = 0; i < 36; ++i)
        for (int j = 0; j < 18; ++j) {
            int v = 0;
            for (const auto& e : entries)
                if (e.first == std::make_pair(i, j)) v = e.second;
            text += std::to_string(v) + "\r\n";
        }
    return text;
}

// The star-coloured pixels near p: their count and bounding box.
struct Footprint {
    int count = 0;
    int left = 0, right = 0, bottom = 0, top = 0;
};
Footprint footprint(const AppState& s, ScreenPoint p, int half, Colour c) {
    Footprint f;
    f.left = f.bottom = 1 << 30;
    f.right = f.top = -(1 << 30);
    for (const ScreenPoint& q : skytest::pixelsOf(s, p, half, c)) {
        ++f.count;
        f.left = std::min(f.left, q.x - p.x);
        f.right = std::max(f.right, q.x - p.x);
        f.bottom = std::min(f.bottom, q.y - p.y);
        f.top = std::max(f.top, q.y - p.y);
    }
    return f;
}

struct StarView {
    std::unique_ptr<AppState> s;
    explicit StarView(std::unique_ptr<AppState> state) : s(std::move(state)) {}
    StarView(StarView&&) = default;
    void open(const skytest::ScratchDir& dir) {
        s->dataDir = dir.dir();
        readStarIndex({s->dataDir, s->status}, *s);
        openStarCatalogues({s->dataDir, s->status}, *s);
    }
    ~StarView() {
        if (s) closeStarCatalogues(*s);
    }
};

// A close-up (kind 4) of the sky around (5, 5) degrees: zone (0, 0).
StarView closeUp(int32_t colourSetting = 2) {
    StarView v(skytest::chartState(640, 480));
    AppState& s = *v.s;
    s.flags.colourSetting = colourSetting;
    computeSkyColour(s);
    s.view.viewKind = 4;
    s.view.zoomLevel = 2;
    s.view.centreRa = s.view.cullCentreRa = 5 * DEG;
    s.view.centreDec = s.view.cullCentreDec = 5 * DEG;
    s.view.viewScale = 720;
    s.view.cullRadius = 10;
    s.view.magLimit = 6.5f;
    return v;
}

}  // namespace

// A zone is read when any part of it can lie in the cap: with a cap of 10
// degrees about a zone corner, on the equator and across 0h, every zone with
// a point inside the cap is read (also the eight around the four that meet
// at the corner, reached past their edges), and none wholly 8 degrees beyond
// it.
TEST(StarZones, EveryZoneReachingIntoTheCapIsRead) {
    const float corners[][2] = {{10, 10}, {0, 0}, {50, -20}, {120, 85}};
    for (const auto& corner : corners) {
        ViewState v;
        v.cullCentreRa = corner[0] * DEG;
        v.cullCentreDec = corner[1] * DEG;
        v.cullRadius = 10;
        int32_t reaching = 0, selected = 0;
        for (int j = 0; j < 18; ++j)
            for (int i = 0; i < 36; ++i) {
                // The zone's points on a 21 x 21 grid, their least distance.
                const double dec0 = j <= 8 ? 10.0 * j : -10.0 * (j - 8);
                double least = 180;
                for (int a = 0; a <= 20; ++a)
                    for (int b = 0; b <= 20; ++b) {
                        const double ra = (10.0 * i + 0.5 * a) * DEG, dec = (dec0 + 0.5 * b) * DEG;
                        least = std::min(least, skytest::angularDistance(ra, dec, v.cullCentreRa,
                                                                         v.cullCentreDec) / DEG);
                    }
                const bool read = starZoneSelected(v, i, j);
                if (least < 10) {
                    ++reaching;
                    EXPECT_TRUE(read) << i << "," << j << " about " << corner[0] << "," << corner[1];
                }
                if (least > 18) {
                    EXPECT_FALSE(read) << i << "," << j << " about " << corner[0] << "," << corner[1];
                }
                selected += read;
            }
        EXPECT_GE(reaching, 4);
        EXPECT_LE(selected, 3 * reaching);
    }
}

TEST(StarForms, DotSquareOrDiscByDistanceFromTheLimit) {
    const float mags[4] = {1.0f, 3.6f, 4.6f, 5.6f};      // brightest first
    const int32_t raOffsets[4] = {-29475, -9825, 9825, 29475};  // -4.5 .. +4.5 degrees
    skytest::ScratchDir dir("forms");
    std::string kat;
    for (int k = 0; k < 4; ++k) kat += record(raOffsets[k], 0, codeOf(mags[k]));
    kat += FILLER;
    dir.write("kat1.dat", kat);
    dir.write("ic.dat", zoneIndex({{{0, 0}, 1}}));

    // Expected form per star: 0 one pixel, 2 a 2x2 square, 3 a 3x3 square,
    // otherwise a disc of that radius (given negated).
    struct Case {
        const char* name;
        int32_t colourSetting, kind;
        float magLimit;
        int forms[4];
    };
    const Case cases[] = {
        {"black chart", 2, 4, 6.5f, {-6, 3, 2, 0}},
        {"white chart, a magnitude brighter", 1, 4, 6.5f, {-6, -4, 3, 2}},
        {"whole-sky disc", 2, 5, 6.0f, {-4, 3, 2, 0}},
    };
    for (const Case& c : cases) {
        StarView v = closeUp(c.colourSetting);
        AppState& s = *v.s;
        v.open(dir);
        s.view.viewKind = c.kind;
        s.view.magLimit = c.magLimit;
        if (c.kind == 5) {  // zone (0, 0) overhead
            s.site.latitude = 5 * DEG;
            s.time.localSiderealTime = 5 * DEG;
            s.view.viewScale = 1000;
        }
        const Colour background = c.colourSetting == 1 ? 0xFFFFFF : 0x000000;
        const Colour ink = c.colourSetting == 1 ? 0x000000 : 0xFFFFFF;
        fillBox(s.raster, {-320, -240}, {320, 240}, background);
        drawStars(s, s.raster);
        for (int k = 0; k < 4; ++k) {
            const float ra = (float(raOffsets[k]) / 6550.0f + 5.0f) * DEG;
            const ScreenPoint p = projectStar(s, ra, 5 * DEG);
            const Footprint f = footprint(s, p, 8, ink);
            const int form = c.forms[k];
            SCOPED_TRACE(std::string(c.name) + ", magnitude " + std::to_string(mags[k]));
            if (form == 0) {
                EXPECT_EQ(f.count, 1);
                EXPECT_EQ(std::make_pair(f.left, f.top), std::make_pair(0, 0));
            } else if (form == 2) {
                EXPECT_EQ(f.count, 4);
                EXPECT_EQ(std::make_pair(f.left, f.bottom), std::make_pair(0, 0));
                EXPECT_EQ(std::make_pair(f.right, f.top), std::make_pair(1, 1));
            } else if (form == 3) {
                EXPECT_EQ(f.count, 9);
                EXPECT_EQ(std::make_pair(f.left, f.top), std::make_pair(-1, 1));
            } else {
                const int r = -form;
                EXPECT_EQ(std::make_pair(f.left, f.right), std::make_pair(-r, r));
                EXPECT_EQ(std::make_pair(f.bottom, f.top), std::make_pair(-r, r));
                EXPECT_GT(f.count, 3 * r * r);  // filled, not an outline
            }
        }
    }
}

TEST(StarReading, StopsAtTheLimitTheBoundAndTheFileEnd) {
    skytest::ScratchDir dir("reading");
    // Zone (0,0): its first star is fainter than the limit, so the brighter
    // one after it is never reached. Zone (1,0): starts at the last record
    // that may be read; the bright record after it lies beyond the bound.
    std::string north = record(0, 0, codeOf(6.5f)) + record(3275, 0, codeOf(5.0f)) + FILLER;
    north.resize(5 * 249999, '\xff');
    north += record(0, 0, codeOf(5.0f)) + record(3275, 0, codeOf(5.0f)) + FILLER;
    dir.write("kat1.dat", north);
    // South: zone (1,9) holds one star 1 degree south of its centre; zone
    // (2,9) begins in the last, cut-off record of the file.
    std::string south = record(0, 6550, codeOf(5.0f)) + FILLER + record(0, 0, codeOf(5.0f));
    south.resize(south.size() - 2);
    dir.write("kat2.dat", south);
    dir.write("ic.dat", zoneIndex({{{0, 0}, 1}, {{1, 0}, 250000}, {{1, 9}, 1}, {{2, 9}, 3}}));

    StarView v = closeUp();
    AppState& s = *v.s;
    v.open(dir);
    s.view.viewScale = 720;
    s.view.centreRa = s.view.cullCentreRa = 15 * DEG;
    s.view.centreDec = s.view.cullCentreDec = 0;
    s.view.cullRadius = 20;
    drawStars(s, s.raster);
    auto drawnAt = [&](float raDeg, float decDeg) {
        return footprint(s, projectStar(s, raDeg * DEG, decDeg * DEG), 4, 0xFFFFFF).count > 0;
    };
    EXPECT_FALSE(drawnAt(5, 5));
    EXPECT_FALSE(drawnAt(5.5f, 5));
    EXPECT_TRUE(drawnAt(15, 5));     // record 250 000
    EXPECT_FALSE(drawnAt(15.5f, 5));  // record 250 001
    EXPECT_TRUE(drawnAt(15, -6));    // south: positive offsets point south
    EXPECT_FALSE(drawnAt(25, -5));   // a record cut short is not a star
    int lit = 0;
    for (Colour c : s.raster.pages[2]) lit += c != 0;
    EXPECT_GT(lit, 0);
    EXPECT_EQ(lit, 8);  // two 2x2 stars and nothing else
}

TEST(StarReading, MissingOrDamagedFilesDrawNothing) {
    skytest::ScratchDir dir("missing");
    {  // no files at all
        StarView v = closeUp();
        v.open(dir);
        EXPECT_TRUE(v.s->northCatalogue.empty());
        drawStars(*v.s, v.s->raster);
    }
    // An index with absurd entries and a catalogue of half a record.
    std::string index = zoneIndex({{{0, 0}, -7}, {{0, 1}, 2147483647}});
    index.resize(index.size() / 2);  // short as well
    dir.write("ic.dat", index);
    dir.write("kat1.dat", "\x01\x02");
    StarView v = closeUp();
    AppState& s = *v.s;
    v.open(dir);
    s.view.cullRadius = 100;
    s.view.magLimit = 10.1f;
    drawStars(s, s.raster);
    for (Colour c : s.raster.pages[2]) ASSERT_EQ(c, 0u);
}

// Stars reach every edge of the screen, as the constellation lines do: with
// the real catalogues, each 120-pixel band along the four edges of a
// 1920 x 1080 screen holds stars in the horizon strip, the zenith disc, the
// conic chart and a close-up (Bratislava, sidereal time of 2026-12-24 20:00).
// The caps of old, 70 and 48 degrees, left the outer bands of all four empty.
TEST(StarZones, StarsReachEveryEdgeOfTheScreen) {
    struct View {
        const char* name;
        int32_t kind, level, orientation;
        float centreRa, centreDec, azimuth, altitude;
    };
    const View views[] = {
        {"strip", 1, 0, 1, 0, 0, 0, 20 * DEG},
        {"zenith disc", 2, 0, 1, 0, 0, 0, 80 * DEG},
        {"conic", 3, 1, -1, 1.0f, 0.3f, 0, 0},
        {"close-up 1", 4, 1, 1, 0, 0, 4.0f, 40 * DEG},
    };
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        auto s = skytest::chartState(1920, 1080);
        s->dataDir = std::string(VIZURA_SOURCE_DIR) + "/dataSk/";
        readStarIndex({s->dataDir, s->status}, *s);
        openStarCatalogues({s->dataDir, s->status}, *s);
        s->site.latitude = 48.15f * DEG;
        s->time.localSiderealTime = 0.72f;
        ViewState& v = s->view;
        v.viewKind = view.kind;
        v.zoomLevel = view.level;
        v.orientationMode = view.orientation;
        v.lockTarget = view.orientation == 1 ? 1 : 2;
        v.centreRa = view.centreRa;
        v.centreDec = view.kind == 2 ? s->site.latitude : view.centreDec;
        v.viewAzimuth = view.azimuth;
        v.viewAltitude = view.altitude;
        prepareView(*s);
        clearPage(s->raster, 0);
        drawStars(*s, s->raster);
        closeStarCatalogues(*s);
        auto starsIn = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
            int32_t n = 0;
            for (int32_t y = y0; y <= y1; ++y)
                for (int32_t x = x0; x <= x1; ++x) n += skytest::pixelAt(*s, x, y) == 0xFFFFFF;
            return n;
        };
        EXPECT_GT(starsIn(-960, -540, -841, 539), 10) << "left";
        EXPECT_GT(starsIn(840, -540, 959, 539), 10) << "right";
        EXPECT_GT(starsIn(-960, 420, 959, 539), 10) << "top";
        EXPECT_GT(starsIn(-960, -540, 959, -421), 10) << "bottom";
    }
}

// Each damaged file is named itself at start: the zone table by its own
// rule (every zone in file order, from record 1), a catalogue by its zones
// (each a run of never fainter-to-brighter records closed by a filler), and
// a colour file only against a sound catalogue, never for its catalogue.
TEST(StarReading, ADamagedFileIsNamedNotTheFileThatDependsOnIt) {
    // Every zone holds one star and its filler: zone k (file order) starts
    // at record 2k + 1 of its catalogue.
    std::string index;
    for (int i = 0; i < 36; ++i)
        for (int j = 0; j < 18; ++j) index += std::to_string(2 * (i * 9 + j % 9) + 1) + "\r\n";
    std::string catalogue;
    for (int k = 0; k < 324; ++k) catalogue += record(100, 100, codeOf(4.0f)) + FILLER;
    const std::string colours(648, char(80));
    std::string noise(catalogue.size(), '\0');
    for (size_t k = 0; k < noise.size(); ++k) noise[k] = char((k * 73 + 11) % 256);
    std::string swapped = index;
    swapped.replace(0, 5, "3\r\n1\r");  // zones 1 and 2 of the north swapped

    struct Case {
        const char* what;
        std::string ic, kat1, kat2bv;
        const char* named;  // "" for nothing reported
    };
    const Case cases[] = {
        {"sound", index, catalogue, colours, ""},
        {"kat1.dat cut at a record", index, catalogue.substr(0, catalogue.size() - 50), colours, "kat1.dat"},
        {"kat1.dat cut inside a record", index, catalogue.substr(0, catalogue.size() - 3), colours, "kat1.dat"},
        {"kat1.dat empty", index, "", colours, "kat1.dat"},
        {"kat1.dat random bytes", index, noise, colours, "kat1.dat"},
        {"ic.dat cut", index.substr(0, index.size() / 2), catalogue, colours, "ic.dat"},
        {"ic.dat out of order", swapped, catalogue, colours, "ic.dat"},
        {"kat2bv.dat a byte short", index, catalogue, colours.substr(1), "kat2bv.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        skytest::ScratchDir dir("damaged");
        dir.write("ic.dat", c.ic);
        dir.write("kat1.dat", c.kat1);
        dir.write("kat2.dat", catalogue);
        dir.write("kat1bv.dat", colours);
        dir.write("kat2bv.dat", c.kat2bv);
        StarView v = closeUp();
        AppState& s = *v.s;
        testing::internal::CaptureStderr();
        v.open(dir);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(s.status.subject, c.named);
        if (*c.named == '\0') {
            EXPECT_EQ(s.northColourCodes.size(), 648u);
            EXPECT_EQ(err, "");
            continue;
        }
        EXPECT_EQ(s.status.text, STATUS_DAMAGED_FILE);
        EXPECT_NE(err.find(dir.dir() + c.named), std::string::npos) << err;
        const bool colourFile = std::string(c.named).find("bv.dat") != std::string::npos;
        if (!colourFile) {
            EXPECT_EQ(err.find("bv.dat"), std::string::npos) << err;
        }
    }
}
