// The system colours of the default desktop scheme (GetSysColor) and one
// brush of each (GetSysColorBrush), which like stock objects never go.
#include <array>

#include "gdi/gdi_internal.h"
#include "user/user_state.h"

namespace {

constexpr int kSysColors = 31;
constexpr int kUnusedIndex = 25; // a hole in Win32's numbering

constexpr COLORREF kSysColorValues[kSysColors] = {
    RGB(200, 200, 200), // COLOR_SCROLLBAR
    RGB(0, 0, 0),       // COLOR_BACKGROUND
    RGB(153, 180, 209), // COLOR_ACTIVECAPTION
    RGB(191, 205, 219), // COLOR_INACTIVECAPTION
    RGB(240, 240, 240), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(100, 100, 100), // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(0, 0, 0),       // COLOR_CAPTIONTEXT
    RGB(180, 180, 180), // COLOR_ACTIVEBORDER
    RGB(244, 247, 252), // COLOR_INACTIVEBORDER
    RGB(171, 171, 171), // COLOR_APPWORKSPACE
    RGB(0, 120, 215),   // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(240, 240, 240), // COLOR_BTNFACE
    RGB(160, 160, 160), // COLOR_BTNSHADOW
    RGB(109, 109, 109), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(0, 0, 0),       // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    RGB(105, 105, 105), // COLOR_3DDKSHADOW
    RGB(227, 227, 227), // COLOR_3DLIGHT
    RGB(0, 0, 0),       // COLOR_INFOTEXT
    RGB(255, 255, 225), // COLOR_INFOBK
    RGB(0, 0, 0),       // (unused)
    RGB(0, 102, 204),   // COLOR_HOTLIGHT
    RGB(185, 209, 234), // COLOR_GRADIENTACTIVECAPTION
    RGB(215, 228, 242), // COLOR_GRADIENTINACTIVECAPTION
    RGB(0, 120, 215),   // COLOR_MENUHILIGHT
    RGB(240, 240, 240), // COLOR_MENUBAR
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
