// InitCommonControls(Ex): make the common controls' window classes
// available. Only the status window exists in this layer.
#include <windows.h>
#include <commctrl.h>

#include "comctl/status_bar.h"

extern "C" void WINAPI InitCommonControls(void) {
    qv::comctl::RegisterStatusClass();
}

extern "C" BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* icc) {
    if (!icc || icc->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
    // Programs ask for whole groups (ICC_WIN95_CLASSES); the status window
    // is what this layer has, and a class it lacks fails where it is made.
    return qv::comctl::RegisterStatusClass() ? TRUE : FALSE;
}
