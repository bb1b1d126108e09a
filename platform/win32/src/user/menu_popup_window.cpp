// Drop-downs on screen: top-level windows of the menu class ("#32768"),
// above everything and never activated; on a display each is a real
// pop-up window of the host, headless they show in their owner's presented
// image at their place on the screen.
#include <algorithm>
#include <climits>

#include "user/menu_tracking.h"
#include "user/user_state.h"

namespace qv::user {

namespace {

constexpr char kMenuClass[] = "#32768";

const OpenPopup* PopupOfWindow(HWND hwnd) {
    Tracking* t = CurrentTracking();
    if (!t) return nullptr;
    for (const OpenPopup& p : t->popups)
        if (p.window == hwnd) return &p;
    return nullptr;
}

LRESULT CALLBACK MenuWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (const OpenPopup* p = PopupOfWindow(hwnd); p && dc)
            if (const Menu* m = LookupMenu(p->menu))
                PaintPopup(dc, *m, p->items,
                           SIZE{p->screen.right - p->screen.left, p->screen.bottom - p->screen.top},
                           p->selected);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // painting covers every pixel
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    default:
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

bool RegisterMenuClass() {
    WNDCLASSA wc{};
    if (GetClassInfoA(nullptr, kMenuClass, &wc)) return true;
    wc.style = CS_SAVEBITS | CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = MenuWindowProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kMenuClass;
    return RegisterClassA(&wc) != 0;
}

// Where a pop-up of the given size goes so that all of it is on the screen.
POINT KeepOnScreen(POINT at, SIZE size, POINT flip) {
    int sw = 0, sh = 0;
    host::GetScreenSize(sw, sh);
    if (at.x + size.cx > sw) at.x = flip.x != INT_MIN ? flip.x - size.cx : sw - size.cx;
    if (at.y + size.cy > sh) at.y = flip.y != INT_MIN ? flip.y - size.cy : sh - size.cy;
    at.x = std::max<LONG>(at.x, 0);
    at.y = std::max<LONG>(at.y, 0);
    return at;
}

} // namespace

void ShowPopup(Tracking& t, OpenPopup& popup, POINT at, POINT flip) {
    const Menu* menu = LookupMenu(popup.menu);
    if (!menu || !RegisterMenuClass()) return;
    SIZE size = LayOutPopup(*menu, popup.items);
    // A menu larger than the screen (thousands of items, a label of 64 KiB)
    // is cut at the screen's size: it does not scroll.
    int sw = 0, sh = 0;
    host::GetScreenSize(sw, sh);
    size.cx = std::min<LONG>(size.cx, sw);
    size.cy = std::min<LONG>(size.cy, sh);
    at = KeepOnScreen(at, size, flip);
    popup.screen = RECT{at.x, at.y, at.x + size.cx, at.y + size.cy};
    popup.window =
        CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kMenuClass, "",
                        WS_POPUP, at.x, at.y, size.cx, size.cy, t.owner, nullptr, nullptr, nullptr);
    if (!popup.window) return;
    // Painted before it shows, so its first presented frame is complete.
    RepaintPopup(popup);
    ShowWindow(popup.window, SW_SHOWNOACTIVATE);
    ValidateRect(popup.window, nullptr);
}

void DestroyPopup(OpenPopup& popup) {
    HWND window = popup.window;
    popup.window = nullptr;
    if (window) DestroyWindow(window);
}

void RepaintPopup(const OpenPopup& popup) {
    const Menu* menu = LookupMenu(popup.menu);
    if (!menu || !popup.window) return;
    if (HDC dc = GetDC(popup.window)) {
        PaintPopup(
            dc, *menu, popup.items,
            SIZE{popup.screen.right - popup.screen.left, popup.screen.bottom - popup.screen.top},
            popup.selected);
        ReleaseDC(popup.window, dc);
    }
}

bool PopupAt(const Tracking& t, POINT screen, size_t& level, int& item) {
    // The innermost drop-down lies on top of the others.
    for (size_t i = t.popups.size(); i-- > 0;) {
        const OpenPopup& p = t.popups[i];
        if (!PtInRect(&p.screen, screen)) continue;
        level = i;
        item = -1;
        const POINT local{screen.x - p.screen.left, screen.y - p.screen.top};
        for (size_t k = 0; k < p.items.size(); ++k)
            if (PtInRect(&p.items[k], local)) item = int(k);
        return true;
    }
    return false;
}

bool OpenMenuItemRect(HMENU menu, UINT position, RECT& out) {
    const Tracking* t = CurrentTracking();
    if (!t) return false;
    for (const OpenPopup& p : t->popups) {
        if (p.menu != menu || position >= p.items.size()) continue;
        out = p.items[position];
        OffsetRect(&out, p.screen.left, p.screen.top);
        return true;
    }
    return false;
}

const std::vector<OpenPopup>* PopupsShownIn(HWND top) {
    const Tracking* t = CurrentTracking();
    if (!t || t->popups.empty() || TopLevelOf(t->owner) != top || !host::IsHeadless())
        return nullptr;
    return &t->popups;
}

} // namespace qv::user
