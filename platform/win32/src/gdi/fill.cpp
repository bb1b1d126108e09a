// Solid fills: 32-bit surfaces word by word, every other format through
// its pixel encoder.
#include "gdi/fill.h"

#include <algorithm>
#include <vector>

namespace qv::gdi {

// r is clipped to the bitmap before anything is written, so out-of-range rectangles are cut rather
// than overrun, and an empty result returns before any encoding. Worked case: r = {-5, 0, 10, 4}
// on an 8-wide bitmap becomes {0, 0, 8, 4}, so w = 8.
void FillSurface(const Surface& s, RECT r, COLORREF color) {
    if (!s.bitmap) return;
    Bitmap& bm = *s.bitmap;
    r.left = std::max<LONG>(r.left, 0);
    r.top = std::max<LONG>(r.top, 0);
    r.right = std::min<LONG>(r.right, bm.width);
    r.bottom = std::min<LONG>(r.bottom, bm.height);
    if (r.left >= r.right || r.top >= r.bottom) return;
    const int w = r.right - r.left;
    const uint32_t rgb = RgbOfColorref(color);
    PixelEncoder enc(bm, s.mono_device);
    // At 32 bpp the colour is encoded once and each row is filled word by word. Every other depth
    // sends the same run of w raw colours through WriteRow, once per row.
    if (bm.bpp == 32) {
        const uint32_t v = enc.Encode(rgb);
        for (LONG y = r.top; y < r.bottom; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(bm.Row(y)) + r.left;
            std::fill(row, row + w, v);
        }
        return;
    }
    std::vector<uint32_t> run(size_t(w), rgb);
    for (LONG y = r.top; y < r.bottom; ++y)
        WriteRow(bm, r.left, y, w, run.data(), enc);
}

bool FillSolid(HDC hdc, const RECT& r, COLORREF color) {
    Surface s;
    if (!SurfaceOfDC(hdc, s)) return false;
    FillSurface(s, r, color);
    return true;
}

bool SolidBrushColor(HBRUSH brush, COLORREF& color) {
    const Brush* b = LookupBrush(brush);
    if (!b || b->log.lbStyle != BS_SOLID) return false;
    color = b->log.lbColor;
    return true;
}

} // namespace qv::gdi
