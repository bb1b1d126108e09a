// Menu item texts: the label drawn, its mnemonic, the accelerator text, and
// their width in the menus' font.
#include <string_view>

#include "user/menu_state.h"

namespace qv::user {

namespace {

// Windows-1252 letters compared without regard to case: ASCII, and the
// accented capitals 0xC0-0xDE with their small letters 0xE0-0xFE (but the
// multiplication and division signs 0xD7 and 0xF7).
unsigned char FoldCase(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
    return c;
}

MenuItemText SplitAtTab(std::string_view text) {
    const size_t tab = text.find('\t');
    if (tab == std::string_view::npos) return {text, {}};
    return {text.substr(0, tab), text.substr(tab + 1)};
}

} // namespace

MenuItemText ItemText(const MenuItem& item) {
    return SplitAtTab(item.text);
}

MenuFontDC::MenuFontDC() : dc(CreateCompatibleDC(nullptr)) {
    if (dc) old_font_ = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
}

MenuFontDC::~MenuFontDC() {
    if (!dc) return;
    if (old_font_) SelectObject(dc, old_font_);
    DeleteDC(dc);
}

int MenuTextWidth(HDC dc, std::string_view text, UINT flags) {
    if (!dc || text.empty()) return 0;
    RECT r{0, 0, 0, 0};
    DrawTextA(dc, text.data(), int(text.size()), &r, DT_CALCRECT | DT_SINGLELINE | flags);
    return int(r.right - r.left);
}

MenuLabel SplitMenuLabel(const std::string& raw) {
    MenuLabel out;
    const auto [label, accelerator] = SplitAtTab(raw);
    out.accelerator = accelerator;
    for (size_t i = 0; i < label.size(); ++i) {
        char c = label[i];
        if (c == '&' && i + 1 < label.size()) {
            ++i;
            // "&&" is a plain '&'; otherwise the first marked character is
            // the mnemonic.
            if (label[i] != '&' && out.mnemonic < 0) out.mnemonic = int(out.text.size());
            out.text += label[i];
        } else if (c != '&') {
            out.text += c; // a lone '&' at the end marks nothing
        }
    }
    return out;
}

int MenuItemOfMnemonic(const Menu& menu, char ch) {
    unsigned char want = FoldCase(static_cast<unsigned char>(ch));
    for (size_t i = 0; i < menu.items.size(); ++i) {
        const MenuItem& item = menu.items[i];
        if (item.type & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) continue;
        MenuLabel label = SplitMenuLabel(item.text);
        if (label.mnemonic >= 0 &&
            FoldCase(static_cast<unsigned char>(label.text[size_t(label.mnemonic)])) == want)
            return int(i);
    }
    return -1;
}

} // namespace qv::user
