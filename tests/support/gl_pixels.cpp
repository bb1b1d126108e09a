// Reading the tests' GL context back, the same on every platform.
#include "gl_context.h"

#include <windows.h>
#include <GL/gl.h>

namespace qvtest {

// Reads the whole read buffer of the current context, bottom row first. With a pack alignment of
// 1, each row is exactly width×4 bytes and fits the sized buffer; the caller's alignment is
// restored afterwards.
std::vector<uint8_t> GLContext::ReadPixels() const {
    std::vector<uint8_t> out(size_t(width_) * size_t(height_) * 4);
    GLint pack = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glPixelStorei(GL_PACK_ALIGNMENT, pack);
    return out;
}

uint32_t GLContext::Pixel(int x, int y) const {
    uint8_t p[4] = {0, 0, 0, 0};
    GLint pack = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    glPixelStorei(GL_PACK_ALIGNMENT, pack);
    // Packs the channels as R, G, B, A from high byte to low; opaque red, for example, gives
    // 0xFF0000FF.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

} // namespace qvtest
