// Where the menu bar's titles lie: one row from the left edge, each title
// as wide as its text in the default GUI font plus a margin on each side,
// as tall as the bar. Titles past the right edge are clipped, never wrapped.
#include <string>
#include <vector>

#include "user/menu_bar.h"
#include "user/menu_state.h"
#include "user/user_state.h"

namespace qv::user {

namespace {

// Blank space left and right of a title's text.
constexpr int kTitleMargin = 6;
// A separator in a bar draws nothing and keeps the titles on either side apart.
constexpr int kSeparatorWidth = 6;

// The width of the title's text with its '&' markers taken out; 0 when no
// font can measure it.
int TextWidth(HDC dc, const std::string& title) {
    if (!dc || title.empty()) return 0;
    RECT r{0, 0, 0, 0};
    DrawTextA(dc, title.data(), int(title.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    return r.right - r.left;
}

} // namespace

std::string MenuBarTitle(const MenuItem& item) {
    return item.text.substr(0, item.text.find('\t'));
}

std::vector<RECT> MenuBarItemRects(HWND hwnd) {
    std::vector<RECT> rects;
    const Window* w = Lookup(hwnd);
    const Menu* m = w ? LookupMenu(w->menu) : nullptr;
    if (!m || (w->style & WS_CHILD)) return rects;
    const int height = w->menu_band ? w->menu_band : MenuBarHeight(*w);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old_font = dc ? SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT)) : nullptr;
    int x = 0;
    rects.reserve(m->items.size());
    for (const MenuItem& item : m->items) {
        const int width = (item.type & MFT_SEPARATOR)
                              ? kSeparatorWidth
                              : TextWidth(dc, MenuBarTitle(item)) + 2 * kTitleMargin;
        rects.push_back(RECT{x, 0, x + width, height});
        x += width;
    }
    if (old_font) SelectObject(dc, old_font);
    if (dc) DeleteDC(dc);
    return rects;
}

} // namespace qv::user
