// A DC's text colour, background colour and background mode.
#include <windows.h>

#include "gdi/dc_table.h"

using namespace qv::gdi;

namespace {

// Stores a new value in the DC and gives back the one it replaces, or
// `failure` for a stale DC.
template <typename T> T Exchange(HDC hdc, T DeviceContext::*field, T value, T failure) {
    DeviceContext* dc = LookupDC(hdc);
    if (!dc) return failure;
    T old = dc->*field;
    dc->*field = value;
    return old;
}

template <typename T> T Read(HDC hdc, T DeviceContext::*field, T failure) {
    const DeviceContext* dc = LookupDC(hdc);
    return dc ? dc->*field : failure;
}

} // namespace

extern "C" {

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
    return Exchange(hdc, &DeviceContext::text_color, color & 0x00FFFFFF, COLORREF(CLR_INVALID));
}

COLORREF WINAPI GetTextColor(HDC hdc) {
    return Read(hdc, &DeviceContext::text_color, COLORREF(CLR_INVALID));
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
    return Exchange(hdc, &DeviceContext::bk_color, color & 0x00FFFFFF, COLORREF(CLR_INVALID));
}

COLORREF WINAPI GetBkColor(HDC hdc) {
    return Read(hdc, &DeviceContext::bk_color, COLORREF(CLR_INVALID));
}

int WINAPI SetBkMode(HDC hdc, int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return Exchange(hdc, &DeviceContext::bk_mode, mode, 0);
}

int WINAPI GetBkMode(HDC hdc) {
    return Read(hdc, &DeviceContext::bk_mode, 0);
}

} // extern "C"
