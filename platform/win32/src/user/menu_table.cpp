// Menus and their items: the handle table, creating and destroying menus,
// appending items, and finding an item by position or by command.
#include <cstring>

#include "user/menu_state.h"

namespace qv::user {

HandleTable<Menu>& Menus() {
    static HandleTable<Menu> table(HandleKind::Menu);
    return table;
}

Menu* CheckedMenu(HMENU h) {
    Menu* m = LookupMenu(h);
    if (!m) SetLastError(ERROR_INVALID_MENU_HANDLE);
    return m;
}

void DestroyMenuTree(HMENU h) {
    // Out of the table first: a sub-menu reached twice (shared by two items)
    // is then simply stale the second time.
    std::unique_ptr<Menu> m = Menus().Remove(HandleValue(h));
    if (!m) return;
    // A menu open on the screen closes with nothing chosen.
    CancelMenuTrackingFor(h);
    for (const MenuItem& item : m->items)
        if (item.submenu) DestroyMenuTree(item.submenu);
}

bool MenuContains(HMENU outer, HMENU inner) {
    if (outer == inner) return true;
    const Menu* m = LookupMenu(outer);
    if (!m) return false;
    for (const MenuItem& item : m->items)
        if (item.submenu && MenuContains(item.submenu, inner)) return true;
    return false;
}

namespace {

// Depth first, as Win32 searches: an item with a sub-menu answers to its
// own identifier only when nothing below it does.
MenuItem* FindByCommand(Menu& m, UINT id, Menu** holder, int* position) {
    MenuItem* fallback = nullptr;
    Menu* fallback_holder = nullptr;
    int fallback_position = -1;
    for (size_t i = 0; i < m.items.size(); ++i) {
        MenuItem& item = m.items[i];
        if (item.submenu) {
            if (Menu* sub = LookupMenu(item.submenu))
                if (MenuItem* found = FindByCommand(*sub, id, holder, position)) return found;
            if (item.id == id && !fallback) {
                fallback = &item;
                fallback_holder = &m;
                fallback_position = int(i);
            }
        } else if (item.id == id) {
            if (holder) *holder = &m;
            if (position) *position = int(i);
            return &item;
        }
    }
    if (fallback) {
        if (holder) *holder = fallback_holder;
        if (position) *position = fallback_position;
    }
    return fallback;
}

} // namespace

MenuItem* FindMenuItem(HMENU menu, UINT item, UINT flags, Menu** holder, int* position) {
    Menu* m = LookupMenu(menu);
    if (!m) return nullptr;
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size()) return nullptr;
        if (holder) *holder = m;
        if (position) *position = int(item);
        return &m->items[item];
    }
    return FindByCommand(*m, item, holder, position);
}

MenuItem* CheckedMenuItem(HMENU menu, UINT item, UINT flags, Menu** holder, int* position) {
    if (!CheckedMenu(menu)) return nullptr;
    MenuItem* found = FindMenuItem(menu, item, flags, holder, position);
    if (!found) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return found;
}

Menu& InsertionPoint(Menu& menu, UINT item, bool by_position, size_t& index) {
    Menu* holder = &menu;
    int position = -1;
    if (!FindMenuItem(menu.self, item, by_position ? MF_BYPOSITION : MF_BYCOMMAND, &holder,
                      &position)) {
        index = menu.items.size();
        return menu;
    }
    index = size_t(position);
    return *holder;
}

bool MenuItemFromFlags(HMENU parent, UINT flags, UINT_PTR id, LPCSTR text, MenuItem& out) {
    out = MenuItem{};
    constexpr UINT kTypeBits = MF_BITMAP | MF_OWNERDRAW | MF_MENUBARBREAK | MF_MENUBREAK |
                               MF_SEPARATOR | MFT_RADIOCHECK | MF_RIGHTJUSTIFY;
    // MF_DEFAULT shares its bit with MF_REMOVE and is not an item state
    // here: Win32 drops it (SetMenuItemInfoA's MFS_DEFAULT sets it).
    constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE;
    out.type = flags & kTypeBits;
    out.state = flags & kStateBits;
    if (flags & MF_POPUP) {
        auto sub = reinterpret_cast<HMENU>(id);
        if (!CheckedMenu(sub)) return false;
        // A menu below itself would make every walk of the tree endless.
        if (MenuContains(sub, parent)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
        out.submenu = sub;
        out.id = UINT(id);
    } else {
        out.id = UINT(id);
    }
    if (out.type & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR)) {
        // The pointer is a bitmap handle or the application's data, not text.
        if (out.type & MF_OWNERDRAW) out.data = reinterpret_cast<ULONG_PTR>(text);
        if (out.type & MF_BITMAP) out.bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(text));
    } else if (text) {
        out.text.assign(text, std::strlen(text));
    } else {
        out.type |= MF_SEPARATOR; // a string item without a string
    }
    // A separator made by these calls can never be chosen, and says so.
    if (out.type & MF_SEPARATOR) out.state |= MF_GRAYED | MF_DISABLED;
    return true;
}

} // namespace qv::user

using namespace qv::user;

extern "C" HMENU WINAPI CreateMenu(void) {
    auto m = std::make_unique<Menu>();
    Menu* raw = m.get();
    uintptr_t h = Menus().Add(std::move(m));
    if (!h) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    raw->self = qv::HandleFrom<HMENU>(h);
    return raw->self;
}

extern "C" HMENU WINAPI CreatePopupMenu(void) {
    HMENU h = CreateMenu();
    if (Menu* m = LookupMenu(h)) m->popup = true;
    return h;
}

extern "C" BOOL WINAPI DestroyMenu(HMENU menu) {
    if (!CheckedMenu(menu)) return FALSE;
    DestroyMenuTree(menu);
    return TRUE;
}

extern "C" BOOL WINAPI IsMenu(HMENU menu) {
    return LookupMenu(menu) != nullptr;
}

extern "C" BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
    Menu* m = CheckedMenu(menu);
    if (!m) return FALSE;
    MenuItem item;
    if (!MenuItemFromFlags(menu, flags, id, text, item)) return FALSE;
    m->items.push_back(std::move(item));
    return TRUE;
}

extern "C" int WINAPI GetMenuItemCount(HMENU menu) {
    Menu* m = CheckedMenu(menu);
    return m ? int(m->items.size()) : -1;
}

extern "C" UINT WINAPI GetMenuItemID(HMENU menu, int position) {
    Menu* m = LookupMenu(menu);
    if (!m || position < 0 || size_t(position) >= m->items.size()) return UINT(-1);
    const MenuItem& item = m->items[size_t(position)];
    return item.submenu ? UINT(-1) : item.id;
}

extern "C" HMENU WINAPI GetSubMenu(HMENU menu, int position) {
    Menu* m = LookupMenu(menu);
    if (!m || position < 0 || size_t(position) >= m->items.size()) return nullptr;
    return m->items[size_t(position)].submenu;
}
