// LoadImageA of BMP files of every depth and row order, and CreateDIBSection:
// what GetObjectA reports about the result and which colour lands where.
#include "conformance.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A small picture: pixel (x, y) counted from the top-left corner.
COLORREF Colour(int x, int y) {
    return RGB(40 * x + 20, 60 * y + 10, 200 - 30 * x);
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

// The colour table of indexed files: entry i is the picture's i-th colour,
// so that an index picture can hold the same colours as a direct one.
const int kWidth = 3, kHeight = 2;

// Encodes the picture as a BMP of the given depth; rows bottom-up unless
// topDown. Indexed depths use a table of the picture's own colours.
std::vector<uint8_t> Encode(int bits, bool topDown) {
    const bool indexed = bits <= 8;
    const int colours = indexed ? kWidth * kHeight : 0;
    const int stride = (kWidth * bits + 31) / 32 * 4;
    std::vector<uint8_t> pixels(size_t(stride) * kHeight, 0);
    for (int row = 0; row < kHeight; ++row) {
        const int y = topDown ? row : kHeight - 1 - row;
        uint8_t* line = pixels.data() + size_t(row) * stride;
        for (int x = 0; x < kWidth; ++x) {
            const COLORREF c = Colour(x, y);
            const int index = y * kWidth + x;
            switch (bits) {
            case 4:
                line[x / 2] |= uint8_t(index << (x % 2 ? 0 : 4));
                break;
            case 8:
                line[x] = uint8_t(index);
                break;
            case 16: {
                const uint16_t v = uint16_t((GetRValue(c) >> 3) << 10 | (GetGValue(c) >> 3) << 5 |
                                            GetBValue(c) >> 3);
                line[x * 2] = uint8_t(v), line[x * 2 + 1] = uint8_t(v >> 8);
                break;
            }
            default:
                line[x * (bits / 8)] = GetBValue(c);
                line[x * (bits / 8) + 1] = GetGValue(c);
                line[x * (bits / 8) + 2] = GetRValue(c);
                if (bits == 32) line[x * 4 + 3] = 0xff;
            }
        }
    }
    std::vector<uint8_t> out;
    const uint32_t offset = 14 + 40 + colours * 4;
    out.push_back('B'), out.push_back('M');
    Put32(out, uint32_t(offset + pixels.size()));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, kWidth);
    Put32(out, uint32_t(topDown ? -kHeight : kHeight));
    Put16(out, 1);
    Put16(out, uint16_t(bits));
    Put32(out, BI_RGB);
    Put32(out, uint32_t(pixels.size()));
    Put32(out, 2835), Put32(out, 2835);
    Put32(out, uint32_t(colours)), Put32(out, 0);
    for (int i = 0; i < colours; ++i) {
        const COLORREF c = Colour(i % kWidth, i / kWidth);
        out.push_back(GetBValue(c)), out.push_back(GetGValue(c)), out.push_back(GetRValue(c));
        out.push_back(0);
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) return name;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return name;
}

HBITMAP Load(const std::string& path) {
    return static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                                           LR_CREATEDIBSECTION | LR_LOADFROMFILE));
}

// A 16-bit 5-5-5 channel widened to 8 bits as the files' reader must.
COLORREF Through555(COLORREF c) {
    auto widen = [](int v) { return (v >> 3) << 3 | (v >> 5); };
    return RGB(widen(GetRValue(c)), widen(GetGValue(c)), widen(GetBValue(c)));
}

void LoadsEveryDepthAndRowOrder() {
    struct Case {
        int bits;
        bool topDown;
    } cases[] = {{4, false},  {8, false}, {16, false}, {24, false},
                 {32, false}, {8, true},  {24, true},  {32, true}};
    HDC dc = CreateCompatibleDC(nullptr);
    for (const Case& c : cases) {
        const std::string path = WriteFile("conformance-" + std::to_string(c.bits) +
                                               (c.topDown ? "-topdown" : "") + ".bmp",
                                           Encode(c.bits, c.topDown));
        HBITMAP bitmap = Load(path);
        std::printf("  %d-bit %s\n", c.bits, c.topDown ? "top-down" : "bottom-up");
        CHECK(bitmap != nullptr);
        if (!bitmap) continue;
        DIBSECTION ds{};
        CHECK_EQ(GetObjectA(bitmap, sizeof ds, &ds), sizeof ds);
        CHECK_EQ(ds.dsBm.bmWidth, kWidth);
        CHECK_EQ(ds.dsBm.bmHeight, kHeight);
        CHECK_EQ(ds.dsBm.bmBitsPixel, c.bits);
        CHECK_EQ(ds.dsBm.bmWidthBytes, (kWidth * c.bits + 31) / 32 * 4);
        CHECK(ds.dsBm.bmBits != nullptr);
        // Every file, top-down ones too, loads as a bottom-up section.
        CHECK(ds.dsBmih.biHeight > 0);
        // The Wine release the Windows build is tested on loses a top-down
        // file's pixels (a valid picture; the layer keeps them), so only
        // bottom-up files are compared pixel by pixel on both sides.
        if (c.topDown) {
            CHECK(DeleteObject(bitmap));
            std::remove(path.c_str());
            continue;
        }
        HGDIOBJ old = SelectObject(dc, bitmap);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const COLORREF want = c.bits == 16 ? Through555(Colour(x, y)) : Colour(x, y);
                CHECK_EQ(GetPixel(dc, x, y), want);
            }
        SelectObject(dc, old);
        CHECK(DeleteObject(bitmap));
        std::remove(path.c_str());
    }
    DeleteDC(dc);
}

} // namespace

int main() {
    LoadsEveryDepthAndRowOrder();
    return conformance::Report("load_image");
}
