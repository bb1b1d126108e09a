// Window regions: SetWindowRgn hands a region to the window, which owns it
// from then on; GetWindowRgn copies it out. The region shapes where the
// window is hit and what of it is shown.
#include "user/user_state.h"

using namespace qv::user;

namespace {

// The region's rectangles, moved from window to client coordinates.
std::vector<int> ClientRects(const Window& w, HRGN rgn) {
    std::vector<int> out;
    const DWORD size = GetRegionData(rgn, 0, nullptr);
    if (size < sizeof(RGNDATAHEADER)) return out;
    std::vector<uint8_t> data(size);
    auto* rd = reinterpret_cast<RGNDATA*>(data.data());
    if (GetRegionData(rgn, size, rd) != size) return out;
    const RECT* rects = reinterpret_cast<const RECT*>(rd->Buffer);
    const int dx = w.rect.left - w.client.left, dy = w.rect.top - w.client.top;
    out.reserve(size_t(rd->rdh.nCount) * 4);
    for (DWORD i = 0; i < rd->rdh.nCount; ++i)
        out.insert(out.end(), {rects[i].left + dx, rects[i].top + dy, rects[i].right + dx,
                               rects[i].bottom + dy});
    return out;
}

} // namespace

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
    w->region_rects = copy ? ClientRects(*w, copy) : std::vector<int>{};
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
