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
