// The tests' GL context under the layer: a hidden native window and context
// of the host, made without the user layer.
#include "gl_context.h"

#include <GL/gl.h>

// The support library sees only the layer's public headers; the host is
// the one way to a context that needs no window of the user layer.
#include "../../platform/win32/src/host/host.h"

namespace qvtest {

GLContext::GLContext(int width, int height) : width_(width), height_(height) {
    qv::host::WindowDesc desc;
    desc.title_utf8 = "quorvel test context";
    desc.width = width;
    desc.height = height;
    desc.decorated = false;
    desc.visible = false;
    window_ = qv::host::CreateNativeWindow(desc);
    if (!window_) return;
    context_ = qv::host::CreateGLContext(uint32_t(window_), 1);
    if (!context_) return;
    current_ = qv::host::MakeCurrent(uint32_t(window_), uint32_t(context_));
    if (current_) glViewport(0, 0, width, height);
}

GLContext::~GLContext() {
    if (context_) qv::host::DeleteGLContext(uint32_t(context_));
    if (window_) qv::host::DestroyNativeWindow(uint32_t(window_));
}

bool GLContext::MakeCurrent() {
    current_ = context_ && qv::host::MakeCurrent(uint32_t(window_), uint32_t(context_));
    return current_;
}

} // namespace qvtest
