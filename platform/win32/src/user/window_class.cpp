// Window classes: registered once per name (compared without regard to
// case), named by their string or their atom, and kept while any window of
// the class lives.
#include <cstring>

#include "common/fault.h"
#include "kernel/atom_table.h"
#include "user/extra_bytes.h"
#include "user/user_state.h"

namespace qv::user {

namespace {
// Each registered class lives here behind a unique_ptr, so a WindowClass keeps its address when
// the vector grows. The pointers FindClass returns, and the ones windows hold in cls, stay valid
// until UnregisterClassA erases the entry.
std::vector<std::unique_ptr<WindowClass>>& Classes() {
    static std::vector<std::unique_ptr<WindowClass>> classes;
    return classes;
}

// Win32 rejects extra-byte counts it cannot reserve.
constexpr int kMaxExtraBytes = 40000;

// A null instance on either side matches anything; otherwise both must be equal. For example, a
// class registered with a null hInstance is found by GetClassInfoExA whatever instance is asked
// for.
bool InstanceMatches(const WindowClass& c, HINSTANCE instance) {
    return instance == nullptr || instance == c.instance || c.instance == nullptr;
}

ATOM Register(const WNDCLASSEXA& wc) {
    // Rejects a missing name or procedure, extra-byte counts below 0 or above 40000, and an empty
    // string name. An integer-atom name never has its first character read, because IS_INTRESOURCE
    // is tested first.
    if (wc.lpszClassName == nullptr || wc.lpfnWndProc == nullptr || wc.cbClsExtra < 0 ||
        wc.cbWndExtra < 0 || wc.cbClsExtra > kMaxExtraBytes || wc.cbWndExtra > kMaxExtraBytes ||
        (!IS_INTRESOURCE(wc.lpszClassName) && wc.lpszClassName[0] == '\0')) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The duplicate check goes through FindClass, so any name the atom table maps to an existing
    // class's atom counts as taken, whatever spelling the caller used.
    if (FindClass(wc.lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    // The atom becomes the class's identity for FindClass, GCW_ATOM and the return value. Zero
    // means no atom could be made, so nothing is stored.
    ATOM atom = kernel::AddAtom(wc.lpszClassName);
    if (atom == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto c = std::make_unique<WindowClass>();
    c->atom = atom;
    // The name is read back from the atom table rather than copied from the caller, so
    // GetClassNameA and Fill report the table's stored spelling.
    kernel::AtomName(atom, c->name);
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    c->cls_extra = wc.cbClsExtra;
    c->wnd_extra = wc.cbWndExtra;
    // These cbClsExtra zeroed bytes are shared by every window of the class; GetClassLongPtrA and
    // SetClassLongPtrA reach them with a non-negative index.
    c->extra.assign(size_t(wc.cbClsExtra), 0);
    c->instance = wc.hInstance;
    c->icon = wc.hIcon;
    c->icon_small = wc.hIconSm;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    // Only a string menu name gets copied into the class's own storage. An integer id or null
    // leaves menu_name empty, and Fill then reports it as null.
    if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) c->menu_name = wc.lpszMenuName;
    Classes().push_back(std::move(c));
    return atom;
}

void Fill(const WindowClass& c, WNDCLASSEXA& out) {
    // Everything is zeroed, then cbSize is restored. The two string pointers point into the
    // WindowClass itself, so they are only valid while the class stays registered.
    UINT size = out.cbSize; // Win32 leaves cbSize as the caller set it
    std::memset(&out, 0, sizeof out);
    out.cbSize = size;
    out.style = c.style;
    out.lpfnWndProc = c.proc;
    out.cbClsExtra = c.cls_extra;
    out.cbWndExtra = c.wnd_extra;
    out.hInstance = c.instance;
    out.hIcon = c.icon;
    out.hIconSm = c.icon_small;
    out.hCursor = c.cursor;
    out.hbrBackground = c.background;
    out.lpszMenuName = c.menu_name.empty() ? nullptr : c.menu_name.c_str();
    out.lpszClassName = c.name.c_str();
}
// Returns the class's extra bytes, not the window's, so a value written through one window is seen
// through every window of the same class. A stale handle gives null.
std::vector<uint8_t>* ClassExtraOf(HWND hwnd) {
    Window* w = Checked(hwnd);
    return w ? &w->cls->extra : nullptr;
}

} // namespace

// FindAtom accepts either a string or an integer atom, and 0 means the table does not know it. An
// atom that is known but belongs to no class also ends in null.
WindowClass* FindClass(LPCSTR name_or_atom) {
    ATOM atom = kernel::FindAtom(name_or_atom);
    if (atom == 0) return nullptr;
    for (auto& c : Classes())
        if (c->atom == atom) return c.get();
    return nullptr;
}

} // namespace qv::user

using namespace qv::user;

// Checks the fault hook before anything else. It then widens WNDCLASSA into WNDCLASSEXA; hIconSm
// stays null from the value-initialisation.
extern "C" ATOM WINAPI RegisterClassA(const WNDCLASSA* wc) {
    if (qv::ShouldFail("RegisterClassA")) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    if (!Given(wc)) return 0;
    WNDCLASSEXA ex{};
    ex.cbSize = sizeof ex;
    ex.style = wc->style;
    ex.lpfnWndProc = wc->lpfnWndProc;
    ex.cbClsExtra = wc->cbClsExtra;
    ex.cbWndExtra = wc->cbWndExtra;
    ex.hInstance = wc->hInstance;
    ex.hIcon = wc->hIcon;
    ex.hCursor = wc->hCursor;
    ex.hbrBackground = wc->hbrBackground;
    ex.lpszMenuName = wc->lpszMenuName;
    ex.lpszClassName = wc->lpszClassName;
    return Register(ex);
}

extern "C" ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wc) {
    if (qv::ShouldFail("RegisterClassExA")) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    if (!Given(wc)) return 0;
    // Only the exact size of WNDCLASSEXA is accepted; both smaller and larger cbSize values fail.
    if (wc->cbSize != sizeof(WNDCLASSEXA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Register(*wc);
}

extern "C" BOOL WINAPI GetClassInfoExA(HINSTANCE instance, LPCSTR name, LPWNDCLASSEXA out) {
    if (!Given(out) || !Given(name)) return FALSE;
    WindowClass* c = FindClass(name);
    if (c == nullptr || !InstanceMatches(*c, instance)) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    Fill(*c, *out);
    // Win32 answers with the class atom.
    return BOOL(c->atom);
}

extern "C" BOOL WINAPI GetClassInfoA(HINSTANCE instance, LPCSTR name, LPWNDCLASSA out) {
    // Goes through GetClassInfoExA with a temporary struct. The class-name pointer copied out
    // still points into the class's storage, not into ex.
    if (!Given(out)) return FALSE;
    WNDCLASSEXA ex{};
    ex.cbSize = sizeof ex;
    BOOL atom = GetClassInfoExA(instance, name, &ex);
    if (!atom) return FALSE;
    out->style = ex.style;
    out->lpfnWndProc = ex.lpfnWndProc;
    out->cbClsExtra = ex.cbClsExtra;
    out->cbWndExtra = ex.cbWndExtra;
    out->hInstance = ex.hInstance;
    out->hIcon = ex.hIcon;
    out->hCursor = ex.hCursor;
    out->hbrBackground = ex.hbrBackground;
    out->lpszMenuName = ex.lpszMenuName;
    out->lpszClassName = ex.lpszClassName;
    return atom;
}

extern "C" BOOL WINAPI UnregisterClassA(LPCSTR name, HINSTANCE instance) {
    // A null name is treated as a class that does not exist.
    WindowClass* c = name ? FindClass(name) : nullptr;
    if (c == nullptr || !InstanceMatches(*c, instance)) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // The class cannot go while windows still count it; its count must drop to zero first.
    if (c->windows > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    auto& all = Classes();
    for (auto it = all.begin(); it != all.end(); ++it)
        if (it->get() == c) {
            // The atom is read and deleted before erase, because erase destroys the WindowClass
            // that c points to.
            qv::kernel::DeleteAtom(c->atom);
            all.erase(it);
            break;
        }
    return TRUE;
}

extern "C" int WINAPI GetClassNameA(HWND hwnd, LPSTR out, int size) {
    Window* w = Checked(hwnd);
    if (!w) return 0;
    if (out == nullptr || size <= 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::string& name = w->cls->name;
    // Copies at most size-1 characters and always terminates. For the name "Edit": size 3 gives
    // "Ed" and returns 2; size 5 gives "Edit" and returns 4.
    size_t n = name.size() < size_t(size) ? name.size() : size_t(size) - 1;
    std::memcpy(out, name.data(), n);
    out[n] = '\0';
    return int(n);
}

extern "C" ULONG_PTR WINAPI GetClassLongPtrA(HWND hwnd, int index) {
    // A non-negative index is a byte offset into the class's extra bytes; a negative one names a
    // class field.
    if (index >= 0) return GetExtraValue<ULONG_PTR>(ClassExtraOf(hwnd), index);
    Window* w = Checked(hwnd);
    if (!w) return 0;
    WindowClass& c = *w->cls;
    switch (index) {
    case GCL_STYLE:
        return c.style;
    case GCLP_WNDPROC:
        return reinterpret_cast<ULONG_PTR>(c.proc);
    case GCL_CBCLSEXTRA:
        return ULONG_PTR(c.cls_extra);
    case GCL_CBWNDEXTRA:
        return ULONG_PTR(c.wnd_extra);
    case GCLP_HMODULE:
        return reinterpret_cast<ULONG_PTR>(c.instance);
    case GCLP_HICON:
        return reinterpret_cast<ULONG_PTR>(c.icon);
    case GCLP_HICONSM:
        return reinterpret_cast<ULONG_PTR>(c.icon_small);
    case GCLP_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCLP_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(c.background);
    case GCW_ATOM:
        return c.atom;
    default:
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

extern "C" ULONG_PTR WINAPI SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    if (index >= 0) return ULONG_PTR(SetExtraValue(ClassExtraOf(hwnd), index, value));
    Window* w = Checked(hwnd);
    if (!w) return 0;
    WindowClass& c = *w->cls;
    // The old value is read before the switch. GCL_CBCLSEXTRA, GCL_CBWNDEXTRA and GCW_ATOM can be
    // read but fall to the default case here, so they cannot be set.
    ULONG_PTR old = GetClassLongPtrA(hwnd, index);
    switch (index) {
    case GCL_STYLE:
        c.style = UINT(value);
        break;
    case GCLP_WNDPROC:
        if (value == 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        c.proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GCLP_HICON:
        c.icon = reinterpret_cast<HICON>(value);
        break;
    case GCLP_HICONSM:
        c.icon_small = reinterpret_cast<HICON>(value);
        break;
    case GCLP_HCURSOR:
        c.cursor = reinterpret_cast<HCURSOR>(value);
        break;
    case GCLP_HBRBACKGROUND:
        c.background = reinterpret_cast<HBRUSH>(value);
        break;
    case GCLP_HMODULE:
        c.instance = reinterpret_cast<HINSTANCE>(value);
        break;
    default:
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return old;
}
