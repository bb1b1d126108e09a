// Drawing text: ExtTextOutA and TextOutA. The reference point is the top
// left of the text cell (Win32's default alignment); glyphs are blended
// into the surface by their coverage in the DC's text colour.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gdi/dc_table.h"
#include "gdi/fill.h"
#include "gdi/glyph_cache.h"

using namespace qv::gdi;

namespace {

// Mixes src over dst channel by channel, with coverage a from 0 to 255; adding 127 before the
// division by 255 rounds to nearest. Example: dst 0, src 255, a 128 gives (32640 + 127) / 255 =
// 128. The top byte of the result is zero.
inline uint32_t Blend(uint32_t dst, uint32_t src, uint32_t a) {
    const uint32_t na = 255 - a;
    const uint32_t r = (((dst >> 16) & 0xFF) * na + ((src >> 16) & 0xFF) * a + 127) / 255;
    const uint32_t g = (((dst >> 8) & 0xFF) * na + ((src >> 8) & 0xFF) * a + 127) / 255;
    const uint32_t b = ((dst & 0xFF) * na + (src & 0xFF) * a + 127) / 255;
    return (r << 16) | (g << 8) | b;
}

// Blends one glyph whose top-left pixel lands at (gx, gy), inside `clip`.
void DrawGlyph(const Surface& s, const Glyph& g, int64_t gx, int64_t gy, const RECT& clip,
               uint32_t rgb, std::vector<uint32_t>& row) {
    // The glyph box is cut to the clip in 64 bits, so a pen or glyph edge far past INT_MAX cannot
    // wrap; an empty overlap draws nothing.
    const int64_t x0 = std::max<int64_t>(gx, clip.left),
                  x1 = std::min<int64_t>(gx + g.width, clip.right);
    const int64_t y0 = std::max<int64_t>(gy, clip.top),
                  y1 = std::min<int64_t>(gy + g.rows, clip.bottom);
    if (x0 >= x1 || y0 >= y1) return;
    Bitmap& bm = *s.bitmap;
    const int n = int(x1 - x0);
    // A 32-bit 0x00RRGGBB bitmap is blended in place and keeps each pixel's top byte; every other
    // format goes through ReadRow and WriteRow.
    const bool direct = bm.bpp == 32 && bm.masks[0] == 0x00FF0000 && bm.masks[1] == 0x0000FF00 &&
                        bm.masks[2] == 0x000000FF;
    // One encoder serves all rows of the glyph, so its colour cache is reused.
    PixelEncoder enc(bm, s.mono_device);
    row.resize(size_t(n));
    for (int64_t y = y0; y < y1; ++y) {
        // Coverage is stored row by row, g.width bytes per row; this points at column x0 of glyph
        // row y - gy. A zero coverage byte leaves its pixel untouched.
        const uint8_t* cov = &g.coverage[size_t(y - gy) * size_t(g.width) + size_t(x0 - gx)];
        if (direct) {
            auto* px = reinterpret_cast<uint32_t*>(bm.Row(int(y))) + x0;
            for (int i = 0; i < n; ++i)
                if (cov[i]) px[i] = (px[i] & 0xFF000000u) | Blend(px[i] & 0x00FFFFFF, rgb, cov[i]);
            continue;
        }
        ReadRow(bm, int(x0), int(y), n, row.data());
        for (int i = 0; i < n; ++i)
            if (cov[i]) row[i] = Blend(row[i], rgb, cov[i]);
        WriteRow(bm, int(x0), int(y), n, row.data(), enc);
    }
}

// When a and b do not overlap, the result has right below left or bottom below top.
RECT Intersect(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// Saturates rather than wraps, e.g. x + width just past INT32_MAX becomes INT32_MAX.
LONG ToLong(int64_t v) {
    return LONG(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

extern "C" {

BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT c,
                        const INT* dx) {
    const DeviceContext* dc = LookupDC(hdc);
    if (!dc || (!text && c > 0)) return FALSE;
    Surface s;
    if (!SurfaceOfDC(hdc, s)) return FALSE;
    // The opaque rectangle is filled before the zero-count return, so a call with no text can
    // still fill a rectangle.
    if ((options & ETO_OPAQUE) && rect) FillSurface(s, *rect, dc->bk_color);
    if (c == 0) return TRUE;

    RealizedFont* font = FontOfDC(hdc);
    if (!font) return FALSE; // no face to draw with: nothing drawn, and the call says so
    // A screen DC or a window without a surface discards the drawing, but the call still succeeds.
    if (!s.bitmap) return TRUE;

    RECT clip{0, 0, s.bitmap->width, s.bitmap->height};
    if ((options & ETO_CLIPPED) && rect) clip = Intersect(clip, *rect);

    // Cell width for the background and the lines: dx entries when given, otherwise glyph
    // advances; advances 7, 7 and 5 give 19.
    int64_t width = 0;
    for (UINT i = 0; i < c; ++i)
        width += dx ? dx[i] : font->GlyphOf(static_cast<unsigned char>(text[i])).advance;
    if (dc->bk_mode == OPAQUE) {
        RECT cell{x, y, ToLong(int64_t(x) + width), ToLong(int64_t(y) + font->Height())};
        FillSurface(s, Intersect(cell, clip), dc->bk_color);
    }

    const uint32_t rgb = RgbOfColorref(dc->text_color);
    // Glyph tops count up from the baseline, which lies Ascent pixels below y.
    const int64_t baseline = int64_t(y) + font->Ascent();
    std::vector<uint32_t> row;
    int64_t pen = x;
    for (UINT i = 0; i < c && pen < clip.right; ++i) {
        const Glyph& g = font->GlyphOf(static_cast<unsigned char>(text[i]));
        // Glyphs with no coverage, such as blanks, only move the pen.
        if (!g.coverage.empty()) DrawGlyph(s, g, pen + g.left, baseline - g.top, clip, rgb, row);
        pen += dx ? dx[i] : g.advance;
    }

    // Lines one pixel thick per 14 pixels of height, as thin as Win32's.
    const LONG thick = std::max(1, font->Height() / 14);
    const LONG left = x, right = ToLong(int64_t(x) + width);
    if (font->Underline()) {
        const LONG top = ToLong(baseline + 1);
        FillSurface(s, Intersect(RECT{left, top, right, top + thick}, clip), dc->text_color);
    }
    if (font->StrikeOut()) {
        // Sits a third of the ascent above the baseline: an ascent of 12 puts it 4 pixels up.
        const LONG top = ToLong(baseline - font->Ascent() / 3);
        FillSurface(s, Intersect(RECT{left, top, right, top + thick}, clip), dc->text_color);
    }
    return TRUE;
}

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR text, int c) {
    // Negative counts fail; otherwise this is ExtTextOutA with no options, no rectangle and the
    // glyphs' own advances.
    if (c < 0) return FALSE;
    return ExtTextOutA(hdc, x, y, 0, nullptr, text, UINT(c), nullptr);
}

} // extern "C"
