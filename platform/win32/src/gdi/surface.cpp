// What a DC draws into, and reading and writing pixels in every bitmap format.
#include "gdi/surface.h"

#include "gdi/dc_table.h"
#include "gdi/window_surface.h"

namespace qv::gdi {

// Resets out first, so a lookup failure or a screen DC leaves no bitmap and an empty limit; a
// memory DC with nothing selected draws into the stock 1 by 1 bitmap, and only a 1-bit bitmap that
// is not a DIB section counts as a monochrome device.
bool SurfaceOfDC(HDC hdc, Surface& out) {
    out = Surface{};
    const DeviceContext* dc = LookupDC(hdc);
    if (!dc) return false;
    switch (dc->kind) {
    case DCKind::Memory:
        out.bitmap = LookupBitmap(dc->bitmap ? dc->bitmap : StockBitmap());
        out.mono_device = out.bitmap && out.bitmap->bpp == 1 && !out.bitmap->dib;
        if (out.bitmap) out.limit = RECT{0, 0, out.bitmap->width, out.bitmap->height};
        return true;
    case DCKind::Window:
        // Whoever asks for a window's pixels may draw into them.
        out.bitmap = WindowSurface(dc->window);
        NoteWindowSurfaceDrawn(dc->window);
        if (out.bitmap) {
            out.limit = RECT{0, 0, out.bitmap->width, out.bitmap->height};
            // During painting the drawable limit shrinks to the paint area.
            if (dc->has_paint_area) IntersectRect(&out.limit, &out.limit, &dc->paint_area);
        }
        return true;
    case DCKind::Screen:
        return true;
    }
    return false;
}

namespace {

// Where a colour mask's run of set bits starts and how many bits it has.
struct Channel {
    int shift = 0, width = 0;
};

// Counts only the lowest run of set bits: 0xF800 gives shift 11, width 5; a zero mask gives shift
// 0, width 0.
Channel ChannelOf(uint32_t mask) {
    Channel c;
    if (!mask) return c;
    while (!(mask & 1))
        mask >>= 1, ++c.shift;
    while (mask & 1)
        mask >>= 1, ++c.width;
    return c;
}

// A channel of `width` bits widened to 8 by repeating its top bits, so the
// largest value becomes 255.
inline uint32_t To8(uint32_t v, int width) {
    // Example with width 5: v = 31 builds 31, then 1023 with have = 10, and 1023 >> 2 = 255; v =
    // 16 builds 528, and 528 >> 2 = 132.
    if (width >= 8) return v >> (width - 8);
    uint32_t out = 0;
    int have = 0;
    while (have < 8) {
        out = (out << width) | v;
        have += width;
    }
    return out >> (have - 8);
}

// Narrow channels keep the top bits of the 8-bit value; wider ones repeat them, so with width 10,
// 255 becomes (255 << 2) | (255 >> 6) = 1023.
inline uint32_t From8(uint32_t v8, int width) {
    if (width <= 8) return v8 >> (8 - width);
    return (v8 << (width - 8)) | (v8 >> (16 - width));
}

struct Direct {
    Channel r, g, b;
    explicit Direct(const Bitmap& bm)
        : r(ChannelOf(bm.masks[0])), g(ChannelOf(bm.masks[1])), b(ChannelOf(bm.masks[2])) {}
    // Produces 0x00RRGGBB with blue in the low byte, the same layout the 24-bit case reads
    // straight from memory.
    uint32_t Decode(uint32_t v) const {
        return (To8((v >> r.shift) & ((1u << r.width) - 1), r.width) << 16) |
               (To8((v >> g.shift) & ((1u << g.width) - 1), g.width) << 8) |
               To8((v >> b.shift) & ((1u << b.width) - 1), b.width);
    }
    uint32_t Encode(uint32_t rgb) const {
        return (From8((rgb >> 16) & 0xFF, r.width) << r.shift) |
               (From8((rgb >> 8) & 0xFF, g.width) << g.shift) |
               (From8(rgb & 0xFF, b.width) << b.shift);
    }
};

inline uint32_t TableColor(const Bitmap& bm, uint32_t index) {
    // Indices past a short colour table show black.
    return index < bm.colors.size() ? RgbOfQuad(bm.colors[index]) : 0;
}

} // namespace

// Reads n pixels of picture row y, starting at column x, as 0x00RRGGBB; nothing checks bounds, so
// x + n must not exceed the width. At 1 bit the top bit of a byte is the leftmost pixel, at 4 bits
// the high nibble is; 16- and 32-bit values are little-endian; an unknown depth yields black.
void ReadRow(const Bitmap& bm, int x, int y, int n, uint32_t* out) {
    const uint8_t* row = bm.Row(y);
    switch (bm.bpp) {
    case 1:
        for (int i = 0; i < n; ++i) {
            int px = x + i;
            out[i] = TableColor(bm, (row[px >> 3] >> (7 - (px & 7))) & 1);
        }
        return;
    case 4:
        for (int i = 0; i < n; ++i) {
            int px = x + i;
            out[i] = TableColor(bm, (row[px >> 1] >> ((px & 1) ? 0 : 4)) & 0xF);
        }
        return;
    case 8:
        for (int i = 0; i < n; ++i)
            out[i] = TableColor(bm, row[x + i]);
        return;
    case 16: {
        Direct d(bm);
        const uint8_t* p = row + size_t(x) * 2;
        for (int i = 0; i < n; ++i, p += 2)
            out[i] = d.Decode(uint32_t(p[0] | (p[1] << 8)));
        return;
    }
    case 24: {
        const uint8_t* p = row + size_t(x) * 3;
        for (int i = 0; i < n; ++i, p += 3)
            out[i] = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
        return;
    }
    case 32: {
        Direct d(bm);
        const uint8_t* p = row + size_t(x) * 4;
        for (int i = 0; i < n; ++i, p += 4) {
            uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                         (uint32_t(p[3]) << 24);
            out[i] = d.Decode(v);
        }
        return;
    }
    default:
        for (int i = 0; i < n; ++i)
            out[i] = 0;
    }
}

// Keeps a reference to bm, which must outlive the encoder.
PixelEncoder::PixelEncoder(const Bitmap& bm, bool mono_device)
    : bm_(bm), mono_device_(mono_device) {}

// For 8 bits and fewer, picks the nearest table colour by squared RGB distance. Ties keep the
// lower index and an exact match stops the search; an empty table gives 0. With {black, white},
// 0x808080 is 49152 from black and 48387 from white, so it gets 1. Results are cached per colour,
// so the table must not change while this encoder is in use.
uint32_t PixelEncoder::Encode(uint32_t rgb) {
    rgb &= 0x00FFFFFF;
    if (bm_.bpp == 24) return rgb;
    if (bm_.bpp > 8) return Direct(bm_).Encode(rgb);
    // A monochrome device bitmap turns the background colour (white) into
    // 1 and every other colour into 0.
    if (mono_device_) return rgb == 0x00FFFFFF ? 1 : 0;
    auto it = cache_.find(rgb);
    if (it != cache_.end()) return it->second;
    uint32_t best = 0;
    long best_d = -1;
    for (size_t i = 0; i < bm_.colors.size(); ++i) {
        uint32_t c = RgbOfQuad(bm_.colors[i]);
        long dr = long((c >> 16) & 0xFF) - long((rgb >> 16) & 0xFF);
        long dg = long((c >> 8) & 0xFF) - long((rgb >> 8) & 0xFF);
        long db = long(c & 0xFF) - long(rgb & 0xFF);
        long d = dr * dr + dg * dg + db * db;
        if (best_d < 0 || d < best_d) best = uint32_t(i), best_d = d;
        if (d == 0) break;
    }
    cache_.emplace(rgb, best);
    return best;
}

// Writes n colours into picture row y from column x without bounds checks, touching only the
// target pixels: at 1 bit any nonzero index sets the bit, at 4 bits the neighbouring nibble is
// kept. 24-bit pixels are stored blue first; an unknown depth writes nothing.
void WriteRow(Bitmap& bm, int x, int y, int n, const uint32_t* rgb, PixelEncoder& enc) {
    uint8_t* row = bm.Row(y);
    switch (bm.bpp) {
    case 1:
        for (int i = 0; i < n; ++i) {
            int px = x + i;
            uint8_t bit = uint8_t(0x80 >> (px & 7));
            if (enc.Encode(rgb[i]))
                row[px >> 3] |= bit;
            else
                row[px >> 3] &= uint8_t(~bit);
        }
        return;
    case 4:
        for (int i = 0; i < n; ++i) {
            int px = x + i;
            uint8_t v = uint8_t(enc.Encode(rgb[i]) & 0xF);
            uint8_t& b = row[px >> 1];
            b = (px & 1) ? uint8_t((b & 0xF0) | v) : uint8_t((b & 0x0F) | (v << 4));
        }
        return;
    case 8:
        for (int i = 0; i < n; ++i)
            row[x + i] = uint8_t(enc.Encode(rgb[i]));
        return;
    case 16: {
        Direct d(bm);
        uint8_t* p = row + size_t(x) * 2;
        for (int i = 0; i < n; ++i, p += 2) {
            uint32_t v = d.Encode(rgb[i]);
            p[0] = uint8_t(v), p[1] = uint8_t(v >> 8);
        }
        return;
    }
    case 24: {
        uint8_t* p = row + size_t(x) * 3;
        for (int i = 0; i < n; ++i, p += 3)
            p[0] = uint8_t(rgb[i]), p[1] = uint8_t(rgb[i] >> 8), p[2] = uint8_t(rgb[i] >> 16);
        return;
    }
    case 32: {
        Direct d(bm);
        uint8_t* p = row + size_t(x) * 4;
        for (int i = 0; i < n; ++i, p += 4) {
            uint32_t v = d.Encode(rgb[i]);
            p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16),
            p[3] = uint8_t(v >> 24);
        }
        return;
    }
    default:
        return;
    }
}

} // namespace qv::gdi
