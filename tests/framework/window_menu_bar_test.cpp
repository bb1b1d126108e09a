// The framework's menu hooks with a real menu installed: CREATEMENUBAR runs
// right after the window is made (before the status bar and the context),
// the menu it sets takes its height from the client area, and a menu's
// command reaches GETINPUTCOMMAND through the pump; nothing of it without
// SHOWMENUBAR. Plain Win32 only, so it runs against Windows too.
#include <quorvel.h>

#include <gtest/gtest.h>

#include "command_recorder.h"

using namespace quorvel;

namespace {

constexpr UINT kItem = 4242;

// What the window was like when CREATEMENUBAR ran.
struct AtMenuBar {
    int calls = 0;
    bool window = false, status_bar = false, context = false;
    HMENU menu = nullptr;
} at_menu_bar;

void InstallMenu() {
    ++at_menu_bar.calls;
    at_menu_bar.window = IsWindow(HWINDOW) != 0;
    at_menu_bar.status_bar = GetWindow(HWINDOW, GW_CHILD) != nullptr;
    at_menu_bar.context = wglGetCurrentContext() != nullptr;
    HMENU drop_down = CreatePopupMenu();
    AppendMenuA(drop_down, MF_STRING, kItem, "&Item");
    at_menu_bar.menu = CreateMenu();
    AppendMenuA(at_menu_bar.menu, MF_POPUP, reinterpret_cast<UINT_PTR>(drop_down), "&Menu");
    SetMenu(HWINDOW, at_menu_bar.menu);
}

using command_recorder::command;
using command_recorder::RecordCommand;

void CreateWindowWithHooks(bool show_menu_bar) {
    SHOWMENUBAR = show_menu_bar;
    SHOWSTATUSBAR = true;
    MAXSTATUSITEM = 1;
    STATUSITEM[1] = -1;
    CREATEMENUBAR = InstallMenu;
    GETINPUTCOMMAND = RecordCommand;
    OGLWINDOWSETTING(ARROW, "", GENERIC, "");
    ASSERT_TRUE(CREATEOGLWINDOW("menu hooks", 800, 600, 32, false));
}

// The frame loop's pump, until the queue is empty.
void Pump() {
    MSG m;
    for (int i = 0; i < 100 && PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE); ++i)
        SETGLMSG();
}

TEST(MenuBarHook, RunsRightAfterTheWindowIsMadeAndItsMenuTakesItsHeightFromTheClientArea) {
    CreateWindowWithHooks(true);
    EXPECT_EQ(at_menu_bar.calls, 1);
    EXPECT_TRUE(at_menu_bar.window);
    EXPECT_FALSE(at_menu_bar.status_bar) << "the status bar came first";
    EXPECT_FALSE(at_menu_bar.context) << "the context came first";
    EXPECT_EQ(GetMenu(HWINDOW), at_menu_bar.menu);

    // The outer size is still the one asked for; the client area is what
    // the frame and the menu bar leave of it.
    RECT outer{}, client{};
    GetWindowRect(HWINDOW, &outer);
    GetClientRect(HWINDOW, &client);
    EXPECT_EQ(outer.right - outer.left, 800);
    EXPECT_EQ(outer.bottom - outer.top, 600);
    RECT adjusted = client;
    AdjustWindowRectEx(&adjusted, DWORD(GetWindowLongPtrA(HWINDOW, GWL_STYLE)), TRUE,
                       DWORD(GetWindowLongPtrA(HWINDOW, GWL_EXSTYLE)));
    EXPECT_EQ(adjusted.right - adjusted.left, 800);
    EXPECT_EQ(adjusted.bottom - adjusted.top, 600);
    RECT without = client;
    AdjustWindowRectEx(&without, DWORD(GetWindowLongPtrA(HWINDOW, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongPtrA(HWINDOW, GWL_EXSTYLE)));
    EXPECT_EQ(600 - (without.bottom - without.top), GetSystemMetrics(SM_CYMENU));

    // The status bar, made after the menu, lies along the smaller client
    // area's bottom.
    RECT bar{};
    GetWindowRect(HSTATUS, &bar);
    POINT bottom{0, client.bottom};
    ClientToScreen(HWINDOW, &bottom);
    EXPECT_EQ(bar.bottom, bottom.y);

    // A choice of the menu arrives as WM_COMMAND with its identifier and 0,
    // and the pump hands it over as it came.
    PostMessageA(HWINDOW, WM_COMMAND, MAKEWPARAM(kItem, 0), 0);
    Pump();
    EXPECT_EQ(command.calls, 1);
    EXPECT_EQ(command.window, HWINDOW);
    EXPECT_EQ(command.message, UINT(WM_COMMAND));
    EXPECT_EQ(command.wparam, WPARAM(kItem));
    EXPECT_EQ(command.lparam, 0);
    DELETEOGLWINDOW();
    EXPECT_FALSE(IsMenu(at_menu_bar.menu)) << "the window's menu outlived it";
}

TEST(MenuBarHook, NeitherHookRunsWithoutShowMenuBar) {
    CreateWindowWithHooks(false);
    EXPECT_EQ(at_menu_bar.calls, 0);
    EXPECT_EQ(GetMenu(HWINDOW), nullptr);
    PostMessageA(HWINDOW, WM_COMMAND, MAKEWPARAM(kItem, 0), 0);
    Pump();
    EXPECT_EQ(command.calls, 0);
    DELETEOGLWINDOW();
}

} // namespace
