// Menu tracking: the modal loop that runs inside TrackPopupMenu(Ex) and the
// default processing of SC_MOUSEMENU/SC_KEYMENU, the notifications it sends
// its owner in Win32's order, opening and closing drop-downs, and EndMenu.
// The program's own loop waits meanwhile; the menu loop dispatches what is
// not the menu's (posted and sent messages, painting) as Win32's does.
#include <windowsx.h>

#include <climits>
#include <functional>

#include "user/menu_bar.h"
#include "user/menu_tracking.h"
#include "user/user_state.h"

namespace qv::user {

namespace {

Tracking* current = nullptr;

// WM_MENUSELECT's flags for a selected item.
UINT SelectFlags(const MenuItem& item, bool by_mouse) {
    UINT flags = MF_HILITE | (item.state & (MFS_GRAYED | MFS_CHECKED));
    if (item.submenu) flags |= MF_POPUP;
    if (item.type & MFT_SEPARATOR) flags |= MF_SEPARATOR;
    if (by_mouse) flags |= MF_MOUSESELECT;
    return flags;
}

void SendMenuSelect(Tracking& t, HMENU menu, int position, bool by_mouse) {
    const Menu* m = LookupMenu(menu);
    if (!m || position < 0 || position >= int(m->items.size())) return;
    const MenuItem& item = m->items[size_t(position)];
    // An item with a sub-menu is named by its position, others by their id.
    const UINT named = item.submenu ? UINT(position) : item.id;
    Notify(t, WM_MENUSELECT, MAKEWPARAM(named, SelectFlags(item, by_mouse)),
           reinterpret_cast<LPARAM>(menu));
}

void SetHilite(HMENU menu, int position, bool on) {
    Menu* m = LookupMenu(menu);
    if (!m || position < 0 || position >= int(m->items.size())) return;
    UINT& state = m->items[size_t(position)].state;
    state = on ? (state | MFS_HILITE) : (state & ~UINT(MFS_HILITE));
}

int FirstSelectable(HMENU menu) {
    const Menu* m = LookupMenu(menu);
    if (!m) return -1;
    for (size_t i = 0; i < m->items.size(); ++i)
        if (!IsSeparator(m->items[i])) return int(i);
    return -1;
}

// Shows the drop-down of `menu`, whose item `position` of the parent opens
// it (lParam of WM_INITMENUPOPUP), at `at`; false when tracking ended or
// the menu went while the owner was told.
bool ShowDropDown(Tracking& t, HMENU menu, int position, POINT at, POINT flip) {
    Notify(t, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(position, FALSE));
    if (t.done || !LookupMenu(menu)) return false;
    OpenPopup popup;
    popup.menu = menu;
    ShowPopup(t, popup, at, flip);
    if (!popup.window) return false;
    t.popups.push_back(std::move(popup));
    t.owner_changed = true;
    return true;
}

// The owner is a GL window: while a menu is open its last frame is kept and
// presented again under the menu when what lies over it changes.
void PresentOwner(Tracking& t) {
    if (!t.kept_frame || !t.owner_changed) return;
    t.owner_changed = false;
    const HWND top = TopLevelOf(t.owner);
    const Window* w = Lookup(top);
    if (!w || w->native != t.kept_frame) return;
    host::PresentKeptFrame(w->native, ChildLayersForPresent(top));
}

void KeepOwnerFrame(Tracking& t) {
    const Window* w = Lookup(TopLevelOf(t.owner));
    if (w && w->native && host::UsesGL(w->native) && host::KeepFrame(w->native))
        t.kept_frame = w->native;
}

bool IsOneOfThePopups(const Tracking& t, HWND hwnd) {
    for (const OpenPopup& p : t.popups)
        if (p.window == hwnd) return true;
    return false;
}

bool MenusAlive(const Tracking& t) {
    if (!LookupMenu(t.root)) return false;
    for (const OpenPopup& p : t.popups)
        if (!LookupMenu(p.menu)) return false;
    return true;
}

// The menu loop proper: runs until the menu closes.
void RunLoop(Tracking& t) {
    bool told_idle = false;
    while (!t.done) {
        if (!IsWindow(t.owner)) {
            t.abandoned = t.done = true;
            break;
        }
        if (!MenusAlive(t)) {
            // Nothing can be chosen from a menu that is gone.
            t.choice = false;
            Cancel(t);
            break;
        }
        // Another of the program's windows activated closes the menu. (The
        // host's focus itself is no guide: a drop-down shown where no window
        // manager runs takes it.)
        if (const HWND active = ActiveWindow();
            active && active != t.active_at_start && !IsOneOfThePopups(t, active)) {
            Cancel(t);
            break;
        }
        PresentOwner(t);
        MSG m;
        if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            told_idle = false;
            if (m.message == WM_QUIT) {
                // The program's own loop must still see it.
                PostQuitMessage(int(m.wParam));
                Cancel(t);
                break;
            }
            if (IsMenuInput(m.message))
                HandleMenuInput(t, m);
            else
                DispatchMessageA(&m);
            continue;
        }
        if (!told_idle) {
            told_idle = true;
            const HWND innermost = t.popups.empty() ? nullptr : t.popups.back().window;
            Notify(t, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(innermost));
            continue;
        }
        // Headless, nobody can answer an open menu: it closes as by Escape,
        // so that a program never hangs on it.
        if (host::IsHeadless()) {
            Cancel(t);
            break;
        }
        WaitForHostEvent(100);
    }
}

// Ends tracking in Win32's order: the selection cleared, the drop-downs
// closed, the loop's end told; the choice is posted by the caller.
void Finish(Tracking& t) {
    if (!t.abandoned) Notify(t, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    ClosePopupsAbove(t, 0);
    if (t.bar) {
        SetHilite(t.root, t.bar_item, false);
        if (IsWindow(t.owner)) SetMenuBarHighlight(t.owner, -1, false);
        t.owner_changed = true;
    }
    Notify(t, WM_EXITMENULOOP, t.bar ? FALSE : TRUE, 0);
    if (t.kept_frame) {
        // The frame goes out once more without the menu over it.
        PresentOwner(t);
        host::ReleaseFrame(t.kept_frame);
    }
}

// Runs the loop for a prepared tracking; the command chosen (0: none).
UINT Track(Tracking& t, const std::function<bool(Tracking&)>& open) {
    current = &t;
    t.active_at_start = ActiveWindow();
    Notify(t, WM_ENTERMENULOOP, t.bar ? FALSE : TRUE, 0);
    if (!t.done) Notify(t, WM_INITMENU, reinterpret_cast<WPARAM>(t.root), 0);
    if (!t.done) KeepOwnerFrame(t);
    if (!t.done && !open(t)) t.done = true;
    RunLoop(t);
    Finish(t);
    current = nullptr;
    if (!t.choice || t.abandoned) return 0;
    if (!(t.flags & TPM_RETURNCMD) && IsWindow(t.owner))
        PostMessageA(t.owner, WM_COMMAND, MAKEWPARAM(t.chosen, 0), 0);
    return t.chosen;
}

} // namespace

Tracking* CurrentTracking() {
    return current;
}

LRESULT Notify(Tracking& t, UINT msg, WPARAM wp, LPARAM lp) {
    if (t.abandoned || (t.flags & TPM_NONOTIFY) || !IsWindow(t.owner)) return 0;
    return SendMessageA(t.owner, msg, wp, lp);
}

void SelectItem(Tracking& t, size_t level, int item, bool by_mouse) {
    if (level >= t.popups.size() || t.popups[level].selected == item) return;
    // Whatever opened from the old selection closes.
    ClosePopupsAbove(t, level + 1);
    if (t.done || level >= t.popups.size()) return;
    OpenPopup& p = t.popups[level];
    SetHilite(p.menu, p.selected, false);
    p.selected = item;
    SetHilite(p.menu, item, true);
    RepaintPopup(p);
    t.owner_changed = true;
    SendMenuSelect(t, p.menu, item, by_mouse);
}

void OpenSubmenu(Tracking& t, size_t level, bool first_item) {
    if (level >= t.popups.size()) return;
    // Copies: the owner is told of what closes and opens, and may change
    // the menu or end tracking meanwhile.
    const OpenPopup p = t.popups[level];
    const Menu* m = LookupMenu(p.menu);
    if (!m || p.selected < 0 || p.selected >= int(m->items.size())) return;
    const MenuItem& item = m->items[size_t(p.selected)];
    if (!item.submenu || IsGrayed(item)) return;
    const HMENU sub = item.submenu;
    if (level + 1 >= t.popups.size() || t.popups[level + 1].menu != sub) {
        ClosePopupsAbove(t, level + 1);
        if (t.done) return;
        const RECT& r = p.items[size_t(p.selected)];
        // Beside the item, its first item level with it; on the left of the
        // parent when the screen ends on the right.
        const POINT at{p.screen.left + r.right, p.screen.top + r.top - 3};
        if (!ShowDropDown(t, sub, p.selected, at, POINT{p.screen.left, INT_MIN})) return;
    }
    if (first_item) SelectItem(t, level + 1, FirstSelectable(sub), false);
}

void SelectBarTitle(Tracking& t, int title, bool open, bool first_item, bool by_mouse) {
    const bool same = title == t.bar_item;
    if (!same || open != !t.popups.empty()) {
        ClosePopupsAbove(t, 0);
        // Looked up after the owner was told of what closed.
        const Menu* bar = LookupMenu(t.root);
        if (t.done || !bar || title < 0 || title >= int(bar->items.size())) return;
        const MenuItem& item = bar->items[size_t(title)];
        // Kept: the owner is told of the selection and may change the menu.
        const HMENU sub = item.submenu;
        const bool opens = open && sub && !IsGrayed(item);
        if (!same) {
            SetHilite(t.root, t.bar_item, false);
            t.bar_item = title;
            SetHilite(t.root, title, true);
        }
        SetMenuBarHighlight(t.owner, title, opens);
        t.owner_changed = true;
        // Opening the selected title's drop-down selects nothing new.
        if (!same) SendMenuSelect(t, t.root, title, by_mouse);
        if (!opens || t.done) return;
        const std::vector<RECT> titles = MenuBarItemRects(t.owner);
        if (size_t(title) >= titles.size()) return;
        const POINT origin = MenuBarOrigin(t.owner);
        RECT r = titles[size_t(title)];
        OffsetRect(&r, origin.x, origin.y);
        // Below the title; above it when the screen ends below.
        if (!ShowDropDown(t, sub, title, POINT{r.left, r.bottom}, POINT{INT_MIN, r.top})) return;
    }
    if (first_item && !t.popups.empty() && t.popups[0].selected < 0)
        SelectItem(t, 0, FirstSelectable(t.popups[0].menu), false);
}

void ClosePopupsAbove(Tracking& t, size_t keep) {
    while (t.popups.size() > keep) {
        OpenPopup p = std::move(t.popups.back());
        t.popups.pop_back();
        SetHilite(p.menu, p.selected, false);
        DestroyPopup(p);
        t.owner_changed = true;
        if (LookupMenu(p.menu)) Notify(t, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(p.menu), 0);
    }
}

void Choose(Tracking& t, const MenuItem& item) {
    t.choice = true;
    t.chosen = item.id;
    t.done = true;
}

void Cancel(Tracking& t) {
    t.done = true;
}

void MenuSysCommand(HWND hwnd, WPARAM command, LPARAM lp) {
    const HWND top = TopLevelOf(hwnd);
    if ((command & 0xFFF0) == SC_KEYMENU) {
        // A space asks for the window menu, which this layer does not have.
        if (lp == ' ') return;
        TrackMenuBar(top, -1, lp != 0, char(lp));
        return;
    }
    // SC_MOUSEMENU: the title under the screen point opens.
    const int title = MenuBarTitleAt(top, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
    if (title >= 0) TrackMenuBar(top, title, true, 0);
}

void TrackMenuBar(HWND hwnd, int item, bool open, char mnemonic) {
    const Window* w = Lookup(hwnd);
    const Menu* menu = w && !(w->style & WS_CHILD) ? LookupMenu(w->menu) : nullptr;
    if (current || !menu || menu->items.empty()) return;
    // Alt and a letter no title has: nothing opens.
    if (mnemonic && MenuItemOfMnemonic(*menu, mnemonic) < 0) return;
    Tracking t;
    t.owner = hwnd;
    t.bar = true;
    t.root = w->menu;
    Track(t, [&](Tracking& tr) {
        const Menu* bar = LookupMenu(tr.root);
        if (!bar) return false;
        if (mnemonic) {
            // Alt and a letter: the title with that mnemonic opens with its
            // first item selected; a title without a drop-down is chosen.
            const int title = MenuItemOfMnemonic(*bar, mnemonic);
            if (title < 0) return false;
            const MenuItem& it = bar->items[size_t(title)];
            if (!it.submenu) {
                SelectBarTitle(tr, title, false, false, false);
                if (!IsGrayed(it)) Choose(tr, it);
                return true;
            }
            SelectBarTitle(tr, title, true, true, false);
            return true;
        }
        SelectBarTitle(tr, item < 0 ? 0 : item, open, false, open);
        return true;
    });
}

bool MenuTracking() {
    return current != nullptr;
}

void CancelMenuTrackingFor(HWND hwnd) {
    Tracking* t = current;
    if (!t || !hwnd || IsOneOfThePopups(*t, hwnd)) return;
    if (hwnd != t->owner && hwnd != TopLevelOf(t->owner) && !IsChild(hwnd, t->owner)) return;
    // The owner goes: nothing more is sent to it and nothing posted, and
    // the drop-downs go before it takes its owned windows along.
    t->abandoned = t->done = true;
    ClosePopupsAbove(*t, 0);
}

void CancelMenuTrackingFor(HMENU menu) {
    Tracking* t = current;
    // Once the menu has closed (the owner is being told), a choice made
    // stands whatever the owner destroys.
    if (!t || !menu || t->done) return;
    bool tracked = menu == t->root;
    for (const OpenPopup& p : t->popups)
        tracked = tracked || p.menu == menu;
    if (!tracked) return;
    // Nothing can be chosen from a menu that is gone.
    t->choice = false;
    t->done = true;
}

} // namespace qv::user

using namespace qv::user;

extern "C" BOOL WINAPI TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND hwnd,
                                        LPTPMPARAMS) {
    if (!CheckedMenu(menu) || !Checked(hwnd)) return FALSE;
    if (current) {
        SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
        return FALSE;
    }
    Tracking t;
    t.owner = hwnd;
    t.flags = flags;
    t.root = menu;
    const UINT chosen = Track(t, [&](Tracking& tr) {
        const Menu* m = LookupMenu(menu);
        if (!m) return false;
        std::vector<RECT> items;
        const SIZE size = LayOutPopup(*m, items);
        POINT at{x, y};
        if (flags & TPM_CENTERALIGN)
            at.x -= size.cx / 2;
        else if (flags & TPM_RIGHTALIGN)
            at.x -= size.cx;
        if (flags & TPM_VCENTERALIGN)
            at.y -= size.cy / 2;
        else if (flags & TPM_BOTTOMALIGN)
            at.y -= size.cy;
        // Where it would leave the screen, it opens on the other side of
        // the point instead.
        return ShowDropDown(tr, menu, 0, at, POINT{x, y});
    });
    if (flags & TPM_RETURNCMD) return BOOL(chosen);
    return TRUE;
}

extern "C" BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND hwnd,
                                      const RECT*) {
    return TrackPopupMenuEx(menu, flags, x, y, hwnd, nullptr);
}

extern "C" BOOL WINAPI EndMenu(void) {
    if (current) Cancel(*current);
    return TRUE;
}
