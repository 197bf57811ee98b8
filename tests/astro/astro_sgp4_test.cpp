// SGP4 against the standard verification set as Debian's python3-sgp4 ships
// it (SGP4-VER.TLE: 33 element sets with their time spans; tcppver.out: the
// reference program's positions), the element-set reader's checks, and the
// topocentric place of the ISS against python3-sgp4 (fixture made by
// tools/reference/satellite_reference.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "astro/satellites.h"
#include "astro/sgp4.h"

namespace {

const std::string SGP4_DATA = "/usr/lib/python3/dist-packages/sgp4/";

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream ss(text);
  for (std::string line; std::getline(ss, line);) out.push_back(line);
  return out;
}

struct Reference {
  double minutes;
  double position[3];
};

// The 33 cases as one table: every reference position within 1 m; where the
// reference run stopped before the end of its span (a decay, an eccentricity
// out of range), the next step must fail too instead of giving a position.
TEST(Sgp4, VerificationSetWithinOneMetre) {
  const std::vector<std::string> tle = linesOf(readAll(SGP4_DATA + "SGP4-VER.TLE"));
  const std::vector<std::string> out = linesOf(readAll(SGP4_DATA + "tcppver.out"));
  ASSERT_FALSE(tle.empty()) << "install python3-sgp4 (tools/install-deps.sh)";
  ASSERT_FALSE(out.empty());

  std::vector<std::pair<std::string, std::string>> sets;
  for (size_t i = 0; i + 1 < tle.size(); ++i)
    if (tle[i].rfind("1 ", 0) == 0) sets.emplace_back(tle[i], tle[i + 1]), ++i;
  std::vector<std::vector<Reference>> refs;
  for (const std::string& line : out) {
    if (line.find("xx") != std::string::npos) {
      refs.emplace_back();
      continue;
    }
    Reference r{};
    std::istringstream fields(line);
    fields >> r.minutes >> r.position[0] >> r.position[1] >> r.position[2];
    refs.back().push_back(r);
  }
  ASSERT_EQ(sets.size(), 33u);
  ASSERT_EQ(refs.size(), 33u);

  double worst = 0;
  int compared = 0;
  for (size_t k = 0; k < sets.size(); ++k) {
    const TleParse p = parseTleLines(sets[k].first, sets[k].second);
    // the set holds deliberately wrong checksums (33333..33335)
    ASSERT_TRUE(p.status == TleStatus::ok || p.status == TleStatus::badChecksum) << sets[k].first;
    const Sgp4Model model = initSgp4(p.elements);
    double start = 0, stop = 0, step = 0;
    std::istringstream(sets[k].second.substr(69)) >> start >> stop >> step;
    // 33334 fails at its epoch: the reference repeats the previous line
    if (p.elements.catalogNumber == 33334) {
      EXPECT_NE(propagateSgp4(model, 0.0).status, Sgp4Status::ok);
      continue;
    }
    for (const Reference& r : refs[k]) {
      const Sgp4State s = propagateSgp4(model, r.minutes);
      ASSERT_EQ(s.status, Sgp4Status::ok) << p.elements.catalogNumber << " at " << r.minutes;
      const double d = std::hypot(s.position[0] - r.position[0], s.position[1] - r.position[1],
                                  s.position[2] - r.position[2]);
      worst = std::max(worst, d);
      EXPECT_LT(d, 1e-3) << p.elements.catalogNumber << " at " << r.minutes << " min";
      ++compared;
    }
    const double last = refs[k].back().minutes;
    if (last + step <= stop + 1e-6 && last < stop) {
      EXPECT_NE(propagateSgp4(model, last + step).status, Sgp4Status::ok)
          << p.elements.catalogNumber << " should fail after " << last;
    }
  }
  EXPECT_GT(compared, 500);
  RecordProperty("worst_km", std::to_string(worst));
}

// The reader: a clean three-line file, then the faults a downloaded file
// has: a flipped digit (checksum), a truncated line, a lost second line, a
// second line of another satellite. Good sets around them survive.
TEST(Sgp4, ElementFileChecksAndSkipsDamagedSets) {
  const std::string iss1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
  const std::string iss2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";
  ASSERT_EQ(tleChecksum(iss1), 7);
  ASSERT_EQ(tleChecksum(iss2), 7);
  std::string flipped = iss2;
  flipped[10] = '7';  // 51.6416 -> 57.6416
  std::string other = iss2;
  other.replace(2, 5, "25545");
  other[68] = char('0' + tleChecksum(other));
  const std::string text = "ISS (ZARYA)\n" + iss1 + "\r\n" + iss2 + "\n" +  // good, CRLF mixed
                           "BAD SUM\n" + iss1 + "\n" + flipped + "\n" +      // checksum
                           "SHORT\n" + iss1.substr(0, 40) + "\n" + iss2 + "\n" +  // truncated
                           "LONELY\n" + iss1 + "\n" +                      // no second line
                           "MISMATCH\n" + iss1 + "\n" + other + "\n" +     // numbers differ
                           iss1 + "\n" + iss2 + "\n";                      // good, no name
  const TleFile f = parseTleText(text);
  ASSERT_EQ(f.sets.size(), 2u);
  EXPECT_EQ(f.badSets, 4);
  EXPECT_EQ(f.sets[0].name, "ISS (ZARYA)");
  EXPECT_EQ(f.sets[0].catalogNumber, 25544);
  EXPECT_NEAR(f.sets[0].inclination * 180 / M_PI, 51.6416, 1e-9);
  EXPECT_NEAR(f.sets[0].eccentricity, 0.0006703, 1e-12);
  EXPECT_NEAR(f.sets[0].bstar, -0.11606e-4, 1e-15);
  // 2008 day 264.51782528 = 2008-09-20 12:25:40.104 UTC
  EXPECT_NEAR(f.sets[0].epochJd, 2454730.01782528, 1e-8);
  EXPECT_EQ(f.sets[1].name, "");
  EXPECT_EQ(parseTleLines(iss1, flipped).status, TleStatus::badChecksum);
  EXPECT_EQ(parseTleLines(iss1, other).status, TleStatus::numberMismatch);
  EXPECT_EQ(parseTleText("").sets.size(), 0u);
}

// The ISS from Bratislava against python3-sgp4 with the same frame
// conventions: altitude and azimuth within 0.01 degrees along a day of
// passes; and every instant the reference has above 5 degrees lies inside a
// pass that findPasses reports, whose top is no lower than the reference's.
TEST(Sgp4, IssFromBratislavaAndItsPasses) {
  const std::vector<std::string> rows =
      linesOf(readAll(VIZURA_SOURCE_DIR "/tests/fixtures/astro/iss_topocentric.csv"));
  ASSERT_GT(rows.size(), 20u);
  const TleParse p = parseTleLines(rows[1].substr(7), rows[2].substr(7));
  ASSERT_EQ(p.status, TleStatus::ok);
  const Sgp4Model model = initSgp4(p.elements);
  GeodeticSite site;
  site.latitude = 48.1486 * M_PI / 180;
  site.longitude = 17.1077 * M_PI / 180;
  site.heightKm = 0.14;
  const double firstJd = std::stod(rows[4]);
  const std::vector<SatellitePass> passes = findPasses(model, site, firstJd - 0.01, 1.1);
  ASSERT_FALSE(passes.empty());
  double worst = 0;
  for (size_t i = 4; i < rows.size(); ++i) {
    double jd = 0, alt = 0, azNorth = 0, range = 0;
    ASSERT_EQ(std::sscanf(rows[i].c_str(), "%lf,%lf,%lf,%lf", &jd, &alt, &azNorth, &range), 4);
    const Sgp4State st = propagateSgp4(model, (jd - p.elements.epochJd) * 1440.0);
    ASSERT_EQ(st.status, Sgp4Status::ok);
    const SatelliteLook look = lookFromSite(st, site, meanSiderealTime(jd));
    const double myAlt = look.altitude * 180 / M_PI;
    const double myAzNorth = std::fmod(look.azimuth * 180 / M_PI + 180.0, 360.0);
    double dAz = std::fabs(myAzNorth - azNorth);
    dAz = std::min(dAz, 360 - dAz) * std::cos(alt * M_PI / 180);  // on the sky
    worst = std::max({worst, std::fabs(myAlt - alt), dAz});
    EXPECT_NEAR(myAlt, alt, 0.01) << jd;
    EXPECT_LT(dAz, 0.01) << jd;
    EXPECT_NEAR(look.rangeKm, range, 0.05) << jd;
    if (alt > 5) {
      bool inside = false;
      for (const SatellitePass& pass : passes)
        if (jd >= pass.riseJd && jd <= pass.setJd) {
          inside = true;
          EXPECT_GE(pass.maxAltitude * 180 / M_PI, alt - 1e-3);
        }
      EXPECT_TRUE(inside) << "no pass holds " << jd;
    }
  }
  RecordProperty("worst_deg", std::to_string(worst));
}

}  // namespace
