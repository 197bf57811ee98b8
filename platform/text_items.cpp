// The comma/line separated item reader of the settings files (TextItems),
// and the one decimal number reader that it, the data files' items and the
// typed answers share.
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

void skipBlanksAndLineEnds(TextItems& t) {
    while (t.pos < t.data.size() && (isBlank(t.data[t.pos]) || isLineEnd(t.data[t.pos]))) ++t.pos;
}

void skipBlanks(TextItems& t) {
    while (t.pos < t.data.size() && isBlank(t.data[t.pos])) ++t.pos;
}

// Consumes one line end: CR LF, LF or a lone CR.
void consumeLineEnd(TextItems& t) {
    if (t.pos < t.data.size() && t.data[t.pos] == '\r') ++t.pos;
    if (t.pos < t.data.size() && t.data[t.pos] == '\n') ++t.pos;
}

// After an item: a comma or a line end ends it; anything else up to them is
// dropped.
void finishItem(TextItems& t) {
    while (t.pos < t.data.size() && t.data[t.pos] != ',' && !isLineEnd(t.data[t.pos])) ++t.pos;
    if (t.pos < t.data.size() && t.data[t.pos] == ',')
        ++t.pos;
    else
        consumeLineEnd(t);
}

}  // namespace

bool openTextItems(TextItems& t, const std::string& path) {
    t.data.clear();
    t.pos = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    const std::vector<uint8_t> bytes = readFileBytes(path);
    t.data.assign(bytes.begin(), bytes.end());
    if (t.data.compare(0, 3, "\xEF\xBB\xBF") == 0) t.pos = 3;  // UTF-8 mark
    return true;
}

bool atEnd(const TextItems& t) {
    for (size_t i = t.pos; i < t.data.size(); ++i)
        if (!isBlank(t.data[i]) && !isLineEnd(t.data[i])) return false;
    return true;
}

std::string readItem(TextItems& t) {
    skipBlanksAndLineEnds(t);
    std::string item;
    if (t.pos < t.data.size() && t.data[t.pos] == '"') {
        ++t.pos;
        while (t.pos < t.data.size() && t.data[t.pos] != '"' && !isLineEnd(t.data[t.pos]))
            item += t.data[t.pos++];
        if (t.pos < t.data.size() && t.data[t.pos] == '"') ++t.pos;
        finishItem(t);
        return item;
    }
    while (t.pos < t.data.size() && t.data[t.pos] != ',' && !isLineEnd(t.data[t.pos]))
        item += t.data[t.pos++];
    finishItem(t);
    while (!item.empty() && isBlank(item.back())) item.pop_back();
    return item;
}

DecimalRead readDecimal(const char* first, const char* last, double& value, const char*& end) {
#if defined(__cpp_lib_to_chars)
    const auto res = std::from_chars(first, last, value);
    end = res.ptr;
    if (res.ec == std::errc::result_out_of_range) return DecimalRead::OutOfRange;
    return res.ec == std::errc() ? DecimalRead::Ok : DecimalRead::Invalid;
#else
    // The WebAssembly build's C++ library has no floating-point from_chars.
    // strtod, in the "C" locale the program never leaves, reads the same
    // literals once it is shown only the characters a literal may hold.
    end = first;
    size_t n = 0;
    while (first + n < last && (std::isdigit(static_cast<unsigned char>(first[n])) || first[n] == '.' ||
                                first[n] == '-' || first[n] == '+' || first[n] == 'e' || first[n] == 'E'))
        ++n;
    if (n == 0 || first[0] == '+') return DecimalRead::Invalid;
    const std::string text(first, n);
    char* stop = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &stop);
    if (stop == text.c_str()) return DecimalRead::Invalid;
    end = first + (stop - text.c_str());
    if (errno == ERANGE) return DecimalRead::OutOfRange;
    value = v;
    return DecimalRead::Ok;
#endif
}

double leadingNumber(std::string_view s, ExponentLetters letters) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const size_t start = i;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return 0;
    std::string literal(s.substr(start, i - start));
    const bool exponentLetter =
        i < s.size() && (s[i] == 'e' || s[i] == 'E' ||
                         (letters == ExponentLetters::EOrD && (s[i] == 'd' || s[i] == 'D')));
    if (exponentLetter) {
        // An exponent counts only when digits follow it.
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        const size_t expStart = j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
        if (j > expStart) literal += "e" + std::string(s.substr(i + 1, j - i - 1));
    }
    double value = 0;
    const char* end = nullptr;
    const DecimalRead res = readDecimal(literal.data(), literal.data() + literal.size(), value, end);
    if (res == DecimalRead::OutOfRange) {
        // Overflow gives the largest finite magnitude, underflow zero.
        const bool tiny = literal.find('e') != std::string::npos &&
                          literal[literal.find('e') + 1] == '-';
        value = tiny ? 0.0 : 1.7976931348623157e308;
    } else if (res != DecimalRead::Ok) {
        value = 0;
    }
    return negative ? -value : value;
}

float leadingSingle(std::string_view s) {
    const float single = float(leadingNumber(s, ExponentLetters::E));
    return std::isfinite(single) ? single : 0.0f;
}

std::string readLineItem(TextItems& t) {
    std::string line;
    while (t.pos < t.data.size() && !isLineEnd(t.data[t.pos])) line += t.data[t.pos++];
    consumeLineEnd(t);
    return line;
}

// A number ends at a blank as well as at a comma or line end, so that
// blank-separated columns read as separate numbers.
double readNumber(TextItems& t) {
    skipBlanksAndLineEnds(t);
    if (t.pos < t.data.size() && t.data[t.pos] == '"') return leadingNumber(readItem(t), ExponentLetters::EOrD);
    const size_t start = t.pos;
    while (t.pos < t.data.size() && t.data[t.pos] != ',' && !isLineEnd(t.data[t.pos]) &&
           !isBlank(t.data[t.pos]))
        ++t.pos;
    const double value = leadingNumber(std::string_view(t.data).substr(start, t.pos - start), ExponentLetters::EOrD);
    skipBlanks(t);
    if (t.pos < t.data.size() && t.data[t.pos] == ',')
        ++t.pos;
    else
        consumeLineEnd(t);
    return value;
}

bool readNumbers(TextItems& items, float* out, int32_t count) {
    for (int32_t k = 0; k < count; ++k) {
        if (atEnd(items)) return false;
        out[k] = float(readNumber(items));
    }
    return true;
}

int32_t readInt(TextItems& t) {
    const double v = std::round(readNumber(t));
    if (v >= double(INT32_MAX)) return INT32_MAX;
    if (v <= double(INT32_MIN)) return INT32_MIN;
    return int32_t(v);
}
