// Menu tracking's own state, shared by its files: the modal loop
// (menu_tracking.cpp), input inside menus (menu_input.cpp), the pop-up
// windows (menu_popup_window.cpp) and their drawing (menu_popup_paint.cpp).
// One menu is tracked at a time, as on Win32 without TPM_RECURSE.
#pragma once

#include <windows.h>

#include <vector>

#include "host/host.h"
#include "user/menu_state.h"

namespace qv::user {

// One open drop-down: a menu shown in a pop-up window of the menu class.
struct OpenPopup {
    HMENU menu = nullptr;
    HWND window = nullptr;
    RECT screen{};           // the window's rectangle on the screen
    std::vector<RECT> items; // each item's rectangle in the window
    int selected = -1;       // the highlighted item, -1: none
};

struct Tracking {
    HWND owner = nullptr;
    UINT flags = 0;                // TPM_* (TrackPopupMenu); 0 for the bar
    bool bar = false;              // the owner's menu bar is tracked (SC_MOUSEMENU, SC_KEYMENU)
    HMENU root = nullptr;          // the tracked menu: the pop-up, or the bar's menu
    int bar_item = -1;             // the selected title of the bar, -1: none
    std::vector<OpenPopup> popups; // open drop-downs, outermost first
    bool done = false;
    UINT chosen = 0;     // the command chosen, 0: none
    bool choice = false; // an item was chosen (its id may be 0)
    // The owner went away: nothing more is sent or posted to it.
    bool abandoned = false;
    // The owner is a GL window whose last frame is kept for presenting it
    // again under the menu (0: none), and whether what lies over that frame
    // changed since it was last presented.
    host::WindowId kept_frame = 0;
    bool owner_changed = false;
    HWND active_at_start = nullptr; // another window activated closes the menu
};

inline bool IsGrayed(const MenuItem& item) {
    return (item.state & MFS_GRAYED) != 0;
}

// The menu being tracked, or NULL.
Tracking* CurrentTracking();

// ---- the loop's actions (menu_tracking.cpp) ----------------------------------
// Sends a notification to the owner unless TPM_NONOTIFY or the owner is gone.
LRESULT Notify(Tracking& t, UINT msg, WPARAM wp, LPARAM lp);
// Selects an item of the drop-down at `level` (-1: none), repaints it and
// says so with WM_MENUSELECT.
void SelectItem(Tracking& t, size_t level, int item, bool by_mouse);
// Selects a title of the bar; with `open`, shows its drop-down (selecting
// its first item when `first_item`).
void SelectBarTitle(Tracking& t, int title, bool open, bool first_item, bool by_mouse);
// Opens the sub-menu of the selected item of the drop-down at `level`.
void OpenSubmenu(Tracking& t, size_t level, bool first_item);
// Closes the drop-downs above `keep` (keep = 0 closes them all).
void ClosePopupsAbove(Tracking& t, size_t keep);
// The item was chosen: tracking ends with its command.
void Choose(Tracking& t, const MenuItem& item);
// Tracking ends without a choice.
void Cancel(Tracking& t);

// ---- input (menu_input.cpp) -------------------------------------------------------
// A mouse or keyboard message (or a character of one) taken by the loop.
void HandleMenuInput(Tracking& t, const MSG& msg);
bool IsMenuInput(UINT message);

// ---- pop-up windows (menu_popup_window.cpp) ------------------------------------------
// Lays out the menu, places its window with its top-left corner at `at` on
// the screen and shows it without activating anything. Where it would leave
// the screen on the right it ends at flip.x instead, at the bottom it ends
// at flip.y (INT_MIN: it is moved just far enough back).
void ShowPopup(Tracking& t, OpenPopup& popup, POINT at, POINT flip);
void DestroyPopup(OpenPopup& popup);
// Repaints the pop-up now (its selection changed).
void RepaintPopup(const OpenPopup& popup);
// The drop-down and item under a screen point: false when the point is on
// no open drop-down; item -1 when it lies on a drop-down but on no item.
bool PopupAt(const Tracking& t, POINT screen, size_t& level, int& item);
// Headless, the drop-downs show in their owner's presented image: the ones
// open over top-level window `top` that must be drawn into it, or NULL.
const std::vector<OpenPopup>* PopupsShownIn(HWND top);

// ---- drawing (menu_popup_paint.cpp) -------------------------------------------------
// The size of the pop-up and each item's rectangle in it.
SIZE LayOutPopup(const Menu& menu, std::vector<RECT>& items);
void PaintPopup(HDC dc, const Menu& menu, const std::vector<RECT>& items, SIZE size, int selected);

// ---- default processing of WM_SYSCOMMAND (menu_tracking.cpp) ----------------------
void MenuSysCommand(HWND hwnd, WPARAM command, LPARAM lp);

} // namespace qv::user
