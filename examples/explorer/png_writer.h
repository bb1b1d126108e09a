// A small PNG encoder of the explorer's own: 8-bit RGB pictures in stored
// (uncompressed) deflate blocks, so that the program needs no image library
// on any platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace explorer {

// The PNG file of a width by height RGB picture, `rgb` holding its rows top
// row first, 3 bytes a pixel, no padding. Empty when the size cannot be
// stored (a side of 0, or a picture too big for one PNG data chunk).
std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* rgb);

// The checksums PNG and zlib ask for, exposed for their tests.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler = 1);

} // namespace explorer
