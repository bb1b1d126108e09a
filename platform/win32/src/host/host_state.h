// The host's own state, shared by the files of src/host/ only. Everything
// runs on the application's one thread, so there are no locks.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "host/host.h"

namespace qv::host::detail {

struct NativeWindow {
    WindowId id = 0;
    SDL_Window* sdl = nullptr;
    WindowDesc desc;
    // The format the native surface was made for. A GL surface's format is
    // fixed when the native window is made, so a context in another format
    // needs the window made again (only possible before any context used it).
    int pixel_format = 1;
    bool used_by_gl = false;
    // DestroyNativeWindow was called, but a context was still current on the
    // window: it stays (hidden) until nothing draws into it any more.
    bool closed = false;
    bool has_presented = false;
    Image presented;
};

struct Context {
    ContextId id = 0;
    SDL_GLContext sdl = nullptr;
    int pixel_format = 1;
    WindowId last_window = 0; // the window it was last current on
};

struct State {
    bool started = false;
    bool ok = false;
    bool headless = true;
    int screen_w = 1920, screen_h = 1080;
    int cursor_x = 0, cursor_y = 0;
    uint32_t next_window = 1, next_context = 1, next_cursor = 1;
    std::map<WindowId, std::unique_ptr<NativeWindow>> windows;
    std::map<uint32_t, WindowId> by_sdl_id; // SDL's window id -> ours
    std::map<ContextId, Context> contexts;
    WindowId current_window = 0;
    ContextId current_context = 0;
    WindowId capture_window = 0;
    bool present_capture = false;
};

State& S();
NativeWindow* FindWindow(WindowId id); // NULL for unknown or closed ones
NativeWindow* FindWindowEvenClosed(WindowId id);
WindowId WindowOfSdl(uint32_t sdl_window_id);

// Sets SDL's GL attributes for one of PixelFormats() (1-based).
void ApplyPixelFormat(int format);
// Makes the native window again for another pixel format (no context may
// have used it yet). False when SDL cannot.
bool RemakeNativeWindow(NativeWindow& w, int format);
// Frees windows whose release was deferred and that nothing draws into now.
void ReleaseClosedWindows();
// Draws the layers over the current context's draw buffer (compositor_gl.cpp)
// and forgets the textures a deleted context held.
void CompositeLayers(ContextId context, int width, int height, bool double_buffer,
                     const std::vector<Layer>& layers);
void ForgetLayerTextures(ContextId context);

// The colour buffer (GL_FRONT, GL_BACK...) of the current context's surface,
// top row first, 4 bytes a pixel in `format` (GL_RGBA, GL_BGRA); the
// program's read and pack state is left as it was (its GL errors too: the
// buffer must be one the surface has). False for an empty surface.
bool ReadColourBuffer(unsigned buffer, int width, int height, unsigned format,
                      std::vector<uint8_t>& top_down);
// A context of the window current for the layer's presenting work: the
// program's own when it is current there, else one of the window's,
// borrowed and given back (the program's current pair restored) at the end.
class PresentingContext {
  public:
    explicit PresentingContext(NativeWindow& w);
    ~PresentingContext();
    PresentingContext(const PresentingContext&) = delete;
    PresentingContext& operator=(const PresentingContext&) = delete;
    ContextId id() const { return context_; } // 0: the window has none
  private:
    NativeWindow& window_;
    ContextId context_ = 0;
    bool borrowed_ = false;
};
// The program swaps a frame of a window whose frame is kept (kept_frame.cpp):
// the copy is read again from the back buffer before the layers go on it.
void RefreshKeptFrame(NativeWindow& w);

// SIGINT and SIGTERM become one session quit each; on X11, a lost display
// connection ends the program with a message (session_end.cpp).
void WatchSessionEnd(bool x11);
bool TakeSessionEndRequest(); // true once after each such signal

} // namespace qv::host::detail
