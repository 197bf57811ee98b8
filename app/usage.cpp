// The table behind --help, the help screen's later keys, the batch runner's
// commands and the man page. Add a row here and every one of them has it.
#include "app/usage.h"

#include <map>
#include <sstream>
#include <vector>

#include "app/batch.h"

namespace {

// Keeps the user-facing texts in constant tables and turns them into roff for the man page and
// padded lines for the help screen. manPage asks four section builders for their text; each walks
// its table in row order, escapes the strings with roff and lays them out, three through roffItem
// and the fields directly, after matching them with printFieldNames(). The row functions hand out
// views of the same arrays, which never change, so calls may come in any order. Rows hold plain
// text: roff markup written in a row would be escaped and printed literally.
const OptionRow kOptions[] = {
    {true, false, "--window", "[WxH]",
     "A window of W by H pixels (320x200 to 8192x8192, at most the desktop's size; default 1280x800) "
     "instead of full screen. The window can be resized and maximised; the sky takes the new size at "
     "once. Alt+Enter or F11 switches between the window and full screen."},
    {true, true, "--data", "DIR", "The data folder to use; it must exist."},
    {true, false, "--frames", "N",
     "Runs the clock for N frames, then ends and prints frames=N median_ms=... present_median_ms=... "
     "(the median wall time of a frame and of showing it)."},
    {true, true, "--scale", "N",
     "The menus, panels, text and their click areas enlarged N times (1, 2 or 3); the sky keeps every "
     "pixel. Without it: uiScale in nastavenia.txt, else 2 on a screen 2560 pixels wide or more and 3 "
     "from 5120."},
    {true, true, "--help", "", "A summary of the options, keys or commands; exit status 0."},
    {true, true, "--version", "", "The version; exit status 0."},
};

// The help screen shows the keys of its fixed list (help = nullptr) in that
// list; every later key gets a line of its own below it.
const KeyRow kKeys[] = {
    {"Esc",
     "end the program; closes an open info box first, then the passes panel (in horizon adjustment: leave "
     "without saving)",
     nullptr},
    {"+ / -", "zoom in / out", nullptr},
    {"S / N", "move the site one degree south / north", nullptr},
    {"W / E", "move the site one degree west / east", nullptr},
    {"Q", "clear each frame on/off (off leaves trails)", nullptr},
    {"T", "rising and setting tables", nullptr},
    {"H", "help", nullptr},
    {"Y", "stars on/off", nullptr},
    {"C", "colour scheme", nullptr},
    {"M", "clock runs / stops", nullptr},
    {"X", "Sun, Moon and planets on/off", nullptr},
    {"P", "Moon picture: outline, photograph, map", nullptr},
    {"R", "meteor radiants", nullptr},
    {"U", "constellation names (three modes)", nullptr},
    {"Tab", "time runs the other way", nullptr},
    {"O", "turn the whole-sky disc by a quarter", nullptr},
    {"Ctrl+F1", "horizon adjustment in the horizon strip: the arrows move the panorama, Enter saves it, "
                "Esc leaves without saving",
     nullptr},
    {"I", "step size 1, 2, 5, 10, 30", nullptr},
    {"K", "next comet", nullptr},
    {"Left / Right", "choose the clock field", nullptr},
    {"Up / Down", "change the clock field", nullptr},
    {"A", "names of the stars, planets, Sun and Moon on the map", "A - zapne/vypne mena hviezd a planet"},
    {"F3, Ctrl+F", "find an object by name (\"Hladaj:\")", "F3, Ctrl+F - hladaj objekt podla mena"},
    {"Right button", "\"what is that?\": a box about the object drawn nearest the pointer",
     "Prave tlacidlo mysi - co je to?"},
    {"L",
     "live clock on/off: the computer's date and time, followed second by second (also \"Teraz\" in "
     "\"Rozne\"); a green dot beside the time shows it; any change of the clock ends it",
     "L - zapne/vypne zive hodiny (Teraz)"},
    {"B", "star colours on/off (from each star's B-V index; never on the white chart)",
     "B - zapne/vypne farby hviezd"},
    {"D", "daylight on/off: by day and in twilight only what is bright enough shows",
     "D - zapne/vypne denne svetlo"},
    {"Alt+Enter, F11", "full screen / window", "Alt+Enter, F11 - cela obrazovka / okno"},
    {"V", "red night light on/off: everything on the screen red on black (also \"Noc\" in \"Rozne\"); kept across restarts",
     "V - nocne cervene svetlo"},
    {"Z", "field-of-view frame: off, then each instrument of pristroje.txt in turn",
     "Z - zorne pole pristroja"},
    {"J", "tonight's list: what is worth looking at in the coming night (also \"Dnes v noci\" in \"Rozne\")",
     "J - co pozorovat dnes v noci"},
    {"F", "printable star chart of the view: mapa-YYYY-MM-DD-HHMM.png beside udaje.dat",
     "F - mapa na tlac (PNG)"},
    {"G", "artificial satellites on/off", "G - zapne/vypne umele druzice"},
};

// Row order here is the order in the man page. A row also makes isBatchCommand accept its name, so
// the name must be spelled exactly as a script types it.
const BatchCommandRow kCommands[] = {
    {"size", "W H", "the desktop size (default 1920 1080); only before the first pass"},
    {"scale", "N",
     "the interface scale as --scale gives it (1, 2 or 3; 0 = chosen from the preferences or the "
     "screen's width); after the first pass the next pass draws at it"},
    {"resize", "W H",
     "the window takes a new size, as when the user resizes it; the next pass draws at that size"},
    {"data", "DIR", "the data folder (overrides the one found or given with --data)"},
    {"today", "YYYY-MM-DD", "the date the platform reports as today"},
    {"now", "YYYY-MM-DD HH:MM:SS",
     "the platform's wall clock, in UT; it stands still until the next now (the live clock, key L, "
     "follows it); without today its date is also today's"},
    {"key", "NAME",
     "queue a key: a printable character, Esc, Enter, Tab, Left, Right, Up, Down, CtrlF1, F3, CtrlF"},
    {"mouse", "X Y [BUTTONS]",
     "pointer at pixel (X, Y) from the top-left, with a button mask (default 0; 1 left, 2 right)"},
    {"wheel", "N", "the cumulative wheel position"},
    {"line", "TEXT", "the answer of the next typed entry"},
    {"pass", "[N]", "run N passes of the frame loop; the first one starts the program"},
    {"print", "NAME...", "NAME=VALUE for each state field (NAME[i] for one element of an array); see PRINT FIELDS"},
    {"shot", "FILE", "the shown page as a PNG picture"},
    {"export", "FILE W H", "the view as a printable star chart of W by H pixels (PNG, white chart, with a legend)"},
    {"time", "N", "draw N frames (1 to 10000000) and print frames=N median_ms=... mean_ms=..."},
    {"telescope", "HOST:PORT",
     "connect to the telescope mount of the INDI server at HOST:PORT (an IPv6 address in brackets); "
     "the link is followed in every pass and wait, see telescopeState"},
    {"wait", "SECONDS",
     "let SECONDS of real time pass (decimals allowed, at most 3600), following the telescope's link "
     "meanwhile; no frame is drawn"},
};

// The first string must equal the group name that printFieldNames() returns, since fieldsSection
// looks fields up by it; fields of a group without a row here are not listed. The texts carry no
// final colon because fieldsSection adds it.
const FieldGroupRow kFieldGroups[] = {
    {"screen", "the screen, constants and folders"},
    {"status", "failures the user sees: the status line's text and what it concerns"},
    {"site", "the observer's site and the stored sites"},
    {"clock", "the simulated clock and the working date and time"},
    {"time", "time scales derived from the clock"},
    {"view", "the view: kind, zoom, centre, scale"},
    {"display", "the display switches"},
    {"bodies", "the Sun and the planets"},
    {"moon", "the Moon"},
    {"comets", "the comets"},
    {"minor", "asteroids, dwarf planets and comets of the MPC element files"},
    {"riseset", "rising and setting"},
    {"drawing", "values the drawing worked out"},
    {"panels", "panels, menus and modes"},
    {"names", "names on the map, the info box and find"},
    {"input", "the input of the current pass"},
    {"data", "tables read from the data folder"},
    {"platform", "what the program asked of the platform"},
    {"telescope",
     "the telescope mount over INDI: telescopeState is off, unavailable, connecting, connected, tracking, "
     "slewing, disconnected, refused, timedOut, deviceMissing or malformed; telescopeRa and telescopeDec "
     "(J2000, radians) where it points"},
};

// Roff-safe text: a leading dot or quote escaped, backslashes and minus
// signs as roff wants them.
std::string roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Each input character is examined once and the result goes to a separate string, so the
        // backslashes added here are not escaped again: "--data" becomes "\-\-data".
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // Roff reads a line that starts with a dot or an apostrophe as a request; the zero-width \& in
    // front makes it ordinary text. It is added after the loop, which would otherwise have escaped
    // its backslash. Only the start of the string is checked, so the text is expected to be a
    // single line.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}

// One tagged paragraph: the name in bold, its argument in italics, the text.
std::string roffItem(const char* name, const char* argument, const std::string& text) {
    // Name and argument are escaped here, but text is inserted as it comes, so callers escape it
    // first. That lets them append ready-made roff.
    std::string s = ".TP\n.B " + roff(name);
    // The argument must be a string, "" for none, because its first character is read without a
    // null check. The quotes keep the leading blank and any blanks inside, as in "X Y [BUTTONS]",
    // within one macro argument.
    if (*argument) s += " \" \\fI" + roff(argument) + "\\fR\"";
    return s + "\n" + text + "\n";
}

std::string optionsSection() {
    std::string s;
    // A note follows only when one of the two programs does not take the option: --window (true,
    // false) ends with "(vizura only.)", while --data (true, true) gets none. The notes are joined
    // on after roff() because the second already contains an escaped minus.
    for (const OptionRow& o : kOptions)
        s += roffItem(o.name, o.argument,
                      roff(o.text) + (o.batch ? "" : " (vizura only.)") + (o.window ? "" : " (vizura\\-batch only.)"));
    return s;
}

std::string keysSection() {
    std::string s;
    // Keys of the fixed help list are included too, since help is not consulted here. The argument
    // is "" and not nullptr because roffItem dereferences it.
    for (const KeyRow& k : kKeys) s += roffItem(k.key, "", roff(k.text));
    return s;
}

std::string batchSection() {
    std::string s;
    for (const BatchCommandRow& c : kCommands) s += roffItem(c.name, c.arguments, roff(c.text));
    return s;
}

std::string fieldsSection() {
    std::map<std::string, std::vector<std::string>> byGroup;
    // Fields are collected by group first; within a group they keep the order in which
    // printFieldNames() gives them.
    for (const auto& [name, group] : printFieldNames()) byGroup[group].push_back(name);
    std::string s;
    // Walking the table instead of the map gives the sections the table's order, not the map's
    // alphabetical one.
    for (const FieldGroupRow& g : kFieldGroups) {
        s += ".TP\n.B " + roff(g.group) + "\n" + roff(g.text) + ":\n";
        std::string names;
        // For a group without fields, operator[] creates an empty list, so the group still
        // appears, with an empty line of names.
        for (const std::string& n : byGroup[g.group]) names += (names.empty() ? "" : ", ") + n;
        // .IR alternates italic and roman from one argument to the next; the quotes make the whole
        // list one argument, so all of it is italic.
        s += ".IR \"" + roff(names) + "\"\n";
    }
    return s;
}

}  // namespace

// The spans take their length from the array type, so a new row needs no count changed. The arrays
// have static storage, so a span stays valid for the whole run.
std::span<const OptionRow> optionRows() { return kOptions; }
std::span<const KeyRow> keyRows() { return kKeys; }
std::span<const BatchCommandRow> batchCommandRows() { return kCommands; }
std::span<const FieldGroupRow> fieldGroupRows() { return kFieldGroups; }

// Compares the whole name, case included: "pass" is a command, "Pass" and an empty string are not.
bool isBatchCommand(const std::string& name) {
    for (const BatchCommandRow& c : kCommands)
        if (name == c.name) return true;
    return false;
}

// A row of the fixed list, whose help is nullptr, gives 40 blanks instead of constructing a string
// from a null pointer.
std::string laterKeyHelpLine(const KeyRow& row) {
    std::string line = std::string(" ") + (row.help ? row.help : "");
    // The test keeps resize from cutting a longer line, which is returned at its full length. "G -
    // zapne/vypne umele druzice" has 29 characters, 30 with the leading blank, so 10 blanks are
    // added.
    if (line.size() < 40) line.resize(40, ' ');
    return line;
}

std::string manPage(const std::string& pageTemplate) {
    // All four sections are built once per call, before the template is read, whether or not their
    // markers occur in it.
    const std::pair<const char*, std::string> parts[] = {
        {"@OPTIONS@", optionsSection()},
        {"@KEYS@", keysSection()},
        {"@BATCH@", batchSection()},
        {"@FIELDS@", fieldsSection()},
    };
    std::istringstream in(pageTemplate);
    std::string out;
    // Inserted text goes straight to the output and is not searched for markers. An empty template
    // gives an empty result.
    for (std::string line; std::getline(in, line);) {
        bool replaced = false;
        // A marker must be the entire line; with a blank before or after it, the line is copied as
        // ordinary text. The markers differ, so at most one matches, and one that occurs twice in
        // the template is replaced both times.
        for (const auto& [marker, text] : parts)
            if (line == marker) {
                out += text;
                replaced = true;
            }
        // getline drops the line end, so it is put back here, also after a last line that had
        // none. Sections end with their own newline and need no other.
        if (!replaced) out += line + "\n";
    }
    return out;
}
