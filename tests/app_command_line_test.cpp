// The command lines of vizura and vizura-batch: options with and without '=',
// --window's optional size, and the problems that end the program with
// status 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

// Puts the program's name in slot 0, where argv carries it, so the lists below hold just the
// arguments. `words` is taken by value, so the insertion changes this copy and not the caller's
// table.
CommandLine parse(Program program, std::vector<const char*> words) {
    words.insert(words.begin(), program == Program::Window ? "vizura" : "vizura-batch");
    return parseCommandLine(int(words.size()), words.data(), program);
}

}  // namespace

TEST(CommandLine, WindowProgramOptions) {
    struct Case {
        std::vector<const char*> words;
        bool windowed;
        int32_t width, height;
        std::string dataDir, error;
    };
    // A rejected line still reports what was read: 100x100 fails the range check, yet width and
    // height come back as 100. A malformed size depends on its form: after '=' it is a bad size,
    // while as a separate word it is left over as an unexpected argument.
    const Case cases[] = {
        {{}, false, 0, 0, "", ""},
        {{"--window"}, true, 0, 0, "", ""},
        {{"--window", "800x600"}, true, 800, 600, "", ""},
        {{"--window=1024x768", "--data=/d"}, true, 1024, 768, "/d", ""},
        // The size is optional: a following option is not taken for it.
        {{"--window", "--data", "/d"}, true, 0, 0, "/d", ""},
        {{"--window", "100x100"}, true, 100, 100, "", "--window size out of range (320x200 to 8192x8192)"},
        {{"--window", "100000x100000"}, true, 100000, 100000, "", "--window size out of range (320x200 to 8192x8192)"},
        {{"--window=big"}, true, 0, 0, "", "--window takes a size as WIDTHxHEIGHT, e.g. 1280x800"},
        {{"--window", "big"}, true, 0, 0, "", "unexpected argument 'big'"},
        {{"--data"}, false, 0, 0, "", "--data needs a folder"},
        {{"--bogus"}, false, 0, 0, "", "unknown option '--bogus'"},
        {{"--help=x"}, false, 0, 0, "", "unknown option '--help=x'"},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse(Program::Window, c.words);
        // The empty list has no front(), so it gets a label of its own. Rows that begin with the
        // same word share a trace, and the compared values tell them apart.
        SCOPED_TRACE(c.words.empty() ? "(none)" : c.words.front());
        EXPECT_EQ(line.error, c.error);
        EXPECT_EQ(line.windowed, c.windowed);
        EXPECT_EQ(line.windowWidth, c.width);
        EXPECT_EQ(line.windowHeight, c.height);
        EXPECT_EQ(line.dataDir, c.dataDir);
    }
    EXPECT_TRUE(parse(Program::Window, {"--help"}).help);
    EXPECT_TRUE(parse(Program::Window, {"-h"}).help);
    EXPECT_TRUE(parse(Program::Window, {"--version"}).version);
    EXPECT_NE(usageText(Program::Window).find("--window"), std::string::npos);
}

TEST(CommandLine, BatchTakesOneScriptAndNoWindow) {
    CommandLine line = parse(Program::Batch, {"--data", "/d", "-"});
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.dataDir, "/d");
    // A lone '-' counts as an operand, not as an unknown option.
    EXPECT_EQ(line.operands, std::vector<std::string>{"-"});
    // A script whose name starts with '-' follows "--".
    line = parse(Program::Batch, {"--", "-odd.txt"});
    EXPECT_EQ(line.operands, std::vector<std::string>{"-odd.txt"});
    EXPECT_EQ(parse(Program::Batch, {"--window"}).error, "unknown option '--window'");
    EXPECT_EQ(parse(Program::Batch, {"a", "b"}).error, "one script only, got 'b'");
    // rfind from position 0 can match at the start and nowhere else, so this is a prefix test that
    // leaves the version itself open.
    EXPECT_EQ(versionText(Program::Batch).rfind("vizura-batch ", 0), 0u);
}
