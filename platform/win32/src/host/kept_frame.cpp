// A GL window's last frame, kept while a menu is open over it, so that the
// window can present again (a highlight moves, a drop-down opens or closes)
// without the program drawing: the copy is drawn as the bottom layer.
#include "host/host_state.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <dlfcn.h>

#include <cstring>
#include <map>

// The X11 part of SDL's window information (SDL itself is built with it);
// after the host's own headers, whose names Xlib's macros (None) would take.
#define SDL_VIDEO_DRIVER_X11 1
#include <SDL2/SDL_syswm.h>
#include <X11/Xutil.h>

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

// An entry point of the Xlib SDL loaded, or NULL.
template <typename F> F Xlib(const char* name) {
    static void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    return xlib ? reinterpret_cast<F>(dlsym(xlib, name)) : nullptr;
}

// On X11 the frame is read from the X window itself: what it shows now.
// (After a swap GL's back buffer is undefined, and Mesa's software
// rasteriser reads its front buffer as black.) Only a viewable window is
// read (XGetImage fails with an X error otherwise), and only in the common
// 32-bit true-colour layout, 0x00RRGGBB words, which is a Layer's.
bool ReadFromX11(detail::NativeWindow& w, KeptFrame& frame) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w.sdl, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    static const auto get_attributes =
        Xlib<Status (*)(Display*, Window, XWindowAttributes*)>("XGetWindowAttributes");
    static const auto get_image =
        Xlib<XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int)>(
            "XGetImage");
    if (!get_attributes || !get_image) return false;
    Display* display = info.info.x11.display;
    XWindowAttributes attributes;
    if (!get_attributes(display, info.info.x11.window, &attributes) ||
        attributes.map_state != IsViewable)
        return false;
    const int width = attributes.width, height = attributes.height;
    XImage* image = get_image(display, info.info.x11.window, 0, 0, unsigned(width),
                              unsigned(height), AllPlanes, ZPixmap);
    if (!image) return false;
    const bool layout = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                        image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                        image->blue_mask == 0xFF;
    if (layout) {
        frame.pixels.resize(size_t(width) * size_t(height) * 4);
        for (int y = 0; y < height; ++y)
            std::memcpy(&frame.pixels[size_t(y) * size_t(width) * 4],
                        image->data + size_t(y) * size_t(image->bytes_per_line), size_t(width) * 4);
        frame.width = width;
        frame.height = height;
        frame.version = NextVersion();
    }
    XDestroyImage(image);
    return layout;
}

// Reads the buffer being drawn into.
bool ReadDrawBuffer(detail::NativeWindow& w, KeptFrame& frame) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(w.sdl, &width, &height);
    GLint draw_buffer = 0;
    glGetIntegerv(GL_DRAW_BUFFER, &draw_buffer);
    if (!detail::ReadColourBuffer(GLenum(draw_buffer), width, height, GL_BGRA, frame.pixels))
        return false;
    frame.width = width;
    frame.height = height;
    frame.version = NextVersion();
    return true;
}

// Headless surfaces are EGL pbuffers, on which a swap has no effect: the
// buffer drawn into holds the frame.
bool ReadPresented(detail::NativeWindow& w, KeptFrame& frame) {
    return detail::S().headless ? ReadDrawBuffer(w, frame) : ReadFromX11(w, frame);
}

} // namespace

namespace detail {

void RefreshKeptFrame(NativeWindow& w) {
    auto it = Kept().find(w.id);
    if (it != Kept().end() && !presenting_kept) ReadDrawBuffer(w, it->second);
}

} // namespace detail

bool KeepFrame(WindowId window) {
    detail::NativeWindow* w = detail::FindWindow(window);
    if (!w || !w->used_by_gl) return false;
    detail::PresentingContext context(*w);
    if (!context.id()) return false;
    KeptFrame frame;
    if (!ReadPresented(*w, frame)) return false;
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
