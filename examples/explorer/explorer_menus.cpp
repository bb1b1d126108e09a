// The explorer's menu bar and context menu, built with the Win32 menu calls
// and marked from the one ViewState the buttons, menus and keys change.
#include "explorer_menus.h"

#include <algorithm>
#include <string>

namespace explorer {

namespace {

// The accelerator text shown after the tab: the command's key.
std::string Label(const char* text, Command command) {
    for (const KeyBinding& k : kKeys) {
        if (k.command != command) continue;
        return std::string(text) + "\t" + (k.control ? "Ctrl+" : "") + char(k.key);
    }
    return text;
}

void AddItem(HMENU menu, Command command, const char* text) {
    AppendMenuA(menu, MF_STRING, UINT_PTR(command), Label(text, command).c_str());
}

void AddViewItems(HMENU menu) {
    AddItem(menu, kIsometricView, "&Isometric");
    AddItem(menu, kFlatView, "&2D plan");
}

// The position of `command` among the items of `menu` itself, or -1.
int PositionOf(HMENU menu, Command command) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i)
        if (GetMenuItemID(menu, i) == UINT(command)) return i;
    return -1;
}

void Check(HMENU menu, int position, bool on) {
    if (position >= 0)
        CheckMenuItem(menu, UINT(position), MF_BYPOSITION | (on ? MF_CHECKED : MF_UNCHECKED));
}

} // namespace

void CreateMenuBar(HWND window, const ViewState& view) {
    HMENU file = CreatePopupMenu();
    AddItem(file, kSavePicture, "&Save picture");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING, UINT_PTR(kExit), "E&xit\tEsc");

    HMENU projection = CreatePopupMenu();
    AddViewItems(projection);

    HMENU light = CreatePopupMenu();
    AddItem(light, kLightOn, "&On");
    AddItem(light, kTwoSidedLight, "&Two-sided");

    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(projection), "&View");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(light), "&Light");
    MarkViewState(bar, view);
    // The window owns its menu from here on and destroys it with itself.
    if (!SetMenu(window, bar)) DestroyMenu(bar);
}

void TrackContextMenu(HWND window, const ViewState& view) {
    HMENU menu = CreatePopupMenu();
    AddViewItems(menu);
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AddItem(menu, kLightOn, "&Light on");
    AddItem(menu, kTwoSidedLight, "&Two-sided light");
    MarkViewState(menu, view);
    // Where the request came from: the position of the message being
    // handled (the right button's release), not where the pointer has
    // gone since.
    const DWORD pos = GetMessagePos();
    const POINT at{short(LOWORD(pos)), short(HIWORD(pos))};
    // Without TPM_RETURNCMD a choice is posted as WM_COMMAND, so it reaches
    // GETINPUTCOMMAND like every other command.
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, window,
                   nullptr);
    DestroyMenu(menu);
}

void MarkViewState(HMENU menu, const ViewState& view) {
    if (menu == nullptr) return;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i)
        if (HMENU sub = GetSubMenu(menu, i)) MarkViewState(sub, view);
    const int iso = PositionOf(menu, kIsometricView), flat = PositionOf(menu, kFlatView);
    if (iso >= 0 && flat >= 0) {
        const UINT first = UINT(std::min(iso, flat)), last = UINT(std::max(iso, flat));
        CheckMenuRadioItem(menu, first, last, UINT(view.flat ? flat : iso), MF_BYPOSITION);
    }
    Check(menu, PositionOf(menu, kLightOn), view.light);
    Check(menu, PositionOf(menu, kTwoSidedLight), view.two_sided);
}

} // namespace explorer
