// The committed constellation, Milky Way and object files, read with the
// program's item reader: record counts, ranges and the invariants the drawing
// layers rely on (closed boundary grid, closed outlines, seeds inside the
// band, the overwritten boundary record, marked Slovak names).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "astro/constants.h"
#include "platform/platform.h"
#include "sky_test_helpers.h"

namespace {

constexpr double DEG = PI / 180.0;

std::string dataPath(const char* name) { return std::string(VIZURA_SOURCE_DIR) + "/dataSk/" + name; }

// All numbers of a purely numeric list-input file, in groups of `width`.
std::vector<std::vector<double>> readRecords(const char* name, size_t width) {
    TextItems t;
    EXPECT_TRUE(openTextItems(t, dataPath(name))) << name;
    std::vector<std::vector<double>> out;
    std::vector<double> rec;
    while (!atEnd(t)) {
        rec.push_back(readNumber(t));
        if (rec.size() == width) {
            out.push_back(rec);
            rec.clear();
        }
    }
    EXPECT_TRUE(rec.empty()) << name << " ends inside a record";
    return out;
}

struct Vec {
    double x, y, z;
};
Vec unit(double ra, double dec) {
    return {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
}
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double separation(double ra1, double dec1, double ra2, double dec2) {
    return std::acos(std::fmin(1.0, dot(unit(ra1, dec1), unit(ra2, dec2))));
}

// Position angle (radians, north through east) of point 2 seen from point 1.
double positionAngle(double ra1, double dec1, double ra2, double dec2) {
    const double d = ra2 - ra1;
    return std::atan2(std::sin(d) * std::cos(dec2),
                      std::cos(dec1) * std::sin(dec2) - std::sin(dec1) * std::cos(dec2) * std::cos(d));
}

// Segments given as (ra1, dec1, ra2, dec2) chain into closed loops: each one
// starts where the one before it ended, or starts a new loop that the one
// before it closed. Returns the loops as index ranges [first, last].
std::vector<std::pair<size_t, size_t>> closedLoops(const std::vector<std::vector<double>>& segs, size_t count) {
    std::vector<std::pair<size_t, size_t>> loops;
    size_t first = 0;
    for (size_t k = 0; k < count; ++k) {
        const bool closes = segs[k][2] == segs[first][0] && segs[k][3] == segs[first][1];
        if (closes) {
            loops.emplace_back(first, k);
            first = k + 1;
        } else {
            EXPECT_TRUE(k + 1 < count && segs[k + 1][0] == segs[k][2] && segs[k + 1][1] == segs[k][3])
                << "segment " << k + 1 << " leaves its outline open";
        }
    }
    EXPECT_EQ(first, count) << "the last outline is not closed";
    return loops;
}

// "," before a letter is an acute accent, "." a caron; the UTF-8 letter.
std::string decodeMarked(const std::string& text) {
    static const std::map<std::string, std::string> letters = {
        {",a", "á"}, {",e", "é"}, {",i", "í"}, {",o", "ó"}, {",u", "ú"}, {",y", "ý"},
        {",l", "ĺ"}, {",r", "ŕ"}, {",A", "Á"}, {",E", "É"}, {",I", "Í"}, {",O", "Ó"},
        {",U", "Ú"}, {",Y", "Ý"}, {".c", "č"}, {".d", "ď"}, {".l", "ľ"}, {".n", "ň"},
        {".s", "š"}, {".t", "ť"}, {".z", "ž"}, {".C", "Č"}, {".D", "Ď"}, {".L", "Ľ"},
        {".N", "Ň"}, {".S", "Š"}, {".T", "Ť"}, {".Z", "Ž"}};
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((text[i] == ',' || text[i] == '.') && i + 1 < text.size()) {
            const auto it = letters.find(text.substr(i, 2));
            if (it == letters.end()) return "<bad mark " + text.substr(i, 2) + ">";
            out += it->second;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

TEST(DataSky, FigureSegments) {
    const auto segs = readRecords("suhv.dat", 4);
    ASSERT_EQ(segs.size(), 752u);
    for (const auto& s : segs) {
        for (int e = 0; e < 4; e += 2) {
            EXPECT_GE(s[e], 0.0);
            EXPECT_LE(s[e], 62832.0);
            EXPECT_LE(std::fabs(s[e + 1]), 15708.0);
        }
        const double len = separation(s[0] / 1e4, s[1] / 1e4, s[2] / 1e4, s[3] / 1e4);
        EXPECT_GT(len, 0.0);
        // Longer segments would vanish under the 1000-pixel rule of close-ups.
        EXPECT_LT(len, 16.01 * DEG);
    }
    // Figure stars are line ends: Betelgeuse, Polaris, Acrux, and the Little
    // Dipper's handle, delta, epsilon and zeta UMi (magnitudes 4.2 to 4.4).
    const double stars[][2] = {{88.79, 7.41},   {37.95, 89.26},  {186.65, -63.10},
                               {263.05, 86.59}, {251.49, 82.04}, {236.01, 77.79}};
    for (const auto& st : stars) {
        bool found = false;
        for (const auto& s : segs)
            for (int e = 0; e < 4; e += 2)
                found |= separation(s[e] / 1e4, s[e + 1] / 1e4, st[0] * DEG, st[1] * DEG) < 0.05 * DEG;
        EXPECT_TRUE(found) << st[0] << " " << st[1];
    }
}

struct Arc {
    float from, to, fixed;
};

std::vector<Arc> readBoundaries() {
    const std::vector<uint8_t> bytes = readFileBytes(dataPath("hranice.dat"));
    std::vector<Arc> arcs(bytes.size() / 12);
    for (size_t k = 0; k < arcs.size(); ++k) {
        float v[3];
        for (int i = 0; i < 3; ++i) {
            uint32_t u = 0;
            for (int b = 3; b >= 0; --b) u = (u << 8) | bytes[12 * k + 4 * size_t(i) + size_t(b)];
            std::memcpy(&v[i], &u, 4);
        }
        arcs[k] = {v[0], v[1], v[2]};
    }
    return arcs;
}

constexpr size_t PARALLELS = 403;  // records 1..403 along parallels, the rest meridians

TEST(DataSky, BoundaryArcsFormAClosedGrid) {
    const std::vector<Arc> arcs = readBoundaries();
    ASSERT_EQ(readFileBytes(dataPath("hranice.dat")).size(), 806u * 12u);
    ASSERT_EQ(arcs.size(), 806u);

    // The record the program overwrites after loading already holds that arc:
    // the meridian at 11h from -40 to -35 degrees (Antlia / Centaurus).
    EXPECT_EQ(arcs[759].from, -0.6981317f);
    EXPECT_EQ(arcs[759].to, -0.61086524f);
    EXPECT_EQ(arcs[759].fixed, 2.87979327f);

    struct Drawn {
        bool parallel;
        double from, to, fixed;
    };
    std::vector<Drawn> drawn;
    for (size_t k = 0; k < arcs.size(); ++k) {
        const Arc& a = arcs[k];
        ASSERT_TRUE(std::isfinite(a.from) && std::isfinite(a.to) && std::isfinite(a.fixed));
        if (a.to < a.from) continue;  // an empty record
        const bool parallel = k < PARALLELS;
        if (parallel) {
            EXPECT_TRUE(a.from >= 0 && a.to <= 2 * PI + 1e-5 && std::fabs(a.fixed) <= PI / 2) << k + 1;
        } else {
            EXPECT_TRUE(a.from >= -PI / 2 - 1e-6 && a.to <= PI / 2 + 1e-6 && a.fixed >= 0 && a.fixed < 2 * PI)
                << k + 1;
        }
        drawn.push_back({parallel, a.from, a.to, a.fixed});
    }
    EXPECT_GT(drawn.size(), 550u);

    // The Antlia / Centaurus / Vela line at 11h runs without a gap from -56.5
    // to -35 degrees across the overwritten record.
    auto onLine = [&](bool parallel, double fixed, double t) {
        for (const Drawn& d : drawn) {
            double f = d.fixed, u = t;
            if (parallel != d.parallel) continue;
            if (!parallel) f = std::fmod(f, 2 * PI);
            if (std::fabs(f - fixed) > 2e-6) continue;
            if (parallel && u < d.from - 2e-6 && u + 2 * PI <= d.to + 2e-6) u += 2 * PI;
            if (u >= d.from - 2e-6 && u <= d.to + 2e-6) return true;
        }
        return false;
    };
    for (double dec = -56.5; dec <= -35.0; dec += 0.25)
        EXPECT_TRUE(onLine(false, 165.0 * DEG, dec * DEG)) << dec;

    // Every arc ends on another arc: the boundaries have no loose ends.
    for (size_t i = 0; i < drawn.size(); ++i) {
        const Drawn& d = drawn[i];
        for (double t : {d.from, d.to}) {
            double ra = d.parallel ? t : d.fixed, dec = d.parallel ? d.fixed : t;
            ra = std::fmod(ra + 2 * PI, 2 * PI);
            if (std::fabs(dec) > PI / 2 - 1e-6) continue;
            int others = 0;
            for (size_t j = 0; j < drawn.size(); ++j) {
                if (j == i) continue;
                const Drawn& e = drawn[j];
                const double along = e.parallel ? ra : dec, across = e.parallel ? dec : ra;
                double fixed = e.parallel ? e.fixed : std::fmod(e.fixed, 2 * PI);
                bool hit = std::fabs(across - fixed) < 2e-6 ||
                           (!e.parallel && std::fabs(std::fabs(across - fixed) - 2 * PI) < 2e-6);
                double u = along;
                if (e.parallel && u < e.from - 2e-6) u += 2 * PI;
                if (e.parallel && u > e.to + 2e-6 && u - 2 * PI >= e.from - 2e-6) u -= 2 * PI;
                hit = hit && u >= e.from - 2e-6 && u <= e.to + 2e-6;
                others += hit;
            }
            EXPECT_GT(others, 0) << "loose end of arc " << i << " at ra " << ra / DEG << " dec " << dec / DEG;
        }
    }
}

TEST(DataSky, ConstellationNames) {
    TextItems t;
    ASSERT_TRUE(openTextItems(t, dataPath("const.txt")));
    struct Name {
        std::string slovak, latin, abbr;
        double ra, dec;
    };
    std::vector<Name> names;
    while (!atEnd(t)) {
        Name n;
        n.slovak = readItem(t);
        n.latin = readItem(t);
        n.abbr = readItem(t);
        n.ra = readNumber(t);
        n.dec = readNumber(t);
        names.push_back(n);
    }
    ASSERT_EQ(names.size(), 89u);
    std::map<std::string, std::string> slovakOf;
    int serpens = 0;
    for (const Name& n : names) {
        EXPECT_EQ(n.abbr.size(), 3u) << n.latin;
        EXPECT_TRUE(n.ra >= 0 && n.ra < 2 * PI && std::fabs(n.dec) <= PI / 2) << n.latin;
        // The name layer blanks 22 cells; a longer stored name would pick up
        // whatever stands after them.
        EXPECT_LE(n.slovak.size(), 22u) << n.slovak;
        EXPECT_EQ(decodeMarked(n.slovak).find("<bad"), std::string::npos) << n.slovak;
        slovakOf[n.latin] = decodeMarked(n.slovak);
        serpens += n.abbr == "Ser";
    }
    EXPECT_EQ(serpens, 2);
    EXPECT_EQ(slovakOf.size(), 89u);
    const std::map<std::string, std::string> expected = {
        {"Ursa Major", "Veľká medvedica"},  {"Telescopium", "Ďalekohľad"},
        {"Triangulum Australe", "Južný trojuholník"}, {"Crux", "Južný kríž"},
        {"Orion", "Orión"},                  {"Serpens Caput", "Hlava hada"},
        {"Serpens Cauda", "Chvost hada"},    {"Bootes", "Pastier"},
        {"Corona Australis", "Južná koruna"}};
    for (const auto& [latin, slovak] : expected) EXPECT_EQ(slovakOf[latin], slovak) << latin;
}

TEST(DataSky, MilkyWayOutlineAndSeeds) {
    TextItems t;
    ASSERT_TRUE(openTextItems(t, dataPath("mw.dat")));
    std::vector<std::vector<double>> segs(1261, std::vector<double>(4)), seeds(235, std::vector<double>(2));
    for (auto& s : segs)
        for (double& v : s) v = readNumber(t);
    for (auto& s : seeds)
        for (double& v : s) v = readNumber(t);
    EXPECT_TRUE(atEnd(t));
    const skytest::GalacticOutline outline = skytest::galacticOutline(segs);

    for (const auto& s : segs) {
        EXPECT_TRUE(s[0] >= 0 && s[0] < 2 * PI && s[2] >= 0 && s[2] < 2 * PI);
        // Short enough to stay far below the 500-pixel break at zoom 5.
        EXPECT_LT(separation(s[0], s[1], s[2], s[3]), 2.6 * DEG);
    }
    // Closed rings: an open outline would let the fill flood the sky.
    EXPECT_GE(closedLoops(segs, segs.size()).size(), 3u);

    for (const auto& s : seeds) EXPECT_EQ(skytest::crossingsToGalacticPole(outline, s[0], s[1]) % 2, 1) << s[0] << " " << s[1];
    // Probes: the Scutum star cloud is in the band; the Coalsack is a hole in
    // it; Polaris and the Virgo cluster are far outside.
    EXPECT_EQ(skytest::crossingsToGalacticPole(outline, 280.5 * DEG, -6.0 * DEG) % 2, 1);
    EXPECT_EQ(skytest::crossingsToGalacticPole(outline, 192.6 * DEG, -62.7 * DEG) % 2, 0);
    EXPECT_EQ(skytest::crossingsToGalacticPole(outline, 37.95 * DEG, 89.26 * DEG) % 2, 0);
    EXPECT_EQ(skytest::crossingsToGalacticPole(outline, 187.7 * DEG, 12.4 * DEG) % 2, 0);
}

TEST(DataSky, ObjectOutlines) {
    const auto segs = readRecords("obj.dat", 4);
    ASSERT_EQ(segs.size(), 309u);
    const auto loops = closedLoops(segs, segs.size());
    // M31: the loop around 00h42.7m +41 16' spans 190' along position angle
    // 35 degrees (north through east) and 60' across it.
    bool seen = false;
    for (const auto& [first, last] : loops) {
        if (separation(segs[first][0], segs[first][1], 10.68 * DEG, 41.27 * DEG) > 2 * DEG) continue;
        seen = true;
        double far = 0, farPa = 0, near = 1;
        for (size_t k = first; k <= last; ++k) {
            const double d = separation(10.68 * DEG, 41.27 * DEG, segs[k][0], segs[k][1]);
            if (d > far) {
                far = d;
                farPa = positionAngle(10.68 * DEG, 41.27 * DEG, segs[k][0], segs[k][1]);
            }
            near = std::fmin(near, d);
        }
        EXPECT_NEAR(far / DEG * 60, 95, 3);
        EXPECT_NEAR(std::fmod(farPa / DEG + 360, 180), 35, 15);
        EXPECT_NEAR(near / DEG * 60, 30, 6);
    }
    EXPECT_TRUE(seen);
}

TEST(DataSky, MessierList) {
    TextItems t;
    ASSERT_TRUE(openTextItems(t, dataPath("mes.dat")));
    std::map<int, std::string> kind;
    std::map<int, int> angle;
    std::map<int, double> a;
    int count = 0, previous = 0;
    while (!atEnd(t)) {
        const int number = readInt(t);
        const double ra = readNumber(t), dec = readNumber(t), sa = readNumber(t), sb = readNumber(t);
        readNumber(t);
        kind[number] = readItem(t);
        angle[number] = readInt(t);
        a[number] = sa;
        ++count;
        EXPECT_GT(number, previous);
        previous = number;
        EXPECT_TRUE(ra >= 0 && ra < 2 * PI && std::fabs(dec) <= PI / 2) << number;
        EXPECT_TRUE(sa >= sb && sb > 0) << number;
        EXPECT_NE(std::string("phogd").find(kind[number]), std::string::npos) << number;
        EXPECT_TRUE(angle[number] >= 0 && angle[number] < 180) << number;
        if (kind[number] != "g") {
            EXPECT_EQ(angle[number], 0) << number;
        }
    }
    EXPECT_EQ(count, 107);
    const std::map<int, std::string> kinds = {{1, "d"}, {13, "h"}, {31, "g"}, {42, "d"},
                                              {45, "o"}, {57, "p"}, {110, "g"}};
    for (const auto& [m, k] : kinds) EXPECT_EQ(kind[m], k) << "M" << m;
    EXPECT_EQ(angle[31], 35);
    // a is the radius in 1/6000 rad: M31's 190' long axis gives 95' = 165.8.
    EXPECT_NEAR(a[31], 165.8, 0.1);
}

}  // namespace
