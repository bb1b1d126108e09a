// What a running program holds: the layer's live objects of each kind and
// the GL textures and display lists alive in the current context. Shared by
// the growth test and the soak benchmark, so both count the same things.
#pragma once

#include <windows.h>
#include <GL/gl.h>
#include <win32/testing.h>

#include <cstddef>

namespace census {

// GL names are small integers handed out from 1 upwards, so every name a
// program of this size holds lies below this bound.
inline constexpr GLuint kNamesProbed = 4096;

struct Census {
    qv::testing::LiveObjects live;
    size_t textures = 0, display_lists = 0;
    bool operator==(const Census&) const = default;
};

inline Census Take() {
    Census c;
    c.live = qv::testing::CountLiveObjects();
    if (wglGetCurrentContext()) {
        for (GLuint name = 1; name < kNamesProbed; ++name) {
            c.textures += glIsTexture(name) ? 1 : 0;
            c.display_lists += glIsList(name) ? 1 : 0;
        }
    }
    return c;
}

} // namespace census
