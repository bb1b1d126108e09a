// A layer window drawn with OpenGL for tests: a context on the window, made
// current, and the frame a swap presents as the test seam reads it back.
// Header-only, for the tests that run against the layer alone.
#pragma once

#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

namespace qvtest {

class GLWindow {
  public:
    // Takes the window: it is destroyed with the helper, after the context.
    explicit GLWindow(HWND w) : window(w), dc(GetDC(w)) {
        PIXELFORMATDESCRIPTOR pfd{};
        pfd.nSize = sizeof pfd;
        pfd.nVersion = 1;
        pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        pfd.cColorBits = 32;
        pfd.cDepthBits = 24;
        SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd);
        rc = wglCreateContext(dc);
        wglMakeCurrent(dc, rc);
    }
    ~GLWindow() {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(rc);
        ReleaseDC(window, dc);
        DestroyWindow(window);
    }
    GLWindow(const GLWindow&) = delete;
    GLWindow& operator=(const GLWindow&) = delete;

    // Swaps, and gives back the whole native window as it was presented.
    qv::testing::PresentedImage Present() {
        qv::testing::CapturePresented(true);
        EXPECT_TRUE(SwapBuffers(dc));
        qv::testing::PresentedImage img;
        EXPECT_TRUE(qv::testing::LastPresented(window, img));
        return img;
    }

    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC rc = nullptr;
};

} // namespace qvtest
