// Bitmaps: their pixel memory, DIB sections, device bitmaps, DIB colour
// tables and GetDIBits.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "common/fault.h"
#include "gdi/dc_table.h"
#include "gdi/objects.h"
#include "gdi/surface.h"

namespace qv::gdi {

// Releases pixel memory with std::free, matching the calloc in AllocateBits.
void Bitmap::Free::operator()(uint8_t* p) const {
    std::free(p);
}

// Bytes per row, rounded up to a multiple of 4. Width 10 gives (10 + 31) / 32 * 4 = 4 at 1 bpp and
// (40 + 31) / 32 * 4 = 8 at 4 bpp. A width above 4 × kMaxDimension or more than 32 bpp returns 0,
// which every caller treats as failure.
uint64_t DibStride(uint64_t width, unsigned bpp) {
    if (width > uint64_t(kMaxDimension) * 4 || bpp > 32) return 0;
    return (width * bpp + 31) / 32 * 4;
}

// Checks the size limits, stores the stride and allocates zero-filled pixel memory of Bytes(). On
// failure bits is left unchanged, but stride may already be updated.
bool AllocateBits(Bitmap& bm) {
    if (bm.width <= 0 || bm.height <= 0 || bm.width > kMaxDimension || bm.height > kMaxDimension)
        return false;
    if (uint64_t(bm.width) * uint64_t(bm.height) > kMaxPixels) return false;
    uint64_t stride = DibStride(uint64_t(bm.width), unsigned(bm.bpp));
    if (stride == 0) return false;
    bm.stride = size_t(stride);
    void* p = std::calloc(bm.Bytes(), 1);
    if (!p) return false;
    bm.bits.reset(static_cast<uint8_t*>(p));
    return true;
}

} // namespace qv::gdi

using namespace qv;
using namespace qv::gdi;

namespace {

// Same test as in bmp_decode: nonzero, and a single run of set bits once trailing zeros are
// shifted out.
bool ContiguousMask(uint32_t m) {
    if (m == 0) return false;
    while (!(m & 1))
        m >>= 1;
    return (m & (m + 1)) == 0;
}

// The palette a DC realises colours with (DIB_PAL_COLORS tables index it).
const Palette* DcPalette(HDC hdc) {
    // Returns null for an unknown DC. A DC with no palette selected uses the stock default
    // palette.
    const DeviceContext* dc = LookupDC(hdc);
    if (!dc) return nullptr;
    return LookupPalette(dc->palette ? HGDIOBJ(dc->palette) : Stock(DEFAULT_PALETTE));
}

// A device bitmap in the screen's format (32 bits) or monochrome.
std::unique_ptr<Bitmap> MakeDeviceBitmap(int w, int h, int bpp) {
    // Device bitmaps are stored top-down. Monochrome ones get a black and white table and all
    // others get 8-8-8 masks.
    auto bm = std::make_unique<Bitmap>();
    bm->width = w;
    bm->height = h;
    bm->bpp = bpp;
    bm->top_down = true;
    if (bpp == 1) {
        bm->colors = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    } else {
        bm->masks[0] = 0x00FF0000, bm->masks[1] = 0x0000FF00, bm->masks[2] = 0x000000FF;
    }
    if (!AllocateBits(*bm)) return nullptr;
    return bm;
}

// Only a memory DC holding a DIB section of 8 bpp or less qualifies, since only those have a
// colour table.
Bitmap* SelectedDib(HDC hdc) {
    const DeviceContext* dc = LookupDC(hdc);
    if (!dc || dc->kind != DCKind::Memory || !dc->bitmap) return nullptr;
    Bitmap* bm = LookupBitmap(dc->bitmap);
    return bm && bm->dib && bm->bpp <= 8 ? bm : nullptr;
}

} // namespace

extern "C" {

HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, VOID** ppvBits,
                                HANDLE hSection, DWORD offset) {
    (void)offset;
    // Cleared first so that every failure leaves the caller's pointer null.
    if (ppvBits) *ppvBits = nullptr;
    if (!pbmi || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) return nullptr;
    if (hSection) return nullptr; // the layer has no file mappings
    if (hdc && !LookupDC(hdc)) return nullptr;
    if (ShouldFail("CreateDIBSection")) return nullptr;

    const BITMAPINFOHEADER& h = pbmi->bmiHeader;
    const uint8_t* base = reinterpret_cast<const uint8_t*>(pbmi);
    auto bm = std::make_unique<Bitmap>();
    int64_t height;
    size_t table_at, entry_size = 4;
    DWORD clr_used = 0;
    // Core sizes are unsigned 16-bit, so the height is never negative and the section is always
    // bottom-up.
    if (h.biSize == sizeof(BITMAPCOREHEADER)) {
        const auto* core = reinterpret_cast<const BITMAPCOREHEADER*>(pbmi);
        if (core->bcPlanes != 1) return nullptr;
        bm->width = core->bcWidth;
        height = core->bcHeight;
        bm->bpp = core->bcBitCount;
        if (bm->bpp > 8 && bm->bpp != 24) return nullptr;
        table_at = sizeof(BITMAPCOREHEADER);
        entry_size = 3;
    } else if (h.biSize >= sizeof(BITMAPINFOHEADER)) {
        // Larger info headers are accepted. Their extra fields are read only for the masks' place.
        if (h.biPlanes != 1 || h.biWidth <= 0) return nullptr;
        bm->width = h.biWidth;
        height = h.biHeight;
        bm->bpp = h.biBitCount;
        bm->compression = h.biCompression;
        clr_used = h.biClrUsed;
        table_at = h.biSize;
        if (h.biCompression == BI_BITFIELDS) {
            if (bm->bpp != 16 && bm->bpp != 32) return nullptr;
            // The masks sit at the same place for every header size: right
            // after a plain info header, or inside a larger one.
            std::memcpy(bm->masks, base + sizeof(BITMAPINFOHEADER), sizeof(bm->masks));
            for (uint32_t m : bm->masks)
                if (!ContiguousMask(m) || (bm->bpp == 16 && m > 0xFFFF)) return nullptr;
            if ((bm->masks[0] & bm->masks[1]) || (bm->masks[0] & bm->masks[2]) ||
                (bm->masks[1] & bm->masks[2]))
                return nullptr;
            // Only a plain info header moves the colour table past the 12 mask bytes.
            if (h.biSize == sizeof(BITMAPINFOHEADER)) table_at += sizeof(bm->masks);
        } else if (h.biCompression != BI_RGB) {
            return nullptr;
        }
    } else {
        return nullptr;
    }
    if (bm->bpp != 1 && bm->bpp != 4 && bm->bpp != 8 && bm->bpp != 16 && bm->bpp != 24 &&
        bm->bpp != 32)
        return nullptr;
    // Negating INT_MIN gives 2147483648, which does not fit the int height.
    if (height == 0 || height == INT_MIN) return nullptr;
    bm->top_down = height < 0;
    bm->height = int(height < 0 ? -height : height);
    if (bm->compression == BI_RGB) {
        if (bm->bpp == 16) bm->masks[0] = 0x7C00, bm->masks[1] = 0x03E0, bm->masks[2] = 0x001F;
        if (bm->bpp == 32)
            bm->masks[0] = 0x00FF0000, bm->masks[1] = 0x0000FF00, bm->masks[2] = 0x000000FF;
    }
    // Table size is 2^bpp, shortened by a smaller biClrUsed. With DIB_PAL_COLORS each entry is a
    // WORD index into the DC's palette. An index past the palette's end leaves that entry as the
    // zeroed value resize gives it.
    if (bm->bpp <= 8) {
        size_t n = size_t(1) << bm->bpp;
        if (clr_used && clr_used < n) n = clr_used;
        bm->colors.resize(n);
        if (usage == DIB_PAL_COLORS) {
            const Palette* pal = DcPalette(hdc ? hdc : nullptr);
            // With no DC, or one not found, the stock default palette is used.
            if (!pal) pal = LookupPalette(Stock(DEFAULT_PALETTE));
            const auto* idx = reinterpret_cast<const WORD*>(base + table_at);
            for (size_t i = 0; i < n; ++i) {
                WORD k = idx[i];
                if (k < pal->entries.size()) {
                    const PALETTEENTRY& e = pal->entries[k];
                    bm->colors[i] = RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
                }
            }
        } else {
            for (size_t i = 0; i < n; ++i) {
                const uint8_t* e = base + table_at + i * entry_size;
                bm->colors[i] = RGBQUAD{e[0], e[1], e[2], 0};
            }
        }
    }
    bm->dib = true;
    if (!AllocateBits(*bm)) return nullptr;

    BITMAPINFOHEADER& info = bm->info;
    info.biSize = sizeof(BITMAPINFOHEADER);
    info.biWidth = bm->width;
    // Unlike ParseBmpHeaders, the recorded header keeps the caller's row order: negative for
    // top-down.
    info.biHeight = bm->top_down ? -bm->height : bm->height;
    info.biPlanes = 1;
    info.biBitCount = WORD(bm->bpp);
    info.biCompression = bm->compression;
    info.biSizeImage = DWORD(bm->Bytes());
    // A core header leaves resolution and colour-count fields zero.
    if (h.biSize >= sizeof(BITMAPINFOHEADER)) {
        info.biXPelsPerMeter = h.biXPelsPerMeter;
        info.biYPelsPerMeter = h.biYPelsPerMeter;
        info.biClrUsed = bm->bpp <= 8 ? clr_used : 0;
        info.biClrImportant = h.biClrImportant;
    }
    // The pointer is taken before ownership moves into the table. The caller gets it only when a
    // handle was made.
    void* bits = bm->bits.get();
    HBITMAP out = AddBitmap(std::move(bm));
    if (out && ppvBits) *ppvBits = bits;
    return out;
}

HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount,
                            const VOID* lpBits) {
    // A zero width or height gives the stock bitmap, not a new one.
    if (nWidth < 0 || nHeight < 0 || nPlanes == 0 || nPlanes > 32 || nBitCount > 32) return nullptr;
    if (nWidth == 0 || nHeight == 0) return StockBitmap();
    // Every colour depth becomes the screen's 32 bits; only monochrome
    // bitmaps keep their own format.
    const UINT depth = nPlanes * nBitCount;
    if (depth == 0) return nullptr;
    auto bm = MakeDeviceBitmap(nWidth, nHeight, depth == 1 ? 1 : 32);
    if (!bm) return nullptr;
    // Initial bits are copied only for 1 and 32 bit depths, and other depths start zeroed. Source
    // rows are rounded to 2 bytes: width 10 gives (10 + 15) / 16 * 2 = 2 bytes at 1 bit and 40 at
    // 32 bits. A row padded to 4 bytes always holds that many.
    if (lpBits && (depth == 1 || depth == 32)) {
        // The caller's rows are rounded to 2 bytes, as device bitmaps are.
        const size_t src_stride = (size_t(nWidth) * depth + 15) / 16 * 2;
        const auto* src = static_cast<const uint8_t*>(lpBits);
        for (int y = 0; y < nHeight; ++y)
            std::memcpy(bm->Row(y), src + size_t(y) * src_stride, src_stride);
    }
    return AddBitmap(std::move(bm));
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
    const DeviceContext* dc = LookupDC(hdc);
    if (!dc || cx < 0 || cy < 0) return nullptr;
    if (cx == 0 || cy == 0) return StockBitmap();
    const Bitmap* sel =
        dc->kind == DCKind::Memory && dc->bitmap ? LookupBitmap(dc->bitmap) : nullptr;
    // A memory DC whose selected bitmap is not found also takes this path.
    if (dc->kind == DCKind::Memory && !sel) {
        // A fresh memory DC holds the monochrome stock bitmap, so a bitmap
        // compatible with it is monochrome, as in Win32.
        auto bm = MakeDeviceBitmap(cx, cy, 1);
        return bm ? AddBitmap(std::move(bm)) : nullptr;
    }
    if (sel && sel->dib) {
        // Compatible with a DIB section: a section of the same format.
        auto bm = std::make_unique<Bitmap>();
        bm->width = cx;
        bm->height = cy;
        bm->bpp = sel->bpp;
        bm->dib = true;
        bm->compression = sel->compression;
        std::copy(sel->masks, sel->masks + 3, bm->masks);
        bm->colors = sel->colors;
        bm->info = sel->info;
        if (!AllocateBits(*bm)) return nullptr;
        // Set after allocation. The copied header then gets a positive height and the new size, so
        // it describes a bottom-up section.
        bm->top_down = false;
        bm->info.biWidth = cx;
        bm->info.biHeight = cy;
        bm->info.biSizeImage = DWORD(bm->Bytes());
        return AddBitmap(std::move(bm));
    }
    // Window and screen DCs get 32-bit bitmaps. A memory DC holding a device bitmap gets that
    // bitmap's depth.
    auto bm = MakeDeviceBitmap(cx, cy, sel ? sel->bpp : 32);
    return bm ? AddBitmap(std::move(bm)) : nullptr;
}

UINT WINAPI GetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, RGBQUAD* prgbq) {
    const Bitmap* bm = SelectedDib(hdc);
    if (!bm || !prgbq || iStart >= bm->colors.size()) return 0;
    // Copies at most the entries left after iStart. For example, a 16-entry table with iStart 10
    // and cEntries 20 gives 6. The count is returned, and 0 when iStart is past the end.
    UINT n = std::min<UINT>(cEntries, UINT(bm->colors.size()) - iStart);
    std::copy_n(bm->colors.begin() + iStart, n, prgbq);
    return n;
}

UINT WINAPI SetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, const RGBQUAD* prgbq) {
    Bitmap* bm = SelectedDib(hdc);
    if (!bm || !prgbq || iStart >= bm->colors.size()) return 0;
    // Same bounds as GetDIBColorTable, writing the caller's entries into the section's table.
    UINT n = std::min<UINT>(cEntries, UINT(bm->colors.size()) - iStart);
    std::copy_n(prgbq, n, bm->colors.begin() + iStart);
    return n;
}

} // extern "C"

extern "C" int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits,
                                LPBITMAPINFO lpbmi, UINT usage) {
    const Bitmap* bm = LookupBitmap(hbm);
    if (!LookupDC(hdc) || !bm || !lpbmi || usage != DIB_RGB_COLORS) return 0;
    BITMAPINFOHEADER& h = lpbmi->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    // With no buffer only the header is filled in. biBitCount 0 asks for the bitmap's own depth.
    // The height is reported positive and the size is computed for the depth in the header.
    if (!lpvBits) {
        // The query: describe the bitmap in its own depth unless one is asked.
        if (h.biBitCount == 0) {
            h.biBitCount = WORD(bm->bpp);
            h.biCompression = bm->bpp == 16 || bm->bpp == 32 ? bm->compression : BI_RGB;
        }
        h.biWidth = bm->width;
        h.biHeight = bm->height;
        h.biPlanes = 1;
        h.biSizeImage = DWORD(DibStride(uint64_t(bm->width), h.biBitCount) * uint64_t(bm->height));
        return bm->height;
    }
    // Rows come out in the bitmap's own width, bottom-up unless the height
    // asked for is negative; indexed output only in the bitmap's own table.
    Bitmap out;
    out.width = bm->width;
    out.bpp = h.biBitCount;
    out.top_down = true; // rows are addressed in buffer order below
    if (h.biCompression == BI_BITFIELDS && (out.bpp == 16 || out.bpp == 32)) {
        // Caller-supplied masks are checked for contiguity only, not for overlap.
        std::memcpy(out.masks, lpbmi->bmiColors, sizeof(out.masks));
        for (uint32_t m : out.masks)
            if (!ContiguousMask(m)) return 0;
    } else if (h.biCompression != BI_RGB) {
        return 0;
    } else if (out.bpp == 16) {
        out.masks[0] = 0x7C00, out.masks[1] = 0x03E0, out.masks[2] = 0x001F;
    } else if (out.bpp == 32) {
        out.masks[0] = 0x00FF0000, out.masks[1] = 0x0000FF00, out.masks[2] = 0x000000FF;
    } else if (out.bpp <= 8) {
        // Indexed output is allowed only at the bitmap's own depth and uses its own table, which
        // is copied back after the rows.
        if (out.bpp != bm->bpp) return 0;
        out.colors = bm->colors;
    } else if (out.bpp != 24) {
        return 0;
    }
    if (out.bpp <= 8 && out.bpp != 1 && out.bpp != 4 && out.bpp != 8) return 0;
    const bool top_down = h.biHeight < 0;
    out.stride = size_t(DibStride(uint64_t(out.width), unsigned(out.bpp)));
    if (out.stride == 0 || start >= UINT(bm->height)) return 0;
    // Lines are cut to the rows left after start. For example, height 100, start 90 and cLines 20
    // give 10.
    const int lines = int(std::min<uint64_t>(cLines, uint64_t(bm->height) - start));
    out.height = lines;
    // The buffer is borrowed until the release below, and no return lies between them, so
    // std::free is never run on the caller's memory.
    out.bits.reset(static_cast<uint8_t*>(lpvBits));
    std::vector<uint32_t> row(static_cast<size_t>(bm->width));
    PixelEncoder enc(out);
    for (int i = 0; i < lines; ++i) {
        const int scan = int(start) + i; // scan lines count from the output's first row
        // For bottom-up output scan 0 is the picture's bottom row. With height 100, scan 0 reads
        // picture row 99.
        const int picture_row = top_down ? scan : bm->height - 1 - scan;
        // Each row is read from the bitmap into the shared row, then encoded into buffer row i in
        // the requested format.
        ReadRow(*bm, 0, picture_row, bm->width, row.data());
        WriteRow(out, 0, i, bm->width, row.data(), enc);
    }
    (void)out.bits.release(); // the caller's memory
    if (out.bpp <= 8) std::copy(out.colors.begin(), out.colors.end(), lpbmi->bmiColors);
    return lines;
}
