// Writes the fuzz targets' seed corpora into <folder>/<target>/: tiny files
// of the project's own in each form a parser reads, and a few it refuses.
#include <array>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low n bytes of v in little-endian order starting at offset at, so b must already hold
// at + n bytes; Put(b, 2, 0x1234, 2) stores 0x34 and then 0x12.
void Put(Bytes& b, size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Grows b by n zero bytes first, then fills them through Put, so the value always lands at the old
// end of the buffer.
void Append(Bytes& b, uint32_t v, int n) {
    b.resize(b.size() + size_t(n));
    Put(b, b.size() - size_t(n), v, n);
}

// A BMP file in each header size, depth, compression and row order.
Bytes Bmp(uint32_t header, int bpp, uint32_t compression, int width, int height,
          const uint32_t* masks = nullptr) {
    // A negative height marks rows stored top-down; the header keeps the signed value, but the
    // pixel area is sized from its absolute value.
    const int rows = height < 0 ? -height : height;
    // The 12-byte core header takes colour entries of three bytes; every larger header takes four,
    // whose fourth byte stays 0 here.
    const size_t entry = header == 12 ? 3 : 4;
    // Depths up to 8 get a full table of 2^bpp entries, for example 16 at 4 bpp; deeper pictures
    // get none.
    const size_t colors = bpp <= 8 ? size_t(1) << bpp : 0;
    // Bit masks take their own 12 bytes only after a 40-byte header with compression 3; in the
    // 108- and 124-byte headers the same offset lies inside the header.
    const size_t mask_bytes = header == 40 && compression == 3 ? 12 : 0;
    // Pixel data starts after the 14-byte file header, the info header, any masks and the table;
    // core8 gives 14 + 12 + 0 + 256 * 3 = 794.
    const size_t off = 14 + header + mask_bytes + colors * entry;
    // Rows are padded to whole 4-byte words: width 9 at 1 bpp gives (9 + 31) / 32 * 4 = 4 bytes.
    const size_t stride = (size_t(width) * size_t(bpp) + 31) / 32 * 4;
    Bytes b(off + stride * size_t(rows), 0);
    b[0] = 'B', b[1] = 'M';
    Put(b, 2, uint32_t(b.size()), 4);
    Put(b, 10, uint32_t(off), 4);
    Put(b, 14, header, 4);
    if (header == 12) {
        // The core header has 16-bit fields, and its height is written from rows, so it carries no
        // sign.
        Put(b, 18, uint32_t(width), 2), Put(b, 20, uint32_t(rows), 2);
        Put(b, 22, 1, 2), Put(b, 24, uint32_t(bpp), 2);
    } else {
        // Info headers take a 32-bit height, so a negative one is stored in two's complement; the
        // masks, when given, go at file offset 54.
        Put(b, 18, uint32_t(width), 4), Put(b, 22, uint32_t(height), 4);
        Put(b, 26, 1, 2), Put(b, 28, uint32_t(bpp), 2), Put(b, 30, compression, 4);
        if (masks)
            for (int i = 0; i < 3; ++i)
                Put(b, 54 + 4 * size_t(i), masks[i], 4);
    }
    // Entry i gets the component bytes i*3, i*4 and i*5, each cut to 8 bits.
    for (size_t i = 0; i < colors; ++i)
        for (size_t k = 0; k < 3; ++k)
            b[14 + header + mask_bytes + i * entry + k] = uint8_t(i * (k + 3));
    // Every pixel byte is its file offset times 37, cut to 8 bits; the compressed seed gets this
    // same pattern rather than encoded runs.
    for (size_t i = off; i < b.size(); ++i)
        b[i] = uint8_t(i * 37);
    return b;
}

// One image of a cursor or icon file: a BMP info header with the doubled
// height, the colour table, the colour rows and the AND mask.
Bytes CursorImage(int size, int bpp, bool with_mask) {
    // The colour rows and the AND mask each have their own stride: at size 16, the mask rows take
    // (16 + 31) / 32 * 4 = 4 bytes.
    const size_t colors = bpp <= 8 ? size_t(1) << bpp : 0;
    const size_t xor_stride = (size_t(size) * size_t(bpp) + 31) / 32 * 4;
    const size_t and_stride = (size_t(size) + 31) / 32 * 4;
    Bytes b(40, 0);
    // The height field is twice the size, because the colour rows and the AND mask are counted
    // together.
    Put(b, 0, 40, 4), Put(b, 4, uint32_t(size), 4), Put(b, 8, uint32_t(2 * size), 4);
    Put(b, 12, 1, 2), Put(b, 14, uint32_t(bpp), 2);
    for (size_t i = 0; i < colors; ++i)
        Append(b, uint32_t(i * 0x010305), 4);
    // In 32-bit images, every fourth byte also has 0x80 added before being cut to 8 bits.
    for (size_t i = 0; i < xor_stride * size_t(size); ++i)
        b.push_back(uint8_t(i * 29 + (bpp == 32 && i % 4 == 3 ? 0x80 : 0)));
    // Without the mask, the image ends right after its colour rows.
    if (with_mask)
        for (size_t i = 0; i < and_stride * size_t(size); ++i)
            b.push_back(uint8_t(i % 3 ? 0x0F : 0xF0));
    return b;
}

// Only the eight-byte PNG signature and the bytes 0 to 23, not a complete PNG.
Bytes PngPayload() {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (int i = 0; i < 24; ++i)
        b.push_back(uint8_t(i));
    return b;
}

// A .cur (type 2) or .ico (type 1) file holding the images given.
Bytes CursorFile(int type, const std::vector<std::pair<int, Bytes>>& images) {
    Bytes b;
    // The six-byte header: a reserved 0, the type, then the image count.
    Append(b, 0, 2), Append(b, uint32_t(type), 2), Append(b, uint32_t(images.size()), 2);
    // Image data begins after the header and one 16-byte directory entry per image; with two
    // images the first starts at 6 + 32 = 38.
    size_t offset = 6 + 16 * images.size();
    for (const auto& [size, image] : images) {
        // Width and height are one byte each, so sizes above 255 wrap; the PNG entries pass 0.
        b.push_back(uint8_t(size)), b.push_back(uint8_t(size)), b.push_back(0), b.push_back(0);
        // In .cur files these two fields get size / 3 and size / 4, giving 10 and 8 for a 32-pixel
        // image; in .ico files they get 1 and 32.
        Append(b, type == 2 ? uint32_t(size / 3) : 1, 2);
        Append(b, type == 2 ? uint32_t(size / 4) : 32, 2);
        Append(b, uint32_t(image.size()), 4), Append(b, uint32_t(offset), 4);
        offset += image.size();
    }
    for (const auto& image : images)
        b.insert(b.end(), image.second.begin(), image.second.end());
    return b;
}

// RGNDATA: the header and its rectangles.
Bytes RegionData(const std::vector<std::array<int32_t, 4>>& rects) {
    Bytes b;
    // A 32-byte header: its size, type 1, the rectangle count, 16 bytes per rectangle, then a
    // bounding rectangle left all zero.
    Append(b, 32, 4), Append(b, 1, 4), Append(b, uint32_t(rects.size()), 4);
    Append(b, uint32_t(rects.size() * 16), 4);
    for (int i = 0; i < 4; ++i)
        Append(b, 0, 4);
    for (const auto& r : rects)
        for (int32_t v : r)
            Append(b, uint32_t(v), 4);
    return b;
}

// The region fuzzer's input: a flags byte, a transform, the length of the
// first RGNDATA, then both.
Bytes RegionInput(uint8_t flags, const Bytes& a, const Bytes& b) {
    Bytes out{flags};
    // The six floats are stored as their raw 32-bit patterns, little-endian.
    const float xform[6] = {2.0f, 0.0f, 0.0f, 1.0f, -3.0f, 5.0f};
    for (float f : xform) {
        uint32_t v;
        static_assert(sizeof v == sizeof f);
        std::memcpy(&v, &f, sizeof v);
        Append(out, v, 4);
    }
    // Only the first block's length is stored, in two bytes, so the second block is whatever
    // follows it.
    Append(out, uint32_t(a.size()), 2);
    out.insert(out.end(), a.begin(), a.end());
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

// The bitmap-region fuzzer's input: key colour, tolerance, then the file.
Bytes KeyedBmp(uint32_t key, uint8_t tolerance, const Bytes& bmp) {
    Bytes out;
    // Key first, then the tolerance byte, then the file, matching the layout the bitmap-region
    // fuzzer reads.
    Append(out, key, 4);
    out.push_back(tolerance);
    out.insert(out.end(), bmp.begin(), bmp.end());
    return out;
}

// One seed file: its name inside the target's folder and its full contents.
struct Seed {
    const char* name;
    Bytes bytes;
};

// Creates the folder with any missing parents, then stops at the first file that cannot be opened,
// completely written or closed, so the seeds after it are not written.
bool Write(const std::filesystem::path& folder, const std::vector<Seed>& seeds) {
    std::filesystem::create_directories(folder);
    for (const auto& s : seeds) {
        std::FILE* f = std::fopen((folder / s.name).c_str(), "wb");
        if (!f) return false;
        bool ok = std::fwrite(s.bytes.data(), 1, s.bytes.size(), f) == s.bytes.size();
        if (std::fclose(f) != 0 || !ok) return false;
    }
    return true;
}

} // namespace

// Exits with 2 on a wrong argument count, 1 when a seed cannot be written, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    // Bit masks for the seeds with compression 3, written after or inside their headers by Bmp.
    const uint32_t m565[3] = {0xF800, 0x07E0, 0x001F};
    const uint32_t m888[3] = {0x000000FF, 0x0000FF00, 0x00FF0000};
    std::vector<Seed> bmp = {
        {"core1.bmp", Bmp(12, 1, 0, 9, 3)},
        {"core4.bmp", Bmp(12, 4, 0, 5, 2)},
        {"core8.bmp", Bmp(12, 8, 0, 3, 3)},
        {"core24.bmp", Bmp(12, 24, 0, 3, 2)},
        {"info1.bmp", Bmp(40, 1, 0, 17, 2)},
        {"info4.bmp", Bmp(40, 4, 0, 3, 3)},
        {"info8.bmp", Bmp(40, 8, 0, 5, 2)},
        {"info16.bmp", Bmp(40, 16, 0, 3, 2)},
        {"info16_565.bmp", Bmp(40, 16, 3, 3, 2, m565)},
        {"info24.bmp", Bmp(40, 24, 0, 5, 3)},
        {"info32.bmp", Bmp(40, 32, 0, 2, 2)},
        {"info32_bgr.bmp", Bmp(40, 32, 3, 2, 2, m888)},
        {"v4_24.bmp", Bmp(108, 24, 0, 3, 2)},
        {"v5_32.bmp", Bmp(124, 32, 3, 2, 2, m888)},
        {"topdown24.bmp", Bmp(40, 24, 0, 3, -3)},
        {"topdown8.bmp", Bmp(124, 8, 0, 4, -2)},
        {"rle8.bmp", Bmp(40, 8, 1, 4, 4)},
        {"short.bmp", Bmp(40, 24, 0, 64, 64)},
    };
    // Cut to 200 bytes from 14 + 40 + 192 * 64 = 12342, this file keeps its headers but loses
    // almost all of its pixels.
    bmp.back().bytes.resize(200); // cut short: refused

    std::vector<Seed> cursor = {
        {"mono.cur", CursorFile(2, {{32, CursorImage(32, 1, true)}})},
        {"4bit.ico", CursorFile(1, {{16, CursorImage(16, 4, true)}})},
        {"8bit.cur", CursorFile(2, {{8, CursorImage(8, 8, true)}})},
        {"24bit.ico", CursorFile(1, {{16, CursorImage(16, 24, true)}})},
        {"32bit_alpha.cur", CursorFile(2, {{16, CursorImage(16, 32, false)}})},
        {"sizes.ico",
         CursorFile(1, {{16, CursorImage(16, 8, true)}, {48, CursorImage(48, 32, true)}})},
        {"png_then_bmp.ico", CursorFile(1, {{0, PngPayload()}, {16, CursorImage(16, 24, true)}})},
        {"png_only.ico", CursorFile(1, {{0, PngPayload()}})},
    };

    std::vector<Seed> region = {
        {"empty", RegionInput(0, RegionData({}), RegionData({}))},
        {"one_each", RegionInput(1, RegionData({{0, 0, 10, 10}}), RegionData({{5, 5, 20, 20}}))},
        {"banded", RegionInput(2, RegionData({{0, 0, 4, 2}, {6, 0, 9, 2}, {0, 2, 9, 3}}),
                               RegionData({{2, 1, 7, 8}}))},
        {"below", RegionInput(3, RegionData({{0, 0, 8, 4}}),
                              RegionData({{0, 4, 8, 6}, {1, 6, 3, 7}, {5, 6, 7, 7}}))},
        {"last_band", RegionInput(4, RegionData({{0, 0, 8, 4}, {0, 4, 2, 5}}),
                                  RegionData({{4, 4, 6, 5}, {0, 5, 1, 9}}))},
        {"transformed",
         RegionInput(0x80 | 2, RegionData({{-4, -4, 4, 4}}), RegionData({{-100, 0, 100, 1}}))},
    };

    // Each BMP is given its own key colour and tolerance.
    std::vector<Seed> bitmap_region = {
        {"key_black_24.bin", KeyedBmp(0x000000, 0, Bmp(40, 24, 0, 9, 4))},
        {"key_tolerant_32.bin", KeyedBmp(0x808080, 40, Bmp(40, 32, 0, 70, 3))},
        {"key_indexed_8.bin", KeyedBmp(0x030609, 2, Bmp(40, 8, 0, 66, 2))},
        {"key_mono_1.bin", KeyedBmp(0x000000, 0, Bmp(40, 1, 0, 130, 3))},
        {"key_topdown.bin", KeyedBmp(0xFFFFFF, 255, Bmp(40, 24, 0, 5, -3))},
        {"key_565.bin", KeyedBmp(0x0000F8, 8, Bmp(40, 16, 3, 6, 2, m565))},
    };

    // Format flags, rectangle, font height, ExtTextOutA options, counted or
    // not, then the text. Format bits: 0x1 centre, 0x2 right, 0x4 vertical
    // centre, 0x10 word break, 0x20 single line, 0x8000 end ellipsis.
    auto text = [](uint32_t format, int16_t right, int16_t bottom, int16_t height,
                   const char* chars) {
        Bytes b;
        auto put = [&](uint32_t v, int n) {
            for (int i = 0; i < n; ++i)
                b.push_back(uint8_t(v >> (8 * i)));
        };
        // Left and top are always 0; right, bottom and height go in as 16-bit values, so a
        // negative height keeps its sign in two's complement.
        put(format, 4), put(0, 2), put(0, 2), put(uint16_t(right), 2), put(uint16_t(bottom), 2);
        put(uint16_t(height), 2), put(6, 1), put(1, 1); // clipped and opaque, counted
        // The text bytes go in without a terminator.
        for (const char* c = chars; *c; ++c)
            b.push_back(uint8_t(*c));
        return b;
    };
    std::vector<Seed> texts = {
        {"plain", text(0, 60, 20, -11, "Percorso file")},
        {"ellipsis", text(0x8000 | 0x20 | 0x4, 30, 16, -11, "Un testo troppo lungo")},
        {"centred_lines", text(0x1 | 0x10, 64, 32, 14, "due\r\nrighe & un &prefisso")},
        {"high_bytes", text(0x2, 64, 32, -20, "\x80\x9f\xa0\xe8\xff")},
        {"huge_font", text(0x20, 64, 32, 30000, "Aa")},
    };

    // Menu templates: the header's offset in words, then items (option,
    // identifier unless MF_POPUP, UTF-16 text ended by 0), each level ended
    // by an MF_END item.
    auto menu_template = [](std::initializer_list<std::pair<uint16_t, std::u16string>> items) {
        Bytes b{0};
        auto word = [&](uint16_t w) { b.push_back(uint8_t(w)), b.push_back(uint8_t(w >> 8)); };
        for (const auto& [option, text] : items) {
            word(option);
            // Every item without the 0x10 bit gets the same identifier, 7.
            if (!(option & 0x10)) word(7);
            for (char16_t c : text)
                word(uint16_t(c));
            word(0);
        }
        return b;
    };
    std::vector<Seed> menus = {
        {"bar", menu_template({{0x10, u"&File"},
                               {0, u"&Open\tCtrl+O"},
                               {0, u""},
                               {0x80 | 0x08, u"E&xit"},
                               {0x10 | 0x80, u"&View"},
                               {0x80 | 0x01, u"Gr\u00e8y \u20ac"}})},
        {"nested",
         menu_template({{0x10 | 0x80, u"a"}, {0x10 | 0x80, u"b"}, {0x80 | 0x100, u"owner drawn"}})},
    };

    // The folders are written in this order, and the first failure skips all the ones after it.
    bool ok = Write(root / "menu_template", menus) && Write(root / "text", texts) &&
              Write(root / "bmp_decode", bmp) && Write(root / "cursor_file", cursor) &&
              Write(root / "region", region) && Write(root / "bitmap_region", bitmap_region);
    if (!ok) std::fprintf(stderr, "cannot write the seeds under %s\n", argv[1]);
    return ok ? 0 : 1;
}
