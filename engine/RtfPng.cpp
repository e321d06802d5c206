/*
 * Encodes a pixel buffer as PNG bytes in memory using libpng. EncodePng checks the size of the
 * buffer and creates the write and info structs. WritePng sets the error jump point, routes all
 * output through AppendBytes into a string, and writes the header, each row and the end. The
 * structs are destroyed whether or not writing succeeded.
 */
#include "engine/RtfPng.h"

#include <png.h>

namespace
{

// libpng calls this with each piece of encoded output; the io pointer is the string passed to
// png_set_write_fn.
void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string *>(png_get_io_ptr(png))->append(reinterpret_cast<const char *>(data), length);
}

void NoFlush(png_structp)
{
}

// libpng reports errors by jumping back here; nothing of ours is left half-made across it.
bool WritePng(png_structp png, png_infop info, int32_t width, int32_t height, int32_t channels,
              const std::vector<unsigned char> &pixels, std::string &out)
{
    // Any libpng error raised later in this function lands here with setjmp returning nonzero, so
    // the function reports false.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are tightly packed: a 10-pixel RGBA row is 40 bytes.
    const size_t stride = size_t(width) * size_t(channels);
    for (int32_t y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(pixels.data() + size_t(y) * stride));
    png_write_end(png, info);
    return true;
}

} // namespace

std::string EncodePng(int32_t width, int32_t height, int32_t channels, const std::vector<unsigned char> &pixels)
{
    // The buffer must match exactly: a 2 by 3 RGB picture needs 18 bytes.
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) ||
        pixels.size() != size_t(width) * size_t(height) * size_t(channels))
        return std::string();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return std::string();
    png_infop info = png_create_info_struct(png);
    std::string out;
    const bool written = info && WritePng(png, info, width, height, channels, pixels, out);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return written ? out : std::string();
}
