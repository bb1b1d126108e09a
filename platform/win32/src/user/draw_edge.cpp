// DrawEdge: the raised and sunken 3-D edges of buttons, fields and status
// bar parts, in the system's 3-D colours. Each border is one pixel: the
// outer one first, then the inner one inside it.
#include <windows.h>

#include "gdi/gdi_internal.h"

namespace {

struct EdgeColors {
    int top_left, bottom_right; // system colour indices
};

// The colours of one border (outer or inner) for its raised/sunken bits.
EdgeColors ColorsOf(UINT border, bool outer, UINT flags) {
    if (flags & BF_MONO)
        return outer ? EdgeColors{COLOR_WINDOWFRAME, COLOR_WINDOWFRAME}
                     : EdgeColors{COLOR_WINDOW, COLOR_WINDOW};
    if (flags & BF_FLAT)
        return outer ? EdgeColors{COLOR_BTNSHADOW, COLOR_BTNSHADOW}
                     : EdgeColors{COLOR_BTNFACE, COLOR_BTNFACE};
    const bool raised = outer ? (border & BDR_RAISEDOUTER) : (border & BDR_RAISEDINNER);
    if (outer)
        return raised ? EdgeColors{(flags & BF_SOFT) ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT,
                                   COLOR_3DDKSHADOW}
                      : EdgeColors{COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
    return raised
               ? EdgeColors{(flags & BF_SOFT) ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW}
               : EdgeColors{COLOR_3DDKSHADOW, COLOR_3DLIGHT};
}

// One pixel wide on the sides the flags ask for; the bottom and right lines
// are drawn last and own the corners they share with the others.
void DrawBorder(HDC hdc, const RECT& r, EdgeColors c, UINT flags) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    const COLORREF tl = GetSysColor(c.top_left), br = GetSysColor(c.bottom_right);
    if (flags & BF_TOP) qv::gdi::FillSolid(hdc, {r.left, r.top, r.right, r.top + 1}, tl);
    if (flags & BF_LEFT) qv::gdi::FillSolid(hdc, {r.left, r.top, r.left + 1, r.bottom}, tl);
    if (flags & BF_BOTTOM) qv::gdi::FillSolid(hdc, {r.left, r.bottom - 1, r.right, r.bottom}, br);
    if (flags & BF_RIGHT) qv::gdi::FillSolid(hdc, {r.right - 1, r.top, r.right, r.bottom}, br);
}

// The rectangle left inside the borders drawn on the flagged sides.
void Shrink(RECT& r, UINT flags) {
    if (flags & BF_LEFT) ++r.left;
    if (flags & BF_TOP) ++r.top;
    if (flags & BF_RIGHT) --r.right;
    if (flags & BF_BOTTOM) --r.bottom;
}

} // namespace

extern "C" BOOL WINAPI DrawEdge(HDC hdc, LPRECT rc, UINT edge, UINT flags) {
    if (!rc || !GetObjectType(hdc)) return FALSE;
    // Diagonal lines are not drawn; the call says so rather than pretend.
    if (flags & BF_DIAGONAL) return FALSE;
    RECT inside = *rc;
    if (edge & BDR_OUTER) {
        DrawBorder(hdc, inside, ColorsOf(edge, true, flags), flags);
        Shrink(inside, flags);
    }
    if (edge & BDR_INNER) {
        DrawBorder(hdc, inside, ColorsOf(edge, false, flags), flags);
        Shrink(inside, flags);
    }
    if ((flags & BF_MIDDLE) && inside.right > inside.left && inside.bottom > inside.top)
        qv::gdi::FillSolid(hdc, inside,
                           GetSysColor((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE));
    if (flags & BF_ADJUST) *rc = inside;
    return TRUE;
}
