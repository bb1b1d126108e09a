// What the user group may ask of the GDI: the DCs of windows and of the
// screen, the surfaces windows are drawn into and their pixels, bitmaps read
// from files, brushes that live for the whole run, solid fills for the
// drawing calls and the advances of text.
// The GDI never asks the user group anything back.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace qv::gdi {

// A new DC drawing into the window's surface, or the screen's DC for NULL.
// The caller has checked that the window exists. NULL when the table is full.
HDC CreateDisplayDC(HWND window);
// Releases a DC that CreateDisplayDC made for this window (NULL: the
// screen). False, and nothing released, for any other DC.
bool ReleaseDisplayDC(HWND window, HDC dc);
// BeginPaint's DC draws only into the update area (client coordinates).
void LimitToPaintArea(HDC dc, const RECT& area);
// The window is being destroyed: every DC made for it goes now.
void ReleaseDisplayDCsOf(HWND window);

// The software surface GDI drawing into a window's DCs lands in (child
// windows are the layer's own surfaces). Makes or resizes it, keeping what
// fits; a size of 0 drops it. False when the size is refused (too large).
bool ResizeWindowSurface(HWND window, int width, int height);
void DropWindowSurface(HWND window);
// A window surface's pixels as the compositor reads them: 0x00RRGGBB words,
// top row first. `version` changes whenever they may have changed.
struct SurfacePixels {
    const uint8_t* pixels = nullptr;
    int stride = 0, width = 0, height = 0;
    uint64_t version = 0;
};
bool WindowSurfacePixels(HWND window, SurfacePixels& out);

// A BMP file as a DIB section in the file's own format; cx and cy, when not
// 0, must be the file's size. With first_colour, a picture with a colour
// table gives the entry its first pixel uses that colour. NULL on failure.
HBITMAP LoadBitmapFile(const char* path, int cx, int cy, const COLORREF* first_colour);

// A solid brush that DeleteObject leaves alone, like a stock object.
HBRUSH CreateStockBrush(COLORREF color);

// Fills the part of r (DC coordinates) that lies on the DC's surface. A DC
// without pixel memory (the screen) takes the call and keeps nothing. False
// for a stale or foreign DC.
bool FillSolid(HDC hdc, const RECT& r, COLORREF color);
// The colour a brush paints with; false for a hollow, stale or foreign one.
bool SolidBrushColor(HBRUSH brush, COLORREF& color);

// The pen advance of each character in the DC's font; false when the DC is
// stale or no font face can be had.
bool CharacterAdvances(HDC hdc, std::string_view text, std::vector<int>& advances);

} // namespace qv::gdi
