// Which window lies at a point: the deepest visible, enabled child whose
// rectangle and window region hold it (where mouse input goes), and
// WindowFromPoint, ChildWindowFromPoint and ChildWindowFromPointEx.
#include "user/user_state.h"

namespace qv::user {

bool HitsWindow(const Window& w, POINT pt) {
    if (!PtInRect(&w.rect, pt)) return false;
    return !w.region || PtInRegion(w.region, pt.x - w.rect.left, pt.y - w.rect.top);
}

HWND ChildAt(HWND top, POINT pt) {
    Window* w = Lookup(top);
    if (!w) return nullptr;
    for (HWND c : w->children) {
        Window* cw = Lookup(c);
        if (!cw || !(cw->style & WS_VISIBLE) || (cw->style & WS_DISABLED)) continue;
        if (HitsWindow(*cw, pt))
            return ChildAt(c, POINT{pt.x - cw->client.left, pt.y - cw->client.top});
    }
    return top;
}

} // namespace qv::user

using namespace qv::user;

extern "C" HWND WINAPI WindowFromPoint(POINT pt) {
    for (HWND t : TopLevels()) {
        Window* w = Lookup(t);
        if (!w || !IsShown(*w) || (w->style & WS_DISABLED) || !HitsWindow(*w, pt)) continue;
        POINT in{pt.x - w->client.left, pt.y - w->client.top};
        // The frame belongs to the window itself, never to a child.
        if (!PtInRect(&w->client, pt)) return t;
        return ChildAt(t, in);
    }
    return nullptr;
}

extern "C" HWND WINAPI ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags) {
    Window* p = Checked(parent);
    if (!p) return nullptr;
    RECT client{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
    if (!PtInRect(&client, pt)) return nullptr;
    for (HWND c : p->children) {
        Window* cw = Lookup(c);
        if (!cw) continue;
        if ((flags & CWP_SKIPINVISIBLE) && !(cw->style & WS_VISIBLE)) continue;
        if ((flags & CWP_SKIPDISABLED) && (cw->style & WS_DISABLED)) continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (cw->ex_style & WS_EX_TRANSPARENT)) continue;
        if (HitsWindow(*cw, pt)) return c;
    }
    return parent;
}

extern "C" HWND WINAPI ChildWindowFromPoint(HWND parent, POINT pt) {
    return ChildWindowFromPointEx(parent, pt, CWP_ALL);
}
