// Changing a menu's items by position or command: InsertMenuA, ModifyMenuA,
// DeleteMenu and RemoveMenu.
#include "user/menu_state.h"

using namespace qv::user;

namespace {

BOOL TakeItemOut(HMENU menu, UINT item, UINT flags, bool destroy_submenu) {
    Menu* holder = nullptr;
    int position = -1;
    if (!CheckedMenuItem(menu, item, flags, &holder, &position)) return FALSE;
    HMENU submenu = holder->items[size_t(position)].submenu;
    holder->items.erase(holder->items.begin() + position);
    if (destroy_submenu && submenu) DestroyMenuTree(submenu);
    return TRUE;
}

} // namespace

extern "C" BOOL WINAPI InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id,
                                   LPCSTR text) {
    Menu* m = CheckedMenu(menu);
    if (!m) return FALSE;
    size_t index = 0;
    Menu& holder = InsertionPoint(*m, position, flags & MF_BYPOSITION, index);
    MenuItem item;
    // The new item's sub-menu must not hold the menu it goes into, which by
    // command may lie deep below `menu`.
    if (!MenuItemFromFlags(holder.self, flags, id, text, item)) return FALSE;
    holder.items.insert(holder.items.begin() + std::ptrdiff_t(index), std::move(item));
    return TRUE;
}

extern "C" BOOL WINAPI ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id,
                                   LPCSTR text) {
    Menu* holder = nullptr;
    int index = -1;
    if (!CheckedMenuItem(menu, position, flags, &holder, &index)) return FALSE;
    MenuItem item;
    if (!MenuItemFromFlags(holder->self, flags, id, text, item)) return FALSE;
    MenuItem& old = holder->items[size_t(index)];
    // The sub-menu the item opened goes with it, as Win32 documents, unless
    // the item still opens it.
    HMENU replaced = old.submenu != item.submenu ? old.submenu : nullptr;
    if (replaced && item.submenu && MenuContains(replaced, item.submenu)) {
        // Destroying the old sub-menu would take the new one with it.
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // What the MF_* form cannot say stays: the application's data (unless
    // the item becomes owner-drawn, whose data the call gives) and the
    // item's own check-mark bitmaps.
    if (!(item.type & MF_OWNERDRAW)) item.data = old.data;
    item.checked_bitmap = old.checked_bitmap;
    item.unchecked_bitmap = old.unchecked_bitmap;
    old = std::move(item);
    if (replaced) DestroyMenuTree(replaced);
    return TRUE;
}

extern "C" BOOL WINAPI DeleteMenu(HMENU menu, UINT position, UINT flags) {
    return TakeItemOut(menu, position, flags, true);
}

extern "C" BOOL WINAPI RemoveMenu(HMENU menu, UINT position, UINT flags) {
    // The sub-menu survives: the caller takes it back to use elsewhere.
    return TakeItemOut(menu, position, flags, false);
}
