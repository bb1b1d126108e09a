// The menu bar as the other user files see it: its picture for the
// compositor, and the menu a top-level window takes with it when it goes.
// Shared by the files of src/user/ only.
#pragma once

#include <windows.h>

#include "host/host.h"
#include "user/menu_state.h"
#include "user/user_state.h"

namespace qv::user {

// The bar of a top-level window as a layer along the top of its native
// window, repainted first when anything it shows changed; false when the
// window reserves no band for a bar.
bool MenuBarLayer(const Window& top, host::Layer& out);
// The window is being destroyed: its menu (with its sub-menus) goes with
// it, as on Win32, and so does the bar's picture.
void DestroyWindowMenu(Window& w);
// The bar's top-left corner on the screen (just above the client area);
// the title under a screen point (-1: none).
POINT MenuBarOrigin(HWND owner);
int MenuBarTitleAt(HWND owner, POINT screen);
// Default processing's way into menu mode (a click on the bar, the menu
// keys); true when it took the message.
bool MenuEntryDefault(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Between the bar's own files. The bar's picture is painted again before it is next shown.
void MenuBarPictureStale(HWND hwnd);
// The window went: its picture goes too.
void ForgetMenuBarPicture(HWND hwnd);

} // namespace qv::user
