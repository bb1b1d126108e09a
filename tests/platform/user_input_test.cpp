// Host input through the host's own event path (the test seam injects SDL
// events): key messages with Win32's lParam bits, characters, system keys,
// mouse messages with MK_ flags and signed positions, close requests,
// activation, focus and capture.
#include <windows.h>
#include <windowsx.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every message that reaches Proc, sent or dispatched, in arrival order. Tests clear it before the
// step they check.
std::vector<MSG> g_seen;

// Records the message, then hands it to the default handling. Default behaviour, such as
// destroying the window on SC_CLOSE, still happens.
LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    g_seen.push_back(MSG{h, m, wp, lp, 0, {}});
    return DefWindowProcA(h, m, wp, lp);
}

// Each test gets a fresh, visible, captioned top-level window. g_seen starts empty, so a test sees
// only the messages its own steps cause.
class Input : public ::testing::Test {
  protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "InputTest";
        RegisterClassA(&wc);
        // A captioned window: its client area starts at (103, 119).
        win_ = CreateWindowExA(0, "InputTest", "in", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100,
                               300, 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(win_);
        // Drains what creating and showing the window queued, so none of it turns up in a test's
        // first Pump.
        Pump();
        g_seen.clear();
    }
    void TearDown() override {
        // Some tests destroy the window themselves (Alt+F4, the close request), so it is destroyed
        // only if still alive. The final Pump drains what destruction queued.
        if (IsWindow(win_)) DestroyWindow(win_);
        Pump();
    }
    // Takes and dispatches everything queued; returns what was taken.
    std::vector<MSG> Pump() {
        std::vector<MSG> got;
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            // On Win32 a WM_PAINT keeps being reported until the window is validated. Validating
            // here ends that, and it keeps paints out of the returned list.
            if (m.message == WM_PAINT) {
                ValidateRect(m.hwnd, nullptr);
                continue;
            }
            got.push_back(m);
            // Turns key downs into WM_CHAR messages, which later turns of this loop take from the
            // queue.
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        return got;
    }
    static std::vector<UINT> Ids(const std::vector<MSG>& v) {
        std::vector<UINT> out;
        for (const MSG& m : v)
            out.push_back(m.message);
        return out;
    }
    HWND win_ = nullptr;
};

TEST_F(Input, KeysCarryWin32LParamBitsAndBecomeCharacters) {
    qv::testing::InjectKey(win_, 'A', true);
    qv::testing::InjectKey(win_, 'A', true); // held: a repeat
    qv::testing::InjectKey(win_, 'A', false);
    std::vector<MSG> got = Pump();
    std::vector<MSG> keys, chars;
    for (const MSG& m : got)
        (m.message == WM_CHAR ? chars : keys).push_back(m);
    ASSERT_EQ(Ids(keys), (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP}));
    struct Want {
        bool previous, transition;
    } want[] = {{false, false}, {true, false}, {true, true}};
    for (int i = 0; i < 3; ++i) {
        // First press: bits 30 (previous state) and 31 (transition) are both clear. The held
        // repeat sets bit 30, and the release sets both. Each message reports a repeat count of 1.
        DWORD lp = DWORD(keys[i].lParam);
        EXPECT_EQ(keys[i].hwnd, win_);
        EXPECT_EQ(keys[i].wParam, WPARAM('A'));
        EXPECT_EQ(lp & 0xFFFF, 1u) << i;          // repeat count
        EXPECT_EQ((lp >> 16) & 0xFF, 0x1Eu) << i; // scan code of A
        EXPECT_EQ(bool(lp & (1u << 30)), want[i].previous) << i;
        EXPECT_EQ(bool(lp & (1u << 31)), want[i].transition) << i;
    }
    // One WM_CHAR per WM_KEYDOWN, the repeat included. Without Shift, 'A' gives lower case.
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].wParam, WPARAM('a'));
}

TEST_F(Input, ShiftGivesCapitalsAndGetKeyStateFollowsTheMessagesTaken) {
    qv::testing::InjectKey(win_, VK_SHIFT, true);
    qv::testing::InjectKey(win_, '1', true);
    MSG m;
    // Only key messages are taken, and only the first, so the '1' down is still queued.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_EQ(m.wParam, WPARAM(VK_SHIFT));
    // GetKeyState follows the messages taken so far. GetAsyncKeyState already reports '1' as down.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_LT(GetAsyncKeyState('1'), 0);
    EXPECT_GE(GetKeyState('1'), 0); // not taken yet
    // Dispatching '1' while the taken Shift is down makes TranslateMessage produce '!'.
    std::vector<MSG> got = Pump();
    bool bang = false;
    for (const MSG& c : got)
        bang = bang || (c.message == WM_CHAR && c.wParam == '!');
    EXPECT_TRUE(bang);
    qv::testing::InjectKey(win_, '1', false);
    qv::testing::InjectKey(win_, VK_SHIFT, false);
    Pump();
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST_F(Input, EscapeIsAPlainKeyAndAltF4ClosesTheWindow) {
    qv::testing::InjectKey(win_, VK_ESCAPE, true);
    qv::testing::InjectKey(win_, VK_ESCAPE, false);
    std::vector<MSG> got = Pump();
    ASSERT_GE(got.size(), 2u);
    // Escape arrives as an ordinary WM_KEYDOWN and closes nothing.
    EXPECT_EQ(got[0].message, UINT(WM_KEYDOWN));
    EXPECT_EQ(got[0].wParam, WPARAM(VK_ESCAPE));
    EXPECT_TRUE(IsWindow(win_));

    qv::testing::InjectKey(win_, VK_MENU, true);
    qv::testing::InjectKey(win_, VK_F4, true);
    got = Pump();
    // With Alt held, both downs come as WM_SYSKEYDOWN. Default handling of Alt+F4 sends
    // WM_SYSCOMMAND with SC_CLOSE, which destroys the window before Pump returns.
    ASSERT_EQ(Ids(got), (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN}));
    EXPECT_EQ(got[0].wParam, WPARAM(VK_MENU));
    EXPECT_EQ(got[1].wParam, WPARAM(VK_F4));
    EXPECT_TRUE(got[1].lParam & (1 << 29)); // Alt held
    EXPECT_FALSE(IsWindow(win_));
    bool close_seen = false;
    for (const MSG& s : g_seen)
        close_seen = close_seen || (s.message == WM_SYSCOMMAND && s.wParam == SC_CLOSE);
    EXPECT_TRUE(close_seen);
    // The window is gone, so the releases are injected without one; this brings both keys back up.
    qv::testing::InjectKey(nullptr, VK_F4, false);
    qv::testing::InjectKey(nullptr, VK_MENU, false);
    Pump();
}

TEST_F(Input, MouseMovesCoalesceAndButtonsCarryFlags) {
    qv::testing::InjectMouseMove(win_, 1, 1);
    qv::testing::InjectMouseMove(win_, 2, 2);
    qv::testing::InjectMouseMove(win_, 30, 40);
    qv::testing::InjectButton(win_, 1, true, 30, 40);
    qv::testing::InjectMouseMove(win_, 31, 41);
    qv::testing::InjectButton(win_, 3, true, 31, 41);
    qv::testing::InjectButton(win_, 1, false, 31, 41);
    qv::testing::InjectButton(win_, 3, false, 31, 41);
    std::vector<MSG> got = Pump();
    std::vector<UINT> want = {WM_MOUSEMOVE,   WM_LBUTTONDOWN, WM_MOUSEMOVE,
                              WM_RBUTTONDOWN, WM_LBUTTONUP,   WM_RBUTTONUP};
    // The three moves before the press coalesce into one WM_MOUSEMOVE at the last position, (30,
    // 40).
    ASSERT_EQ(Ids(got), want);
    EXPECT_EQ(GET_X_LPARAM(got[0].lParam), 30);
    EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), 40);
    // wParam holds the buttons down after each event. The right press comes while left is still
    // down, giving MK_LBUTTON | MK_RBUTTON; after the left release only MK_RBUTTON remains.
    WPARAM flags[] = {0, MK_LBUTTON, MK_LBUTTON, MK_LBUTTON | MK_RBUTTON, MK_RBUTTON, 0};
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(got[i].wParam, flags[i]) << i;
    POINT p{31, 41};
    // MSG.pt is in screen coordinates, so the client position (31, 41) is converted before
    // comparing.
    ClientToScreen(win_, &p);
    EXPECT_EQ(got[4].pt.x, p.x);
    EXPECT_EQ(got[4].pt.y, p.y);
    // The right release asked for a context menu at the screen position.
    bool menu = false;
    // Only the last WM_CONTEXTMENU counts, because menu is overwritten at each one.
    for (const MSG& s : g_seen)
        if (s.message == WM_CONTEXTMENU)
            menu = GET_X_LPARAM(s.lParam) == p.x && GET_Y_LPARAM(s.lParam) == p.y;
    EXPECT_TRUE(menu);
}

TEST_F(Input, CapturedMouseLeftOfTheClientAreaArrivesNegative) {
    // SetCapture returns the previous capture window, which is none here.
    EXPECT_EQ(SetCapture(win_), nullptr);
    EXPECT_EQ(GetCapture(), win_);
    qv::testing::InjectMouseMove(win_, -7, 5);
    std::vector<MSG> got = Pump();
    ASSERT_EQ(Ids(got), (std::vector<UINT>{WM_MOUSEMOVE}));
    // -7 as a 16-bit low word is 0xFFF9. GET_X_LPARAM sign-extends it back to -7, whereas LOWORD
    // alone reads 65529.
    EXPECT_EQ(LOWORD(got[0].lParam), 0xFFF9);
    EXPECT_EQ(GET_X_LPARAM(got[0].lParam), -7);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    // ReleaseCapture must send WM_CAPTURECHANGED to the window that lost the capture.
    bool changed = false;
    for (const MSG& s : g_seen)
        changed = changed || s.message == WM_CAPTURECHANGED;
    EXPECT_TRUE(changed);
}

TEST_F(Input, MouseGoesToTheChildUnderThePointerInItsOwnCoordinates) {
    HWND child = CreateWindowExA(0, "InputTest", "", WS_CHILD | WS_VISIBLE, 50, 60, 40, 30, win_,
                                 reinterpret_cast<HMENU>(9), nullptr, nullptr);
    ASSERT_TRUE(child);
    Pump();
    // (55, 65) in the parent's client area falls inside the child placed at (50, 60), so the child
    // gets the press at (5, 5). The release at (10, 10) is outside the child and goes to the
    // parent.
    qv::testing::InjectButton(win_, 1, true, 55, 65);
    qv::testing::InjectButton(win_, 1, false, 10, 10);
    std::vector<MSG> got = Pump();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].hwnd, child);
    EXPECT_EQ(GET_X_LPARAM(got[0].lParam), 5);
    EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), 5);
    EXPECT_EQ(got[1].hwnd, win_);
    // The HMENU passed to a child's creation is its control id.
    EXPECT_EQ(GetDlgCtrlID(child), 9);
}

TEST_F(Input, CloseButtonArrivesAsScCloseAndDestroysByDefault) {
    // The host's close request arrives as one queued WM_SYSCOMMAND with SC_CLOSE. Its default
    // handling destroys the window during dispatch.
    qv::testing::InjectCloseRequest(win_);
    std::vector<MSG> got = Pump();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, UINT(WM_SYSCOMMAND));
    EXPECT_EQ(got[0].wParam, WPARAM(SC_CLOSE));
    EXPECT_FALSE(IsWindow(win_));
}

TEST_F(Input, ShowingMakesForegroundAndFocusEventsActivate) {
    EXPECT_EQ(GetForegroundWindow(), win_);
    EXPECT_EQ(GetFocus(), win_);
    // Showing a second window takes the foreground at once. The first window is sent WM_KILLFOCUS,
    // WM_NCACTIVATE and WM_ACTIVATE, in that order, during the creation.
    HWND other = CreateWindowExA(0, "InputTest", "b", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                 nullptr, nullptr, nullptr);
    EXPECT_EQ(GetForegroundWindow(), other);
    std::vector<UINT> to_first;
    for (const MSG& s : g_seen)
        if (s.hwnd == win_) to_first.push_back(s.message);
    EXPECT_EQ(to_first, (std::vector<UINT>{WM_KILLFOCUS, WM_NCACTIVATE, WM_ACTIVATE}));
    g_seen.clear();
    // A host focus event gives the first window back the foreground, activation and focus.
    qv::testing::InjectFocus(win_, true);
    Pump();
    EXPECT_EQ(GetForegroundWindow(), win_);
    EXPECT_EQ(GetFocus(), win_);
    bool activated = false, focused = false;
    for (const MSG& s : g_seen) {
        if (s.hwnd != win_) continue;
        activated = activated || (s.message == WM_ACTIVATE && LOWORD(s.wParam) == WA_ACTIVE);
        focused = focused || s.message == WM_SETFOCUS;
    }
    EXPECT_TRUE(activated && focused);
    // Losing the host focus leaves neither a foreground nor a focus window.
    qv::testing::InjectFocus(win_, false);
    Pump();
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    // Destroying the foreground window hands the foreground on.
    SetForegroundWindow(win_);
    DestroyWindow(win_);
    EXPECT_EQ(GetForegroundWindow(), other);
    DestroyWindow(other);
    EXPECT_EQ(GetForegroundWindow(), nullptr);
}

TEST_F(Input, SetFocusMovesBetweenChildrenWithKillAndSetFocus) {
    HWND a = CreateWindowExA(0, "InputTest", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, win_,
                             reinterpret_cast<HMENU>(1), nullptr, nullptr);
    HWND b = CreateWindowExA(0, "InputTest", "", WS_CHILD | WS_VISIBLE, 20, 0, 10, 10, win_,
                             reinterpret_cast<HMENU>(2), nullptr, nullptr);
    // SetFocus returns the window that held the focus before, here the parent.
    EXPECT_EQ(SetFocus(a), win_);
    g_seen.clear();
    EXPECT_EQ(SetFocus(b), a);
    // Exactly two messages, both sent before SetFocus returns: WM_KILLFOCUS to the old focus, then
    // WM_SETFOCUS to the new one.
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].hwnd, a);
    EXPECT_EQ(g_seen[0].message, UINT(WM_KILLFOCUS));
    EXPECT_EQ(g_seen[1].hwnd, b);
    EXPECT_EQ(g_seen[1].message, UINT(WM_SETFOCUS));
    // Keys go to the focus window.
    qv::testing::InjectKey(win_, 'Z', true);
    qv::testing::InjectKey(win_, 'Z', false);
    std::vector<MSG> got = Pump();
    ASSERT_FALSE(got.empty());
    // Keys injected at the top-level window are delivered to the focused child b.
    EXPECT_EQ(got[0].hwnd, b);
    // Its destruction gives the focus back to the parent.
    DestroyWindow(b);
    EXPECT_EQ(GetFocus(), win_);
}

} // namespace
