// How a drop-down looks (the classic look): a raised frame, the menu colour
// behind items in the default GUI font, the selected item in the highlight
// colours, separators as an etched line, check marks and radio bullets in
// the left margin, greyed items embossed, '&' mnemonics underlined, the
// accelerator text right-aligned and an arrow for items with a sub-menu.
#include <algorithm>
#include <string_view>

#include "user/menu_tracking.h"

namespace qv::user {

namespace {

constexpr int kFrame = 3;        // the raised edge (2) and a pixel of menu colour
constexpr int kCheckColumn = 18; // the left margin: check marks and bullets
constexpr int kArrowColumn = 18; // the right margin: the sub-menu arrow
constexpr int kAcceleratorGap = 16;
constexpr int kItemPadding = 6; // added to the font's cell for an item's height
constexpr int kSeparatorHeight = 9;
constexpr int kFallbackCell = 13; // the GUI font's cell when no face can be measured

int CellHeight(HDC dc) {
    TEXTMETRICA tm;
    return GetTextMetricsA(dc, &tm) ? int(tm.tmHeight) : kFallbackCell;
}

void Fill(HDC dc, int left, int top, int right, int bottom, HBRUSH brush) {
    RECT r{left, top, right, bottom};
    FillRect(dc, &r, brush);
}

// A check mark 7 pixels wide and 3 thick, centred on (cx, cy).
void DrawCheck(HDC dc, int cx, int cy, HBRUSH brush) {
    static const int kDrop[7] = {2, 3, 4, 3, 2, 1, 0}; // the tick's foot, column by column
    for (int i = 0; i < 7; ++i) {
        const int x = cx - 3 + i, y = cy - 2 + kDrop[i];
        Fill(dc, x, y, x + 1, y + 3, brush);
    }
}

// A round bullet 7 pixels across, centred on (cx, cy).
void DrawBullet(HDC dc, int cx, int cy, HBRUSH brush) {
    static const int kHalfWidth[7] = {1, 2, 3, 3, 3, 2, 1};
    for (int i = 0; i < 7; ++i)
        Fill(dc, cx - kHalfWidth[i], cy - 3 + i, cx + kHalfWidth[i] + 1, cy - 2 + i, brush);
}

// A solid triangle pointing right, 4 pixels wide and 7 high, its tip at
// (tip_x, cy).
void DrawArrow(HDC dc, int tip_x, int cy, HBRUSH brush) {
    for (int i = 0; i < 4; ++i)
        Fill(dc, tip_x - 3 + i, cy - 3 + i, tip_x - 2 + i, cy + 4 - i, brush);
}

// Everything of an item drawn in one colour: mark, label, accelerator and
// arrow, shifted by (dx, dy) (a greyed item is drawn twice: embossed).
void DrawItemContent(HDC dc, const MenuItem& item, RECT r, COLORREF colour, int dx) {
    OffsetRect(&r, dx, dx);
    HBRUSH brush = CreateSolidBrush(colour);
    const int cy = int(r.top + r.bottom) / 2;
    if (item.state & MFS_CHECKED) {
        const int cx = int(r.left) + kCheckColumn / 2;
        if (item.type & MFT_RADIOCHECK)
            DrawBullet(dc, cx, cy, brush);
        else
            DrawCheck(dc, cx, cy, brush);
    }
    if (item.submenu) DrawArrow(dc, int(r.right) - kArrowColumn / 2 + 2, cy, brush);
    DeleteObject(brush);

    SetTextColor(dc, colour);
    const auto [label, accelerator] = ItemText(item);
    RECT text{r.left + kCheckColumn, r.top, r.right - kArrowColumn, r.bottom};
    if (!label.empty())
        DrawTextA(dc, label.data(), int(label.size()), &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    if (!accelerator.empty())
        DrawTextA(dc, accelerator.data(), int(accelerator.size()), &text,
                  DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void PaintItem(HDC dc, const MenuItem& item, const RECT& r, bool selected) {
    if (IsSeparator(item)) {
        RECT line{r.left + 1, r.top + kSeparatorHeight / 2 - 1, r.right - 1, r.bottom};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        return;
    }
    if (selected) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    if (IsGrayed(item)) {
        // Embossed: a light copy one pixel down and right, unless the
        // highlight lies behind it.
        if (!selected) DrawItemContent(dc, item, r, GetSysColor(COLOR_3DHILIGHT), 1);
        DrawItemContent(dc, item, r, GetSysColor(COLOR_GRAYTEXT), 0);
        return;
    }
    DrawItemContent(dc, item, r, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT), 0);
}

} // namespace

SIZE LayOutPopup(const Menu& menu, std::vector<RECT>& items) {
    const MenuFontDC font;
    const int item_height = (font.dc ? CellHeight(font.dc) : kFallbackCell) + kItemPadding;
    int label_width = 0, accelerator_width = 0;
    for (const MenuItem& item : menu.items) {
        if (IsSeparator(item)) continue;
        const auto [label, accelerator] = ItemText(item);
        label_width = std::max(label_width, MenuTextWidth(font.dc, label));
        accelerator_width =
            std::max(accelerator_width, MenuTextWidth(font.dc, accelerator, DT_NOPREFIX));
    }
    const int inner_width = kCheckColumn + label_width +
                            (accelerator_width ? kAcceleratorGap + accelerator_width : 0) +
                            kArrowColumn;
    items.clear();
    int y = kFrame;
    for (const MenuItem& item : menu.items) {
        const int h = IsSeparator(item) ? kSeparatorHeight : item_height;
        items.push_back(RECT{kFrame, y, kFrame + inner_width, y + h});
        y += h;
    }
    return SIZE{inner_width + 2 * kFrame, y + kFrame};
}

void PaintPopup(HDC dc, const Menu& menu, const std::vector<RECT>& items, SIZE size, int selected) {
    RECT all{0, 0, size.cx, size.cy};
    FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
    DrawEdge(dc, &all, EDGE_RAISED, BF_RECT);
    HGDIOBJ old_font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    // Items below the bottom of a menu cut at the screen's height are not drawn.
    for (size_t i = 0; i < items.size() && i < menu.items.size() && items[i].top < size.cy; ++i)
        PaintItem(dc, menu.items[i], items[i], int(i) == selected);
    if (old_font) SelectObject(dc, old_font);
}

} // namespace qv::user
