// Child windows on screen: their GDI surfaces composited over a GL frame at
// every SwapBuffers (the program's GL state untouched, a surface uploaded
// only when it changed) and over a window without GL when the program goes
// back to its queue; painting and erasing on the way there.
#include <windows.h>
#include <win32/testing.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gl_window.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0),
                   kYellow = RGB(255, 255, 0);

// Children paint their client area in the colour kept in GWLP_USERDATA, and
// count their WM_PAINTs.
int paints = 0;
LRESULT CALLBACK ColourProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        ++paints;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        HBRUSH b = CreateSolidBrush(COLORREF(GetWindowLongPtrA(hwnd, GWLP_USERDATA)));
        FillRect(dc, &r, b);
        DeleteObject(b);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

void RegisterClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASSA wc{};
    wc.lpfnWndProc = ColourProc;
    wc.lpszClassName = "Colour";
    RegisterClassA(&wc);
    wc.lpfnWndProc = DefWindowProcA;
    wc.hbrBackground = CreateSolidBrush(kRed);
    wc.lpszClassName = "RedBackground";
    RegisterClassA(&wc);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    wc.lpszClassName = "NoBackground";
    RegisterClassA(&wc);
}

HWND Child(HWND parent, int x, int y, int w, int h, COLORREF colour, DWORD style = 0) {
    HWND c = CreateWindowExA(0, "Colour", "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                             nullptr, nullptr, nullptr);
    SetWindowLongPtrA(c, GWLP_USERDATA, LONG_PTR(colour));
    return c;
}

void Pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&m);
    PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE); // presents what the last paint drew
}

COLORREF At(const qv::testing::PresentedImage& img, int x, int y) {
    const uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
    return RGB(p[0], p[1], p[2]);
}

// A pop-up for a GL frame, without a background of its own.
HWND GLTarget(int w, int h) {
    RegisterClasses();
    return CreateWindowExA(0, "NoBackground", "gl", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr,
                           nullptr, nullptr, nullptr);
}

// Every piece of GL state the compositor could disturb, as numbers.
std::vector<double> GLStateSnapshot() {
    std::vector<double> s;
    auto ints = [&](GLenum e, int n) {
        GLint v[16] = {};
        glGetIntegerv(e, v);
        s.insert(s.end(), v, v + n);
    };
    auto floats = [&](GLenum e, int n) {
        GLfloat v[16] = {};
        glGetFloatv(e, v);
        s.insert(s.end(), v, v + n);
    };
    for (GLenum cap : {GL_TEXTURE_2D, GL_DEPTH_TEST, GL_BLEND, GL_LIGHTING, GL_CULL_FACE,
                       GL_SCISSOR_TEST, GL_FOG, GL_ALPHA_TEST, GL_STENCIL_TEST, GL_LIGHT0,
                       GL_TEXTURE_GEN_S, GL_COLOR_MATERIAL, GL_NORMALIZE})
        s.push_back(glIsEnabled(cap));
    ints(GL_TEXTURE_BINDING_2D, 1);
    ints(GL_ACTIVE_TEXTURE, 1);
    ints(GL_CLIENT_ACTIVE_TEXTURE, 1);
    ints(GL_CURRENT_PROGRAM, 1);
    ints(GL_MATRIX_MODE, 1);
    ints(GL_VIEWPORT, 4);
    ints(GL_SCISSOR_BOX, 4);
    ints(GL_UNPACK_ALIGNMENT, 1);
    ints(GL_UNPACK_ROW_LENGTH, 1);
    ints(GL_PACK_ALIGNMENT, 1);
    ints(GL_POLYGON_MODE, 2);
    ints(GL_DRAW_BUFFER, 1);
    ints(GL_DEPTH_FUNC, 1);
    ints(GL_BLEND_SRC, 1);
    ints(GL_BLEND_DST, 1);
    floats(GL_CURRENT_COLOR, 4);
    floats(GL_CURRENT_TEXTURE_COORDS, 4);
    floats(GL_COLOR_CLEAR_VALUE, 4);
    floats(GL_MODELVIEW_MATRIX, 16);
    floats(GL_PROJECTION_MATRIX, 16);
    floats(GL_TEXTURE_MATRIX, 16);
    GLint env = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    s.push_back(env);
    return s;
}

// An entry point beyond OpenGL 1.1 (through void(*)(), the generic type).
template <typename T> T Entry(const char* name) {
    return reinterpret_cast<T>(reinterpret_cast<void (*)()>(wglGetProcAddress(name)));
}

GLuint TrivialProgram() {
    auto create_shader = Entry<PFNGLCREATESHADERPROC>("glCreateShader");
    auto source = Entry<PFNGLSHADERSOURCEPROC>("glShaderSource");
    auto compile = Entry<PFNGLCOMPILESHADERPROC>("glCompileShader");
    auto create = Entry<PFNGLCREATEPROGRAMPROC>("glCreateProgram");
    auto attach = Entry<PFNGLATTACHSHADERPROC>("glAttachShader");
    auto link = Entry<PFNGLLINKPROGRAMPROC>("glLinkProgram");
    auto use = Entry<PFNGLUSEPROGRAMPROC>("glUseProgram");
    if (!create_shader || !source || !compile || !create || !attach || !link || !use) return 0;
    const char* vs = "void main() { gl_Position = ftransform(); }";
    const char* fs = "void main() { gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0); }";
    GLuint v = create_shader(GL_VERTEX_SHADER), f = create_shader(GL_FRAGMENT_SHADER);
    source(v, 1, &vs, nullptr);
    source(f, 1, &fs, nullptr);
    compile(v);
    compile(f);
    GLuint p = create();
    attach(p, v);
    attach(p, f);
    link(p);
    use(p);
    return p;
}

} // namespace

TEST(Compositing, ChildrenGoOverTheGLFrameAndLeaveItsStateAsItWas) {
    qvtest::GLWindow gl(GLTarget(120, 90));
    ASSERT_NE(gl.rc, nullptr);
    HWND bar = Child(gl.window, 0, 70, 120, 20, kBlue);
    HWND inner = Child(bar, 100, 5, 40, 40, kGreen); // reaches past the bar: clipped to it
    ASSERT_TRUE(inner);

    glClearColor(0.5f, 0.25f, 0.75f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    qv::testing::PresentedImage frame = gl.Present();
    ASSERT_EQ(frame.width, 120);
    ASSERT_EQ(frame.height, 90);
    const COLORREF clear = At(frame, 5, 5);
    EXPECT_EQ(At(frame, 5, 69), clear);
    EXPECT_EQ(At(frame, 5, 70), kBlue);
    EXPECT_EQ(At(frame, 99, 89), kBlue);
    EXPECT_EQ(At(frame, 100, 75), kGreen);
    EXPECT_EQ(At(frame, 119, 89), kGreen);
    EXPECT_EQ(At(frame, 105, 69), clear); // the grandchild stops at its parent's edge

    // A state as unlike the defaults as a program makes it.
    GLuint textures[2];
    glGenTextures(2, textures);
    auto active = Entry<PFNGLACTIVETEXTUREPROC>("glActiveTexture");
    ASSERT_NE(active, nullptr);
    active(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, textures[1]);
    glEnable(GL_TEXTURE_2D);
    active(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
    for (GLenum cap : {GL_DEPTH_TEST, GL_BLEND, GL_LIGHTING, GL_CULL_FACE, GL_SCISSOR_TEST, GL_FOG,
                       GL_ALPHA_TEST, GL_LIGHT0, GL_TEXTURE_GEN_S, GL_NORMALIZE})
        glEnable(cap);
    glDepthFunc(GL_GREATER);
    glBlendFunc(GL_ONE, GL_ONE);
    glScissor(1, 2, 3, 4);
    glViewport(3, 4, 50, 40);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 7);
    glPixelStorei(GL_PACK_ALIGNMENT, 2);
    glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
    glTexCoord4f(0.5f, 0.25f, 0.125f, 2.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-3, 5, -2, 7, 1, 20);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(33, 1, 2, 3);
    glMatrixMode(GL_TEXTURE);
    glScalef(2, 3, 4);
    const GLuint program = TrivialProgram();
    EXPECT_NE(program, 0u);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    SetWindowLongPtrA(bar, GWLP_USERDATA, LONG_PTR(kYellow));
    InvalidateRect(bar, nullptr, FALSE);
    const std::vector<double> before = GLStateSnapshot();
    frame = gl.Present();
    EXPECT_EQ(GLStateSnapshot(), before);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // The invalidated child painted before the frame went out.
    EXPECT_EQ(At(frame, 5, 75), kYellow);
}

TEST(Compositing, AFrameInWhichNoChildChangedUploadsNothing) {
    qvtest::GLWindow gl(GLTarget(80, 60));
    ASSERT_NE(gl.rc, nullptr);
    HWND a = Child(gl.window, 0, 40, 80, 20, kBlue);
    Child(gl.window, 10, 10, 10, 10, kGreen);
    gl.Present();
    const uint64_t warm = qv::testing::SurfaceUploads();
    gl.Present();
    gl.Present();
    EXPECT_EQ(qv::testing::SurfaceUploads(), warm);

    paints = 0;
    InvalidateRect(a, nullptr, TRUE);
    gl.Present();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(qv::testing::SurfaceUploads(), warm + 1); // only the child that painted

    // A hidden child shows no more; shown again, it is back.
    ShowWindow(a, SW_HIDE);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(At(gl.Present(), 5, 50), RGB(0, 0, 0));
    ShowWindow(a, SW_SHOW);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(At(gl.Present(), 5, 50), kBlue);
}

TEST(Compositing, AWindowWithoutGLPresentsItsSurfaceAndItsChildren) {
    RegisterClasses();
    qv::testing::CapturePresented(true);
    HWND top = CreateWindowExA(0, "RedBackground", "gdi", WS_POPUP | WS_VISIBLE, 0, 0, 100, 60,
                               nullptr, nullptr, nullptr, nullptr);
    HWND low = Child(top, 10, 10, 40, 20, kBlue, WS_CLIPSIBLINGS);
    HWND high = Child(top, 30, 20, 40, 20, kGreen, WS_CLIPSIBLINGS); // made last: on top
    Pump();
    qv::testing::PresentedImage img;
    ASSERT_TRUE(qv::testing::LastPresented(top, img));
    ASSERT_EQ(img.width, 100);
    EXPECT_EQ(At(img, 5, 5), kRed); // the class brush erased the parent
    EXPECT_EQ(At(img, 15, 15), kBlue);
    EXPECT_EQ(At(img, 35, 25), kGreen);
    EXPECT_EQ(At(img, 75, 35), kRed);

    // Raised to the top, the lower sibling covers the other.
    SetWindowPos(low, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Pump();
    ASSERT_TRUE(qv::testing::LastPresented(top, img));
    EXPECT_EQ(At(img, 35, 25), kBlue);

    // Without WS_CLIPSIBLINGS the sibling now below draws over the one above
    // it when it paints, as on Win32; the one above, painting again, covers
    // it once more.
    SetWindowLongA(high, GWL_STYLE, GetWindowLongA(high, GWL_STYLE) & ~WS_CLIPSIBLINGS);
    InvalidateRect(high, nullptr, TRUE);
    Pump();
    ASSERT_TRUE(qv::testing::LastPresented(top, img));
    EXPECT_EQ(At(img, 35, 25), kGreen);
    EXPECT_EQ(At(img, 15, 15), kBlue);
    InvalidateRect(low, nullptr, TRUE);
    Pump();
    ASSERT_TRUE(qv::testing::LastPresented(top, img));
    EXPECT_EQ(At(img, 35, 25), kBlue);

    // UpdateWindow paints at once.
    SetWindowLongPtrA(high, GWLP_USERDATA, LONG_PTR(kYellow));
    InvalidateRect(high, nullptr, TRUE);
    paints = 0;
    UpdateWindow(top);
    EXPECT_EQ(paints, 1);
    DestroyWindow(top);
}

TEST(Compositing, ANullClassBrushErasesNothing) {
    RegisterClasses();
    HWND top = CreateWindowExA(0, "NoBackground", "gdi", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                               nullptr, nullptr, nullptr, nullptr);
    HWND red = CreateWindowExA(0, "RedBackground", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, top,
                               nullptr, nullptr, nullptr);
    Pump();
    HDC dc = GetDC(top);
    SetPixel(dc, 30, 30, kBlue);
    ReleaseDC(top, dc);
    InvalidateRect(top, nullptr, TRUE);
    InvalidateRect(red, nullptr, TRUE);
    UpdateWindow(top);
    dc = GetDC(top);
    EXPECT_EQ(GetPixel(dc, 30, 30), kBlue);
    ReleaseDC(top, dc);
    dc = GetDC(red);
    EXPECT_EQ(GetPixel(dc, 5, 5), kRed);
    ReleaseDC(red, dc);
    DestroyWindow(top);
}
