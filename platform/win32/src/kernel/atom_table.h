// The atom table behind GlobalAddAtomA and friends, which the user group
// also names its classes and window properties with (one table, as Win32's).
#pragma once

#include <windows.h>

#include <string>

namespace qv::kernel {

ATOM AddAtom(const char* name);          // counts references; 0 when refused
ATOM FindAtom(const char* name_or_atom); // 0 when unknown
bool AtomName(ATOM atom, std::string& out);
void DeleteAtom(ATOM atom); // drops one reference

} // namespace qv::kernel
