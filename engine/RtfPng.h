#pragma once
// PNG encoding of the pictures the graphics pass decodes: 8-bit RGB, or RGBA where the
// picture keeps its transparency.

#include <cstdint>
#include <string>
#include <vector>

// Encodes `pixels` (rows top to bottom, `channels` 3 or 4 bytes a pixel). Empty on failure.
std::string EncodePng(int32_t width, int32_t height, int32_t channels, const std::vector<unsigned char> &pixels);
