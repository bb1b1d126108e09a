// The framework's status bar: CREATESTATUSBAR's steps (the text, the
// window, the edges copied and handed over), its failures, and GLWNDPROC's
// repaints of it. Plain Win32 only, so it runs against Windows too.
#include <quorvel.h>
#include <commctrl.h>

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

} // namespace

TEST(StatusBar, CopiesTheEdgesAndHandsThemToTheBar) {
    HWND parent = RecordingParent();
    struct Case {
        int32_t parts;
        std::vector<int32_t> items;
        LRESULT expected_parts; // as SB_GETPARTS reports them afterwards; -1: not looked at
    };
    std::vector<int32_t> twenty;
    for (int32_t i = 1; i <= 20; ++i)
        twenty.push_back(i * 30);
    const Case cases[] = {
        {0, {}, -1}, // what a bar makes of 0 parts is the platform's affair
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
        const LRESULT parts =
            SendMessageA(bar, SB_GETPARTS, 20, reinterpret_cast<LPARAM>(edges.data()));
        if (c.expected_parts >= 0) {
            EXPECT_EQ(parts, c.expected_parts);
        }
        char text[32] = {};
        SendMessageA(bar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, "Percorso file");
        if (c.parts == 3) {
            EXPECT_EQ(std::vector<int>(edges.begin(), edges.begin() + 3),
                      (std::vector<int>{100, 200, -1}));
            RECT client{}, last{};
            GetClientRect(bar, &client);
            ASSERT_TRUE(SendMessageA(bar, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&last)));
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
