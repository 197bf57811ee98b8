// IANA time zones from the system's database (Debian's tzdata), at instants
// around their changes, and a site whose clock follows one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/sky.h"
#include "astro/astro.h"
#include "batch_helpers.h"
#include "platform/platform.h"

namespace {

int64_t ut(int64_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second) {
    return daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

TEST(TimeZones, OffsetsAcrossTheChanges) {
    struct Case {
        const char* zone;
        int64_t utSeconds;
        int32_t offset;
        bool summer;
        const char* abbreviation;
    };
    const Case cases[] = {
        // Central Europe: 2026-03-29 and 2026-10-25 at 01:00 UT.
        {"Europe/Bratislava", ut(2026, 3, 29, 0, 59, 59), 3600, false, "CET"},
        {"Europe/Bratislava", ut(2026, 3, 29, 1, 0, 0), 7200, true, "CEST"},
        {"Europe/Bratislava", ut(2026, 10, 25, 0, 59, 59), 7200, true, "CEST"},
        {"Europe/Bratislava", ut(2026, 10, 25, 1, 0, 0), 3600, false, "CET"},
        // New York: 2026-03-08 02:00 EST and 2026-11-01 02:00 EDT.
        {"America/New_York", ut(2026, 3, 8, 6, 59, 59), -18000, false, "EST"},
        {"America/New_York", ut(2026, 3, 8, 7, 0, 0), -14400, true, "EDT"},
        {"America/New_York", ut(2026, 11, 1, 5, 59, 59), -14400, true, "EDT"},
        {"America/New_York", ut(2026, 11, 1, 6, 0, 0), -18000, false, "EST"},
        // Sydney, the southern summer: ends 2026-04-05 03:00 AEDT, starts
        // 2026-10-04 02:00 AEST.
        {"Australia/Sydney", ut(2026, 4, 4, 15, 59, 59), 39600, true, "AEDT"},
        {"Australia/Sydney", ut(2026, 4, 4, 16, 0, 0), 36000, false, "AEST"},
        {"Australia/Sydney", ut(2026, 10, 3, 15, 59, 59), 36000, false, "AEST"},
        {"Australia/Sydney", ut(2026, 10, 3, 16, 0, 0), 39600, true, "AEDT"},
        // Beyond the tables of the files (their rule) and before 1970.
        {"Europe/Bratislava", ut(2090, 7, 1, 12, 0, 0), 7200, true, "CEST"},
        {"America/New_York", ut(1960, 1, 15, 12, 0, 0), -18000, false, "EST"},
    };
    for (const Case& c : cases) {
        ZoneReading r;
        ASSERT_TRUE(readTimeZone(c.zone, c.utSeconds, r)) << c.zone;
        EXPECT_EQ(r.offsetSeconds, c.offset) << c.zone << " at " << c.utSeconds;
        EXPECT_EQ(r.summer, c.summer) << c.zone << " at " << c.utSeconds;
        EXPECT_EQ(r.abbreviation, c.abbreviation) << c.zone << " at " << c.utSeconds;
    }
}

TEST(TimeZones, NamesOutsideTheDatabaseAreRefused) {
    ZoneReading r;
    for (const char* zone : {"", "Mars/Olympus_Mons", "../../etc/passwd", "/etc/localtime", "Europe//Paris",
                             "Europe/Paris;rm", "Europe"})
        EXPECT_FALSE(readTimeZone(zone, 0, r)) << zone;
    // A name is looked up afresh after a refused one.
    EXPECT_TRUE(readTimeZone("Europe/Paris", ut(2026, 1, 10, 0, 0, 0), r));
    EXPECT_EQ(r.offsetSeconds, 3600);
}

// A folder with the sites file and the user's zones; no other data is needed
// for the clock.
std::string siteFolder(const std::string& name, const std::string& sites, const std::string& zones) {
    const std::string dir = tempPath(name) + "/";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "udaje.dat") << sites;
    if (!zones.empty()) std::ofstream(dir + "pasma.dat") << zones;
    return dir;
}

// The clock of a site with a zone follows the database in both hemispheres;
// a site without one keeps SEC/SELC by the European rule.
TEST(TimeZones, SiteClockFollowsItsZone) {
    // udaje.dat with site `selected` in use.
    auto sites = [](int selected) {
        const char* rows[] = {"\"New York\",-74.0021,40.4251,-5,\"EST\",\"EDT\",",
                              "\"Sydney\",151.1233,-33.52,10,\"AEST\",\"AEDT\",",
                              "\"Bratislava\",17.0624,48.0853,1,\"SEC\",\"SELC\","};
        std::string text;
        for (int i = 1; i <= 3; ++i) text += rows[i - 1] + std::string(i == selected ? "1" : "0") + "\r\n";
        return text + "\"\",0,0,0,\"\",\"\",0\r\n\"\",0,0,0,\"\",\"\",0\r\n\"obzor\",0,0\r\n\"rezerva\",0,0\r\n";
    };
    const std::string dir = siteFolder("zones", sites(1), "\"America/New_York\"\r\n\"Australia/Sydney\"\r\n\"\"\r\n");
    struct Case {
        int site;
        const char* today;
        const char* offset;
        const char* name;
        const char* other;
    };
    const Case cases[] = {
        {1, "2026-07-01", "-4", "EDT", "EST"}, {1, "2026-01-15", "-5", "EST", "EDT"},
        {2, "2026-07-01", "10", "AEST", "AEDT"}, {2, "2026-01-15", "11", "AEDT", "AEST"},
        {3, "2026-07-01", "2", "SELC", "SEC"},  {3, "2026-01-15", "1", "SEC", "SELC"},
    };
    for (const Case& c : cases) {
        std::ofstream(dir + "udaje.dat") << sites(c.site);
        const BatchResult r = runBatch("data " + dir + "\ntoday " + c.today +
                                       "\npass\nprint siteIndex zoneOffset zoneName otherZoneName clockHour "
                                       "siteTimeZones[1]\n");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(value(r.out, "siteIndex"), std::to_string(c.site));
        EXPECT_EQ(value(r.out, "zoneOffset"), c.offset) << c.site << " " << c.today;
        EXPECT_EQ(value(r.out, "zoneName"), c.name) << c.site << " " << c.today;
        EXPECT_EQ(value(r.out, "otherZoneName"), c.other) << c.site << " " << c.today;
        EXPECT_EQ(value(r.out, "clockHour"), "20");  // the time of day set stays
        EXPECT_EQ(value(r.out, "siteTimeZones[1]"), "America/New_York");
    }
    // 20:00 EDT on 1 July 2026 is 00:00 UT on 2 July.
    std::ofstream(dir + "udaje.dat") << sites(1);
    const BatchResult r = runBatch("data " + dir + "\ntoday 2026-07-01\npass\nprint jdUT\n");
    EXPECT_NEAR(std::stod(value(r.out, "jdUT")), 2461223.5, 1e-6);
}

// A zone the database does not know is reported, and the site keeps the
// zone of udaje.dat.
TEST(TimeZones, UnknownZoneIsReportedAndTheSiteKeepsItsZone) {
    const std::string dir = siteFolder("badzone",
                                       "\"Bratislava\",17.0624,48.0853,1,\"SEC\",\"SELC\",1\r\n"
                                       ",,,,,,0\r\n,,,,,,0\r\n,,,,,,0\r\n,,,,,,0\r\n\"obzor\",0,0\r\n",
                                       "\"Europe/Bratislawa\"\r\n");
    const BatchResult r =
        runBatch("data " + dir + "\ntoday 2026-07-01\npass\nprint siteTimeZones[1] zoneName\n");
    EXPECT_EQ(value(r.out, "siteTimeZones[1]"), "");
    EXPECT_EQ(value(r.out, "zoneName"), "SELC");
    // (The status line ends on the last failure, here the missing catalogues.)
    EXPECT_NE(r.err.find("pasma.dat: no time zone 'Europe/Bratislawa'"), std::string::npos) << r.err;
}

}  // namespace
