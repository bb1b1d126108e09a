// How the status window looks: a button-face bar; each part framed by a
// sunken edge (raised with SBT_POPOUT, none with SBT_NOBORDERS), its text
// left-aligned, vertically centred and ended with "..." when it does not
// fit; a tab before the text centres it, two right-align it.
#include <algorithm>
#include <string_view>

#include "comctl/status_bar.h"

namespace qv::comctl {

namespace {

// The classic GUI font's cell, for a bar whose font cannot be measured (no
// face found): the bar keeps its usual height and draws without text.
constexpr int kFallbackCell = 13;
constexpr int kGripSize = 12;

void DrawPart(HDC hdc, RECT r, const Part& part) {
    if (!(part.flags & SBT_NOBORDERS))
        DrawEdge(hdc, &r, (part.flags & SBT_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
    std::string_view text = part.text;
    UINT align = DT_LEFT;
    if (!(part.flags & SBT_NOTABPARSING)) {
        if (text.starts_with("\t\t"))
            align = DT_RIGHT, text.remove_prefix(2);
        else if (text.starts_with("\t"))
            align = DT_CENTER, text.remove_prefix(1);
    }
    if (text.empty()) return;
    RECT inside{r.left + kTextInset, r.top + 1, r.right - kTextInset, r.bottom - 1};
    DrawTextA(hdc, text.data(), int(text.size()), &inside,
              align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

// Three diagonal ridges in the bottom-right corner.
void DrawGrip(HDC hdc, const RECT& client) {
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
    HBRUSH light_brush = CreateSolidBrush(light), dark_brush = CreateSolidBrush(dark);
    for (int ridge = 0; ridge < 3; ++ridge) {
        const int start = 4 * ridge + 2;
        for (int i = 0; i + start < kGripSize; ++i) {
            const int x = client.right - kGripSize + start + i, y = client.bottom - 1 - i;
            RECT d{x, y - 1, x + 1, y + 1}, l{x - 1, y, x, y + 1};
            FillRect(hdc, &d, dark_brush);
            FillRect(hdc, &l, light_brush);
        }
    }
    DeleteObject(light_brush);
    DeleteObject(dark_brush);
}

} // namespace

RECT PartRect(HWND hwnd, const StatusBar& bar, int index) {
    RECT client{};
    GetClientRect(hwnd, &client);
    if (index == SB_SIMPLEID) return RECT{0, kVerticalBorder, client.right, client.bottom};
    if (index < 0 || index >= int(bar.parts.size())) return RECT{};
    auto right_of = [&](int i) {
        const int r = bar.parts[size_t(i)].right;
        return r == -1 ? int(client.right) : r;
    };
    const int left = index == 0 ? 0 : right_of(index - 1) + kBetweenParts;
    return RECT{left, kVerticalBorder, std::max(left, right_of(index)), client.bottom};
}

int HeightFor(HFONT font) {
    int cell = kFallbackCell;
    if (HDC dc = CreateCompatibleDC(nullptr)) {
        HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
        TEXTMETRICA tm;
        if (GetTextMetricsA(dc, &tm)) cell = tm.tmHeight;
        if (old) SelectObject(dc, old);
        DeleteDC(dc);
    }
    return cell + 2 * kVerticalBorder + 3;
}

void PaintStatusBar(HWND hwnd, HDC hdc, const StatusBar& bar) {
    RECT client{};
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    HGDIOBJ old_font = SelectObject(hdc, bar.font ? bar.font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    if (bar.simple_mode) {
        RECT r = PartRect(hwnd, bar, SB_SIMPLEID);
        DrawPart(hdc, r, bar.simple);
    } else {
        for (int i = 0; i < int(bar.parts.size()); ++i)
            DrawPart(hdc, PartRect(hwnd, bar, i), bar.parts[size_t(i)]);
    }
    if (GetWindowLongA(hwnd, GWL_STYLE) & SBARS_SIZEGRIP) DrawGrip(hdc, client);
    if (old_font) SelectObject(hdc, old_font);
}

} // namespace qv::comctl
