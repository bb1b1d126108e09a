// The explorer's status texts: what the view is, how it is turned, how long
// a frame takes, and the notices of the commands.
#include "explorer_status.h"

#include <quorvel.h>
#include <commctrl.h>

#include <cstdio>

using namespace quorvel;

namespace explorer {

namespace {

// A notice stays this long before the angles come back.
constexpr DWORD kNoticeMilliseconds = 6000;

void SetPart(int part, const char* text) {
    SendMessageA(HSTATUS, SB_SETTEXTA, WPARAM(part), reinterpret_cast<LPARAM>(text));
}

} // namespace

// The middle part is wide enough for a notice naming a file's full path.
void AskForStatusBar() {
    SHOWSTATUSBAR = true;
    MAXSTATUSITEM = 3;
    STATUSITEM[1] = 180;
    STATUSITEM[2] = 600;
    STATUSITEM[3] = -1;
}

StatusTexts::StatusTexts(const ViewState& view) : view_(view), since_(GetTickCount()) {}

// Each new text repaints the bar, and a bar that changed every frame would
// cost an upload every frame.
void StatusTexts::Frame() {
    ++frames_;
    const DWORD now = GetTickCount();
    if (!first_ && now - since_ < 250) return;
    char text[96];
    SetPart(0, view_.flat ? "Vista 2D" : "Vista isometrica");
    if (notice_ && now - notice_since_ >= kNoticeMilliseconds) notice_ = false;
    if (!notice_) {
        std::snprintf(text, sizeof text, "Rotazione %.0f / %.0f   Profondit\xE0 %.1f", double(XROT),
                      double(YROT), double(DEPTH));
        SetPart(1, text);
    }
    if (!first_) {
        std::snprintf(text, sizeof text, "%.1f ms per fotogramma",
                      double(now - since_) / double(frames_));
        SetPart(2, text);
    }
    first_ = false;
    since_ = now;
    frames_ = 0;
}

void StatusTexts::Notice(const std::string& text) {
    SetPart(1, text.c_str());
    notice_ = true;
    notice_since_ = GetTickCount();
}

} // namespace explorer
