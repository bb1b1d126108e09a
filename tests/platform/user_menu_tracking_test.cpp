// Menu tracking: TrackPopupMenu's modal loop driven through the host's input
// path (injected from the owner's WM_ENTERIDLE, as a user would act on the
// open menu), the notifications in Win32's order, the choice posted or
// returned, closing without a choice, sub-menus, mnemonics, placement, the
// drop-down's pixels in the owner's presented image (over a GL frame too),
// the owner or the menu going away while the menu is open, and the menu bar
// tracked from its click and from the menu keys.
#include <windows.h>
#include <win32/testing.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using qv::testing::CountLiveObjects;
using qv::testing::InjectButton;
using qv::testing::InjectKey;
using qv::testing::InjectMouseMove;
using qv::testing::PresentedImage;

// The owner sits with its client area at (kLeft, kTop) on the screen, so a
// screen point (x, y) is (x - kLeft, y - kTop) in its client area.
constexpr int kLeft = 100, kTop = 100, kWidth = 400, kHeight = 300;

struct Note {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
    bool operator==(const Note&) const = default;
};

void PrintTo(const Note& n, std::ostream* os) {
    *os << "{0x" << std::hex << n.msg << ", 0x" << n.wp << ", 0x" << n.lp << std::dec << "}";
}

std::vector<Note> notes;
// One step a WM_ENTERIDLE: the owner acts on the open menu; once the steps
// are used up the menu stays idle and closes (headless).
std::vector<std::function<void(HWND popup)>> steps;
size_t next_step = 0;
std::function<LRESULT(WPARAM, LPARAM)> on_menu_char;

bool IsMenuNotification(UINT m) {
    switch (m) {
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP:
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
    case WM_UNINITMENUPOPUP:
    case WM_MENUSELECT:
    case WM_MENUCHAR:
    case WM_ENTERIDLE:
        return true;
    default:
        return false;
    }
}

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (IsMenuNotification(msg)) notes.push_back({msg, wp, lp});
    if (msg == WM_ENTERIDLE && next_step < steps.size())
        steps[next_step++](reinterpret_cast<HWND>(lp));
    if (msg == WM_MENUCHAR && on_menu_char) return on_menu_char(wp, lp);
    return DefWindowProcA(hwnd, msg, wp, lp);
}

HWND MakeOwner() {
    static bool registered = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "MenuOwner";
        return RegisterClassA(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    return CreateWindowExA(0, "MenuOwner", "owner", WS_POPUP | WS_VISIBLE, kLeft, kTop, kWidth,
                           kHeight, nullptr, nullptr, nullptr, nullptr);
}

enum : UINT { kOpen = 101, kSave = 102, kGrayed = 103, kRadio = 104, kInner = 201 };
// Positions in the test menu.
enum { kOpenAt, kSaveAt, kSeparatorAt, kGrayedAt, kRadioAt, kMoreAt };

struct TestMenu {
    HMENU menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    TestMenu() {
        AppendMenuA(sub, MF_STRING, kInner, "&Inner");
        AppendMenuA(menu, MF_STRING, kOpen, "&Open\tCtrl+O");
        AppendMenuA(menu, MF_STRING | MF_CHECKED, kSave, "&Save");
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, MF_STRING | MF_GRAYED, kGrayed, "&Grayed");
        AppendMenuA(menu, MF_STRING, kRadio, "&Radio");
        CheckMenuRadioItem(menu, kRadio, kRadio, kRadio, MF_BYCOMMAND);
        AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&More");
    }
    ~TestMenu() { DestroyMenu(menu); }
};

// The documented layout: a 3-pixel frame, items the GUI font's cell and 6
// pixels high, separators 9.
int ItemHeight() {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    return tm.tmHeight + 6;
}

// The screen point in the middle of the test menu's item at `position`
// (the sub-menu's items follow the same rule), x pixels from its left.
POINT ItemPoint(HWND popup, int position, int x = 30) {
    RECT r{};
    GetWindowRect(popup, &r);
    int y = 3;
    for (int i = 0; i < position; ++i)
        y += i == kSeparatorAt ? 9 : ItemHeight();
    const int h = position == kSeparatorAt ? 9 : ItemHeight();
    return POINT{r.left + x, r.top + y + h / 2};
}

// Input as a user gives it, in the owner's client coordinates.
void Click(HWND owner, POINT screen, int button = 1) {
    InjectMouseMove(owner, screen.x - kLeft, screen.y - kTop);
    InjectButton(owner, button, true, screen.x - kLeft, screen.y - kTop);
    InjectButton(owner, button, false, screen.x - kLeft, screen.y - kTop);
}

void Move(HWND owner, POINT screen) {
    InjectMouseMove(owner, screen.x - kLeft, screen.y - kTop);
}

void Press(std::initializer_list<UINT> keys) {
    for (UINT vk : keys) {
        InjectKey(nullptr, vk, true);
        InjectKey(nullptr, vk, false);
    }
}

std::vector<MSG> Posted(HWND owner) {
    std::vector<MSG> out;
    MSG m;
    while (PeekMessageA(&m, owner, 0, 0, PM_REMOVE)) {
        if (m.message == WM_COMMAND)
            out.push_back(m);
        else
            DispatchMessageA(&m);
    }
    return out;
}

class MenuTracking : public ::testing::Test {
  protected:
    void SetUp() override {
        notes.clear();
        steps.clear();
        next_step = 0;
        on_menu_char = nullptr;
        before_ = CountLiveObjects();
        owner_ = MakeOwner();
        ASSERT_TRUE(owner_);
        SetFocus(owner_);
        Posted(owner_);
        notes.clear();
    }
    void TearDown() override {
        if (IsWindow(owner_)) DestroyWindow(owner_);
        EXPECT_EQ(CountLiveObjects(), before_) << "a window, DC or menu was left behind";
    }
    // Tracks the menu at (150, 150); the notifications after
    // WM_ENTERMENULOOP, WM_INITMENU and WM_INITMENUPOPUP are checked and
    // dropped, so a test sees what its input caused.
    BOOL Track(HMENU menu, UINT flags = 0, POINT at = {150, 150}) {
        const BOOL r = TrackPopupMenu(menu, flags, at.x, at.y, 0, owner_, nullptr);
        if (!(flags & TPM_NONOTIFY) && notes.size() >= 3) {
            const std::vector<Note> opening(notes.begin(), notes.begin() + 3);
            EXPECT_EQ(opening, (std::vector<Note>{
                                   {WM_ENTERMENULOOP, TRUE, 0},
                                   {WM_INITMENU, WPARAM(menu), 0},
                                   {WM_INITMENUPOPUP, WPARAM(menu), 0},
                               }));
            notes.erase(notes.begin(), notes.begin() + 3);
        }
        return r;
    }
    // The notifications, without WM_ENTERIDLE.
    static std::vector<Note> Told() {
        std::vector<Note> out;
        for (const Note& n : notes)
            if (n.msg != WM_ENTERIDLE) out.push_back(n);
        return out;
    }
    static std::vector<Note> Closing(HMENU menu) {
        return {{WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0},
                {WM_UNINITMENUPOPUP, WPARAM(menu), 0},
                {WM_EXITMENULOOP, TRUE, 0}};
    }
    static Note Select(HMENU menu, UINT named, UINT flags) {
        return {WM_MENUSELECT, MAKEWPARAM(named, MF_HILITE | flags), LPARAM(menu)};
    }
    qv::testing::LiveObjects before_;
    HWND owner_ = nullptr;
};

TEST_F(MenuTracking, AClickChoosesAfterTheNotificationsInWin32Order) {
    TestMenu m;
    steps = {[&](HWND popup) { Click(owner_, ItemPoint(popup, kOpenAt)); }};
    EXPECT_TRUE(Track(m.menu));
    std::vector<Note> expected = {Select(m.menu, kOpen, MF_MOUSESELECT)};
    for (const Note& n : Closing(m.menu))
        expected.push_back(n);
    EXPECT_EQ(Told(), expected);
    const std::vector<MSG> posted = Posted(owner_);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].wParam, MAKEWPARAM(kOpen, 0));
    EXPECT_EQ(posted[0].lParam, 0);
    EXPECT_FALSE(GetMenuState(m.menu, kOpen, MF_BYCOMMAND) & MF_HILITE);
}

TEST_F(MenuTracking, TheKeyboardMovesPastSeparatorsWrapsAndReturnChooses) {
    TestMenu m;
    // Down: Open; Up twice: More (wrapped), Radio; Up twice more: Grayed,
    // then Save (the separator passed); Return chooses Save.
    steps = {[](HWND) { Press({VK_DOWN, VK_UP, VK_UP, VK_UP, VK_UP, VK_RETURN}); }};
    EXPECT_EQ(Track(m.menu, TPM_RETURNCMD), BOOL(kSave));
    std::vector<Note> expected = {Select(m.menu, kOpen, 0), Select(m.menu, kMoreAt, MF_POPUP),
                                  Select(m.menu, kRadio, MF_CHECKED),
                                  Select(m.menu, kGrayed, MF_GRAYED),
                                  Select(m.menu, kSave, MF_CHECKED)};
    for (const Note& n : Closing(m.menu))
        expected.push_back(n);
    EXPECT_EQ(Told(), expected);
    EXPECT_TRUE(Posted(owner_).empty()) << "TPM_RETURNCMD posts nothing";
}

TEST_F(MenuTracking, ClosingWithoutAChoicePostsNothing) {
    const struct {
        const char* how;
        std::function<void(HWND owner, HWND popup)> act;
        size_t idles; // WM_ENTERIDLEs sent before it closed
    } cases[] = {
        {"Escape", [](HWND, HWND) { Press({VK_ESCAPE}); }, 1},
        {"Alt", [](HWND, HWND) { Press({VK_MENU}); }, 1},
        {"F10", [](HWND, HWND) { Press({VK_F10}); }, 1},
        {"a click outside",
         [](HWND o, HWND) {
             Click(o, POINT{kLeft + 380, kTop + 280});
         },
         1},
        {"a right click outside",
         [](HWND o, HWND) {
             Click(o, POINT{kLeft + 5, kTop + 5}, 3);
         },
         1},
        {"a click on a separator, then Escape",
         [](HWND o, HWND p) {
             Click(o, ItemPoint(p, kSeparatorAt));
             steps.push_back([](HWND) { Press({VK_ESCAPE}); });
         },
         2},
        {"a click on a greyed item, then Escape",
         [](HWND o, HWND p) {
             Click(o, ItemPoint(p, kGrayedAt));
             steps.push_back([](HWND) { Press({VK_ESCAPE}); });
         },
         2},
        {"Return on a greyed item, then Escape",
         [](HWND, HWND) {
             Press({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
             steps.push_back([](HWND) { Press({VK_ESCAPE}); });
         },
         2},
        {"nobody answering (headless)", [](HWND, HWND) {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        TestMenu m;
        notes.clear();
        next_step = 0;
        HWND shown = nullptr;
        steps = {[&](HWND popup) {
            shown = popup;
            c.act(owner_, popup);
        }};
        EXPECT_EQ(Track(m.menu, TPM_RETURNCMD), 0);
        size_t idles = 0;
        for (const Note& n : notes)
            idles += n.msg == WM_ENTERIDLE;
        EXPECT_EQ(idles, c.idles);
        EXPECT_TRUE(Posted(owner_).empty());
        const std::vector<Note> told = Told();
        ASSERT_GE(told.size(), 3u);
        EXPECT_EQ(std::vector<Note>(told.end() - 3, told.end()), Closing(m.menu));
        EXPECT_TRUE(shown);
        EXPECT_FALSE(IsWindow(shown)) << "the drop-down's window is gone";
    }
}

TEST_F(MenuTracking, SubMenusOpenByKeyboardAndByMouse) {
    TestMenu m;
    // The keyboard: M opens More with its first item selected, Left goes
    // back, Right opens it again, Return chooses Inner.
    steps = {[](HWND) { Press({'M', VK_LEFT, VK_RIGHT, VK_RETURN}); }};
    EXPECT_EQ(Track(m.menu, TPM_RETURNCMD), BOOL(kInner));
    const std::vector<Note> keyboard = Told();
    const std::vector<Note> opening = {
        Select(m.menu, kMoreAt, MF_POPUP),
        {WM_INITMENUPOPUP, WPARAM(m.sub), MAKELPARAM(kMoreAt, FALSE)},
        Select(m.sub, kInner, 0),
    };
    ASSERT_GE(keyboard.size(), 7u);
    EXPECT_EQ(std::vector<Note>(keyboard.begin(), keyboard.begin() + 3), opening);
    EXPECT_EQ(keyboard[3], (Note{WM_UNINITMENUPOPUP, WPARAM(m.sub), 0})) << "Left closed it";

    // The mouse: resting on More opens it; a click in it chooses.
    notes.clear();
    next_step = 0;
    steps = {[&](HWND popup) { Move(owner_, ItemPoint(popup, kMoreAt)); },
             [&](HWND inner) { Click(owner_, ItemPoint(inner, 0)); }};
    EXPECT_TRUE(Track(m.menu));
    const std::vector<Note> mouse = Told();
    ASSERT_GE(mouse.size(), 3u);
    EXPECT_EQ(mouse[0], Select(m.menu, kMoreAt, MF_POPUP | MF_MOUSESELECT));
    EXPECT_EQ(mouse[1], (Note{WM_INITMENUPOPUP, WPARAM(m.sub), MAKELPARAM(kMoreAt, FALSE)}));
    EXPECT_EQ(mouse[2], Select(m.sub, kInner, MF_MOUSESELECT));
    // Both drop-downs close, the inner one first.
    EXPECT_EQ(std::vector<Note>(mouse.end() - 4, mouse.end()),
              (std::vector<Note>{{WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0},
                                 {WM_UNINITMENUPOPUP, WPARAM(m.sub), 0},
                                 {WM_UNINITMENUPOPUP, WPARAM(m.menu), 0},
                                 {WM_EXITMENULOOP, TRUE, 0}}));
    const std::vector<MSG> posted = Posted(owner_);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].wParam, MAKEWPARAM(kInner, 0));

    // Escape in the sub-menu closes it alone; a second Escape the menu.
    notes.clear();
    next_step = 0;
    steps = {[](HWND) { Press({'M', VK_ESCAPE}); }, [](HWND) { Press({VK_ESCAPE}); }};
    EXPECT_EQ(Track(m.menu, TPM_RETURNCMD), 0);
    EXPECT_EQ(next_step, 2u) << "the menu stayed open after the first Escape";
}

TEST_F(MenuTracking, MnemonicsChooseAndOtherCharactersAskTheOwner) {
    TestMenu m;
    steps = {[](HWND) { Press({'S'}); }};
    EXPECT_EQ(Track(m.menu, TPM_RETURNCMD), BOOL(kSave));

    // A character no item has: WM_MENUCHAR decides.
    const struct {
        LRESULT answer;
        BOOL chosen;
    } answers[] = {
        {MAKELRESULT(0, MNC_IGNORE), 0}, // nothing happens; idle, it closes
        {MAKELRESULT(0, MNC_CLOSE), 0},  // closes
        {MAKELRESULT(kRadioAt, MNC_EXECUTE), BOOL(kRadio)},
    };
    for (const auto& a : answers) {
        notes.clear();
        next_step = 0;
        steps = {[](HWND) { Press({'Z'}); }};
        on_menu_char = [&](WPARAM wp, LPARAM lp) {
            EXPECT_EQ(wp, MAKEWPARAM('z', MF_POPUP));
            EXPECT_EQ(lp, LPARAM(m.menu));
            return a.answer;
        };
        EXPECT_EQ(Track(m.menu, TPM_RETURNCMD), a.chosen);
        size_t asked = 0;
        for (const Note& n : notes)
            asked += n.msg == WM_MENUCHAR;
        EXPECT_EQ(asked, 1u);
    }
}

TEST_F(MenuTracking, NoNotifySendsNothingAndInputWaitingBeforehandIsUsed) {
    TestMenu m;
    // Queued before the call: the menu opens at (150, 150) and the click
    // lands on its first item.
    const int y = 150 + 3 + ItemHeight() / 2;
    Click(owner_, POINT{180, y});
    EXPECT_TRUE(Track(m.menu, TPM_NONOTIFY));
    EXPECT_TRUE(notes.empty());
    const std::vector<MSG> posted = Posted(owner_);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].wParam, MAKEWPARAM(kOpen, 0));
}

TEST_F(MenuTracking, AlignmentFlagsPlaceTheMenuAndItStaysOnTheScreen) {
    TestMenu m;
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    using Expect = POINT (*)(POINT at, SIZE size);
    const struct {
        UINT flags;
        POINT at;
        Expect top_left;
    } cases[] = {
        {0, {300, 200}, [](POINT at, SIZE) { return at; }},
        {TPM_RIGHTALIGN | TPM_BOTTOMALIGN,
         {300, 200},
         [](POINT at, SIZE s) {
             return POINT{at.x - s.cx, at.y - s.cy};
         }},
        {TPM_CENTERALIGN | TPM_VCENTERALIGN,
         {300, 200},
         [](POINT at, SIZE s) {
             return POINT{at.x - s.cx / 2, at.y - s.cy / 2};
         }},
        // At the screen's bottom-right corner it opens up and to the left.
        {0,
         {sw - 2, sh - 2},
         [](POINT at, SIZE s) {
             return POINT{at.x - s.cx, at.y - s.cy};
         }},
        // Centred on the left edge it is pushed back onto the screen.
        {TPM_CENTERALIGN,
         {0, 10},
         [](POINT at, SIZE) {
             return POINT{0, at.y};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "flags " << c.flags << " at " << c.at.x << "," << c.at.y);
        RECT r{};
        notes.clear();
        next_step = 0;
        steps = {[&](HWND popup) { GetWindowRect(popup, &r); }};
        Track(m.menu, c.flags | TPM_RETURNCMD, c.at);
        const SIZE size{r.right - r.left, r.bottom - r.top};
        EXPECT_GT(size.cx, 40);
        const POINT expected = c.top_left(c.at, size);
        EXPECT_EQ(r.left, expected.x);
        EXPECT_EQ(r.top, expected.y);
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= sw && r.bottom <= sh);
    }
}

TEST_F(MenuTracking, AMenuLargerThanTheScreenIsCutAtItsSize) {
    HMENU menu = CreatePopupMenu();
    for (UINT id = 1; id <= 10000; ++id)
        AppendMenuA(menu, MF_STRING, id, "Item");
    const std::string wide(65536, 'W');
    AppendMenuA(menu, MF_STRING, 10001, wide.c_str());
    RECT r{};
    // Up from no selection wraps to the last item, below the screen: it can
    // still be chosen by key.
    steps = {[&](HWND popup) {
        GetWindowRect(popup, &r);
        Press({VK_UP, VK_RETURN});
    }};
    EXPECT_EQ(Track(menu, TPM_RETURNCMD, POINT{10, 10}), 10001);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN));
    DestroyMenu(menu);
}

TEST_F(MenuTracking, OnlyOneMenuAtATimeAndEndMenuClosesIt) {
    TestMenu m, other;
    BOOL nested = TRUE;
    DWORD error = 0;
    steps = {[&](HWND) {
        nested = TrackPopupMenu(other.menu, 0, 10, 10, 0, owner_, nullptr);
        error = GetLastError();
        EXPECT_TRUE(EndMenu());
    }};
    EXPECT_EQ(Track(m.menu, TPM_RETURNCMD), 0);
    EXPECT_FALSE(nested);
    EXPECT_EQ(error, DWORD(ERROR_POPUP_ALREADY_ACTIVE));
    EXPECT_EQ(next_step, 1u);

    // Bad handles fail at once.
    SetLastError(0);
    EXPECT_FALSE(TrackPopupMenu(nullptr, 0, 0, 0, 0, owner_, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_MENU_HANDLE));
    EXPECT_FALSE(TrackPopupMenu(m.menu, 0, 0, 0, 0, reinterpret_cast<HWND>(0x1234), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(MenuTracking, TheOwnerOrTheMenuGoingAwayEndsTrackingQuietly) {
    {
        TestMenu m;
        steps = {[&](HWND) { DestroyWindow(owner_); }};
        Track(m.menu);
        EXPECT_FALSE(IsWindow(owner_));
        EXPECT_EQ(Told(), std::vector<Note>{}) << "nothing is told to a window that went";
    }
    owner_ = MakeOwner();
    notes.clear();
    next_step = 0;
    HMENU menu = TestMenu().menu; // destroyed at once: a stale handle fails
    EXPECT_FALSE(TrackPopupMenu(menu, 0, 0, 0, 0, owner_, nullptr));

    TestMenu m;
    steps = {[&](HWND) {
        Press({VK_DOWN});
        DestroyMenu(m.menu); // the menu and its sub-menu go; Down and Return find nothing
        Press({VK_RETURN});
    }};
    EXPECT_EQ(Track(m.menu, 0), TRUE);
    EXPECT_TRUE(Posted(owner_).empty());
    m.menu = CreatePopupMenu(); // for the destructor
}

// ---- pixels --------------------------------------------------------------------

COLORREF At(const PresentedImage& img, int x, int y) {
    const uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
    return RGB(p[0], p[1], p[2]);
}

// How many pixels of the rectangle (image coordinates) have the colour.
int Count(const PresentedImage& img, RECT r, COLORREF colour) {
    int n = 0;
    for (LONG y = r.top; y < r.bottom; ++y)
        for (LONG x = r.left; x < r.right; ++x)
            n += At(img, int(x), int(y)) == colour;
    return n;
}

// An item's row in the owner's image: the menu's window at `popup`.
RECT ItemRow(const RECT& popup, int position, int left, int right) {
    int y = 3;
    for (int i = 0; i < position; ++i)
        y += i == kSeparatorAt ? 9 : ItemHeight();
    const int h = position == kSeparatorAt ? 9 : ItemHeight();
    return RECT{popup.left - kLeft + left, popup.top - kTop + y, popup.left - kLeft + right,
                popup.top - kTop + y + h};
}

TEST_F(MenuTracking, TheDropDownShowsInTheOwnersPresentedImage) {
    TestMenu m;
    qv::testing::CapturePresented(true);
    PresentedImage img;
    RECT popup{};
    steps = {[](HWND) { Press({VK_DOWN}); },
             [&](HWND p) {
                 GetWindowRect(p, &popup);
                 EXPECT_TRUE(qv::testing::LastPresented(owner_, img));
                 RECT save{};
                 EXPECT_TRUE(GetMenuItemRect(nullptr, m.menu, kSaveAt, &save));
                 EXPECT_EQ(save.left, popup.left + 3);
                 EXPECT_EQ(save.top, popup.top + 3 + ItemHeight());
                 EXPECT_EQ(save.bottom - save.top, ItemHeight());
             }};
    Track(m.menu, TPM_RETURNCMD);
    ASSERT_EQ(img.width, kWidth);
    const COLORREF face = GetSysColor(COLOR_MENU), text = GetSysColor(COLOR_MENUTEXT),
                   highlight = GetSysColor(COLOR_HIGHLIGHT), gray = GetSysColor(COLOR_GRAYTEXT),
                   white = RGB(255, 255, 255);
    const int width = popup.right - popup.left;
    // Beside the menu, the owner's own white client area.
    EXPECT_EQ(At(img, popup.right - kLeft + 2, popup.top - kTop + 5), white);
    EXPECT_EQ(At(img, popup.left - kLeft - 2, popup.top - kTop + 5), white);
    // The raised frame: white outer top-left edge, dark outer bottom-right.
    EXPECT_EQ(At(img, popup.left - kLeft + 5, popup.top - kTop), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(At(img, popup.left - kLeft + 5, popup.bottom - kTop - 1),
              GetSysColor(COLOR_3DDKSHADOW));
    // Open, selected: the highlight with its text in the highlight text colour.
    const RECT open = ItemRow(popup, kOpenAt, 3, width - 3);
    EXPECT_GT(Count(img, open, highlight), 200);
    EXPECT_GT(Count(img, open, GetSysColor(COLOR_HIGHLIGHTTEXT)), 10);
    // Save: its label in the text colour, a check mark in the margin.
    EXPECT_GT(Count(img, ItemRow(popup, kSaveAt, 21, width - 21), text), 10);
    EXPECT_GT(Count(img, ItemRow(popup, kSaveAt, 3, 21), text), 10);
    EXPECT_EQ(Count(img, ItemRow(popup, kSaveAt, 3, width - 3), highlight), 0);
    // The separator: a shadow line over a light one, the face around.
    const RECT sep = ItemRow(popup, kSeparatorAt, 3, width - 3);
    EXPECT_GT(Count(img, sep, GetSysColor(COLOR_3DSHADOW)), width / 2);
    // Greyed: grey text embossed with white, nothing in the text colour.
    const RECT grayed = ItemRow(popup, kGrayedAt, 21, width - 21);
    EXPECT_GT(Count(img, grayed, gray), 10);
    EXPECT_GT(Count(img, grayed, white), 5);
    EXPECT_EQ(Count(img, grayed, text), 0);
    // Radio: a bullet in the margin, roundish (no corner pixels of its box).
    const RECT bullet = ItemRow(popup, kRadioAt, 3, 21);
    const int bullet_pixels = Count(img, bullet, text);
    EXPECT_GE(bullet_pixels, 25);
    EXPECT_LE(bullet_pixels, 45);
    // The accelerator, right-aligned: text at the right of Open's row.
    EXPECT_GT(Count(img, ItemRow(popup, kOpenAt, width - 60, width - 18),
                    GetSysColor(COLOR_HIGHLIGHTTEXT)),
              10);
    // More: an arrow at the right.
    EXPECT_GT(Count(img, ItemRow(popup, kMoreAt, width - 18, width - 3), text), 8);
    // Elsewhere the face colour fills the menu.
    EXPECT_EQ(At(img, popup.left - kLeft + 10, popup.bottom - kTop - 4), face);
}

TEST_F(MenuTracking, AGLFrameStaysUnderAndAroundTheMenu) {
    DestroyWindow(owner_);
    owner_ = MakeOwner();
    HDC dc = GetDC(owner_);
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.cColorBits = 32;
    ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd));
    HGLRC rc = wglCreateContext(dc);
    ASSERT_TRUE(wglMakeCurrent(dc, rc));
    // A frame no menu could be mistaken for: four quadrants.
    glEnable(GL_SCISSOR_TEST);
    const struct {
        int x, y;
        float r, g, b;
    } quadrants[] = {{0, 0, 1, 0, 0}, {200, 0, 0, 1, 0}, {0, 150, 0, 0, 1}, {200, 150, 1, 1, 0}};
    for (const auto& q : quadrants) {
        glScissor(q.x, q.y, 200, 150);
        glClearColor(q.r, q.g, q.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    qv::testing::CapturePresented(true);
    ASSERT_TRUE(SwapBuffers(dc));
    PresentedImage frame, open, closed;
    ASSERT_TRUE(qv::testing::LastPresented(owner_, frame));

    TestMenu m;
    RECT popup{};
    steps = {[](HWND) { Press({VK_DOWN}); },
             [&](HWND p) {
                 GetWindowRect(p, &popup);
                 EXPECT_TRUE(qv::testing::LastPresented(owner_, open));
             }};
    Track(m.menu, TPM_RETURNCMD, POINT{kLeft + 150, kTop + 100});
    ASSERT_TRUE(qv::testing::LastPresented(owner_, closed));
    ASSERT_EQ(open.rgba.size(), frame.rgba.size());
    RECT in_image = popup;
    OffsetRect(&in_image, -kLeft, -kTop);
    int changed_outside = 0, same_inside = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const bool inside = PtInRect(&in_image, POINT{x, y});
            const bool same = At(open, x, y) == At(frame, x, y);
            changed_outside += !inside && !same;
            same_inside += inside && same;
        }
    EXPECT_EQ(changed_outside, 0) << "the GL frame around the menu";
    EXPECT_LT(same_inside, 10) << "the menu covers the frame where it lies";
    EXPECT_EQ(At(open, int(in_image.left) + 10, int(in_image.bottom) - 4), GetSysColor(COLOR_MENU));
    EXPECT_EQ(closed.rgba, frame.rgba) << "once closed, the frame as it was";

    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(rc);
    ReleaseDC(owner_, dc);
}

} // namespace

// ---- the menu bar ------------------------------------------------------------------

enum : UINT { kNew = 301, kExit = 302, kZoom = 401 };

// An owner with a bar "File" (New, Exit) and "View" (Zoom), driven through
// the host's input: the bar's click and menu keys reach default processing,
// which tracks the bar.
class BarTracking : public MenuTracking {
  protected:
    void SetUp() override {
        MenuTracking::SetUp();
        bar_ = CreateMenu();
        file_ = CreatePopupMenu();
        view_ = CreatePopupMenu();
        AppendMenuA(file_, MF_STRING, kNew, "&New");
        AppendMenuA(file_, MF_STRING, kExit, "E&xit");
        AppendMenuA(view_, MF_STRING, kZoom, "&Zoom");
        AppendMenuA(bar_, MF_POPUP, reinterpret_cast<UINT_PTR>(file_), "&File");
        AppendMenuA(bar_, MF_POPUP, reinterpret_cast<UINT_PTR>(view_), "&View");
        ASSERT_TRUE(SetMenu(owner_, bar_)); // the window destroys it with itself
    }
    // Runs the program's loop until nothing is left; the commands it got.
    std::vector<WPARAM> Run() {
        std::vector<WPARAM> commands;
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_COMMAND) commands.push_back(m.wParam);
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        return commands;
    }
    // A title's rectangle on the screen, and a point in the owner's client
    // coordinates (the bar lies above them).
    RECT Title(int position) {
        RECT r{};
        EXPECT_TRUE(GetMenuItemRect(owner_, bar_, UINT(position), &r));
        return r;
    }
    void ClickScreen(POINT screen) {
        POINT client = screen;
        ScreenToClient(owner_, &client);
        InjectMouseMove(owner_, client.x, client.y);
        InjectButton(owner_, 1, true, client.x, client.y);
        InjectButton(owner_, 1, false, client.x, client.y);
    }
    static void AltWith(UINT vk) {
        InjectKey(nullptr, VK_MENU, true);
        InjectKey(nullptr, vk, true);
        InjectKey(nullptr, vk, false);
        InjectKey(nullptr, VK_MENU, false);
    }
    std::vector<Note> Closing() const {
        return {{WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0},
                {WM_UNINITMENUPOPUP, WPARAM(open_), 0},
                {WM_EXITMENULOOP, FALSE, 0}};
    }
    HMENU bar_ = nullptr, file_ = nullptr, view_ = nullptr;
    HMENU open_ = nullptr; // the drop-down expected open at the end
};

TEST_F(BarTracking, AClickOnATitleThenOnAnItemChoosesIt) {
    const RECT file = Title(0);
    RECT shown{};
    steps = {[&](HWND popup) {
        GetWindowRect(popup, &shown);
        ClickScreen(ItemPoint(popup, 0));
    }};
    ClickScreen(POINT{(file.left + file.right) / 2, (file.top + file.bottom) / 2});
    EXPECT_EQ(Run(), std::vector<WPARAM>{MAKEWPARAM(kNew, 0)});
    // The drop-down hangs below its title.
    EXPECT_EQ(shown.left, file.left);
    EXPECT_EQ(shown.top, file.bottom);
    open_ = file_;
    std::vector<Note> expected = {
        {WM_ENTERMENULOOP, FALSE, 0},
        {WM_INITMENU, WPARAM(bar_), 0},
        Select(bar_, 0, MF_POPUP | MF_MOUSESELECT),
        {WM_INITMENUPOPUP, WPARAM(file_), MAKELPARAM(0, FALSE)},
        Select(file_, kNew, MF_MOUSESELECT),
    };
    for (const Note& n : Closing())
        expected.push_back(n);
    EXPECT_EQ(Told(), expected);
}

TEST_F(BarTracking, AltThenArrowsThenReturn) {
    // Alt alone selects File without opening it; Right moves to View, Down
    // opens it with Zoom selected, Return chooses.
    steps = {[](HWND) { Press({VK_RIGHT, VK_DOWN, VK_RETURN}); }};
    Press({VK_MENU});
    EXPECT_EQ(Run(), std::vector<WPARAM>{MAKEWPARAM(kZoom, 0)});
    open_ = view_;
    std::vector<Note> expected = {
        {WM_ENTERMENULOOP, FALSE, 0},
        {WM_INITMENU, WPARAM(bar_), 0},
        Select(bar_, 0, MF_POPUP),
        Select(bar_, 1, MF_POPUP),
        {WM_INITMENUPOPUP, WPARAM(view_), MAKELPARAM(1, FALSE)},
        Select(view_, kZoom, 0),
    };
    for (const Note& n : Closing())
        expected.push_back(n);
    EXPECT_EQ(Told(), expected);
}

TEST_F(BarTracking, AltAndAMnemonicOpenThatTitle) {
    HWND shown = nullptr;
    steps = {[&](HWND popup) {
        shown = popup;
        Press({'X'}); // Exit's mnemonic in File
    }};
    AltWith('F');
    EXPECT_EQ(Run(), std::vector<WPARAM>{MAKEWPARAM(kExit, 0)});
    EXPECT_TRUE(shown);
    EXPECT_FALSE(IsWindow(shown));
}

TEST_F(BarTracking, EscapeClosesTheDropDownThenTheBar) {
    std::vector<Note> after_first;
    steps = {[](HWND) { Press({VK_ESCAPE}); },
             [&](HWND popup) {
                 EXPECT_EQ(popup, nullptr) << "no drop-down is open, the title stays selected";
                 after_first = Told();
                 Press({VK_ESCAPE});
             }};
    AltWith('V');
    EXPECT_TRUE(Run().empty());
    EXPECT_EQ(next_step, 2u);
    ASSERT_FALSE(after_first.empty());
    EXPECT_EQ(after_first.back(), (Note{WM_UNINITMENUPOPUP, WPARAM(view_), 0}));
    const std::vector<Note> told = Told();
    EXPECT_EQ(std::vector<Note>(told.end() - 2, told.end()),
              (std::vector<Note>{{WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0},
                                 {WM_EXITMENULOOP, FALSE, 0}}));
}

TEST_F(BarTracking, MovingOverAnotherTitleSwitchesTheOpenDropDown) {
    const RECT view = Title(1);
    HWND second = nullptr;
    steps = {[&](HWND) {
                 POINT p{(view.left + view.right) / 2, (view.top + view.bottom) / 2};
                 ScreenToClient(owner_, &p);
                 InjectMouseMove(owner_, p.x, p.y);
             },
             [&](HWND popup) {
                 second = popup;
                 ClickScreen(ItemPoint(popup, 0));
             }};
    AltWith('F');
    EXPECT_EQ(Run(), std::vector<WPARAM>{MAKEWPARAM(kZoom, 0)});
    RECT r{};
    EXPECT_FALSE(GetWindowRect(second, &r)) << "closed";
}
