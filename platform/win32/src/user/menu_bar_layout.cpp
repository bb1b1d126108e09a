// Where the menu bar's titles lie: one row from the left edge, each title
// as wide as its text in the default GUI font plus a margin on each side,
// as tall as the bar. Titles past the right edge are clipped, never wrapped.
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

} // namespace

std::vector<RECT> MenuBarItemRects(HWND hwnd) {
    std::vector<RECT> rects;
    const Window* w = Lookup(hwnd);
    const Menu* m = w ? LookupMenu(w->menu) : nullptr;
    if (!m || (w->style & WS_CHILD)) return rects;
    const int height = w->menu_band ? w->menu_band : MenuBarHeight(*w);
    const MenuFontDC font;
    int x = 0;
    rects.reserve(m->items.size());
    for (const MenuItem& item : m->items) {
        // A title's width is its label's, '&' markers taken out (nothing
        // after a tab shows in the bar).
        const int width = IsSeparator(item)
                              ? kSeparatorWidth
                              : MenuTextWidth(font.dc, ItemText(item).label) + 2 * kTitleMargin;
        rects.push_back(RECT{x, 0, x + width, height});
        x += width;
    }
    return rects;
}

} // namespace qv::user
