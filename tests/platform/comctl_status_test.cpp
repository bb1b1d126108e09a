// The common controls' status window: where it puts itself, what its
// messages keep and answer (bad input included), how it looks in the
// presented picture of its parent, and that it leaves nothing behind.
#include <windows.h>
#include <commctrl.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include "no_fonts.h"

#include <string>
#include <vector>

namespace {

constexpr int kWidth = 400, kHeight = 300;

HWND Parent() {
    static bool registered = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "StatusParent";
        return RegisterClassA(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    return CreateWindowExA(0, "StatusParent", "parent", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                           kHeight, nullptr, nullptr, nullptr, nullptr);
}

RECT PlaceInParent(HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

RECT PartRect(HWND bar, int part) {
    RECT r{};
    EXPECT_TRUE(SendMessageA(bar, SB_GETRECT, WPARAM(part), reinterpret_cast<LPARAM>(&r))) << part;
    return r;
}

void ExpectRect(const RECT& r, LONG left, LONG top, LONG right, LONG bottom) {
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

std::string Text(HWND bar, int part) {
    const LRESULT length = SendMessageA(bar, SB_GETTEXTLENGTHA, WPARAM(part), 0);
    std::string out(size_t(LOWORD(length)) + 1, '\x7F');
    SendMessageA(bar, SB_GETTEXTA, WPARAM(part), reinterpret_cast<LPARAM>(out.data()));
    EXPECT_EQ(out.back(), '\0');
    out.pop_back();
    return out;
}

COLORREF At(const qv::testing::PresentedImage& img, int x, int y) {
    const uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
    return RGB(p[0], p[1], p[2]);
}

qv::testing::PresentedImage Presented(HWND parent) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&m);
    PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
    qv::testing::PresentedImage img;
    EXPECT_TRUE(qv::testing::LastPresented(parent, img));
    return img;
}

} // namespace

TEST(StatusWindow, LiesAlongTheBottomAndKeepsItsParts) {
    INITCOMMONCONTROLSEX icc{sizeof icc - 1, ICC_BAR_CLASSES};
    EXPECT_FALSE(InitCommonControlsEx(&icc));
    EXPECT_FALSE(InitCommonControlsEx(nullptr));
    icc.dwSize = sizeof icc;
    EXPECT_TRUE(InitCommonControlsEx(&icc));
    HWND parent = Parent();
    // The class exists for CreateWindowExA as well as for CreateStatusWindowA.
    HWND plain = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD, 0, 0, 0, 0, parent, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    ExpectRect(PlaceInParent(plain), 0, kHeight - 20, kWidth, kHeight);
    DestroyWindow(plain);
    HWND bar = CreateStatusWindowA(WS_CHILD | WS_VISIBLE, "Pronto", parent, 30482);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetDlgCtrlID(bar), 30482);
    ExpectRect(PlaceInParent(bar), 0, kHeight - 20, kWidth, kHeight);
    char text[32];
    EXPECT_EQ(GetWindowTextA(bar, text, sizeof text), 6);
    EXPECT_STREQ(text, "Pronto");
    EXPECT_EQ(Text(bar, 0), "Pronto");

    // One part to begin with, over the whole bar.
    int edges[3] = {};
    EXPECT_EQ(SendMessageA(bar, SB_GETPARTS, 3, reinterpret_cast<LPARAM>(edges)), 1);
    EXPECT_EQ(edges[0], -1);
    const int parts[3] = {100, 200, -1};
    EXPECT_TRUE(SendMessageA(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts)));
    EXPECT_EQ(SendMessageA(bar, SB_GETPARTS, 3, reinterpret_cast<LPARAM>(edges)), 3);
    EXPECT_EQ(std::vector<int>(edges, edges + 3), std::vector<int>(parts, parts + 3));
    EXPECT_EQ(SendMessageA(bar, SB_GETPARTS, 0, 0), 3);
    ExpectRect(PartRect(bar, 0), 0, 2, 100, 20);
    ExpectRect(PartRect(bar, 1), 102, 2, 200, 20);
    ExpectRect(PartRect(bar, 2), 202, 2, kWidth, 20);
    int borders[3] = {-1, -1, -1};
    EXPECT_TRUE(SendMessageA(bar, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders)));
    EXPECT_EQ(std::vector<int>(borders, borders + 3), (std::vector<int>{0, 2, 2}));

    // The parent passes its WM_SIZE on; the bar follows the new width, and
    // the last part reaches the new right end.
    SetWindowPos(parent, nullptr, 0, 0, 500, 350, SWP_NOMOVE | SWP_NOZORDER);
    SendMessageA(bar, WM_SIZE, 0, MAKELPARAM(500, 350));
    ExpectRect(PlaceInParent(bar), 0, 330, 500, 350);
    EXPECT_EQ(PartRect(bar, 2).right, 500);

    // A bigger font makes the bar taller at its next placing.
    HFONT big = CreateFontA(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    SendMessageA(bar, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
    EXPECT_EQ(SendMessageA(bar, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(big));
    SendMessageA(bar, WM_SIZE, 0, 0);
    EXPECT_GT(PlaceInParent(bar).bottom - PlaceInParent(bar).top, 20);
    EXPECT_EQ(PlaceInParent(bar).bottom, 350);

    // Simple mode: one part over the whole bar, with its own text.
    EXPECT_TRUE(SendMessageA(bar, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>("semplice")));
    SendMessageA(bar, SB_SIMPLE, TRUE, 0);
    EXPECT_TRUE(SendMessageA(bar, SB_ISSIMPLE, 0, 0));
    EXPECT_EQ(PartRect(bar, 0).right, 500);
    EXPECT_EQ(Text(bar, SB_SIMPLEID), "semplice");
    EXPECT_EQ(Text(bar, 0), "Pronto");
    DestroyWindow(parent);
    DeleteObject(big);
}

TEST(StatusWindow, RefusesBadInputAndLeavesNothingBehind) {
    const auto before = qv::testing::CountLiveObjects();
    HWND parent = Parent();
    HWND bar = CreateStatusWindowA(WS_CHILD | WS_VISIBLE, nullptr, parent, 1);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Text(bar, 0), "");
    const int parts[2] = {50, -1};
    ASSERT_TRUE(SendMessageA(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts)));
    std::vector<int> many(300, -1);
    struct Case {
        WPARAM count;
        const int* edges;
    };
    for (const Case& c : {Case{0, parts}, Case{257, many.data()}, Case{WPARAM(-1), many.data()},
                          Case{WPARAM(-3), parts}, Case{2, nullptr}}) {
        EXPECT_FALSE(SendMessageA(bar, SB_SETPARTS, c.count, reinterpret_cast<LPARAM>(c.edges)))
            << c.count;
        EXPECT_EQ(SendMessageA(bar, SB_GETPARTS, 0, 0), 2) << c.count;
    }
    EXPECT_TRUE(SendMessageA(bar, SB_SETPARTS, 256, reinterpret_cast<LPARAM>(many.data())));
    ASSERT_TRUE(SendMessageA(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts)));

    // Texts: a part out of range is refused; NULL is empty; the drawing
    // flags ride in the high byte and come back with the length.
    EXPECT_FALSE(SendMessageA(bar, SB_SETTEXTA, 2, reinterpret_cast<LPARAM>("x")));
    EXPECT_FALSE(SendMessageA(bar, SB_GETTEXTLENGTHA, 7, 0));
    EXPECT_TRUE(SendMessageA(bar, SB_SETTEXTA, 1 | SBT_POPOUT, reinterpret_cast<LPARAM>("uno")));
    EXPECT_EQ(SendMessageA(bar, SB_GETTEXTA, 1, 0), MAKELONG(3, SBT_POPOUT)); // NULL buffer
    EXPECT_TRUE(SendMessageA(bar, SB_SETTEXTA, 1, 0));
    EXPECT_EQ(Text(bar, 1), "");
    // 64 KiB: kept up to the 65535 characters a 16-bit length can report,
    // so that the buffer the length sizes holds what SB_GETTEXTA copies.
    const std::string huge(65536, 'x');
    EXPECT_TRUE(SendMessageA(bar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(huge.c_str())));
    EXPECT_EQ(LOWORD(SendMessageA(bar, SB_GETTEXTLENGTHA, 0, 0)), 65535);
    EXPECT_EQ(Text(bar, 0), huge.substr(0, 65535));
    EXPECT_TRUE(SendMessageA(bar, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("zero")));
    EXPECT_EQ(Text(bar, 0), "zero");
    UpdateWindow(parent);

    // No parent: no window, and a message to the NULL handle reaches nothing.
    EXPECT_EQ(CreateStatusWindowA(WS_CHILD | WS_VISIBLE, "x", nullptr, 1), nullptr);
    EXPECT_EQ(SendMessageA(nullptr, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts)), 0);

    // The parent goes first and takes its bar with it.
    DestroyWindow(parent);
    EXPECT_FALSE(IsWindow(bar));
    EXPECT_EQ(SendMessageA(bar, SB_GETPARTS, 0, 0), 0);
    EXPECT_EQ(qv::testing::CountLiveObjects(), before);
}

TEST(StatusWindow, DrawsAButtonFaceBarWithSunkenPartsAndText) {
    qv::testing::CapturePresented(true);
    HWND parent = Parent();
    HWND bar = CreateStatusWindowA(WS_CHILD | WS_VISIBLE, "Percorso file", parent, 1);
    const int parts[3] = {100, 200, -1};
    SendMessageA(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
    qv::testing::PresentedImage img = Presented(parent);
    ASSERT_EQ(img.width, kWidth);
    const int top = kHeight - 20;
    const COLORREF face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW),
                   light = GetSysColor(COLOR_BTNHIGHLIGHT);
    EXPECT_EQ(At(img, 50, top - 1), RGB(255, 255, 255)); // the parent above the bar
    EXPECT_EQ(At(img, 50, top), face);
    EXPECT_EQ(At(img, 50, top + 1), face);
    EXPECT_EQ(At(img, 50, top + 2), shadow); // the top of part 0's sunken edge
    EXPECT_EQ(At(img, 0, top + 10), shadow);
    EXPECT_EQ(At(img, 99, top + 10), light);
    EXPECT_EQ(At(img, 100, top + 10), face);
    EXPECT_EQ(At(img, 102, top + 10), shadow);
    EXPECT_EQ(At(img, 199, top + 10), light);
    EXPECT_EQ(At(img, 150, kHeight - 1), light);

    // The text lies inside part 0, from its inner margin on, and is as wide
    // as its extent says.
    HDC dc = GetDC(bar);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE extent{};
    GetTextExtentPoint32A(dc, "Percorso file", 13, &extent);
    ReleaseDC(bar, dc);
    int ink_left = kWidth, ink_right = 0;
    for (int y = top + 3; y < kHeight - 1; ++y)
        for (int x = 1; x < kWidth - 1; ++x)
            if (x != 99 && x != 102 && x != 199 && x != 202 && At(img, x, y) != face) {
                ink_left = std::min(ink_left, x);
                ink_right = std::max(ink_right, x + 1);
            }
    EXPECT_GE(ink_left, 3);
    EXPECT_LE(ink_right, 3 + extent.cx);
    EXPECT_GT(ink_right, 3 + extent.cx - 4);

    // A part without borders has no edge; a pop-out part a raised one.
    SendMessageA(bar, SB_SETTEXTA, 1 | SBT_NOBORDERS, reinterpret_cast<LPARAM>(""));
    SendMessageA(bar, SB_SETTEXTA, 2 | SBT_POPOUT, reinterpret_cast<LPARAM>(""));
    img = Presented(parent);
    EXPECT_EQ(At(img, 102, top + 10), face);
    EXPECT_EQ(At(img, 199, top + 10), face);
    EXPECT_EQ(At(img, 202, top + 10), light);
    EXPECT_EQ(At(img, kWidth - 1, top + 10), shadow);

    // No size grip without SBARS_SIZEGRIP; with it, ridges in the corner.
    auto corner_marked = [&](const qv::testing::PresentedImage& i) {
        for (int y = kHeight - 10; y < kHeight - 1; ++y)
            for (int x = kWidth - 10; x < kWidth - 1; ++x)
                if (At(i, x, y) != face) return true;
        return false;
    };
    EXPECT_FALSE(corner_marked(img));
    SetWindowLongA(bar, GWL_STYLE, GetWindowLongA(bar, GWL_STYLE) | SBARS_SIZEGRIP);
    InvalidateRect(bar, nullptr, TRUE);
    EXPECT_TRUE(corner_marked(Presented(parent)));
    DestroyWindow(parent);
}

// With no font to be found the bar keeps its height and draws its parts,
// without text. fontconfig is pointed at an empty configuration before
// anything starts it.
TEST(StatusWindow, WithoutAnyFontTheBarIsDrawnWithoutText) {
    ASSERT_TRUE(qvtest::HideAllFonts());

    qv::testing::CapturePresented(true);
    HWND parent = Parent();
    HWND bar = CreateStatusWindowA(WS_CHILD | WS_VISIBLE, "Percorso file", parent, 1);
    ASSERT_NE(bar, nullptr);
    ExpectRect(PlaceInParent(bar), 0, kHeight - 20, kWidth, kHeight);
    const qv::testing::PresentedImage img = Presented(parent);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(At(img, 50, kHeight - 20), face);
    EXPECT_EQ(At(img, 0, kHeight - 10), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(At(img, kWidth - 1, kHeight - 10), GetSysColor(COLOR_BTNHIGHLIGHT));
    for (int y = kHeight - 17; y < kHeight - 1; ++y)
        for (int x = 1; x < kWidth - 1; ++x)
            ASSERT_EQ(At(img, x, y), face) << x << "," << y;
    DestroyWindow(parent);
}
