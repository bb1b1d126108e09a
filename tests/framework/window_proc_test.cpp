// GLWNDPROC: the window's life in ACTIVE, the keyboard in SETKEY, the mouse
// in the drag, depth and mouse-look globals, and the application's hooks.
#include <quorvel.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <string>

#include "command_recorder.h"

using namespace quorvel;

namespace {

// One framework window per process, made by the first test that needs it,
// so that the tests also run together in one process.
class WindowProc : public testing::Test {
  protected:
    // Makes the shared window only while HWINDOW is still null, so a suite run after another in
    // the same process reuses the window that is already there instead of making a second one.
    static void SetUpTestSuite() {
        if (HWINDOW == nullptr) {
            OGLWINDOWSETTING(ARROW, "", GENERIC, "");
            ASSERT_TRUE(CREATEOGLWINDOW("procedure", 800, 600, 32, false));
        }
    }
    // Puts every global GLWNDPROC writes back to zero, false or null, so each test's expectations
    // count from a known start; the drag test also calls this between its two speed runs.
    void SetUp() override {
        ASSERT_TRUE(IsWindow(HWINDOW));
        ACTIVE = true;
        MSPEED = 0;
        MOUSEFREE = false;
        SHOWMENUBAR = false;
        CREATEMOUSEMENU = nullptr;
        GETINPUTCOMMAND = nullptr;
        XROT = YROT = XROT2 = YROT2 = DEPTH = DEPTH2 = 0;
        XCOORD = YCOORD = ZCOORD = SETMX = SETMY = SETOMX = SETOMY = 0;
        LEFTMOUSEDOWN = LEFTMOUSEDOWN2 = RIGHTMOUSEDOWN = RIGHTMOUSEDOWN2 = false;
        MPOS = POINT{};
        for (int32_t& key : SETKEY)
            key = 0;
        // Empties the queue first, so a message left by an earlier test (such as the WM_QUIT that
        // Escape posts) cannot be seen later; the window is then brought to the foreground, which
        // mouse look requires.
        Drain();
        SetForegroundWindow(HWINDOW);
    }
    static void Drain() {
        MSG m;
        // The 1000 cap ends the loop even if dispatching keeps queueing new messages.
        for (int i = 0; i < 1000 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++i)
            DispatchMessageA(&m);
    }
    // SendMessageA runs GLWNDPROC before returning, so the globals can be checked on the very next
    // line.
    static LRESULT Send(UINT message, WPARAM wparam, LPARAM lparam) {
        return SendMessageA(HWINDOW, message, wparam, lparam);
    }
    // MAKELPARAM keeps only 16 bits of each coordinate, so -5 travels as 0xFFFB; the drag steps
    // outside the client area show the procedure reads it back as a signed -5.
    static LPARAM At(int x, int y) { return MAKELPARAM(x, y); }
    static POINT Cursor() {
        POINT p{};
        GetCursorPos(&p);
        return p;
    }
};

int menu_calls = 0;
void CountMenu() {
    ++menu_calls;
}

using command_recorder::command;
using command_recorder::RecordCommand;

} // namespace

// Escape returns 0 and clears ACTIVE, but it neither destroys the window nor marks the key in
// SETKEY.
TEST_F(WindowProc, EscapeEndsTheLoopButLeavesTheWindowAndTheKeyTable) {
    EXPECT_EQ(Send(WM_KEYDOWN, VK_ESCAPE, 0), 0);
    EXPECT_FALSE(ACTIVE);
    EXPECT_TRUE(IsWindow(HWINDOW));
    EXPECT_EQ(SETKEY[VK_ESCAPE], 0);
    MSG quit{};
    // The quit message is removed here with a WM_QUIT-only filter, so it cannot leak into a later
    // test's pump; its wParam, the exit code, is 0.
    ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 0u);

    // Releasing it afterwards is an ordinary key release.
    MOUSEFREE = true;
    // Set by hand because the press above left the entry at 0; the release must clear it, as it
    // would any other key.
    SETKEY[VK_ESCAPE] = -1;
    Send(WM_KEYUP, VK_ESCAPE, 0);
    EXPECT_EQ(SETKEY[VK_ESCAPE], 0);
    EXPECT_FALSE(MOUSEFREE);
}

// Each press writes -1 and each release writes 0, even for a key never pressed (Space). Repeating
// a press leaves the entry at -1. MOUSEFREE stays true through the presses and is cleared by the
// first release ('A'); later presses do not set it again. Key 255 shows that the top of the byte
// range is a valid index.
TEST_F(WindowProc, KeysSetAndClearTheirEntryAndAnyReleaseEndsMouseLook) {
    const struct {
        UINT message;
        WPARAM key;
        int32_t entry;
        bool mousefree_after;
    } steps[] = {
        {WM_KEYDOWN, 'A', -1, true},    {WM_KEYDOWN, VK_F1, -1, true}, {WM_KEYDOWN, 'A', -1, true},
        {WM_KEYUP, 'A', 0, false},      {WM_KEYDOWN, 255, -1, false},  {WM_KEYUP, VK_F1, 0, false},
        {WM_KEYUP, VK_SPACE, 0, false},
    };
    MOUSEFREE = true;
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.message == WM_KEYDOWN ? "down " : "up ") +
                     std::to_string(s.key));
        Send(s.message, s.key, 0);
        EXPECT_EQ(SETKEY[int64_t(s.key)], s.entry);
        EXPECT_EQ(MOUSEFREE, s.mousefree_after);
        EXPECT_TRUE(ACTIVE);
    }
    // A key that no message named keeps its 0.
    EXPECT_EQ(SETKEY['B'], 0);
}

// Each move turns by half a pixel per unit of MSPEED, measured from the previous position and not
// from the press point. With MSPEED 1: from (10,20) to (15,20), YROT gains 5 × 0.5 = 2.5. Then
// (15,23) gives XROT 1.5, and (-5,23) gives 2.5 - 20 × 0.5 = -7.5. A right drag changes DEPTH by
// -0.1 per pixel of y: down by 20 gives -2.0, then up by 5 gives -1.5.
TEST_F(WindowProc, DragsTurnTheAnglesAndDepthsByTheMouseSpeed) {
    // expected angles and depths are for MSPEED 1; at 0 none of them moves,
    // while the coordinates and button flags follow the mouse all the same.
    struct Step {
        const char* what;
        UINT message;
        int x, y;
        float xrot, yrot, depth;
        int32_t xcoord, ycoord, zcoord, setmx, setmy;
        bool left, right, captured;
    };
    const Step steps[] = {
        {"left press", WM_LBUTTONDOWN, 10, 20, 0, 0, 0, 10, 20, 0, 10, 20, true, false, true},
        {"move right by 5", WM_MOUSEMOVE, 15, 20, 0, 2.5f, 0, 15, 20, 0, 10, 20, true, false, true},
        {"move down by 3", WM_MOUSEMOVE, 15, 23, 1.5f, 2.5f, 0, 15, 23, 0, 10, 20, true, false,
         true},
        // Captured, left of the client area: a small negative x.
        {"move out to the left", WM_MOUSEMOVE, -5, 23, 1.5f, -7.5f, 0, -5, 23, 0, 10, 20, true,
         false, true},
        {"move out above", WM_MOUSEMOVE, -5, -7, -13.5f, -7.5f, 0, -5, -7, 0, 10, 20, true, false,
         true},
        {"left release", WM_LBUTTONUP, 30, 40, -13.5f, -7.5f, 0, 0, 0, 0, 0, 0, false, false,
         false},
        {"move without a button", WM_MOUSEMOVE, 50, 60, -13.5f, -7.5f, 0, 0, 0, 0, 0, 0, false,
         false, false},
        {"right press", WM_RBUTTONDOWN, 0, 100, -13.5f, -7.5f, 0, 0, 0, 100, 0, 0, false, true,
         true},
        {"move down by 20", WM_MOUSEMOVE, 0, 120, -13.5f, -7.5f, -2.0f, 0, 0, 120, 0, 0, false,
         true, true},
        {"move up by 5", WM_MOUSEMOVE, 0, 115, -13.5f, -7.5f, -1.5f, 0, 0, 115, 0, 0, false, true,
         true},
        {"right release", WM_RBUTTONUP, 0, 115, -13.5f, -7.5f, -1.5f, 0, 0, 115, 0, 0, false, false,
         false},
    };
    // Running the same table at speed 0 shows that coordinates, press points, button flags and
    // capture do not depend on MSPEED.
    for (int32_t speed : {1, 0}) {
        SetUp();
        MSPEED = speed;
        for (const Step& s : steps) {
            SCOPED_TRACE(std::string(s.what) + " at MSPEED " + std::to_string(speed));
            Send(s.message, 0, At(s.x, s.y));
            EXPECT_FLOAT_EQ(XROT, s.xrot * speed);
            EXPECT_FLOAT_EQ(YROT, s.yrot * speed);
            EXPECT_FLOAT_EQ(XROT2, XROT);
            EXPECT_FLOAT_EQ(YROT2, YROT);
            EXPECT_FLOAT_EQ(DEPTH, s.depth * speed);
            EXPECT_FLOAT_EQ(DEPTH2, DEPTH);
            EXPECT_EQ(XCOORD, s.xcoord);
            EXPECT_EQ(YCOORD, s.ycoord);
            EXPECT_EQ(ZCOORD, s.zcoord);
            EXPECT_EQ(SETMX, s.setmx);
            EXPECT_EQ(SETMY, s.setmy);
            // SETOMX/SETOMY are checked only on moves; presses and releases are not expected to
            // change them.
            if (s.message == WM_MOUSEMOVE) {
                EXPECT_EQ(SETOMX, s.x);
                EXPECT_EQ(SETOMY, s.y);
            }
            EXPECT_EQ(LEFTMOUSEDOWN, s.left);
            EXPECT_EQ(LEFTMOUSEDOWN2, s.left);
            EXPECT_EQ(RIGHTMOUSEDOWN, s.right);
            EXPECT_EQ(RIGHTMOUSEDOWN2, s.right);
            // Capture is held from press to release, which is why moves at negative coordinates
            // still reach the window during a drag.
            EXPECT_EQ(GetCapture() == HWINDOW, s.captured);
        }
    }
}

// MOUSEFREE is switched on after the press, so the move is a right drag during mouse look: DEPTH
// stays 0, ZCOORD keeps the press's 100, and the button still counts as down.
TEST_F(WindowProc, ARightDragIsIgnoredInMouseLook) {
    MSPEED = 1;
    Send(WM_RBUTTONDOWN, MK_RBUTTON, At(0, 100));
    MOUSEFREE = true;
    Send(WM_MOUSEMOVE, MK_RBUTTON, At(0, 150));
    EXPECT_FLOAT_EQ(DEPTH, 0);
    EXPECT_FLOAT_EQ(DEPTH2, 0);
    EXPECT_EQ(ZCOORD, 100);
    EXPECT_TRUE(RIGHTMOUSEDOWN);
}

// Mouse look reads the screen cursor and ignores lParam's (1,1). It turns by one degree per 100
// pixels from the centre, stores the pre-recentring position in MPOS, and puts the cursor back at
// the centre. From 300 below, YROT becomes 3.0; from 250 to the right, XROT becomes 2.5.
TEST_F(WindowProc, MouseLookTurnsByTheDistanceFromTheCentreAndClampsAt60) {
    ASSERT_EQ(GetForegroundWindow(), HWINDOW);
    MOUSEFREE = true;
    MSPEED = 1;
    // The centre is (WIDTH / 2, HEIGHT / 2) on the screen: (400, 300).
    SetCursorPos(400, 600); // 300 below
    Send(WM_MOUSEMOVE, 0, At(1, 1));
    EXPECT_FLOAT_EQ(YROT, 3.0f);
    EXPECT_FLOAT_EQ(YROT2, 3.0f);
    EXPECT_FLOAT_EQ(XROT, 0);
    EXPECT_EQ(MPOS.x, 400);
    EXPECT_EQ(MPOS.y, 600);
    EXPECT_EQ(Cursor().x, 400);
    EXPECT_EQ(Cursor().y, 300);

    SetCursorPos(650, 300); // 250 to the right
    Send(WM_MOUSEMOVE, 0, At(1, 1));
    EXPECT_FLOAT_EQ(XROT, 2.5f);
    EXPECT_FLOAT_EQ(XROT2, 2.5f);
    EXPECT_FLOAT_EQ(YROT, 3.0f);

    // Each move from 400 below adds 4, so 30 moves would far pass 60 without the clamp. Each move
    // from 300 above then subtracts 3, and 60 such moves would pass -60.
    for (int i = 0; i < 30; ++i) {
        SetCursorPos(400, 700);
        Send(WM_MOUSEMOVE, 0, At(1, 1));
        EXPECT_LE(YROT, 60.0f);
        EXPECT_EQ(Cursor().y, 300);
    }
    EXPECT_FLOAT_EQ(YROT, 60.0f);
    EXPECT_FLOAT_EQ(YROT2, 60.0f);
    for (int i = 0; i < 60; ++i) {
        SetCursorPos(400, 0);
        Send(WM_MOUSEMOVE, 0, At(1, 1));
    }
    EXPECT_FLOAT_EQ(YROT, -60.0f);
    EXPECT_FLOAT_EQ(YROT2, -60.0f);
    // The left-drag axes are not clamped: only mouse look limits YROT.
    EXPECT_FLOAT_EQ(XROT, 2.5f);
}

// With another window in front, mouse look leaves YROT, MPOS and the cursor alone. Ordinary move
// tracking still runs: SETOMX takes the lParam x of 1.
TEST_F(WindowProc, MouseLookIsSkippedWhileAnotherWindowIsInTheForeground) {
    HWND other = CreateWindowExA(0, "GLWindow", "other", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    SetForegroundWindow(other);
    ASSERT_EQ(GetForegroundWindow(), other);
    MOUSEFREE = true;
    MSPEED = 1;
    SetCursorPos(400, 600);
    Send(WM_MOUSEMOVE, 0, At(1, 1));
    EXPECT_FLOAT_EQ(YROT, 0);
    EXPECT_EQ(MPOS.y, 0);
    EXPECT_EQ(Cursor().y, 600);
    EXPECT_EQ(SETOMX, 1);
    // "other" shares the class, so its destruction clears ACTIVE too.
    DestroyWindow(other);
}

// The hook is called only when SHOWMENUBAR and GETINPUTCOMMAND are both set. It receives the
// message unchanged, including the nonzero lParam 0x55. WM_COMMAND returns 0 in all four cases.
TEST_F(WindowProc, CommandsGoToTheHookOnlyWithTheMenuBarAndAlwaysAnswerZero) {
    const struct {
        bool menubar, hook;
        int calls;
    } cases[] = {{false, false, 0}, {false, true, 0}, {true, false, 0}, {true, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("menu bar ") + (c.menubar ? "on" : "off") + ", hook " +
                     (c.hook ? "on" : "off"));
        SHOWMENUBAR = c.menubar;
        GETINPUTCOMMAND = c.hook ? RecordCommand : nullptr;
        // The recorder is shared across cases, so each case starts from an empty record.
        command = {};
        EXPECT_EQ(Send(WM_COMMAND, MAKEWPARAM(1234, 0), 0x55), 0);
        EXPECT_EQ(command.calls, c.calls);
        if (c.calls == 1) {
            EXPECT_EQ(command.window, HWINDOW);
            EXPECT_EQ(command.message, UINT(WM_COMMAND));
            EXPECT_EQ(command.wparam, WPARAM(1234));
            EXPECT_EQ(command.lparam, LPARAM(0x55));
        }
    }
}

TEST_F(WindowProc, ContextMenuHookOnlyWithTheMenuBar) {
    const struct {
        bool menubar, hook;
        int calls;
    } cases[] = {{false, false, 0}, {false, true, 0}, {true, false, 0}, {true, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("menu bar ") + (c.menubar ? "on" : "off") + ", hook " +
                     (c.hook ? "on" : "off"));
        SHOWMENUBAR = c.menubar;
        CREATEMOUSEMENU = c.hook ? CountMenu : nullptr;
        // Reset before each of the two messages, so WM_CONTEXTMENU and the right-button release
        // are each counted on their own.
        menu_calls = 0;
        Send(WM_CONTEXTMENU, WPARAM(HWINDOW), At(5, 5));
        EXPECT_EQ(menu_calls, c.calls);
        // A right-button release becomes a context-menu request by default.
        menu_calls = 0;
        Send(WM_RBUTTONUP, 0, At(5, 5));
        EXPECT_EQ(menu_calls, c.calls);
    }
}

// WM_CLOSE destroys the shared window and clears ACTIVE.
TEST_F(WindowProc, AClosedWindowClearsActive) {
    Send(WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(HWINDOW));
    EXPECT_FALSE(ACTIVE);
}
