// Menu item texts: the label drawn, its mnemonic, and the accelerator text.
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

} // namespace

MenuLabel SplitMenuLabel(const std::string& raw) {
    MenuLabel out;
    size_t tab = raw.find('\t');
    std::string_view label(raw.data(), tab == std::string::npos ? raw.size() : tab);
    if (tab != std::string::npos) out.accelerator = raw.substr(tab + 1);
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
