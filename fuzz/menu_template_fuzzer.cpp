// Loads arbitrary menu templates with LoadMenuIndirectA and walks what it
// built: every item's state, identifier and text, every drop-down. A crash,
// a sanitizer report, a text longer than its reported length, or a menu
// left alive after the loaded one is destroyed is a finding.
//
// A template carries no size: the reader relies on the caller's MF_END
// items. So the input is followed by a tail that ends every level from any
// word of it (pairs of MF_END and 0), enough for the deepest nesting the
// reader accepts, and its input bytes are kept whole words. Input: the
// header's offset in words (first byte, 0-7), then the items.
#include <windows.h>
#include <win32/testing.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "mem_file.h"

using qv::fuzz::Check;

namespace {

// From any word, this tail closes a level within four words: an MF_END
// item with an empty identifier and text (or, a word off, a plain item whose
// text is empty, and then that): two pairs a level, with room to spare.
constexpr size_t kTailPairs = 4 * 70;

void Walk(HMENU menu, int depth) {
    Check(depth <= 70, "drop-downs nested deeper than the reader accepts");
    const int count = GetMenuItemCount(menu);
    Check(count >= 0, "a loaded menu without an item count");
    for (int i = 0; i < count; ++i) {
        GetMenuItemID(menu, i);
        GetMenuState(menu, UINT(i), MF_BYPOSITION);
        char text[64];
        const int length = GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        Check(length >= 0 && size_t(length) < sizeof text && std::strlen(text) == size_t(length),
              "GetMenuStringA's length and its copy disagree");
        if (HMENU sub = GetSubMenu(menu, i)) Walk(sub, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t live = qv::testing::CountLiveObjects().menus;
    const WORD offset_words = size ? WORD(data[0] % 8) : 0;
    if (size) ++data, --size;
    size &= ~size_t(1); // whole words

    std::vector<WORD> words;
    words.push_back(0); // version
    words.push_back(WORD(offset_words * 2));
    words.resize(2 + (size + 1) / 2);
    if (size) std::memcpy(&words[2], data, size);
    for (size_t i = 0; i < kTailPairs; ++i) {
        words.push_back(MF_END);
        words.push_back(0);
    }
    HMENU menu = LoadMenuIndirectA(words.data());
    if (menu) {
        Walk(menu, 0);
        Check(DestroyMenu(menu) != FALSE, "the loaded menu cannot be destroyed");
    }
    Check(qv::testing::CountLiveObjects().menus == live, "a menu left alive");
    return 0;
}
