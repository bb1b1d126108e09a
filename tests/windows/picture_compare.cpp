// Compares the Windows build's frame, cut from an X screen dump (xwd), with
// the headless Linux picture of the same scene, and writes the cut-out as a
// PNG beside it. The two client areas may differ by a few rows (the frame
// metrics of the two systems differ), so the pictures are laid bottom-left
// on bottom-left, as GL lays its viewport, and compared over the rows both
// show: every object must be where it should be, in its colours.
// usage: picture_compare <screen.xwd> <x> <y> <width> <height> <reference.png> <out.png>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../tools/snapshot/png_file.h"

namespace {

// A picture as 4 bytes a pixel (R, G, B, A), top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

uint32_t Big32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Cuts a rectangle out of an X window dump (xwd's format: a header of
// big-endian 32-bit fields, a colour map of 12-byte entries, the pixels) of
// a TrueColor screen with 3 or 4 bytes a pixel.
bool ReadXwd(const char* path, int x0, int y0, int width, int height, Picture& out) {
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(file)), {});
    if (data.size() < 100) return false;
    if (data.size() < size_t(Big32(&data[0]))) return false;
    const uint32_t headerSize = Big32(&data[0]), format = Big32(&data[8]);
    const uint32_t screenW = Big32(&data[16]), screenH = Big32(&data[20]);
    const uint32_t byteOrder = Big32(&data[28]), bitsPerPixel = Big32(&data[44]);
    const uint32_t bytesPerLine = Big32(&data[48]), colours = Big32(&data[76]);
    const uint32_t redMask = Big32(&data[56]);
    const uint32_t bytesPerPixel = bitsPerPixel / 8;
    if (format != 2 || (bitsPerPixel != 24 && bitsPerPixel != 32) ||
        bytesPerLine < screenW * bytesPerPixel) {
        std::fprintf(stderr, "picture_compare: only 24- and 32-bit ZPixmap dumps are read\n");
        return false;
    }
    const size_t pixels = size_t(headerSize) + size_t(colours) * 12;
    if (x0 < 0 || y0 < 0 || uint32_t(x0 + width) > screenW || uint32_t(y0 + height) > screenH ||
        data.size() < pixels + size_t(bytesPerLine) * screenH)
        return false;
    out.width = width, out.height = height;
    out.rgba.assign(size_t(width) * height * 4, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p =
                &data[pixels + size_t(y0 + y) * bytesPerLine + size_t(x0 + x) * bytesPerPixel];
            uint32_t v = 0;
            for (uint32_t i = 0; i < bytesPerPixel; ++i)
                v |= uint32_t(p[byteOrder ? i : bytesPerPixel - 1 - i])
                     << (8 * (bytesPerPixel - 1 - i));
            uint8_t* q = &out.rgba[(size_t(y) * width + x) * 4];
            const bool redHigh = redMask == 0xff0000;
            q[0] = uint8_t(redHigh ? v >> 16 : v);
            q[1] = uint8_t(v >> 8);
            q[2] = uint8_t(redHigh ? v : v >> 16);
        }
    return true;
}

bool ReadPng(const char* path, Picture& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return false;
    image.format = PNG_FORMAT_RGBA;
    out.width = int(image.width), out.height = int(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) != 0;
}

// How far apart two colours are: the largest channel difference.
int Distance(const uint8_t* a, const uint8_t* b) {
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

// The share of `a`'s pixels with a pixel of like colour in `b` within
// `radius`, over the rows both pictures show. GL anchors the viewport at the
// client area's bottom-left corner, so the pictures are laid bottom-left on
// bottom-left; a taller client area only shows more rows at the top.
double Matched(const Picture& a, const Picture& b, int radius, int tolerance) {
    const int dy = b.height - a.height;
    size_t matched = 0, compared = 0;
    for (int y = std::max(0, -dy); y < a.height && y + dy < b.height; ++y)
        for (int x = 0; x < a.width && x < b.width; ++x) {
            bool found = false;
            for (int v = -radius; v <= radius && !found; ++v)
                for (int u = -radius; u <= radius && !found; ++u) {
                    const int bx = x + u, by = y + dy + v;
                    if (bx < 0 || by < 0 || bx >= b.width || by >= b.height) continue;
                    found = Distance(a.At(x, y), b.At(bx, by)) <= tolerance;
                }
            matched += found;
            ++compared;
        }
    return compared ? double(matched) / double(compared) : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 8) {
        std::fprintf(stderr, "usage: picture_compare <screen.xwd> <x> <y> <width> <height> "
                             "<reference.png> <out.png>\n");
        return 2;
    }
    Picture shot, reference;
    if (!ReadXwd(argv[1], std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                 std::atoi(argv[5]), shot)) {
        std::fprintf(stderr, "picture_compare: cannot cut the client area out of %s\n", argv[1]);
        return 2;
    }
    if (!ReadPng(argv[6], reference)) {
        std::fprintf(stderr, "picture_compare: cannot read %s\n", argv[6]);
        return 2;
    }
    std::string error;
    if (std::FILE* file = std::fopen(argv[7], "wb")) {
        snapshot::WritePng(file, shot.width, shot.height, shot.rgba, error);
        std::fclose(file);
    }
    // The same software rasteriser draws both frames with the same
    // viewport, so the shared rows should agree; what may differ is the
    // smaller mipmap levels, which each system's GLU builds with its own
    // rounding: a few units per channel on distant texels (16 of 255), and
    // an edge pixel whose coverage tips the other way (1 pixel). At most
    // one pixel in a thousand may differ by more.
    const int radius = 1, tolerance = 16;
    const double there = Matched(shot, reference, radius, tolerance);
    const double back = Matched(reference, shot, radius, tolerance);
    std::printf("picture_compare: %dx%d against %dx%d: %.2f%% of the frame's pixels and %.2f%% "
                "of the reference's match within %d pixels and %d per channel\n",
                shot.width, shot.height, reference.width, reference.height, 100 * there, 100 * back,
                radius, tolerance);
    return there >= 0.999 && back >= 0.999 ? 0 : 1;
}
