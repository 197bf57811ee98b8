// Items and numbers of the comma- or line-separated data files.
#include "platform/data_items.h"

#include <cmath>
#include <fstream>

#include "platform/platform.h"

// Opening at the end lets tellg give the length. A missing, empty or unreadable file gives the
// same empty result, so the caller cannot tell these apart.
DataItems readDataItems(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return DataItems{};
    const std::streamoff length = in.tellg();
    // Spans keep offset and length in 32 bits, so a longer text could not be addressed.
    if (length <= 0 || length >= std::streamoff(UINT32_MAX)) return DataItems{};
    std::string text(size_t(length), '\0');
    in.seekg(0);
    if (!in.read(text.data(), length)) return DataItems{};
    return splitDataItems(std::move(text));
}

DataItems splitDataItems(std::string contents) {
    DataItems out;
    if (contents.size() >= size_t(UINT32_MAX)) return out;
    // Spans are offsets into this text, not pointers, so they stay right when the result is moved
    // or copied.
    out.text = std::move(contents);
    const std::string& text = out.text;
    const size_t n = text.size();
    out.spans.reserve(n / 6);
    const auto isBlank = [](char ch) { return ch == ' ' || ch == '\t'; };
    const auto add = [&out](size_t from, size_t to) {
        out.spans.emplace_back(uint32_t(from), uint32_t(to - from));
    };

    size_t i = 0;
    while (i < n) {
        size_t lineEnd = i;
        bool blank = true;
        while (lineEnd < n && text[lineEnd] != '\n' && text[lineEnd] != '\r') {
            if (!isBlank(text[lineEnd])) blank = false;
            ++lineEnd;
        }
        // Items of one line, separated by commas; a blank line has none.
        size_t j = i;
        // The end test comes after an item is added, so empty fields keep their place: "1,,2,"
        // gives "1", "", "2" and "".
        while (!blank) {
            while (j < lineEnd && isBlank(text[j])) ++j;
            if (j < lineEnd && text[j] == '"') {
                // A quoted text may hold commas; it ends at the next quote.
                size_t close = j + 1;
                while (close < lineEnd && text[close] != '"') ++close;
                // Blanks inside the quotes are kept; without a closing quote the item runs to the
                // end of the line.
                add(j + 1, close);
                j = close;
                while (j < lineEnd && text[j] != ',') ++j;  // anything after it is ignored
            } else {
                size_t end = j;
                while (end < lineEnd && text[end] != ',') ++end;
                size_t last = end;
                while (last > j && isBlank(text[last - 1])) --last;
                add(j, last);
                j = end;
            }
            if (j >= lineEnd) break;
            ++j;  // past the comma
        }
        // "\r\n" is passed as one line end, and a lone "\r" or "\n" also counts.
        i = lineEnd;
        if (i < n && text[i] == '\r') ++i;
        if (i < n && text[i] == '\n') ++i;
    }
    return out;
}

// On false, value keeps what it held before.
bool parseDataNumber(std::string_view item, double& value) {
    if (item.empty()) return false;
    // Plain decimal numbers only: no hexadecimal, infinities or NaN.
    for (char ch : item) {
        // Blanks are refused too, so the item must come already trimmed.
        if (!((ch >= '0' && ch <= '9') || ch == '+' || ch == '-' || ch == '.' || ch == 'e' ||
              ch == 'E')) {
            return false;
        }
    }
    if (item[0] == '+') item.remove_prefix(1);
    double v = 0.0;
    const char* end = nullptr;
    const DecimalRead read = readDecimal(item.data(), item.data() + item.size(), v, end);
    // The whole item must be consumed, so a number with characters left after it is refused.
    if (read != DecimalRead::Ok || end != item.data() + item.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

