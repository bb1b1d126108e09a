// LoadImageA of BMP files of every depth, header and row order: what
// GetObjectA reports about the result and which colour lands where.
#include "conformance.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const int kWidth = 3, kHeight = 2;

// The picture's six colours; indexed files hold them in their table.
COLORREF Palette(int index) {
    return RGB(40 * index + 20, 250 - 35 * index, 90 + 25 * (index % 3));
}

// What a file variant is.
struct Variant {
    const char* what;
    int bits;
    bool topDown = false;
    int headerSize = 40;        // 12: the core header; 40, 108, 124
    DWORD compression = BI_RGB; // or BI_BITFIELDS (5-6-5 for 16 bits)
    // The Wine release the Windows build is tested on loses the pixels of
    // top-down files and garbles the table of 8-bit files with a core
    // header (valid pictures both; the layer reads them right), so those
    // are compared pixel by pixel only against the layer's own tests.
    bool comparePixels = true;
};

// The palette index of pixel (x, y) from the top-left corner: an indexed
// file can only use as many colours as its depth allows.
int IndexAt(const Variant& v, int x, int y) {
    const int colours = v.bits < 8 ? (1 << v.bits) : kWidth * kHeight;
    return (y * kWidth + x) % colours;
}

// The colour a reader must give pixel (x, y): direct 16-bit files lose the
// low bits of each channel, widened again by repeating the top bits.
COLORREF Expected(const Variant& v, int x, int y) {
    const COLORREF c = Palette(IndexAt(v, x, y));
    if (v.bits != 16) return c;
    auto widen = [](int value, int bits) {
        const int top = value >> (8 - bits);
        return (top << (8 - bits)) | (top >> (2 * bits - 8));
    };
    const int green = v.compression == BI_BITFIELDS ? 6 : 5;
    return RGB(widen(GetRValue(c), 5), widen(GetGValue(c), green), widen(GetBValue(c), 5));
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

std::vector<uint8_t> Pixels(const Variant& v) {
    const int stride = (kWidth * v.bits + 31) / 32 * 4;
    std::vector<uint8_t> pixels(size_t(stride) * kHeight, 0);
    for (int row = 0; row < kHeight; ++row) {
        const int y = v.topDown ? row : kHeight - 1 - row;
        uint8_t* line = pixels.data() + size_t(row) * stride;
        for (int x = 0; x < kWidth; ++x) {
            const int index = IndexAt(v, x, y);
            const COLORREF c = Palette(index);
            if (v.bits <= 8) {
                const int perByte = 8 / v.bits, shift = 8 - v.bits * (x % perByte + 1);
                line[x / perByte] |= uint8_t(index << shift);
            } else if (v.bits == 16) {
                const uint16_t value = v.compression == BI_BITFIELDS
                                           ? uint16_t((GetRValue(c) >> 3) << 11 |
                                                      (GetGValue(c) >> 2) << 5 | GetBValue(c) >> 3)
                                           : uint16_t((GetRValue(c) >> 3) << 10 |
                                                      (GetGValue(c) >> 3) << 5 | GetBValue(c) >> 3);
                line[x * 2] = uint8_t(value), line[x * 2 + 1] = uint8_t(value >> 8);
            } else {
                uint8_t* p = line + x * (v.bits / 8);
                p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
                if (v.bits == 32) p[3] = 0xff;
            }
        }
    }
    return pixels;
}

std::vector<uint8_t> Encode(const Variant& v) {
    const std::vector<uint8_t> pixels = Pixels(v);
    const bool core = v.headerSize == 12;
    // A core header has no count of colours: its table is always full.
    const int colours = v.bits > 8 ? 0 : (v.bits < 8 || core ? 1 << v.bits : kWidth * kHeight);
    const int entry = core ? 3 : 4;
    const int masks = v.compression == BI_BITFIELDS && v.headerSize == 40 ? 12 : 0;
    const uint32_t offset = 14 + v.headerSize + masks + colours * entry;
    std::vector<uint8_t> out;
    out.push_back('B'), out.push_back('M');
    Put32(out, uint32_t(offset + pixels.size()));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, uint32_t(v.headerSize));
    if (core) {
        Put16(out, kWidth), Put16(out, kHeight), Put16(out, 1), Put16(out, uint16_t(v.bits));
    } else {
        Put32(out, kWidth);
        Put32(out, uint32_t(v.topDown ? -kHeight : kHeight));
        Put16(out, 1), Put16(out, uint16_t(v.bits));
        Put32(out, v.compression);
        Put32(out, uint32_t(pixels.size()));
        Put32(out, 2835), Put32(out, 2835);
        Put32(out, v.bits < 8 ? 0 : uint32_t(colours)), Put32(out, 0);
        // The larger headers hold the masks in their own fields, then a
        // colour space and its end points, which these files leave zero.
        const size_t extra = size_t(v.headerSize) - 40;
        const size_t maskAt = out.size();
        out.resize(out.size() + extra, 0);
        if (v.compression == BI_BITFIELDS) {
            const uint32_t m[3] = {0xF800, 0x07E0, 0x001F};
            std::vector<uint8_t> words;
            for (uint32_t mask : m)
                Put32(words, mask);
            if (extra >= 12)
                std::copy(words.begin(), words.end(), out.begin() + long(maskAt));
            else
                out.insert(out.end(), words.begin(), words.end());
        }
    }
    for (int i = 0; i < colours; ++i) {
        const COLORREF c = Palette(i);
        out.push_back(GetBValue(c)), out.push_back(GetGValue(c)), out.push_back(GetRValue(c));
        if (!core) out.push_back(0);
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

bool WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

void LoadsEveryVariant() {
    const Variant variants[] = {
        {"1-bit", 1},
        {"4-bit", 4},
        {"8-bit", 8},
        {"16-bit 5-5-5", 16},
        {"16-bit 5-6-5 bit fields", 16, false, 40, BI_BITFIELDS},
        {"24-bit", 24},
        {"32-bit", 32},
        {"8-bit core header", 8, false, 12, BI_RGB, false},
        {"24-bit core header", 24, false, 12},
        {"24-bit version 4 header", 24, false, 108},
        {"16-bit 5-6-5 version 5 header", 16, false, 124, BI_BITFIELDS},
        {"8-bit top-down", 8, true, 40, BI_RGB, false},
        {"24-bit top-down", 24, true, 40, BI_RGB, false},
        {"32-bit top-down", 32, true, 40, BI_RGB, false},
    };
    HDC dc = CreateCompatibleDC(nullptr);
    int n = 0;
    for (const Variant& v : variants) {
        std::printf("  %s\n", v.what);
        const std::string path = "conformance-load-image-" + std::to_string(n++) + ".bmp";
        CHECK(WriteFile(path, Encode(v)));
        HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                                                         LR_CREATEDIBSECTION | LR_LOADFROMFILE));
        std::remove(path.c_str());
        CHECK(bitmap != nullptr);
        if (!bitmap) continue;
        // A DIB section in the file's own format, bottom row first.
        DIBSECTION ds{};
        CHECK_EQ(GetObjectA(bitmap, sizeof ds, &ds), sizeof ds);
        CHECK_EQ(ds.dsBm.bmWidth, kWidth);
        CHECK_EQ(ds.dsBm.bmHeight, kHeight);
        CHECK_EQ(ds.dsBm.bmBitsPixel, v.bits);
        CHECK_EQ(ds.dsBm.bmWidthBytes, (kWidth * v.bits + 31) / 32 * 4);
        CHECK(ds.dsBm.bmBits != nullptr);
        CHECK(ds.dsBmih.biHeight > 0);
        if (v.comparePixels) {
            HGDIOBJ old = SelectObject(dc, bitmap);
            // How a 6-bit green is widened back to 8 bits differs by a few
            // units between the two (the layer repeats the top bits).
            const int slack = v.compression == BI_BITFIELDS ? 4 : 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const COLORREF got = GetPixel(dc, x, y), want = Expected(v, x, y);
                    CHECK(std::abs(GetRValue(got) - GetRValue(want)) <= slack &&
                          std::abs(GetGValue(got) - GetGValue(want)) <= slack &&
                          std::abs(GetBValue(got) - GetBValue(want)) <= slack);
                }
            SelectObject(dc, old);
        }
        CHECK(DeleteObject(bitmap));
    }
    DeleteDC(dc);
}

void FilesThatAreNoPictureLoadNothing() {
    const Variant plain{"24-bit", 24};
    std::vector<uint8_t> bad = Encode(plain);
    bad[0] = 'X'; // no signature
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"no signature", bad},
        {"cut inside the headers", std::vector<uint8_t>(bad.begin(), bad.begin() + 20)},
    };
    for (const Case& c : cases) {
        std::printf("  %s\n", c.what);
        CHECK(WriteFile("conformance-bad.bmp", c.bytes));
        HANDLE h = LoadImageA(nullptr, "conformance-bad.bmp", IMAGE_BITMAP, 0, 0,
                              LR_CREATEDIBSECTION | LR_LOADFROMFILE);
        CHECK(h == nullptr);
        if (h) DeleteObject(h);
    }
    std::remove("conformance-bad.bmp");
    CHECK(LoadImageA(nullptr, nullptr, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE) == nullptr);
}

} // namespace

int main() {
    LoadsEveryVariant();
    FilesThatAreNoPictureLoadNothing();
    return conformance::Report("load_image");
}
