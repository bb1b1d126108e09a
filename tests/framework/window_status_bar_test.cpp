// The framework's status bar: CREATESTATUSBAR's steps (the text, the
// window, the edges copied and handed over), its failures, and the bar as it
// shows over the framework window's GL picture at every swap.
#include <quorvel.h>
#include <commctrl.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace quorvel;

namespace {

// Every SB_SETPARTS that reaches a status window, recorded on its way in.
struct PartsMessage {
    HWND window;
    WPARAM count;
    LPARAM edges;
};
std::vector<PartsMessage> sent_parts;
WNDPROC status_proc = nullptr;

LRESULT CALLBACK Recorder(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == SB_SETPARTS) sent_parts.push_back({hwnd, wp, lp});
    return CallWindowProcA(status_proc, hwnd, msg, wp, lp);
}

// A parent window, and the status class made to record what it is sent.
HWND RecordingParent() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "StatusBarParent";
    RegisterClassA(&wc);
    HWND parent = CreateWindowExA(0, "StatusBarParent", "p", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                                  nullptr, nullptr, nullptr, nullptr);
    if (!status_proc) {
        HWND probe = CreateStatusWindowA(WS_CHILD, "", parent, 1);
        status_proc = reinterpret_cast<WNDPROC>(
            SetClassLongPtrA(probe, GCLP_WNDPROC, reinterpret_cast<LONG_PTR>(Recorder)));
        DestroyWindow(probe);
    }
    sent_parts.clear();
    return parent;
}

std::string FilenameBytes() {
    return std::string(FILENAME.data(), 261);
}

std::string Expected(const char* text) {
    std::string s(261, '\0');
    std::memcpy(s.data(), text, std::strlen(text));
    return s;
}

COLORREF At(const qv::testing::PresentedImage& img, int x, int y) {
    const uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
    return RGB(p[0], p[1], p[2]);
}

} // namespace

TEST(StatusBar, CopiesTheEdgesAndHandsThemToTheBar) {
    HWND parent = RecordingParent();
    struct Case {
        int32_t parts;
        std::vector<int32_t> items;
        LRESULT expected_parts; // as SB_GETPARTS reports them afterwards
    };
    std::vector<int32_t> twenty;
    for (int32_t i = 1; i <= 20; ++i)
        twenty.push_back(i * 30);
    const Case cases[] = {
        {0, {}, 1}, // SB_SETPARTS with 0 parts is refused: the bar keeps its one part
        {3, {100, 200, -1}, 3},
        {20, twenty, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parts);
        EDGES = {};
        for (size_t i = 0; i < c.items.size(); ++i)
            STATUSITEM[int64_t(i) + 1] = c.items[i];
        MAXSTATUSITEM = c.parts;
        sent_parts.clear();
        HWND bar = CREATESTATUSBAR(parent);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar, AWND);
        EXPECT_EQ(GetWindowLongA(bar, GWL_STYLE) & 0xFFFF0000, 0x50000000);
        EXPECT_EQ(GetDlgCtrlID(bar), 30482);
        ASSERT_EQ(sent_parts.size(), 1u);
        EXPECT_EQ(sent_parts[0].window, bar);
        EXPECT_EQ(sent_parts[0].count, WPARAM(c.parts));
        EXPECT_EQ(sent_parts[0].edges, reinterpret_cast<LPARAM>(&EDGES[1]));
        for (int32_t i = 1; i <= 20; ++i)
            EXPECT_EQ(EDGES[i], i <= c.parts ? c.items[size_t(i - 1)] : 0) << i;

        std::vector<int> edges(20, 0);
        EXPECT_EQ(SendMessageA(bar, SB_GETPARTS, 20, reinterpret_cast<LPARAM>(edges.data())),
                  c.expected_parts);
        char text[32] = {};
        SendMessageA(bar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, "Percorso file");
        if (c.parts == 3) {
            EXPECT_EQ(std::vector<int>(edges.begin(), edges.begin() + 3),
                      (std::vector<int>{100, 200, -1}));
            RECT client{}, last{};
            GetClientRect(bar, &client);
            ASSERT_TRUE(SendMessageA(bar, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&last)));
            EXPECT_EQ(last.left, 202);
            EXPECT_EQ(last.right, client.right); // -1 reaches the right end
        }
        DestroyWindow(bar);
    }
    DestroyWindow(parent);
}

TEST(StatusBar, ASecondCallOverwritesTheTextAndTheHandle) {
    HWND parent = RecordingParent();
    MAXSTATUSITEM = 0;
    HWND first = CREATESTATUSBAR(parent);
    std::memset(FILENAME.data(), 'Z', 261);
    HWND second = CREATESTATUSBAR(parent);
    EXPECT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(AWND, second);
    EXPECT_EQ(FilenameBytes(), Expected("Percorso file"));
    DestroyWindow(parent);
}

TEST(StatusBar, WithoutAParentThereIsNoBarAndNothingIsSent) {
    RecordingParent();
    MAXSTATUSITEM = 3;
    AWND = reinterpret_cast<HWND>(1);
    std::memset(FILENAME.data(), 'Z', 261);
    EXPECT_EQ(CREATESTATUSBAR(nullptr), nullptr);
    EXPECT_EQ(AWND, nullptr);
    EXPECT_TRUE(sent_parts.empty());
    EXPECT_EQ(FilenameBytes(), Expected("Percorso file"));
}

TEST(StatusBarDeathTest, MoreThanTwentyPartsIsARangeCheckError) {
    HWND parent = RecordingParent();
    MAXSTATUSITEM = 21;
    EXPECT_EXIT(CREATESTATUSBAR(parent), testing::ExitedWithCode(201), "Range check error");
}

// The framework window with a GL picture and a three-part bar, as an
// application asks for it.
TEST(StatusBar, ShowsOverTheGLPictureAtEverySwap) {
    SHOWSTATUSBAR = true;
    MAXSTATUSITEM = 3;
    STATUSITEM[1] = 100;
    STATUSITEM[2] = 200;
    STATUSITEM[3] = -1;
    ASSERT_TRUE(CREATEOGLWINDOW("status", 800, 600, 32, false));
    ASSERT_NE(HSTATUS, nullptr);
    ASSERT_EQ(HSTATUS, AWND);
    RECT client{};
    GetClientRect(HWINDOW, &client);
    const int width = client.right, height = client.bottom, top = height - 20;

    // A picture that differs at every pixel, so that nothing the bar does to
    // the rows above it can hide.
    auto frame = [&] {
        glViewport(0, 0, width, height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 1, 0, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClear(GL_COLOR_BUFFER_BIT);
        glBegin(GL_QUADS);
        glColor3f(1, 0, 0);
        glVertex2f(0, 0);
        glColor3f(0, 1, 0);
        glVertex2f(1, 0);
        glColor3f(0, 0, 1);
        glVertex2f(1, 1);
        glColor3f(1, 1, 1);
        glVertex2f(0, 1);
        glEnd();
        qv::testing::PresentedImage img;
        EXPECT_TRUE(SwapBuffers(DCWINDOW));
        EXPECT_TRUE(qv::testing::LastPresented(HWINDOW, img));
        return img;
    };
    qv::testing::CapturePresented(true);
    ShowWindow(HSTATUS, SW_HIDE);
    const qv::testing::PresentedImage bare = frame();
    ShowWindow(HSTATUS, SW_SHOWNA);
    const qv::testing::PresentedImage with_bar = frame();
    ASSERT_EQ(with_bar.width, width);
    ASSERT_EQ(with_bar.height, height);
    const size_t above = size_t(top) * size_t(width) * 4;
    EXPECT_TRUE(
        std::equal(bare.rgba.begin(), bare.rgba.begin() + long(above), with_bar.rgba.begin()));
    EXPECT_NE(bare.rgba, with_bar.rgba);

    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(At(with_bar, 50, top), face);
    EXPECT_EQ(At(with_bar, width - 1, height - 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(At(with_bar, 99, top + 10), GetSysColor(COLOR_BTNHIGHLIGHT)); // part 1 ends
    EXPECT_EQ(At(with_bar, 102, top + 10), GetSysColor(COLOR_BTNSHADOW));   // part 2 starts
    EXPECT_EQ(At(with_bar, 199, top + 10), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(At(with_bar, 202, top + 10), GetSysColor(COLOR_BTNSHADOW));

    // "Percorso file" lies in the first part, within its measured extent.
    HDC dc = GetDC(HSTATUS);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    ::SIZE extent{};
    ASSERT_TRUE(GetTextExtentPoint32A(dc, "Percorso file", 13, &extent));
    ReleaseDC(HSTATUS, dc);
    auto ink = [&](const qv::testing::PresentedImage& img, int from, int to) {
        std::pair<int, int> span{to, from};
        for (int y = top + 3; y < height - 1; ++y)
            for (int x = from; x < to; ++x)
                if (At(img, x, y) != face)
                    span = {std::min(span.first, x), std::max(span.second, x + 1)};
        return span;
    };
    const auto first = ink(with_bar, 1, 99);
    EXPECT_GE(first.first, 3);
    EXPECT_LE(first.second, 3 + extent.cx);
    EXPECT_GT(first.second, 3 + extent.cx - 4);
    EXPECT_EQ(ink(with_bar, 103, 199).second, 103); // the other parts are empty
    EXPECT_EQ(ink(with_bar, 203, width - 1).second, 203);

    // A new text shows at the next swap, and only its part is uploaded again.
    const uint64_t uploads = qv::testing::SurfaceUploads();
    frame();
    EXPECT_EQ(qv::testing::SurfaceUploads(), uploads);
    SendMessageA(HSTATUS, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>("Nuovo testo"));
    const qv::testing::PresentedImage changed = frame();
    EXPECT_EQ(qv::testing::SurfaceUploads(), uploads + 1);
    EXPECT_GT(ink(changed, 103, 199).second, 110);
    EXPECT_EQ(ink(changed, 1, 99), first);
    DELETEOGLWINDOW();
}

TEST(StatusBar, TheWindowProcedureRepaintsTheBar) {
    SHOWSTATUSBAR = true;
    ASSERT_TRUE(CREATEOGLWINDOW("status", 800, 600, 32, false));
    ASSERT_NE(HSTATUS, nullptr);
    auto invalid = [] { return GetUpdateRect(HSTATUS, nullptr, FALSE) != FALSE; };
    InvalidateRect(HSTATUS, nullptr, TRUE);
    ASSERT_TRUE(invalid());
    // Any message with wParam 0 repaints it before default processing...
    GLWNDPROC(HWINDOW, WM_NULL, 0, 0);
    EXPECT_FALSE(invalid());
    // ...one with another wParam does not; a paint message always does.
    InvalidateRect(HSTATUS, nullptr, TRUE);
    GLWNDPROC(HWINDOW, WM_NULL, 1, 0);
    EXPECT_TRUE(invalid());
    GLWNDPROC(HWINDOW, WM_PAINT, 1, 0);
    EXPECT_FALSE(invalid());
    DELETEOGLWINDOW();
    EXPECT_FALSE(IsWindow(HSTATUS)); // the bar went with its parent
}
