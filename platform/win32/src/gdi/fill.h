// Solid rectangles in a DC's coordinates, clipped to what the DC draws
// into: what FillRect, FrameRect, DrawEdge and the text backgrounds paint.
#pragma once

#include <windows.h>

#include "gdi/gdi_internal.h"
#include "gdi/surface.h"

namespace qv::gdi {

// FillSolid (gdi_internal.h) on a surface already looked up; r is cut to
// the bitmap here.
void FillSurface(const Surface& s, RECT r, COLORREF color);

} // namespace qv::gdi
