// Child surfaces drawn over a GL window's back buffer just before it is
// presented, each kept in a texture of the presenting context and uploaded
// only when it changed. The application's GL state is saved around the work
// and comes back exactly as it was.
#include <GL/gl.h>
#include <GL/glext.h>

#include <map>
#include <unordered_map>

#include "host/host_state.h"

namespace qv::host {

namespace detail {

namespace {

struct LayerTexture {
    GLuint name = 0;
    int width = 0, height = 0;
    uint64_t version = 0;
    bool used = false; // drawn in the frame being composed
};

// Per context: textures belong to the context they were made in.
std::map<ContextId, std::unordered_map<uint64_t, LayerTexture>>& Textures() {
    static std::map<ContextId, std::unordered_map<uint64_t, LayerTexture>> textures;
    return textures;
}

uint64_t uploads = 0;

// Entry points beyond OpenGL 1.1, through the dispatch of the system's libGL
// (valid for every context); NULL where the implementation lacks them.
struct Entries {
    PFNGLACTIVETEXTUREPROC active_texture = nullptr;
    PFNGLUSEPROGRAMPROC use_program = nullptr;
    PFNGLBINDBUFFERPROC bind_buffer = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bind_framebuffer = nullptr;
};

const Entries& GL() {
    static const Entries entries = [] {
        Entries e;
        e.active_texture =
            reinterpret_cast<PFNGLACTIVETEXTUREPROC>(SDL_GL_GetProcAddress("glActiveTexture"));
        e.use_program =
            reinterpret_cast<PFNGLUSEPROGRAMPROC>(SDL_GL_GetProcAddress("glUseProgram"));
        e.bind_buffer =
            reinterpret_cast<PFNGLBINDBUFFERPROC>(SDL_GL_GetProcAddress("glBindBuffer"));
        e.bind_framebuffer =
            reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBindFramebuffer"));
        return e;
    }();
    return entries;
}

// What the attribute stacks do not keep: the bound program, buffer and
// framebuffer, and the three matrices that are touched.
class SavedState {
  public:
    SavedState() {
        const Entries& gl = GL();
        if (gl.use_program) {
            glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
            if (program_) gl.use_program(0);
        }
        if (gl.bind_buffer) {
            glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpack_buffer_);
            if (unpack_buffer_) gl.bind_buffer(GL_PIXEL_UNPACK_BUFFER, 0);
        }
        if (gl.bind_framebuffer) {
            glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_framebuffer_);
            if (draw_framebuffer_) gl.bind_framebuffer(GL_DRAW_FRAMEBUFFER, 0);
        }
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
        if (gl.active_texture) gl.active_texture(GL_TEXTURE0);
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview_);
        glGetFloatv(GL_PROJECTION_MATRIX, projection_);
        glGetFloatv(GL_TEXTURE_MATRIX, texture_);
    }
    ~SavedState() {
        const Entries& gl = GL();
        if (gl.active_texture) gl.active_texture(GL_TEXTURE0);
        glMatrixMode(GL_TEXTURE);
        glLoadMatrixf(texture_);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(projection_);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(modelview_);
        glPopClientAttrib(); // pixel store, client active texture
        glPopAttrib();       // enables, viewport, colour, bindings, matrix mode...
        if (draw_framebuffer_) gl.bind_framebuffer(GL_DRAW_FRAMEBUFFER, GLuint(draw_framebuffer_));
        if (unpack_buffer_) gl.bind_buffer(GL_PIXEL_UNPACK_BUFFER, GLuint(unpack_buffer_));
        if (program_) gl.use_program(GLuint(program_));
    }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

  private:
    GLint program_ = 0, unpack_buffer_ = 0, draw_framebuffer_ = 0;
    GLfloat modelview_[16] = {}, projection_[16] = {}, texture_[16] = {};
};

// Both attribute stacks need a free level; a program that filled them gets
// its frame without the children rather than a stack overflow.
bool StacksHaveRoom() {
    GLint depth = 0, max = 0, client_depth = 0, client_max = 0;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
    glGetIntegerv(GL_MAX_ATTRIB_STACK_DEPTH, &max);
    glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &client_depth);
    glGetIntegerv(GL_MAX_CLIENT_ATTRIB_STACK_DEPTH, &client_max);
    return depth < max && client_depth < client_max;
}

// Fixed-function state that copies each texel to its pixel unchanged.
void SetPlainDrawing(int width, int height, bool double_buffer) {
    const Entries& gl = GL();
    GLint units = 1;
    if (gl.active_texture) glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    for (GLint u = units - 1; u >= 0; --u) {
        if (gl.active_texture) gl.active_texture(GLenum(GL_TEXTURE0 + u));
        glDisable(GL_TEXTURE_1D);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_3D);
        glDisable(GL_TEXTURE_CUBE_MAP);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glDisable(GL_TEXTURE_GEN_R);
        glDisable(GL_TEXTURE_GEN_Q);
    }
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);

    for (GLenum cap : {GL_LIGHTING, GL_DEPTH_TEST, GL_BLEND, GL_ALPHA_TEST, GL_FOG, GL_STENCIL_TEST,
                       GL_CULL_FACE, GL_COLOR_LOGIC_OP, GL_POLYGON_STIPPLE, GL_POLYGON_SMOOTH,
                       GL_COLOR_SUM, GL_DITHER})
        glDisable(cap);
    GLint planes = 0;
    glGetIntegerv(GL_MAX_CLIP_PLANES, &planes);
    for (GLint i = 0; i < planes; ++i)
        glDisable(GLenum(GL_CLIP_PLANE0 + i));
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDrawBuffer(double_buffer ? GL_BACK : GL_FRONT);
    glViewport(0, 0, width, height);
    glEnable(GL_SCISSOR_TEST);

    // Pixel transfer would change the texels on their way up.
    glPixelTransferi(GL_MAP_COLOR, GL_FALSE);
    for (GLenum scale : {GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE, GL_ALPHA_SCALE})
        glPixelTransferf(scale, 1.0f);
    for (GLenum bias : {GL_RED_BIAS, GL_GREEN_BIAS, GL_BLUE_BIAS, GL_ALPHA_BIAS})
        glPixelTransferf(bias, 0.0f);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_IMAGE_HEIGHT, 0);
    glPixelStorei(GL_UNPACK_SKIP_IMAGES, 0);

    // One unit of the projection is one pixel, y going down as in the
    // window's client area.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, height, 0, -1, 1);
}

// Binds the layer's texture, uploading the surface when it is new or changed.
void BindLayer(LayerTexture& t, const Layer& layer) {
    const bool fresh = t.name == 0 || !glIsTexture(t.name);
    if (fresh) {
        glGenTextures(1, &t.name);
        t.width = t.height = 0;
    }
    glBindTexture(GL_TEXTURE_2D, t.name);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, layer.stride / 4);
    if (fresh || t.width != layer.width || t.height != layer.height) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, layer.width, layer.height, 0, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, layer.pixels);
        t.width = layer.width;
        t.height = layer.height;
        ++uploads;
    } else if (t.version != layer.version) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, layer.width, layer.height, GL_BGRA,
                        GL_UNSIGNED_INT_8_8_8_8_REV, layer.pixels);
        ++uploads;
    }
    t.version = layer.version;
}

// The part (left, top, right, bottom) of the layer, in its own pixels, as
// one textured quad.
void EmitQuad(const Layer& layer, int left, int top, int right, int bottom) {
    const float w = float(layer.width), h = float(layer.height);
    const float x0 = float(layer.x + left), y0 = float(layer.y + top);
    const float x1 = float(layer.x + right), y1 = float(layer.y + bottom);
    glTexCoord2f(float(left) / w, float(top) / h);
    glVertex2f(x0, y0);
    glTexCoord2f(float(right) / w, float(top) / h);
    glVertex2f(x1, y0);
    glTexCoord2f(float(right) / w, float(bottom) / h);
    glVertex2f(x1, y1);
    glTexCoord2f(float(left) / w, float(bottom) / h);
    glVertex2f(x0, y1);
}

void DrawLayer(const Layer& layer, int height) {
    // The scissor box is in GL's bottom-up window coordinates.
    glScissor(layer.clip_left, height - layer.clip_bottom, layer.clip_right - layer.clip_left,
              layer.clip_bottom - layer.clip_top);
    glBegin(GL_QUADS);
    if (!layer.shape) {
        EmitQuad(layer, 0, 0, layer.width, layer.height);
    } else {
        // A shaped window shows only its region: a quad per rectangle.
        for (size_t i = 0; i < layer.shape_rects; ++i) {
            const int* r = layer.shape + 4 * i;
            EmitQuad(layer, r[0], r[1], r[2], r[3]);
        }
    }
    glEnd();
}

bool Visible(const Layer& l) {
    return l.pixels && l.width > 0 && l.height > 0 && l.clip_left < l.clip_right &&
           l.clip_top < l.clip_bottom;
}

} // namespace

void CompositeLayers(ContextId context, int width, int height, bool double_buffer,
                     const std::vector<Layer>& layers) {
    if (context == 0) return;
    auto& cache = Textures()[context];
    bool any = false;
    for (const Layer& l : layers)
        any = any || Visible(l);
    if ((!any && cache.empty()) || width <= 0 || height <= 0 || !StacksHaveRoom()) return;

    SavedState saved;
    SetPlainDrawing(width, height, double_buffer);
    for (auto& [key, t] : cache)
        t.used = false;
    for (const Layer& l : layers) {
        if (!Visible(l)) continue;
        LayerTexture& t = cache[l.key];
        t.used = true;
        BindLayer(t, l);
        DrawLayer(l, height);
    }
    // Surfaces that went (a destroyed or hidden child) give their texture back.
    for (auto it = cache.begin(); it != cache.end();) {
        if (it->second.used) {
            ++it;
            continue;
        }
        if (it->second.name && glIsTexture(it->second.name)) glDeleteTextures(1, &it->second.name);
        it = cache.erase(it);
    }
}

void ForgetLayerTextures(ContextId context) {
    // The textures go with the context itself.
    Textures().erase(context);
}

} // namespace detail

uint64_t LayerUploads() {
    return detail::uploads;
}

} // namespace qv::host
