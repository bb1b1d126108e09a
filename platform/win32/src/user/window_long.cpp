// Per-window values: GetWindowLongPtrA and friends, the window text, and
// the extra bytes a class reserves for each of its windows.
#include "user/extra_bytes.h"
#include "user/user_state.h"

using namespace qv::user;

namespace {

void SetStyle(HWND hwnd, Window& w, int index, DWORD value) {
    // The procedure may rewrite ss.styleNew during WM_STYLECHANGING, and the value applied
    // afterwards is the rewritten one.
    STYLESTRUCT ss{index == GWL_STYLE ? w.style : w.ex_style, value};
    Send(hwnd, WM_STYLECHANGING, WPARAM(index), reinterpret_cast<LPARAM>(&ss));
    // The window is looked up again because the procedure may have destroyed it while handling the
    // message; w is not touched after Send.
    Window* v = Lookup(hwnd);
    if (!v) return;
    if (index == GWL_STYLE) {
        // WS_CHILD cannot change after creation: the window's place in the
        // tree depends on it.
        v->style = (ss.styleNew & ~DWORD(WS_CHILD)) | (v->style & WS_CHILD);
    } else {
        v->ex_style = ss.styleNew;
    }
    Send(hwnd, WM_STYLECHANGED, WPARAM(index), reinterpret_cast<LPARAM>(&ss));
}

std::vector<uint8_t>* ExtraOf(HWND hwnd) {
    Window* w = Checked(hwnd);
    return w ? &w->extra : nullptr;
}

// A negative index that names no value of the window.
LONG_PTR UnknownIndex(HWND hwnd) {
    // The error is set only for a live window; for a stale handle only what Checked did applies.
    if (Checked(hwnd)) SetLastError(ERROR_INVALID_INDEX);
    return 0;
}

} // namespace

extern "C" LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index) {
    // A non-negative index is a byte offset into this window's own extra bytes.
    if (index >= 0) return GetExtraValue<LONG_PTR>(ExtraOf(hwnd), index);
    Window* w = Checked(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
        // The same index answers the parent for a child window and the owner for a top-level one.
        // GWLP_ID likewise answers the id for a child and the menu handle otherwise.
        return reinterpret_cast<LONG_PTR>((w->style & WS_CHILD) ? w->parent : w->owner);
    case GWLP_ID:
        return (w->style & WS_CHILD) ? w->id : reinterpret_cast<LONG_PTR>(w->menu);
    case GWL_STYLE:
        return LONG_PTR(w->style);
    case GWL_EXSTYLE:
        return LONG_PTR(w->ex_style);
    case GWLP_USERDATA:
        return w->user_data;
    default:
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

extern "C" LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    if (index >= 0) return SetExtraValue(ExtraOf(hwnd), index, value);
    Window* w = Checked(hwnd);
    if (!w) return 0;
    LONG_PTR old = 0;
    switch (index) {
    case GWLP_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(w->proc);
        // A NULL procedure would be called on the next message.
        if (value == 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        w->proc = reinterpret_cast<WNDPROC>(value);
        return old;
    case GWLP_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(w->instance);
        w->instance = reinterpret_cast<HINSTANCE>(value);
        return old;
    case GWLP_ID:
        if (w->style & WS_CHILD) {
            old = w->id;
            w->id = value;
        } else {
            old = reinterpret_cast<LONG_PTR>(w->menu);
            w->menu = reinterpret_cast<HMENU>(value);
        }
        return old;
    case GWLP_USERDATA:
        old = w->user_data;
        w->user_data = value;
        return old;
    case GWL_STYLE:
    case GWL_EXSTYLE:
        // The old style is captured before SetStyle, because the window procedure runs during the
        // change and may alter it.
        old = LONG_PTR(index == GWL_STYLE ? w->style : w->ex_style);
        SetStyle(hwnd, *w, index, DWORD(value));
        return old;
    case GWLP_HWNDPARENT: {
        if (w->style & WS_CHILD) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        HWND owner = reinterpret_cast<HWND>(value);
        // The new owner must be live. The window stored is the owner's top-level window, so
        // passing a child makes that child's top-level window the owner.
        if (owner && !Lookup(owner)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        old = reinterpret_cast<LONG_PTR>(w->owner);
        w->owner = owner ? TopLevelOf(owner) : nullptr;
        return old;
    }
    default:
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

extern "C" LONG WINAPI GetWindowLongA(HWND hwnd, int index) {
    if (index >= 0) return GetExtraValue<LONG>(ExtraOf(hwnd), index);
    // Pointer-sized values need the Ptr form on 64-bit Win32.
    switch (index) {
    // Only these four indices are forwarded, and their results are truncated to LONG; every other
    // negative index goes to UnknownIndex.
    case GWL_STYLE:
    case GWL_EXSTYLE:
    case GWL_ID:
    case GWLP_USERDATA:
        return LONG(GetWindowLongPtrA(hwnd, index));
    default:
        return LONG(UnknownIndex(hwnd));
    }
}

extern "C" LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value) {
    if (index >= 0) return SetExtraValue(ExtraOf(hwnd), index, value);
    switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE:
        // Going through DWORD stops sign extension on 64-bit. WS_POPUP, stored as LONG 0x80000000,
        // arrives as 0x80000000 rather than 0xFFFFFFFF80000000.
        return LONG(SetWindowLongPtrA(hwnd, index, LONG_PTR(DWORD(value))));
    case GWL_ID:
    case GWLP_USERDATA:
        // The id and user data are sign-extended as plain LONG values.
        return LONG(SetWindowLongPtrA(hwnd, index, value));
    default:
        return LONG(UnknownIndex(hwnd));
    }
}

// The text goes through WM_SETTEXT and WM_GETTEXT, so a window procedure
// can keep its own, as in Win32.
extern "C" BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text) {
    if (!Checked(hwnd)) return FALSE;
    return Send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

extern "C" int WINAPI GetWindowTextA(HWND hwnd, LPSTR out, int size) {
    if (!Checked(hwnd)) {
        // Even for a stale handle, a usable buffer is left holding an empty string.
        if (out && size > 0) out[0] = '\0';
        return 0;
    }
    if (!out || size <= 0) return 0;
    // The buffer is cleared first, so a procedure that writes nothing still leaves an empty string
    // behind.
    out[0] = '\0';
    return int(Send(hwnd, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(out)));
}

extern "C" int WINAPI GetWindowTextLengthA(HWND hwnd) {
    if (!Checked(hwnd)) return 0;
    return int(Send(hwnd, WM_GETTEXTLENGTH, 0, 0));
}
