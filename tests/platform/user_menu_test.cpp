// Menus as structures: handles, items, sub-menus and their destruction,
// finding items, and the texts' mnemonics and accelerators.
#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include "user/menu_state.h"

namespace {

size_t LiveMenus() {
    return qv::testing::CountLiveObjects().menus;
}

// File (Open, a separator, a sub-menu Recent with its own items), Edit.
struct SampleMenu {
    HMENU bar = CreateMenu(), file = CreatePopupMenu(), recent = CreatePopupMenu(),
          edit = CreatePopupMenu();
    SampleMenu() {
        AppendMenuA(recent, MF_STRING, 21, "&One");
        AppendMenuA(recent, MF_STRING, 22, "&Two");
        AppendMenuA(file, MF_STRING, 10, "&Open...\tCtrl+O");
        AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "&Recent");
        AppendMenuA(edit, MF_STRING | MF_GRAYED, 30, "&Undo");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
    }
};

TEST(MenuTest, ItemsAndSubMenusReadBackAndGoWithTheirParent) {
    size_t before = LiveMenus();
    SampleMenu m;
    EXPECT_EQ(LiveMenus(), before + 4);
    EXPECT_EQ(GetMenuItemCount(m.bar), 2);
    EXPECT_EQ(GetSubMenu(m.bar, 0), m.file);
    EXPECT_EQ(GetMenuItemID(m.bar, 0), UINT(-1)); // an item with a sub-menu has no command
    EXPECT_EQ(GetMenuItemID(m.file, 0), 10u);
    EXPECT_EQ(GetMenuItemID(m.file, 1), 0u); // the separator
    EXPECT_EQ(GetMenuItemID(m.file, 3), UINT(-1));
    EXPECT_EQ(GetSubMenu(m.file, 0), nullptr);
    EXPECT_EQ(GetMenuItemCount(m.recent), 2);

    EXPECT_TRUE(DestroyMenu(m.bar));
    EXPECT_EQ(LiveMenus(), before);
    for (HMENU h : {m.bar, m.file, m.recent, m.edit})
        EXPECT_FALSE(IsMenu(h));
}

TEST(MenuTest, StaleNullAndForeignHandlesFail) {
    HMENU stale = CreatePopupMenu();
    DestroyMenu(stale);
    HBRUSH brush = CreateSolidBrush(0);
    for (HMENU h : {stale, HMENU(nullptr), reinterpret_cast<HMENU>(brush)}) {
        SetLastError(0);
        EXPECT_FALSE(DestroyMenu(h));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_MENU_HANDLE));
        EXPECT_FALSE(AppendMenuA(h, MF_STRING, 1, "x"));
        EXPECT_EQ(GetMenuItemCount(h), -1);
        EXPECT_EQ(GetMenuItemID(h, 0), UINT(-1));
        EXPECT_EQ(GetSubMenu(h, 0), nullptr);
    }
    DeleteObject(brush);
    // A sub-menu handle that is not a menu, and a menu below itself.
    HMENU a = CreatePopupMenu(), b = CreatePopupMenu();
    EXPECT_FALSE(AppendMenuA(a, MF_POPUP, reinterpret_cast<UINT_PTR>(stale), "x"));
    EXPECT_TRUE(AppendMenuA(a, MF_POPUP, reinterpret_cast<UINT_PTR>(b), "b"));
    EXPECT_FALSE(AppendMenuA(b, MF_POPUP, reinterpret_cast<UINT_PTR>(a), "a"));
    EXPECT_FALSE(AppendMenuA(a, MF_POPUP, reinterpret_cast<UINT_PTR>(a), "a"));
    EXPECT_EQ(GetMenuItemCount(b), 0);
    DestroyMenu(a);
    EXPECT_FALSE(IsMenu(b));
}

TEST(MenuTest, ACommandIsFoundDepthFirst) {
    SampleMenu m;
    qv::user::Menu* holder = nullptr;
    int position = -1;
    qv::user::MenuItem* item = qv::user::FindMenuItem(m.bar, 22, MF_BYCOMMAND, &holder, &position);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(holder->self, m.recent);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(qv::user::FindMenuItem(m.bar, 99, MF_BYCOMMAND), nullptr);
    EXPECT_EQ(qv::user::FindMenuItem(m.bar, 2, MF_BYPOSITION), nullptr);
    DestroyMenu(m.bar);
}

TEST(MenuTest, LabelsSplitIntoTextMnemonicAndAccelerator) {
    struct Case {
        const char* raw;
        const char* text;
        int mnemonic;
        const char* accelerator;
    } cases[] = {
        {"&Open...\tCtrl+O", "Open...", 0, "Ctrl+O"},
        {"Save &As", "Save As", 5, ""},
        {"Fish && &Chips", "Fish & Chips", 7, ""},
        {"&&&&", "&&", -1, ""},
        {"&", "", -1, ""},
        {"Trailing&", "Trailing", -1, ""},
        {"&a&b", "ab", 0, ""},
        {"\tF1", "", -1, "F1"},
    };
    for (const Case& c : cases) {
        qv::user::MenuLabel label = qv::user::SplitMenuLabel(c.raw);
        EXPECT_EQ(label.text, c.text) << c.raw;
        EXPECT_EQ(label.mnemonic, c.mnemonic) << c.raw;
        EXPECT_EQ(label.accelerator, c.accelerator) << c.raw;
    }
    SampleMenu m;
    const qv::user::Menu* file = qv::user::LookupMenu(m.file);
    EXPECT_EQ(qv::user::MenuItemOfMnemonic(*file, 'r'), 2);
    EXPECT_EQ(qv::user::MenuItemOfMnemonic(*file, 'O'), 0);
    EXPECT_EQ(qv::user::MenuItemOfMnemonic(*file, 'x'), -1);
    DestroyMenu(m.bar);
}

} // namespace
