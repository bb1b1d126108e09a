// Window regions and hit-testing: SetWindowRgn's ownership of the region,
// GetWindowRgn, mouse input routed by regions, enabled state and capture
// to child windows, WindowFromPoint and ChildWindowFromPoint(Ex).
#include <windows.h>
#include <win32/testing.h>
#include <windowsx.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<MSG> g_seen;

LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) g_seen.push_back(MSG{h, m, wp, lp, 0, {}});
    return DefWindowProcA(h, m, wp, lp);
}

// A plus sign 30 wide and high: the bar across rows 10..19, the bar down
// columns 10..19. The corners are outside.
HRGN Plus() {
    HRGN across = CreateRectRgn(0, 10, 30, 20);
    HRGN down = CreateRectRgn(10, 0, 20, 30);
    CombineRgn(across, across, down, RGN_OR);
    DeleteObject(down);
    return across;
}

class WindowRegion : public ::testing::Test {
  protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "RegionTest";
        RegisterClassA(&wc);
        // A captioned window: its client area starts at (103, 119) on screen.
        top_ = CreateWindowExA(0, "RegionTest", "top", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100,
                               300, 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(top_);
        child_ = CreateWindowExA(0, "RegionTest", "", WS_CHILD | WS_VISIBLE, 50, 60, 30, 30, top_,
                                 HMENU(7), nullptr, nullptr);
        ASSERT_TRUE(child_);
        Pump();
        g_seen.clear();
    }
    void TearDown() override {
        if (IsWindow(top_)) DestroyWindow(top_);
        Pump();
    }
    static void Pump() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_PAINT) ValidateRect(m.hwnd, nullptr);
            DispatchMessageA(&m);
        }
    }
    // Where a left press at a client point of top_ lands, and at which
    // position of that window.
    static MSG PressAt(HWND top, int x, int y) {
        g_seen.clear();
        qv::testing::InjectButton(top, 1, true, x, y);
        qv::testing::InjectButton(top, 1, false, x, y);
        Pump();
        return g_seen.empty() ? MSG{} : g_seen.front();
    }
    HWND top_ = nullptr, child_ = nullptr;
};

TEST_F(WindowRegion, TheWindowOwnsTheRegionFromThenOnAndReleasesIt) {
    const auto before = qv::testing::CountLiveObjects();
    HRGN given = Plus();
    ASSERT_TRUE(SetWindowRgn(child_, given, FALSE));
    // The caller's handle is no longer the caller's to use.
    EXPECT_FALSE(DeleteObject(given));

    HRGN out = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(child_, out), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(out, 15, 2));
    EXPECT_FALSE(PtInRegion(out, 2, 2));
    DeleteObject(out);

    // Replacing the region releases the old one; NULL takes it away.
    ASSERT_TRUE(SetWindowRgn(child_, CreateRectRgn(0, 0, 5, 5), TRUE));
    EXPECT_EQ(qv::testing::CountLiveObjects().regions, before.regions + 1);
    ASSERT_TRUE(SetWindowRgn(child_, nullptr, TRUE));
    EXPECT_EQ(qv::testing::CountLiveObjects().regions, before.regions);
    out = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(child_, out), ERROR);
    DeleteObject(out);

    // Destroying the window releases its region.
    ASSERT_TRUE(SetWindowRgn(child_, Plus(), FALSE));
    DestroyWindow(child_);
    EXPECT_EQ(qv::testing::CountLiveObjects().regions, before.regions);
}

TEST_F(WindowRegion, StaleWindowsAndStaleOrSharedRegionsAreRefused) {
    HRGN keep = CreateRectRgn(0, 0, 4, 4);
    HWND gone =
        CreateWindowExA(0, "RegionTest", "", WS_CHILD, 0, 0, 9, 9, top_, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    // A failed call leaves the region with the caller.
    EXPECT_EQ(SetWindowRgn(gone, keep, FALSE), 0);
    EXPECT_EQ(GetWindowRgn(gone, keep), ERROR);

    // One region given to two windows: the second is refused and the first
    // keeps its shape.
    ASSERT_TRUE(SetWindowRgn(child_, keep, FALSE));
    HWND other =
        CreateWindowExA(0, "RegionTest", "", WS_CHILD, 0, 0, 9, 9, top_, nullptr, nullptr, nullptr);
    EXPECT_EQ(SetWindowRgn(other, keep, FALSE), 0);
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(child_, out), SIMPLEREGION);
    EXPECT_EQ(GetWindowRgn(other, out), ERROR);
    EXPECT_EQ(GetWindowRgn(child_, nullptr), ERROR);
    DeleteObject(out);
}

TEST_F(WindowRegion, MouseInputGoesToTheDeepestEnabledChildWhoseRegionHoldsThePoint) {
    ASSERT_TRUE(SetWindowRgn(child_, Plus(), FALSE));
    HWND inner = CreateWindowExA(0, "RegionTest", "", WS_CHILD | WS_VISIBLE, 12, 12, 6, 6, child_,
                                 nullptr, nullptr, nullptr);
    Pump();
    struct Case {
        const char* what;
        int x, y;
        HWND* want;
        int want_x, want_y;
    } cases[] = {
        {"the shape's bar", 52, 75, &child_, 2, 15},
        {"a cut-away corner: the parent beneath", 52, 62, &top_, 52, 62},
        {"the grandchild inside the shape", 65, 75, nullptr, 3, 3},
    };
    for (const Case& c : cases) {
        MSG m = PressAt(top_, c.x, c.y);
        EXPECT_EQ(m.hwnd, c.want ? *c.want : inner) << c.what;
        EXPECT_EQ(m.message, UINT(WM_LBUTTONDOWN)) << c.what;
        EXPECT_EQ(GET_X_LPARAM(m.lParam), c.want_x) << c.what;
        EXPECT_EQ(GET_Y_LPARAM(m.lParam), c.want_y) << c.what;
    }

    // A disabled child is passed over, and enabled again it is hit again.
    EXPECT_FALSE(EnableWindow(child_, FALSE));
    EXPECT_FALSE(IsWindowEnabled(child_));
    EXPECT_EQ(PressAt(top_, 52, 75).hwnd, top_);
    EXPECT_TRUE(EnableWindow(child_, TRUE));
    EXPECT_TRUE(IsWindowEnabled(child_));
    EXPECT_EQ(PressAt(top_, 52, 75).hwnd, child_);
}

TEST_F(WindowRegion, ACapturingChildGetsPositionsRelativeToItselfAlsoOutsideAndNegative) {
    ASSERT_TRUE(SetWindowRgn(child_, Plus(), FALSE));
    SetCapture(child_);
    struct Case {
        int x, y, want_x, want_y;
    } cases[] = {
        {52, 62, 2, 2},       // a cut-away corner
        {10, 20, -40, -40},   // elsewhere in the parent
        {-30, 400, -80, 340}, // outside the top-level window
    };
    for (const Case& c : cases) {
        g_seen.clear();
        qv::testing::InjectMouseMove(top_, c.x, c.y);
        Pump();
        ASSERT_EQ(g_seen.size(), 1u);
        EXPECT_EQ(g_seen[0].hwnd, child_);
        EXPECT_EQ(GET_X_LPARAM(g_seen[0].lParam), c.want_x);
        EXPECT_EQ(GET_Y_LPARAM(g_seen[0].lParam), c.want_y);
    }
    ReleaseCapture();
}

TEST_F(WindowRegion, WindowFromPointAndChildWindowFromPointFollowRegionsAndFlags) {
    ASSERT_TRUE(SetWindowRgn(child_, Plus(), FALSE));
    HWND hidden = CreateWindowExA(0, "RegionTest", "", WS_CHILD, 200, 10, 20, 20, top_, nullptr,
                                  nullptr, nullptr);
    HWND disabled = CreateWindowExA(0, "RegionTest", "", WS_CHILD | WS_VISIBLE | WS_DISABLED, 240,
                                    10, 20, 20, top_, nullptr, nullptr, nullptr);
    // Screen points: the client area starts at (103, 119).
    EXPECT_EQ(WindowFromPoint(POINT{103 + 52, 119 + 75}), child_);
    EXPECT_EQ(WindowFromPoint(POINT{103 + 52, 119 + 62}), top_);
    EXPECT_EQ(WindowFromPoint(POINT{101, 101}), top_); // the frame
    EXPECT_EQ(WindowFromPoint(POINT{103 + 205, 119 + 15}), top_);
    EXPECT_EQ(WindowFromPoint(POINT{5, 5}), nullptr);

    struct Case {
        int x, y;
        UINT flags;
        HWND want;
    } cases[] = {
        {52, 75, CWP_ALL, child_},    {52, 62, CWP_ALL, top_},
        {205, 15, CWP_ALL, hidden},   {205, 15, CWP_SKIPINVISIBLE, top_},
        {245, 15, CWP_ALL, disabled}, {245, 15, CWP_SKIPDISABLED, top_},
        {-1, 15, CWP_ALL, nullptr},   {400, 15, CWP_ALL, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChildWindowFromPointEx(top_, POINT{c.x, c.y}, c.flags), c.want)
            << c.x << "," << c.y << " flags " << c.flags;
    EXPECT_EQ(ChildWindowFromPoint(top_, POINT{205, 15}), hidden);
    EXPECT_EQ(ChildWindowFromPoint(nullptr, POINT{205, 15}), nullptr);
}

TEST_F(WindowRegion, AMovedChildIsPlacedInParentClientCoordinatesAndReportedOnScreen) {
    ASSERT_TRUE(MoveWindow(child_, 10, 30, 40, 20, FALSE));
    RECT r;
    ASSERT_TRUE(GetWindowRect(child_, &r));
    EXPECT_EQ(r.left, 113);
    EXPECT_EQ(r.top, 149);
    EXPECT_EQ(r.right, 153);
    EXPECT_EQ(r.bottom, 169);
    EXPECT_EQ(PressAt(top_, 12, 32).hwnd, child_);
}

// A painting DC copies only into the update rectangle: what lies outside it
// keeps what was painted before.
TEST_F(WindowRegion, BeginPaintDrawsOnlyIntoTheUpdateArea) {
    HDC screen = GetDC(nullptr);
    HDC source = CreateCompatibleDC(screen);
    HBITMAP picture = CreateCompatibleBitmap(screen, 30, 30);
    HGDIOBJ old = SelectObject(source, picture);
    auto paint_all = [&](COLORREF colour) {
        RECT all{0, 0, 30, 30};
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(source, &all, brush);
        DeleteObject(brush);
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(child_, &ps);
        BitBlt(dc, 0, 0, 30, 30, source, 0, 0, SRCCOPY);
        EndPaint(child_, &ps);
    };
    InvalidateRect(child_, nullptr, FALSE);
    paint_all(RGB(255, 0, 0));
    RECT part{5, 5, 10, 12};
    InvalidateRect(child_, &part, FALSE);
    paint_all(RGB(0, 0, 255));
    HDC dc = GetDC(child_);
    struct {
        int x, y;
        COLORREF want;
    } cases[] = {{5, 5, RGB(0, 0, 255)},  {9, 11, RGB(0, 0, 255)}, {4, 5, RGB(255, 0, 0)},
                 {10, 5, RGB(255, 0, 0)}, {5, 12, RGB(255, 0, 0)}, {29, 29, RGB(255, 0, 0)}};
    for (const auto& c : cases)
        EXPECT_EQ(GetPixel(dc, c.x, c.y), c.want) << c.x << "," << c.y;
    ReleaseDC(child_, dc);
    SelectObject(source, old);
    DeleteObject(picture);
    DeleteDC(source);
    ReleaseDC(nullptr, screen);
}

} // namespace
