// The comma- or line-separated text files of the data folder (planet.dat,
// komety.dat, the name and object catalogues): their items and numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Items of a comma- or line-separated text file (quoted texts lose their
// quotes; blank lines give no item); none when the file cannot be read. The
// items are kept as spans of the file's text, so reading costs no
// allocation per item.
struct DataItems {
    std::string text;
    std::vector<std::pair<uint32_t, uint32_t>> spans;  // offset and length in text
    size_t size() const { return spans.size(); }
    std::string_view operator[](size_t i) const {
        return std::string_view(text).substr(spans[i].first, spans[i].second);
    }
};
DataItems readDataItems(const std::string& path);
// The same from a file's contents already read.
DataItems splitDataItems(std::string contents);
// Strict number parsing: false for anything but one finite decimal number.
bool parseDataNumber(std::string_view item, double& value);
