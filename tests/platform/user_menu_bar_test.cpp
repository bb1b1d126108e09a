// The menu bar of a top-level window: the band it takes from the client
// area, SetMenu's rules, the menu going with its window, the bar's picture
// above the client (over GL and in a plain window), and the mouse and keys
// over it becoming the window's way into menu mode.
#include <windows.h>
#include <windowsx.h>
#include <win32/testing.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl_window.h"
#include "user/menu_state.h"

namespace {

using qv::testing::PresentedImage;

constexpr DWORD kCaptioned = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr int kMenu = 19;                   // SM_CYMENU
constexpr int kWidth = 400, kHeight = 300;  // outer size of the test windows
constexpr int kClientWidth = kWidth - 6;    // captioned: 3-pixel frame each side
constexpr int kClientHeight = kHeight - 22; // and a 16-pixel caption, without a menu

// What the window procedure was sent: the messages the tests look at.
struct Seen {
    UINT message;
    WPARAM wp;
    LPARAM lp;
};
std::vector<Seen> seen;

bool Recorded(UINT message) {
    return message == WM_SIZE || message == WM_SYSCOMMAND || message == WM_NCLBUTTONDOWN ||
           message == WM_NCLBUTTONUP || message == WM_NCMOUSEMOVE || message == WM_LBUTTONDOWN ||
           message == WM_MOUSEMOVE || message == WM_CLOSE;
}

// Records, and keeps WM_SYSCOMMAND's menu commands from default processing:
// what they do (tracking the bar) is not what these tests are about.
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (Recorded(msg)) seen.push_back({msg, wp, lp});
    if (msg == WM_SYSCOMMAND && ((wp & 0xFFF0) == SC_KEYMENU || (wp & 0xFFF0) == SC_MOUSEMENU))
        return 0;
    return DefWindowProcA(hwnd, msg, wp, lp);
}

std::vector<Seen> SeenOf(UINT message) {
    std::vector<Seen> out;
    for (const Seen& s : seen)
        if (s.message == message) out.push_back(s);
    return out;
}

void RegisterClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "MenuBarTest";
    wc.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
    wc.hCursor = LoadCursorA(nullptr, IDC_CROSS);
    RegisterClassA(&wc);
}

// A bar of titles, each with a drop-down; the title at `greyed` is greyed.
HMENU BarMenu(std::initializer_list<const char*> titles, int greyed = -1) {
    HMENU bar = CreateMenu();
    UINT id = 100;
    for (const char* t : titles) {
        HMENU drop = CreatePopupMenu();
        AppendMenuA(drop, MF_STRING, id, "Item");
        const UINT state = int(id - 100) == greyed ? MF_GRAYED : 0;
        AppendMenuA(bar, MF_POPUP | state, UINT_PTR(drop), t);
        ++id;
    }
    return bar;
}

HWND Window(HMENU menu, DWORD style = kCaptioned | WS_VISIBLE) {
    RegisterClasses();
    return CreateWindowExA(0, "MenuBarTest", "bar", style, 40, 50, kWidth, kHeight, nullptr, menu,
                           nullptr, nullptr);
}

RECT Client(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return r;
}

POINT ClientOrigin(HWND hwnd) {
    POINT p{0, 0};
    ClientToScreen(hwnd, &p);
    return p;
}

void Pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE); // presents what changed
}

COLORREF At(const PresentedImage& img, int x, int y) {
    const uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
    return RGB(p[0], p[1], p[2]);
}

bool Dark(COLORREF c) {
    return GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100;
}

// Pixels of the picture inside r (in the bar's coordinates, which are the
// picture's: the bar is its top band) that pass the test.
template <typename Test> int Count(const PresentedImage& img, const RECT& r, Test test) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += test(At(img, x, y)) ? 1 : 0;
    return n;
}

// A frame drawn in the client area as a Win32 program does (the viewport
// is the client area): green, with a blue square 10 pixels from the
// client's top-left corner.
PresentedImage DrawAndPresent(qvtest::GLWindow& gl) {
    const RECT c = Client(gl.window);
    glViewport(0, 0, c.right, c.bottom);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(10, c.bottom - 30, 20, 20);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    return gl.Present();
}

} // namespace

TEST(MenuBar, TakesItsBandFromTheClientAreaAndGivesItBack) {
    HMENU menu = BarMenu({"&File"});
    HWND w = Window(menu);
    ASSERT_TRUE(w);
    EXPECT_EQ(GetMenu(w), menu);
    RECT outer{};
    GetWindowRect(w, &outer);
    EXPECT_EQ(outer.bottom - outer.top, kHeight);
    EXPECT_EQ(Client(w).right, kClientWidth);
    EXPECT_EQ(Client(w).bottom, kClientHeight - kMenu);
    EXPECT_EQ(ClientOrigin(w).y, 50 + 19 + kMenu);
    RECT adjusted{0, 0, kClientWidth, kClientHeight - kMenu};
    AdjustWindowRect(&adjusted, kCaptioned, TRUE);
    EXPECT_EQ(adjusted.bottom - adjusted.top, kHeight);

    // Off and on again: WM_SIZE each time with the new client size; the
    // outer rectangle never moves.
    struct Step {
        HMENU menu;
        int client_height;
    } steps[] = {{nullptr, kClientHeight}, {menu, kClientHeight - kMenu}};
    for (const Step& s : steps) {
        seen.clear();
        ASSERT_TRUE(SetMenu(w, s.menu));
        EXPECT_EQ(Client(w).bottom, s.client_height);
        const auto sizes = SeenOf(WM_SIZE);
        ASSERT_EQ(sizes.size(), 1u);
        EXPECT_EQ(HIWORD(sizes[0].lp), s.client_height);
        RECT now{};
        GetWindowRect(w, &now);
        EXPECT_TRUE(EqualRect(&now, &outer));
        EXPECT_EQ(ClientOrigin(w).y, 50 + 19 + (s.menu ? kMenu : 0));
    }
    DestroyWindow(w);
}

TEST(MenuBar, SetMenuRefusesWhatWin32RefusesAndGoesWithItsWindow) {
    RegisterClasses();
    const auto before = qv::testing::CountLiveObjects();
    HWND w = Window(nullptr);
    HWND child =
        CreateWindowExA(0, "MenuBarTest", "", WS_CHILD, 0, 0, 10, 10, w, nullptr, nullptr, nullptr);
    HMENU menu = BarMenu({"&File", "&View"});
    HMENU stale = CreateMenu();
    DestroyMenu(stale);
    EXPECT_FALSE(SetMenu(child, menu)); // only top-level windows have a bar
    SetLastError(0);
    EXPECT_FALSE(SetMenu(w, stale));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_MENU_HANDLE));
    SetLastError(0);
    EXPECT_FALSE(SetMenu(w, reinterpret_cast<HMENU>(w))); // a handle of another kind
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_MENU_HANDLE));
    EXPECT_EQ(Client(w).bottom, kClientHeight);
    EXPECT_TRUE(SetMenu(w, nullptr));

    // SetMenu leaves the old menu to the caller.
    HMENU other = BarMenu({"&Other"});
    EXPECT_TRUE(SetMenu(w, menu));
    EXPECT_TRUE(SetMenu(w, other));
    EXPECT_TRUE(IsMenu(menu));
    DestroyMenu(menu);

    // A window created with an invalid menu is not created at all.
    SetLastError(0);
    EXPECT_EQ(Window(stale), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_MENU_HANDLE));

    // Destroying the window destroys its menu and every drop-down in it.
    DestroyWindow(w);
    EXPECT_FALSE(IsMenu(other));
    EXPECT_EQ(qv::testing::CountLiveObjects(), before);
}

TEST(MenuBar, OneMenuOnTwoWindowsLeavesTheSecondSafeWhenTheFirstGoes) {
    RegisterClasses();
    const auto before = qv::testing::CountLiveObjects();
    HMENU menu = BarMenu({"&File"});
    HWND first = Window(menu);
    HWND second = Window(nullptr);
    ASSERT_TRUE(SetMenu(second, menu)); // Win32 allows it
    EXPECT_EQ(Client(second).bottom, kClientHeight - kMenu);
    DestroyWindow(first); // takes the menu with it
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_EQ(GetMenu(second), menu); // a stale handle now, as on Win32
    EXPECT_EQ(Client(second).bottom, kClientHeight);
    EXPECT_TRUE(DrawMenuBar(second));
    qv::testing::CapturePresented(true);
    Pump();
    PresentedImage img;
    ASSERT_TRUE(qv::testing::LastPresented(second, img));
    EXPECT_EQ(img.height, kClientHeight);
    EXPECT_TRUE(SetMenu(second, nullptr));
    DestroyWindow(second);
    EXPECT_EQ(qv::testing::CountLiveObjects(), before);
}

TEST(MenuBar, ItemRectsLieSideBySideInTheBandOnTheScreen) {
    HMENU menu = BarMenu({"&File", "&View", "&Light"});
    HWND w = Window(menu);
    const POINT origin = ClientOrigin(w);
    RECT prev{};
    for (UINT i = 0; i < 3; ++i) {
        RECT r{};
        ASSERT_TRUE(GetMenuItemRect(w, menu, i, &r));
        EXPECT_EQ(r.top, origin.y - kMenu);
        EXPECT_EQ(r.bottom, origin.y);
        EXPECT_EQ(r.left, i == 0 ? origin.x : prev.right);
        EXPECT_GT(r.right - r.left, 12);
        prev = r;
    }
    RECT r{};
    EXPECT_FALSE(GetMenuItemRect(w, menu, 3, &r));
    EXPECT_FALSE(GetMenuItemRect(w, CreatePopupMenu(), 0, &r));
    DestroyWindow(w);
}

TEST(MenuBar, DrawsItsTitlesAboveTheGLFrameWhichKeepsItsPlaceInTheClient) {
    // The same frame in a window without a bar and in one with a bar.
    PresentedImage plain, barred;
    {
        qvtest::GLWindow gl(Window(nullptr));
        plain = DrawAndPresent(gl);
    }
    HMENU menu = BarMenu({"&File", "View"});
    qvtest::GLWindow gl(Window(menu));
    // As on Win32, a new context's viewport is the client area.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], kClientWidth);
    EXPECT_EQ(viewport[3], kClientHeight - kMenu);
    barred = DrawAndPresent(gl);
    ASSERT_EQ(barred.width, kClientWidth);
    ASSERT_EQ(barred.height, kClientHeight);
    ASSERT_EQ(plain.height, kClientHeight);
    // Below the bar, row for row, what the client showed without one.
    for (int y = 0; y < kClientHeight - kMenu; ++y)
        for (int x = 0; x < kClientWidth; x += 7)
            ASSERT_EQ(At(barred, x, kMenu + y), At(plain, x, y)) << x << ", " << y;
    EXPECT_EQ(At(barred, 15, kMenu + 15), RGB(0, 0, 255));

    // The bar: menu colour, dark text inside each title and nowhere else.
    const std::vector<RECT> rects = qv::user::MenuBarItemRects(gl.window);
    ASSERT_EQ(rects.size(), 2u);
    const COLORREF face = GetSysColor(COLOR_MENU);
    EXPECT_EQ(At(barred, kClientWidth - 1, 0), face);
    EXPECT_EQ(At(barred, kClientWidth - 1, kMenu - 1), face);
    for (const RECT& r : rects)
        EXPECT_GT(Count(barred, r, Dark), 10);
    const RECT rest{rects[1].right, 0, kClientWidth, kMenu};
    EXPECT_EQ(Count(barred, rest, [&](COLORREF c) { return c != face; }), 0);

    // Drawn at every swap, uploaded only when it changed.
    const uint64_t uploads = qv::testing::SurfaceUploads();
    gl.Present();
    EXPECT_EQ(qv::testing::SurfaceUploads(), uploads);
    qv::user::SetMenuBarHighlight(gl.window, 1, false);
    const PresentedImage lit = gl.Present();
    EXPECT_EQ(qv::testing::SurfaceUploads(), uploads + 1);
    EXPECT_EQ(At(lit, rects[1].left, 0), RGB(255, 255, 255));
}

TEST(MenuBar, ShowsMnemonicsGreyedTitlesAndTheHighlightInAPlainWindow) {
    HMENU menu = BarMenu({"&Wm", "Wm", "Wm"}, 2);
    HWND w = Window(menu);
    qv::testing::CapturePresented(true);
    Pump();
    PresentedImage img;
    ASSERT_TRUE(qv::testing::LastPresented(w, img));
    ASSERT_EQ(img.height, kClientHeight);
    EXPECT_EQ(At(img, 5, kMenu + 5), RGB(255, 0, 0)); // the client's own background
    const std::vector<RECT> rects = qv::user::MenuBarItemRects(w);
    ASSERT_EQ(rects.size(), 3u);

    // The same title with and without its mnemonic: the underline is the
    // difference, in rows below the letters.
    auto dark_rows = [&](const RECT& r) {
        std::vector<int> rows;
        for (int y = r.top; y < r.bottom; ++y)
            rows.push_back(Count(img, RECT{r.left, y, r.right, y + 1}, Dark));
        return rows;
    };
    const std::vector<int> marked = dark_rows(rects[0]), unmarked = dark_rows(rects[1]);
    int underline_rows = 0;
    for (size_t y = 0; y < marked.size(); ++y)
        if (marked[y] >= 5 && unmarked[y] == 0) ++underline_rows;
    EXPECT_EQ(underline_rows, 1);

    // Greyed: grey text with a white copy, and nothing dark.
    const auto grey = [](COLORREF c) { return c == GetSysColor(COLOR_GRAYTEXT); };
    // (Anti-aliased: the white copy's edges blend into the face.)
    const auto white = [](COLORREF c) {
        return GetRValue(c) > 235 && GetGValue(c) > 235 && GetBValue(c) > 235;
    };
    EXPECT_EQ(Count(img, rects[2], Dark), 0);
    EXPECT_GT(Count(img, rects[2], grey), 5);
    EXPECT_GT(Count(img, rects[2], white), 5);

    // The highlight: raised while selected, sunken while its drop-down is
    // open, gone again after.
    struct Look {
        bool open;
        COLORREF top_left, bottom_right;
    } looks[] = {{false, RGB(255, 255, 255), RGB(128, 128, 128)},
                 {true, RGB(128, 128, 128), RGB(255, 255, 255)}};
    const RECT& first = rects[0];
    for (const Look& l : looks) {
        qv::user::SetMenuBarHighlight(w, 0, l.open);
        ASSERT_TRUE(qv::testing::LastPresented(w, img));
        EXPECT_EQ(At(img, first.left, first.top), l.top_left) << l.open;
        EXPECT_EQ(At(img, first.right - 1, first.bottom - 1), l.bottom_right) << l.open;
        EXPECT_EQ(At(img, rects[1].left, rects[1].top), GetSysColor(COLOR_MENU));
    }
    qv::user::SetMenuBarHighlight(w, -1, false);
    ASSERT_TRUE(qv::testing::LastPresented(w, img));
    EXPECT_EQ(At(img, first.left, first.top), GetSysColor(COLOR_MENU));

    // HiliteMenuItem on the window's bar shows at once, and goes again.
    ASSERT_TRUE(HiliteMenuItem(w, menu, 1, MF_BYPOSITION | MF_HILITE));
    ASSERT_TRUE(qv::testing::LastPresented(w, img));
    EXPECT_EQ(At(img, rects[1].left, rects[1].top), RGB(255, 255, 255));
    ASSERT_TRUE(HiliteMenuItem(w, menu, 1, MF_BYPOSITION | MF_UNHILITE));
    ASSERT_TRUE(qv::testing::LastPresented(w, img));
    EXPECT_EQ(At(img, rects[1].left, rects[1].top), GetSysColor(COLOR_MENU));
    DestroyWindow(w);
}

TEST(MenuBar, TheMouseOverTheBarIsNonClientInputLeadingToSC_MOUSEMENU) {
    HWND w = Window(BarMenu({"&File"}));
    const POINT origin = ClientOrigin(w);
    Pump();
    seen.clear();
    // Client input keeps its client coordinates with a bar above it.
    qv::testing::InjectMouseMove(w, 10, 12);
    qv::testing::InjectButton(w, 1, true, 10, 12);
    qv::testing::InjectButton(w, 1, false, 10, 12);
    Pump();
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_CROSS));
    auto down = SeenOf(WM_LBUTTONDOWN);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(down[0].lp), 10);
    EXPECT_EQ(GET_Y_LPARAM(down[0].lp), 12);

    // Over the title: non-client messages with HTMENU and the screen point,
    // and default processing asks for the menu.
    seen.clear();
    qv::testing::InjectMouseMove(w, 20, -5); // moves over the bar coalesce too
    qv::testing::InjectMouseMove(w, 8, -9);
    qv::testing::InjectButton(w, 1, true, 8, -9);
    qv::testing::InjectButton(w, 1, false, 8, -9);
    Pump();
    const LPARAM screen = MAKELPARAM(origin.x + 8, origin.y - 9);
    for (UINT m : {WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN, WM_NCLBUTTONUP}) {
        const auto got = SeenOf(m);
        ASSERT_EQ(got.size(), 1u) << m;
        EXPECT_EQ(got[0].wp, WPARAM(HTMENU));
        EXPECT_EQ(got[0].lp, screen);
    }
    EXPECT_TRUE(SeenOf(WM_LBUTTONDOWN).empty());
    EXPECT_TRUE(SeenOf(WM_MOUSEMOVE).empty());
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW)); // the client's is the cross
    POINT cursor{};
    GetCursorPos(&cursor); // the native window lies where the bar is on the screen
    EXPECT_EQ(cursor.x, origin.x + 8);
    EXPECT_EQ(cursor.y, origin.y - 9);
    const auto commands = SeenOf(WM_SYSCOMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wp, WPARAM(SC_MOUSEMENU));
    EXPECT_EQ(commands[0].lp, screen);
    EXPECT_EQ(SendMessageA(w, WM_NCHITTEST, 0, screen), HTMENU);
    EXPECT_EQ(SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(origin.x + 8, origin.y - kMenu - 2)),
              HTCAPTION);
    DestroyWindow(w);
}

TEST(MenuBar, MenuKeysBecomeSC_KEYMENU) {
    struct Case {
        const char* what;
        std::vector<std::pair<UINT, bool>> keys; // key, down
        std::vector<LPARAM> keymenus;            // lParams of the SC_KEYMENUs sent
    } cases[] = {
        {"Alt alone", {{VK_MENU, true}, {VK_MENU, false}}, {0}},
        {"F10", {{VK_F10, true}, {VK_F10, false}}, {0}},
        {"Alt+F", {{VK_MENU, true}, {'F', true}, {'F', false}, {VK_MENU, false}}, {'f'}},
        {"Alt with Shift between",
         {{VK_MENU, true}, {VK_SHIFT, true}, {VK_SHIFT, false}, {VK_MENU, false}},
         {}},
        {"a plain key", {{'F', true}, {'F', false}}, {}},
    };
    for (const Case& c : cases) {
        HWND w = Window(BarMenu({"&File"}));
        Pump();
        seen.clear();
        for (auto [vk, down] : c.keys)
            qv::testing::InjectKey(w, vk, down);
        Pump();
        std::vector<LPARAM> got;
        for (const Seen& s : SeenOf(WM_SYSCOMMAND)) {
            EXPECT_EQ(s.wp, WPARAM(SC_KEYMENU)) << c.what;
            got.push_back(s.lp);
        }
        EXPECT_EQ(got, c.keymenus) << c.what;
        DestroyWindow(w);
    }
}

TEST(MenuBar, AltF4StillClosesAWindowWithoutAMenu) {
    HWND w = Window(nullptr);
    Pump();
    seen.clear();
    qv::testing::InjectKey(w, VK_MENU, true);
    qv::testing::InjectKey(w, VK_F4, true);
    qv::testing::InjectKey(w, VK_F4, false);
    qv::testing::InjectKey(w, VK_MENU, false);
    Pump();
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(SeenOf(WM_CLOSE).size(), 1u);
    for (const Seen& s : SeenOf(WM_SYSCOMMAND))
        EXPECT_EQ(s.wp, WPARAM(SC_CLOSE));
}

TEST(MenuBar, LongAndManyTitlesAreClippedToOneRow) {
    RegisterClasses();
    const auto before = qv::testing::CountLiveObjects();
    HMENU menu = CreateMenu();
    const std::string long_title(64 * 1024, 'W');
    AppendMenuA(menu, MF_STRING, 1, "&&&");
    AppendMenuA(menu, MF_STRING, 2, "&");
    AppendMenuA(menu, MF_STRING, 3, long_title.c_str());
    for (UINT i = 0; i < 10000; ++i)
        AppendMenuA(menu, MF_STRING, 10 + i, "&Item");
    HWND w = Window(menu);
    qv::testing::CapturePresented(true);
    Pump();
    PresentedImage img;
    ASSERT_TRUE(qv::testing::LastPresented(w, img));
    EXPECT_EQ(img.height, kClientHeight);
    const std::vector<RECT> rects = qv::user::MenuBarItemRects(w);
    ASSERT_EQ(rects.size(), 10003u);
    EXPECT_GT(rects[2].right, kClientWidth); // the long title runs past the edge
    RECT last{};
    EXPECT_TRUE(GetMenuItemRect(w, menu, 10002, &last));
    EXPECT_EQ(last.left - rects.back().left, ClientOrigin(w).x);
    DestroyWindow(w);
    EXPECT_EQ(qv::testing::CountLiveObjects(), before);
}
