// The tests' GL context on Windows: a hidden pop-up window of its own class
// with the framework's pixel format and a context made current on it,
// through plain Win32 and WGL (the layer's host is not there).
#include "../gl_context.h"

#include <windows.h>
#include <GL/gl.h>

namespace qvtest {

namespace {

const char kClassName[] = "QuorvelTestGLContext";

// The function-local static registers the class once per process, and later calls reuse the first
// result, even a failure. CS_OWNDC gives the window its own DC, which keeps the pixel format set
// on it.
bool RegisterContextClass() {
    static const bool registered = [] {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kClassName;
        return RegisterClassExA(&wc) != 0;
    }();
    return registered;
}

// The header stores every handle as uintptr_t; these helpers cast the values back.
HWND Window(uintptr_t h) {
    return reinterpret_cast<HWND>(h);
}
HDC Device(uintptr_t h) {
    return reinterpret_cast<HDC>(h);
}
HGLRC Context(uintptr_t h) {
    return reinterpret_cast<HGLRC>(h);
}

} // namespace

// Each handle is stored before the next step, so an early return leaves the destructor to free
// exactly what was made, and ok() stays false.
GLContext::GLContext(int width, int height) : width_(width), height_(height) {
    if (!RegisterContextClass()) return;
    HWND window = CreateWindowExA(0, kClassName, "quorvel test context", WS_POPUP, 0, 0, width,
                                  height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window) return;
    window_ = reinterpret_cast<uintptr_t>(window);
    HDC dc = GetDC(window);
    if (!dc) return;
    device_ = reinterpret_cast<uintptr_t>(dc);

    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    // 24 colour bits plus 8 alpha, a depth of 24 and a stencil of 8 request the format that the
    // header describes.
    pfd.cColorBits = 24;
    pfd.cAlphaBits = 8;
    pfd.cDepthBits = 24;
    pfd.cStencilBits = 8;
    const int format = ChoosePixelFormat(dc, &pfd);
    if (!format || !SetPixelFormat(dc, format, &pfd)) return;
    HGLRC context = wglCreateContext(dc);
    if (!context) return;
    context_ = reinterpret_cast<uintptr_t>(context);
    current_ = wglMakeCurrent(dc, context) != FALSE;
    if (current_) glViewport(0, 0, width, height);
}

GLContext::~GLContext() {
    if (context_) {
        // The context is unbound only when it is current on this thread, and that happens before
        // it is deleted.
        if (wglGetCurrentContext() == Context(context_)) wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(Context(context_));
    }
    // Teardown goes in reverse order of creation: the context first, then the DC, then the window.
    if (device_) ReleaseDC(Window(window_), Device(device_));
    if (window_) DestroyWindow(Window(window_));
}

bool GLContext::MakeCurrent() {
    // Without a context this returns false without calling WGL.
    current_ = context_ && wglMakeCurrent(Device(device_), Context(context_)) != FALSE;
    return current_;
}

} // namespace qvtest
