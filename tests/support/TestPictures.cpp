/*
 * Encodes a left-red, right-blue RGB picture as JPEG with libjpeg's memory destination or as PNG
 * with libpng's simplified API, returning the encoded bytes as a string.
 */
#include "tests/support/TestPictures.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace {

// Interleaved RGB, three bytes a pixel, row by row; with an odd width the middle column is blue,
// e.g. width 5 makes columns 0 and 1 red.
std::vector<unsigned char> HalfRedHalfBlue(int width, int height)
{
    std::vector<unsigned char> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool red = x < width / 2;
            pixels.insert(pixels.end(), {static_cast<unsigned char>(red ? 255 : 0), 0,
                                         static_cast<unsigned char>(red ? 0 : 255)});
        }
    return pixels;
}

} // namespace

std::string MakeTestJpeg(int width, int height)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the output itself and sets buffer and size when
    // compression finishes; the bytes are copied, then freed.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> pixels = HalfRedHalfBlue(width, height);
    while (info.next_scanline < info.image_height) {
        // Each row starts at scanline × width × 3 bytes into the pixel vector.
        JSAMPROW row = &pixels[static_cast<size_t>(info.next_scanline) * width * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<char *>(buffer), size);
    std::free(buffer);
    return bytes;
}

std::string MakeTestPng(int width, int height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    const std::vector<unsigned char> pixels = HalfRedHalfBlue(width, height);
    // The first call with a null buffer only reports the needed size; the second writes into a
    // string of that size, then size gives the bytes actually written. Either failing returns an
    // empty string.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
        return std::string();
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, &bytes[0], &size, 0, pixels.data(), 0, nullptr))
        return std::string();
    bytes.resize(size);
    return bytes;
}
