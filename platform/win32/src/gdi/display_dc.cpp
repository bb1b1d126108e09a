// The DCs of windows and of the screen: made and released for the user
// group, which knows the windows (GetDC, BeginPaint, window destruction).
#include <vector>

#include "gdi/dc_table.h"
#include "gdi/gdi_internal.h"

namespace qv::gdi {

HDC CreateDisplayDC(HWND window) {
    DeviceContext dc;
    dc.kind = window ? DCKind::Window : DCKind::Screen;
    dc.window = window;
    return AddDC(dc);
}

bool ReleaseDisplayDC(HWND window, HDC hdc) {
    const DeviceContext* dc = LookupDC(hdc);
    if (!dc) return false;
    const bool ours =
        window ? dc->kind == DCKind::Window && dc->window == window : dc->kind == DCKind::Screen;
    return ours && RemoveDC(hdc);
}

void LimitToPaintArea(HDC hdc, const RECT& area) {
    if (DeviceContext* dc = LookupDC(hdc); dc && dc->kind == DCKind::Window) {
        dc->has_paint_area = true;
        dc->paint_area = area;
    }
}

void ReleaseDisplayDCsOf(HWND window) {
    std::vector<uintptr_t> doomed;
    DCs().ForEach([&](uintptr_t handle, const DeviceContext& dc) {
        if (dc.kind == DCKind::Window && dc.window == window) doomed.push_back(handle);
    });
    for (uintptr_t h : doomed)
        DCs().Remove(h);
}

} // namespace qv::gdi
