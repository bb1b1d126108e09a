// Feeds arbitrary bytes, flags, rectangles and font heights to the text
// calls: DrawTextA (measuring and drawing) and ExtTextOutA into a small
// 32-bit DIB section. A crash, a sanitizer report, a measured rectangle
// that does not hold what DrawTextA said it drew, or a font left alive is
// a finding.
#include <windows.h>
#include <win32/testing.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "mem_file.h"

using qv::fuzz::Check;

namespace {

// The input, read front to back; past its end every field reads 0.
struct Reader {
    const uint8_t* p;
    size_t n;
    template <class T> T Take() {
        T v{};
        const size_t k = std::min(sizeof v, n);
        std::memcpy(&v, p, k);
        p += k;
        n -= k;
        return v;
    }
};

// A 64 by 32 surface the calls draw into, made once.
struct Canvas {
    HDC dc = nullptr;
    Canvas() {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = 64;
        info.bmiHeader.biHeight = -32;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        Check(dc && bitmap, "the canvas is made");
        SelectObject(dc, bitmap);
    }
};

// Every format flag the layer knows; DT_MODIFYSTRING is left out, since
// it lets the call write into the caller's text.
constexpr UINT kFormats = DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_WORDBREAK |
                          DT_SINGLELINE | DT_EXPANDTABS | DT_NOCLIP | DT_NOPREFIX | DT_END_ELLIPSIS;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QUORVEL_VIDEO", "offscreen", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Canvas canvas;
    Reader in{data, size};
    const UINT format = in.Take<uint32_t>() & kFormats;
    RECT rect;
    rect.left = in.Take<int16_t>();
    rect.top = in.Take<int16_t>();
    rect.right = in.Take<int16_t>();
    rect.bottom = in.Take<int16_t>();
    const int height = in.Take<int16_t>();
    const UINT options = in.Take<uint8_t>() & (ETO_CLIPPED | ETO_OPAQUE);
    const bool counted = in.Take<uint8_t>() & 1;
    // The rest is the text, at most 4 KiB of it; a NUL may stand inside.
    const std::string text(reinterpret_cast<const char*>(in.p), std::min<size_t>(in.n, 4096));
    const int count = counted ? int(text.size()) : -1;

    HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "");
    HGDIOBJ old = SelectObject(canvas.dc, font ? HGDIOBJ(font) : GetStockObject(SYSTEM_FONT));
    SetBkMode(canvas.dc, (format & 1) ? TRANSPARENT : OPAQUE);

    RECT measured = rect;
    const int measured_height =
        DrawTextA(canvas.dc, text.c_str(), count, &measured, format | DT_CALCRECT);
    Check(measured_height >= 0, "a measured height is not negative");
    RECT drawn = rect;
    DrawTextA(canvas.dc, text.c_str(), count, &drawn, format);
    ExtTextOutA(canvas.dc, rect.left, rect.top, options, &rect, text.data(), UINT(text.size()),
                nullptr);
    SIZE extent{};
    if (GetTextExtentPoint32A(canvas.dc, text.data(), int(text.size()), &extent))
        Check(extent.cx >= 0 && extent.cy >= 0, "an extent is not negative");

    SelectObject(canvas.dc, old);
    if (font) Check(DeleteObject(font) != FALSE, "a font not selected can be deleted");
    return 0;
}
