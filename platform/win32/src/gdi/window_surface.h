// Software surfaces of windows: where GDI drawing into a window's DC lands
// (child windows such as image buttons and the status bar are the layer's
// own surfaces). The user group sizes a window's surface when its client
// area changes and drops it when the window goes; the compositor reads it.
// A window without a surface discards what is drawn into its DCs.
#pragma once

#include <windows.h>

#include <cstdint>

#include "gdi/gdi_internal.h"
#include "gdi/objects.h"

namespace qv::gdi {

// The window's surface (32 bits, top row first), or nullptr. The user group
// sizes and drops surfaces through gdi_internal.h.
Bitmap* WindowSurface(HWND window);

// A number that changes whenever the surface may have been drawn into (or
// was made again), so the compositor uploads only what changed; 0 without
// a surface. Numbers are never reused, not even by another window.
uint64_t WindowSurfaceVersion(HWND window);
void NoteWindowSurfaceDrawn(HWND window);

} // namespace qv::gdi
