// A top-level window's menu bar: SetMenu, GetMenu, DrawMenuBar and
// GetMenuItemRect for the bar's titles, the height the bar takes from the
// client area, and the frame placed again when the bar comes or goes.
#include <vector>

#include "user/menu_bar.h"
#include "user/menu_state.h"
#include "user/user_state.h"

namespace qv::user {

namespace {

bool IsTopLevel(const Window& w) {
    return (w.style & WS_CHILD) == 0;
}

// Places the window again where the band it reserves no longer matches its
// menu: the outer rectangle stays, the client area grows or shrinks.
void PlaceAgainIfBandChanged(HWND hwnd) {
    Window* w = Lookup(hwnd);
    if (!w || w->destroying || !IsTopLevel(*w) || w->menu_band == MenuBarHeight(*w)) return;
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// One menu may be the bar of several windows (Win32 lets it); when it is
// destroyed, every other window that showed it loses its bar too.
void PlaceOthersAgainIfBandChanged(HWND except) {
    for (HWND t : std::vector<HWND>(TopLevels()))
        if (t != except) PlaceAgainIfBandChanged(t);
}

} // namespace

int MenuBarHeight(const Window& w) {
    if (!IsTopLevel(w) || !LookupMenu(w.menu)) return 0;
    return GetSystemMetrics(SM_CYMENU);
}

void MenuBarChanged(HWND hwnd) {
    MenuBarPictureStale(hwnd);
    PlaceAgainIfBandChanged(hwnd);
    PlaceOthersAgainIfBandChanged(hwnd);
}

POINT MenuBarOrigin(HWND owner) {
    const Window* w = Lookup(owner);
    if (!w) return POINT{0, 0};
    POINT o = ClientOriginOnScreen(*w);
    o.y -= w->menu_band;
    return o;
}

int MenuBarTitleAt(HWND owner, POINT screen) {
    const POINT origin = MenuBarOrigin(owner);
    const POINT local{screen.x - origin.x, screen.y - origin.y};
    const std::vector<RECT> titles = MenuBarItemRects(owner);
    for (size_t i = 0; i < titles.size(); ++i)
        if (PtInRect(&titles[i], local)) return int(i);
    return -1;
}

void DestroyWindowMenu(Window& w) {
    ForgetMenuBarPicture(w.self);
    if (!IsTopLevel(w)) return;
    const HMENU menu = w.menu;
    w.menu = nullptr;
    if (!LookupMenu(menu)) return;
    DestroyMenuTree(menu);
    PlaceOthersAgainIfBandChanged(w.self);
}

} // namespace qv::user

using namespace qv::user;

extern "C" BOOL WINAPI SetMenu(HWND hwnd, HMENU menu) {
    Window* w = Checked(hwnd);
    if (!w) return FALSE;
    Menu* m = nullptr;
    if (menu && !(m = CheckedMenu(menu))) return FALSE;
    // Only top-level windows have a menu bar; a child's hMenu is its id.
    if (w->style & WS_CHILD) return FALSE;
    // The old menu is not destroyed: it belongs to the caller again.
    if (Menu* old = LookupMenu(w->menu); old && old != m && old->window == hwnd)
        old->window = nullptr;
    w->menu = menu;
    if (m) m->window = hwnd;
    MenuBarChanged(hwnd);
    return TRUE;
}

extern "C" HMENU WINAPI GetMenu(HWND hwnd) {
    Window* w = Checked(hwnd);
    if (!w || (w->style & WS_CHILD)) return nullptr;
    return w->menu;
}

extern "C" BOOL WINAPI DrawMenuBar(HWND hwnd) {
    if (!Checked(hwnd)) return FALSE;
    MenuBarChanged(hwnd);
    return TRUE;
}

extern "C" BOOL WINAPI GetMenuItemRect(HWND hwnd, HMENU menu, UINT item, LPRECT out) {
    if (!Given(out, ERROR_INVALID_PARAMETER) || !CheckedMenu(menu)) return FALSE;
    // An open drop-down's items, whatever the window.
    if (OpenMenuItemRect(menu, item, *out)) return TRUE;
    Window* w = Lookup(hwnd);
    // The bar's titles, in screen coordinates.
    if (!w || w->menu != menu || w->menu_band == 0) return FALSE;
    const std::vector<RECT> rects = MenuBarItemRects(hwnd);
    if (item >= rects.size()) return FALSE;
    *out = rects[item];
    const POINT origin = MenuBarOrigin(hwnd);
    OffsetRect(out, origin.x, origin.y);
    return TRUE;
}
