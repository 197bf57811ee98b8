// Text output on the raster: whole cells in two colours, the font's free
// accent rows, number templates and plain numbers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include <SDL.h>

#include "platform/platform.h"
#include "tests/platform_helpers.h"

namespace {
constexpr Colour FG = 0xFFC800, BG = 0x000080, UNTOUCHED = 0x123456;

// Checks that cell (row, column) shows ch in FG on BG, clipped to the screen.
void expectCell(const Raster& r, int row, int column, unsigned char ch) {
    const uint8_t* g = glyphRows(ch);
    for (int i = 0; i < 14; ++i)
        for (int j = 0; j < 8; ++j) {
            const int x = 8 * (column - 1) + j, y = 14 * (row - 1) + i;
            if (x >= r.width || y >= r.height) continue;
            const Colour want = (g[i] & (0x80 >> j)) ? FG : BG;
            ASSERT_EQ(px(r, x, y), want) << "cell " << row << "," << column << " '" << ch << "' at " << j
                                         << "," << i;
        }
}
}  // namespace

TEST(TextCells, PrintingPaintsWholeCellsAndMovesTheCursor) {
    Raster r;
    openRaster(r, 30, 30);  // 3 whole columns and a 6-pixel sliver; 2 rows
    EXPECT_EQ(r.textColumns, 3);
    EXPECT_EQ(r.textRows, 2);
    clearPage(r, UNTOUCHED);
    setTextColours(r, FG, BG);
    printAt(r, 2, 2, "Ag");
    expectCell(r, 2, 2, 'A');
    expectCell(r, 2, 3, 'g');
    EXPECT_EQ(r.textCursor.column, 4);
    // Neighbouring cells are left alone.
    EXPECT_EQ(px(r, 7, 20), UNTOUCHED);
    EXPECT_EQ(px(r, 10, 13), UNTOUCHED);
    // Past the right edge: the partial cell is clipped, the rest dropped.
    printAt(r, 1, 4, "x\x01Z");
    expectCell(r, 1, 4, 'x');
    EXPECT_EQ(r.textCursor.column, 7);
    // Characters without a glyph paint a blank cell; the foreground alone changes.
    setTextColour(r, 0xFFFFFF);
    EXPECT_EQ(r.textBackground, BG);
    setTextColours(r, FG, BG);
    printAt(r, 1, 1, "\x01");
    expectCell(r, 1, 1, ' ');
    printAt(r, 1, 1, "\xE1");
    expectCell(r, 1, 1, ' ');
    // Cells wholly outside the screen are harmless.
    printAt(r, -5, -5, "abc");
    printAt(r, 1000, 1000, "abc");
}

TEST(TextCells, FontLeavesAccentRowsFreeInLowerCase) {
    for (unsigned char c = 'a'; c <= 'z'; ++c) {
        const uint8_t* g = glyphRows(c);
        EXPECT_EQ(g[0] | g[1] | g[2], 0) << c;
    }
    for (unsigned char c = 33; c <= 126; ++c) {
        const uint8_t* g = glyphRows(c);
        int ink = 0;
        for (int i = 0; i < 14; ++i) ink |= g[i];
        EXPECT_NE(ink, 0) << "glyph " << int(c) << " is empty";
    }
    const uint8_t* space = glyphRows(' ');
    for (int i = 0; i < 14; ++i) EXPECT_EQ(space[i], 0);
}

// The committed table is what the generator makes from the console font.
TEST(TextCells, FontTableIsTheGeneratorsOutput) {
    const char* font = "/usr/share/consolefonts/Lat15-Fixed14.psf.gz";
    if (access(font, R_OK) != 0) GTEST_SKIP() << "console-setup-linux font not installed";
    const std::string out = "/tmp/vizura-font-" + std::to_string(getpid()) + ".cpp";
    const std::string cmd = std::string("python3 '") + VIZURA_SOURCE_DIR + "/tools/font/make_font.py' '" + out + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto slurp = [](const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    EXPECT_EQ(slurp(out), slurp(std::string(VIZURA_SOURCE_DIR) + "/platform/font8x14.cpp"));
    std::remove(out.c_str());
}

TEST(NumberTemplates, RoundAlignSignAndOverflow) {
    struct Case { const char* tmpl; double value; const char* text; };
    const Case cases[] = {
        {"###.##", 3.14159, "  3.14"},
        {"###.##", 0.5, "  0.50"},
        {"###.##", -0.5, " -0.50"},
        {"###.##", 0.125, "  0.13"},   // exact halves go away from zero
        {"###.##", -0.125, " -0.13"},
        {"###.##", 0.625, "  0.63"},   // not to even
        {"###", 2.5, "  3"},
        {"###", -2.5, " -3"},
        {"###", 0.4, "  0"},
        {"###", -0.4, "  0"},          // no sign on a value that rounds to 0
        {"###.#", -0.04, "  0.0"},
        {"###", 999, "999"},
        {"###", -99, "-99"},           // the minus takes a digit position
        {"###", 999.5, "%1000"},       // rounding up overflows
        {"###", -100, "%-100"},
        {"###", 12345, "%12345"},
        {"#", 7, "7"},
        {"#", 10, "%10"},
        {"#", -1, "%-1"},
        {"+##.#", 5.25, " +5.3"},
        {"+##.#", -5.25, " -5.3"},
        {"+##.#", 0, " +0.0"},
        {"+##.#", 99.94, "+99.9"},
        {"+##.#", -99.96, "%-100.0"},
        {"+###", 45, " +45"},
        {"+###", -180, "-180"},        // the sign has its own position
        {"+###", 1000, "%+1000"},
        {"####.####", 0.00005, "   0.0001"},
        {"##.###", 12.3456, "12.346"},
        {"##.###", 123.4, "%123.400"},
        {"########.####", 2451545.0, " 2451545.0000"},
        {".##", 0.5, ".50"},           // no digit before the point without a "#" there
        {".##", 1.5, "%1.50"},
        {"####.#", 9999.96, "%10000.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatTemplate(c.tmpl, c.value), c.text) << c.tmpl << " " << c.value;

    Raster r;
    openRaster(r, 80, 14);
    setTextColours(r, FG, BG);
    printTemplateAt(r, 1, 2, "+##.#", -5.25);
    expectCell(r, 1, 2, ' ');
    expectCell(r, 1, 3, '-');
    expectCell(r, 1, 4, '5');
    expectCell(r, 1, 6, '3');
}

TEST(PlainNumbers, IntegersWithSignSpaceAndSinglesToSevenDigits) {
    EXPECT_EQ(formatPlainInteger(0), " 0");
    EXPECT_EQ(formatPlainInteger(42), " 42");
    EXPECT_EQ(formatPlainInteger(-7), "-7");
    struct Case { float value; const char* text; };
    const Case cases[] = {
        {3.14159265f, "3.141593"}, {48.44f, "48.44"},     {-0.5f, "-0.5"},
        {100.0f, "100"},           {1234567.0f, "1234567"}, {12345678.0f, "1.234568e+07"},
        {0.0001f, "0.0001"},       {0.00001f, "1e-05"},   {0.0f, "0"},
        {-0.0f, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatPlainSingle(c.value), c.text) << c.value;
}

// The typed line every window back end shares: Backspace, Esc, the row's
// room, keys that are not text, and Enter leaving later keys queued.
TEST(LineEntry, EditsWithinTheRowAndStopsAtEnter) {
    Raster r;
    openRaster(r, 80, 28);  // 10 columns
    setTextColours(r, FG, BG);
    moveTextCursor(r, 1, 4);
    LineEntry e = beginLineEntry(r);
    EXPECT_EQ(e.start, 6);
    EXPECT_EQ(e.room, 4u);
    const struct {
        std::deque<std::string> keys;
        std::string line;
        bool done;
    } steps[] = {
        {{"a", "b", "\b", "c", "\xFF\x48", "\t"}, "ac", false},
        {{"d", "e", "f", "g"}, "acde", false},  // the row is full after four
        {{"\x1B"}, "", false},
        {{"x", "y", "\r", "z"}, "xy", true},
    };
    for (const auto& step : steps) {
        std::deque<std::string> keys = step.keys;
        applyLineKeys(e, r, keys);
        EXPECT_EQ(e.line, step.line);
        EXPECT_EQ(e.done, step.done);
        EXPECT_EQ(keys.size(), step.done ? 1u : 0u);  // "z" waits for the program
    }
    endLineEntry(e, r);
    expectCell(r, 1, 6, 'x');
    expectCell(r, 1, 7, 'y');
    expectCell(r, 1, 8, ' ');  // the cursor and the cleared "acde" are gone
    expectCell(r, 1, 9, ' ');
    EXPECT_EQ(r.textCursor.column, 8);
}

TEST(LineEntry, TakesSlovakLettersFromBothBackEnds) {
    // Every Slovak letter, small and capital, as the window's text input
    // gives it (UTF-8) and as the browser's keydown gives it (a code point):
    // one key each, kept in the line as typed and drawn as its base letter
    // with a mark in the cell's top rows.
    struct Letter {
        const char* utf8;
        int32_t codePoint;
        unsigned char base;
    };
    const Letter letters[] = {
        {"\xC3\xA1", 0xE1, 'a'},  {"\xC3\xA4", 0xE4, 'a'},  {"\xC4\x8D", 0x10D, 'c'}, {"\xC4\x8F", 0x10F, 'd'},
        {"\xC3\xA9", 0xE9, 'e'},  {"\xC3\xAD", 0xED, 'i'},  {"\xC4\xBA", 0x13A, 'l'}, {"\xC4\xBE", 0x13E, 'l'},
        {"\xC5\x88", 0x148, 'n'}, {"\xC3\xB3", 0xF3, 'o'},  {"\xC3\xB4", 0xF4, 'o'},  {"\xC5\x95", 0x155, 'r'},
        {"\xC5\xA1", 0x161, 's'}, {"\xC5\xA5", 0x165, 't'}, {"\xC3\xBA", 0xFA, 'u'},  {"\xC3\xBD", 0xFD, 'y'},
        {"\xC5\xBE", 0x17E, 'z'}, {"\xC3\x81", 0xC1, 'A'},  {"\xC3\x84", 0xC4, 'A'},  {"\xC4\x8C", 0x10C, 'C'},
        {"\xC4\x8E", 0x10E, 'D'}, {"\xC3\x89", 0xC9, 'E'},  {"\xC3\x8D", 0xCD, 'I'},  {"\xC4\xB9", 0x139, 'L'},
        {"\xC4\xBD", 0x13D, 'L'}, {"\xC5\x87", 0x147, 'N'}, {"\xC3\x93", 0xD3, 'O'},  {"\xC3\x94", 0xD4, 'O'},
        {"\xC5\x94", 0x154, 'R'}, {"\xC5\xA0", 0x160, 'S'}, {"\xC5\xA4", 0x164, 'T'}, {"\xC3\x9A", 0xDA, 'U'},
        {"\xC3\x9D", 0xDD, 'Y'},  {"\xC5\xBD", 0x17D, 'Z'},
    };
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    for (const Letter& l : letters) {
        SCOPED_TRACE(l.utf8);
        Platform p;
        SDL_Event ev{};
        ev.type = SDL_TEXTINPUT;
        std::snprintf(ev.text.text, sizeof ev.text.text, "x%sy", l.utf8);
        SDL_PushEvent(&ev);
        sdlPumpEvents(p);
        ASSERT_EQ(p.pendingKeys, (std::deque<std::string>{"x", l.utf8, "y"}));
        EXPECT_EQ(typedLetterOfCodePoint(l.codePoint), l.utf8);

        Raster r;
        openRaster(r, 160, 28);
        setTextColours(r, FG, BG);
        moveTextCursor(r, 1, 1);
        LineEntry e = beginLineEntry(r);
        applyLineKeys(e, r, p.pendingKeys);
        EXPECT_EQ(e.line, std::string("x") + l.utf8 + "y");
        // The letter's cell: its glyph below, a stroke in the rows above.
        bool mark = false;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 8; ++x) mark = mark || px(r, 8 * 3 + x, y) == FG;
        EXPECT_TRUE(mark);
        const uint8_t* g = glyphRows(l.base);
        for (int x = 0; x < 8; ++x) EXPECT_EQ(px(r, 8 * 3 + x, 8) == FG, bool(g[8] & (0x80 >> x))) << x;
        // Backspace takes the letter back whole.
        std::deque<std::string> back{"\b", "\b"};
        applyLineKeys(e, r, back);
        EXPECT_EQ(e.line, "x");
    }
    // Other characters beyond ASCII are no keys.
    EXPECT_EQ(typedLetterOfCodePoint(0x10B), "");  // c with dot above
    EXPECT_EQ(typedLetterOfCodePoint(0x3B1), "");  // alpha
    SDL_Quit();
}
