// The host: the one seam between the layer and the operating system.
// Native windows, OpenGL contexts and buffer swaps, input events, the
// native message box, cursors, the screen and the global cursor position.
// Only src/host/ includes SDL; everything above speaks through this header,
// in the host's own neutral terms (no Win32 handles, no SDL types).
//
// Coordinates are screen pixels; a native window is described by the
// rectangle it shows: the client area and, above it, the menu bar when the
// window has one (the layer draws no frame of its own on a real display:
// the window manager does, and the layer's frame metrics are its own model).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv::host {

// ---- start-up -------------------------------------------------------------

// Starts the host on first use: SDL's X11 or Wayland driver when a display is
// reachable, otherwise (or when QUORVEL_VIDEO=offscreen) the offscreen driver
// with a virtual screen. Never a console driver. False when nothing works.
bool Start();
bool IsHeadless(); // offscreen driver in use (starts the host if needed)

// ---- screen and cursor ----------------------------------------------------

void GetScreenSize(int& width, int& height);
void SetVirtualScreenSize(int width, int height); // offscreen only
void GetCursorPos(int& x, int& y);                // screen coordinates
void SetCursorPos(int x, int y);

// ---- native windows -------------------------------------------------------

using WindowId = uint32_t; // 0 is none

struct WindowDesc {
    std::string title_utf8;
    int x = 0, y = 0, width = 1, height = 1; // shown rectangle on the screen
    bool decorated = true;                   // false: borderless
    bool visible = true;
    // A menu's pop-up: above every other window, never focused, outside the
    // window manager's care (override-redirect on X11).
    bool popup = false;
};

WindowId CreateNativeWindow(const WindowDesc& desc);
// Releases the native window as soon as no GL context uses it any more: a
// window closed while its context is current keeps drawing harmlessly.
void DestroyNativeWindow(WindowId id);
void SetNativeTitle(WindowId id, const std::string& title_utf8);
void SetNativeBounds(WindowId id, int x, int y, int width, int height);
void ShowNativeWindow(WindowId id, bool show);
void RaiseNativeWindow(WindowId id);
size_t LiveNativeWindows();

// ---- input ----------------------------------------------------------------

enum class EventKind {
    None,
    KeyDown,      // vk, scancode, repeat
    KeyUp,        // vk, scancode
    Text,         // text_utf8 (not needed by Win32 key messages; informative)
    MouseMove,    // x, y in the native window (may be negative)
    ButtonDown,   // button, x, y
    ButtonUp,     // button, x, y
    Wheel,        // wheel (+120 per notch away from the user), x, y
    CloseRequest, // the window manager's close button
    FocusGained,
    FocusLost,
    Exposed,
    Quit, // the whole session asked to quit (window manager, signal)
};

enum MouseButton {
    kButtonLeft = 1,
    kButtonMiddle = 2,
    kButtonRight = 3,
    kButtonX1 = 4,
    kButtonX2 = 5
};

struct Event {
    EventKind kind = EventKind::None;
    WindowId window = 0;
    uint32_t time_ms = 0;
    // Win32 virtual-key code (the host maps its keys). Either Shift, Control
    // or Alt key comes as VK_SHIFT, VK_CONTROL or VK_MENU, as WM_KEYDOWN
    // carries them; the scan code tells left from right.
    int vk = 0;
    int scancode = 0; // PC set-1 scan code (bit 8 set for extended keys)
    bool repeat = false;
    int x = 0, y = 0;
    int button = 0;
    int wheel = 0;
    std::string text_utf8;
};

// Takes the next host event without waiting; false when there is none.
bool PollEvent(Event& out);
// Waits up to timeout_ms (negative: for ever) for an event.
bool WaitEvent(Event& out, int timeout_ms);
// The scan code of the key a virtual-key code stands for on a US keyboard
// (as Event::scancode gives it); 0 when no key has the code.
int ScanCodeOfVirtualKey(int vk);

// Test seam: these push synthetic native events into the host's own queue,
// so they take exactly the path that real input takes. InjectKey accepts the
// sided VK_LSHIFT... codes too; a code no key of a US keyboard produces is
// ignored.
void InjectKey(WindowId id, int vk, bool down, bool repeat);
void InjectMouseMove(WindowId id, int x, int y);
void InjectButton(WindowId id, int button, bool down, int x, int y);
void InjectCloseRequest(WindowId id);
void InjectFocus(WindowId id, bool gained);

// While on, mouse events keep coming to the window when the pointer leaves it
// (Win32's SetCapture); positions outside come as negative or large values.
void CaptureMouse(WindowId id, bool on);

// Milliseconds since the system started, on a clock that never goes back
// and goes on while the machine sleeps (Win32's tick count); the 32-bit
// count is its low half and wraps after 49.7 days.
uint64_t TickCount64();
uint32_t TickCount();

// ---- OpenGL ---------------------------------------------------------------

struct PixelFormat {
    int color_bits = 0, red_bits = 0, green_bits = 0, blue_bits = 0, alpha_bits = 0;
    int red_shift = 0, green_shift = 0, blue_shift = 0, alpha_shift = 0;
    int depth_bits = 0, stencil_bits = 0, accum_bits = 0;
    bool double_buffer = true;
};

// The formats the host can really give, numbered from 1 like Win32's.
const std::vector<PixelFormat>& PixelFormats();

using ContextId = uint32_t; // 0 is none

// A compatibility-profile context for the window in the given format; it is
// not made current.
ContextId CreateGLContext(WindowId window, int pixel_format);
// Makes the context current for drawing into the window; (0, 0) releases.
bool MakeCurrent(WindowId window, ContextId context);
bool DeleteGLContext(ContextId context);
// A software surface shown over a window's client area when the window
// presents: the child windows' GDI drawing (and, for a window without GL,
// the window's own). Pixels are 0x00RRGGBB words (B, G, R, X in memory),
// top row first.
struct Layer {
    uint64_t key = 0;     // the same surface from frame to frame
    uint64_t version = 0; // changes whenever its pixels change
    const uint8_t* pixels = nullptr;
    int stride = 0, width = 0, height = 0;
    int x = 0, y = 0; // its top-left corner in the native window
    // The part that may show, in the native window's coordinates (the
    // surface clipped by its ancestors' client areas).
    int clip_left = 0, clip_top = 0, clip_right = 0, clip_bottom = 0;
    // The window region's rectangles in the layer's own coordinates, as
    // left, top, right, bottom (4 ints each); only they show. NULL: the
    // whole layer. Owned by the caller, valid for the call.
    const int* shape = nullptr;
    size_t shape_rects = 0;
};

// Presents the back buffer. The layers are drawn over it first (bottom one
// first) with the application's GL state left exactly as it was; a layer is
// uploaded only when its version changed. Also keeps a copy of what was
// presented when capture is on (see SetPresentCapture).
bool SwapWindow(WindowId window, const std::vector<Layer>& layers = {});
// A GL window's frame kept while a menu is open over it (kept_frame.cpp).
// KeepFrame reads what the window shows now, so that it can be presented
// again while the program is not drawing (a menu opens, changes or closes
// over it); false when it cannot be read. Until ReleaseFrame, every frame the
// program swaps replaces the copy (read before its layers are drawn).
bool KeepFrame(WindowId window);
void ReleaseFrame(WindowId window);
// Presents the kept frame again with the layers over it; false without one.
bool PresentKeptFrame(WindowId window, const std::vector<Layer>& layers);
// Presents a window that draws no GL: the layers, the window's own surface
// first, composed in software.
bool PresentSoftware(WindowId window, const std::vector<Layer>& layers);
// A GL context was ever made for or current on the window.
bool UsesGL(WindowId window);
// Layer uploads to GL textures since the start (test seam).
uint64_t LayerUploads();
size_t LiveGLContexts();
// An OpenGL entry point of the current context's implementation, or NULL.
void* GLProcAddress(const char* name);

// ---- presentation read-back (test seam, snapshot tool) --------------------

// Top row first, 4 bytes a pixel in R, G, B, A order.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};
void SetPresentCapture(bool on);
bool LastPresented(WindowId window, Image& out);

// ---- message box ----------------------------------------------------------

struct BoxButton {
    int id;            // the Win32 result the button stands for (IDOK...)
    std::string label; // UTF-8
};
enum class BoxIcon { None, Error, Question, Warning, Information };

// Shows the native modal box; returns the chosen button's id, or -1 when no
// native box can be shown (no display). Return picks default_id, Escape
// picks escape_id.
int ShowMessageBox(const std::string& caption_utf8, const std::string& text_utf8,
                   const std::vector<BoxButton>& buttons, int default_id, int escape_id,
                   BoxIcon icon);

// ---- cursors --------------------------------------------------------------

using CursorId = uint32_t; // 0 is none

enum class SystemCursor {
    Arrow,
    IBeam,
    Wait,
    Cross,
    UpArrow,
    SizeAll,
    SizeNWSE,
    SizeNESW,
    SizeWE,
    SizeNS,
    No,
    Hand,
    AppStarting,
    Help,
};
CursorId CreateSystemCursor(SystemCursor kind);
// From an image: top row first, R, G, B, A bytes.
CursorId CreateImageCursor(const Image& image, int hot_x, int hot_y);
void DestroyCursor(CursorId id);
void SetCursor(CursorId id); // 0 hides the cursor

} // namespace qv::host
