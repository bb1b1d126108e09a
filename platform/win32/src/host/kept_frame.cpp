// A GL window's last frame, kept while a menu is open over it, so that the
// window can present again (a highlight moves, a drop-down opens or closes)
// without the program drawing: the copy is drawn as the bottom layer.
#include <GL/gl.h>
#include <GL/glext.h>

#include <map>

#include "host/host_state.h"

namespace qv::host {

namespace {

struct KeptFrame {
    std::vector<uint8_t> pixels; // B, G, R, A bytes, top row first: a Layer's words
    int width = 0, height = 0;
    uint64_t version = 0;
};

std::map<WindowId, KeptFrame>& Kept() {
    static std::map<WindowId, KeptFrame> kept;
    return kept;
}

// Set while the kept frame itself is being presented: that swap is not a
// new frame of the program's.
bool presenting_kept = false;

uint64_t NextVersion() {
    static uint64_t version = 0;
    return ++version;
}

// The buffer that shows what the window presented last. Headless surfaces
// are EGL pbuffers, on which a swap has no effect: the buffer drawn into is
// the frame. On a display a swap leaves the back buffer undefined, and the
// frame is what the front buffer holds.
GLenum PresentedBuffer() {
    if (!detail::S().headless) return GL_FRONT;
    GLint draw_buffer = 0;
    glGetIntegerv(GL_DRAW_BUFFER, &draw_buffer);
    return GLenum(draw_buffer);
}

bool Read(detail::NativeWindow& w, GLenum buffer, KeptFrame& frame) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(w.sdl, &width, &height);
    if (!detail::ReadColourBuffer(buffer, width, height, GL_BGRA, frame.pixels)) return false;
    frame.width = width;
    frame.height = height;
    frame.version = NextVersion();
    return true;
}

} // namespace

namespace detail {

void RefreshKeptFrame(NativeWindow& w) {
    auto it = Kept().find(w.id);
    if (it == Kept().end() || presenting_kept) return;
    GLint draw_buffer = 0;
    glGetIntegerv(GL_DRAW_BUFFER, &draw_buffer);
    Read(w, GLenum(draw_buffer), it->second);
}

} // namespace detail

bool KeepFrame(WindowId window) {
    detail::NativeWindow* w = detail::FindWindow(window);
    if (!w || !w->used_by_gl) return false;
    detail::PresentingContext context(*w);
    if (!context.id()) return false;
    KeptFrame frame;
    if (!Read(*w, PresentedBuffer(), frame)) return false;
    Kept()[window] = std::move(frame);
    return true;
}

void ReleaseFrame(WindowId window) {
    Kept().erase(window);
}

bool PresentKeptFrame(WindowId window, const std::vector<Layer>& layers) {
    auto it = Kept().find(window);
    if (it == Kept().end()) return false;
    const KeptFrame& frame = it->second;
    std::vector<Layer> all;
    all.reserve(layers.size() + 1);
    Layer base;
    // Never a window's key: those are the layer's handle values (32 bits).
    base.key = (uint64_t(1) << 63) | window;
    base.version = frame.version;
    base.pixels = frame.pixels.data();
    base.stride = frame.width * 4;
    base.width = frame.width;
    base.height = frame.height;
    base.clip_right = frame.width;
    base.clip_bottom = frame.height;
    all.push_back(base);
    all.insert(all.end(), layers.begin(), layers.end());
    presenting_kept = true;
    const bool ok = SwapWindow(window, all);
    presenting_kept = false;
    return ok;
}

} // namespace qv::host
