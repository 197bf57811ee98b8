// Data-file access: the item readers of the text files, atomic writes, whole
// reads, the data folder lookup; and the headless backend's input queues.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <variant>
#include <vector>

#include "platform/data_items.h"
#include "platform/platform.h"
#include "tests/platform_helpers.h"

namespace fs = std::filesystem;

namespace {

// The folder name holds only the process number, so every test in this process gets the same path.
// One object at a time may live: the destructor deletes the whole tree, which also gives the next
// test an empty folder.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("vizura-files-" + std::to_string(getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
    // The unnamed stream is destroyed at the end of its statement, so the bytes are flushed and
    // the file closed before the path is returned. An existing file of that name is overwritten,
    // and binary mode keeps "\r\n" and lone "\r" as given.
    std::string file(const std::string& name, const std::string& contents) const {
        const std::string p = (path / name).string();
        std::ofstream(p, std::ios::binary) << contents;
        return p;
    }
};

// One read in a script over a TextItems: what to call and what it gives.
struct Read {
    // The letter must agree with the type held in want: 'i' and 'l' need a string, 'n' a double,
    // 'd' an int32_t. A mismatch makes std::get throw instead of failing a comparison.
    char kind;  // 'i' readItem, 'l' readLineItem, 'n' readNumber, 'd' readInt
    std::variant<std::string, double, int32_t> want;
};

}  // namespace

TEST(TextItems, ReadsCommaAndLineSeparatedItems) {
    struct Case { const char* what; std::string text; std::vector<Read> reads; };
    // Each script must read its text to the very end, since atEnd is checked after the last read.
    // In "12abc,-.5" the first number is 12 and the letters up to the comma are dropped; "abc" and
    // "." read as 0, and 2D2 is 200 because D also marks an exponent. For integers 2.5 gives 3 and
    // -2.5 gives -3, while 1e999, too large even for a double, still clamps to INT32_MAX.
    const Case cases[] = {
        {"settings record", "\"Bratislava\",17.1,48.09,1,\"SEC\",\"SELC\",1\r\n\"obzor\",0,-3\r\n",
         {{'i', std::string("Bratislava")}, {'n', 17.1}, {'n', 48.09}, {'d', 1}, {'i', std::string("SEC")},
          {'i', std::string("SELC")}, {'d', 1}, {'i', std::string("obzor")}, {'d', 0}, {'d', -3}}},
        {"quoted comma, LF lines, unquoted text", "\"a,b\",x y ,\n\"\"\nlast",
         {{'i', std::string("a,b")}, {'i', std::string("x y")}, {'i', std::string("")},
          {'i', std::string("last")}}},
        {"numbers end at blanks too", " 123          -45\r\n 7 8\r\n",
         {{'d', 123}, {'d', -45}, {'d', 7}, {'d', 8}}},
        {"decimal literals", "12abc,-.5,1e3,+4,abc,2D2,.,\"3.5\"",
         {{'n', 12.0}, {'n', -0.5}, {'n', 1000.0}, {'n', 4.0}, {'n', 0.0}, {'n', 200.0}, {'n', 0.0},
          {'n', 3.5}}},
        {"integers round half away and clamp", "2.5,-2.5,1e20,-1e20,1e999",
         {{'d', 3}, {'d', -3}, {'d', INT32_MAX}, {'d', INT32_MIN}, {'d', INT32_MAX}}},
        {"rest of a line", "first line, with comma\r\nsecond\rthird",
         {{'l', std::string("first line, with comma")}, {'i', std::string("second")},
          {'i', std::string("third")}}},
        {"unterminated quote ends at the line end", "\"abc\r\nx",
         {{'i', std::string("abc")}, {'i', std::string("x")}}},
        {"past the end", "5", {{'d', 5}, {'i', std::string("")}, {'n', 0.0}, {'l', std::string("")}}},
        {"byte order mark", "\xEF\xBB\xBF\"x\"", {{'i', std::string("x")}}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        TextItems t;
        ASSERT_TRUE(openTextItems(t, dir.file("items.txt", c.text))) << c.what;
        for (size_t i = 0; i < c.reads.size(); ++i) {
            const Read& r = c.reads[i];
            const std::string where = std::string(c.what) + ", read " + std::to_string(i);
            switch (r.kind) {
                case 'i': EXPECT_EQ(readItem(t), std::get<std::string>(r.want)) << where; break;
                case 'l': EXPECT_EQ(readLineItem(t), std::get<std::string>(r.want)) << where; break;
                case 'n': EXPECT_DOUBLE_EQ(readNumber(t), std::get<double>(r.want)) << where; break;
                default: EXPECT_EQ(readInt(t), std::get<int32_t>(r.want)) << where; break;
            }
        }
        EXPECT_TRUE(atEnd(t)) << c.what;
    }
    // After a failed open the reader behaves like one that has run out: it is at its end and its
    // items are empty.
    TextItems t;
    EXPECT_FALSE(openTextItems(t, (dir.path / "missing.txt").string()));
    EXPECT_TRUE(atEnd(t));
    EXPECT_EQ(readItem(t), "");
    // Line ends and blanks after the last item count as the end, so a loop that runs until atEnd
    // does not get an extra empty item from a blank last line.
    TextItems blankTail;
    ASSERT_TRUE(openTextItems(blankTail, dir.file("tail.txt", "1\r\n  \r\n")));
    EXPECT_FALSE(atEnd(blankTail));
    readInt(blankTail);
    EXPECT_TRUE(atEnd(blankTail));
}

TEST(DataItems, SplitsItemsAndReadsStrictNumbers) {
    TempDir dir;
    // Blank lines, even with spaces in them, give no item, but the two commas after -3e2 enclose
    // an empty one. Blanks around an item are dropped, the comma inside the quotes is kept, and
    // the quote left open before "open" closes at the line end, so 4 is an item of its own.
    const std::string path = dir.file("items.txt", "1, 2.5 ,\"a, quoted\" , x\r\n\n  \n-3e2,,\"open\n4");
    const DataItems data = readDataItems(path);
    std::vector<std::string> items;
    for (size_t i = 0; i < data.size(); ++i) items.emplace_back(data[i]);
    const std::vector<std::string> expected = {"1", "2.5", "a, quoted", "x", "-3e2", "", "open", "4"};
    EXPECT_EQ(items, expected);
    double v = 0;
    EXPECT_TRUE(parseDataNumber("-3e2", v));
    EXPECT_EQ(v, -300.0);
    // Here the whole text must be one finite decimal number, unlike readNumber, which takes the 12
    // out of "12abc". The words nan and inf, hexadecimal and 1e999 are listed because strtod would
    // accept or overflow on them.
    for (const char* bad : {"", "x", "1.2.3", "nan", "inf", "0x10", "1e999", "3 4"}) {
        EXPECT_FALSE(parseDataNumber(bad, v)) << bad;
    }
    EXPECT_EQ(readDataItems((dir.path / "missing.txt").string()).size(), 0u);
    EXPECT_TRUE(parseDataNumber("+1.5", v));
    EXPECT_EQ(v, 1.5);
}

TEST(DataFiles, AtomicWriteReplacesKeepsTheModeAndLeavesNoTemporaries) {
    TempDir dir;
    const std::string path = dir.file("udaje.dat", "old");
    ::chmod(path.c_str(), 0640);
    // The length is given because the text holds a zero byte: 5 bytes of "new\r\n", 8 of
    // "contents", the zero and 11 more make 25. Built from the bare literal, the string would stop
    // after 13.
    const std::string contents("new\r\ncontents\0with a zero", 25);
    ASSERT_TRUE(writeFileAtomic(path, contents));
    const std::vector<uint8_t> back = readFileBytes(path);
    EXPECT_EQ(std::string(back.begin(), back.end()), contents);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits from st_mode. The mode set before the write must survive
    // although the contents were replaced.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_TRUE(writeFileAtomic((dir.path / "fresh.dat").string(), ""));
    int entries = 0;
    for (const auto& e : fs::directory_iterator(dir.path)) {
        (void)e;
        ++entries;
    }
    // The two entries are udaje.dat and fresh.dat, the latter made by writing empty contents; a
    // temporary file left by either write would raise the count.
    EXPECT_EQ(entries, 2);
    EXPECT_FALSE(writeFileAtomic((dir.path / "no" / "such.dat").string(), "x"));
    // Joining an empty name leaves the folder's path with a slash at its end, so there is no file
    // name to write to.
    EXPECT_FALSE(writeFileAtomic((dir.path / "").string(), "x"));
    // Whole reads: missing files and folders read as nothing.
    EXPECT_TRUE(readFileBytes((dir.path / "missing").string()).empty());
    EXPECT_TRUE(readFileBytes(dir.path.string()).empty());
}

// Sets or clears an environment variable for one scope.
struct EnvVar {
    std::string name;
    std::string old;
    // Tells a variable that was not set from one set to an empty string, so that the destructor
    // can restore either state.
    bool had = false;
    EnvVar(const std::string& n, const char* value) : name(n) {
        // The value is copied at once, because the setenv or unsetenv below may invalidate the
        // pointer getenv returned.
        if (const char* v = std::getenv(n.c_str())) had = true, old = v;
        value ? ::setenv(n.c_str(), value, 1) : ::unsetenv(n.c_str());
    }
    ~EnvVar() { had ? ::setenv(name.c_str(), old.c_str(), 1) : ::unsetenv(name.c_str()); }
};

TEST(DataFiles, DataFolderSearchOrder) {
    TempDir dir;
    const fs::path before = fs::current_path();
    // The first default candidate is the relative name dataSk, so the test has to choose the
    // working folder. This holds for the whole process and is undone at the end, before the
    // TempDir is deleted.
    fs::current_path(dir.path);
    fs::create_directories(dir.path / "dataSk");
    fs::create_directories(dir.path / "given");
    fs::create_directories(dir.path / "fromEnv");
    const std::string given = (dir.path / "given").string();
    const std::string fromEnv = (dir.path / "fromEnv").string();
    const std::string missing = (dir.path / "missing").string();
    {
        // The command line first, then VIZURA_DATA; either one is the only
        // candidate when named, so a wrong name fails instead of quietly
        // taking the working folder's data.
        EnvVar env("VIZURA_DATA", fromEnv.c_str());
        EXPECT_EQ(findDataFolder("vizura", given).dataDir, given + "/");
        EXPECT_EQ(findDataFolder("vizura", given + "/").dataDir, given + "/");
        EXPECT_EQ(findDataFolder("vizura", "").dataDir, fromEnv + "/");
        const DataFolderSearch failed = findDataFolder("vizura", missing);
        EXPECT_EQ(failed.dataDir, "");
        EXPECT_EQ(dataFolderProblem(failed), "no data folder found; looked in: " + missing);
        // Hides the outer setting until the block ends; the two objects are destroyed in reverse
        // order, so fromEnv comes back first and then the value from before the test.
        EnvVar wrong("VIZURA_DATA", missing.c_str());
        EXPECT_EQ(findDataFolder("vizura", "").dataDir, "");
    }
    EnvVar noEnv("VIZURA_DATA", nullptr);
    EXPECT_EQ(findDataFolder("vizura", "").dataDir, "dataSk/");
    fs::remove(dir.path / "dataSk");
    // Without one here: the program's folder, then its parent, then the
    // installed place ../share/vizura/dataSk.
    const fs::path exe = fs::read_symlink("/proc/self/exe");
    const DataFolderSearch search = findDataFolder(nullptr, "");
    ASSERT_GE(search.tried.size(), 2u);
    EXPECT_EQ(search.tried[0], "dataSk");
    EXPECT_EQ(search.tried[1], (exe.parent_path() / "dataSk").string());
    // Whether a data folder lies near the test program depends on the build tree, so the expected
    // answer is worked out here as the first of the three places that exists.
    std::string want;
    for (const fs::path& p : {exe.parent_path() / "dataSk", exe.parent_path().parent_path() / "dataSk",
                              exe.parent_path().parent_path() / "share/vizura/dataSk"})
        if (want.empty() && fs::is_directory(p)) want = p.string() + "/";
    EXPECT_EQ(search.dataDir, want);
    // Only a search that finds nothing has to go through the full list: the working folder and the
    // three places above.
    if (want.empty()) {
        EXPECT_EQ(search.tried.size(), 4u);
    }
    fs::current_path(before);
}

TEST(DataFiles, UserFolderOnlyForAnInstalledOrReadOnlyDataFolder) {
    TempDir dir;
    const std::string clone = (dir.path / "clone" / "dataSk").string();
    const std::string installed = (dir.path / "usr/share/vizura/dataSk").string();
    fs::create_directories(clone);
    fs::create_directories(installed);
    EnvVar home("HOME", "/home/someone");
    {
        EnvVar xdg("XDG_DATA_HOME", "/xdg/data");
        // An empty answer means no separate user folder: this data folder is writable and not an
        // installed one.
        EXPECT_EQ(userFolderFor(clone + "/"), "");
        EXPECT_EQ(userFolderFor(installed + "/"), "/xdg/data/vizura/");
        // Found through a link, it is still the installed copy.
        fs::create_symlink(installed, dir.path / "link");
        EXPECT_EQ(userFolderFor((dir.path / "link").string() + "/"), "/xdg/data/vizura/");
    }
    {
        // A relative XDG_DATA_HOME is to be ignored.
        EnvVar xdg("XDG_DATA_HOME", "relative");
        EXPECT_EQ(userFolderFor(installed + "/"), "/home/someone/.local/share/vizura/");
    }
    EnvVar noXdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(userFolderFor(installed), "/home/someone/.local/share/vizura/");
    // Files derived from the shipped data go to the cache under the same rule.
    EnvVar noCache("XDG_CACHE_HOME", nullptr);
    EXPECT_EQ(cacheFolderFor(clone + "/"), "");
    EXPECT_EQ(cacheFolderFor(installed), "/home/someone/.cache/vizura/");
    {
        EnvVar xdg("XDG_CACHE_HOME", "/xdg/cache/");
        // The slash already at the end of the variable must not be doubled; the same goes for HOME
        // being "/" below.
        EXPECT_EQ(cacheFolderFor(installed), "/xdg/cache/vizura/");
    }
    {
        EnvVar root("HOME", "/");
        EXPECT_EQ(userFolderFor(installed), "/.local/share/vizura/");
    }
    // A folder that cannot be written (root writes anywhere, so only then).
    fs::permissions(clone, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    if (::geteuid() != 0) {
        EXPECT_EQ(userFolderFor(clone + "/"), "/home/someone/.local/share/vizura/");
    }
    fs::permissions(clone, fs::perms::owner_write, fs::perm_options::add);
    // Folders are made as needed, and an existing one is fine.
    const std::string deep = (dir.path / "a/b/c/").string();
    EXPECT_TRUE(makeFolders(deep));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(makeFolders(deep));
    // Receives the first folder in the path that could not be made: "plain", which is a file, and
    // not the full path asked for.
    std::string failed;
    EXPECT_FALSE(makeFolders(dir.file("plain", "x") + "/sub/more", &failed));
    EXPECT_EQ(failed, (dir.path / "plain").string());
    EXPECT_EQ(errno, ENOTDIR);
}

TEST(HeadlessBackend, QueuesFeedKeysAndLinesAndPausesAreRecorded) {
    Platform p;
    ASSERT_TRUE(openPlatform(p, Backend::Headless));
    p.pendingKeys = {"a", "\xFFK"};
    EXPECT_EQ(readKey(p), "a");
    EXPECT_EQ(readKey(p), "\xFFK");
    // An empty queue gives an empty key at once, so a headless run does not wait for input.
    EXPECT_EQ(readKey(p), "");
    p.mouseX = 5, p.mouseY = 6, p.mouseWheel = -2, p.mouseButtons = 1;
    int32_t x, y, w, b;
    readMouse(p, x, y, w, b);
    EXPECT_EQ((std::vector<int32_t>{x, y, w, b}), (std::vector<int32_t>{5, 6, -2, 1}));
    Raster r;
    openRaster(r, 80, 28);
    pauseMs(p, r, 100);
    pauseMs(p, r, 250);
    EXPECT_EQ(p.pauses, (std::vector<int32_t>{100, 250}));

    // A line entry echoes "? " and the answer at the text cursor.
    setTextColours(r, 0xFFFFFF, 0);
    p.pendingLines = {"Ab"};
    moveTextCursor(r, 2, 3);
    EXPECT_EQ(readLine(p, r), "Ab");
    EXPECT_EQ(readLine(p, r), "");  // nothing queued: an empty answer
    // The expected page is drawn by hand in the same colours. Its second "? " belongs to the
    // readLine that had nothing queued, which still shows its prompt.
    Raster expect;
    openRaster(expect, 80, 28);
    setTextColours(expect, 0xFFFFFF, 0);
    printAt(expect, 2, 3, "? Ab");
    printText(expect, "? ");
    EXPECT_EQ(expect.pages[1], r.pages[1]);

    p.today = "03-15-2024";
    EXPECT_EQ(systemDate(p), "03-15-2024");
    // With no date set the answer changes from day to day, so only its month-day-year shape is
    // checked.
    p.today.clear();
    EXPECT_TRUE(std::regex_match(systemDate(p), std::regex("(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])-[0-9]{4}")));
    closePlatform(p);
}
