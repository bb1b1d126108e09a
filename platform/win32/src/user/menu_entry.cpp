// The ways into menu mode that default processing gives a window: a click
// on its menu bar becomes WM_SYSCOMMAND SC_MOUSEMENU; Alt or F10 pressed
// and released with no key between, and a character typed with Alt, become
// SC_KEYMENU. What those system commands then do (tracking the bar) is
// tracking's; a window without a menu is sent them all the same, as on
// Win32, and nothing shows.
#include "user/menu_bar.h"
#include "user/user_state.h"

namespace qv::user {

namespace {

constexpr LPARAM kAltDown = LPARAM(1) << 29;
constexpr LPARAM kWasDown = LPARAM(1) << 30;

// The menu key (VK_MENU or VK_F10) pressed with nothing else since it went
// down; 0 when none. One keyboard, so one for all windows.
WPARAM armed_key = 0;

bool IsMenuKey(WPARAM vk, LPARAM lp) {
    return ((vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU) && (lp & kAltDown)) || vk == VK_F10;
}

WPARAM Generic(WPARAM vk) {
    return (vk == VK_LMENU || vk == VK_RMENU) ? VK_MENU : vk;
}

// The command goes to the top-level window, wherever the focus is: the bar
// is the top-level window's.
void KeyMenu(HWND hwnd, LPARAM character) {
    Send(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, character);
}

} // namespace

bool MenuEntryDefault(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_NCLBUTTONDOWN:
        if (wp != HTMENU) return false;
        Send(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lp);
        return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // An auto-repeat of the armed key keeps it armed; any other key
        // disarms it (Alt+F4 closes, it does not also open the bar).
        if (!IsMenuKey(wp, lp))
            armed_key = 0;
        else if (!(lp & kWasDown))
            armed_key = Generic(wp);
        return false;
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        const bool fire = armed_key != 0 && Generic(wp) == armed_key;
        armed_key = 0;
        if (fire) KeyMenu(hwnd, 0);
        return fire;
    }
    case WM_SYSCHAR:
        armed_key = 0;
        // Tab and Escape with Alt switch windows on a desktop; they pick no title.
        if (!(lp & kAltDown) || wp == 0 || wp == '\t' || wp == 0x1B) return false;
        KeyMenu(hwnd, LPARAM(wp));
        return true;
    default:
        return false;
    }
}

} // namespace qv::user
