// udaje.dat and l.dat: reading, writing back, the selected-site rules and
// the guards against texts that would break the files or leave the folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app_support.h"
#include "app/sky.h"
#include "astro/astro.h"

using apptest::TempDir;

namespace {

// Written exactly as the writer writes it.
const std::string kSites =
    "\"Bratislava\",17.0642,48.0855,1,\"SEC\",\"SELC\",0\r\n"
    "\"Kosice\",21.1532,48.44,1,\"SEC\",\"SELC\",1\r\n"
    "\"New York\",-74.0021,40.4251,-5,\"EST\",\"EDT\",0\r\n"
    "\"Sydney\",151.1233,-33.5206,10,\"AEST\",\"AEDT\",0\r\n"
    "\"Greenwich\",0,51.2838,0,\"GMT\",\"BST\",0\r\n"
    "\"obzor\",3,-2\r\n"
    "\"spare text\",7,-9\r\n";

// The search resumes behind the inserted text, so a replacement that contains the pattern, as the
// one for "Greenwich" below does not but a similar one might, cannot be matched twice. An empty
// pattern would match forever. A pattern that does not occur leaves the text unchanged without
// complaint, so a change to kSites has to keep the patterns used below in step.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

TEST(Settings, ReadingAndWritingAnUnchangedFileGivesTheSameBytes) {
    TempDir dir;
    dir.write("udaje.dat", kSites);
    auto s = makeState(1280, 1024, dir.dir());
    readSettings(*s);

    EXPECT_EQ(s->site.siteIndex, 2);
    EXPECT_EQ(s->site.siteList[2].name, "Kosice");
    // The file packs degrees and minutes as DD.MM: 48.44 is 48 degrees 44 minutes, about 48.733
    // degrees, and the position in use holds it in radians.
    EXPECT_NEAR(s->site.latitude * 180.0 / PI_8, 48.0 + 44.0 / 60.0, 1e-4);
    // Longitude packs seconds as well, 21.1532 being 21 degrees 15 minutes 32 seconds. The
    // position in use keeps it in hours, 15 degrees to the hour, here about 1.417.
    EXPECT_NEAR(s->site.longitudeHours * 15.0, 21.0 + 15.0 / 60.0 + 32.0 / 3600.0, 1e-4);
    EXPECT_EQ(s->site.zoneOffset, 1);
    // The other offset has no field in the file; it comes out one hour above the first, 1 giving
    // 2.
    EXPECT_EQ(s->site.otherZoneOffset, 2);
    EXPECT_EQ(s->site.zoneName, "SEC");
    EXPECT_EQ(s->site.otherZoneName, "SELC");
    // The list keeps the packed number as it was read, as a float, so the expected value needs the
    // f suffix to compare equal.
    EXPECT_EQ(s->site.siteList[4].latitudeDms, -33.5206f);
    EXPECT_EQ(s->site.siteList[3].zoneOffset, -5);
    EXPECT_EQ(s->site.panoramaName, "obzor");
    EXPECT_EQ(s->site.horizonShiftUp, 3);
    EXPECT_EQ(s->site.horizonShiftRight, -2);
    EXPECT_EQ(s->site.spareName, "spare text");
    EXPECT_EQ(s->site.spareValueA, 7);
    EXPECT_EQ(s->site.spareValueB, -9);

    // The file is spoiled first, so the final comparison can hold only if the save really produced
    // the whole text again from the state.
    dir.write("udaje.dat", "overwritten");
    writeSettings(*s);
    EXPECT_EQ(dir.read("udaje.dat"), kSites);
}

TEST(Settings, SelectedMarksDecideTheSiteInUse) {
    struct Case {
        const char* what;
        std::string file;
        int32_t siteIndex;     // after reading
        std::string savedSite1;  // first record as written back
    };
    // Kosice is the one record with "SELC",1, so this edit clears the only mark in the file.
    const std::string none = replaceAll(kSites, "\"SELC\",1", "\"SELC\",0");
    // Kosice keeps its mark and Sydney gains one; with two marks the later record is expected to
    // win, hence index 4.
    const std::string twoAndFour = replaceAll(kSites, "\"AEDT\",0", "\"AEDT\",1");
    const Case cases[] = {
        {"none marked", none, 0, "\"Bratislava\",17.0642,48.0855,1,\"SEC\",\"SELC\",1\r\n"},
        {"2 and 4 marked", twoAndFour, 4, "\"Bratislava\",17.0642,48.0855,1,\"SEC\",\"SELC\",0\r\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("udaje.dat", c.file);
        auto s = makeState(1280, 1024, dir.dir());
        readSettings(*s);
        EXPECT_EQ(s->site.siteIndex, c.siteIndex) << c.what;
        if (c.siteIndex == 4) {
            EXPECT_EQ(s->site.zoneOffset, 10) << c.what;
            EXPECT_EQ(s->site.zoneName, "AEST") << c.what;
            EXPECT_LT(s->site.latitude, 0) << c.what;
        } else {
            // With no mark the position stays at zero latitude and longitude; the first site is
            // not taken as a substitute while reading.
            EXPECT_EQ(s->site.latitude, 0.0f) << c.what;
            EXPECT_EQ(s->site.longitudeHours, 0.0f) << c.what;
        }
        writeSettings(*s);
        const std::string saved = dir.read("udaje.dat");
        EXPECT_EQ(saved.substr(0, c.savedSite1.size()), c.savedSite1) << c.what;
        // A save without a site in use marks the first record, both in the file and in the list
        // held in memory, so the next read would select site 1.
        EXPECT_EQ(s->site.siteList[1].selected, c.siteIndex == 0 ? 1 : 0) << c.what;
        // Saving does not move the position in use.
        EXPECT_EQ(s->site.siteIndex, c.siteIndex) << c.what;
    }
}

TEST(Settings, TextsAreCutToTheirFieldsAndCannotBreakTheRecords) {
    TempDir dir;
    // Record 1 has 25 letters in its name, and 7 and 9 in its zone names, against limits of 20 and
    // 5. Record 2 has blanks around its commas, which must not end up in the texts or upset the
    // numbers. The bare commas are records with empty fields, which still count as records.
    dir.write("udaje.dat",
              "\"Abcdefghijklmnopqrstuvwxy\",1,2,3,\"ABCDEFG\",\"HIJKLMNOP\",1\r\n"
              "Plain name , 4.5 , 6 , 7 , Z1 , Z2 , 0\r\n"
              ",,,,,,0\r\n,,,,,,0\r\n,,,,,,0\r\n\"\",0,0\r\n\"\",0,0\r\n");
    auto s = makeState(1280, 1024, dir.dir());
    readSettings(*s);
    EXPECT_EQ(s->site.siteList[1].name, "Abcdefghijklmnopqrst");
    EXPECT_EQ(s->site.siteList[1].zoneName, "ABCDE");
    EXPECT_EQ(s->site.siteList[1].summerZoneName, "HIJKL");
    EXPECT_EQ(s->site.siteList[2].name, "Plain name");  // unquoted texts are read too
    EXPECT_EQ(s->site.siteList[2].longitudeDms, 4.5f);
    EXPECT_EQ(s->site.siteList[2].zoneName, "Z1");
    EXPECT_EQ(s->site.siteList[3].name, "");
    EXPECT_EQ(s->site.panoramaName, "");

    // A name typed with a quote, a line end or too many letters still gives
    // five well-formed site records.
    s->site.siteList[1].name = "Say \"hi\",\r\nthere and far away";
    s->site.siteList[3].name = "Third";
    s->site.siteList[3].latitudeDms = -12.3456f;
    writeSettings(*s);
    auto back = makeState(1280, 1024, dir.dir());
    readSettings(*back);
    // Each quote, carriage return and line feed becomes one blank, and the comma stays because it
    // is written inside quotes. The cut to 20 characters then falls right after "and".
    EXPECT_EQ(back->site.siteList[1].name, "Say  hi ,  there and");
    EXPECT_EQ(back->site.siteList[3].name, "Third");
    EXPECT_EQ(back->site.siteList[3].latitudeDms, -12.3456f);
    // Record 1 was marked in the first file, and the mark has to survive the save although the
    // name was changed.
    EXPECT_EQ(back->site.siteIndex, 1);
}

TEST(Settings, AbsurdNumbersAndPathsFromTheFileAreTamed) {
    TempDir dir;
    // Each number here is well formed, so the file is accepted and the limits are applied to the
    // values instead.
    dir.write("udaje.dat",
              "\"Far\",1e300,95.0,2147483647,\"A\",\"B\",1\r\n"
              ",,,,,,0\r\n,,,,,,0\r\n,,,,,,0\r\n,,,,,,0\r\n"
              "\"../escape\",2147483647,-2147483648\r\n\"\",0,0\r\n");
    auto s = makeState(1280, 1024, dir.dir());
    readSettings(*s);
    EXPECT_EQ(s->site.siteIndex, 1);
    EXPECT_TRUE(std::isfinite(s->site.longitudeHours));
    // The bound is 1000 degrees expressed in hours plus one hour of slack, about 67.7; 1e300 would
    // not even fit a float.
    EXPECT_LE(std::fabs(s->site.longitudeHours), 1000.0f / 15.0f + 1.0f);
    EXPECT_FLOAT_EQ(s->site.latitude, PI_8_F / 2.0f);  // past the pole: the pole
    // Zone and panorama shifts that would overflow the clock and screen sums.
    EXPECT_EQ(s->site.zoneOffset, 99);
    // The limit has to act before the hour is added: 99 + 1 gives 100, while 2147483647 + 1 would
    // overflow.
    EXPECT_EQ(s->site.otherZoneOffset, 100);
    EXPECT_EQ(s->site.horizonShiftUp, 100000);
    EXPECT_EQ(s->site.horizonShiftRight, -100000);
    // The panorama name would lead out of the data folder: it is not taken,
    // so the profile is written inside the folder.
    EXPECT_EQ(s->site.panoramaName, "");
    // The profile's file name is the panorama name followed by "l.dat", so an empty name gives
    // plain "l.dat" and "../escape" would have given a file in the parent folder.
    writeHorizonProfile(*s);
    EXPECT_TRUE(std::filesystem::exists(dir.path / "l.dat"));
    EXPECT_FALSE(std::filesystem::exists(dir.path.parent_path() / "escapel.dat"));

    EXPECT_TRUE(isPlainFileBase("obzor"));
    EXPECT_TRUE(isPlainFileBase(""));
    // Both kinds of slash, a drive colon, a quote that would end the field in udaje.dat, and a
    // control character are each enough to refuse a name.
    for (const char* bad : {"../x", "a/b", "a\\b", "c:x", "a\"b", "tab\there"})
        EXPECT_FALSE(isPlainFileBase(bad)) << bad;
}

TEST(Settings, HorizonProfileIsWrittenInPaddedRecordsAndReadBack) {
    TempDir dir;
    auto s = makeState(1280, 1024, dir.dir());
    s->site.panoramaName = "obzor";
    // The remainders are cast to signed before the subtraction; in size_t, 0 - 100 would wrap
    // around. The values run from -100 to 519 and from -6 to 6, so both signs are covered.
    for (size_t i = 0; i <= 4000; ++i)
        s->site.horizonProfile[i] = {int32_t(i % 620) - 100, int32_t(i * 7 % 13) - 6};
    s->site.horizonProfile[0] = {5, -12};
    s->site.horizonProfile[4000] = {-300, 7};
    const auto written = s->site.horizonProfile;
    writeHorizonProfile(*s);

    const std::string text = dir.read("obzorl.dat");
    // A number without a minus gets a blank in its place, and the first is padded to 14 columns: "
    // 5" and 12 blanks, then "-12" and the line end, 19 characters.
    EXPECT_EQ(text.substr(0, 19), " 5            -12\r\n");
    // Same layout with the signs swapped: "-300" and 10 blanks fill the 14 columns, then " 7" and
    // the line end.
    EXPECT_EQ(text.substr(text.size() - 18), "-300           7\r\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4001);

    // The panorama record in this file names "obzor", which is what makes the read below load
    // obzorl.dat.
    dir.write("udaje.dat", kSites);
    auto back = makeState(1280, 1024, dir.dir());
    readSettings(*back);
    EXPECT_EQ(back->site.horizonProfile, written);

    // Commas and missing records: what is there is read, the rest is zero.
    dir.write("obzorl.dat", "1,2\r\n3 , 4\r\nx 6\r\n");
    // Read into the state that still holds the full profile, so entries without a record must be
    // cleared and not left over.
    readSettings(*back);
    EXPECT_EQ(back->site.horizonProfile[0], (std::array<int32_t, 2>{1, 2}));
    EXPECT_EQ(back->site.horizonProfile[1], (std::array<int32_t, 2>{3, 4}));
    // The unreadable "x" counts as zero but still takes its place, so 6 remains the second number.
    EXPECT_EQ(back->site.horizonProfile[2], (std::array<int32_t, 2>{0, 6}));
    EXPECT_EQ(back->site.horizonProfile[3], (std::array<int32_t, 2>{0, 0}));
}

TEST(Settings, MissingFilesLeaveEverythingEmpty) {
    TempDir dir;
    auto s = makeState(1280, 1024, dir.dir());
    // Planted so that the read has something to clear even though no file exists.
    s->site.horizonProfile[10] = {1, 1};
    readSettings(*s);
    EXPECT_EQ(s->site.siteIndex, 0);
    EXPECT_EQ(s->site.siteList[1].name, "");
    EXPECT_EQ(s->site.panoramaName, "");
    EXPECT_EQ(s->site.horizonProfile[10], (std::array<int32_t, 2>{0, 0}));
}

// One slip in a hand-edited udaje.dat must not shift every later field, and
// no save may write such a misreading back over the user's sites.
TEST(Settings, AFileThatDoesNotReadAsItsSevenRecordsIsNamedByLineAndNeverSavedOver) {
    struct Case {
        const char* what;
        std::string file;
        int32_t line;  // 0: reads well
    };
    // The line is that of the faulty record. The panorama and spare records may be absent
    // together, but a record that is begun must be complete. The binary case passes its length of
    // 8 because the text contains a zero byte, where a plain literal would end.
    const Case cases[] = {
        {"as written", kSites, 0},
        {"LF line ends, a mark, blank lines, a comma inside quotes",
         "\xEF\xBB\xBF" + replaceAll(replaceAll(kSites, "\r\n", "\n"), "\"Greenwich\"", "\n\"Green,wich\""), 0},
        {"a quote left open in record 2", replaceAll(kSites, "\"Kosice\"", "\"Kosice"), 2},
        {"a field too many in record 1", replaceAll(kSites, "\"SELC\",0\r\n\"Kosice", "\"SELC\",0,5\r\n\"Kosice"), 1},
        {"a field too few in the panorama record", replaceAll(kSites, "\"obzor\",3,-2", "\"obzor\",3"), 6},
        {"letters for a number", replaceAll(kSites, "-74.0021", "-74.00x1"), 3},
        {"ends after five whole records", kSites.substr(0, kSites.find("\"obzor\"")), 0},
        {"cut inside a record", kSites.substr(0, kSites.find("48.44")), 2},
        {"an eighth record", kSites + "\"more\",1,2\r\n", 8},
        {"binary bytes", std::string("\x01\x7f\xfe,\0,3\n", 8) + kSites, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The check works on the text alone; the read below has to reach the same verdict through
        // the state.
        EXPECT_EQ(settingsFaultLine(c.file), c.line);
        TempDir dir;
        dir.write("udaje.dat", c.file);
        auto s = makeState(1280, 1024, dir.dir());
        readSettings(*s);
        if (c.line == 0) {
            EXPECT_EQ(s->site.siteIndex, 2);
            EXPECT_FALSE(s->settingsUnreadable);
            continue;
        }
        // Nothing taken from it, the place named, every save refused.
        EXPECT_TRUE(s->settingsUnreadable);
        EXPECT_EQ(s->site.siteIndex, 0);
        EXPECT_EQ(s->site.siteList[1].name, "");
        EXPECT_EQ(s->status.text, STATUS_FAULTY_FILE);
        EXPECT_EQ(s->status.subject, "udaje.dat, riadok " + std::to_string(c.line));
        EXPECT_FALSE(writeSettings(*s));
        EXPECT_EQ(dir.read("udaje.dat"), c.file);
        // The refusal has to come before the backup step, or a faulty file would replace a good
        // backup.
        EXPECT_FALSE(std::filesystem::exists(dir.path / "udaje.dat.bak"));
    }
}

TEST(Settings, ASaveKeepsThePreviousFileAsBackupAndWritesThroughALink) {
    TempDir dir;
    std::filesystem::create_directory(dir.path / "real");
    dir.write("real/udaje.dat", kSites);
    // A relative link target is resolved from the folder of the link, so this points to
    // real/udaje.dat inside the temporary folder.
    std::filesystem::create_symlink("real/udaje.dat", dir.path / "udaje.dat");
    auto s = makeState(1280, 1024, dir.dir());
    readSettings(*s);
    s->site.siteList[5].name = "Changed";
    ASSERT_TRUE(writeSettings(*s));

    // Renaming a new file over the link's own path would replace the link and leave the real file
    // stale.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path / "udaje.dat"));
    EXPECT_EQ(dir.read("udaje.dat.bak"), kSites);
    const std::string saved = dir.read("real/udaje.dat");
    EXPECT_EQ(saved, replaceAll(kSites, "\"Greenwich\"", "\"Changed\""));
    // The folder behind the link holds just the settings file: no temporary is left there, and the
    // backup lies beside the link.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path / "real"), {}), 1);

    // The next save backs up what the last one wrote.
    s->site.siteList[5].name = "Again";
    ASSERT_TRUE(writeSettings(*s));
    EXPECT_EQ(dir.read("udaje.dat.bak"), saved);
}

// Temporary files of interrupted saves: only the program's own names, only
// those older than this run, are removed at start.
TEST(Settings, StaleTemporariesOfEarlierRunsAreRemoved) {
    TempDir dir;
    auto s = makeState(1280, 1024, dir.dir());
    // The panorama name decides which picture and profile files count as the program's own, so
    // "obzorc.bmp" qualifies and "otherc.bmp" does not.
    s->site.panoramaName = "obzor";
    // A leftover is a known file name plus a dot and six letters or digits, or a map picture
    // ending in ".part". The suffix "keep" is too short, while "fresh1" fits and is spared by its
    // time alone.
    const char* names[] = {"udaje.dat.Ab12Cd", "udaje.dat.bak.x9Y8z7", "obzorc.bmp.QWErty", "obzorl.dat.000000",
                           "udaje.dat.keep", "notes.txt.Ab12Cd", "otherc.bmp.Ab12Cd", "udaje.dat.fresh1",
                           "mapa-2026-03-03-1133.png.part", "photo.png.part", "mapa-2026-03-03-1133.png"};
    for (const char* name : names) dir.write(name, "x");
    // Taken after the files are written, so that they count as older than this run.
    const auto started = std::chrono::system_clock::now();
    // Written by a run still going: newer than this run's start.
    std::filesystem::last_write_time(dir.path / "udaje.dat.fresh1",
                                     std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
    removeStaleSaves(*s, started);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) left.push_back(entry.path().filename());
    // Directory iteration has no fixed order, so the names are sorted before the comparison.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"mapa-2026-03-03-1133.png", "notes.txt.Ab12Cd", "otherc.bmp.Ab12Cd",
                                              "photo.png.part", "udaje.dat.fresh1", "udaje.dat.keep"}));
}
