// Window regions: SetWindowRgn hands a region to the window, which owns it
// from then on; GetWindowRgn copies it out. The region shapes where the
// window is hit and what of it is shown.
#include "user/user_state.h"

using namespace qv::user;

// The window keeps a copy and the caller's handle is deleted at once. Win32
// forbids any use of the handle after a successful call; deleting it makes
// such a use fail cleanly instead of reshaping the window behind its back,
// and giving one region to two windows fails on the second instead of
// leaving both holding one object that goes twice.
extern "C" int WINAPI SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw) {
    Window* w = Checked(hwnd);
    if (!w) return 0;
    HRGN copy = nullptr;
    if (rgn) {
        copy = CreateRectRgn(0, 0, 0, 0);
        if (!copy) return 0;
        if (CombineRgn(copy, rgn, nullptr, RGN_COPY) == ERROR) {
            DeleteObject(copy);
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        DeleteObject(rgn);
    }
    if (w->region) DeleteObject(w->region);
    w->region = copy;
    if (redraw && IsShown(*w)) {
        Invalidate(*w, nullptr, true, true);
        if (w->style & WS_CHILD)
            if (Window* p = Lookup(w->parent)) Invalidate(*p, &w->rect, true, false);
    }
    return 1;
}

extern "C" int WINAPI GetWindowRgn(HWND hwnd, HRGN rgn) {
    Window* w = Checked(hwnd);
    if (!w || !w->region || !rgn) return ERROR;
    return CombineRgn(rgn, w->region, nullptr, RGN_COPY);
}
