// The status window ("msctls_statusbar32"): a bar along the bottom of its
// parent, divided into parts by their right edges, each with a text. Its
// messages keep the parts and texts; WM_PAINT draws them.
#include <algorithm>
#include <cstring>
#include <memory>

#include "comctl/status_bar.h"

namespace qv::comctl {

namespace {

// Byte offset into the window's extra bytes, which RegisterStatusClass sizes to exactly one
// LONG_PTR.
constexpr int kStateSlot = 0; // window extra bytes: the StatusBar*

// Along the bottom (or top) of the parent's client area, as wide as it,
// unless the styles ask to be left where and as big as the window is.
void Place(HWND hwnd, const StatusBar& bar) {
    // Example: a 640 by 480 parent and a bar height of 20 give x 0, y 460, width 640 and height
    // 20, unless the bits under CCS_BOTTOM's mask equal CCS_TOP, which puts y at 0.
    const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    RECT parent{};
    // Without a parent client area the bar stays where it is.
    if (!GetClientRect(GetParent(hwnd), &parent)) return;
    RECT now{};
    GetWindowRect(hwnd, &now);
    // GetWindowRect returns screen coordinates. Mapping them to the parent's client gives the
    // position that CCS_NOPARENTALIGN keeps.
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&now), 2);
    int x = 0, y = (style & CCS_BOTTOM) == CCS_TOP ? 0 : parent.bottom - bar.height;
    int cx = parent.right, cy = bar.height;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (style & CCS_NOPARENTALIGN) x = now.left, y = now.top;
    if (style & CCS_NORESIZE) flags |= SWP_NOSIZE;
    SetWindowPos(hwnd, nullptr, x, y, cx, cy, flags);
}

void InvalidatePart(HWND hwnd, const StatusBar& bar, int index) {
    RECT r = PartRect(hwnd, bar, index);
    InvalidateRect(hwnd, &r, FALSE);
}

// wp carries the part index in its low byte and the SBT_ flags in its high byte. For example,
// SBT_POPOUT | 2 sets part 2's text and draws that part raised.
LRESULT SetText(HWND hwnd, StatusBar& bar, WPARAM wp, const char* text) {
    const int index = LOBYTE(wp);
    Part* part = nullptr;
    if (index == SB_SIMPLEID)
        part = &bar.simple;
    else if (index < int(bar.parts.size()))
        part = &bar.parts[size_t(index)];
    if (!part) return FALSE;
    // NULL clears the text. At most kMaxText bytes are kept, so SB_GETTEXTLENGTHA's 16-bit length
    // stays exact.
    part->text.assign(text ? text : "", text ? strnlen(text, kMaxText) : 0);
    part->flags = UINT(wp & 0xFF00);
    // Repaints only when the changed text is showing: simple text in simple mode, part text
    // otherwise.
    if ((index == SB_SIMPLEID) == bar.simple_mode) InvalidatePart(hwnd, bar, index);
    return TRUE;
}

// Decodes the index the same way SetText does. Returns null for an index past the last part.
const Part* PartAt(const StatusBar& bar, WPARAM wp) {
    const int index = LOBYTE(wp);
    if (index == SB_SIMPLEID) return &bar.simple;
    return index < int(bar.parts.size()) ? &bar.parts[size_t(index)] : nullptr;
}

// Accepts 1 to kMaxParts parts. resize keeps the text and flags of parts that remain, and parts
// beyond count are dropped.
LRESULT SetParts(HWND hwnd, StatusBar& bar, WPARAM count, const int* rights) {
    if (count == 0 || count > WPARAM(kMaxParts) || !rights) return FALSE;
    bar.parts.resize(count);
    for (size_t i = 0; i < count; ++i)
        bar.parts[i].right = rights[i];
    InvalidateRect(hwnd, nullptr, FALSE);
    return TRUE;
}

LRESULT CALLBACK StatusProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        // The state is made at WM_NCCREATE so that every later message, WM_CREATE included, finds
        // it. The height starts from the default font.
        auto bar = std::make_unique<StatusBar>();
        bar->height = HeightFor(nullptr);
        SetWindowLongPtrA(hwnd, kStateSlot, reinterpret_cast<LONG_PTR>(bar.release()));
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
    StatusBar* bar = StatusOf(hwnd);
    // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY get default handling.
    if (!bar) return DefWindowProcA(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lp);
        // A name given as a resource number is ignored rather than read as a string.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            bar->parts[0].text.assign(cs->lpszName, strnlen(cs->lpszName, kMaxText));
        Place(hwnd, *bar);
        return 0;
    }
    case WM_NCDESTROY:
        // The slot is cleared before the delete, so any later message sees no state instead of
        // freed memory.
        SetWindowLongPtrA(hwnd, kStateSlot, 0);
        delete bar;
        return DefWindowProcA(hwnd, msg, wp, lp);
    case WM_SIZE:
        // The parent passes its own WM_SIZE on: the bar follows its width.
        Place(hwnd, *bar);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC hdc = BeginPaint(hwnd, &ps)) {
            PaintStatusBar(hwnd, hdc, *bar);
            EndPaint(hwnd, &ps);
        }
        return 0;
    }
    case WM_SETFONT:
        // The new height takes effect when the bar is next placed (WM_SIZE).
        bar->font = reinterpret_cast<HFONT>(wp);
        bar->height = HeightFor(bar->font);
        // The low word of lp is the redraw flag, and the whole bar is erased when it is set.
        if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(bar->font);
    case WM_SETTEXT:
        // The window text is part 0's text, and setting it resets part 0's flags to 0.
        return SetText(hwnd, *bar, 0, reinterpret_cast<const char*>(lp));
    case WM_GETTEXT: {
        char* out = reinterpret_cast<char*>(lp);
        if (!out || wp == 0) return 0;
        const std::string& text = bar->parts[0].text;
        // Example: wp 5 with the text "status" copies "stat" plus the terminator and returns 4.
        const size_t n = std::min(text.size(), size_t(wp) - 1);
        std::memcpy(out, text.data(), n);
        out[n] = '\0';
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH:
        return LRESULT(bar->parts[0].text.size());
    case SB_SETTEXTA:
        return SetText(hwnd, *bar, wp, reinterpret_cast<const char*>(lp));
    case SB_GETTEXTA:
    case SB_GETTEXTLENGTHA: {
        const Part* part = PartAt(*bar, wp);
        if (!part) return 0;
        // Win32 copies the whole text: the caller sizes the buffer with
        // SB_GETTEXTLENGTHA. A NULL buffer only asks for the length.
        if (msg == SB_GETTEXTA && lp) {
            char* out = reinterpret_cast<char*>(lp);
            // No buffer size is passed, so the buffer must hold the length reported by
            // SB_GETTEXTLENGTHA plus one.
            std::memcpy(out, part->text.data(), part->text.size());
            out[part->text.size()] = '\0';
        }
        // Example: "Ready" with SBT_POPOUT returns length 5 in the low word and SBT_POPOUT's bits
        // in the high word.
        return MAKELONG(WORD(part->text.size()), WORD(part->flags));
    }
    case SB_SETPARTS:
        return SetParts(hwnd, *bar, wp, reinterpret_cast<const int*>(lp));
    case SB_GETPARTS: {
        // Copies at most wp edges but always returns the full part count, so a caller can ask with
        // a short buffer.
        if (int* out = reinterpret_cast<int*>(lp))
            for (size_t i = 0; i < std::min<size_t>(wp, bar->parts.size()); ++i)
                out[i] = bar->parts[i].right;
        return LRESULT(bar->parts.size());
    }
    case SB_GETBORDERS: {
        int* out = reinterpret_cast<int*>(lp);
        if (!out) return FALSE;
        out[0] = 0;
        out[1] = kVerticalBorder;
        out[2] = kBetweenParts;
        return TRUE;
    }
    case SB_GETRECT: {
        RECT* out = reinterpret_cast<RECT*>(lp);
        // In simple mode any wp is accepted and the rectangle covers the whole bar.
        if (!out || (!bar->simple_mode && wp >= bar->parts.size())) return FALSE;
        *out = PartRect(hwnd, *bar, bar->simple_mode ? SB_SIMPLEID : int(wp));
        return TRUE;
    }
    case SB_SIMPLE:
        // Both the parts and the simple text are kept, so switching back shows the previous
        // contents.
        bar->simple_mode = wp != 0;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case SB_ISSIMPLE:
        return bar->simple_mode ? TRUE : FALSE;
    default:
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

} // namespace

StatusBar* StatusOf(HWND hwnd) {
    return reinterpret_cast<StatusBar*>(GetWindowLongPtrA(hwnd, kStateSlot));
}

bool RegisterStatusClass() {
    WNDCLASSA wc{};
    // If the class is already registered this returns true, so InitCommonControls and
    // CreateStatusWindowA may each call it any number of times.
    if (GetClassInfoA(nullptr, STATUSCLASSNAMEA, &wc)) return true;
    // CS_HREDRAW repaints on resizes because a part whose right edge is -1 follows the bar's
    // width.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS;
    wc.lpfnWndProc = StatusProc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = STATUSCLASSNAMEA;
    return RegisterClassA(&wc) != 0;
}

} // namespace qv::comctl

extern "C" HWND WINAPI CreateStatusWindowA(LONG style, LPCSTR text, HWND parent, UINT id) {
    if (!qv::comctl::RegisterStatusClass()) return nullptr;
    // The zero position and size are placeholders, since WM_CREATE's Place sets the real geometry.
    // The control id travels in the menu argument, as for any child window.
    return CreateWindowExA(0, STATUSCLASSNAMEA, text, DWORD(style), 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}
