// A plain Win32 OpenGL window's set-up and teardown (see gl_window.h).
#include "gl_window.h"

namespace gl_window {

// Each step runs only if the one before succeeded, and nothing is undone on failure: a class
// already registered or a window already shown stays, and out keeps the handles set before the
// failing step.
bool Open(const char* class_name, const char* title, WNDPROC procedure, int width, int height,
          GlWindow& out, const char** failed) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = class_name;
    // RegisterClassA fails when class_name is already registered in this process, so a second Open
    // with the same name returns false here.
    if (!RegisterClassA(&wc)) {
        *failed = "RegisterClassA";
        return false;
    }
    const DWORD style = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION |
                        WS_SYSMENU | WS_MINIMIZEBOX;
    out.window = CreateWindowExA(0, class_name, title, style, CW_USEDEFAULT, CW_USEDEFAULT, width,
                                 height, nullptr, nullptr, instance, nullptr);
    if (!out.window) {
        *failed = "CreateWindowExA";
        return false;
    }
    ShowWindow(out.window, SW_SHOWNORMAL);
    UpdateWindow(out.window);

    out.dc = GetDC(out.window);
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    pfd.cAlphaBits = 8;
    pfd.cDepthBits = 24;
    pfd.cStencilBits = 8;
    // ChoosePixelFormat returns the closest format the driver offers, which may differ from the
    // request; the format must be set on the dc before wglCreateContext, since the context takes
    // it from there.
    const int format = ChoosePixelFormat(out.dc, &pfd);
    if (!format || !SetPixelFormat(out.dc, format, &pfd)) {
        *failed = "the pixel format";
        return false;
    }
    out.context = wglCreateContext(out.dc);
    if (!out.context || !wglMakeCurrent(out.dc, out.context)) {
        *failed = "the rendering context";
        return false;
    }
    return true;
}

// The context is made not current and deleted before the dc it was made on is released, and the dc
// before its window is destroyed.
void Close(GlWindow& gl) {
    wglMakeCurrent(gl.dc, nullptr);
    wglDeleteContext(gl.context);
    ReleaseDC(gl.window, gl.dc);
    DestroyWindow(gl.window);
    // Resetting to null handles leaves gl no longer naming the destroyed window, dc or context.
    gl = GlWindow{};
}

} // namespace gl_window
