// The key and mouse-button state: which keys are down now (the host's
// view, GetAsyncKeyState) and as of the last message taken (GetKeyState).
#include <cstring>

#include "user/key_state.h"
#include "user/user_state.h"

namespace qv::user {

namespace {

// These are the Win32 key-state bits: the high bit means down and the low bit means toggled.
constexpr BYTE kDown = 0x80, kToggled = 0x01;

struct KeyStateTables {
    BYTE async[256] = {}; // the host's view, now
    BYTE sync[256] = {};  // as of the last message taken from the queue
    // Set on each press of the generic code and cleared by GetAsyncKeyState, which reports it in
    // its low bit.
    bool pressed_since_query[256] = {};
};

KeyStateTables& KeyStates() {
    static KeyStateTables tables;
    return tables;
}

// Toggling happens only on an up-to-down change, so auto-repeat presses never flip the toggle.
// Codes outside 1..255 are ignored.
void SetKey(BYTE* table, int vk, bool down) {
    if (vk <= 0 || vk > 255) return;
    if (down) {
        if (!(table[vk] & kDown)) table[vk] ^= kToggled;
        table[vk] |= kDown;
    } else {
        table[vk] &= ~kDown;
    }
}

// The generic modifier stays down while either side is.
void SetModifier(BYTE* table, KeyCodes codes, bool down) {
    if (codes.sided) {
        SetKey(table, codes.sided, down);
        int other = codes.sided ^ 1; // VK_LSHIFT 0xA0 <-> VK_RSHIFT 0xA1, ...
        // Releasing one side while the other is still held keeps the generic code down.
        bool any = down || (table[other] & kDown);
        // The generic code is set only when it is not already down, so holding both sides toggles
        // it once.
        if (any && !(table[codes.generic] & kDown)) SetKey(table, codes.generic, true);
        if (!any) SetKey(table, codes.generic, false);
    } else {
        SetKey(table, codes.generic, down);
    }
    // This marks a press for either table, both when the host reports it and when its message is
    // taken.
    if (down && codes.generic > 0 && codes.generic < 256)
        KeyStates().pressed_since_query[codes.generic] = true;
}

} // namespace

// Generic codes get their side from the scan code: 0x36 means right Shift, and the extended bit
// 0x100 means right Ctrl or Alt. For example, VK_CONTROL with scan 0x11D gives {VK_CONTROL,
// VK_RCONTROL}.
KeyCodes Normalise(int vk, int scancode) {
    bool ext = (scancode & 0x100) != 0;
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return {VK_SHIFT, vk};
    case VK_LCONTROL:
    case VK_RCONTROL:
        return {VK_CONTROL, vk};
    case VK_LMENU:
    case VK_RMENU:
        return {VK_MENU, vk};
    case VK_SHIFT:
        return {VK_SHIFT, (scancode & 0xFF) == 0x36 ? VK_RSHIFT : VK_LSHIFT};
    case VK_CONTROL:
        return {VK_CONTROL, ext ? VK_RCONTROL : VK_LCONTROL};
    case VK_MENU:
        return {VK_MENU, ext ? VK_RMENU : VK_LMENU};
    default:
        return {vk, 0};
    }
}

// This updates only the async table. The sync table changes only as messages are retrieved.
void NoteHostKey(KeyCodes codes, bool down) {
    SetModifier(KeyStates().async, codes, down);
}

bool AsyncDown(int vk) {
    return vk > 0 && vk < 256 && (KeyStates().async[vk] & kDown) != 0;
}

// Called for each message taken from the queue. It updates the sync table and sends WM_SETCURSOR
// for pointer moves.
void NoteRetrieved(const MSG& msg) {
    BYTE* sync = KeyStates().sync;
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        // The mask keeps lParam bit 24, the extended flag, as bit 8 of the scan code. For example,
        // a scan of 0x1D with bit 24 set becomes 0x11D.
        int scan = int((msg.lParam >> 16) & 0x1FF);
        bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
        SetModifier(sync, Normalise(int(msg.wParam), scan), down);
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetKey(sync, VK_LBUTTON, true);
        break;
    case WM_LBUTTONUP:
        SetKey(sync, VK_LBUTTON, false);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        SetKey(sync, VK_RBUTTON, true);
        break;
    case WM_RBUTTONUP:
        SetKey(sync, VK_RBUTTON, false);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        SetKey(sync, VK_MBUTTON, true);
        break;
    case WM_MBUTTONUP:
        SetKey(sync, VK_MBUTTON, false);
        break;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK:
    case WM_XBUTTONUP:
        // The high word of wParam tells the two X buttons apart.
        SetKey(sync, HIWORD(msg.wParam) == XBUTTON1 ? VK_XBUTTON1 : VK_XBUTTON2,
               msg.message != WM_XBUTTONUP);
        break;
    case WM_MOUSEMOVE:
        // No capture: the pointer is over the window, which may set its cursor.
        if (!CaptureWindow())
            Send(msg.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(msg.hwnd),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        break;
    case WM_NCMOUSEMOVE: // over the menu bar: wParam is the hit code
        Send(msg.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(msg.hwnd),
             MAKELPARAM(msg.wParam, WM_MOUSEMOVE));
        break;
    default:
        break;
    }
}

// These flags come from the async table, the host's current view, and not from the sync table.
UINT MouseKeyFlags() {
    UINT f = 0;
    if (AsyncDown(VK_LBUTTON)) f |= MK_LBUTTON;
    if (AsyncDown(VK_RBUTTON)) f |= MK_RBUTTON;
    if (AsyncDown(VK_MBUTTON)) f |= MK_MBUTTON;
    if (AsyncDown(VK_XBUTTON1)) f |= MK_XBUTTON1;
    if (AsyncDown(VK_XBUTTON2)) f |= MK_XBUTTON2;
    if (AsyncDown(VK_SHIFT)) f |= MK_SHIFT;
    if (AsyncDown(VK_CONTROL)) f |= MK_CONTROL;
    return f;
}

} // namespace qv::user

using namespace qv::user;

// 0xFF80 makes the SHORT negative while the key is down. The low bit is the toggle, and codes
// outside 0..255 answer 0.
extern "C" SHORT WINAPI GetKeyState(int vk) {
    if (vk < 0 || vk > 255) return 0;
    BYTE s = KeyStates().sync[vk];
    return SHORT(((s & kDown) ? 0xFF80 : 0) | (s & kToggled));
}

// Host events are pumped first so the async table is current. The low bit reports a press since
// the last query for this key, and is then cleared.
extern "C" SHORT WINAPI GetAsyncKeyState(int vk) {
    if (vk < 0 || vk > 255) return 0;
    PumpHostEvents();
    bool since = KeyStates().pressed_since_query[vk];
    KeyStates().pressed_since_query[vk] = false;
    return SHORT(((KeyStates().async[vk] & kDown) ? 0x8000 : 0) | (since ? 1 : 0));
}

// Exactly 256 bytes of the sync table are copied, so out must hold 256.
extern "C" BOOL WINAPI GetKeyboardState(PBYTE out) {
    if (!Given(out)) return FALSE;
    std::memcpy(out, KeyStates().sync, 256);
    return TRUE;
}

// ButtonEvent compares the gap between clicks against this fixed 500 ms.
extern "C" UINT WINAPI GetDoubleClickTime(void) {
    return 500;
}
