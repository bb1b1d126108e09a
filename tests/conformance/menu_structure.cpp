// Menus as structures: items, states, texts and sub-menus read back after
// every way of building and changing them, bad handles and bad input, and
// menus loaded from templates. (Error codes of bad handles, the fate of a
// sub-menu ModifyMenuA replaces, the 0 that ends a copy cut short, the
// state HiliteMenuItem leaves and what a refused call leaves unchanged are
// the layer's own tests: the Wine release here differs from Win32 there.)
#include "conformance.h"

#include <cstddef>
#include <string>
#include <vector>

namespace {

UINT_PTR AsId(HMENU menu) {
    return reinterpret_cast<UINT_PTR>(menu);
}

std::string TextOf(HMENU menu, UINT item, UINT flags) {
    char buffer[256] = "";
    GetMenuStringA(menu, item, buffer, sizeof buffer, flags);
    return buffer;
}

// File: Open (10), a separator, Recent (a sub-menu with 21 and 22), Exit (0xFFFF).
struct Sample {
    HMENU bar = CreateMenu(), file = CreatePopupMenu(), recent = CreatePopupMenu();
    Sample() {
        AppendMenuA(recent, MF_STRING, 21, "&One");
        AppendMenuA(recent, MF_STRING | MF_CHECKED, 22, "&Two");
        AppendMenuA(file, MF_STRING, 10, "&Open...\tCtrl+O");
        AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(file, MF_POPUP | MF_GRAYED, AsId(recent), "&Recent");
        AppendMenuA(file, MF_STRING, 0xFFFF, "E&xit");
        AppendMenuA(bar, MF_POPUP, AsId(file), "&File");
    }
};

void ItemsReadBack() {
    std::printf("  items read back\n");
    Sample s;
    CHECK_EQ(GetMenuItemCount(s.bar), 1);
    CHECK_EQ(GetMenuItemCount(s.file), 4);
    CHECK(GetSubMenu(s.bar, 0) == s.file);
    CHECK(GetSubMenu(s.file, 2) == s.recent);
    CHECK(GetSubMenu(s.file, 0) == nullptr);
    CHECK_EQ(GetMenuItemID(s.file, 0), 10);
    CHECK_EQ(GetMenuItemID(s.file, 1), 0);
    CHECK_EQ(GetMenuItemID(s.file, 2), UINT(-1));
    CHECK_EQ(GetMenuItemID(s.file, 3), 0xFFFF);
    CHECK_EQ(GetMenuItemID(s.file, 4), UINT(-1));
    // A separator made by the MF_* calls is greyed and disabled; a
    // drop-down's item has its own count in the high byte.
    CHECK_EQ(GetMenuState(s.file, 1, MF_BYPOSITION), MF_SEPARATOR | MF_GRAYED | MF_DISABLED);
    CHECK_EQ(GetMenuState(s.file, 2, MF_BYPOSITION), (2 << 8) | MF_POPUP | MF_GRAYED);
    CHECK_EQ(GetMenuState(s.bar, 0, MF_BYPOSITION), (4 << 8) | MF_POPUP);
    // By command the search goes down through the sub-menus.
    CHECK_EQ(GetMenuState(s.bar, 22, MF_BYCOMMAND), MF_CHECKED);
    CHECK_EQ(GetMenuState(s.bar, 0xFFFF, MF_BYCOMMAND), 0);
    CHECK_EQ(GetMenuState(s.bar, 99, MF_BYCOMMAND), UINT(-1));
    CHECK_EQ(GetMenuState(s.bar, 1, MF_BYPOSITION), UINT(-1));
    CHECK(TextOf(s.bar, 10, MF_BYCOMMAND) == "&Open...\tCtrl+O");
    CHECK(TextOf(s.bar, 21, MF_BYCOMMAND) == "&One");
    CHECK(TextOf(s.file, 2, MF_BYPOSITION) == "&Recent");

    // GetMenuStringA: no buffer or no room gives the length; a short
    // buffer gets what fits.
    CHECK_EQ(GetMenuStringA(s.file, 3, nullptr, 0, MF_BYPOSITION), 5);
    char buffer[8];
    std::memset(buffer, 'X', sizeof buffer);
    CHECK_EQ(GetMenuStringA(s.file, 3, buffer, 0, MF_BYPOSITION), 5);
    CHECK_EQ(buffer[0], 'X');
    CHECK_EQ(GetMenuStringA(s.file, 3, buffer, 4, MF_BYPOSITION), 3);
    CHECK(std::memcmp(buffer, "E&x", 3) == 0);
    CHECK_EQ(GetMenuStringA(s.file, 3, buffer, 6, MF_BYPOSITION), 5);
    CHECK(std::strcmp(buffer, "E&xit") == 0);
    std::memset(buffer, 'X', sizeof buffer);
    CHECK_EQ(GetMenuStringA(s.file, 1, buffer, sizeof buffer, MF_BYPOSITION), 0);
    CHECK_EQ(buffer[0], 0);
    CHECK_EQ(GetMenuStringA(s.file, 9, buffer, sizeof buffer, MF_BYPOSITION), 0);

    CHECK(DestroyMenu(s.bar));
    for (HMENU gone : {s.bar, s.file, s.recent})
        CHECK(!IsMenu(gone));
}

void IdentifiersKeepTheirBits() {
    std::printf("  identifiers\n");
    HMENU menu = CreatePopupMenu();
    const UINT ids[] = {0, 1, 0xFFFF, 0x12345, 0xFFFFFFFE};
    for (UINT id : ids)
        CHECK(AppendMenuA(menu, MF_STRING, id, "item"));
    for (int i = 0; i < 5; ++i)
        CHECK_EQ(GetMenuItemID(menu, i), ids[i]);
    // All 32 bits name the item: 0x2345 is not 0x12345.
    CHECK_EQ(GetMenuState(menu, 0x12345, MF_BYCOMMAND), 0);
    CHECK_EQ(GetMenuState(menu, 0x2345, MF_BYCOMMAND), UINT(-1));
    CHECK(DestroyMenu(menu));
}

void InsertingFindsItsPlace() {
    std::printf("  insert\n");
    Sample s;
    CHECK(InsertMenuA(s.file, 0, MF_BYPOSITION | MF_STRING, 5, "New"));
    CHECK_EQ(GetMenuItemID(s.file, 0), 5);
    CHECK_EQ(GetMenuItemID(s.file, 1), 10);
    // Far past the end, and at (UINT)-1: appended.
    CHECK(InsertMenuA(s.file, 1000, MF_BYPOSITION | MF_STRING, 6, "Far"));
    CHECK(InsertMenuA(s.file, UINT(-1), MF_BYPOSITION | MF_STRING, 7, "End"));
    CHECK_EQ(GetMenuItemCount(s.file), 7);
    CHECK_EQ(GetMenuItemID(s.file, 5), 6);
    CHECK_EQ(GetMenuItemID(s.file, 6), 7);
    // By command: before that item, in the sub-menu that holds it.
    CHECK(InsertMenuA(s.bar, 22, MF_BYCOMMAND | MF_STRING, 23, "One and a half"));
    CHECK_EQ(GetMenuItemCount(s.recent), 3);
    CHECK_EQ(GetMenuItemID(s.recent, 1), 23);
    // A command nobody has: appended to the menu named.
    CHECK(InsertMenuA(s.recent, 99, MF_BYCOMMAND | MF_STRING, 24, "Last"));
    CHECK_EQ(GetMenuItemID(s.recent, 3), 24);
    // MF_POPUP inserts a sub-menu; a menu never goes below itself.
    HMENU extra = CreatePopupMenu();
    CHECK(InsertMenuA(s.recent, 0, MF_BYPOSITION | MF_POPUP, AsId(extra), "Extra"));
    CHECK(GetSubMenu(s.recent, 0) == extra);
    CHECK(!InsertMenuA(extra, 0, MF_BYPOSITION | MF_POPUP, AsId(s.file), "Loop"));
    CHECK(!InsertMenuA(s.file, 0, MF_BYPOSITION | MF_POPUP, AsId(s.file), "Self"));
    CHECK(!InsertMenuA(s.bar, 21, MF_BYCOMMAND | MF_POPUP, AsId(s.file), "Loop"));
    CHECK_EQ(GetMenuItemCount(extra), 0);
    CHECK(DestroyMenu(s.bar));
    CHECK(!IsMenu(extra));
}

void ModifyingReplacesTheItem() {
    std::printf("  modify\n");
    Sample s;
    CHECK(ModifyMenuA(s.file, 10, MF_BYCOMMAND | MF_STRING | MF_CHECKED, 11, "&Close"));
    CHECK_EQ(GetMenuItemID(s.file, 0), 11);
    CHECK_EQ(GetMenuState(s.file, 0, MF_BYPOSITION), MF_CHECKED);
    CHECK(TextOf(s.file, 0, MF_BYPOSITION) == "&Close");
    // The new flags replace the old state.
    CHECK(ModifyMenuA(s.file, 11, MF_BYCOMMAND | MF_STRING | MF_GRAYED, 12, "Again"));
    CHECK_EQ(GetMenuState(s.file, 0, MF_BYPOSITION), MF_GRAYED);
    CHECK(ModifyMenuA(s.file, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
    CHECK_EQ(GetMenuState(s.file, 0, MF_BYPOSITION), MF_SEPARATOR | MF_GRAYED | MF_DISABLED);
    // An item that becomes a drop-down.
    HMENU sub = CreatePopupMenu();
    AppendMenuA(sub, MF_STRING, 40, "Inside");
    CHECK(ModifyMenuA(s.file, 0xFFFF, MF_BYCOMMAND | MF_POPUP, AsId(sub), "Sub"));
    CHECK(GetSubMenu(s.file, 3) == sub);
    CHECK_EQ(GetMenuState(s.bar, 40, MF_BYCOMMAND), 0);
    CHECK(!ModifyMenuA(s.file, 99, MF_BYCOMMAND | MF_STRING, 1, "x"));
    CHECK(!ModifyMenuA(s.file, 9, MF_BYPOSITION | MF_STRING, 1, "x"));
    CHECK(!ModifyMenuA(s.recent, 0, MF_BYPOSITION | MF_POPUP, AsId(s.file), "Loop"));
    CHECK(DestroyMenu(s.bar));
    CHECK(!IsMenu(sub));
}

void DeleteDestroysRemoveKeeps() {
    std::printf("  delete, remove\n");
    Sample s;
    CHECK(RemoveMenu(s.file, 2, MF_BYPOSITION));
    CHECK(IsMenu(s.recent));
    CHECK_EQ(GetMenuItemCount(s.file), 3);
    CHECK(AppendMenuA(s.bar, MF_POPUP, AsId(s.recent), "Recent again"));
    // By command from the top: the item goes from the sub-menu holding it.
    CHECK(DeleteMenu(s.bar, 21, MF_BYCOMMAND));
    CHECK_EQ(GetMenuItemCount(s.recent), 1);
    CHECK(DeleteMenu(s.bar, 1, MF_BYPOSITION));
    CHECK(!IsMenu(s.recent));
    CHECK(!DeleteMenu(s.bar, 99, MF_BYCOMMAND));
    CHECK(!RemoveMenu(s.bar, 5, MF_BYPOSITION));
    // A drop-down's item answers to its sub-menu's handle as a command.
    CHECK(DeleteMenu(s.bar, UINT(AsId(s.file)), MF_BYCOMMAND));
    CHECK(!IsMenu(s.file));
    CHECK_EQ(GetMenuItemCount(s.bar), 0);
    CHECK(DestroyMenu(s.bar));
}

void CheckAndEnableReturnThePreviousState() {
    std::printf("  check, enable, highlight\n");
    Sample s;
    CHECK_EQ(CheckMenuItem(s.bar, 10, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    CHECK_EQ(CheckMenuItem(s.bar, 10, MF_BYCOMMAND | MF_CHECKED), MF_CHECKED);
    // Only the check bit counts.
    CHECK_EQ(CheckMenuItem(s.file, 0, MF_BYPOSITION | MF_UNCHECKED | MF_GRAYED), MF_CHECKED);
    CHECK_EQ(GetMenuState(s.file, 0, MF_BYPOSITION), 0);
    CHECK_EQ(CheckMenuItem(s.file, 2, MF_BYPOSITION | MF_CHECKED), MF_UNCHECKED);
    CHECK_EQ(GetMenuState(s.file, 2, MF_BYPOSITION), (2 << 8) | MF_POPUP | MF_GRAYED | MF_CHECKED);
    CHECK_EQ(CheckMenuItem(s.bar, 99, MF_CHECKED), DWORD(-1));

    CHECK_EQ(EnableMenuItem(s.bar, 10, MF_GRAYED), MF_ENABLED);
    CHECK_EQ(EnableMenuItem(s.bar, 10, MF_DISABLED), MF_GRAYED);
    CHECK_EQ(EnableMenuItem(s.bar, 10, MF_ENABLED | MF_CHECKED), MF_DISABLED);
    CHECK_EQ(GetMenuState(s.bar, 10, MF_BYCOMMAND), 0);
    CHECK_EQ(EnableMenuItem(s.file, 2, MF_BYPOSITION | MF_ENABLED), MF_GRAYED);
    CHECK_EQ(EnableMenuItem(s.bar, 99, MF_GRAYED), -1);
    CHECK_EQ(EnableMenuItem(s.file, 7, MF_BYPOSITION | MF_GRAYED), -1);

    CHECK(HiliteMenuItem(nullptr, s.bar, 0, MF_BYPOSITION | MF_HILITE));
    CHECK(HiliteMenuItem(nullptr, s.bar, 0, MF_BYPOSITION | MF_UNHILITE));
    CHECK(!HiliteMenuItem(nullptr, s.bar, 3, MF_BYPOSITION | MF_HILITE));
    CHECK(DestroyMenu(s.bar));
}

// A menu of items 100..104 with the given ones checked.
HMENU RadioMenu(unsigned checked) {
    HMENU menu = CreatePopupMenu();
    for (UINT i = 0; i < 5; ++i)
        AppendMenuA(menu, MF_STRING | ((checked >> i) & 1 ? MF_CHECKED : 0), 100 + i, "r");
    return menu;
}

void RadioGroups() {
    std::printf("  radio groups\n");
    constexpr UINT kOn = MFT_RADIOCHECK | MF_CHECKED, kRadio = MFT_RADIOCHECK;
    struct Case {
        const char* what;
        UINT first, last, check, flags;
        BOOL result;
        UINT states[5];
    } cases[] = {
        {"by position", 1, 3, 2, MF_BYPOSITION, TRUE, {MF_CHECKED, 0, kOn, 0, MF_CHECKED}},
        {"by command", 101, 103, 103, MF_BYCOMMAND, TRUE, {MF_CHECKED, 0, 0, kOn, MF_CHECKED}},
        {"one item",
         102,
         102,
         102,
         MF_BYCOMMAND,
         TRUE,
         {MF_CHECKED, MF_CHECKED, kOn, MF_CHECKED, MF_CHECKED}},
        {"positions past the end",
         3,
         9,
         4,
         MF_BYPOSITION,
         TRUE,
         {MF_CHECKED, MF_CHECKED, MF_CHECKED, 0, kOn}},
        {"commands nobody has",
         103,
         199,
         103,
         MF_BYCOMMAND,
         TRUE,
         {MF_CHECKED, MF_CHECKED, MF_CHECKED, kOn, 0}},
        // The check outside the range: the range is cleared all the same.
        {"check outside",
         1,
         2,
         4,
         MF_BYPOSITION,
         FALSE,
         {MF_CHECKED, 0, 0, MF_CHECKED, MF_CHECKED}},
        {"first after last",
         3,
         1,
         2,
         MF_BYPOSITION,
         FALSE,
         {MF_CHECKED, MF_CHECKED, MF_CHECKED, MF_CHECKED, MF_CHECKED}},
    };
    for (const Case& c : cases) {
        std::printf("    %s\n", c.what);
        HMENU menu = RadioMenu(0x1F);
        CHECK_EQ(CheckMenuRadioItem(menu, c.first, c.last, c.check, c.flags), c.result);
        for (int i = 0; i < 5; ++i)
            CHECK_EQ(GetMenuState(menu, i, MF_BYPOSITION), c.states[i]);
        DestroyMenu(menu);
    }
    // Moving the check on leaves the last one a radio item.
    HMENU menu = RadioMenu(0);
    CHECK(CheckMenuRadioItem(menu, 0, 4, 1, MF_BYPOSITION));
    CHECK(CheckMenuRadioItem(menu, 0, 4, 3, MF_BYPOSITION));
    CHECK_EQ(GetMenuState(menu, 1, MF_BYPOSITION), kRadio);
    CHECK_EQ(GetMenuState(menu, 3, MF_BYPOSITION), kOn);
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE;
    CHECK(GetMenuItemInfoA(menu, 3, TRUE, &info));
    CHECK_EQ(info.fType, MFT_RADIOCHECK);
    CHECK_EQ(info.fState, MFS_CHECKED);
    // By command from a parent: the group is in the menu of the first
    // item found, and items of the range in other menus are left alone.
    HMENU parent = CreatePopupMenu();
    AppendMenuA(parent, MF_STRING | MF_CHECKED, 1, "x");
    AppendMenuA(parent, MF_POPUP, AsId(menu), "radio");
    AppendMenuA(parent, MF_STRING | MF_CHECKED, 2, "y");
    CHECK(CheckMenuRadioItem(parent, 102, 104, 104, MF_BYCOMMAND));
    CHECK_EQ(GetMenuState(menu, 3, MF_BYPOSITION), kRadio);
    CHECK_EQ(GetMenuState(menu, 4, MF_BYPOSITION), kOn);
    CHECK(CheckMenuRadioItem(parent, 1, 103, 2, MF_BYCOMMAND));
    CHECK_EQ(GetMenuState(parent, 0, MF_BYPOSITION), 0);
    CHECK_EQ(GetMenuState(parent, 2, MF_BYPOSITION), kOn);
    CHECK_EQ(GetMenuState(menu, 4, MF_BYPOSITION), kOn);
    CHECK(!CheckMenuRadioItem(parent, 7, 9, 8, MF_BYCOMMAND));
    DestroyMenu(parent);
}

MENUITEMINFOA Record(UINT mask) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = mask;
    return info;
}

void ItemInfoRecords() {
    std::printf("  MENUITEMINFO\n");
    Sample s;
    // The record's size: today's, or the one before hbmpItem; nothing else.
    const UINT old_size = UINT(offsetof(MENUITEMINFOA, hbmpItem));
    struct SizeCase {
        UINT size;
        BOOL ok;
    } sizes[] = {{0, FALSE},
                 {44, FALSE},
                 {old_size, TRUE},
                 {sizeof(MENUITEMINFOA), TRUE},
                 {sizeof(MENUITEMINFOA) + 8, FALSE}};
    for (const SizeCase& c : sizes) {
        MENUITEMINFOA info = Record(MIIM_ID);
        info.cbSize = c.size;
        SetLastError(0);
        CHECK_EQ(GetMenuItemInfoA(s.file, 0, TRUE, &info), c.ok);
        CHECK_EQ(GetLastError(), c.ok ? 0 : ERROR_INVALID_PARAMETER);
        CHECK_EQ(SetMenuItemInfoA(s.file, 0, TRUE, &info), c.ok);
        CHECK_EQ(info.wID, c.ok ? 10 : 0);
    }
    // The old record has no hbmpItem, so none is written.
    MENUITEMINFOA old = Record(MIIM_BITMAP);
    old.cbSize = old_size;
    old.hbmpItem = reinterpret_cast<HBITMAP>(0x77);
    CHECK(GetMenuItemInfoA(s.file, 0, TRUE, &old));
    CHECK(old.hbmpItem == reinterpret_cast<HBITMAP>(0x77));
    // MIIM_TYPE does not mix with the masks that replaced it.
    for (UINT newer : {MIIM_STRING, MIIM_FTYPE, MIIM_BITMAP}) {
        MENUITEMINFOA info = Record(MIIM_TYPE | newer);
        SetLastError(0);
        CHECK(!GetMenuItemInfoA(s.file, 0, TRUE, &info));
        CHECK_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        CHECK(!InsertMenuItemA(s.file, 0, TRUE, &info));
    }
    CHECK_EQ(GetMenuItemCount(s.file), 4);

    // Reading texts: cch in is the buffer's size, out the length copied;
    // without a buffer (or without room) cch says how long the text is.
    // (A copy cut short is compared without its ending 0: see above.)
    struct TextCase {
        UINT mask, position, cch;
        bool buffer;
        UINT type, cch_out;
        const char* copied;
        bool whole;
    } texts[] = {
        {MIIM_STRING, 0, 64, true, 0xBAD, 15, "&Open...\tCtrl+O", true},
        {MIIM_STRING, 0, 0, true, 0xBAD, 15, nullptr, false},
        {MIIM_STRING, 0, 7, false, 0xBAD, 15, nullptr, false},
        {MIIM_STRING, 0, 4, true, 0xBAD, 3, "&Op", false},
        {MIIM_TYPE, 0, 64, true, MFT_STRING, 15, "&Open...\tCtrl+O", true},
        {MIIM_TYPE, 3, 3, true, MFT_STRING, 2, "E&", false},
        {MIIM_STRING, 1, 64, true, 0xBAD, 0, "", true},
        {MIIM_FTYPE, 1, 64, true, MFT_SEPARATOR, 64, nullptr, false},
        {MIIM_FTYPE, 2, 64, true, MFT_STRING, 64, nullptr, false},
    };
    for (const TextCase& c : texts) {
        char buffer[64];
        std::memset(buffer, 'X', sizeof buffer);
        MENUITEMINFOA info = Record(c.mask);
        info.fType = 0xBAD;
        info.dwTypeData = c.buffer ? buffer : nullptr;
        info.cch = c.cch;
        CHECK(GetMenuItemInfoA(s.file, c.position, TRUE, &info));
        CHECK_EQ(info.fType, c.type);
        CHECK_EQ(info.cch, c.cch_out);
        if (c.copied)
            CHECK(std::memcmp(buffer, c.copied, std::strlen(c.copied) + c.whole) == 0);
        else
            CHECK_EQ(buffer[0], 'X');
    }
    // MIIM_TYPE of a separator: no text to point to.
    MENUITEMINFOA separator = Record(MIIM_TYPE);
    char buffer[8];
    separator.dwTypeData = buffer;
    separator.cch = sizeof buffer;
    CHECK(GetMenuItemInfoA(s.file, 1, TRUE, &separator));
    CHECK_EQ(separator.fType, MFT_SEPARATOR);
    CHECK(separator.dwTypeData == nullptr);
    CHECK_EQ(separator.cch, 0);

    MENUITEMINFOA all = Record(MIIM_ID | MIIM_SUBMENU | MIIM_STATE | MIIM_DATA);
    CHECK(GetMenuItemInfoA(s.bar, 2, TRUE, &all) == FALSE);
    CHECK(GetMenuItemInfoA(s.file, 2, TRUE, &all));
    CHECK(all.hSubMenu == s.recent);
    CHECK_EQ(all.wID, UINT(AsId(s.recent)));
    CHECK_EQ(all.fState, MF_GRAYED);
    CHECK_EQ(all.dwItemData, 0);
    CHECK(GetMenuItemInfoA(s.bar, 22, FALSE, &all));
    CHECK_EQ(all.fState, MFS_CHECKED);
    CHECK(all.hSubMenu == nullptr);
    CHECK(DestroyMenu(s.bar));
}

void ItemInfoInsertsAndChanges() {
    std::printf("  InsertMenuItemA, SetMenuItemInfoA\n");
    HMENU menu = CreatePopupMenu(), sub = CreatePopupMenu(), other = CreatePopupMenu();
    MENUITEMINFOA info = Record(MIIM_ID | MIIM_STRING | MIIM_STATE | MIIM_DATA | MIIM_FTYPE);
    info.wID = 7;
    info.dwTypeData = const_cast<LPSTR>("&Seven");
    info.fState = MFS_CHECKED | MFS_DEFAULT;
    info.fType = MFT_RADIOCHECK;
    info.dwItemData = 0x1234;
    CHECK(InsertMenuItemA(menu, 0, TRUE, &info));
    // Far past the end, or a command nobody has: appended.
    MENUITEMINFOA plain = Record(MIIM_ID | MIIM_STRING);
    plain.wID = 8;
    plain.dwTypeData = const_cast<LPSTR>("Eight");
    CHECK(InsertMenuItemA(menu, 1000, TRUE, &plain));
    plain.wID = 9;
    plain.dwTypeData = const_cast<LPSTR>("Nine");
    CHECK(InsertMenuItemA(menu, 99, FALSE, &plain));
    // Before a command.
    plain.wID = 6;
    plain.dwTypeData = const_cast<LPSTR>("Six");
    CHECK(InsertMenuItemA(menu, 7, FALSE, &plain));
    CHECK_EQ(GetMenuItemCount(menu), 4);
    const UINT order[] = {6, 7, 8, 9};
    for (int i = 0; i < 4; ++i)
        CHECK_EQ(GetMenuItemID(menu, i), order[i]);
    CHECK_EQ(GetMenuState(menu, 7, MF_BYCOMMAND), MFT_RADIOCHECK | MFS_CHECKED | MFS_DEFAULT);
    MENUITEMINFOA back = Record(MIIM_DATA);
    CHECK(GetMenuItemInfoA(menu, 7, FALSE, &back));
    CHECK_EQ(back.dwItemData, 0x1234);
    // Given no text, an item is a separator.
    MENUITEMINFOA bare = Record(MIIM_ID);
    bare.wID = 10;
    CHECK(InsertMenuItemA(menu, 0, TRUE, &bare));
    CHECK_EQ(GetMenuState(menu, 0, MF_BYPOSITION), MFT_SEPARATOR);

    // MIIM_SUBMENU makes a drop-down; the sub-menu it replaces lives on.
    MENUITEMINFOA submenu = Record(MIIM_SUBMENU);
    submenu.hSubMenu = sub;
    CHECK(SetMenuItemInfoA(menu, 8, FALSE, &submenu));
    CHECK(GetSubMenu(menu, 3) == sub);
    submenu.hSubMenu = other;
    CHECK(SetMenuItemInfoA(menu, 3, TRUE, &submenu));
    CHECK(IsMenu(sub));
    CHECK(GetSubMenu(menu, 3) == other);
    // A sub-menu that is no menu, or that holds the item: refused.
    submenu.hSubMenu = menu;
    CHECK(!SetMenuItemInfoA(menu, 3, TRUE, &submenu));
    HMENU stale = CreatePopupMenu();
    DestroyMenu(stale);
    submenu.hSubMenu = stale;
    SetLastError(0);
    CHECK(!SetMenuItemInfoA(menu, 3, TRUE, &submenu));
    CHECK_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    submenu.hSubMenu = nullptr;
    CHECK(SetMenuItemInfoA(menu, 3, TRUE, &submenu));
    CHECK(GetSubMenu(menu, 3) == nullptr);
    CHECK_EQ(GetMenuState(menu, 3, MF_BYPOSITION), 0);

    // Types: MIIM_FTYPE cannot name a bitmap; a string item whose text
    // goes is a separator.
    MENUITEMINFOA type = Record(MIIM_FTYPE);
    type.fType = MFT_BITMAP;
    SetLastError(0);
    CHECK(!SetMenuItemInfoA(menu, 9, FALSE, &type));
    CHECK_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    MENUITEMINFOA text = Record(MIIM_STRING);
    text.dwTypeData = nullptr;
    CHECK(SetMenuItemInfoA(menu, 9, FALSE, &text));
    CHECK_EQ(GetMenuState(menu, 9, MF_BYCOMMAND), MFT_SEPARATOR);
    MENUITEMINFOA typed = Record(MIIM_TYPE);
    typed.fType = MFT_STRING;
    typed.dwTypeData = const_cast<LPSTR>("Back");
    CHECK(SetMenuItemInfoA(menu, 9, FALSE, &typed));
    CHECK_EQ(GetMenuState(menu, 9, MF_BYCOMMAND), 0);
    CHECK(TextOf(menu, 9, MF_BYCOMMAND) == "Back");

    // Pictures are handles the item names, given back as given.
    MENUITEMINFOA pictures = Record(MIIM_BITMAP | MIIM_CHECKMARKS);
    pictures.hbmpItem = reinterpret_cast<HBITMAP>(0x99);
    pictures.hbmpChecked = reinterpret_cast<HBITMAP>(0x11);
    pictures.hbmpUnchecked = reinterpret_cast<HBITMAP>(0x22);
    CHECK(SetMenuItemInfoA(menu, 9, FALSE, &pictures));
    MENUITEMINFOA read = Record(MIIM_BITMAP | MIIM_CHECKMARKS | MIIM_FTYPE);
    CHECK(GetMenuItemInfoA(menu, 9, FALSE, &read));
    CHECK(read.hbmpItem == pictures.hbmpItem);
    CHECK(read.hbmpChecked == pictures.hbmpChecked);
    CHECK(read.hbmpUnchecked == pictures.hbmpUnchecked);
    CHECK_EQ(read.fType, MFT_STRING);
    CHECK(AppendMenuA(menu, MF_BITMAP, 11, reinterpret_cast<LPCSTR>(0x5678)));
    MENUITEMINFOA bitmap = Record(MIIM_TYPE);
    CHECK(GetMenuItemInfoA(menu, 11, FALSE, &bitmap));
    CHECK_EQ(bitmap.fType, MFT_BITMAP);
    CHECK(bitmap.dwTypeData == reinterpret_cast<LPSTR>(0x5678));
    CHECK(!SetMenuItemInfoA(menu, 99, FALSE, &bitmap));
    for (HMENU gone : {menu, sub, other})
        CHECK(DestroyMenu(gone));
}

void BadHandlesFail() {
    std::printf("  bad handles\n");
    HMENU stale = CreatePopupMenu();
    DestroyMenu(stale);
    HBRUSH brush = CreateSolidBrush(0);
    HMENU live = CreatePopupMenu();
    AppendMenuA(live, MF_STRING, 1, "live");
    for (HMENU bad : {stale, HMENU(nullptr), reinterpret_cast<HMENU>(brush)}) {
        MENUITEMINFOA info = Record(MIIM_ID);
        char buffer[4] = "abc";
        CHECK(!IsMenu(bad));
        CHECK(!DestroyMenu(bad));
        CHECK_EQ(GetMenuItemCount(bad), -1);
        CHECK_EQ(GetMenuItemID(bad, 0), UINT(-1));
        CHECK(GetSubMenu(bad, 0) == nullptr);
        CHECK(!AppendMenuA(bad, MF_STRING, 1, "x"));
        CHECK(!InsertMenuA(bad, 0, MF_BYPOSITION, 1, "x"));
        CHECK(!ModifyMenuA(bad, 0, MF_BYPOSITION, 1, "x"));
        CHECK(!DeleteMenu(bad, 0, MF_BYPOSITION));
        CHECK(!RemoveMenu(bad, 0, MF_BYPOSITION));
        CHECK_EQ(CheckMenuItem(bad, 0, MF_BYPOSITION), DWORD(-1));
        CHECK(!CheckMenuRadioItem(bad, 0, 1, 0, MF_BYPOSITION));
        CHECK_EQ(EnableMenuItem(bad, 0, MF_BYPOSITION), -1);
        CHECK(!HiliteMenuItem(nullptr, bad, 0, MF_BYPOSITION));
        CHECK_EQ(GetMenuState(bad, 0, MF_BYPOSITION), UINT(-1));
        CHECK_EQ(GetMenuStringA(bad, 0, buffer, sizeof buffer, MF_BYPOSITION), 0);
        CHECK(!GetMenuItemInfoA(bad, 0, TRUE, &info));
        CHECK(!SetMenuItemInfoA(bad, 0, TRUE, &info));
        CHECK(!InsertMenuItemA(bad, 0, TRUE, &info));
        if (bad) { // a NULL sub-menu merely means none
            info.fMask = MIIM_SUBMENU;
            info.hSubMenu = bad;
            CHECK(!SetMenuItemInfoA(live, 0, TRUE, &info));
            CHECK(!InsertMenuItemA(live, 0, TRUE, &info));
        }
    }
    CHECK_EQ(GetMenuItemCount(live), 1);
    CHECK(GetSubMenu(live, 0) == nullptr);
    DestroyMenu(live);
    DeleteObject(brush);
}

void BadInputBehaves() {
    std::printf("  bad input\n");
    HMENU menu = CreatePopupMenu();
    int appended = 0;
    for (UINT i = 0; i < 10000; ++i)
        appended += AppendMenuA(menu, MF_STRING, i + 1, "item");
    CHECK_EQ(appended, 10000);
    CHECK_EQ(GetMenuItemCount(menu), 10000);
    CHECK_EQ(GetMenuItemID(menu, 9999), 10000);
    CHECK(InsertMenuA(menu, 1000000, MF_BYPOSITION | MF_STRING, 77, "far"));
    CHECK_EQ(GetMenuItemID(menu, 10000), 77);
    CHECK_EQ(GetMenuState(menu, 9000, MF_BYCOMMAND), 0);
    CHECK(DestroyMenu(menu));

    // Texts are kept as given: 64 KiB, and '&' alone.
    std::string big(65536, 'a');
    menu = CreatePopupMenu();
    CHECK(AppendMenuA(menu, MF_STRING, 1, big.c_str()));
    CHECK(AppendMenuA(menu, MF_STRING, 2, "&&&"));
    CHECK(AppendMenuA(menu, MF_STRING, 3, "&"));
    CHECK(AppendMenuA(menu, MF_STRING, 4, ""));
    CHECK_EQ(GetMenuStringA(menu, 1, nullptr, 0, MF_BYCOMMAND), 65536);
    std::vector<char> copy(70000, 'X');
    CHECK_EQ(GetMenuStringA(menu, 1, copy.data(), int(copy.size()), MF_BYCOMMAND), 65536);
    CHECK(std::string(copy.data()) == big);
    MENUITEMINFOA info = Record(MIIM_STRING);
    CHECK(GetMenuItemInfoA(menu, 1, FALSE, &info));
    CHECK_EQ(info.cch, 65536);
    CHECK(TextOf(menu, 2, MF_BYCOMMAND) == "&&&");
    CHECK(TextOf(menu, 3, MF_BYCOMMAND) == "&");
    CHECK_EQ(GetMenuState(menu, 4, MF_BYCOMMAND), MF_STRING);
    CHECK(DestroyMenu(menu));

    // A sub-menu shared by two items: deleting one item destroys it, and
    // the other then names a menu that is gone.
    HMENU parent = CreatePopupMenu(), shared = CreatePopupMenu();
    CHECK(AppendMenuA(parent, MF_POPUP, AsId(shared), "one"));
    CHECK(AppendMenuA(parent, MF_POPUP, AsId(shared), "two"));
    CHECK(DeleteMenu(parent, 0, MF_BYPOSITION));
    CHECK(!IsMenu(shared));
    CHECK_EQ(GetMenuState(parent, 0, MF_BYPOSITION), UINT(-1));
    CHECK(DestroyMenu(parent));
    parent = CreatePopupMenu();
    shared = CreatePopupMenu();
    AppendMenuA(parent, MF_POPUP, AsId(shared), "one");
    AppendMenuA(parent, MF_POPUP, AsId(shared), "two");
    CHECK(DestroyMenu(parent));
    CHECK(!IsMenu(shared));
}

// Writes a template of 16-bit words.
struct Template {
    std::vector<WORD> words{0, 0};
    Template& Item(WORD option, WORD id, const wchar_t* text) {
        words.push_back(option);
        if (!(option & MF_POPUP)) words.push_back(id);
        for (const wchar_t* c = text; *c; ++c)
            words.push_back(WORD(*c));
        words.push_back(0);
        return *this;
    }
    HMENU Load() const { return LoadMenuIndirectA(words.data()); }
};

void TemplatesLoad() {
    std::printf("  LoadMenuIndirectA\n");
    // &File: Open (greyed), a separator, Recent: One; then Help (checked).
    Template t;
    t.Item(MF_POPUP, 0, L"&File")
        .Item(MF_GRAYED, 10, L"&Open \u00e9\u20ac\u4e2d")
        .Item(0, 0, L"")
        .Item(MF_POPUP | MF_END, 0, L"Recent")
        .Item(MF_END, 21, L"One")
        .Item(MF_END | MF_CHECKED, 12, L"&Help");
    HMENU menu = t.Load();
    CHECK(menu != nullptr);
    CHECK_EQ(GetMenuItemCount(menu), 2);
    HMENU file = GetSubMenu(menu, 0);
    CHECK_EQ(GetMenuItemCount(file), 3);
    CHECK_EQ(GetMenuState(menu, 0, MF_BYPOSITION), (3 << 8) | MF_POPUP);
    CHECK_EQ(GetMenuState(menu, 12, MF_BYCOMMAND), MF_CHECKED);
    CHECK_EQ(GetMenuState(file, 0, MF_BYPOSITION), MF_GRAYED);
    CHECK_EQ(GetMenuState(file, 1, MF_BYPOSITION), MF_SEPARATOR | MF_GRAYED | MF_DISABLED);
    CHECK_EQ(GetMenuState(menu, 21, MF_BYCOMMAND), 0);
    // UTF-16 becomes Windows-1252; what it cannot hold becomes '?'.
    CHECK(TextOf(file, 10, MF_BYCOMMAND) == "&Open \xe9\x80?");
    CHECK(TextOf(menu, 0, MF_BYPOSITION) == "&File");
    CHECK(TextOf(menu, 21, MF_BYCOMMAND) == "One");
    CHECK(DestroyMenu(menu));
    CHECK(!IsMenu(file));

    // The header's offset says where the items begin.
    Template offset;
    offset.words = {0, 2, 0xDEAD};
    offset.Item(MF_END, 7, L"y");
    menu = offset.Load();
    CHECK_EQ(GetMenuItemCount(menu), 1);
    CHECK_EQ(GetMenuItemID(menu, 0), 7);
    DestroyMenu(menu);
    // Only the standard template's version.
    Template other;
    other.words = {2, 0};
    other.Item(MF_END, 7, L"y");
    CHECK(other.Load() == nullptr);
}

} // namespace

int main() {
    ItemsReadBack();
    IdentifiersKeepTheirBits();
    InsertingFindsItsPlace();
    ModifyingReplacesTheItem();
    DeleteDestroysRemoveKeeps();
    CheckAndEnableReturnThePreviousState();
    RadioGroups();
    ItemInfoRecords();
    ItemInfoInsertsAndChanges();
    BadHandlesFail();
    BadInputBehaves();
    TemplatesLoad();
    return conformance::Report("menu_structure");
}
