// LoadImageA for bitmaps from files; the GDI decodes them. Cursors come
// from LoadCursorFromFileA, and there are no resources to load from.
#include "common/fault.h"
#include "gdi/gdi_internal.h"
#include "user/user_state.h"

extern "C" HANDLE WINAPI LoadImageA(HINSTANCE, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
    // The instance does not matter: a file name needs no module.
    if (type != IMAGE_BITMAP || !(flags & LR_LOADFROMFILE) || !name || IS_INTRESOURCE(name))
        return nullptr;
    if (qv::ShouldFail("LoadImageA")) return nullptr;
    // LR_LOADTRANSPARENT: the colour-table entry of the first pixel takes
    // the window colour.
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    return qv::gdi::LoadBitmapFile(name, cx, cy, (flags & LR_LOADTRANSPARENT) ? &window : nullptr);
}
