// How the menu bar looks (the classic look): a menu-coloured band, each
// title centred in its rectangle in the default GUI font with its mnemonic
// underlined, greyed titles embossed, the highlighted title raised while
// selected and sunken while its drop-down is open. The picture is kept per
// window and painted again only when something it shows changed.
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

#include "user/menu_bar.h"
#include "user/menu_state.h"
#include "user/user_state.h"

namespace qv::user {

namespace {

struct BarPicture {
    int highlight = -1; // the highlighted title, or -1
    bool open = false;  // its drop-down is open
    bool stale = true;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, top row first
    uint64_t version = 0;
};

std::map<HWND, BarPicture>& Pictures() {
    static std::map<HWND, BarPicture> pictures;
    return pictures;
}

// Versions are never reused, so the compositor never takes a new picture
// for one it has already uploaded.
uint64_t NextVersion() {
    static uint64_t last = 0;
    return ++last;
}

// The bar's layer is keyed apart from every window surface: window keys
// are 32-bit handle values.
uint64_t LayerKey(HWND hwnd) {
    return HandleValue(hwnd) | (uint64_t(1) << 32);
}

void DrawTitle(HDC dc, std::string_view title, RECT r, COLORREF colour) {
    SetTextColor(dc, colour);
    DrawTextA(dc, title.data(), int(title.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void PaintTitles(HDC dc, HWND hwnd, const BarPicture& p) {
    const Window* w = Lookup(hwnd);
    const Menu* m = w ? LookupMenu(w->menu) : nullptr;
    if (!m) return;
    const std::vector<RECT> rects = MenuBarItemRects(hwnd);
    for (size_t i = 0; i < m->items.size() && i < rects.size(); ++i) {
        const MenuItem& item = m->items[i];
        RECT r = rects[i];
        if (r.left >= p.width) break; // clipped: the bar has one row
        if (IsSeparator(item)) continue;
        if (int(i) == p.highlight) {
            DrawEdge(dc, &r, p.open ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
            // A pressed title's text moves with the pressed edge.
            if (p.open) OffsetRect(&r, 1, 1);
        }
        const std::string_view title = ItemText(item).label;
        if (item.state & MF_GRAYED) {
            // Greyed text is embossed: a white copy one pixel down and right.
            RECT lit = r;
            OffsetRect(&lit, 1, 1);
            DrawTitle(dc, title, lit, GetSysColor(COLOR_3DHILIGHT));
            DrawTitle(dc, title, r, GetSysColor(COLOR_GRAYTEXT));
        } else {
            DrawTitle(dc, title, r, GetSysColor(COLOR_MENUTEXT));
        }
    }
}

// Paints the picture afresh through a memory DC over a DIB section made for
// the occasion, so that the bar holds no GDI objects between paints (live
// counts see none). False when GDI cannot give them.
bool Paint(HWND hwnd, BarPicture& p) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = p.width;
    bi.bmiHeader.biHeight = -p.height; // top-down, as layers are
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = dc ? CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (!bitmap || !bits) {
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
        return false;
    }
    HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
    HGDIOBJ old_font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    const RECT all{0, 0, p.width, p.height};
    FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
    SetBkMode(dc, TRANSPARENT);
    PaintTitles(dc, hwnd, p);
    GdiFlush();
    p.pixels.resize(size_t(p.width) * size_t(p.height));
    std::memcpy(p.pixels.data(), bits, p.pixels.size() * 4);
    SelectObject(dc, old_font);
    SelectObject(dc, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return true;
}

} // namespace

void MenuBarPictureStale(HWND hwnd) {
    auto it = Pictures().find(hwnd);
    if (it != Pictures().end()) it->second.stale = true;
}

void ForgetMenuBarPicture(HWND hwnd) {
    Pictures().erase(hwnd);
}

bool MenuBarLayer(const Window& top, host::Layer& out) {
    const int width = top.client.right - top.client.left;
    if (top.menu_band <= 0 || width <= 0 || (top.style & WS_CHILD)) return false;
    BarPicture& p = Pictures()[top.self];
    if (p.stale || p.width != width || p.height != top.menu_band) {
        p.width = width;
        p.height = top.menu_band;
        if (!Paint(top.self, p)) {
            // Nothing to show this time; the next present tries again.
            p.stale = true;
            return false;
        }
        p.stale = false;
        p.version = NextVersion();
    }
    out = host::Layer{};
    out.key = LayerKey(top.self);
    out.version = p.version;
    out.pixels = reinterpret_cast<const uint8_t*>(p.pixels.data());
    out.stride = p.width * 4;
    out.width = p.width;
    out.height = p.height;
    out.clip_right = p.width;
    out.clip_bottom = p.height;
    return true;
}

void SetMenuBarHighlight(HWND hwnd, int item, bool open) {
    const Window* w = Lookup(hwnd);
    if (!w || (w->style & WS_CHILD)) return;
    if (item < 0) open = false;
    BarPicture& p = Pictures()[hwnd];
    if (p.highlight == item && p.open == open) return;
    p.highlight = item;
    p.open = open;
    p.stale = true;
    // Tracking runs its own loop, not the program's: a plain window shows
    // the change now (a GL window when tracking presents its kept frame).
    PresentSoftwareWindows();
}

} // namespace qv::user
