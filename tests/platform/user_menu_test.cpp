// Menus as structures: handles, items, sub-menus and their destruction,
// finding items, the texts' mnemonics and accelerators, and what the
// conformance program cannot hold against the Wine release (error codes,
// refused changes, copies cut short, templates, large and shared menus).
#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "user/menu_state.h"

namespace {

// Counts only the menu objects that are alive; tests compare it before and after to show that each
// DestroyMenu freed every menu below it.
size_t LiveMenus() {
    return qv::testing::CountLiveObjects().menus;
}

// File (Open, a separator, a sub-menu Recent with its own items), Edit.
struct SampleMenu {
    // The four menus are created in declaration order before the constructor body runs. Nothing
    // here destroys them, so each test that builds one ends with DestroyMenu(m.bar), which also
    // frees file, recent and edit.
    HMENU bar = CreateMenu(), file = CreatePopupMenu(), recent = CreatePopupMenu(),
          edit = CreatePopupMenu();
    // Each sub-menu is filled before it is appended to its parent. The append order fixes the
    // positions later tests rely on: in file, Open is 0, the separator is 1 and Recent is 2.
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

// DestroyMenu on the bar alone must reach every sub-menu, including recent, which hangs two levels
// down.
TEST(MenuTest, ItemsAndSubMenusReadBackAndGoWithTheirParent) {
    size_t before = LiveMenus();
    SampleMenu m;
    EXPECT_EQ(LiveMenus(), before + 4);
    EXPECT_EQ(GetMenuItemCount(m.bar), 2);
    EXPECT_EQ(GetSubMenu(m.bar, 0), m.file);
    EXPECT_EQ(GetMenuItemID(m.bar, 0), UINT(-1)); // an item with a sub-menu has no command
    EXPECT_EQ(GetMenuItemID(m.file, 0), 10u);
    // A separator's command is 0, unlike the -1 that GetMenuItemID returns for a drop-down item.
    EXPECT_EQ(GetMenuItemID(m.file, 1), 0u); // the separator
    // Position 3 lies past file's three items, so the result is -1, the same as for an item with a
    // sub-menu.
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
    // There are three kinds of bad handle: a destroyed menu, null, and a handle of another kind (a
    // brush). Each call reports failure in its own form: FALSE, -1, UINT(-1) or null.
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
    // A destroyed menu is refused as a sub-menu.
    EXPECT_FALSE(AppendMenuA(a, MF_POPUP, reinterpret_cast<UINT_PTR>(stale), "x"));
    EXPECT_TRUE(AppendMenuA(a, MF_POPUP, reinterpret_cast<UINT_PTR>(b), "b"));
    // b is already under a, so putting a under b would close a loop. The next line tries a
    // directly under itself.
    EXPECT_FALSE(AppendMenuA(b, MF_POPUP, reinterpret_cast<UINT_PTR>(a), "a"));
    EXPECT_FALSE(AppendMenuA(a, MF_POPUP, reinterpret_cast<UINT_PTR>(a), "a"));
    EXPECT_EQ(GetMenuItemCount(b), 0);
    DestroyMenu(a);
    // b went under a through the accepted append, so destroying a frees b too.
    EXPECT_FALSE(IsMenu(b));
}

TEST(MenuTest, ACommandIsFoundDepthFirst) {
    SampleMenu m;
    qv::user::Menu* holder = nullptr;
    int position = -1;
    // The search by command descends through sub-menus. 22 sits at position 1 of recent, reached
    // by bar, then file, then recent. holder and position are filled with that menu and index.
    qv::user::MenuItem* item = qv::user::FindMenuItem(m.bar, 22, MF_BYCOMMAND, &holder, &position);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(holder->self, m.recent);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(qv::user::FindMenuItem(m.bar, 99, MF_BYCOMMAND), nullptr);
    // By position, only the bar's own items count, and it has two, so position 2 finds nothing.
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
    // 'r' matches "&Recent" and 'O' matches "&Open", so the letter's case need not match the
    // label. The separator at position 1 has no text and cannot match.
    EXPECT_EQ(qv::user::MenuItemOfMnemonic(*file, 'r'), 2);
    EXPECT_EQ(qv::user::MenuItemOfMnemonic(*file, 'O'), 0);
    EXPECT_EQ(qv::user::MenuItemOfMnemonic(*file, 'x'), -1);
    DestroyMenu(m.bar);
}

// Every test of the calls below leaves as many menus alive as it found.
class MenuCallsTest : public ::testing::Test {
  protected:
    // The count is taken before the test body runs. TearDown then fails the test if any menu the
    // body created is still alive.
    void SetUp() override { live_before_ = LiveMenus(); }
    void TearDown() override { EXPECT_EQ(LiveMenus(), live_before_); }

  private:
    size_t live_before_ = 0;
};

// Returns a record with cbSize set and only the given mask. Every other field is zero, so the
// calls read or write only the masked parts.
MENUITEMINFOA Record(UINT mask) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = mask;
    return info;
}

// With MF_POPUP, the menu functions take the sub-menu handle in the command-id argument.
UINT_PTR AsId(HMENU menu) {
    return reinterpret_cast<UINT_PTR>(menu);
}

TEST_F(MenuCallsTest, BadHandlesAndMissingItemsSayWhy) {
    HMENU stale = CreatePopupMenu();
    DestroyMenu(stale);
    HBRUSH brush = CreateSolidBrush(0);
    HMENU live = CreatePopupMenu();
    AppendMenuA(live, MF_STRING, 1, "live");
    // Each call names command 5, which `live` does not have.
    using Call = bool (*)(HMENU menu);
    struct Case {
        const char* name;
        Call failed;
        bool needs_the_item; // InsertMenuA appends when the command is missing
    } cases[] = {
        {"InsertMenuA", [](HMENU m) { return !InsertMenuA(m, 5, MF_BYCOMMAND, 1, "x"); }, false},
        {"ModifyMenuA", [](HMENU m) { return !ModifyMenuA(m, 5, MF_BYCOMMAND, 1, "x"); }, true},
        {"DeleteMenu", [](HMENU m) { return !DeleteMenu(m, 5, MF_BYCOMMAND); }, true},
        {"RemoveMenu", [](HMENU m) { return !RemoveMenu(m, 5, MF_BYCOMMAND); }, true},
        {"CheckMenuItem", [](HMENU m) { return CheckMenuItem(m, 5, 0) == DWORD(-1); }, true},
        {"EnableMenuItem", [](HMENU m) { return EnableMenuItem(m, 5, 0) == -1; }, true},
        {"HiliteMenuItem", [](HMENU m) { return !HiliteMenuItem(nullptr, m, 5, 0); }, true},
        {"GetMenuState", [](HMENU m) { return GetMenuState(m, 5, 0) == UINT(-1); }, true},
        {"GetMenuStringA",
         [](HMENU m) {
             char text[8];
             return GetMenuStringA(m, 5, text, sizeof text, 0) == 0;
         },
         true},
        {"GetMenuItemInfoA",
         [](HMENU m) {
             MENUITEMINFOA info = Record(MIIM_ID);
             return !GetMenuItemInfoA(m, 5, FALSE, &info);
         },
         true},
        {"SetMenuItemInfoA",
         [](HMENU m) {
             MENUITEMINFOA info = Record(MIIM_ID);
             return !SetMenuItemInfoA(m, 5, FALSE, &info);
         },
         true},
        {"InsertMenuItemA",
         [](HMENU m) {
             MENUITEMINFOA info = Record(MIIM_ID);
             return !InsertMenuItemA(m, 5, FALSE, &info);
         },
         false},
        {"CheckMenuRadioItem", [](HMENU m) { return !CheckMenuRadioItem(m, 5, 5, 5, 0); }, false},
    };
    for (const Case& c : cases) {
        for (HMENU bad : {stale, HMENU(nullptr), reinterpret_cast<HMENU>(brush)}) {
            SetLastError(0);
            EXPECT_TRUE(c.failed(bad)) << c.name;
            EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_MENU_HANDLE)) << c.name;
        }
        if (!c.needs_the_item) continue;
        SetLastError(0);
        EXPECT_TRUE(c.failed(live)) << c.name;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_MENU_ITEM_NOT_FOUND)) << c.name;
    }
    // A record that is not there is refused, not read.
    SetLastError(0);
    EXPECT_FALSE(GetMenuItemInfoA(live, 0, TRUE, nullptr));
    // The last error is checked only after GetMenuItemInfoA. The next two calls are checked by
    // their result, and by the item count staying 1 afterwards.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(SetMenuItemInfoA(live, 0, TRUE, nullptr));
    EXPECT_FALSE(InsertMenuItemA(live, 0, TRUE, nullptr));
    EXPECT_EQ(GetMenuItemCount(live), 1);
    DestroyMenu(live);
    DeleteObject(brush);
}

// The buffer starts empty, so a failed lookup yields "". 64 bytes hold every label these tests
// use.
std::string TextOf(HMENU menu, UINT item, UINT flags = MF_BYCOMMAND) {
    char buffer[64] = "";
    GetMenuStringA(menu, item, buffer, sizeof buffer, flags);
    return buffer;
}

TEST_F(MenuCallsTest, ModifyMenuDestroysTheSubMenuItReplaces) {
    struct Case {
        const char* what;
        UINT flags;
        bool new_submenu, same_submenu, old_survives;
    } cases[] = {
        {"a string", MF_STRING, false, false, false},
        {"another drop-down", MF_POPUP, true, false, false},
        {"the same drop-down", MF_POPUP, false, true, true},
    };
    for (const Case& c : cases) {
        HMENU menu = CreatePopupMenu(), old = CreatePopupMenu(), fresh = CreatePopupMenu();
        AppendMenuA(menu, MF_POPUP, AsId(old), "old");
        MENUITEMINFOA data = Record(MIIM_DATA);
        data.dwItemData = 42;
        SetMenuItemInfoA(menu, 0, TRUE, &data);
        // The three cases: a plain string with command 7, a new drop-down `fresh`, or `old`
        // itself. Only the last keeps `old` alive.
        UINT_PTR id = c.new_submenu ? AsId(fresh) : c.same_submenu ? AsId(old) : 7;
        EXPECT_TRUE(ModifyMenuA(menu, 0, MF_BYPOSITION | c.flags, id, "new")) << c.what;
        EXPECT_EQ(IsMenu(old), BOOL(c.old_survives)) << c.what;
        EXPECT_EQ(TextOf(menu, 0, MF_BYPOSITION), "new") << c.what;
        // What the MF_* form cannot say stays.
        data.dwItemData = 0;
        GetMenuItemInfoA(menu, 0, TRUE, &data);
        EXPECT_EQ(data.dwItemData, 42u) << c.what;
        // One of these handles may already be gone: `old` in the first two cases, and `fresh` once
        // it belongs to menu. DestroyMenu on such a handle just fails, so the fixture's count
        // still balances.
        DestroyMenu(menu);
        DestroyMenu(fresh);
        DestroyMenu(old);
    }
    // Owner-drawn: the pointer is the item's data.
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "one");
    // With no MF_BYPOSITION the item is found by command 1 and given command 2, which is why the
    // read-back below asks for command 2.
    ModifyMenuA(menu, 1, MF_OWNERDRAW, 2, reinterpret_cast<LPCSTR>(0x77));
    MENUITEMINFOA data = Record(MIIM_DATA | MIIM_FTYPE);
    GetMenuItemInfoA(menu, 2, FALSE, &data);
    EXPECT_EQ(data.dwItemData, 0x77u);
    EXPECT_EQ(data.fType, UINT(MFT_OWNERDRAW));
    DestroyMenu(menu);
}

TEST_F(MenuCallsTest, RefusedChangesLeaveTheMenuAsItWas) {
    HMENU menu = CreatePopupMenu(), old = CreatePopupMenu(), inner = CreatePopupMenu();
    AppendMenuA(old, MF_POPUP, AsId(inner), "inner");
    AppendMenuA(menu, MF_POPUP, AsId(old), "old");
    HMENU stale = CreatePopupMenu();
    DestroyMenu(stale);
    // Each refused change is checked against the same four facts: one item, sub-menu `old`, text
    // "old", and `inner` alive.
    auto unchanged = [&](const char* what) {
        EXPECT_EQ(GetMenuItemCount(menu), 1) << what;
        EXPECT_EQ(GetSubMenu(menu, 0), old) << what;
        EXPECT_EQ(TextOf(menu, 0, MF_BYPOSITION), "old") << what;
        EXPECT_TRUE(IsMenu(inner)) << what;
    };
    // Replacing `old` by a menu inside it would destroy the new sub-menu
    // with the old one.
    SetLastError(0);
    EXPECT_FALSE(ModifyMenuA(menu, 0, MF_BYPOSITION | MF_POPUP, AsId(inner), "inner"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    unchanged("ModifyMenuA, a menu inside the old one");
    // A menu below itself, by every way of putting a sub-menu in.
    SetLastError(0);
    // `menu` holds `old`, which holds `inner`. Putting `menu` under `old` or under `inner`, or
    // under its own item 0, would each close a loop.
    EXPECT_FALSE(ModifyMenuA(old, 0, MF_BYPOSITION | MF_POPUP, AsId(menu), "loop"));
    EXPECT_FALSE(InsertMenuA(inner, 0, MF_BYPOSITION | MF_POPUP, AsId(menu), "loop"));
    MENUITEMINFOA loop = Record(MIIM_SUBMENU | MIIM_STRING);
    loop.hSubMenu = menu;
    loop.dwTypeData = const_cast<LPSTR>("loop");
    EXPECT_FALSE(InsertMenuItemA(inner, 0, TRUE, &loop));
    EXPECT_FALSE(SetMenuItemInfoA(menu, 0, TRUE, &loop));
    // Only the last call's error is checked here; the earlier three are checked by their results.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(GetMenuItemCount(inner), 0);
    unchanged("a loop");
    // A record with one bad part changes none of the others.
    MENUITEMINFOA bad = Record(MIIM_SUBMENU | MIIM_STRING | MIIM_ID);
    bad.hSubMenu = stale;
    bad.dwTypeData = const_cast<LPSTR>("bad");
    bad.wID = 9;
    EXPECT_FALSE(SetMenuItemInfoA(menu, 0, TRUE, &bad));
    bad = Record(MIIM_FTYPE | MIIM_STRING);
    bad.fType = MFT_BITMAP;
    bad.dwTypeData = const_cast<LPSTR>("bad");
    EXPECT_FALSE(SetMenuItemInfoA(menu, 0, TRUE, &bad));
    EXPECT_FALSE(InsertMenuItemA(menu, 0, TRUE, &bad));
    unchanged("a bad record");
    // Destroying menu frees old and inner as well. stale was freed at the start.
    DestroyMenu(menu);
}

TEST_F(MenuCallsTest, CopiesCutShortEndWithZero) {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "abcdef");
    struct Case {
        int size;
        int result;
        const char* buffer;
    } cases[] = {{1, 0, ""}, {3, 2, "ab"}, {7, 6, "abcdef"}, {0, 6, "XXXXXXX"}, {-1, 6, "XXXXXXX"}};
    for (const Case& c : cases) {
        char buffer[8] = "XXXXXXX";
        EXPECT_EQ(GetMenuStringA(menu, 1, buffer, c.size, MF_BYCOMMAND), c.result) << c.size;
        EXPECT_STREQ(buffer, c.buffer) << c.size;
    }
    char buffer[8] = "XXXXXXX";
    MENUITEMINFOA info = Record(MIIM_STRING);
    info.dwTypeData = buffer;
    // cch counts the zero too: 4 gives "abc", and on return cch holds the 3 characters copied.
    info.cch = 4;
    EXPECT_TRUE(GetMenuItemInfoA(menu, 1, FALSE, &info));
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(info.cch, 3u);
    DestroyMenu(menu);
}

TEST_F(MenuCallsTest, HiliteMenuItemSetsAndClearsTheHighlight) {
    SampleMenu m;
    EXPECT_TRUE(HiliteMenuItem(nullptr, m.bar, 1, MF_BYPOSITION | MF_HILITE));
    // The low byte holds the flags. The high byte holds a drop-down's item count, which here is 1
    // for Edit.
    EXPECT_EQ(GetMenuState(m.bar, 1, MF_BYPOSITION) & 0xFF, UINT(MF_POPUP | MF_HILITE));
    // By command, the search goes down into recent, so command 21 is found from the bar.
    EXPECT_TRUE(HiliteMenuItem(nullptr, m.bar, 21, MF_BYCOMMAND | MF_HILITE));
    EXPECT_EQ(GetMenuState(m.bar, 21, MF_BYCOMMAND), UINT(MF_HILITE));
    EXPECT_TRUE(HiliteMenuItem(nullptr, m.bar, 1, MF_BYPOSITION | MF_UNHILITE));
    EXPECT_EQ(GetMenuState(m.bar, 1, MF_BYPOSITION) & 0xFF, UINT(MF_POPUP));
    DestroyMenu(m.bar);
}

// A template of 16-bit words; `at` puts it at an odd address.
struct Template {
    std::vector<WORD> words{0, 0};
    // A drop-down item has no id word. The text is stored as 16-bit characters ending in a zero
    // word. Returning *this lets calls chain.
    Template& Item(WORD option, WORD id, std::u16string_view text) {
        words.push_back(option);
        if (!(option & MF_POPUP)) words.push_back(id);
        words.insert(words.end(), text.begin(), text.end());
        words.push_back(0);
        return *this;
    }
    // `misalign` zero bytes go in front of the copy, so with 1 the template starts at an odd
    // address. `bytes` stays a member so that pointers into it, such as owner-drawn data, remain
    // valid. Loading again reassigns it.
    HMENU Load(size_t misalign = 0) {
        bytes.assign(misalign, 0);
        const auto* raw = reinterpret_cast<const unsigned char*>(words.data());
        bytes.insert(bytes.end(), raw, raw + words.size() * sizeof(WORD));
        return LoadMenuIndirectA(bytes.data() + misalign);
    }
    std::vector<unsigned char> bytes;
};

// `depth` drop-downs, each inside the one before, the last holding one item.
Template Nested(int depth) {
    Template t;
    for (int i = 0; i < depth; ++i)
        t.Item(MF_POPUP | MF_END, 0, u"sub");
    t.Item(MF_END, 1, u"leaf");
    return t;
}

TEST_F(MenuCallsTest, TemplatesLoadOrFailCleanly) {
    // An odd address, an owner-drawn item (its data is where its text lies
    // in the template) and characters outside Windows-1252.
    Template t;
    t.Item(MF_OWNERDRAW, 1, u"drawn").Item(MF_END, 2, u"😀 é");
    HMENU menu = t.Load(1);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(qv::user::LookupMenu(menu)->popup);
    MENUITEMINFOA info = Record(MIIM_DATA | MIIM_FTYPE);
    GetMenuItemInfoA(menu, 1, FALSE, &info);
    EXPECT_EQ(info.fType, UINT(MFT_OWNERDRAW));
    // The data points at the item's text: 1 byte of misalignment, plus 4 words (two header words,
    // the option word and the id) before the text starts.
    EXPECT_EQ(info.dwItemData, reinterpret_cast<ULONG_PTR>(t.bytes.data() + 1 + 4 * sizeof(WORD)));
    EXPECT_EQ(TextOf(menu, 2), "?? \xe9");
    DestroyMenu(menu);

    // 64 levels load, and command 1 is still found by searching through all of them. Nested(65)
    // below is refused.
    HMENU deep = Nested(64).Load();
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(GetMenuState(deep, 1, MF_BYCOMMAND), 0u);
    DestroyMenu(deep);

    struct Refused {
        const char* what;
        Template t;
    } refused[] = {{"version 1", {}}, {"too deep", Nested(65)}};
    // The version word is set to 1, and an item is added so the template has content, leaving the
    // version as the only fault.
    refused[0].t.words[0] = 1;
    refused[0].t.Item(MF_END, 1, u"x");
    for (Refused& r : refused) {
        SetLastError(0);
        EXPECT_EQ(r.t.Load(), nullptr) << r.what;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_DATA)) << r.what;
    }
    SetLastError(0);
    EXPECT_EQ(LoadMenuIndirectA(nullptr), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST_F(MenuCallsTest, LargeMenusAndSharedSubMenus) {
    HMENU menu = CreatePopupMenu(), sub = CreatePopupMenu();
    // Odd commands go to menu and even ones to sub, 5000 each. sub then becomes menu's item at
    // position 5000.
    for (UINT i = 1; i <= 10000; ++i)
        ASSERT_TRUE(AppendMenuA(i % 2 ? menu : sub, MF_STRING, i, "item"));
    AppendMenuA(menu, MF_POPUP, AsId(sub), "sub");
    // A group of every command: it stays in the menu of the first one.
    EXPECT_TRUE(CheckMenuRadioItem(menu, 1, 10000, 5001, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(menu, 5001, MF_BYCOMMAND), UINT(MFT_RADIOCHECK | MF_CHECKED));
    // CheckMenuItem returns the item's state before the change.
    EXPECT_TRUE(CheckMenuItem(menu, 5002, MF_CHECKED) == MF_UNCHECKED);
    // Checking 3 clears 5001's check but leaves its radio type. 5002, in sub, keeps the check set
    // above.
    EXPECT_TRUE(CheckMenuRadioItem(menu, 1, 10000, 3, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(menu, 5001, MF_BYCOMMAND), UINT(MFT_RADIOCHECK));
    EXPECT_EQ(GetMenuState(menu, 5002, MF_BYCOMMAND), UINT(MF_CHECKED));
    // The state of the drop-down item carries sub's item count, 5000, shifted left by 8, alongside
    // MF_POPUP.
    EXPECT_EQ(GetMenuState(menu, 5000, MF_BYPOSITION), (5000u << 8) | MF_POPUP);
    // Command 4000 is even, so it is found inside sub, leaving 4999 items there.
    EXPECT_TRUE(DeleteMenu(menu, 4000, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(sub), 4999);
    // The same sub-menu under two items of two menus: destroying the one
    // parent takes it, and the other is left with a handle that is stale.
    HMENU other = CreatePopupMenu();
    AppendMenuA(other, MF_POPUP, AsId(sub), "again");
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(sub));
    // Its sub-menu is stale now, so the item's state reads as -1, yet GetSubMenu still hands back
    // the old handle.
    EXPECT_EQ(GetMenuState(other, 0, MF_BYPOSITION), UINT(-1));
    EXPECT_EQ(GetSubMenu(other, 0), sub);
    EXPECT_TRUE(DeleteMenu(other, 0, MF_BYPOSITION));
    EXPECT_TRUE(DestroyMenu(other));
}

} // namespace
