// The shown page as a PNG file (libpng), for the batch runner's shots. Kept
// apart from the BMP code so that a build without libpng (the WebAssembly
// one) leaves only this file out.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/raster.h"

bool saveShownPagePng(const Raster& r, const std::string& path) {
    if (r.shownPage < 0 || r.shownPage >= int(r.pages.size()) || r.width <= 0 || r.height <= 0)
        return false;
    const Page& page = r.pages[size_t(r.shownPage)];
    if (page.size() != size_t(r.width) * size_t(r.height)) return false;
    std::vector<uint8_t> rgbBytes(page.size() * 3);
    for (size_t i = 0; i < page.size(); ++i) {
        rgbBytes[3 * i] = uint8_t(page[i] >> 16);
        rgbBytes[3 * i + 1] = uint8_t(page[i] >> 8);
        rgbBytes[3 * i + 2] = uint8_t(page[i]);
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(r.width);
    image.height = png_uint_32(r.height);
    image.format = PNG_FORMAT_RGB;
    const std::string temp = path + ".part";
    const bool ok = png_image_write_to_file(&image, temp.c_str(), 0, rgbBytes.data(),
                                            png_int_32(r.width * 3), nullptr) != 0;
    png_image_free(&image);
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

namespace {

// The PNG of img onto an open file; libpng's errors come back through
// setjmp, so nothing here lives across it but the arguments.
bool writePngRows(png_structp png, png_infop info, std::FILE* out, const Image& img, uint8_t* row) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_init_io(png, out);
    // A chart is mostly one colour: the fastest deflate level keeps the file
    // small enough and the writing well under a second.
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(img.width), png_uint_32(img.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < img.height; ++y) {
        const Colour* src = img.pixels.data() + size_t(y) * size_t(img.width);
        for (int32_t x = 0; x < img.width; ++x) {
            row[3 * size_t(x)] = uint8_t(src[x] >> 16);
            row[3 * size_t(x) + 1] = uint8_t(src[x] >> 8);
            row[3 * size_t(x) + 2] = uint8_t(src[x]);
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool saveImagePng(const Image& img, const std::string& path) {
    if (img.width <= 0 || img.height <= 0 || img.pixels.size() != size_t(img.width) * size_t(img.height))
        return false;
    const std::string temp = path + ".part";
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<uint8_t> row(size_t(img.width) * 3);
    bool ok = png && info && writePngRows(png, info, out, img, row.data());
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    ok = std::fclose(out) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}
