// Default processing: what a window does with the messages its procedure
// passes on. Closing destroys, Alt+F4 closes, a right-button release asks
// for a context menu, painting validates, the menu bar and the menu keys
// lead into menu mode.
#include <windowsx.h>

#include <cstring>

#include "common/cp1252.h"
#include "user/menu_bar.h"
#include "user/menu_tracking.h"
#include "user/user_state.h"

namespace qv::user {
namespace {

// pt is in screen coordinates; a child's rects are relative to its parent's client area and are
// moved onto the screen first. The menu band is the menu_band rows just above the client area:
// client.top 50 and menu_band 20 give HTMENU for y from 30 to 49.
LRESULT HitTest(const Window& w, LPARAM lp) {
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    RECT outer = w.rect, client = w.client;
    if (w.style & WS_CHILD)
        if (Window* p = Lookup(w.parent)) {
            POINT o = ClientOriginOnScreen(*p);
            OffsetRect(&outer, o.x, o.y);
            OffsetRect(&client, o.x, o.y);
        }
    if (!PtInRect(&outer, pt)) return HTNOWHERE;
    if (PtInRect(&client, pt)) return HTCLIENT;
    if (pt.y < client.top && pt.y >= client.top - w.menu_band && pt.x >= client.left &&
        pt.x < client.right)
        return HTMENU;
    if ((w.style & WS_CAPTION) == WS_CAPTION && pt.y < client.top) {
        RECT in = FrameInsets(w.style, w.ex_style);
        if (pt.y >= outer.top + in.left && pt.x >= client.left && pt.x < client.right)
            return HTCAPTION;
    }
    return HTBORDER;
}

// A nonzero answer from the parent ends it there. The window is looked up again because the
// parent's handling ran in between.
LRESULT SetCursorDefault(HWND hwnd, const Window& w, WPARAM wp, LPARAM lp) {
    // A child first lets its parent decide.
    if (w.style & WS_CHILD)
        if (Send(w.parent, WM_SETCURSOR, wp, lp)) return TRUE;
    Window* v = Lookup(hwnd);
    if (!v) return FALSE;
    if (LOWORD(lp) == HTCLIENT && v->cls->cursor) {
        SetCursor(v->cls->cursor);
        return TRUE;
    }
    // The menu bar shows the arrow, whatever the client area's cursor.
    if (LOWORD(lp) == HTMENU) {
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        return TRUE;
    }
    // Elsewhere, or with no class cursor, FALSE leaves the cursor as it was.
    return FALSE;
}

} // namespace
} // namespace qv::user

using namespace qv::user;

extern "C" LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Window* w = Lookup(hwnd);
    if (!w) return 0;
    // Menu mode looks first; a message it takes is answered 0 without any of the handling below.
    if (MenuEntryDefault(hwnd, msg, wp, lp)) return 0;
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lp);
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
            w->text = cs->lpszName;
            if (w->native) qv::host::SetNativeTitle(w->native, qv::Cp1252ToUtf8(w->text));
        }
        // TRUE lets creation go on.
        return TRUE;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of wParam are masked off, as Win32 reserves them.
        switch (wp & 0xFFF0) {
        case SC_CLOSE:
            Send(hwnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            break;
        case SC_MOUSEMENU:
        case SC_KEYMENU:
            MenuSysCommand(hwnd, wp, lp);
            break;
        default:
            break;
        }
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the top-level window, from wherever the focus is.
        if (wp == VK_F4 && (lp & (1 << 29))) Send(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_RBUTTONUP: {
        POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        // The button message carries client coordinates; WM_CONTEXTMENU carries screen ones.
        ClientToScreen(hwnd, &pt);
        Send(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(pt.x, pt.y));
        return 0;
    }
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        // Unhandled, they go up to the parent.
        if (w->style & WS_CHILD) Send(w->parent, msg, wp, lp);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint and EndPaint validate the update region, so the window stops being asked to
        // paint.
        if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        // The class brush paints the client area; a class without one leaves
        // it to WM_PAINT.
        if (!w->cls->background) return 0;
        RECT r{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
        // Nonzero tells the caller the background was erased.
        return FillRect(reinterpret_cast<HDC>(wp), &r, w->cls->background) ? 1 : 0;
    }
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lp);
        w->text = text ? text : "";
        if (w->native) qv::host::SetNativeTitle(w->native, qv::Cp1252ToUtf8(w->text));
        return TRUE;
    }
    case WM_GETTEXT: {
        char* out = reinterpret_cast<char*>(lp);
        if (!out || wp == 0) return 0;
        // At most wp - 1 characters fit before the terminator: "Hello" with wp 4 copies "Hel" and
        // returns 3, while with wp 6 all five are copied.
        size_t n = w->text.size() < wp ? w->text.size() : wp - 1;
        std::memcpy(out, w->text.data(), n);
        out[n] = '\0';
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH:
        return LRESULT(w->text.size());
    case WM_SETCURSOR:
        return SetCursorDefault(hwnd, *w, wp, lp);
    case WM_MOUSEACTIVATE:
        if (w->style & WS_CHILD)
            if (LRESULT r = Send(w->parent, msg, wp, lp)) return r;
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        // A minimized window does not take the focus.
        if (LOWORD(wp) != WA_INACTIVE && !(w->style & WS_MINIMIZE)) SetFocus(hwnd);
        return 0;
    case WM_NCACTIVATE:
        return TRUE;
    case WM_NCHITTEST:
        return HitTest(*w, lp);
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
        return TRUE;
    default:
        return 0;
    }
}
