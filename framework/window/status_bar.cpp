// CREATESTATUSBAR: the status bar along the bottom of the framework window,
// a common-controls status window divided into the parts the application
// asked for with STATUSITEM and MAXSTATUSITEM.
#include "quorvel/window.h"

#include <commctrl.h>

#include <string_view>

namespace quorvel {

namespace {

constexpr std::string_view kInitialText = "Percorso file";
constexpr LONG kStyle = WS_CHILD | WS_VISIBLE; // 0x50000000
constexpr UINT kIdentifier = 30482;            // 0x7712

} // namespace

HWND CREATESTATUSBAR(HWND PARENT) {
    // The text, then NUL to the end of the array: nothing of what the
    // application had put there survives.
    for (int32_t i = 0; i <= 260; ++i)
        FILENAME[i] = size_t(i) < kInitialText.size() ? kInitialText[size_t(i)] : '\0';
    AWND = CreateStatusWindowA(kStyle, FILENAME.data(), PARENT, kIdentifier);
    if (AWND != nullptr) {
        // MAXSTATUSITEM above 20 stops at entry 21 with a range error, before
        // anything is written past the end of EDGES.
        for (int32_t i = 1; i <= MAXSTATUSITEM; ++i)
            EDGES[i] = STATUSITEM[i];
        SendMessageA(AWND, SB_SETPARTS, WPARAM(MAXSTATUSITEM), reinterpret_cast<LPARAM>(&EDGES[1]));
    }
    return AWND;
}

} // namespace quorvel
