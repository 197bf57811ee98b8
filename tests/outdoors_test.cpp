// Out at the telescope: the red night light, the field-of-view frames and
// their files.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "astro/constants.h"
#include "batch_helpers.h"
#include "render/render.h"
#include "store/store.h"
#include "test_state.h"

namespace fs = std::filesystem;

namespace {

// A data folder of links to the committed files, so that what the program
// writes (preferences, the panorama mask) lands in a scratch folder.
struct LinkedData {
    fs::path dir;
    explicit LinkedData(const std::string& name) : dir(tempPath(name)) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& e : fs::directory_iterator(fs::path(VIZURA_SOURCE_DIR) / "dataSk")) {
            const std::string n = e.path().filename().string();
            if (n == "udaje.dat" || n == "obzor.bmp" || e.path().extension() == ".dat" || e.path().extension() == ".DAT" ||
                e.path().extension() == ".bmp" || e.path().extension() == ".tab" || e.path().extension() == ".txt")
                if (n != "obzorc.bmp" && n != "obzorl.dat" && n != PREFERENCES_FILE && n != INSTRUMENTS_FILE)
                    fs::create_symlink(e.path(), dir / n);
        }
    }
    ~LinkedData() { fs::remove_all(dir); }
    std::string script() const { return "data " + dir.string() + "/\n"; }
};

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

Picture readPng(const std::string& path) {
    Picture p;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
    image.format = PNG_FORMAT_RGB;
    p.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) return {};
    p.width = int(image.width);
    p.height = int(image.height);
    return p;
}

// A shot of the night light: its width, no pixel with green or blue, and
// at least `levels` levels of red (the picture's brightness kept); removed
// after.
void expectRedOnBlack(const std::string& path, int width, size_t levels) {
    const Picture p = readPng(path);
    EXPECT_EQ(p.width, width) << path;
    size_t coloured = 0;
    std::set<uint8_t> reds;
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3) {
        coloured += p.rgb[i + 1] != 0 || p.rgb[i + 2] != 0;
        reds.insert(p.rgb[i]);
    }
    EXPECT_EQ(coloured, 0u) << path;
    EXPECT_GE(reds.size(), levels) << path;
    std::remove(path.c_str());
}

}  // namespace

TEST(NightMode, LuminanceToRedKeepsOrderAndLeavesRedAlone) {
    struct Case {
        Colour in, out;
    };
    const Case cases[] = {
        {0xFFFFFF, 0xFF0000}, {0x969696, 0x960000}, {0xC80000, 0xC80000},  // grey as grey, red kept
        {0x0000FF, 0x1C0000}, {0x00FF00, 0x950000}, {0x101830, 0x180000},  // faint blue sky stays visible
        {0x000000, 0x000000}, {0xFFC800, 0xFF0000},
    };
    // Each colour alone, and a row of them (eight, so that the four-at-a-time
    // pass and the one-at-a-time tail both run).
    std::vector<Colour> row;
    for (const Case& c : cases) {
        EXPECT_EQ(redInkOf(c.in), c.out) << std::hex << c.in;
        row.push_back(c.in);
    }
    turnRed(row.data(), row.size());
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(row[i], cases[i].out) << std::hex << cases[i].in;
    // Turning red twice (a page not cleared between frames) changes nothing.
    const std::vector<Colour> once = row;
    turnRed(row.data(), row.size());
    EXPECT_EQ(row, once);
}

// Every view and panel, with the Milky Way, grid and a frame on: no pixel of
// the shown page has green or blue, the picture keeps many levels of red, and
// the mode and the frame are still on at the next start.
TEST(NightMode, EveryShownPixelIsRedAndTheModeIsKept) {
    LinkedData data("night");
    const std::string base = tempPath("night-");
    const char* names[] = {"strip", "tables", "help", "menu", "zenith", "closeup", "allsky", "moon"};
    std::string script = data.script() + "size 1024 768\ntoday 2026-12-24\npass\n";
    auto click = [](int x, int y) {
        return "mouse " + std::to_string(x) + " " + std::to_string(y) + " 1\npass\nmouse " + std::to_string(x) + " " +
               std::to_string(y) + "\npass\n";
    };
    // Milky Way and grid from "Zobraz" (column 52 of row 2 at this width).
    script += "mouse 420 20\npass\n" + click(420, 3 * 14 + 7) + "mouse 420 20\npass\n" + click(420, 7 * 14 + 7);
    script += "key v\npass\nkey z\npass\nkey z\npass\n";
    script += "shot " + base + "strip.png\n";
    script += "key t\npass\nshot " + base + "tables.png\nkey t\npass\n";
    script += "key h\npass\nshot " + base + "help.png\nkey h\npass\n";
    script += click(512, 40) + "shot " + base + "zenith.png\n";
    script += "key +\npass\nkey +\npass\nshot " + base + "closeup.png\n";
    script += click(364, 20) + "shot " + base + "allsky.png\n";
    script += "key p\npass\nshot " + base + "moon.png\n";
    script += click(712, 20) + "shot " + base + "menu.png\nprint nightMode fovInstrument openMenu\n";
    const BatchResult r = runBatch(script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(value(r.out, "nightMode"), "1");
    EXPECT_EQ(value(r.out, "fovInstrument"), "2");
    EXPECT_EQ(value(r.out, "openMenu"), "5");
    for (const char* name : names) expectRedOnBlack(base + name + ".png", 1024, std::string(name) == "strip" ? 20 : 2);
    const BatchResult again = runBatch(data.script() + "size 640 480\npass\nprint nightMode fovInstrument\n");
    EXPECT_EQ(value(again.out, "nightMode"), "1");
    EXPECT_EQ(value(again.out, "fovInstrument"), "2");
}

// What the test above does not reach, each drawn with the light on at
// 1920x1080 in the lunar eclipse of 2026-03-03: a page not cleared between
// frames (trails), drawn in colour before the light came on; the Moon's
// close-up as outline (whose fills and shadow shading compare the colours
// they drew), photograph and map; the conic chart; the info box.
TEST(NightMode, TrailsTheMoonsPicturesAndTheInfoBoxAreRedToo) {
    LinkedData data("night-moon");
    const std::string base = tempPath("night-moon-");
    auto click = [](int x, int y) {
        return "mouse " + std::to_string(x) + " " + std::to_string(y) + " 1\npass\nmouse " + std::to_string(x) +
               " " + std::to_string(y) + "\npass\n";
    };
    std::string script = data.script() + "size 1920 1080\ntoday 2026-03-03\npass\n";
    script += "key q\npass\npass\nkey v\npass\nshot " + base + "trails.png\nkey q\npass\n";
    // 12:33 on the clock, the view locked on the Moon ("Zamkni", row 7),
    // 18 wheel notches in: a disc of radius 526 in the shadow.
    script += click(124, 20);
    for (int k = 0; k < 8; ++k) script += "key Down\npass\n";
    script += click(148, 20);
    for (int k = 0; k < 33; ++k) script += "key Up\npass\n";
    script += "mouse 748 20\npass\n" + click(748, 6 * 14 + 7);
    for (int k = 1; k <= 18; ++k) script += "wheel " + std::to_string(k) + "\npass\n";
    script += "shot " + base + "outline.png\nprint moonDiscRadius eclipseNear\n";
    script += "key p\npass\nshot " + base + "photo.png\nkey p\npass\nshot " + base + "map.png\nkey p\npass\n";
    script += "mouse 748 20\npass\n" + click(748, 4 * 14 + 7) + "shot " + base + "conic.png\n";
    script += "mouse 900 500 2\npass\nmouse 900 500\npass\nshot " + base + "infobox.png\nprint infoBoxShown\n";
    const BatchResult r = runBatch(script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GT(std::stoi(value(r.out, "moonDiscRadius")), 400);
    EXPECT_EQ(value(r.out, "eclipseNear"), "1");
    EXPECT_EQ(value(r.out, "infoBoxShown"), "1");
    for (const char* name : {"trails", "outline", "photo", "map", "conic", "infobox"})
        expectRedOnBlack(base + name + ".png", 1920, 20);
}

// Radii in pixels of every instrument's frame in the close-up at three zoom
// levels: each outline point lies at scale x tan(angle) from the centre
// within a pixel (the circles) or on the sensor's rectangle.
TEST(FovFrames, RadiiInPixelsFollowTheZoom) {
    struct Case {
        Instrument in;
        std::vector<double> diametersDeg;  // circles; for the camera width and height
    };
    const Case cases[] = {
        {{InstrumentKind::Eyepiece, "200/1000 + 25", 1000, 25, 52}, {1.30}},
        {{InstrumentKind::Binoculars, "10x50", 6.5f}, {6.5}},
        {{InstrumentKind::Telrad, "Telrad"}, {0.5, 2.0, 4.0}},
        {{InstrumentKind::Camera, "APS-C", 23.5f, 15.6f, 500, 0}, {23.5 * 57.3 / 500, 15.6 * 57.3 / 500}},
        {{InstrumentKind::Camera, "APS-C turned", 23.5f, 15.6f, 500, 90}, {15.6 * 57.3 / 500, 23.5 * 57.3 / 500}},
    };
    for (int32_t level : {1, 5, 25}) {
        auto s = makeState(1280, 1024, "/nonexistent/", false);
        ViewState& v = s->view;
        v.viewKind = ViewKind::CloseUp;
        v.zoomLevel = level;
        v.viewScale = float(100 * level * level + 620);
        v.centreRa = 0.99f;  // near the Pleiades
        v.centreDec = 0.42f;
        s->fovCentreRa = v.centreRa;
        s->fovCentreDec = v.centreDec;
        const double scale = v.viewScale;
        for (const Case& c : cases) {
            s->instruments = {c.in};
            s->fovInstrument = 1;
            const auto lines = fovFramePoints(*s);
            if (c.in.kind == InstrumentKind::Camera) {
                ASSERT_EQ(lines.size(), 1u);
                // Rotation 0: the width along x (east to the left), height along y.
                const double halfX = scale * std::tan(c.diametersDeg[0] * DEG_TO_RAD / 2);
                const double halfY = scale * std::tan(c.diametersDeg[1] * DEG_TO_RAD / 2);
                double maxX = 0, maxY = 0;
                for (ScreenPoint p : lines[0]) {
                    maxX = std::max(maxX, double(std::abs(p.x)));
                    maxY = std::max(maxY, double(std::abs(p.y)));
                }
                if (halfX > 1000 || halfY > 1000) continue;  // beyond the close-up's field
                EXPECT_NEAR(maxX, halfX, 1.0) << c.in.name << " level " << level;
                EXPECT_NEAR(maxY, halfY, 1.0) << c.in.name << " level " << level;
                continue;
            }
            ASSERT_EQ(lines.size(), c.diametersDeg.size()) << c.in.name;
            for (size_t k = 0; k < lines.size(); ++k) {
                const double want = scale * std::tan(c.diametersDeg[k] * DEG_TO_RAD / 2);
                if (want > 900) continue;
                for (ScreenPoint p : lines[k])
                    EXPECT_NEAR(std::hypot(p.x, p.y), want, 1.0) << c.in.name << " ring " << k << " level " << level;
            }
        }
    }
}

TEST(FovFrames, InstrumentsFileLinesAndDamage) {
    struct Case {
        const char* text;
        bool good;
        size_t count;
    };
    const Case cases[] = {
        {"# mine\nokular; 8\" Dobson + 9 mm; 1200; 9; 82\n\ndalekohlad; 7x35; 9.3\n", true, 2},
        {"snimac; full frame; 36; 24; 135\r\ntelrad; Telrad\n", true, 2},  // rotation left out
        {"snimac; tilted; 36; 24; 135; 30\n", true, 1},
        {"okular; no field; 1200; 9\n", false, 0},
        {"okular; zero; 0; 9; 82\n", false, 0},
        {"dalekohlad; wide; 200\n", false, 0},
        {"hviezdicka; 7x35; 9.3\n", false, 0},
        {"dalekohlad; ; 9.3\n", false, 0},
        {"dalekohlad; 7x35; 9.3x\n", false, 0},
    };
    for (const Case& c : cases) {
        std::vector<Instrument> got = defaultInstruments();
        EXPECT_EQ(parseInstruments(c.text, got), c.good) << c.text;
        EXPECT_EQ(got.size(), c.good ? c.count : defaultInstruments().size()) << c.text;
    }
    // A damaged file at start-up: the status line says so, the defaults frame.
    LinkedData data("instruments");
    { std::ofstream(data.dir / INSTRUMENTS_FILE) << "okular; broken\n"; }
    const BatchResult r = runBatch(data.script() + "size 640 480\npass\nkey z\npass\nprint statusText statusSubject fovInstrument\n");
    EXPECT_EQ(value(r.out, "statusText"), "Po.skoden,y s,ubor");
    EXPECT_EQ(value(r.out, "statusSubject"), INSTRUMENTS_FILE);
    EXPECT_EQ(value(r.out, "fovInstrument"), "1");
    EXPECT_NE(r.err.find(INSTRUMENTS_FILE), std::string::npos);
}

// The chart: print size, white paper, the legend in its corner, the same
// pixels from key F as from the batch command; a folder that cannot be
// written leaves exportFile empty and says so on the status line.
TEST(Charts, PrintSizeWhiteWithLegendAndTheSameFromKeyAndBatch) {
    LinkedData data("chart");
    const std::string file = tempPath("chart.png");
    std::remove(file.c_str());
    const BatchResult r = runBatch(data.script() + "size 1280 720\ntoday 2026-12-24\npass\nkey f\npass\n" +
                                   "print exportFile\nexport " + file + " 3508 2480\nprint exportFile statusText\n" +
                                   "export /nonexistent-folder/x.png 800 600\nprint exportFile statusText\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string byKey = value(r.out, "exportFile", 0);
    EXPECT_EQ(byKey, (data.dir / "mapa-2026-12-24-2000.png").string());
    EXPECT_EQ(value(r.out, "exportFile", 1), file);
    EXPECT_EQ(value(r.out, "statusText", 0), "Mapa ulo.zen,a do");
    EXPECT_EQ(value(r.out, "exportFile", 2), "");
    EXPECT_EQ(value(r.out, "statusText", 1), "Nepodarilo sa ulo.zi.t");

    const Picture chart = readPng(file), keyed = readPng(byKey);
    ASSERT_EQ(chart.width, 3508);
    ASSERT_EQ(chart.height, 2480);
    EXPECT_TRUE(chart.rgb == keyed.rgb);
    auto at = [&](int x, int y) {
        const size_t i = (size_t(y) * size_t(chart.width) + size_t(x)) * 3;
        return (uint32_t(chart.rgb[i]) << 16) | (uint32_t(chart.rgb[i + 1]) << 8) | chart.rgb[i + 2];
    };
    size_t white = 0;
    for (size_t i = 0; i < chart.rgb.size(); i += 3) white += chart.rgb[i] == 255 && chart.rgb[i + 1] == 255 && chart.rgb[i + 2] == 255;
    EXPECT_GT(white, chart.rgb.size() / 3 / 2);
    // The legend: ink inside its box at the bottom left, paper around the ink.
    size_t ink = 0;
    for (int y = chart.height - 200; y < chart.height - 20; ++y)
        for (int x = 20; x < 700; ++x) ink += at(x, y) == 0;
    EXPECT_GT(ink, 2000u);
    std::remove(file.c_str());
}

// Tonight from Bratislava after 2027-01-15: the times of three objects
// within a minute of astronomy-engine (tests/fixtures/astro/tonight.csv, by
// tools/reference/make_tonight_fixture.mjs), M 42's culmination at 36.5
// degrees, the list sorted by the best time and only objects at least 15
// degrees high then; a click on M 42's row finds it.
TEST(Tonight, TimesAgainstTheFixtureAndAClickFinds) {
    LinkedData data("tonight");
    const BatchResult r = runBatch(data.script() +
                                   "size 1280 1024\ntoday 2027-01-15\npass\nkey j\npass\n"
                                   "print tonightCount tonight.name tonight.rise tonight.transit tonight.transitAltitude "
                                   "tonight.set tonight.best\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const int count = std::atoi(value(r.out, "tonightCount").c_str());
    ASSERT_GT(count, 20);
    auto field = [&](const std::string& name, int i) {
        return value(r.out, "tonight[" + std::to_string(i) + "]." + name);
    };
    auto rowOf = [&](const std::string& prefix) {
        for (int i = 0; i < count; ++i)
            if (field("name", i).rfind(prefix, 0) == 0) return i;
        return -1;
    };
    std::ifstream fixture(std::string(VIZURA_SOURCE_DIR) + "/tests/fixtures/astro/tonight.csv");
    const std::pair<std::string, std::string> names[] = {{"M 42", "M 42"}, {"Jupiter", "Jupiter"}, {"Moon", "Mesiac"}};
    std::string line;
    int checked = 0;
    while (std::getline(fixture, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::string name, rise, transit, altitude, set;
        std::getline(in, name, ',');
        std::getline(in, rise, ',');
        std::getline(in, transit, ',');
        std::getline(in, altitude, ',');
        std::getline(in, set, ',');
        std::string shown;
        for (const auto& [fixtureName, listed] : names)
            if (fixtureName == name) shown = listed;
        const int i = rowOf(shown);
        ASSERT_GE(i, 0) << name;
        const double minute = 1.0 / 60;
        EXPECT_NEAR(std::stod(field("rise", i)), std::stod(rise), minute) << name;
        EXPECT_NEAR(std::stod(field("transit", i)), std::stod(transit), minute) << name;
        EXPECT_NEAR(std::stod(field("set", i)), std::stod(set), minute) << name;
        EXPECT_NEAR(std::stod(field("transitAltitude", i)), std::stod(altitude), name == "Moon" ? 0.3 : 0.1) << name;
        ++checked;
    }
    EXPECT_EQ(checked, 3);
    EXPECT_NEAR(std::stod(field("transitAltitude", rowOf("M 42"))), 36.5, 0.1);
    for (int i = 1; i < count; ++i) EXPECT_LE(std::stod(field("best", i - 1)), std::stod(field("best", i)));

    // M 42's row on the panel (rows from 10, at the right edge) finds it,
    // also with the interface enlarged twice (the panel's cells counted on
    // the interface's screen, not the whole screen's).
    const int row = 10 + rowOf("M 42");
    for (const int k : {1, 2}) {
        const std::string x = std::to_string(1200 * k), y = std::to_string(((row - 1) * 14 + 7) * k);
        // (a tall screen, so that the row is on the panel's first page
        // whatever the catalogue puts before it)
        const BatchResult click =
            runBatch(data.script() + "size " + std::to_string(1280 * k) + " " + std::to_string(2000 * k) + "\nscale " +
                     std::to_string(k) + "\ntoday 2027-01-15\npass\nkey j\npass\nmouse " + x + " " + y +
                     " 1\npass\nmouse " + x + " " + y + "\npass\nprint foundName infoBoxShown\n");
        EXPECT_EQ(value(click.out, "foundName"), "M 42") << "scale " << k << click.err;
        EXPECT_EQ(value(click.out, "infoBoxShown"), "1") << "scale " << k;
    }
}
