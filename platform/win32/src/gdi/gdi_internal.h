// What the user group may ask of the GDI: the DCs of windows and of the
// screen, the surfaces windows are drawn into, bitmaps read from files, and
// brushes that live for the whole run.
// The GDI never asks the user group anything back.
#pragma once

#include <windows.h>

namespace qv::gdi {

// A new DC drawing into the window's surface, or the screen's DC for NULL.
// The caller has checked that the window exists. NULL when the table is full.
HDC CreateDisplayDC(HWND window);
// Releases a DC that CreateDisplayDC made for this window (NULL: the
// screen). False, and nothing released, for any other DC.
bool ReleaseDisplayDC(HWND window, HDC dc);
// The window is being destroyed: every DC made for it goes now.
void ReleaseDisplayDCsOf(HWND window);

// The software surface GDI drawing into a window's DCs lands in (child
// windows are the layer's own surfaces). Makes or resizes it, keeping what
// fits; a size of 0 drops it. False when the size is refused (too large).
bool ResizeWindowSurface(HWND window, int width, int height);
void DropWindowSurface(HWND window);

// A BMP file as a DIB section in the file's own format; cx and cy, when not
// 0, must be the file's size. With first_colour, a picture with a colour
// table gives the entry its first pixel uses that colour. NULL on failure.
HBITMAP LoadBitmapFile(const char* path, int cx, int cy, const COLORREF* first_colour);

// A solid brush that DeleteObject leaves alone, like a stock object.
HBRUSH CreateStockBrush(COLORREF color);

} // namespace qv::gdi
