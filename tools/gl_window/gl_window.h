// A captioned window with an OpenGL context current on it, set up the way a
// plain Win32 OpenGL program does: for the programs that measure or try the
// layer without the framework (quorvel-plainwindow, quorvel-plain-frame).
#pragma once

#include <windows.h>

namespace gl_window {

struct GlWindow {
    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
};

// Registers the class, shows a captioned pop-up of the given outer size at
// the default position, asks for RGBA 8-8-8-8 with depth 24 and stencil 8,
// double-buffered, and makes a context current. On failure returns false
// and names the step that failed in *failed.
bool Open(const char* class_name, const char* title, WNDPROC procedure, int width, int height,
          GlWindow& out, const char** failed);

// Lets go of the context, deletes it and destroys the window.
void Close(GlWindow& gl);

} // namespace gl_window
