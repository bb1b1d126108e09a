// Presenting a window that draws no GL: its own GDI surface and its
// children's, composed in memory and shown through SDL's window surface.
#include <algorithm>
#include <cstring>

#include "host/host_state.h"

namespace qv::host {

namespace {

// Copies the part (in the layer's own pixels) of the layer that is visible
// into the picture (0x00RRGGBB words, `width` to a row).
void ComposePart(std::vector<uint32_t>& picture, int width, int height, const Layer& l,
                 const int* part) {
    const int left = std::max({l.clip_left, l.x + part[0], 0});
    const int top = std::max({l.clip_top, l.y + part[1], 0});
    const int right = std::min({l.clip_right, l.x + part[2], width});
    const int bottom = std::min({l.clip_bottom, l.y + part[3], height});
    if (!l.pixels || left >= right || top >= bottom) return;
    for (int y = top; y < bottom; ++y) {
        const uint8_t* src = l.pixels + size_t(y - l.y) * size_t(l.stride) + size_t(left - l.x) * 4;
        std::memcpy(&picture[size_t(y) * size_t(width) + size_t(left)], src,
                    size_t(right - left) * 4);
    }
}

// A shaped window shows only its region's rectangles.
void Compose(std::vector<uint32_t>& picture, int width, int height, const Layer& l) {
    if (!l.shape) {
        const int whole[4] = {0, 0, l.width, l.height};
        ComposePart(picture, width, height, l, whole);
        return;
    }
    for (size_t i = 0; i < l.shape_rects; ++i)
        ComposePart(picture, width, height, l, l.shape + 4 * i);
}

} // namespace

bool PresentSoftware(WindowId window, const std::vector<Layer>& layers) {
    detail::NativeWindow* w = detail::FindWindow(window);
    if (!w || !w->sdl || w->used_by_gl) return false;
    int width = 0, height = 0;
    SDL_GetWindowSize(w->sdl, &width, &height);
    if (width <= 0 || height <= 0) return false;

    std::vector<uint32_t> picture(size_t(width) * size_t(height), 0);
    for (const Layer& l : layers)
        Compose(picture, width, height, l);

    if (SDL_Surface* screen = SDL_GetWindowSurface(w->sdl)) {
        SDL_ConvertPixels(std::min(width, screen->w), std::min(height, screen->h),
                          SDL_PIXELFORMAT_RGB888, picture.data(), width * 4, screen->format->format,
                          screen->pixels, screen->pitch);
        SDL_UpdateWindowSurface(w->sdl);
    }
    if (detail::S().present_capture) {
        w->presented.width = width;
        w->presented.height = height;
        w->presented.rgba.resize(picture.size() * 4);
        uint8_t* out = w->presented.rgba.data();
        for (uint32_t px : picture) {
            *out++ = uint8_t(px >> 16);
            *out++ = uint8_t(px >> 8);
            *out++ = uint8_t(px);
            *out++ = 255;
        }
        w->has_presented = true;
    }
    return true;
}

bool UsesGL(WindowId window) {
    detail::NativeWindow* w = detail::FindWindowEvenClosed(window);
    return w && w->used_by_gl;
}

} // namespace qv::host
