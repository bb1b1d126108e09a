// The stock objects (GetStockObject): brushes, pens, fonts, the default
// palette and the 1 by 1 bitmap memory DCs start with. Made once, before
// main, and never destroyed.
#include <cstring>
#include <iterator>

#include "gdi/gdi_internal.h"
#include "gdi/objects.h"

namespace qv::gdi {

namespace {

// Holds the stock handles by GetStockObject's numbering, 20 slots; any slot MakeStock does not
// fill stays null, so Stock returns NULL for it.
struct StockSet {
    HGDIOBJ objects[20] = {};
    HBITMAP bitmap = nullptr;
};

// Every brush made here carries the stock flag, including the ones CreateStockBrush makes after
// startup, which StockSet never lists.
HBRUSH MakeBrush(UINT style, COLORREF color) {
    auto b = std::make_unique<Brush>();
    b->log.lbStyle = style;
    b->log.lbColor = color;
    b->stock = true;
    return HandleFrom<HBRUSH>(Brushes().Add(std::move(b)));
}

// Stock pens are one pixel wide; lopnWidth.y stays 0 from the value-initialised LOGPEN.
HPEN MakePen(UINT style, COLORREF color) {
    auto p = std::make_unique<Pen>();
    p->log.lopnStyle = style;
    p->log.lopnWidth.x = 1;
    p->log.lopnColor = color;
    p->stock = true;
    return HandleFrom<HPEN>(Pens().Add(std::move(p)));
}

// Fonts are placeholders: text is drawn by the controls themselves, but
// programs select and query the stock fonts.
HFONT MakeFont(LONG height, BYTE pitch, const char* face) {
    auto f = std::make_unique<Font>();
    f->log.lfHeight = height;
    f->log.lfWeight = 400;
    f->log.lfPitchAndFamily = pitch;
    // Copying at most LF_FACESIZE - 1 characters into the zeroed lfFaceName keeps its last byte 0,
    // so the name is always terminated, and longer names are cut short.
    std::strncpy(f->log.lfFaceName, face, LF_FACESIZE - 1);
    f->stock = true;
    return HandleFrom<HFONT>(Fonts().Add(std::move(f)));
}

// The 20 colours every palette device reserves; DEFAULT_PALETTE holds them.
constexpr PALETTEENTRY kStaticColors[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

StockSet MakeStock() {
    StockSet s;
    s.objects[WHITE_BRUSH] = MakeBrush(BS_SOLID, RGB(255, 255, 255));
    s.objects[LTGRAY_BRUSH] = MakeBrush(BS_SOLID, RGB(192, 192, 192));
    s.objects[GRAY_BRUSH] = MakeBrush(BS_SOLID, RGB(128, 128, 128));
    s.objects[DKGRAY_BRUSH] = MakeBrush(BS_SOLID, RGB(64, 64, 64));
    s.objects[BLACK_BRUSH] = MakeBrush(BS_SOLID, RGB(0, 0, 0));
    s.objects[NULL_BRUSH] = MakeBrush(BS_NULL, 0);
    s.objects[WHITE_PEN] = MakePen(PS_SOLID, RGB(255, 255, 255));
    s.objects[BLACK_PEN] = MakePen(PS_SOLID, RGB(0, 0, 0));
    s.objects[NULL_PEN] = MakePen(PS_NULL, 0);
    // A pitch of 1 is FIXED_PITCH and 2 is VARIABLE_PITCH.
    s.objects[OEM_FIXED_FONT] = MakeFont(12, 1, "Terminal");
    s.objects[ANSI_FIXED_FONT] = MakeFont(12, 1, "Courier");
    s.objects[ANSI_VAR_FONT] = MakeFont(12, 2, "MS Sans Serif");
    s.objects[SYSTEM_FONT] = MakeFont(16, 2, "System");
    s.objects[DEVICE_DEFAULT_FONT] = MakeFont(16, 2, "System");
    s.objects[SYSTEM_FIXED_FONT] = MakeFont(16, 1, "Fixedsys");
    // The negative height asks for an 11-unit character height rather than an 11-unit cell height.
    s.objects[DEFAULT_GUI_FONT] = MakeFont(-11, 2, "MS Shell Dlg");
    // DC_BRUSH and DC_PEN get their own objects, white and black, separate from WHITE_BRUSH and
    // BLACK_PEN.
    s.objects[DC_BRUSH] = MakeBrush(BS_SOLID, RGB(255, 255, 255));
    s.objects[DC_PEN] = MakePen(PS_SOLID, RGB(0, 0, 0));

    auto pal = std::make_unique<Palette>();
    pal->entries.assign(std::begin(kStaticColors), std::end(kStaticColors));
    pal->stock = true;
    s.objects[DEFAULT_PALETTE] = HandleFrom<HPALETTE>(Palettes().Add(std::move(pal)));

    // AllocateBits zeroes the pixel, so it holds index 0, which the two-entry table shows as
    // black; with dib left false, SurfaceOfDC treats this bitmap as a monochrome device bitmap.
    auto bm = std::make_unique<Bitmap>();
    bm->width = bm->height = 1;
    bm->bpp = 1;
    bm->top_down = true;
    bm->stock = true;
    bm->colors = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    AllocateBits(*bm);
    s.bitmap = AddBitmap(std::move(bm));
    return s;
}

StockSet& Stocks() {
    // A function-local static: MakeStock runs on the first call only, and C++ makes that
    // initialisation thread-safe.
    static StockSet set = MakeStock();
    return set;
}

// Made before main so the stock objects are part of every live count.
[[maybe_unused]] const bool kStockReady = (Stocks(), true);

} // namespace

HGDIOBJ Stock(int index) {
    if (index < 0 || index >= 20) return nullptr;
    return Stocks().objects[index];
}

HBITMAP StockBitmap() {
    return Stocks().bitmap;
}

HBRUSH CreateStockBrush(COLORREF color) {
    return MakeBrush(BS_SOLID, color);
}

} // namespace qv::gdi

extern "C" HGDIOBJ WINAPI GetStockObject(int i) {
    return qv::gdi::Stock(i);
}
