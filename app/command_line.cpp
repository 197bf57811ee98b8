// Command-line options of vizura and vizura-batch. Both accept --data, --help
// and --version; the window program also --window and --frames. Options may
// be written "--data DIR" or "--data=DIR".
#include "app/command_line.h"

#include <cstdlib>

#include "app/usage.h"

#ifndef VIZURA_VERSION
// Used only when the build passes no VIZURA_VERSION of its own. A definition has to be a string,
// because versionText joins it between a space and a newline: "vizura 0".
#define VIZURA_VERSION "0"
#endif

namespace {

// The window size limits are those of the batch runner's `size`.
constexpr int32_t kMinWidth = 320, kMinHeight = 200, kMaxSide = 8192;

// "WxH" with both numbers in range.
bool parseSize(const std::string& text, int32_t& w, int32_t& h) {
    // Only a lower-case x separates the sides, and each needs at least one character, so "x800"
    // and "1280x" are refused here.
    const size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    // A second x fails the digit test too, as do signs and spaces, so std::atoi below sees nothing
    // but digits.
    for (size_t i = 0; i < text.size(); ++i)
        if (i != x && (text[i] < '0' || text[i] > '9')) return false;
    // A side too long for 32 bits is a size all the same, and out of range.
    auto side = [](const std::string& digits) {
        // Leading zeros do not count towards the length: "0000001280" has first = 6 and four
        // digits left. For "000" the search gives npos, which std::min turns into the length, so
        // the side is 0. Nine digits always fit int32_t; with ten or more the side becomes
        // INT32_MAX, which the range test in parseCommandLine then refuses.
        const size_t first = std::min(digits.find_first_not_of('0'), digits.size());
        return digits.size() - first > 9 ? INT32_MAX : std::atoi(digits.c_str());
    };
    w = side(text.substr(0, x));
    h = side(text.substr(x + 1));
    return true;
}

// Tests the form only, not the range: after --window the word "10x10" is taken as the size and
// then reported as out of range, while "abc" is left to the loop as an operand.
bool looksLikeSize(const std::string& text) {
    int32_t w = 0, h = 0;
    return parseSize(text, w, h);
}

const char* programName(Program program) { return program == Program::Window ? "vizura" : "vizura-batch"; }

}  // namespace

// Parsing goes on after a problem, so help and version are still set when they follow a bad
// option. The fields may hold values that were refused; a caller has to look at error before using
// them.
CommandLine parseCommandLine(int argc, const char* const* argv, Program program) {
    CommandLine c;
    auto fail = [&](const std::string& problem) {
        if (c.error.empty()) c.error = problem;
    };
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // A lone "-" is an operand, since it stands for standard input, and after "--" so is a
        // word with a leading dash.
        if (optionsEnded || word == "-" || word.empty() || word[0] != '-') {
            c.operands.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        // The split is at the first '=', so "--data=a=b" names the folder "a=b". Without one, eq
        // is npos and substr returns the whole word.
        const size_t eq = word.find('=');
        const std::string name = word.substr(0, eq);
        const bool hasValue = eq != std::string::npos;
        const std::string value = hasValue ? word.substr(eq + 1) : std::string();
        if ((name == "--help" || name == "-h") && !hasValue) {
            c.help = true;
        } else if (name == "--version" && !hasValue) {
            c.version = true;
        } else if (name == "--data") {
            if (hasValue) {
                c.dataDir = value;
            } else if (i + 1 < argc) {
                c.dataDir = argv[++i];
            }
            if (c.dataDir.empty()) fail("--data needs a folder");
        } else if (name == "--window" && program == Program::Window) {
            c.windowed = true;
            std::string size = value;
            // The size is optional, so the next word is consumed only if it has the form of one.
            if (!hasValue && i + 1 < argc && looksLikeSize(argv[i + 1])) size = argv[++i];
            // A bare --window skips the check and keeps 0 x 0, but "--window=" has a value, though
            // an empty one, and fails in parseSize.
            if (hasValue || !size.empty()) {
                if (!parseSize(size, c.windowWidth, c.windowHeight))
                    fail("--window takes a size as WIDTHxHEIGHT, e.g. 1280x800");
                else if (c.windowWidth < kMinWidth || c.windowHeight < kMinHeight ||
                         c.windowWidth > kMaxSide || c.windowHeight > kMaxSide)
                    fail("--window size out of range (320x200 to 8192x8192)");
            }
        } else if (name == "--frames" && program == Program::Window) {
            std::string count = value;
            if (!hasValue && i + 1 < argc) count = argv[++i];
            char* end = nullptr;
            // "12abc" stops at 'a', so *end is not zero. An empty count stops on its own
            // terminator and needs the separate test. A number too big for long long comes back as
            // the largest or smallest one and fails the range.
            const long long n = std::strtoll(count.c_str(), &end, 10);
            if (count.empty() || *end != '\0' || n <= 0 || n > 10000000)
                fail("--frames needs a count of frames from 1 to 10000000");
            else
                c.frames = n;
        } else if (name == "--scale") {
            std::string scale = value;
            if (!hasValue && i + 1 < argc) scale = argv[++i];
            if (scale == "1" || scale == "2" || scale == "3")
                c.uiScale = scale[0] - '0';
            else
                fail("--scale needs 1, 2 or 3");
        } else {
            fail("unknown option '" + word + "'");
        }
    }
    // Checked after the loop, so a bad option anywhere on the line is reported before a surplus
    // operand.
    if (program == Program::Window && !c.operands.empty())
        fail("unexpected argument '" + c.operands.front() + "'");
    if (program == Program::Batch && c.operands.size() > 1)
        fail("one script only, got '" + c.operands[1] + "'");
    return c;
}

namespace {

// "  NAME ARG" padded to a column, then the text wrapped beside it.
std::string wrapped(const std::string& head, const std::string& text, size_t column) {
    std::string out = head;
    size_t width = head.size();
    // A head that would leave less than two spaces before the column gets a line of its own: at
    // column 18 one of 16 characters stays, one of 17 does not. This also keeps the unsigned
    // column - width in flush from going below zero.
    if (width + 1 >= column) {
        out += "\n";
        width = 0;
    }
    std::string line;
    auto flush = [&](bool last) {
        out += std::string(column - width, ' ') + line + (last ? "" : "\n");
        width = 0;
        line.clear();
    };
    size_t at = 0;
    while (at < text.size()) {
        size_t next = text.find(' ', at);
        if (next == std::string::npos) next = text.size();
        const std::string word = text.substr(at, next - at);
        // With column 18 there is room for 60 characters of text. A longer word is not broken: it
        // stands alone on its line, as nothing is flushed while the line is empty.
        if (!line.empty() && column + line.size() + 1 + word.size() > 78) flush(false);
        line += (line.empty() ? "" : " ") + word;
        at = next + 1;
    }
    flush(true);
    return out + "\n";
}

}  // namespace

std::string usageText(Program program) {
    const bool window = program == Program::Window;
    std::string out = window ? "usage: vizura [--window [WxH]] [--data DIR] [--scale N] [--frames N]\n"
                               "The planetarium, full-screen at the desktop's size.\n\n"
                             : "usage: vizura-batch [--data DIR] [--scale N] SCRIPT   (- reads standard input)\n"
                               "The planetarium without a window, run by a script of commands.\n\n";
    for (const OptionRow& o : optionRows()) {
        if (window ? !o.window : !o.batch) continue;
        std::string head = std::string("  ") + o.name;
        // The first character is read without a null check, so a row with no argument has to hold
        // an empty string.
        if (*o.argument) head += std::string(" ") + o.argument;
        out += wrapped(head, o.text, 18);
    }
    out += "\nThe data folder is the one given with --data, else $VIZURA_DATA, else\n"
           "dataSk/ in the working directory, beside the program or in\n"
           "../share/vizura/dataSk from the program's folder. When that folder is\n"
           "an installed one or cannot be written, the settings (udaje.dat), the\n"
           "horizon profile and the panorama mask are kept in\n"
           "$XDG_DATA_HOME/vizura/ (default ~/.local/share/vizura/).\n";
    if (window) {
        out += "\nKeys (H in the program shows them too):\n";
        for (const KeyRow& k : keyRows()) out += wrapped(std::string("  ") + k.key, k.text, 18);
    } else {
        out += "\nCommands, one a line (# starts a comment):\n";
        for (const BatchCommandRow& c : batchCommandRows()) {
            std::string head = std::string("  ") + c.name;
            if (*c.arguments) head += std::string(" ") + c.arguments;
            out += wrapped(head, c.text, 24);
        }
        out += "\nprint takes the state's fields, listed in vizura(6) under PRINT FIELDS.\n";
    }
    out += "See also vizura(6).\n";
    return out;
}

std::string versionText(Program program) {
    return std::string(programName(program)) + " " + VIZURA_VERSION + "\n";
}
