// GetDC and ReleaseDC: a window's device context (its client area) or the
// screen's. Each GetDC gives a DC of its own, which goes back through
// ReleaseDC or, at the latest, when the window is destroyed.
#include "common/fault.h"
#include "gdi/gdi_internal.h"
#include "user/user_state.h"

using namespace qv;

extern "C" HDC WINAPI GetDC(HWND hwnd) {
    if (ShouldFail("GetDC")) return nullptr;
    if (hwnd && !user::Checked(hwnd)) return nullptr;
    return gdi::CreateDisplayDC(hwnd);
}

extern "C" int WINAPI ReleaseDC(HWND hwnd, HDC hdc) {
    // A memory DC goes through DeleteDC; a DC of another window, or one
    // whose window has gone (and took its DCs along), is refused.
    return gdi::ReleaseDisplayDC(hwnd, hdc) ? 1 : 0;
}
