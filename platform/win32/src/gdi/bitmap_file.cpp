// Bitmaps read from BMP files, for LoadImageA (a user call). Resources are
// not supported: the layer has no resource section.
#include "gdi/bmp_decode.h"
#include "gdi/gdi_internal.h"

namespace qv::gdi {

HBITMAP LoadBitmapFile(const char* path, int cx, int cy, const COLORREF* first_colour) {
    int first_index = -1;
    auto bm = LoadBmpFile(path, &first_index);
    if (!bm) return nullptr;
    // Stretching on load is not offered: a requested size other than the
    // file's own (0 keeps it) fails rather than handing back another size.
    if ((cx != 0 && cx != bm->width) || (cy != 0 && cy != bm->height)) return nullptr;
    if (first_colour && first_index >= 0 && size_t(first_index) < bm->colors.size()) {
        // Only pictures with a colour table change.
        const COLORREF c = *first_colour;
        bm->colors[size_t(first_index)] = RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0};
    }
    return AddBitmap(std::move(bm));
}

} // namespace qv::gdi
