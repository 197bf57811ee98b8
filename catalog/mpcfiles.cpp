// Readers of the Minor Planet Center's element files: MPCORB.DAT-style
// one-line asteroid elements and CometEls.txt-style comet elements, with
// the packed designations and dates they use. Pure: text in, bodies out.
#include <algorithm>
#include <cmath>
#include <string>

#include "astro/astro.h"
#include "catalog/catalog.h"
#include "platform/data_items.h"

namespace {

// Columns from..to (1-based, inclusive) of a line, blanks trimmed; empty
// when the line is shorter.
std::string_view columns(std::string_view line, size_t from, size_t to) {
    // A field that starts past the end of the line reads the same as a blank one, so optional
    // columns need no length check of their own. One that only ends past it is cut at the line's
    // end.
    if (line.size() < from) return {};
    std::string_view v = line.substr(from - 1, std::min(to, line.size()) - (from - 1));
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    return v;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }

// One digit of the MPC's base 62: 0-9, A-Z (10-35), a-z (36-61); -1 else.
int32_t base62(char c) {
    if (isDigit(c)) return c - '0';
    if (isUpper(c)) return c - 'A' + 10;
    if (isLower(c)) return c - 'a' + 36;
    return -1;
}

// Takes unsigned whole numbers only: a sign or an inner blank refuses the field. Nine digits at
// most keep n within 999999999, which fits an int32_t. out is written only on success, so a
// caller's default survives a refusal.
bool digits(std::string_view v, int32_t& out) {
    if (v.empty() || v.size() > 9) return false;
    int32_t n = 0;
    for (char c : v) {
        if (!isDigit(c)) return false;
        n = n * 10 + (c - '0');
    }
    out = n;
    return true;
}

// Century letters: I 1800, J 1900, K 2000, L 2100.
bool packedYear(char century, char d1, char d2, int32_t& year) {
    if (century < 'I' || century > 'L' || !isDigit(d1) || !isDigit(d2)) return false;
    // 'K', '0', '7' gives (18 + 2) * 100 + 0 + 7 = 2007.
    year = (18 + (century - 'I')) * 100 + (d1 - '0') * 10 + (d2 - '0');
    return true;
}

// A half-month letter (A..Y without I) or a second letter (A..Z without I).
bool halfMonthLetter(char c) { return isUpper(c) && c != 'I' && c != 'Z'; }
bool secondLetter(char c) { return isUpper(c) && c != 'I'; }

bool number(std::string_view v, double& out) { return parseDataNumber(v, out); }

// Julian date (TT) of a calendar date at 0h plus a fraction of a day.
double julianDate(int32_t year, int32_t month, double day) {
    // 2440587.5 is the Julian date of 1970-01-01 0h. The day is added apart from the month's
    // first, so it may carry a fraction, and a day past the month's end runs on into the next
    // month. 2000 January 1.5 gives 10957 + 2440587.5 + 0.5 = 2451545.0.
    return double(daysFromCivil(year, month, 1)) + 2440587.5 + (day - 1.0);
}

std::vector<std::string_view> lines(std::string_view text) {
    // The views point into the caller's text, which must outlive them. Empty lines are kept, a
    // last line without a newline still counts, and a closing newline adds no extra line.
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = text.find('\n', i);
        if (j == std::string_view::npos) j = text.size();
        std::string_view l = text.substr(i, j - i);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        out.push_back(l);
        i = j + 1;
    }
    return out;
}

bool blank(std::string_view l) { return l.find_first_not_of(" \t") == std::string_view::npos; }

std::string text(std::string_view v) { return std::string(v); }

}  // namespace

// The length without trailing blanks picks the form: five characters for a number, seven for a
// survey or provisional designation. numbered stays 0 for the latter. On false, out may already
// hold a partial text, so use it only after true.
bool unpackDesignation(std::string_view packed, std::string& out, int32_t& numbered) {
    while (!packed.empty() && packed.back() == ' ') packed.remove_suffix(1);
    numbered = 0;
    if (packed.size() == 5) {
        // Numbered: five digits; a letter for the ten-thousands from 100000;
        // '~' and four base-62 digits from 620000.
        int32_t n = 0;
        if (packed[0] == '~') {
            for (size_t i = 1; i < 5; ++i) {
                const int32_t d = base62(packed[i]);
                if (d < 0) return false;
                n = n * 62 + d;
            }
            // The four digits count from zero: "~0000" is 620000 and "~000z" is 620061.
            n += 620000;
        } else {
            int32_t rest = 0;
            // A plain digit leads just as a letter does: "00433" is 0 * 10000 + 433, and "A0345"
            // is 10 * 10000 + 345 = 100345.
            const int32_t lead = base62(packed[0]);
            if (lead < 0 || !digits(packed.substr(1), rest)) return false;
            n = lead * 10000 + rest;
        }
        // Zero is refused because numbered == 0 tells the callers that the body has no number.
        if (n <= 0) return false;
        numbered = n;
        out = std::to_string(n);
        return true;
    }
    if (packed.size() != 7) return false;
    // Survey designations: "PLS2040" -> "2040 P-L", "T1S3138" -> "3138 T-1".
    int32_t survey = 0;
    // Four digits at the end cannot belong to a provisional designation, whose fourth character is
    // a letter, so this test takes nothing from the branch below.
    if (digits(packed.substr(3), survey)) {
        const std::string_view head = packed.substr(0, 3);
        const char* name = head == "PLS" ? "P-L" : head == "T1S" ? "T-1" : head == "T2S" ? "T-2" : head == "T3S" ? "T-3" : nullptr;
        if (!name) return false;
        out = std::to_string(survey) + " " + name;
        return true;
    }
    // Provisional: century, year, half-month, cycle count (base-62 tens and
    // a digit), second letter: "K07Tf8A" -> "2007 TA418". A comet's has its
    // number there instead and a fragment letter or '0' last: "J95O010" ->
    // "1995 O1".
    int32_t year = 0;
    const int32_t tens = base62(packed[4]);
    if (!packedYear(packed[0], packed[1], packed[2], year) || !halfMonthLetter(packed[3]) || tens < 0 ||
        !isDigit(packed[5]))
        return false;
    // In "K07Tf8A" the 'f' is 41 and the digit 8, so the order is 41 * 10 + 8 = 418.
    const int32_t order = tens * 10 + (packed[5] - '0');
    const char last = packed[6];
    out = std::to_string(year) + " " + packed[3];
    // A capital at the end is the second letter, and a zero count is left unwritten: "J95X00A"
    // becomes "1995 XA".
    if (secondLetter(last)) {
        out += last;
        if (order > 0) out += std::to_string(order);
    } else if (last == '0' || isLower(last)) {
        // Here the order is the comet's own number, so it must be at least 1. A small letter names
        // a fragment and is written as a capital: "J94P01b" becomes "1994 P1-B".
        if (order == 0) return false;
        out += std::to_string(order);
        if (last != '0') out += std::string("-") + char(last - 'a' + 'A');
    } else {
        return false;
    }
    return true;
}

bool unpackEpoch(std::string_view packed, double& jd) {
    if (packed.size() != 5) return false;
    int32_t year = 0;
    if (!packedYear(packed[0], packed[1], packed[2], year)) return false;
    // Month and day are one base-62 character each: "K239D" is 2023, month 9, day 13. The day is
    // checked against 31 only, not against the length of the month.
    const int32_t month = base62(packed[3]), day = base62(packed[4]);
    if (month < 1 || month > 12 || day < 1 || day > 31) return false;
    jd = julianDate(year, month, day);
    return true;
}

// Each line that is not blank ends up either as a body or in skipped, so one bad record does not
// stop the rest. The texts are copied into the bodies, and nothing refers to fileText afterwards.
MinorBodyFile parseMpcOrb(std::string_view fileText) {
    MinorBodyFile f;
    std::vector<std::string_view> all = lines(fileText);
    // MPCORB.DAT opens with a header closed by a line of dashes; extracts
    // and the daily files have none.
    size_t first = 0;
    // Only the first line of dashes counts. Without one, first stays 0 and reading starts at the
    // top of the text.
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].rfind("----------", 0) == 0) {
            first = i + 1;
            break;
        }
    for (size_t i = first; i < all.size(); ++i) {
        const std::string_view l = all[i];
        if (blank(l)) continue;
        MinorBody b;
        std::string designation;
        int32_t numbered = 0;
        // The values of h and g stand when their columns are blank; the other elements must all be
        // present and readable.
        double h = 99, g = 0.15, m = 0, peri = 0, node = 0, incl = 0, e = 0, a = 0, epoch = 0;
        const std::string_view hText = columns(l, 9, 13), gText = columns(l, 15, 19);
        // The last required column is 103, the end of the semi-major axis, hence the length test.
        // The eccentricity must stay below 1 because the orbit is built from a mean anomaly and a
        // positive semi-major axis, which describe an ellipse.
        const bool ok = l.size() >= 103 && unpackDesignation(columns(l, 1, 7), designation, numbered) &&
                        (hText.empty() || number(hText, h)) && (gText.empty() || number(gText, g)) &&
                        unpackEpoch(columns(l, 21, 25), epoch) && number(columns(l, 27, 35), m) &&
                        number(columns(l, 38, 46), peri) && number(columns(l, 49, 57), node) &&
                        number(columns(l, 60, 68), incl) && number(columns(l, 71, 79), e) &&
                        number(columns(l, 93, 103), a) && e >= 0.0 && e < 1.0 && a > 0.0 && a < 1e6;
        if (!ok) {
            ++f.skipped;
            continue;
        }
        b.number = numbered;
        // A numbered body starts with no designation, since its number identifies it; the readable
        // column may still supply a provisional one below.
        b.designation = numbered ? "" : designation;
        b.h = float(h);
        b.g = float(g);
        b.orbit = orbitFromMeanAnomaly(a, e, m * DEG_TO_RAD, epoch, incl * DEG_TO_RAD, node * DEG_TO_RAD,
                                       peri * DEG_TO_RAD);
        // "(1) Ceres", "(100345) 2000 AA1" or "2007 TA418" where the file has it.
        const std::string_view readable = columns(l, 167, 194);
        if (!readable.empty() && readable[0] == '(' && readable.find(')') != std::string_view::npos) {
            // The call to columns only trims the blanks after the parenthesis. What remains is
            // told apart by its first character: a digit means a provisional designation, which
            // opens with its year, and anything else is a name.
            std::string_view rest = columns(readable.substr(readable.find(')') + 1), 1, 200);
            if (!rest.empty() && !isDigit(rest[0])) b.name = text(rest);
            else if (!rest.empty()) b.designation = text(rest);
            b.label = text(readable);
        } else if (!readable.empty() && !numbered) {
            b.designation = text(readable);
        }
        // Used when the readable column gave no label: a numbered body shows as "(433)", the
        // others by their designation. The local designation is needed here because b.designation
        // was left empty for numbered bodies.
        if (b.label.empty()) b.label = numbered ? "(" + designation + ")" : b.designation;
        f.bodies.push_back(std::move(b));
    }
    return f;
}

// Works like parseMpcOrb, line by line with a count of skipped records, but there is no header to
// pass over and the orbit is given by its perihelion instead of a mean anomaly.
MinorBodyFile parseCometEls(std::string_view fileText) {
    MinorBodyFile f;
    for (const std::string_view l : lines(fileText)) {
        if (blank(l)) continue;
        MinorBody b;
        b.comet = true;
        int32_t periodic = 0, year = 0, month = 0;
        double day = 0, q = 0, e = 0, peri = 0, node = 0, incl = 0, h = 99, g = 4;
        std::string provisional;
        int32_t unused = 0;
        const std::string_view numText = columns(l, 1, 4), provText = columns(l, 6, 12);
        const std::string_view hText = columns(l, 92, 95), gText = columns(l, 97, 100);
        const char type = l.size() >= 5 ? l[4] : ' ';
        // A comet needs a periodic number or a provisional designation. With a number, the
        // designation columns may hold just one or two small letters, which unpackDesignation
        // refuses by length. Eccentricities of 1 and above are accepted, as comets can follow
        // parabolas and hyperbolas.
        const bool ok = l.size() >= 100 && (numText.empty() || digits(numText, periodic)) &&
                        std::string_view("CPDXIA").find(type) != std::string_view::npos &&
                        (provText.empty() || unpackDesignation(provText, provisional, unused) ||
                         (periodic > 0 && provText.size() <= 2 && std::all_of(provText.begin(), provText.end(), isLower))) &&
                        (periodic > 0 || !provText.empty()) && digits(columns(l, 15, 18), year) &&
                        digits(columns(l, 20, 21), month) && month >= 1 && month <= 12 &&
                        number(columns(l, 23, 29), day) && day >= 0 && day < 32 && number(columns(l, 31, 39), q) &&
                        number(columns(l, 42, 49), e) && number(columns(l, 52, 59), peri) &&
                        number(columns(l, 62, 69), node) && number(columns(l, 72, 79), incl) &&
                        (hText.empty() || number(hText, h)) && (gText.empty() || number(gText, g)) && q > 0 &&
                        q < 1e4 && e >= 0 && e < 100;
        if (!ok) {
            ++f.skipped;
            continue;
        }
        b.number = periodic;
        b.h = float(h);
        b.g = float(g);
        // The perihelion distance stays finite at e = 1, where a semi-major axis does not, so one
        // form serves every accepted orbit.
        b.orbit.q = q;
        b.orbit.e = e;
        b.orbit.perihelionArg = peri * DEG_TO_RAD;
        b.orbit.node = node * DEG_TO_RAD;
        b.orbit.inclination = incl * DEG_TO_RAD;
        b.orbit.perihelionJd = julianDate(year, month, day);
        int32_t epochDigits = 0;
        const std::string_view epochText = columns(l, 82, 89);
        // The epoch is optional: when it is blank or malformed, the comet is kept and epochJd
        // stays at its default. 20240913 splits into 20240913 / 10000 = 2024, / 100 % 100 = 9 and
        // % 100 = 13. The clamps keep month and day within a calendar's range.
        if (epochText.size() == 8 && digits(epochText, epochDigits))
            b.orbit.epochJd = julianDate(epochDigits / 10000, std::clamp(epochDigits / 100 % 100, 1, 12),
                                         std::clamp(epochDigits % 100, 1, 31));
        // "2P/Encke", "C/2023 A3 (Tsuchinshan-ATLAS)", "P/2021 HS (PANSTARRS)".
        const std::string_view full = columns(l, 103, 158);
        const size_t paren = full.find(" (");
        const size_t slash = full.find('/');
        if (paren != std::string_view::npos && full.back() == ')') {
            b.designation = text(full.substr(0, paren));
            // Three characters are dropped besides the designation: the blank, the opening and the
            // closing parenthesis. In "C/2023 A3 (Tsuchinshan-ATLAS)" paren is 9 and the size 29,
            // so the name is the 17 characters from position 11.
            b.name = text(full.substr(paren + 2, full.size() - paren - 3));
        } else if (slash != std::string_view::npos && slash > 0 && isDigit(full[0])) {
            // A leading digit tells "2P/Encke", where the slash parts number and name, from
            // "C/2023 A3", where it belongs to the designation.
            b.designation = text(full.substr(0, slash));
            b.name = text(full.substr(slash + 1));
        } else if (!full.empty()) {
            b.designation = text(full);
        } else {
            // With no readable text the designation is rebuilt from the packed columns: "2P" for a
            // numbered comet, "C/2023 A3" for another. The checks above ensure that provisional is
            // filled when there is no number.
            b.designation = periodic > 0 ? std::to_string(periodic) + type : std::string(1, type) + "/" + provisional;
        }
        b.label = full.empty() ? b.designation : text(full);
        f.bodies.push_back(std::move(b));
    }
    return f;
}
