// Menus: the user group's model of a menu and the interfaces between the
// menu files. The structure calls (menu_*.cpp) keep the model; the bar
// (menu_bar*.cpp) lays out and paints a window's menu in its non-client
// area; tracking (menu_tracking*.cpp) runs the modal loop with its pop-up
// windows. Shared by the files of src/user/ only; one thread, no locks.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/handle_table.h"

namespace qv::user {

struct Window;

struct MenuItem {
    UINT type = MFT_STRING;  // MFT_* bits (MFT_SEPARATOR, MFT_RADIOCHECK...)
    UINT state = 0;          // MFS_* bits (MFS_CHECKED, MFS_GRAYED, MFS_HILITE...)
    UINT id = 0;             // the command identifier
    HMENU submenu = nullptr; // the drop-down this item opens; owned by the item
    ULONG_PTR data = 0;      // the application's item data
    // Bitmaps the application named (not owned): the item's picture and
    // its own check marks.
    HBITMAP bitmap = nullptr, checked_bitmap = nullptr, unchecked_bitmap = nullptr;
    // Windows-1252 as the application gave it: '&' marks the mnemonic
    // ("&&" is a plain '&'), a tab starts the accelerator text.
    std::string text;
};

struct Menu {
    HMENU self = nullptr;
    bool popup = false; // made by CreatePopupMenu (or a template's sub-menu)
    std::vector<MenuItem> items;
    HWND window = nullptr; // the window whose bar this menu is (SetMenu)
};

HandleTable<Menu>& Menus();
inline Menu* LookupMenu(HMENU h) {
    return Menus().Get(HandleValue(h));
}
// LookupMenu that sets ERROR_INVALID_MENU_HANDLE when the handle names no
// live menu.
Menu* CheckedMenu(HMENU h);
// Destroys the menu and, depth first, every sub-menu its items own.
void DestroyMenuTree(HMENU h);
// The item a call names, by position (MF_BYPOSITION) or by command
// identifier, searched depth first through the sub-menus as Win32 does;
// the menu that holds it and its position there come back when asked.
MenuItem* FindMenuItem(HMENU menu, UINT item, UINT flags, Menu** holder = nullptr,
                       int* position = nullptr);
// The item AppendMenuA, InsertMenuA and ModifyMenuA describe with MF_*
// flags, an identifier (a sub-menu's handle with MF_POPUP) and a text;
// false (with the error set) when the sub-menu is not a menu or would hold
// `parent` itself, directly or deeper.
bool MenuItemFromFlags(HMENU parent, UINT flags, UINT_PTR id, LPCSTR text, MenuItem& out);
// `inner` is `outer` or one of the menus below it.
bool MenuContains(HMENU outer, HMENU inner);
// FindMenuItem for a call that names an item: sets ERROR_INVALID_MENU_HANDLE
// or ERROR_MENU_ITEM_NOT_FOUND when it finds nothing.
MenuItem* CheckedMenuItem(HMENU menu, UINT item, UINT flags, Menu** holder = nullptr,
                          int* position = nullptr);
// Where InsertMenuA and InsertMenuItemA put a new item: before the item
// named by position or by command, in whichever menu holds it; at the end
// of `menu` when no item has that position or command, as Win32 does.
Menu& InsertionPoint(Menu& menu, UINT item, bool by_position, size_t& index);

inline bool IsSeparator(const MenuItem& item) {
    return (item.type & MFT_SEPARATOR) != 0;
}

// An item's text as drawn: the label before the tab, with its '&' markers
// kept for DrawTextA to underline, and the accelerator text after the tab.
struct MenuItemText {
    std::string_view label, accelerator;
};
MenuItemText ItemText(const MenuItem& item);
// A memory DC with the menus' font (the default GUI font) selected, for
// measuring; dc is NULL when GDI cannot give one.
struct MenuFontDC {
    MenuFontDC();
    ~MenuFontDC();
    MenuFontDC(const MenuFontDC&) = delete;
    MenuFontDC& operator=(const MenuFontDC&) = delete;
    HDC dc = nullptr;

  private:
    HGDIOBJ old_font_ = nullptr;
};
// The width of the text on one line in the DC's font (DrawTextA's measure;
// `flags` may add DT_NOPREFIX); 0 without a DC or a text.
int MenuTextWidth(HDC dc, std::string_view text, UINT flags = 0);

// A label split for drawing: the text without its '&' markers, the index
// in it of the mnemonic character (-1: none) and the accelerator text
// after the tab.
struct MenuLabel {
    std::string text;
    int mnemonic = -1;
    std::string accelerator;
};
MenuLabel SplitMenuLabel(const std::string& raw);
// The item whose mnemonic is the character (compared without regard to
// case), or -1.
int MenuItemOfMnemonic(const Menu& menu, char ch);

// ---- the bar of a top-level window (menu_bar*.cpp) -------------------------
// The height the window's menu bar takes from the top of its client area:
// SM_CYMENU when the top-level window has a menu, otherwise 0.
int MenuBarHeight(const Window& w);
// Each title's rectangle in the bar's own coordinates (0, 0 at the bar's
// top-left corner), one per item of the window's menu; empty without one.
std::vector<RECT> MenuBarItemRects(HWND hwnd);
// Which title the bar shows highlighted (-1: none) and whether its
// drop-down is open (drawn pressed) or only selected (drawn raised); the
// bar repaints and the window presents again when this changes.
void SetMenuBarHighlight(HWND hwnd, int item, bool open);
// The window's menu changed (SetMenu, DrawMenuBar, a window's menu
// destroyed): the frame is placed again and the bar repainted.
void MenuBarChanged(HWND hwnd);

// ---- tracking (menu_tracking*.cpp) ------------------------------------------
// The default processing of SC_MOUSEMENU and SC_KEYMENU: tracks the
// window's bar from the title `item` (-1: the first), opening its drop-down
// when `open`; `mnemonic` (non-zero) picks the title whose mnemonic it is.
// Returns when the menu closes; a choice has then been posted as WM_COMMAND.
void TrackMenuBar(HWND hwnd, int item, bool open, char mnemonic);
// A menu is being tracked (the modal loop is running).
bool MenuTracking();
// The window goes away or its menu is destroyed: tracking that uses it ends.
// Safe to call at any time; nothing happens when no tracking uses it. For
// the window (or its top-level window), nothing more is sent or posted to
// it; for a menu (the tracked one or an open drop-down's), nothing is chosen.
void CancelMenuTrackingFor(HWND hwnd);
void CancelMenuTrackingFor(HMENU menu);
// The item at `position` of a drop-down open now, on the screen
// (GetMenuItemRect); false when the menu is not open.
bool OpenMenuItemRect(HMENU menu, UINT position, RECT& out);

} // namespace qv::user
