// Window classes, geometry and the frame model, metrics, window values,
// text and properties.
#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The class's window procedure; it hands every message to DefWindowProcA, and the tests compare
// both the class info and GWLP_WNDPROC against this address.
LRESULT CALLBACK Plain(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProcA(h, m, wp, lp);
}

// Makes a window of the "WinTest" class registered in SetUp, with the caption "title" that the
// text test reads back; it returns null on failure, which the failure tests check together with
// GetLastError.
HWND Make(DWORD style, int x, int y, int w, int h, HWND parent = nullptr, DWORD ex = 0) {
    return CreateWindowExA(ex, "WinTest", "title", style, x, y, w, h, parent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

class Windows : public ::testing::Test {
  protected:
    // Registers the class before each test and then snapshots the live object counts, so that
    // TearDown can tell whether the test freed everything it made; the 16 bytes of cbWndExtra are
    // what the window-values test indexes into.
    void SetUp() override {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = Plain;
        wc.cbWndExtra = 16;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "WinTest";
        atom_ = RegisterClassExA(&wc);
        before_ = qv::testing::CountLiveObjects();
    }
    // WM_PAINT keeps coming back while a window has an invalid region, so each one is validated,
    // or this loop would not end.
    void TearDown() override {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
            if (m.message == WM_PAINT) ValidateRect(m.hwnd, nullptr);
        // Any window, DC or other object a test leaves behind makes these counts differ from the
        // SetUp snapshot.
        EXPECT_EQ(qv::testing::CountLiveObjects(), before_);
    }
    ATOM atom_ = 0;
    qv::testing::LiveObjects before_;
};

TEST_F(Windows, ClassesAreNamedWithoutCaseAndByAtomAndRegisterOnce) {
    ASSERT_NE(atom_, 0);
    WNDCLASSEXA info{};
    info.cbSize = sizeof info;
    // The name is looked up in lower case with a null instance and still finds the class,
    // returning its atom, while the stored name keeps the case it was registered with.
    EXPECT_EQ(GetClassInfoExA(nullptr, "wintest", &info), BOOL(atom_));
    EXPECT_EQ(info.lpfnWndProc, &Plain);
    EXPECT_EQ(info.cbWndExtra, 16);
    EXPECT_STREQ(info.lpszClassName, "WinTest");
    // The atom from registration, wrapped in MAKEINTATOM, finds the same class.
    EXPECT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), MAKEINTATOM(atom_), &info));

    WNDCLASSA again{};
    again.lpfnWndProc = Plain;
    again.lpszClassName = "WINTEST";
    // A name that differs only in case is the same class, so this counts as a second registration.
    EXPECT_EQ(RegisterClassA(&again), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_ALREADY_EXISTS));

    // The class is found by its atom here even though the instance is null.
    HWND h = CreateWindowExA(0, MAKEINTATOM(atom_), "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_TRUE(h);
    // Unregistering is refused while a window of the class still exists.
    EXPECT_FALSE(UnregisterClassA("WinTest", nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_HAS_WINDOWS));
    DestroyWindow(h);

    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CANNOT_FIND_WND_CLASS));

    WNDCLASSA temp{};
    temp.lpfnWndProc = Plain;
    temp.lpszClassName = "Temporary";
    ASSERT_TRUE(RegisterClassA(&temp));
    // Unregistering also matches the name without regard to case.
    EXPECT_TRUE(UnregisterClassA("TEMPORARY", nullptr));
    EXPECT_FALSE(GetClassInfoExA(nullptr, "Temporary", &info));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_DOES_NOT_EXIST));
    EXPECT_TRUE(RegisterClassA(&temp)); // the name is free again
    EXPECT_TRUE(UnregisterClassA("Temporary", nullptr));
}

TEST_F(Windows, RegistrationRejectsIncompleteClassesAndForcedFailures) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Plain;
    wc.lpszClassName = "Bad";
    // Each copy breaks exactly one rule of an otherwise valid class: a zero cbSize, no procedure,
    // no name, or negative extra bytes.
    WNDCLASSEXA no_size = wc, no_proc = wc, no_name = wc, negative = wc;
    no_size.cbSize = 0;
    no_proc.lpfnWndProc = nullptr;
    no_name.lpszClassName = nullptr;
    negative.cbWndExtra = -1;
    for (const WNDCLASSEXA* c : {&no_size, &no_proc, &no_name, &negative}) {
        EXPECT_EQ(RegisterClassExA(c), 0);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
    EXPECT_EQ(RegisterClassExA(nullptr), 0);
    EXPECT_EQ(RegisterClassA(nullptr), 0);
    // FailCall makes only the next call of the named function fail, as the retry below shows, and
    // it does the same for the CreateWindowExA call inside Make.
    qv::testing::FailCall("RegisterClassA");
    WNDCLASSA a{};
    a.lpfnWndProc = Plain;
    a.lpszClassName = "Bad";
    EXPECT_EQ(RegisterClassA(&a), 0);
    ATOM ok = RegisterClassA(&a); // only the next call failed
    EXPECT_NE(ok, 0);
    UnregisterClassA("Bad", nullptr);
    qv::testing::FailCall("CreateWindowExA");
    EXPECT_EQ(Make(WS_POPUP, 0, 0, 5, 5), nullptr);
}

// One frame layout: a style and the position of the client area inside an 800×600 window.
struct FrameCase {
    const char* name;
    DWORD style;
    RECT client; // relative to the outer corner
};

TEST_F(Windows, FrameModelAndAdjustWindowRectAgree) {
    // The expected rects follow from the metrics checked at the end: a fixed frame of 3 on the
    // sides and bottom, a caption plus frame of 19 on top, and a border of 1. For example,
    // captioned gives a client area of 797−3 by 597−19, which is 794×578.
    const FrameCase cases[] = {
        {"captioned", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, {3, 19, 797, 597}},
        {"the framework's captioned style", 0x96CA0000u & ~DWORD(WS_VISIBLE), {3, 19, 797, 597}},
        {"border only", WS_POPUP | WS_BORDER | WS_SYSMENU, {1, 1, 799, 599}},
        {"no frame", WS_POPUP, {0, 0, 800, 600}},
        {"overlapped gets a caption", WS_OVERLAPPED, {3, 19, 797, 597}},
    };
    for (const FrameCase& c : cases) {
        // The frame must only shrink the client area; the window rect keeps the place 40,50 and
        // the size 800×600 that were asked for.
        HWND h = Make(c.style, 40, 50, 800, 600);
        ASSERT_TRUE(h) << c.name;
        RECT wr, cr;
        GetWindowRect(h, &wr);
        GetClientRect(h, &cr);
        EXPECT_EQ(wr.left, 40) << c.name;
        EXPECT_EQ(wr.right - wr.left, 800) << c.name;
        EXPECT_EQ(cr.right, c.client.right - c.client.left) << c.name;
        EXPECT_EQ(cr.bottom, c.client.bottom - c.client.top) << c.name;
        POINT origin{0, 0};
        // The client origin on screen is the window corner plus the frame's left and top, so the
        // captioned case gives 43,69.
        ClientToScreen(h, &origin);
        EXPECT_EQ(origin.x, 40 + c.client.left) << c.name;
        EXPECT_EQ(origin.y, 50 + c.client.top) << c.name;
        RECT adj = cr;
        // Growing the client rect by the window's actual style, with no menu, must give back
        // 800×600, so the frame model and AdjustWindowRect agree.
        AdjustWindowRect(&adj, DWORD(GetWindowLongPtrA(h, GWL_STYLE)), FALSE);
        EXPECT_EQ(adj.right - adj.left, 800) << c.name;
        EXPECT_EQ(adj.bottom - adj.top, 600) << c.name;
        DestroyWindow(h);
    }
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFIXEDFRAME), 19);
    EXPECT_EQ(GetSystemMetrics(SM_CXFIXEDFRAME), 3);
    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
}

TEST_F(Windows, ScreenSizeAndDefaultPositions) {
    // The virtual screen size is set through the test seam and read back through GetSystemMetrics.
    qv::testing::SetVirtualScreenSize(1920, 1080);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
    // CW_USEDEFAULT puts this pop-up at 0,0 and keeps the width it was given.
    HWND pop = Make(WS_POPUP | WS_BORDER, CW_USEDEFAULT, CW_USEDEFAULT, 1920, 1080);
    RECT r;
    GetWindowRect(pop, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 1920);
    DestroyWindow(pop);
    qv::testing::SetVirtualScreenSize(640, 480);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    // Sets the size back to what it was when the test began.
    qv::testing::SetVirtualScreenSize(1920, 1080);
}

TEST_F(Windows, ChildrenLiveInTheParentsClientCoordinates) {
    // The client origin of top is at 103,119 on screen, so the child at 10,20 has its corner at
    // 113,139.
    HWND top = Make(WS_POPUP | WS_CAPTION, 100, 100, 300, 200);
    HWND child = Make(WS_CHILD | WS_BORDER, 10, 20, 50, 40, top);
    ASSERT_TRUE(child);
    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(GetParent(top), nullptr);
    EXPECT_TRUE(IsChild(top, child));
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 100 + 3 + 10);
    EXPECT_EQ(r.top, 100 + 19 + 20);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    // The child's 1-pixel border puts its client origin one pixel right of its corner, which is 11
    // in top's client coordinates.
    EXPECT_EQ(p.x, r.left + 1);
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, 11);
    EXPECT_TRUE(MoveWindow(child, 0, 0, 20, 10, TRUE));
    GetClientRect(child, &r);
    // At 20×10 with a border of 1 on each side, the client area is 18×8.
    EXPECT_EQ(r.right, 18);
    EXPECT_EQ(r.bottom, 8);
    // A child needs a parent.
    EXPECT_EQ(Make(WS_CHILD, 0, 0, 1, 1), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_TLW_WITH_WSCHILD));
    DestroyWindow(top);
    // Destroying the parent also destroyed the child.
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(Windows, WindowValuesTextAndExtraBytes) {
    HWND h = Make(WS_POPUP, 0, 0, 10, 10);
    // The call returns the previous value, which is 0 on a new window.
    EXPECT_EQ(SetWindowLongPtrA(h, GWLP_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLongPtrA(h, GWLP_USERDATA), 1234);
    EXPECT_EQ(GetWindowLongPtrA(h, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&Plain));
    EXPECT_EQ(DWORD(GetWindowLongPtrA(h, GWL_STYLE)), DWORD(WS_POPUP));
    // Positive indexes are byte offsets into the 16 extra bytes, so offset 8 holds a full LONG_PTR
    // in bytes 8–15.
    SetWindowLongPtrA(h, 8, LONG_PTR(0x1122334455667788));
    EXPECT_EQ(GetWindowLongPtrA(h, 8), LONG_PTR(0x1122334455667788));
    // A read at 9 would need bytes 9–16, one byte past the end.
    EXPECT_EQ(GetWindowLongPtrA(h, 9), 0); // past the 16 extra bytes
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_INDEX));
    // A negative index that names no known value also reads 0.
    EXPECT_EQ(GetWindowLongPtrA(h, -99), 0);

    char buf[64];
    // The return value is the length without the terminator.
    EXPECT_EQ(GetWindowTextA(h, buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "title");
    // \xE8 counts as one byte, so the length is 4 + 1 + 1 + 5 = 11.
    EXPECT_TRUE(SetWindowTextA(h, "Caff\xE8 lungo"));
    EXPECT_EQ(GetWindowTextLengthA(h), 11);
    // A buffer of 5 holds 4 characters plus the terminator, and the count returned is the number
    // of characters copied.
    EXPECT_EQ(GetWindowTextA(h, buf, 5), 4); // truncated and terminated
    EXPECT_STREQ(buf, "Caff");
    // Null text leaves the window with an empty title.
    EXPECT_TRUE(SetWindowTextA(h, nullptr));
    EXPECT_EQ(GetWindowTextLengthA(h), 0);
    DestroyWindow(h);
}

TEST_F(Windows, PropertiesIgnoreCaseAndAcceptAtoms) {
    HWND h = Make(WS_POPUP, 0, 0, 10, 10);
    // These are arbitrary non-null values; properties only store them.
    HANDLE v1 = reinterpret_cast<HANDLE>(uintptr_t(0x10)),
           v2 = reinterpret_cast<HANDLE>(uintptr_t(0x20));
    EXPECT_TRUE(SetPropA(h, "Button.State", v1));
    EXPECT_EQ(GetPropA(h, "BUTTON.STATE"), v1);
    // Setting the property by string put its name in the global atom table, where the lower-case
    // spelling finds it.
    ATOM a = GlobalFindAtomA("button.state");
    ASSERT_NE(a, 0);
    EXPECT_EQ(GetPropA(h, MAKEINTATOM(a)), v1);
    // A name that differs only in case replaces the value instead of adding a second property.
    EXPECT_TRUE(SetPropA(h, "button.state", v2)); // the same property
    EXPECT_EQ(GetPropA(h, "Button.State"), v2);
    EXPECT_EQ(GetPropA(h, "other"), nullptr);
    // RemovePropA returns the value it removed; a second removal finds nothing and returns null.
    EXPECT_EQ(RemovePropA(h, "Button.state"), v2);
    EXPECT_EQ(GetPropA(h, "Button.State"), nullptr);
    EXPECT_EQ(RemovePropA(h, "Button.State"), nullptr);
    EXPECT_FALSE(SetPropA(h, nullptr, v1));
    SetPropA(h, "left behind", v1); // goes with the window
    DestroyWindow(h);
    // Destroying the window drops its properties, so the dead handle finds none.
    EXPECT_EQ(GetPropA(h, "left behind"), nullptr);
}

TEST_F(Windows, ShowHideAndVisibility) {
    HWND h = Make(WS_POPUP, 0, 0, 10, 10);
    // The child has WS_VISIBLE, but it counts as visible only once every ancestor is visible too.
    HWND c = Make(WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, h);
    EXPECT_FALSE(IsWindowVisible(h));
    EXPECT_FALSE(IsWindowVisible(c)); // its parent is hidden
    // ShowWindow returns whether the window was visible before the call, which is FALSE here and
    // TRUE for the hide below.
    EXPECT_FALSE(ShowWindow(h, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(c));
    // Showing the top-level window makes it the foreground window; hiding it moves the foreground
    // away.
    EXPECT_EQ(GetForegroundWindow(), h);
    EXPECT_TRUE(ShowWindow(h, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(h));
    EXPECT_NE(GetForegroundWindow(), h);
    DestroyWindow(h);
}

TEST_F(Windows, DestroyingAWindowReleasesItsDCsAtOnce) {
    HWND h = Make(WS_POPUP, 0, 0, 10, 10);
    HWND c = Make(WS_CHILD, 0, 0, 5, 5, h);
    // The count is taken after the windows exist, so the three GetDC calls show up as +3.
    const size_t dcs = qv::testing::CountLiveObjects().dcs;
    HDC mine = GetDC(h), childs = GetDC(c), screen = GetDC(nullptr);
    ASSERT_TRUE(mine && childs && screen);
    // Releasing through the wrong window returns 0 and frees nothing.
    EXPECT_EQ(ReleaseDC(c, mine), 0); // not that window's DC: it stays
    EXPECT_EQ(qv::testing::CountLiveObjects().dcs, dcs + 3);
    DestroyWindow(h);
    // The window's and its child's DCs went with them; the screen's stays.
    EXPECT_EQ(qv::testing::CountLiveObjects().dcs, dcs + 1);
    // A DC freed by the destruction is no longer an object, so releasing it again also returns 0.
    EXPECT_EQ(GetObjectType(mine), 0u);
    EXPECT_EQ(ReleaseDC(h, mine), 0);
    EXPECT_EQ(ReleaseDC(c, childs), 0);
    // The screen DC is released normally, which brings the count back to the TearDown snapshot.
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST_F(Windows, RectangleHelpers) {
    RECT a, b, r;
    SetRect(&a, 0, 0, 10, 10);
    SetRect(&b, 5, 5, 20, 20);
    // The intersection of 0,0–10,10 and 5,5–20,20 is 5,5–10,10, and their union reaches 20,20.
    EXPECT_TRUE(IntersectRect(&r, &a, &b));
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.right, 10);
    EXPECT_TRUE(UnionRect(&r, &a, &b));
    EXPECT_EQ(r.right, 20);
    RECT far{30, 30, 40, 40};
    // Disjoint rects return FALSE and leave r empty.
    EXPECT_FALSE(IntersectRect(&r, &a, &far));
    EXPECT_TRUE(IsRectEmpty(&r));
    EXPECT_TRUE(PtInRect(&a, POINT{0, 0}));
    EXPECT_FALSE(PtInRect(&a, POINT{10, 5})); // right edge excluded
    OffsetRect(&a, 2, 3);
    // 0,0,10,10 offset by 2,3 becomes 2,3,12,13, and inflating it by 1 on each side gives
    // 1,2,13,14.
    InflateRect(&a, 1, 1);
    RECT want{1, 2, 13, 14};
    EXPECT_TRUE(EqualRect(&a, &want));
    CopyRect(&r, &a);
    EXPECT_TRUE(EqualRect(&r, &a));
    SetRectEmpty(&r);
    EXPECT_TRUE(IsRectEmpty(&r));
    // SetRect fails on a null rect.
    EXPECT_FALSE(SetRect(nullptr, 0, 0, 1, 1));
}

} // namespace
