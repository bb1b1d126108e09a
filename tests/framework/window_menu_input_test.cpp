// The framework's menu hooks driven through the host's input path, as a
// user drives them: every right click asks CREATEMOUSEMENU again, and what
// is chosen in its pop-up or in the bar with the keyboard reaches
// GETINPUTCOMMAND as the item's WM_COMMAND; without SHOWMENUBAR a right
// click asks for nothing.
#include <quorvel.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include "command_recorder.h"

using namespace quorvel;

namespace {

constexpr UINT kBarItem = 31, kPopupItem = 32;

int context_requests = 0;

// A context menu at the pointer, made for the request and gone after it.
void TrackContextMenu() {
    ++context_requests;
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, kPopupItem, "&Choose me");
    POINT at{};
    GetCursorPos(&at);
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, HWINDOW, nullptr);
    DestroyMenu(menu);
}

void InstallBar() {
    HMENU drop_down = CreatePopupMenu();
    AppendMenuA(drop_down, MF_STRING, kBarItem, "&Item");
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(drop_down), "&Menu");
    SetMenu(HWINDOW, bar);
}

using command_recorder::command;
using command_recorder::RecordCommand;

void CreateWindowWithHooks(bool show_menu_bar) {
    SHOWMENUBAR = show_menu_bar;
    CREATEMENUBAR = InstallBar;
    CREATEMOUSEMENU = TrackContextMenu;
    GETINPUTCOMMAND = RecordCommand;
    OGLWINDOWSETTING(ARROW, "", GENERIC, "");
    ASSERT_TRUE(CREATEOGLWINDOW("menu input", 800, 600, 32, false));
}

void Type(UINT key) {
    qv::testing::InjectKey(nullptr, key, true);
    qv::testing::InjectKey(nullptr, key, false);
}

void RightClick(int x, int y) {
    qv::testing::InjectMouseMove(HWINDOW, x, y);
    qv::testing::InjectButton(HWINDOW, 3, true, x, y);
    qv::testing::InjectButton(HWINDOW, 3, false, x, y);
}

// The frame loop's pump, one message at a time, until the queue is empty
// (a menu's modal loop runs inside it).
void Pump() {
    MSG m;
    for (int i = 0; i < 200 && PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE); ++i)
        SETGLMSG();
}

TEST(MenuHooksByInput, EveryRightClickAsksForTheContextMenuAndEveryChoiceReachesTheHook) {
    const qv::testing::LiveObjects before = qv::testing::CountLiveObjects();
    CreateWindowWithHooks(true);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // The pop-up opens with nothing selected: Down selects its item.
        RightClick(300, 300);
        Type(VK_DOWN);
        Type(VK_RETURN);
        Pump();
        EXPECT_EQ(context_requests, round);
        EXPECT_EQ(command.calls, round);
        EXPECT_EQ(command.window, HWINDOW);
        EXPECT_EQ(command.message, UINT(WM_COMMAND));
        EXPECT_EQ(command.wparam, WPARAM(kPopupItem));
        EXPECT_EQ(command.lparam, 0);
    }
    // F10 selects the bar's first title, Down opens its drop-down on the
    // first item, Return chooses it.
    Type(VK_F10);
    Type(VK_DOWN);
    Type(VK_RETURN);
    Pump();
    EXPECT_EQ(command.calls, 3);
    EXPECT_EQ(command.wparam, WPARAM(kBarItem));
    EXPECT_EQ(context_requests, 2);
    DELETEOGLWINDOW();
    EXPECT_EQ(qv::testing::CountLiveObjects(), before);
}

TEST(MenuHooksByInput, WithoutShowMenuBarARightClickAsksForNothing) {
    CreateWindowWithHooks(false);
    RightClick(300, 300);
    Type(VK_DOWN);
    Type(VK_RETURN);
    Pump();
    EXPECT_EQ(context_requests, 0);
    EXPECT_EQ(command.calls, 0);
    EXPECT_EQ(GetMenu(HWINDOW), nullptr);
    DELETEOGLWINDOW();
}

} // namespace
