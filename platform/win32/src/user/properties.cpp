// Window properties: named handles attached to a window. Names are atoms,
// so a string and its atom name the same property, without regard to case.
#include "kernel/atom_table.h"
#include "user/user_state.h"

using namespace qv::user;

namespace {
// Linear search of the window's properties; the first one with the atom is returned, NULL when
// none has it.
Property* Find(Window& w, ATOM atom) {
    for (Property& p : w.props)
        if (p.atom == atom) return &p;
    return nullptr;
}
} // namespace

extern "C" BOOL WINAPI SetPropA(HWND hwnd, LPCSTR name, HANDLE data) {
    Window* w = Checked(hwnd);
    if (!w || !Given(name, ERROR_INVALID_PARAMETER)) return FALSE;
    // An existing property takes only the new data: its atom and owns_atom stay, so no second atom
    // reference is taken.
    if (Property* p = Find(*w, qv::kernel::FindAtom(name))) {
        p->data = data;
        return TRUE;
    }
    bool by_string = !IS_INTRESOURCE(name);
    // A string name takes an atom reference, which RemovePropA or the window's destruction gives
    // back; an integer name is used as the atom itself.
    ATOM atom = by_string ? qv::kernel::AddAtom(name) : ATOM(reinterpret_cast<uintptr_t>(name));
    if (atom == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    w->props.push_back({atom, data, by_string});
    return TRUE;
}

extern "C" HANDLE WINAPI GetPropA(HWND hwnd, LPCSTR name) {
    Window* w = Checked(hwnd);
    if (!w || !name) return nullptr;
    ATOM atom = qv::kernel::FindAtom(name);
    Property* p = atom ? Find(*w, atom) : nullptr;
    return p ? p->data : nullptr;
}

extern "C" HANDLE WINAPI RemovePropA(HWND hwnd, LPCSTR name) {
    Window* w = Checked(hwnd);
    if (!w || !name) return nullptr;
    ATOM atom = qv::kernel::FindAtom(name);
    // A zero atom (the name was never added) skips the search; returning right after erase leaves
    // the invalidated iterator unused.
    for (auto it = w->props.begin(); atom && it != w->props.end(); ++it)
        if (it->atom == atom) {
            HANDLE data = it->data;
            if (it->owns_atom) qv::kernel::DeleteAtom(atom);
            w->props.erase(it);
            return data;
        }
    return nullptr;
}
