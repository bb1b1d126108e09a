// A plain window of the layer: captioned, 800 by 600, titled in
// Windows-1252, cleared to one colour every frame with OpenGL. Escape or
// closing the window ends it with status 0.
#include <windows.h>

#include <GL/gl.h>

#include <cstdio>

#include "gl_window.h"

namespace {

bool running = true;

// "Quorvel: è una finestra semplice" in Windows-1252 (0xE8 is è).
const char kTitle[] = "Quorvel: \xE8 una finestra semplice";

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_KEYDOWN:
        if (wparam == VK_ESCAPE) {
            DestroyWindow(window);
            return 0;
        }
        break;
    case WM_DESTROY:
        running = false;
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

int Fail(const char* what) {
    std::fprintf(stderr, "quorvel-plainwindow: %s failed\n", what);
    return 1;
}

} // namespace

int main() {
    gl_window::GlWindow gl;
    const char* failed = "";
    if (!gl_window::Open("QuorvelPlainWindow", kTitle, WindowProc, 800, 600, gl, &failed))
        return Fail(failed);
    HWND window = gl.window;
    HDC dc = gl.dc;

    RECT client;
    GetClientRect(window, &client);
    glViewport(0, 0, client.right, client.bottom);
    bool announced = false;
    while (running) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) running = false;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        glClearColor(0.125f, 0.375f, 0.625f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (SwapBuffers(dc) && !announced) {
            // Scripts driving the window wait for this line.
            std::printf("quorvel-plainwindow: first frame presented\n");
            std::fflush(stdout);
            announced = true;
        }
        Sleep(10);
    }

    gl_window::Close(gl);
    return 0;
}
