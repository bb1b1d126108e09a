// FillRect and FrameRect: rectangles painted with a brush, or with a system
// colour given as COLOR_xxx + 1 in place of a brush, as Win32 allows.
#include <windows.h>

#include "gdi/gdi_internal.h"

namespace {

constexpr uintptr_t kLastSysColorBrush = COLOR_MENUBAR + 1;

// The colour the brush argument stands for; false when it paints nothing
// (a hollow brush) or is not a brush.
bool BrushArgumentColor(HBRUSH brush, COLORREF& color, bool& known) {
    const uintptr_t value = reinterpret_cast<uintptr_t>(brush);
    known = true;
    if (value >= 1 && value <= kLastSysColorBrush) {
        color = GetSysColor(int(value - 1));
        return true;
    }
    if (qv::gdi::SolidBrushColor(brush, color)) return true;
    LOGBRUSH lb;
    known = GetObjectA(brush, sizeof lb, &lb) == int(sizeof lb);
    return false;
}

} // namespace

extern "C" int WINAPI FillRect(HDC hdc, const RECT* r, HBRUSH brush) {
    if (!r || !brush) return 0;
    COLORREF color;
    bool known;
    if (!BrushArgumentColor(brush, color, known)) return known && GetObjectType(hdc) ? 1 : 0;
    return qv::gdi::FillSolid(hdc, *r, color) ? 1 : 0;
}

extern "C" int WINAPI FrameRect(HDC hdc, const RECT* r, HBRUSH brush) {
    if (!r || !brush) return 0;
    COLORREF color;
    bool known;
    if (!BrushArgumentColor(brush, color, known)) return known && GetObjectType(hdc) ? 1 : 0;
    if (!GetObjectType(hdc)) return 0;
    // An empty rectangle gets no frame.
    if (r->right <= r->left || r->bottom <= r->top) return 1;
    const RECT sides[4] = {{r->left, r->top, r->right, r->top + 1},
                           {r->left, r->bottom - 1, r->right, r->bottom},
                           {r->left, r->top, r->left + 1, r->bottom},
                           {r->right - 1, r->top, r->right, r->bottom}};
    for (const RECT& side : sides)
        qv::gdi::FillSolid(hdc, side, color);
    return 1;
}
