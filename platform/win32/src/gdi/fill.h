// Solid rectangles in a DC's coordinates, clipped to what the DC draws
// into: what FillRect, FrameRect, DrawEdge and the text backgrounds paint.
#pragma once

#include <windows.h>

#include "gdi/surface.h"

namespace qv::gdi {

// Fills the part of r (DC coordinates) that lies on the DC's surface. A DC
// without pixel memory (the screen) takes the call and keeps nothing. False
// for a stale or foreign DC.
bool FillSolid(HDC hdc, const RECT& r, COLORREF color);
// The same on a surface already looked up; r is cut to the bitmap here.
void FillSurface(const Surface& s, RECT r, COLORREF color);
// The colour a brush paints with; false for a hollow, stale or foreign one.
bool SolidBrushColor(HBRUSH brush, COLORREF& color);

} // namespace qv::gdi
