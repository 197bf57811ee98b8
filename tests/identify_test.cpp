// Identify (right click), find by name (F3 / Ctrl+F) and name labels, driven
// through vizura-batch with the committed data on a fixed date.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "batch_helpers.h"
#include "app/sky.h"
#include "catalog/catalog.h"
#include "render/catalog_layers.h"
#include "render/render.h"
#include "sky_test_helpers.h"

namespace {

const std::string kStart = "today 2026-12-24\npass\n";
// The screen centre, where a found object stands (1920 x 1080).
const std::string kCentre = "959 539";
// Betelgeuse as the default view (horizon strip, south) draws it.
const std::string kBetelgeusePixel = "227 542";
// "Zobraz" on the menu bar, then its item "Objekty" (Messier objects on).
const std::string kObjectsOn =
    "mouse 660 20 1\npass\nmouse 660 20\npass\nmouse 660 131 1\npass\nmouse 660 131\npass\n";

double number(const std::string& out, const std::string& name, int nth = 0) {
    return std::atof(value(out, name, nth).c_str());
}

// Angle between two J2000 directions, degrees.
double separationDeg(double ra1, double dec1, double ra2, double dec2) {
    const double k = M_PI / 180;
    const double c = std::sin(dec1 * k) * std::sin(dec2 * k) +
                     std::cos(dec1 * k) * std::cos(dec2 * k) * std::cos((ra1 - ra2) * k);
    return std::acos(std::fmin(1.0, std::fmax(-1.0, c))) / k;
}

}  // namespace

// Each typed name centres and locks the view on its object. Where the
// expected place is a fixed one it is the Hipparcos / OpenNGC / label place;
// a moving body is compared with its own computed place.
TEST(Find, TypedNamesCentreTheViewOnTheirObject) {
    struct Case {
        const char* typed;
        const char* name;      // foundName (marked text)
        double ra, dec;        // degrees; NAN: the body's own place, printed as `field`
        const char* field;     // "bodyRa[4]" etc., radians
        int lockTarget;
    };
    const Case cases[] = {
        {"sirius", "S,irius", 101.287, -16.716, "", 12},
        {"POLARKA", "Pol,arka", 37.946, 89.264, "", 12},
        {"  m 42 ", "M 42", 83.85, -5.45, "", 12},
        {"HIP 32349", "S,irius", 101.287, -16.716, "", 12},
        {"alf UMi", "Pol,arka", 37.946, 89.264, "", 12},
        {"\xCE\xB1 Ori", "Betelgeuse", 88.793, 7.407, "", 12},
        {"alfa Orionis", "Betelgeuse", 88.793, 7.407, "", 12},
        {"58 Ori", "Betelgeuse", 88.793, 7.407, "", 12},
        {"Orion", "Ori,on", NAN, NAN, "constellation", 12},
        {"jupiter", "Jupiter", NAN, NAN, "bodyRa[4]", 8},
        {"Mesiac", "Mesiac", NAN, NAN, "moonRa", 4},
        {"10P", "10P", NAN, NAN, "cometRa[1]", 13},
        // Slovak letters as typed, either part of a comet's designation,
        // common Slovak spellings of star names.
        {"Pol\xC3\xA1rka", "Pol,arka", 37.946, 89.264, "", 12},
        {"Ori\xC3\xB3n", "Ori,on", NAN, NAN, "constellation", 12},
        {"2P", "2P/Encke", NAN, NAN, "cometRa[5]", 13},
        {"Encke", "2P/Encke", NAN, NAN, "cometRa[5]", 13},
        {"7P", "7P/Pons", NAN, NAN, "cometRa[8]", 13},
        {"Betelgeuze", "Betelgeuse", 88.793, 7.407, "", 12},
        {"Kapella", "Capella", 79.172, 45.998, "", 12},
        // The NGC/IC catalogue (OpenNGC places), by number and by every name.
        {"NGC 7000", "NGC 7000", 314.821, 44.529, "", 12},
        {"ngc7000", "NGC 7000", 314.821, 44.529, "", 12},
        {"IC 434", "IC 434", 85.254, -2.454, "", 12},
        {"Konsk\xC3\xA1 hlava", "IC 434", 85.254, -2.454, "", 12},
        {"Horsehead", "IC 434", 85.254, -2.454, "", 12},
        {"M 31", "M 31", 10.685, 41.269, "", 12},
        {"NGC 891", "NGC 891", 35.639, 42.349, "", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string script = kStart + "key F3\nline " + c.typed + "\npass\n";
        script += "print foundName foundRa foundDec centreRa centreDec lockTarget infoBoxShown identifiedName\n";
        const std::string field = c.field;
        if (field == "bodyRa[4]") script += "print bodyRa[4] bodyDec[4]\n";
        if (field == "moonRa") script += "print moonRa moonDec\n";
        if (field.rfind("cometRa", 0) == 0) script += "print " + field + " cometDec" + field.substr(7) + "\n";
        const BatchResult r = runBatch(script);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(value(r.out, "foundName"), c.name);
        EXPECT_EQ(value(r.out, "identifiedName"), c.name);
        EXPECT_EQ(value(r.out, "infoBoxShown"), "1");
        EXPECT_EQ(number(r.out, "lockTarget"), c.lockTarget);
        const double ra = number(r.out, "centreRa") * 180 / M_PI, dec = number(r.out, "centreDec") * 180 / M_PI;
        double wantRa = c.ra, wantDec = c.dec;
        if (field == "bodyRa[4]") {
            wantRa = number(r.out, "bodyRa[4]") * 180 / M_PI;
            wantDec = number(r.out, "bodyDec[4]") * 180 / M_PI;
        } else if (field == "moonRa") {
            wantRa = number(r.out, "moonRa") * 180 / M_PI;
            wantDec = number(r.out, "moonDec") * 180 / M_PI;
        } else if (field.rfind("cometRa", 0) == 0) {
            wantRa = number(r.out, field) * 180 / M_PI;
            wantDec = number(r.out, "cometDec" + field.substr(7)) * 180 / M_PI;
        } else if (field == "constellation") {
            // Orion's label place in const.txt (radians).
            wantRa = 1.4660766 * 180 / M_PI;
            wantDec = 0.2268928 * 180 / M_PI;
        }
        EXPECT_LT(separationDeg(ra, dec, wantRa, wantDec), 0.1);
        EXPECT_LT(separationDeg(number(r.out, "foundRa"), number(r.out, "foundDec"), wantRa, wantDec), 0.1);
    }
}

TEST(Find, UnknownNameLeavesEverythingAsItWas) {
    // An unknown name is echoed with its letters; an empty line closes the
    // entry without a word.
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"Xyzzy 12", "Nena.siel som: Xyzzy 12"},
        {"HIP 4294967297", "Nena.siel som: HIP 4294967297"},  // not HIP 1, wrapped
        {"Mal\xC3\xBD medve\xC4\x8F x", "Nena.siel som: Mal\xC3\xBD medve\xC4\x8F x"},
        {"", ""},
    };
    const std::string print = "print centreRa centreDec viewKind zoomLevel lockTarget infoBoxShown foundName\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const BatchResult r =
            runBatch(kStart + print + "key CtrlF\nline " + c.typed + "\npass\nprint findMessage\n" + print);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(value(r.out, "findMessage"), c.message);
        for (const char* f : {"centreRa", "centreDec", "viewKind", "zoomLevel", "lockTarget", "infoBoxShown", "foundName"})
            EXPECT_EQ(value(r.out, f, 0), value(r.out, f, 1)) << f;
    }
}

// The found object keeps a reticle after its box is closed, in every view;
// a right click on it names the object again (M 31 is not drawn on the
// conic chart: without the reticle the click named its constellation).
TEST(Find, FoundObjectKeepsItsReticle) {
    std::string script = kStart + "key F3\nline m 31\npass\nmouse 200 900 1\npass\nmouse 200 900\npass\n";
    script += "print infoBoxShown objectMarked\n";
    script += "mouse " + kCentre + " 2\npass\nmouse " + kCentre + "\npass\nprint infoBoxShown identifiedName\n";
    script += "key Esc\npass\nprint infoBoxShown objectMarked\n";
    const BatchResult r = runBatch(script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(value(r.out, "infoBoxShown", 0), "0");
    EXPECT_EQ(value(r.out, "objectMarked", 0), "1");
    EXPECT_EQ(value(r.out, "infoBoxShown", 1), "1");
    EXPECT_EQ(value(r.out, "identifiedName"), "M 31");
    EXPECT_EQ(value(r.out, "objectMarked", 1), "0");
}

// A right click on the drawn object names it; a left click or Esc closes the
// box, and Esc ends the program only when no box is open.
TEST(Identify, RightClickNamesTheObjectDrawnThere) {
    struct Case {
        const char* find;  // "" for the default view
        const char* pixel;
        bool objects;
        int wheel;  // wheel notches in after the find
        const char* name;
        const char* kind;
    };
    const Case cases[] = {
        {"", "227 542", false, 0, "Betelgeuse", "hviezda"},
        {"jupiter", "959 539", false, 0, "Jupiter", "plan,eta"},
        {"jupiter", "894 568", false, 16, "Eur,opa", "mesiac plan,ety"},  // zoom level 34
        {"m42", "959 539", true, 0, "M 42", "hmlovina"},
        {"moon", "959 539", false, 0, "Mesiac", "mesiac"},
        {"", "1200 300", false, 0, "Ryby", "s,uhvezdie"},  // empty sky: its constellation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string script = kStart + (c.objects ? kObjectsOn : "");
        if (*c.find) script += std::string("key F3\nline ") + c.find + "\npass\nkey Esc\npass\n";
        script += "mouse " + kCentre + "\n";
        for (int k = 1; k <= c.wheel; ++k) script += "wheel " + std::to_string(k) + "\npass\n";
        script += "print infoBoxShown\n";
        script += std::string("mouse ") + c.pixel + " 2\npass\nmouse " + c.pixel + "\npass\n";
        script += "print identifiedName identifiedKind identifiedMagnitude infoBoxShown\n";
        script += "key Esc\npass\nprint infoBoxShown programEnded\n";
        const BatchResult r = runBatch(script);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(value(r.out, "infoBoxShown", 0), "0");
        EXPECT_EQ(value(r.out, "identifiedName"), c.name);
        EXPECT_EQ(value(r.out, "identifiedKind"), c.kind);
        EXPECT_EQ(value(r.out, "infoBoxShown", 1), "1");
        EXPECT_EQ(value(r.out, "infoBoxShown", 2), "0");
        EXPECT_EQ(value(r.out, "programEnded"), "0");
    }
    const BatchResult r = runBatch(kStart + "mouse " + kBetelgeusePixel + " 2\npass\nmouse 900 100 1\npass\n" +
                                   "print infoBoxShown centreRa\nkey Esc\npass\nprint programEnded\n");
    EXPECT_EQ(value(r.out, "infoBoxShown"), "0");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(value(r.out, "programEnded"), "<missing>");  // Esc with nothing open ended it
}

// A right click on whatever lies over the sky (a panel, a list, a submenu,
// the help text, the info box itself) leaves the sky alone, as a left click
// does; the same click without it names what is beneath.
TEST(Identify, RightClickOnAnOpenPanelDoesNothingToTheSky) {
    const std::string rozne = "mouse 925 20 1\npass\nmouse 925 20\npass\n";
    struct Case {
        const char* what;
        std::string open;
        const char* pixel;
    };
    const Case cases[] = {
        {"site list", "mouse 1005 20 1\npass\nmouse 1005 20\npass\n", "600 300"},
        {"shower list", rozne + "mouse 900 48 1\npass\nmouse 900 48\npass\n", "600 400"},
        {"object input", rozne + "mouse 900 90 1\npass\nmouse 900 90\npass\n", "400 100"},
        {"tonight", "key J\npass\n", "1700 150"},
        {"tables panel", "key T\npass\n", "100 500"},
        {"help text", "key H\npass\n", "100 350"},
        {"open submenu", "mouse 660 20 1\npass\nmouse 660 20\npass\n", "670 62"},
        {"info box", "mouse " + kBetelgeusePixel + " 2\npass\nmouse " + kBetelgeusePixel + "\npass\n", "280 560"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool opened : {false, true}) {
            const std::string click = std::string("mouse ") + c.pixel + " 2\npass\nmouse " + c.pixel + "\npass\n";
            const BatchResult r = runBatch(kStart + (opened ? c.open : "") + "print identifiedName\n" + click +
                                           "print identifiedName infoBoxShown\n");
            ASSERT_EQ(r.status, 0) << r.err;
            if (!opened) {
                EXPECT_EQ(value(r.out, "infoBoxShown"), "1") << "the pixel is on the sky";
                continue;
            }
            const bool box = std::string(c.what) == "info box";
            EXPECT_EQ(value(r.out, "identifiedName", 1), value(r.out, "identifiedName", 0));
            EXPECT_EQ(value(r.out, "infoBoxShown"), box ? "1" : "0");
        }
    }
}

// Without the names file a star is still identified by its kind, magnitude
// and place, and find says that names are not available.
TEST(Identify, MissingNamesFileLeavesCoordinatesOnly) {
    namespace fs = std::filesystem;
    const fs::path dir = tempPath("nonames");
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(fs::path(VIZURA_SOURCE_DIR) / "dataSk"))
        if (e.path().filename() != "nazvy.dat") fs::copy(e.path(), dir / e.path().filename());
    const BatchResult r = runBatch("data " + dir.string() + "\n" + kStart + "mouse " + kBetelgeusePixel +
                                   " 2\npass\nprint identifiedName identifiedKind identifiedMagnitude "
                                   "infoBoxShown statusText statusSubject\nshot " + (dir / "box.png").string() +
                                   "\nkey F3\nline Sirius\npass\nprint findMessage\n");
    fs::remove_all(dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(value(r.out, "identifiedName"), "");
    EXPECT_EQ(value(r.out, "identifiedKind"), "hviezda");
    EXPECT_EQ(value(r.out, "identifiedMagnitude"), "0.5");
    EXPECT_EQ(value(r.out, "infoBoxShown"), "1");
    EXPECT_EQ(value(r.out, "statusSubject"), "nazvy.dat");
    EXPECT_EQ(value(r.out, "findMessage"), "Men,a nie s,u k dispoz,icii: Sirius");
}

// A names file cut short is named at start, wherever the cut falls (the
// stars before the cut are still found); the whole file is not.
TEST(Identify, ANamesFileCutShortIsNamed) {
    const std::string whole = slurp(std::string(VIZURA_SOURCE_DIR) + "/dataSk/nazvy.dat");
    const size_t half = whole.size() / 2;
    const size_t lineEnd = whole.find('\n', half) + 1;
    std::string lineLost = whole;
    lineLost.erase(lineEnd, whole.find('\n', lineEnd) + 1 - lineEnd);
    const struct {
        const char* what;
        std::string text;
        bool named;
    } cases[] = {
        {"whole", whole, false},
        {"cut at a line end", whole.substr(0, lineEnd), true},
        {"cut inside a line", whole.substr(0, half), true},
        {"a line lost", lineLost, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        skytest::ScratchDir dir("names");
        dir.write("nazvy.dat", c.text);
        auto s = skytest::chartState(640, 480);
        s->dataDir = dir.dir();
        readNameCatalogue({s->dataDir, s->status}, *s);
        EXPECT_TRUE(s->names.loaded);
        EXPECT_EQ(s->status.subject, c.named ? "nazvy.dat" : "");
        if (c.named) {
            EXPECT_EQ(s->status.text, STATUS_DAMAGED_FILE);
        }
    }
}

TEST(Labels, KeyATogglesThem) {
    const BatchResult r = runBatch(kStart + "print labelsShown\nkey a\npass\nprint labelsShown\nkey A\npass\n"
                                            "print labelsShown\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(value(r.out, "labelsShown", 0), "1");
    EXPECT_EQ(value(r.out, "labelsShown", 1), "0");
    EXPECT_EQ(value(r.out, "labelsShown", 2), "1");
}

// Labels never overprint each other: the brightest object keeps its label.
// A close-up on M 31 (zoom level 2, 18 pixels a degree) puts M 32 and M 110
// within a label's height of it; two named stars 0.1 degree apart leave only
// the brighter one's name, a third far off keeps its own.
TEST(Labels, OverlappingLabelsLeaveTheBrighterOne) {
    auto s = skytest::chartState(800, 600);
    skytest::ScratchDir dir("labels");
    const double k = M_PI / 180;
    char mes[512];
    std::snprintf(mes, sizeof mes,
                  "32,%.7f,%.7f,2,2,8.1,\"g\",0\n110,%.7f,%.7f,5,3,8.0,\"g\",0\n31,%.7f,%.7f,50,20,3.4,\"g\",35\n",
                  10.674 * k, 40.865 * k, 10.092 * k, 41.685 * k, 10.685 * k, 41.269 * k);
    dir.write("mes.dat", mes);
    dir.write("nazvy.dat",
              "S,20.00000,40.00000,2.0,1,\"Faint\",\"\",\"\",\"\",\"And\"\n"
              "S,20.10000,40.00000,1.0,2,\"Bright\",\"\",\"\",\"\",\"And\"\n"
              "S,15.00000,44.00000,2.5,3,\"Other\",\"\",\"\",\"\",\"And\"\n");
    s->dataDir = dir.dir();
    readNameCatalogue({s->dataDir, s->status}, *s);
    ASSERT_TRUE(s->names.loaded);
    ViewState& v = s->view;
    v.viewKind = ViewKind::CloseUp;
    v.zoomLevel = 2;
    v.orientationMode = Orientation::NorthUp;
    v.centreRa = v.cullCentreRa = float(14 * k);
    v.centreDec = v.cullCentreDec = float(41 * k);
    v.viewScale = 1020;
    v.magLimit = 7;
    s->flags.showBodies = false;

    readObjectFiles({s->dataDir, s->status}, *s);
    // Labels are printed on a row of their own and pasted: the page's top
    // text row, far from every object here, is left as it was.
    const Page& page = s->raster.pages[size_t(s->raster.drawPage)];
    const std::vector<Colour> topRow(page.begin(), page.begin() + 14 * 800);

    drawObjects(*s, s->raster, s->drawMemory);
    ASSERT_EQ(s->drawMemory.labelBoxes.size(), 1u);
    const ScreenPoint m31 = project(makeProjector(*s), float(10.685 * k), float(41.269 * k));
    EXPECT_GT(s->drawMemory.labelBoxes[0].left, m31.x);
    EXPECT_LT(s->drawMemory.labelBoxes[0].left, m31.x + 60);

    drawNameLabels(*s, s->raster, s->drawMemory);
    ASSERT_EQ(s->drawMemory.labelBoxes.size(), 3u);
    const ScreenPoint bright = project(makeProjector(*s), float(20.1 * k), float(40.0 * k));
    EXPECT_NEAR(s->drawMemory.labelBoxes[1].left, bright.x, 12);
    for (size_t i = 0; i < s->drawMemory.labelBoxes.size(); ++i)
        for (size_t j = i + 1; j < s->drawMemory.labelBoxes.size(); ++j) {
            const LabelBox &a = s->drawMemory.labelBoxes[i], &b = s->drawMemory.labelBoxes[j];
            EXPECT_FALSE(a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top);
        }
    EXPECT_TRUE(std::equal(topRow.begin(), topRow.end(), page.begin()));
}

// A label stands only where its object can be seen: not below the horizon
// of the discs, not in daylight that hides the object, not behind the Moon.
TEST(Labels, OnlyWhereTheObjectIsSeen) {
    auto s = skytest::chartState(800, 600);
    s->site.latitude = float(48 * M_PI / 180);
    s->clock.shown = {29, 3, 2026, 21, 10, 0};
    normaliseClock(*s);
    computeTime(*s);
    computeMoon(*s);
    // J2000 places of the zenith and the nadir (precession is far below
    // what separates them from the horizon).
    float zenithRa = 0, zenithDec = 0, nadirRa = 0, nadirDec = 0;
    horizontalToEquatorial(s->time, s->site, 0, float(M_PI / 2), zenithRa, zenithDec);
    horizontalToEquatorial(s->time, s->site, 0, float(-M_PI / 2 + 0.3), nadirRa, nadirDec);
    const float nearMoon = s->moonDec + float(1.5 * M_PI / 180);
    struct Case {
        const char* what;
        int32_t view;
        float sunAltitude;
        float ra, dec, magnitude;
        bool shown;
    } cases[] = {
        {"zenith, whole sky, night", ViewKind::WholeSky, -30, zenithRa, zenithDec, 1, true},
        {"below the horizon, whole sky", ViewKind::WholeSky, -30, nadirRa, nadirDec, 1, false},
        {"below the horizon, zenith disc", ViewKind::ZenithDisc, -30, nadirRa, nadirDec, 1, false},
        {"below the horizon, north-up chart", ViewKind::Conic, -30, nadirRa, nadirDec, 1, true},
        {"daylight hides magnitude 1", ViewKind::WholeSky, 20, zenithRa, zenithDec, 1, false},
        {"daylight leaves magnitude -2", ViewKind::WholeSky, 20, zenithRa, zenithDec, -2, true},
        {"civil twilight leaves magnitude 1", ViewKind::WholeSky, -3, zenithRa, zenithDec, 1, true},
        {"behind the Moon", ViewKind::Conic, -30, s->moonRa, s->moonDec, 1, false},
        {"beside the Moon", ViewKind::Conic, -30, s->moonRa, nearMoon, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s->view.viewKind = c.view;
        s->view.orientationMode = c.view == ViewKind::Conic ? Orientation::NorthUp : Orientation::HorizonUp;
        s->view.magLimit = 6;
        s->flags.daylightLimit = true;
        s->flags.colourScheme = ColourSetting::Natural;
        s->sunAltitudeDeg = c.sunAltitude;
        EXPECT_EQ(labelShown(*s, makeProjector(*s), c.ra, c.dec, c.magnitude), c.shown);
    }
}
