// Names as typed: Greek letters written out, as glyphs or abbreviated, and
// Latin letters with or without their accents all compare alike.
#include "app/name_fold.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// One Greek letter in its several forms. Both functions below work with the abbreviation;
// spellings holds only other written forms, and an empty string fills an unused place, so a search
// has to pass over it.
struct GreekLetter {
    const char* abbreviation;
    const char* glyph;  // UTF-8
    const char* spellings[3];
};
// Each glyph is two bytes long, which the pair match in foldName and the decoding in bayerGlyph
// rely on. No abbreviation begins another one, so the order of the entries does not matter.
const GreekLetter kGreek[] = {
    {"alf", "\xCE\xB1", {"alfa", "alpha", ""}},   {"bet", "\xCE\xB2", {"beta", "", ""}},
    {"gam", "\xCE\xB3", {"gama", "gamma", ""}},   {"del", "\xCE\xB4", {"delta", "", ""}},
    {"eps", "\xCE\xB5", {"epsilon", "", ""}},     {"zet", "\xCE\xB6", {"zeta", "", ""}},
    {"eta", "\xCE\xB7", {"", "", ""}},            {"the", "\xCE\xB8", {"theta", "teta", "tetha"}},
    {"iot", "\xCE\xB9", {"iota", "jota", ""}},    {"kap", "\xCE\xBA", {"kapa", "kappa", ""}},
    {"lam", "\xCE\xBB", {"lambda", "", ""}},      {"mu", "\xCE\xBC", {"mi", "", ""}},
    {"nu", "\xCE\xBD", {"ni", "", ""}},           {"ksi", "\xCE\xBE", {"xi", "", ""}},
    {"omi", "\xCE\xBF", {"omikron", "omicron", ""}}, {"pi", "\xCF\x80", {"", "", ""}},
    {"rho", "\xCF\x81", {"ro", "", ""}},          {"sig", "\xCF\x83", {"sigma", "", ""}},
    {"tau", "\xCF\x84", {"", "", ""}},            {"ups", "\xCF\x85", {"upsilon", "ypsilon", ""}},
    {"phi", "\xCF\x86", {"fi", "", ""}},          {"chi", "\xCF\x87", {"", "", ""}},
    {"psi", "\xCF\x88", {"", "", ""}},            {"ome", "\xCF\x89", {"omega", "", ""}},
};

// Latin letters with diacritics (UTF-8, two bytes) and their base letters.
const char* const kAccented[][2] = {
    {"\xC3\xA1", "a"}, {"\xC3\xA4", "a"}, {"\xC4\x8D", "c"}, {"\xC4\x8F", "d"}, {"\xC3\xA9", "e"},
    {"\xC4\x9B", "e"}, {"\xC3\xAD", "i"}, {"\xC4\xBA", "l"}, {"\xC4\xBE", "l"}, {"\xC5\x88", "n"},
    {"\xC3\xB3", "o"}, {"\xC3\xB4", "o"}, {"\xC3\xB6", "o"}, {"\xC5\x95", "r"}, {"\xC5\x99", "r"},
    {"\xC5\xA1", "s"}, {"\xC5\xA5", "t"}, {"\xC3\xBA", "u"}, {"\xC5\xAF", "u"}, {"\xC3\xBC", "u"},
    {"\xC3\xBD", "y"}, {"\xC5\xBE", "z"}, {"\xC3\x81", "a"}, {"\xC4\x8C", "c"}, {"\xC4\x8E", "d"},
    {"\xC3\x89", "e"}, {"\xC3\x8D", "i"}, {"\xC4\xBD", "l"}, {"\xC5\x87", "n"}, {"\xC3\x93", "o"},
    {"\xC5\xA0", "s"}, {"\xC5\xA4", "t"}, {"\xC3\x9A", "u"}, {"\xC3\x9D", "y"}, {"\xC5\xBD", "z"},
    {"\xC3\x84", "a"}, {"\xC4\xB9", "l"}, {"\xC3\x94", "o"}, {"\xC5\x94", "r"},
};

}  // namespace

// Works in two passes: the first rewrites the bytes as lower-case words parted by blanks, the
// second shortens the words that spell a Greek letter and joins them all. "Alpha Cen" becomes
// "alpha cen" and then "alfcen", the same as the alpha glyph followed by "Cen".
std::string foldName(std::string_view text, bool marked) {
    std::string words;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A mark counts only directly before a letter: "dru.zica" gives "druzica", but a full stop
        // before a digit, a blank or the end stays in the name.
        if (marked && (c == ',' || c == '.') && i + 1 < text.size() &&
            std::isalpha(static_cast<unsigned char>(text[i + 1]))) {
            ++i;
            continue;
        }
        bool replaced = false;
        if (c >= 0x80 && i + 1 < text.size()) {
            const std::string_view two = text.substr(i, 2);
            for (const auto& a : kAccented)
                if (two == a[0]) {
                    words += a[1];
                    replaced = true;
                    break;
                }
            if (!replaced)
                for (const GreekLetter& g : kGreek)
                    if (two == g.glyph) {
                        // The blank in front closes the word before it, so "alfa" with a beta
                        // glyph right behind becomes "alfa bet" and both are recognised. None
                        // follows, so a component digit stays attached.
                        words += std::string(" ") + g.abbreviation;
                        replaced = true;
                        break;
                    }
            if (replaced) {
                i += 2;
                continue;
            }
        }
        // A byte of 0x80 or above that matched neither table adds nothing, so an unlisted
        // character, such as a capital Greek letter, drops out of the result.
        if (c == ' ' || c == '\t') words += ' ';
        else if (c < 0x80) words += char(std::tolower(c));
        ++i;
    }
    // Greek letter names written out become the abbreviations, keeping a
    // component digit ("alfa1" -> "alf1").
    std::string out, word;
    auto flush = [&out, &word]() {
        if (word.empty()) return;
        size_t digits = word.size();
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(word[digits - 1]))) --digits;
        const std::string stem = word.substr(0, digits), tail = word.substr(digits);
        // The stem is empty for a word of digits alone, hence the test for empty spellings:
        // without it the "61" of "61 Cyg" would match an unused place and come out as "alf61".
        for (const GreekLetter& g : kGreek)
            for (const char* spelling : g.spellings)
                if (*spelling && stem == spelling) {
                    out += g.abbreviation + tail;
                    word.clear();
                    return;
                }
        out += word;
        word.clear();
    };
    for (const char ch : words) {
        if (ch == ' ') flush();
        else word += ch;
    }
    // The last word has no blank behind it to close it.
    flush();
    return out;
}

std::string bayerGlyph(const std::string& bayer) {
    for (const GreekLetter& g : kGreek) {
        const size_t n = std::strlen(g.abbreviation);
        // On a name shorter than the abbreviation compare uses what there is and finds it unequal,
        // so even an empty name is handled and substr below stays in range.
        if (bayer.compare(0, n, g.abbreviation) != 0) continue;
        const std::string tail = bayer.substr(n);
        // An empty tail passes, so a bare "kap" is converted. "beta" leaves the tail "a" and is
        // returned unchanged.
        if (!std::all_of(tail.begin(), tail.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            continue;
        const unsigned char b0 = static_cast<unsigned char>(g.glyph[0]), b1 = static_cast<unsigned char>(g.glyph[1]);
        // Joins the payload bits of a two-byte UTF-8 sequence: for alpha, 0xCE 0xB1 gives 0x380 |
        // 0x31 = 0x3B1 and so byte 128; omega, 0x3C9, gives 152.
        const int32_t codePoint = ((b0 & 0x1F) << 6) | (b1 & 0x3F);
        return std::string(1, char(128 + codePoint - 0x3B1)) + tail;
    }
    return bayer;
}
