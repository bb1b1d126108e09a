// DIB sections, BitBlt between their formats, and palettes: the pixels a
// program writes into one format are the colours it reads from another.
#include "conformance.h"

#include <cstdint>
#include <vector>

namespace {

const int kWidth = 4, kHeight = 2;
const COLORREF kColours[kWidth * kHeight] = {RGB(255, 0, 0),     RGB(0, 255, 0),  RGB(0, 0, 255),
                                             RGB(255, 255, 255), RGB(16, 32, 64), RGB(0, 0, 0),
                                             RGB(128, 128, 128), RGB(255, 255, 0)};

// A DIB section of the given depth, top-down when `height` is negative;
// indexed depths get a table of kColours.
HBITMAP MakeSection(int bits, int height, void** pixels) {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = kWidth;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = WORD(bits);
    info.header.biCompression = BI_RGB;
    if (bits <= 8) {
        info.header.biClrUsed = kWidth * kHeight;
        for (int i = 0; i < kWidth * kHeight; ++i)
            info.colours[i] = {GetBValue(kColours[i]), GetGValue(kColours[i]),
                               GetRValue(kColours[i]), 0};
    }
    return CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, pixels,
                            nullptr, 0);
}

void SectionsDescribeThemselves() {
    void* bits = nullptr;
    HBITMAP section = MakeSection(24, -kHeight, &bits);
    CHECK(section != nullptr && bits != nullptr);
    DIBSECTION ds{};
    CHECK_EQ(GetObjectA(section, sizeof ds, &ds), sizeof ds);
    CHECK_EQ(ds.dsBm.bmWidth, kWidth);
    CHECK_EQ(ds.dsBm.bmHeight, kHeight);
    CHECK_EQ(ds.dsBm.bmWidthBytes, 12);
    CHECK_EQ(ds.dsBm.bmBitsPixel, 24);
    CHECK(ds.dsBm.bmBits == bits);
    // The header reports the height positive, also for a top-down section.
    CHECK_EQ(ds.dsBmih.biHeight, kHeight);
    BITMAP bm{};
    CHECK_EQ(GetObjectA(section, sizeof bm, &bm), sizeof bm);
    CHECK_EQ(GetObjectType(section), OBJ_BITMAP);
    // A top-down section's first row in memory is the top row.
    static_cast<uint8_t*>(bits)[0] = 0x11; // blue of (0, 0)
    static_cast<uint8_t*>(bits)[2] = 0x33; // red of (0, 0)
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, section);
    GdiFlush();
    CHECK_EQ(GetPixel(dc, 0, 0), RGB(0x33, 0, 0x11));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(section);
}

// Fills a section through SetPixel, blits it into a section of another
// depth and reads every pixel back.
void BlitsConvertBetweenDepths() {
    const int depths[] = {32, 24, 16, 8};
    HDC source = CreateCompatibleDC(nullptr), target = CreateCompatibleDC(nullptr);
    for (int from : depths)
        for (int to : depths) {
            std::printf("  %d-bit to %d-bit\n", from, to);
            void* a = nullptr;
            void* b = nullptr;
            HBITMAP in = MakeSection(from, kHeight, &a), out = MakeSection(to, -kHeight, &b);
            CHECK(in != nullptr && out != nullptr);
            HGDIOBJ oldIn = SelectObject(source, in), oldOut = SelectObject(target, out);
            for (int i = 0; i < kWidth * kHeight; ++i)
                SetPixel(source, i % kWidth, i / kWidth, kColours[i]);
            CHECK(BitBlt(target, 0, 0, kWidth, kHeight, source, 0, 0, SRCCOPY));
            GdiFlush();
            for (int i = 0; i < kWidth * kHeight; ++i) {
                COLORREF want = kColours[i];
                // 5-bit channels keep their top bits, widened by repeating
                // them; an indexed target holds the nearest colour of its
                // table, which has every colour written.
                if ((from == 16 || to == 16) && to != 8) {
                    auto five = [](int v) { return (v & 0xF8) | (v >> 5); };
                    want = RGB(five(GetRValue(want)), five(GetGValue(want)), five(GetBValue(want)));
                }
                CHECK_EQ(GetPixel(target, i % kWidth, i / kWidth), want);
            }
            SelectObject(source, oldIn), SelectObject(target, oldOut);
            DeleteObject(in), DeleteObject(out);
        }
    DeleteDC(source), DeleteDC(target);
}

void ColourTablesAndPalettes() {
    void* bits = nullptr;
    HBITMAP section = MakeSection(8, kHeight, &bits);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, section);
    RGBQUAD table[16]{};
    // (How many entries come back past the ones given differs: the layer
    // keeps the table as given, the Wine release here a full 256.)
    CHECK(GetDIBColorTable(dc, 0, 16, table) >= UINT(kWidth * kHeight));
    CHECK_EQ(table[2].rgbBlue, 255);
    const RGBQUAD green{0, 255, 0, 0};
    CHECK_EQ(SetDIBColorTable(dc, 0, 1, &green), 1);
    static_cast<uint8_t*>(bits)[0] = 0; // bottom-left pixel, index 0
    GdiFlush();
    CHECK_EQ(GetPixel(dc, 0, kHeight - 1), RGB(0, 255, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(section);

    struct {
        WORD version, count;
        PALETTEENTRY entries[4];
    } log{0x300, 4, {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {250, 250, 250, 0}}};
    HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&log));
    CHECK(palette != nullptr);
    WORD count = 0;
    CHECK_EQ(GetObjectA(palette, sizeof count, &count), sizeof count);
    CHECK_EQ(count, 4);
    PALETTEENTRY entries[4]{};
    CHECK_EQ(GetPaletteEntries(palette, 1, 3, entries), 3);
    CHECK_EQ(entries[0].peGreen, 255);
    CHECK_EQ(GetNearestPaletteIndex(palette, RGB(240, 10, 10)), 0);
    CHECK_EQ(GetNearestPaletteIndex(palette, RGB(255, 255, 255)), 3);
    CHECK_EQ(GetObjectType(palette), OBJ_PAL);
    CHECK(DeleteObject(palette));
}

} // namespace

int main() {
    SectionsDescribeThemselves();
    BlitsConvertBetweenDepths();
    ColourTablesAndPalettes();
    return conformance::Report("dib_blit");
}
