// The framework's status bar as it shows: over the framework window's GL
// picture at every swap, in the presented image of the test seam, the GL
// picture above it untouched, and uploaded again only when it changed.
#include <quorvel.h>
#include <commctrl.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using namespace quorvel;

namespace {

COLORREF At(const qv::testing::PresentedImage& img, int x, int y) {
    const uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
    return RGB(p[0], p[1], p[2]);
}

} // namespace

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
