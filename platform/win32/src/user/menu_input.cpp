// Input inside menus, as on Win32. The mouse: a press on a bar title opens
// its drop-down, moving selects items and switches titles, a release on an
// enabled item chooses it, a press outside every menu closes (and is used
// up). The keyboard: arrows move through items, titles and sub-menus, Return
// chooses, Escape closes one level, Alt or F10 closes all, a mnemonic
// chooses its item and an unknown character asks the owner (WM_MENUCHAR).
#include "user/menu_bar.h"
#include "user/menu_tracking.h"
#include "user/user_state.h"

namespace qv::user {

namespace {

// The non-client mouse messages run from WM_NCMOUSEMOVE to
// WM_NCXBUTTONDBLCLK.
constexpr UINT kLastNonClientMouse = 0x00AD;

const MenuItem* ItemOf(HMENU menu, int position) {
    const Menu* m = LookupMenu(menu);
    if (!m || position < 0 || position >= int(m->items.size())) return nullptr;
    return &m->items[size_t(position)];
}

bool Enabled(const MenuItem& item) {
    return !IsGrayed(item) && !IsSeparator(item);
}

int TitleCount(const Tracking& t) {
    const Menu* bar = LookupMenu(t.root);
    return bar ? int(bar->items.size()) : 0;
}

// A selected item is chosen: one with a sub-menu opens it instead, a
// greyed one does nothing.
void ChooseSelected(Tracking& t, size_t level, bool first_item) {
    const OpenPopup& p = t.popups[level];
    const MenuItem* item = ItemOf(p.menu, p.selected);
    if (!item || !Enabled(*item)) return;
    if (item->submenu)
        OpenSubmenu(t, level, first_item);
    else
        Choose(t, *item);
}

// Return, or a title's mnemonic, on a bar with no drop-down open.
void ActivateTitle(Tracking& t, int title) {
    const MenuItem* item = ItemOf(t.root, title);
    if (!item || !Enabled(*item)) return;
    if (item->submenu)
        SelectBarTitle(t, title, true, true, false);
    else
        Choose(t, *item);
}

// The next item from `from` in direction `step`, passing separators and
// wrapping round; -1 when there is none.
int NextItem(HMENU menu, int from, int step) {
    const Menu* m = LookupMenu(menu);
    if (!m || m->items.empty()) return -1;
    const int n = int(m->items.size());
    int i = from < 0 ? (step > 0 ? -1 : n) : from;
    for (int tries = 0; tries < n; ++tries) {
        i = ((i + step) % n + n) % n;
        if (!IsSeparator(m->items[size_t(i)])) return i;
    }
    return -1;
}

void MoveTitle(Tracking& t, int step) {
    const int n = TitleCount(t);
    if (n == 0) return;
    const bool was_open = !t.popups.empty();
    const int title = ((t.bar_item < 0 ? 0 : t.bar_item + step) % n + n) % n;
    SelectBarTitle(t, title, was_open, was_open, false);
}

void KeyDown(Tracking& t, const MSG& msg) {
    const size_t levels = t.popups.size();
    switch (msg.wParam) {
    case VK_MENU:
        // Alt held down repeats; only a fresh press closes.
        if (msg.lParam & (1 << 30)) return;
        Cancel(t);
        return;
    case VK_F10:
        Cancel(t);
        return;
    case VK_ESCAPE:
        if (levels > 1) {
            ClosePopupsAbove(t, levels - 1);
        } else if (levels == 1 && t.bar) {
            // Back to the title, selected but closed.
            const int title = t.bar_item;
            ClosePopupsAbove(t, 0);
            SetMenuBarHighlight(t.owner, title, false);
            t.owner_changed = true;
        } else {
            Cancel(t);
        }
        return;
    case VK_UP:
    case VK_DOWN:
        if (levels == 0) {
            if (t.bar) ActivateTitle(t, t.bar_item);
            return;
        }
        SelectItem(t, levels - 1,
                   NextItem(t.popups[levels - 1].menu, t.popups[levels - 1].selected,
                            msg.wParam == VK_DOWN ? 1 : -1),
                   false);
        return;
    case VK_LEFT:
        if (levels > 1)
            ClosePopupsAbove(t, levels - 1);
        else if (t.bar)
            MoveTitle(t, -1);
        return;
    case VK_RIGHT:
        if (levels > 0) {
            const MenuItem* item = ItemOf(t.popups[levels - 1].menu, t.popups[levels - 1].selected);
            if (item && item->submenu && Enabled(*item)) {
                OpenSubmenu(t, levels - 1, true);
                return;
            }
        }
        if (t.bar) MoveTitle(t, 1);
        return;
    case VK_RETURN:
        if (levels > 0)
            ChooseSelected(t, levels - 1, true);
        else if (t.bar)
            ActivateTitle(t, t.bar_item);
        return;
    default:
        // Other keys may type a character: a mnemonic, handled as it comes.
        TranslateMessage(&msg);
        return;
    }
}

void Character(Tracking& t, char ch) {
    const size_t levels = t.popups.size();
    const HMENU menu = levels ? t.popups[levels - 1].menu : t.root;
    const Menu* m = LookupMenu(menu);
    if (!m) return;
    int item = MenuItemOfMnemonic(*m, ch);
    if (item < 0) {
        // Nobody's mnemonic: the owner may pick an item or close the menu.
        const LRESULT r = Notify(t, WM_MENUCHAR,
                                 MAKEWPARAM(static_cast<unsigned char>(ch), levels ? MF_POPUP : 0),
                                 reinterpret_cast<LPARAM>(menu));
        if (t.done) return;
        switch (HIWORD(r)) {
        case MNC_CLOSE:
            Cancel(t);
            return;
        case MNC_EXECUTE:
        case MNC_SELECT:
            item = LOWORD(r);
            if (!ItemOf(menu, item)) return;
            if (HIWORD(r) == MNC_SELECT) {
                if (levels)
                    SelectItem(t, levels - 1, item, false);
                else
                    SelectBarTitle(t, item, false, false, false);
                return;
            }
            break;
        default:
            return;
        }
    }
    if (!levels) {
        ActivateTitle(t, item);
        return;
    }
    SelectItem(t, levels - 1, item, false);
    if (!t.done && levels <= t.popups.size()) ChooseSelected(t, levels - 1, true);
}

bool IsButtonDown(UINT m) {
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN ||
           m == WM_XBUTTONDOWN || m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK ||
           m == WM_MBUTTONDBLCLK || m == WM_NCLBUTTONDOWN || m == WM_NCRBUTTONDOWN ||
           m == WM_NCLBUTTONDBLCLK;
}

bool IsButtonUp(UINT m) {
    return m == WM_LBUTTONUP || m == WM_RBUTTONUP || m == WM_MBUTTONUP || m == WM_XBUTTONUP ||
           m == WM_NCLBUTTONUP || m == WM_NCRBUTTONUP;
}

// The buttons that choose: the left one, and the right one too when the
// pop-up was asked for with TPM_RIGHTBUTTON (the bar: the left one only).
bool Chooses(const Tracking& t, UINT m) {
    if (m == WM_LBUTTONUP || m == WM_NCLBUTTONUP) return true;
    return (m == WM_RBUTTONUP || m == WM_NCRBUTTONUP) && (t.flags & TPM_RIGHTBUTTON);
}

void Mouse(Tracking& t, const MSG& msg) {
    size_t level = 0;
    int item = -1;
    const bool on_popup = PopupAt(t, msg.pt, level, item);
    const MenuItem* it = on_popup ? ItemOf(t.popups[level].menu, item) : nullptr;
    const int title = on_popup || !t.bar ? -1 : MenuBarTitleAt(t.owner, msg.pt);

    if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE || IsButtonDown(msg.message)) {
        const bool down = IsButtonDown(msg.message);
        if (it && !IsSeparator(*it)) {
            SelectItem(t, level, item, true);
            // The owner was told and may have changed the menu: look again.
            it = t.done ? nullptr : ItemOf(t.popups[level].menu, item);
            if (it && it->submenu) OpenSubmenu(t, level, false);
        } else if (title >= 0) {
            if (down && title == t.bar_item && !t.popups.empty())
                Cancel(t); // a click on the open title closes it
            else if (down || (title != t.bar_item && !t.popups.empty()))
                SelectBarTitle(t, title, true, false, true);
        } else if (down && !on_popup) {
            Cancel(t); // a press outside every menu closes it, and is used up
        }
        return;
    }
    if (IsButtonUp(msg.message) && it && Enabled(*it) && Chooses(t, msg.message)) {
        if (it->submenu)
            OpenSubmenu(t, level, false);
        else
            Choose(t, *it);
    }
}

} // namespace

bool IsMenuInput(UINT m) {
    return (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) ||
           (m >= WM_NCMOUSEMOVE && m <= kLastNonClientMouse);
}

void HandleMenuInput(Tracking& t, const MSG& msg) {
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        KeyDown(t, msg);
        return;
    case WM_CHAR:
    case WM_SYSCHAR:
        Character(t, char(msg.wParam));
        return;
    case WM_MOUSEWHEEL:
        return;
    default:
        if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) Mouse(t, msg);
        return;
    }
}

} // namespace qv::user
