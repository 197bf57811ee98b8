// The PNG writer of the WebAssembly build, which has no libpng: the picture
// in stored (uncompressed) deflate blocks, with the chunk checksums and the
// zlib checksum the format asks for. The desktop builds use png.cpp.
#ifdef __EMSCRIPTEN__
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/raster.h"

namespace {

// Entry n is the CRC-32 remainder of the byte n after eight shifts, lowest bit first, so that
// putChunk can take a whole byte per step. Built once, at the first call.
const std::array<uint32_t, 256>& crcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// Highest byte first, the order PNG wants for its numbers and zlib for its closing checksum.
void putWord(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 255);
}

// The length counts the data alone, while the CRC covers the type and the data but not the length.
// `type` must have four characters.
void putChunk(std::string& out, const char* type, const std::string& data) {
    putWord(out, uint32_t(data.size()));
    const std::string body = std::string(type, 4) + data;
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : body) crc = crcTable()[(crc ^ b) & 255] ^ (crc >> 8);
    out += body;
    putWord(out, crc ^ 0xFFFFFFFFu);
}

}  // namespace

bool saveImagePng(const Image& img, const std::string& path) {
    if (img.width <= 0 || img.height <= 0 || img.pixels.size() != size_t(img.width) * size_t(img.height))
        return false;
    // Rows of filter byte 0 and RGB triples.
    std::string raw;
    raw.reserve(size_t(img.height) * (1 + 3 * size_t(img.width)));
    for (int32_t y = 0; y < img.height; ++y) {
        raw += '\0';
        for (int32_t x = 0; x < img.width; ++x) {
            const Colour c = img.pixels[size_t(y) * size_t(img.width) + size_t(x)];
            raw += char(c >> 16 & 255);
            raw += char(c >> 8 & 255);
            raw += char(c & 255);
        }
    }
    // The zlib header: deflate with a 32 KB window. The second byte makes the pair, 0x7801 = 30721
    // = 31 * 991, the multiple of 31 that readers check for.
    std::string z = "\x78\x01";
    // Adler-32 over the unpacked bytes, block headers left out; `a` starts at 1.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521u;
        b = (b + a) % 65521u;
    }
    // A stored block's length has 16 bits, hence the step: 70000 bytes give blocks of 65535 and
    // 4465, and just the second carries the final flag 1.
    for (size_t from = 0; from < raw.size() || from == 0; from += 65535) {
        const size_t n = std::min<size_t>(65535, raw.size() - from);
        z += char(from + n >= raw.size() ? 1 : 0);
        z += char(n & 255);
        z += char(n >> 8);
        // The length again with its bits inverted, as a stored block requires.
        z += char(~n & 255);
        z += char((~n >> 8) & 255);
        z.append(raw, from, n);
        if (raw.empty()) break;
    }
    putWord(z, (b << 16) | a);
    std::string header;
    putWord(header, uint32_t(img.width));
    putWord(header, uint32_t(img.height));
    // The explicit 5 keeps the zero bytes, at which a plain C string would end.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter choice, no interlace
    std::string file = "\x89PNG\r\n\x1a\n";
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", z);
    putChunk(file, "IEND", "");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // fclose comes first so that the file is closed even after a short write; its own result
    // counts because buffered bytes may fail only then.
    return std::fclose(out) == 0 && ok;
}
#endif
