// Window surfaces: one 32-bit bitmap per window, with the version number
// that tells the compositor when to upload it again.
#include "gdi/window_surface.h"
#include "gdi/gdi_internal.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace qv::gdi {

namespace {

// The window's bitmap, owned by this entry, and the version last given to it.
struct WindowPixels {
    std::unique_ptr<Bitmap> bitmap;
    uint64_t version = 0;
};

std::map<HWND, WindowPixels>& Surfaces() {
    static std::map<HWND, WindowPixels> surfaces;
    return surfaces;
}

// One counter shared by every window, starting at 1, so no number is handed out twice and 0 can
// mean no surface.
uint64_t NextVersion() {
    static uint64_t last = 0;
    return ++last;
}

} // namespace

Bitmap* WindowSurface(HWND window) {
    auto it = Surfaces().find(window);
    return it == Surfaces().end() ? nullptr : it->second.bitmap.get();
}

// A size of zero or less drops the surface and still succeeds; the same size keeps both bitmap and
// version.
bool ResizeWindowSurface(HWND window, int width, int height) {
    if (width <= 0 || height <= 0) {
        DropWindowSurface(window);
        return true;
    }
    const Bitmap* old = WindowSurface(window);
    if (old && old->width == width && old->height == height) return true;
    auto bm = std::make_unique<Bitmap>();
    bm->width = width;
    bm->height = height;
    bm->bpp = 32;
    bm->top_down = true;
    bm->masks[0] = 0x00FF0000, bm->masks[1] = 0x0000FF00, bm->masks[2] = 0x000000FF;
    // If allocation fails, the old surface stays as it was.
    if (!AllocateBits(*bm)) return false;
    if (old) {
        // The overlapping top-left part is kept: going from 200x100 to 150x120 copies 150x100
        // pixels.
        const int w = std::min(old->width, width), h = std::min(old->height, height);
        for (int y = 0; y < h; ++y)
            std::memcpy(bm->Row(y), old->Row(y), size_t(w) * 4);
    }
    WindowPixels& entry = Surfaces()[window];
    entry.bitmap = std::move(bm);
    // A new bitmap always gets a new version, so the compositor uploads it again.
    entry.version = NextVersion();
    return true;
}

void DropWindowSurface(HWND window) {
    Surfaces().erase(window);
}

uint64_t WindowSurfaceVersion(HWND window) {
    auto it = Surfaces().find(window);
    return it == Surfaces().end() ? 0 : it->second.version;
}

bool WindowSurfacePixels(HWND window, SurfacePixels& out) {
    auto it = Surfaces().find(window);
    if (it == Surfaces().end()) return false;
    const Bitmap& bm = *it->second.bitmap;
    // The pointer stays valid only until the surface is resized or dropped.
    out.pixels = bm.bits.get();
    out.stride = int(bm.stride);
    out.width = bm.width;
    out.height = bm.height;
    out.version = it->second.version;
    return true;
}

void NoteWindowSurfaceDrawn(HWND window) {
    auto it = Surfaces().find(window);
    // Windows without a surface are ignored.
    if (it != Surfaces().end()) it->second.version = NextVersion();
}

} // namespace qv::gdi
