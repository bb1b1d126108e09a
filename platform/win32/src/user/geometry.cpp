// Window geometry: the frame model, positions in screen and client
// coordinates, moving and sizing.
#include <algorithm>

#include "user/menu_state.h"
#include "user/user_state.h"

namespace qv::user {

// The frame model: a caption is 16 pixels over a fixed frame of 3 (a
// sizing frame of 4); a plain border is 1 pixel; client edges add their own.
namespace frame {
constexpr int kCaption = 16;
constexpr int kFixedFrame = 3;
constexpr int kSizingFrame = 4;
constexpr int kBorder = 1;
// A client edge (WS_EX_CLIENTEDGE) adds this much on every side, where a static edge adds only 1.
constexpr int kEdge = 2;
// This fixed menu-bar height is what AdjustWindowRectEx adds and what the menu metrics report,
// while placing a window takes the height from MenuBarHeight instead.
constexpr int kMenu = 19;
} // namespace frame

// The result holds thicknesses, not coordinates: how far the client area lies inside the window on
// each side. Only the first matching style counts. For example, WS_OVERLAPPEDWINDOW gives {4, 20,
// 4, 4}, and adding WS_EX_CLIENTEDGE gives {6, 22, 6, 6}.
RECT FrameInsets(DWORD style, DWORD ex_style) {
    int side = 0, caption = 0;
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be set. With only one of
    // them set, the later branches decide instead.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        side = (style & WS_THICKFRAME) ? frame::kSizingFrame : frame::kFixedFrame;
        caption = frame::kCaption;
    } else if (style & WS_THICKFRAME) {
        side = frame::kSizingFrame;
    } else if ((style & WS_DLGFRAME) || (ex_style & WS_EX_DLGMODALFRAME)) {
        side = frame::kFixedFrame;
    } else if (style & WS_BORDER) {
        side = frame::kBorder;
    }
    if (ex_style & WS_EX_CLIENTEDGE) side += frame::kEdge;
    if (ex_style & WS_EX_STATICEDGE) side += 1;
    // The caption thickens only the top.
    return RECT{side, side + caption, side, side};
}

// This stores the menu band on the window as it computes. Host input subtracts that band from host
// y, so the band must be refreshed every time the client area is recomputed.
RECT PlacingInsets(Window& w) {
    RECT in = FrameInsets(w.style, w.ex_style);
    w.menu_band = MenuBarHeight(w);
    in.top += w.menu_band;
    return in;
}

namespace {

// The window rectangle is the one GetWindowRect starts from, which for a child is relative to its
// parent's client area. The steps run in order: store the rectangles, sync the surface,
// invalidate, then send WM_MOVE and WM_SIZE.
void Place(HWND hwnd, int x, int y, int cx, int cy, UINT flags) {
    Window* w = Lookup(hwnd);
    if (!w) return;
    RECT old_rect = w->rect, old_client = w->client;
    if (flags & SWP_NOMOVE) x = w->rect.left, y = w->rect.top;
    if (flags & SWP_NOSIZE) cx = w->rect.right - w->rect.left, cy = w->rect.bottom - w->rect.top;
    // A negative width or height becomes 0.
    cx = std::max(cx, 0);
    cy = std::max(cy, 0);
    w->rect = {x, y, x + cx, y + cy};
    RECT in = PlacingInsets(*w);
    // The client area never gets a negative size. If the insets exceed the window, it collapses to
    // an empty rectangle at the top-left inset. For example, with cx 5 and left and right insets
    // of 4, left is x+4 and right is max(x+4, x+1) = x+4.
    w->client = {x + in.left, y + in.top, std::max(x + in.left, x + cx - in.right),
                 std::max(y + in.top, y + cy - in.bottom)};
    SyncWindowSurface(*w);
    // Only windows without WS_CHILD have their bounds passed to the native side.
    if (!(w->style & WS_CHILD)) SyncNativeBounds(*w);

    int old_w = old_client.right - old_client.left, old_h = old_client.bottom - old_client.top;
    int new_w = w->client.right - w->client.left, new_h = w->client.bottom - w->client.top;
    // This compares the client origin, so a frame change that shifts the client counts as a move
    // even when the window stays put.
    bool moved = old_client.left != w->client.left || old_client.top != w->client.top;
    bool sized = old_w != new_w || old_h != new_h;
    if (!(flags & SWP_NOREDRAW) && IsShown(*w)) {
        // Both a move and a size change invalidate the whole window. A child also invalidates its
        // old rectangle in the parent, so the uncovered area gets repainted.
        bool whole = (w->cls->style & CS_HREDRAW && old_w != new_w) ||
                     (w->cls->style & CS_VREDRAW && old_h != new_h) || moved;
        if (whole || sized) Invalidate(*w, nullptr, true, true);
        if ((w->style & WS_CHILD) && (moved || sized))
            if (Window* p = Lookup(w->parent)) Invalidate(*p, &old_rect, true, false);
    }
    // MAKELPARAM keeps only the low 16 bits of each coordinate.
    if (moved) Send(hwnd, WM_MOVE, 0, MAKELPARAM(w->client.left, w->client.top));
    // A WM_MOVE handler may destroy the window, so w is looked up again before it is read.
    if (!(w = Lookup(hwnd))) return;
    if (sized) {
        WPARAM kind = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                      : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                 : SIZE_RESTORED;
        Send(hwnd, WM_SIZE, kind, MAKELPARAM(new_w, new_h));
    }
}

// The front of the sibling vector is the top of the z-order, since hit testing returns the first
// hit in that order. HWND_TOPMOST and HWND_NOTOPMOST both act as HWND_TOP.
void Restack(HWND hwnd, HWND after) {
    Window* w = Lookup(hwnd);
    if (!w) return;
    Window* p = (w->style & WS_CHILD) ? Lookup(w->parent) : nullptr;
    std::vector<HWND>& sib = p ? p->children : TopLevels();
    auto it = std::find(sib.begin(), sib.end(), hwnd);
    // A window missing from its sibling list is left where it is.
    if (it == sib.end()) return;
    sib.erase(it);
    if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        sib.insert(sib.begin(), hwnd);
    } else if (after == HWND_BOTTOM) {
        sib.push_back(hwnd);
    } else {
        auto at = std::find(sib.begin(), sib.end(), after);
        // An after window that is not a sibling goes to the front. This includes hwnd itself,
        // which has just been erased from the list.
        sib.insert(at == sib.end() ? sib.begin() : at + 1, hwnd);
    }
}

} // namespace
} // namespace qv::user

using namespace qv::user;

// A top-level rectangle is already in screen coordinates. A child's is offset by its parent's
// client origin, which is only possible when the parent is still found.
extern "C" BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT out) {
    Window* w = Checked(hwnd, out);
    if (!w) return FALSE;
    *out = w->rect;
    if (w->style & WS_CHILD)
        if (Window* p = Lookup(w->parent)) {
            POINT o = ClientOriginOnScreen(*p);
            OffsetRect(out, o.x, o.y);
        }
    return TRUE;
}

extern "C" BOOL WINAPI GetClientRect(HWND hwnd, LPRECT out) {
    Window* w = Checked(hwnd, out);
    if (!w) return FALSE;
    *out = {0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    return TRUE;
}

extern "C" BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT pt) {
    Window* w = Checked(hwnd);
    if (!w || !pt) return FALSE;
    POINT o = ClientOriginOnScreen(*w);
    pt->x += o.x;
    pt->y += o.y;
    return TRUE;
}

extern "C" BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT pt) {
    Window* w = Checked(hwnd);
    if (!w || !pt) return FALSE;
    POINT o = ClientOriginOnScreen(*w);
    pt->x -= o.x;
    pt->y -= o.y;
    return TRUE;
}

// A null handle stands for the screen, with origin 0,0. The result packs the offset into 16-bit
// halves. For example, going from a client origin of (100,50) to one of (30,20) adds (70,30) to
// each point and returns MAKELONG(70,30).
extern "C" int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count) {
    POINT a{0, 0}, b{0, 0};
    if (from) {
        Window* w = Checked(from);
        if (!w) return 0;
        a = ClientOriginOnScreen(*w);
    }
    if (to) {
        Window* w = Checked(to);
        if (!w) return 0;
        b = ClientOriginOnScreen(*w);
    }
    int dx = a.x - b.x, dy = a.y - b.y;
    if (pts)
        for (UINT i = 0; i < count; ++i)
            pts[i].x += dx, pts[i].y += dy;
    SetLastError(0); // a zero result is then not mistaken for a failure
    return MAKELONG(dx, dy);
}

// With repaint FALSE, the move runs under SWP_NOREDRAW. The z-order and visibility are left
// untouched.
extern "C" BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    if (!Checked(hwnd)) return FALSE;
    Place(hwnd, x, y, width, height, repaint ? 0 : SWP_NOREDRAW);
    return TRUE;
}

extern "C" BOOL WINAPI SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy,
                                    UINT flags) {
    Window* w = Checked(hwnd);
    if (!w) return FALSE;
    if (!(flags & SWP_NOZORDER)) Restack(hwnd, after);
    // Place is skipped only when both NOMOVE and NOSIZE are set and FRAMECHANGED is not. With
    // FRAMECHANGED, the current rectangle is placed again, so the client area follows the current
    // style.
    if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE) ||
        (flags & SWP_FRAMECHANGED))
        Place(hwnd, x, y, cx, cy, flags & (SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW));
    // Handlers of WM_MOVE or WM_SIZE may destroy the window, and TRUE is still returned in that
    // case.
    if (!Lookup(hwnd)) return TRUE;
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    else if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    else if (!(flags & SWP_NOACTIVATE) && (w = Lookup(hwnd)) && !(w->style & WS_CHILD) &&
             IsShown(*w))
        Activate(hwnd, false, true);
    return TRUE;
}

// The host is asked for the screen size only for the indices that use it. All other answers come
// from the frame model or are fixed.
extern "C" int WINAPI GetSystemMetrics(int index) {
    int sw = 0, sh = 0;
    if (index == SM_CXSCREEN || index == SM_CYSCREEN || index == SM_CXFULLSCREEN ||
        index == SM_CYFULLSCREEN || index == SM_CXVIRTUALSCREEN || index == SM_CYVIRTUALSCREEN ||
        index == SM_CXMAXIMIZED || index == SM_CYMAXIMIZED || index == SM_CXMAXTRACK ||
        index == SM_CYMAXTRACK)
        qv::host::GetScreenSize(sw, sh);
    using namespace frame;
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
        return sw;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
        return sh;
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN:
        return 0;
    case SM_CXFULLSCREEN:
        return sw;
    case SM_CYFULLSCREEN:
        // Full-screen height is the screen height minus one caption.
        return sh - kCaption;
    case SM_CXMAXIMIZED:
        // A maximized window overhangs every screen edge by one sizing frame, so a width of 1920
        // becomes 1928.
        return sw + 2 * kSizingFrame;
    case SM_CYMAXIMIZED:
        return sh + 2 * kSizingFrame;
    case SM_CXMAXTRACK:
        return sw + 2 * kSizingFrame + 4;
    case SM_CYMAXTRACK:
        return sh + 2 * kSizingFrame + 4;
    case SM_CYCAPTION:
        return kCaption;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return kBorder;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return kFixedFrame;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return kSizingFrame;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return kEdge;
    case SM_CYMENU:
    case SM_CYMENUSIZE:
    case SM_CXMENUSIZE:
        return kMenu;
    case SM_CXSIZE:
    case SM_CYSIZE:
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return 16;
    case SM_CYSMCAPTION:
    case SM_CXSMSIZE:
    case SM_CYSMSIZE:
        return 15;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
        return 75;
    case SM_CXMIN:
    case SM_CXMINTRACK:
        return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK:
        // The minimum height is 16 + 2*4 + 3 = 27.
        return kCaption + 2 * kSizingFrame + 3;
    case SM_CXMINIMIZED:
        return 160;
    case SM_CYMINIMIZED:
        return 24;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
    case SM_CMONITORS:
    case SM_SAMEDISPLAYFORMAT:
        return 1;
    case SM_CMOUSEBUTTONS:
        return 3;
    // Any unlisted index answers 0.
    default:
        return 0;
    }
}

// This grows a client rectangle outward by the frame insets, and a menu adds kMenu to the top. For
// example, {0,0,640,480} with WS_OVERLAPPEDWINDOW and a menu gives {-4,-39,644,484}.
extern "C" BOOL WINAPI AdjustWindowRectEx(LPRECT r, DWORD style, BOOL menu, DWORD ex_style) {
    if (!Given(r)) return FALSE;
    RECT in = FrameInsets(style, ex_style);
    r->left -= in.left;
    r->top -= in.top + (menu ? frame::kMenu : 0);
    r->right += in.right;
    r->bottom += in.bottom;
    return TRUE;
}

extern "C" BOOL WINAPI AdjustWindowRect(LPRECT r, DWORD style, BOOL menu) {
    return AdjustWindowRectEx(r, style, menu, 0);
}
