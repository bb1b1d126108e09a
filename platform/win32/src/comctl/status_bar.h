// The status window's own state and the geometry its messages and its
// painting share. Used by the files of src/comctl/ only.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

namespace qv::comctl {

// Win32's limits and borders: at most 256 parts; 2 pixels above the parts
// and between them, none at the sides (SB_GETBORDERS gives 0, 2, 2).
constexpr int kMaxParts = 256;
constexpr int kVerticalBorder = 2;
constexpr int kBetweenParts = 2;
// Text starts this far right of a part's left edge (its 1-pixel edge and
// 2 pixels of margin).
constexpr int kTextInset = 3;
// A part's text is kept up to this length, so that the length
// SB_GETTEXTLENGTHA reports in 16 bits is the length SB_GETTEXTA copies.
constexpr size_t kMaxText = 0xFFFF;

struct Part {
    int right = -1; // client x of the right edge; -1 reaches the bar's end
    std::string text;
    UINT flags = 0; // SBT_NOBORDERS, SBT_POPOUT...
};

struct StatusBar {
    std::vector<Part> parts{Part{}};
    Part simple; // shown instead of the parts in simple mode
    bool simple_mode = false;
    HFONT font = nullptr; // WM_SETFONT's; NULL: the default GUI font
    int height = 0;       // the height the bar takes when it is placed
};

StatusBar* StatusOf(HWND hwnd);

// The part's rectangle in the bar's client coordinates (simple mode: the
// one part over the whole bar).
RECT PartRect(HWND hwnd, const StatusBar& bar, int index);
// The bar's height for its font: the font's cell and 7 pixels, so 20 for
// the default GUI font's 13-pixel cell, as on Win32.
int HeightFor(HFONT font);
void PaintStatusBar(HWND hwnd, HDC hdc, const StatusBar& bar);

bool RegisterStatusClass();

} // namespace qv::comctl
