// Measuring text: the extent of a string and the metrics of the DC's font.
// Extents add up the same whole-pixel advances ExtTextOutA moves the pen by.
#include <windows.h>

#include <climits>
#include <cstdint>

#include "gdi/gdi_internal.h"
#include "gdi/glyph_cache.h"

using namespace qv::gdi;

bool qv::gdi::CharacterAdvances(HDC hdc, std::string_view text, std::vector<int>& advances) {
    RealizedFont* font = FontOfDC(hdc);
    if (!font) return false;
    advances.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        advances[i] = font->GlyphOf(static_cast<unsigned char>(text[i])).advance;
    return true;
}

extern "C" {

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR text, int c, LPSIZE size) {
    if (!size || c < 0 || (!text && c > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RealizedFont* font = FontOfDC(hdc);
    if (!font) return FALSE;
    int64_t width = 0;
    for (int i = 0; i < c; ++i)
        width += font->GlyphOf(static_cast<unsigned char>(text[i])).advance;
    size->cx = LONG(width > INT_MAX ? INT_MAX : width);
    size->cy = font->Height();
    return TRUE;
}

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA tm) {
    if (!tm) return FALSE;
    RealizedFont* font = FontOfDC(hdc);
    if (!font) return FALSE;
    *tm = font->Metrics();
    return TRUE;
}

} // extern "C"
