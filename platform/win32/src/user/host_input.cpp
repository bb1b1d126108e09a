// Host input becomes Win32 input messages: key messages with Win32's lParam
// bits, mouse messages for the window under the pointer (or the capture),
// double clicks, close requests, activation and exposure.
#include <cstdlib>

#include "common/cp1252.h"
#include "user/key_state.h"
#include "user/user_state.h"

namespace qv::user {

namespace {

// What translation remembers between host events.
struct TranslationState {
    // True right after a key press came in: the host's text for it follows.
    bool expect_text = false;
    struct Click {
        HWND hwnd = nullptr;
        UINT message = 0;
        DWORD time = 0;
        POINT pt{};
    } last_click;
};

TranslationState& Translation() {
    static TranslationState t;
    return t;
}

HWND KeyTarget(HWND top) {
    HWND f = FocusWindow();
    if (f && (f == top || TopLevelOf(f) == top)) return f;
    return top;
}

POINT ToScreen(HWND top, int x, int y) {
    Window* w = Lookup(top);
    POINT o = w ? ClientOriginOnScreen(*w) : POINT{0, 0};
    return {o.x + x, o.y + y};
}

LPARAM PackPoint(int x, int y) {
    return LPARAM(DWORD(WORD(int16_t(x))) | (DWORD(WORD(int16_t(y))) << 16));
}

// The window a mouse event at a client point of top belongs to, and the
// point in that window's client coordinates.
HWND MouseTarget(HWND top, int x, int y, POINT& client) {
    POINT screen = ToScreen(top, x, y);
    HWND target = CaptureWindow();
    if (!target) target = ChildAt(top, POINT{x, y});
    Window* w = Lookup(target);
    if (!w || (w->style & WS_DISABLED)) return nullptr;
    POINT o = ClientOriginOnScreen(*w);
    client = {screen.x - o.x, screen.y - o.y};
    return target;
}

// A window that is never activated (a menu's drop-down) keeps the active
// window as it is when it is clicked or the host gives it the focus.
bool Activatable(HWND top) {
    const Window* w = Lookup(top);
    return w && !(w->ex_style & WS_EX_NOACTIVATE);
}

void QueueInput(HWND hwnd, UINT message, WPARAM wp, LPARAM lp, uint32_t time, POINT screen) {
    InputMessage m;
    m.msg = MSG{hwnd, message, wp, lp, time ? DWORD(time) : host::TickCount(), screen};
    PushInput(std::move(m));
}

POINT CursorNow() {
    int x = 0, y = 0;
    host::GetCursorPos(x, y);
    return {x, y};
}

void KeyEvent(const host::Event& ev, HWND top, bool down) {
    KeyCodes codes = Normalise(ev.vk, ev.scancode);
    int vk = codes.generic;
    if (vk <= 0 || vk > 255) return;
    int scan = ev.scancode ? ev.scancode : host::ScanCodeOfVirtualKey(vk);
    if (!ev.scancode && (codes.sided == VK_RCONTROL || codes.sided == VK_RMENU)) scan |= 0x100;
    if (!ev.scancode && codes.sided == VK_RSHIFT) scan = 0x36;
    bool was_down = AsyncDown(vk);
    bool alt_before = AsyncDown(VK_MENU);
    NoteHostKey(codes, down);
    bool alt = AsyncDown(VK_MENU), ctrl = AsyncDown(VK_CONTROL);
    // Alt combinations (and F10) are system keys; with Ctrl they are not.
    bool sys = ((down ? alt : alt_before) && !ctrl) || vk == VK_F10;
    DWORD lp = 1u | (DWORD(scan & 0xFF) << 16);
    if (scan & 0x100) lp |= 1u << 24;
    if (alt) lp |= 1u << 29;
    if (down ? (was_down || ev.repeat) : true) lp |= 1u << 30;
    if (!down) lp |= 1u << 31;
    UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    QueueInput(KeyTarget(top), message, WPARAM(vk), LPARAM(lp), ev.time_ms, CursorNow());
    Translation().expect_text = down;
}

void TextEvent(const host::Event& ev, HWND top) {
    std::string chars = Utf8ToCp1252(ev.text_utf8);
    if (chars.empty()) return;
    if (Translation().expect_text) {
        // The text belongs to the key press just queued; TranslateMessage
        // turns it into characters. If that press was taken already, its
        // characters came from the key code instead.
        InputMessage* last = LastInput();
        if (last && (last->msg.message == WM_KEYDOWN || last->msg.message == WM_SYSKEYDOWN) &&
            last->chars.empty())
            last->chars = chars;
        return;
    }
    // Text with no key press (composed input): characters as they are.
    HWND target = KeyTarget(top);
    for (char c : chars)
        QueueInput(target, WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 1, ev.time_ms,
                   CursorNow());
}

// The mouse over the menu bar (above the client area, nothing capturing
// it) is the window's non-client input: the message with its hit code and
// the screen point.
bool OverMenuBar(HWND top, int y) {
    const Window* w = Lookup(top);
    return w && y < 0 && y >= -w->menu_band && !CaptureWindow() && !(w->style & WS_DISABLED);
}

void NonClientMouse(HWND top, UINT message, const host::Event& ev) {
    const POINT screen = ToScreen(top, ev.x, ev.y);
    QueueInput(top, message, HTMENU, PackPoint(screen.x, screen.y), ev.time_ms, screen);
}

void MouseMoveEvent(const host::Event& ev, HWND top) {
    if (OverMenuBar(top, ev.y)) {
        NonClientMouse(top, WM_NCMOUSEMOVE, ev);
        return;
    }
    POINT client;
    HWND target = MouseTarget(top, ev.x, ev.y, client);
    if (!target) return;
    QueueInput(target, WM_MOUSEMOVE, MouseKeyFlags(), PackPoint(client.x, client.y), ev.time_ms,
               ToScreen(top, ev.x, ev.y));
}

void ButtonEvent(const host::Event& ev, HWND top, bool down) {
    static const struct {
        int vk;
        UINT down, up, dbl;
    } buttons[] = {
        {0, 0, 0, 0},
        {VK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
        {VK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK},
        {VK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
        {VK_XBUTTON1, WM_XBUTTONDOWN, WM_XBUTTONUP, WM_XBUTTONDBLCLK},
        {VK_XBUTTON2, WM_XBUTTONDOWN, WM_XBUTTONUP, WM_XBUTTONDBLCLK},
    };
    if (ev.button < 1 || ev.button > 5) return;
    const auto& b = buttons[ev.button];
    NoteHostKey(KeyCodes{b.vk, 0}, down);
    // A click on an inactive window activates it, as on a desktop.
    if (down && ActiveWindow() != top && Activatable(top)) Activate(top, true, false);
    POINT client;
    if (OverMenuBar(top, ev.y)) {
        static const UINT non_client[][2] = {{0, 0},
                                             {WM_NCLBUTTONDOWN, WM_NCLBUTTONUP},
                                             {WM_NCMBUTTONDOWN, WM_NCMBUTTONUP},
                                             {WM_NCRBUTTONDOWN, WM_NCRBUTTONUP}};
        if (ev.button <= 3) NonClientMouse(top, non_client[ev.button][down ? 0 : 1], ev);
        return;
    }
    HWND target = MouseTarget(top, ev.x, ev.y, client);
    if (!target) return;
    UINT message = down ? b.down : b.up;
    DWORD time = ev.time_ms ? ev.time_ms : host::TickCount();
    POINT screen = ToScreen(top, ev.x, ev.y);
    if (down) {
        auto& last = Translation().last_click;
        Window* w = Lookup(target);
        bool dbl = w && (w->cls->style & CS_DBLCLKS) && last.hwnd == target &&
                   last.message == message && time - last.time <= GetDoubleClickTime() &&
                   std::abs(screen.x - last.pt.x) <= 2 && std::abs(screen.y - last.pt.y) <= 2;
        if (dbl) {
            message = b.dbl;
            last = {};
        } else {
            last = {target, message, time, screen};
        }
    }
    WPARAM wp = MouseKeyFlags();
    if (ev.button >= 4) wp |= WPARAM(ev.button == 4 ? XBUTTON1 : XBUTTON2) << 16;
    QueueInput(target, message, wp, PackPoint(client.x, client.y), time, screen);
}

void WheelEvent(const host::Event& ev, HWND top) {
    POINT screen = ToScreen(top, ev.x, ev.y);
    WPARAM wp = MouseKeyFlags() | (WPARAM(WORD(int16_t(ev.wheel))) << 16);
    QueueInput(KeyTarget(top), WM_MOUSEWHEEL, wp, PackPoint(screen.x, screen.y), ev.time_ms,
               screen);
}

void CloseEvent(HWND top) {
    if (HasQueuedInput(top, WM_SYSCOMMAND, SC_CLOSE)) return;
    POINT c = CursorNow();
    QueueInput(top, WM_SYSCOMMAND, SC_CLOSE, PackPoint(c.x, c.y), 0, c);
}

void ConvertClientEvent(const host::Event& ev, HWND top);

} // namespace

void ConvertHostEvent(const host::Event& ev) {
    if (ev.kind != host::EventKind::Text) Translation().expect_text = false;
    if (ev.kind == host::EventKind::Quit) {
        // The session asks to end: every shown window is asked to close.
        for (HWND t : std::vector<HWND>(TopLevels()))
            if (Window* w = Lookup(t); w && IsShown(*w)) CloseEvent(t);
        return;
    }
    HWND top = WindowOfNative(ev.window);
    if (!top && (ev.kind == host::EventKind::KeyDown || ev.kind == host::EventKind::KeyUp ||
                 ev.kind == host::EventKind::Text))
        top = ActiveWindow();
    if (!top) {
        // Keep the key state true even when no window is there to be told.
        if (ev.kind == host::EventKind::KeyUp) NoteHostKey(Normalise(ev.vk, ev.scancode), false);
        return;
    }
    // Host positions are the native window's, which shows the menu bar
    // above the client area: the bar's band comes out as negative y.
    if (const Window* w = Lookup(top); w && w->menu_band) {
        host::Event in_client = ev;
        in_client.y -= w->menu_band;
        ConvertClientEvent(in_client, top);
    } else {
        ConvertClientEvent(ev, top);
    }
}

namespace {

// An event whose position is in top's client coordinates.
void ConvertClientEvent(const host::Event& ev, HWND top) {
    switch (ev.kind) {
    case host::EventKind::KeyDown:
        KeyEvent(ev, top, true);
        break;
    case host::EventKind::KeyUp:
        KeyEvent(ev, top, false);
        break;
    case host::EventKind::Text:
        TextEvent(ev, top);
        break;
    case host::EventKind::MouseMove:
        MouseMoveEvent(ev, top);
        break;
    case host::EventKind::ButtonDown:
        ButtonEvent(ev, top, true);
        break;
    case host::EventKind::ButtonUp:
        ButtonEvent(ev, top, false);
        break;
    case host::EventKind::Wheel:
        WheelEvent(ev, top);
        break;
    case host::EventKind::CloseRequest:
        CloseEvent(top);
        break;
    case host::EventKind::FocusGained:
        if (Window* w = Lookup(top); w && IsShown(*w) && Activatable(top))
            Activate(top, false, false);
        break;
    case host::EventKind::FocusLost:
        if (ActiveWindow() == top) Deactivate(top);
        break;
    case host::EventKind::Exposed:
        if (Window* w = Lookup(top)) Invalidate(*w, nullptr, true, true);
        break;
    default:
        break;
    }
}

} // namespace

void PumpHostEvents() {
    host::Event ev;
    while (host::PollEvent(ev))
        ConvertHostEvent(ev);
}

void WaitForHostEvent(int timeout_ms) {
    host::Event ev;
    if (host::WaitEvent(ev, timeout_ms)) ConvertHostEvent(ev);
}

void ResetInputStateFor(HWND hwnd) {
    if (Translation().last_click.hwnd == hwnd) Translation().last_click = {};
}

} // namespace qv::user
