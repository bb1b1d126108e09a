// Menu items described by MENUITEMINFOA: InsertMenuItemA, GetMenuItemInfoA
// and SetMenuItemInfoA, with the MIIM_* masks and MIIM_TYPE's old meaning.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>

#include "user/menu_state.h"

using namespace qv::user;

namespace {

// The record as it was before hbmpItem was added; Win32 still takes it.
constexpr UINT kSizeWithoutBitmap = offsetof(MENUITEMINFOA, hbmpItem);

constexpr UINT kTypeBits = MFT_BITMAP | MFT_MENUBARBREAK | MFT_MENUBREAK | MFT_OWNERDRAW |
                           MFT_RADIOCHECK | MFT_SEPARATOR | MFT_RIGHTORDER | MFT_RIGHTJUSTIFY;
constexpr UINT kStateBits = MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT;

// MIIM_TYPE names type and content at once; the newer MIIM_FTYPE,
// MIIM_STRING and MIIM_BITMAP name them apart, and the two ways do not mix.
bool ValidRecord(const MENUITEMINFOA* info) {
    if (!info || (info->cbSize != sizeof(MENUITEMINFOA) && info->cbSize != kSizeWithoutBitmap) ||
        ((info->fMask & MIIM_TYPE) && (info->fMask & (MIIM_FTYPE | MIIM_STRING | MIIM_BITMAP)))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

// hbmpItem is read or written only when the caller's record has it.
bool HasBitmapField(const MENUITEMINFOA& info) {
    return info.cbSize >= sizeof(MENUITEMINFOA);
}

bool IsStringItem(const MenuItem& item) {
    return !(item.type & (MFT_BITMAP | MFT_OWNERDRAW | MFT_SEPARATOR));
}

void SetText(MenuItem& item, LPCSTR text) {
    if (text) {
        item.text.assign(text, std::strlen(text));
    } else {
        // A string item without a string is a separator, as for AppendMenuA.
        item.text.clear();
        if (IsStringItem(item)) item.type |= MFT_SEPARATOR;
    }
}

// Copies the text into the caller's buffer as far as it holds, always
// ended with 0; cch comes back as the length copied, or the whole length
// when there is no buffer to copy into.
void CopyText(const MenuItem& item, MENUITEMINFOA& info) {
    size_t length = item.text.size();
    if (info.dwTypeData && info.cch) {
        size_t n = std::min(length, size_t(info.cch) - 1);
        std::memcpy(info.dwTypeData, item.text.data(), n);
        info.dwTypeData[n] = '\0';
        info.cch = UINT(n);
    } else {
        info.cch = UINT(std::min<size_t>(length, UINT_MAX));
    }
}

// Applies what the record's mask names to `item`, which `holder` holds or
// is about to hold. Everything is checked before anything changes, so a
// refused record leaves the item as it was.
bool ApplyRecord(const MENUITEMINFOA& info, HMENU holder, MenuItem& item) {
    UINT mask = info.fMask;
    // With MIIM_FTYPE a bitmap is named by MIIM_BITMAP, not by the type.
    bool bad_type = (mask & MIIM_FTYPE) && (info.fType & MFT_BITMAP);
    // The sub-menu must be a menu, and one that does not hold this item.
    bool bad_submenu = (mask & MIIM_SUBMENU) && info.hSubMenu &&
                       (!LookupMenu(info.hSubMenu) || MenuContains(info.hSubMenu, holder));
    if (bad_type || bad_submenu) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (mask & MIIM_FTYPE) item.type = info.fType & kTypeBits;
    if (mask & MIIM_TYPE) {
        item.type = info.fType & kTypeBits;
        if (item.type & MFT_BITMAP)
            item.bitmap = reinterpret_cast<HBITMAP>(info.dwTypeData);
        else if (IsStringItem(item))
            SetText(item, info.dwTypeData);
    }
    if (mask & MIIM_STRING) SetText(item, info.dwTypeData);
    if ((mask & MIIM_BITMAP) && HasBitmapField(info)) item.bitmap = info.hbmpItem;
    if (mask & MIIM_STATE) item.state = info.fState & kStateBits;
    if (mask & MIIM_ID) item.id = info.wID;
    // The sub-menu it replaces is left to the caller, as on Win32.
    if (mask & MIIM_SUBMENU) item.submenu = info.hSubMenu;
    if (mask & MIIM_CHECKMARKS) {
        item.checked_bitmap = info.hbmpChecked;
        item.unchecked_bitmap = info.hbmpUnchecked;
    }
    if (mask & MIIM_DATA) item.data = info.dwItemData;
    return true;
}

} // namespace

extern "C" BOOL WINAPI InsertMenuItemA(HMENU menu, UINT item, BOOL by_position,
                                       LPCMENUITEMINFOA info) {
    if (!ValidRecord(info)) return FALSE;
    Menu* m = CheckedMenu(menu);
    if (!m) return FALSE;
    size_t index = 0;
    Menu& holder = InsertionPoint(*m, item, by_position, index);
    MenuItem fresh;
    if (!ApplyRecord(*info, holder.self, fresh)) return FALSE;
    // Given neither text nor a picture, a string item is a separator.
    bool named_text = (info->fMask & (MIIM_STRING | MIIM_TYPE)) && info->dwTypeData;
    if (!named_text && !fresh.bitmap && IsStringItem(fresh)) fresh.type |= MFT_SEPARATOR;
    holder.items.insert(holder.items.begin() + std::ptrdiff_t(index), std::move(fresh));
    return TRUE;
}

extern "C" BOOL WINAPI SetMenuItemInfoA(HMENU menu, UINT item, BOOL by_position,
                                        LPCMENUITEMINFOA info) {
    if (!ValidRecord(info)) return FALSE;
    Menu* holder = nullptr;
    MenuItem* found =
        CheckedMenuItem(menu, item, by_position ? MF_BYPOSITION : MF_BYCOMMAND, &holder);
    if (!found) return FALSE;
    return ApplyRecord(*info, holder->self, *found);
}

extern "C" BOOL WINAPI GetMenuItemInfoA(HMENU menu, UINT item, BOOL by_position,
                                        LPMENUITEMINFOA info) {
    if (!ValidRecord(info)) return FALSE;
    const MenuItem* found = CheckedMenuItem(menu, item, by_position ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!found) return FALSE;
    UINT mask = info->fMask;
    if (mask & MIIM_TYPE) {
        info->fType = found->type;
        if (found->type & MFT_BITMAP) {
            info->dwTypeData = reinterpret_cast<LPSTR>(found->bitmap);
            info->cch = 0;
        } else if (!IsStringItem(*found)) {
            info->dwTypeData = nullptr;
            info->cch = 0;
        } else {
            CopyText(*found, *info);
        }
    }
    if (mask & MIIM_FTYPE) info->fType = found->type;
    if (mask & MIIM_STRING) CopyText(*found, *info);
    if ((mask & MIIM_BITMAP) && HasBitmapField(*info)) info->hbmpItem = found->bitmap;
    if (mask & MIIM_STATE) info->fState = found->state;
    if (mask & MIIM_ID) info->wID = found->id;
    if (mask & MIIM_SUBMENU) info->hSubMenu = found->submenu;
    if (mask & MIIM_CHECKMARKS) {
        info->hbmpChecked = found->checked_bitmap;
        info->hbmpUnchecked = found->unchecked_bitmap;
    }
    if (mask & MIIM_DATA) info->dwItemData = found->data;
    return TRUE;
}
