// The GDI's object tables, and the calls that take any kind of object
// (GetObjectType, GetObjectA, DeleteObject): one look-up by the handle's
// kind tells each of them what the handle names.
#include <cstring>
#include <functional>

#include "gdi/dc_table.h"
#include "gdi/objects.h"

namespace qv::gdi {

Region::Region() {
    pixman_region32_init(&rgn);
}
Region::~Region() {
    pixman_region32_fini(&rgn);
}

HandleTable<Bitmap>& Bitmaps() {
    static HandleTable<Bitmap> table(HandleKind::Bitmap);
    return table;
}
HandleTable<Palette>& Palettes() {
    static HandleTable<Palette> table(HandleKind::Palette);
    return table;
}
HandleTable<Region>& Regions() {
    static HandleTable<Region> table(HandleKind::Region);
    return table;
}
HandleTable<Brush>& Brushes() {
    static HandleTable<Brush> table(HandleKind::Brush);
    return table;
}
HandleTable<Pen>& Pens() {
    static HandleTable<Pen> table(HandleKind::Pen);
    return table;
}
HandleTable<Font>& Fonts() {
    static HandleTable<Font> table(HandleKind::Font);
    return table;
}

HBITMAP AddBitmap(std::unique_ptr<Bitmap> bm) {
    return HandleFrom<HBITMAP>(Bitmaps().Add(std::move(bm)));
}

bool IsSelected(HGDIOBJ h) {
    bool found = false;
    DCs().ForEach([&](uintptr_t, const DeviceContext& dc) {
        if (dc.bitmap == h || dc.palette == h || dc.brush == h || dc.pen == h || dc.font == h)
            found = true;
    });
    return found;
}

namespace {

template <typename T> int CopyOut(const T& value, int c, LPVOID pv) {
    if (!pv) return int(sizeof(T));
    if (c < int(sizeof(T))) return 0;
    std::memcpy(pv, &value, sizeof(T));
    return int(sizeof(T));
}

BITMAP DescribeBitmap(const Bitmap& b) {
    BITMAP bm{};
    bm.bmType = 0;
    bm.bmWidth = b.width;
    bm.bmHeight = b.height;
    // A DIB section reports its own 4-byte rows; other bitmaps the 2-byte
    // rounding Win32 gives device bitmaps.
    bm.bmWidthBytes = b.dib ? LONG(b.stride) : LONG((uint64_t(b.width) * b.bpp + 15) / 16 * 2);
    bm.bmPlanes = 1;
    bm.bmBitsPixel = WORD(b.bpp);
    bm.bmBits = b.dib ? b.bits.get() : nullptr;
    return bm;
}

int DescribeBitmapTo(const Bitmap& b, int c, LPVOID pv) {
    BITMAP bm = DescribeBitmap(b);
    if (b.dib && (!pv || c >= int(sizeof(DIBSECTION)))) {
        DIBSECTION ds{};
        ds.dsBm = bm;
        ds.dsBmih = b.info;
        // Win32 reports the height as a positive number, also for a
        // section created top-down.
        if (ds.dsBmih.biHeight < 0) ds.dsBmih.biHeight = -ds.dsBmih.biHeight;
        if (b.bpp == 16 || b.bpp == 32)
            for (int i = 0; i < 3; ++i)
                ds.dsBitfields[i] = b.masks[i];
        return CopyOut(ds, c, pv);
    }
    return CopyOut(bm, c, pv);
}

// What a handle names, as the calls on any object need to know it.
struct GdiObject {
    DWORD type = 0; // OBJ_BITMAP...; 0 when the handle names no live object
    bool stock = false;
    // GetObjectA's answer; empty for objects without a description.
    std::function<int(int, LPVOID)> describe;
    // DeleteObject's work; empty for objects it does not delete (DCs).
    std::function<bool()> remove;
};

template <typename T> GdiObject Entry(HandleTable<T>& table, uintptr_t v, DWORD type, T* object) {
    GdiObject o;
    if (!object) return o;
    o.type = type;
    if constexpr (requires { object->stock; }) o.stock = object->stock;
    o.remove = [&table, v] { return table.Remove(v) != nullptr; };
    return o;
}

GdiObject FindObject(HGDIOBJ h) {
    const uintptr_t v = HandleValue(h);
    switch (handle_bits::KindOf(v)) {
    case HandleKind::Bitmap: {
        Bitmap* b = Bitmaps().Get(v);
        GdiObject o = Entry(Bitmaps(), v, OBJ_BITMAP, b);
        if (b) o.describe = [b](int c, LPVOID pv) { return DescribeBitmapTo(*b, c, pv); };
        return o;
    }
    case HandleKind::Palette: {
        Palette* p = Palettes().Get(v);
        GdiObject o = Entry(Palettes(), v, OBJ_PAL, p);
        if (p)
            o.describe = [p](int c, LPVOID pv) { return CopyOut(WORD(p->entries.size()), c, pv); };
        return o;
    }
    case HandleKind::Region:
        return Entry(Regions(), v, OBJ_REGION, Regions().Get(v));
    case HandleKind::Brush: {
        Brush* b = Brushes().Get(v);
        GdiObject o = Entry(Brushes(), v, OBJ_BRUSH, b);
        if (b) o.describe = [b](int c, LPVOID pv) { return CopyOut(b->log, c, pv); };
        return o;
    }
    case HandleKind::Pen: {
        Pen* p = Pens().Get(v);
        GdiObject o = Entry(Pens(), v, OBJ_PEN, p);
        if (p) o.describe = [p](int c, LPVOID pv) { return CopyOut(p->log, c, pv); };
        return o;
    }
    case HandleKind::Font: {
        Font* f = Fonts().Get(v);
        GdiObject o = Entry(Fonts(), v, OBJ_FONT, f);
        if (f) o.describe = [f](int c, LPVOID pv) { return CopyOut(f->log, c, pv); };
        return o;
    }
    case HandleKind::DC: {
        GdiObject o;
        if (const DeviceContext* dc = LookupDC(HandleFrom<HDC>(v)))
            o.type = dc->kind == DCKind::Memory ? OBJ_MEMDC : OBJ_DC;
        return o;
    }
    default:
        return GdiObject{};
    }
}

} // namespace

} // namespace qv::gdi

using namespace qv;
using namespace qv::gdi;

extern "C" int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv) {
    if (pv && c < 0) return 0;
    GdiObject o = FindObject(h);
    // Regions and DCs have no description.
    return o.describe ? o.describe(c, pv) : 0;
}

extern "C" DWORD WINAPI GetObjectType(HGDIOBJ h) {
    return FindObject(h).type;
}

extern "C" BOOL WINAPI DeleteObject(HGDIOBJ h) {
    GdiObject o = FindObject(h);
    if (o.stock) return TRUE;
    if (!o.remove) return FALSE;
    // An object still selected into a DC stays: the DC would otherwise draw
    // with freed memory. Regions are never selected (clip regions are
    // copies).
    if (o.type != OBJ_REGION && IsSelected(h)) return FALSE;
    return o.remove();
}
