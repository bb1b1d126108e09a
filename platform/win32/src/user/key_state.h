// The key and mouse-button state, as GetKeyState (as of the last message
// taken) and GetAsyncKeyState (the host's view, now) report it.
#pragma once

#include <windows.h>

namespace qv::user {

// Win32 key messages carry the generic modifier codes; the side shows in
// the scan code and the extended bit. Both the generic and the sided code
// are tracked.
struct KeyCodes {
    int generic;
    int sided; // 0 when the key has no sides
};
KeyCodes Normalise(int vk, int scancode);

// The host says a key or mouse button went down or up.
void NoteHostKey(KeyCodes codes, bool down);
// Down in the host's view, now.
bool AsyncDown(int vk);

} // namespace qv::user
