// The system colours of the classic scheme (GetSysColor) and one
// brush of each (GetSysColorBrush), which like stock objects never go.
#include <array>

#include "gdi/gdi_internal.h"
#include "user/user_state.h"

namespace {

constexpr int kSysColors = 31;
constexpr int kUnusedIndex = 25; // a hole in Win32's numbering

// The classic scheme: grey button faces lit from the top left, so that the
// raised and sunken 3-D edges (DrawEdge) read clearly against them.
constexpr COLORREF kSysColorValues[kSysColors] = {
    RGB(212, 208, 200), // COLOR_SCROLLBAR
    RGB(58, 110, 165),  // COLOR_BACKGROUND
    RGB(10, 36, 106),   // COLOR_ACTIVECAPTION
    RGB(128, 128, 128), // COLOR_INACTIVECAPTION
    RGB(212, 208, 200), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(212, 208, 200), // COLOR_ACTIVEBORDER
    RGB(212, 208, 200), // COLOR_INACTIVEBORDER
    RGB(128, 128, 128), // COLOR_APPWORKSPACE
    RGB(10, 36, 106),   // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(212, 208, 200), // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),    // COLOR_3DDKSHADOW
    RGB(212, 208, 200), // COLOR_3DLIGHT
    RGB(0, 0, 0),       // COLOR_INFOTEXT
    RGB(255, 255, 225), // COLOR_INFOBK
    RGB(0, 0, 0),       // (unused)
    RGB(0, 0, 128),     // COLOR_HOTLIGHT
    RGB(166, 202, 240), // COLOR_GRADIENTACTIVECAPTION
    RGB(192, 192, 192), // COLOR_GRADIENTINACTIVECAPTION
    RGB(10, 36, 106),   // COLOR_MENUHILIGHT
    RGB(212, 208, 200), // COLOR_MENUBAR
};

const std::array<HBRUSH, kSysColors>& SysColorBrushes() {
    static const std::array<HBRUSH, kSysColors> brushes = [] {
        std::array<HBRUSH, kSysColors> b{};
        for (int i = 0; i < kSysColors; ++i)
            if (i != kUnusedIndex) b[size_t(i)] = qv::gdi::CreateStockBrush(kSysColorValues[i]);
        return b;
    }();
    return brushes;
}

// Made before main, like the GDI's stock objects, so that live counts taken
// by a program never see them appear.
[[maybe_unused]] const bool kBrushesReady = (SysColorBrushes(), true);

} // namespace

extern "C" DWORD WINAPI GetSysColor(int index) {
    if (index < 0 || index >= kSysColors) return 0;
    return kSysColorValues[index];
}

extern "C" HBRUSH WINAPI GetSysColorBrush(int index) {
    if (index < 0 || index >= kSysColors) return nullptr;
    return SysColorBrushes()[size_t(index)];
}
