// An item's state and text: CheckMenuItem, CheckMenuRadioItem,
// EnableMenuItem, HiliteMenuItem, GetMenuState and GetMenuStringA.
#include <algorithm>
#include <climits>
#include <cstring>
#include <map>

#include "user/menu_state.h"

using namespace qv::user;

namespace {

struct Place {
    Menu* holder;
    size_t index;
};

// The item FindMenuItem finds for each command in [first, last], all in one
// walk of the tree instead of one search per command: earlier items win,
// and a drop-down's own item answers only when nothing in its menu does.
void FindCommands(Menu& menu, UINT first, UINT last, std::map<UINT, Place>& found) {
    std::map<UINT, Place> fallback;
    for (size_t i = 0; i < menu.items.size(); ++i) {
        const MenuItem& item = menu.items[i];
        bool in_range = item.id >= first && item.id <= last;
        if (item.submenu) {
            if (Menu* sub = LookupMenu(item.submenu)) FindCommands(*sub, first, last, found);
            if (in_range) fallback.try_emplace(item.id, Place{&menu, i});
        } else if (in_range) {
            found.try_emplace(item.id, Place{&menu, i});
        }
    }
    for (const auto& [id, place] : fallback)
        found.try_emplace(id, place);
}

} // namespace

extern "C" DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT check) {
    MenuItem* found = CheckedMenuItem(menu, item, check);
    if (!found) return DWORD(-1);
    DWORD previous = found->state & MF_CHECKED;
    found->state = (found->state & ~UINT(MF_CHECKED)) | (check & MF_CHECKED);
    return previous;
}

extern "C" BOOL WINAPI CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check,
                                          UINT flags) {
    Menu* m = CheckedMenu(menu);
    if (!m) return FALSE;
    // The group is the items Win32 finds for each position or identifier
    // from `first` to `last` (by command: anywhere below, as every call
    // finds a command), kept to the menu that holds the first one found.
    std::map<UINT, Place> group;
    if (flags & MF_BYPOSITION) {
        for (UINT i = first; i <= last && i < m->items.size(); ++i)
            group.emplace(i, Place{m, i});
    } else {
        FindCommands(*m, first, last, group);
    }
    BOOL checked = FALSE;
    for (const auto& [name, place] : group) {
        if (place.holder != group.begin()->second.holder) continue;
        MenuItem& item = place.holder->items[place.index];
        if (item.type & MFT_SEPARATOR) continue;
        if (name == check) {
            item.type |= MFT_RADIOCHECK;
            item.state |= MFS_CHECKED;
            checked = TRUE;
        } else {
            // The others lose their check but stay radio items, as on Win32.
            item.state &= ~UINT(MFS_CHECKED);
        }
    }
    return checked;
}

extern "C" BOOL WINAPI EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    MenuItem* found = CheckedMenuItem(menu, item, enable);
    if (!found) return -1;
    constexpr UINT kEnableBits = MF_GRAYED | MF_DISABLED;
    UINT previous = found->state & kEnableBits;
    found->state = (found->state & ~kEnableBits) | (enable & kEnableBits);
    return BOOL(previous);
}

extern "C" BOOL WINAPI HiliteMenuItem(HWND window, HMENU menu, UINT item, UINT hilite) {
    MenuItem* found = CheckedMenuItem(menu, item, hilite);
    if (!found) return FALSE;
    found->state = (found->state & ~UINT(MFS_HILITE)) | (hilite & MF_HILITE);
    // The window's own bar shows its first highlighted title at once.
    if (window && GetMenu(window) == menu) {
        const Menu* bar = LookupMenu(menu);
        auto lit = std::find_if(bar->items.begin(), bar->items.end(),
                                [](const MenuItem& i) { return (i.state & MFS_HILITE) != 0; });
        SetMenuBarHighlight(window, lit == bar->items.end() ? -1 : int(lit - bar->items.begin()),
                            false);
    }
    return TRUE;
}

extern "C" UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuItem* found = CheckedMenuItem(menu, item, flags);
    if (!found) return UINT(-1);
    if (!found->submenu) return found->type | found->state;
    // A drop-down's item: its flags in the low byte, the count of the
    // drop-down's items above them.
    const Menu* sub = LookupMenu(found->submenu);
    if (!sub) return UINT(-1);
    return UINT(sub->items.size() << 8) | ((found->type | found->state | MF_POPUP) & 0xFF);
}

extern "C" int WINAPI GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
    MenuItem* found = CheckedMenuItem(menu, item, flags);
    if (!found) return 0;
    const std::string& text = found->text;
    // No buffer, or no room in it: the length, and nothing written. (A
    // negative size is taken as no room, never as "unbounded".)
    if (!buffer || size <= 0) return int(std::min<size_t>(text.size(), INT_MAX));
    size_t n = std::min(text.size(), size_t(size) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return int(n);
}
