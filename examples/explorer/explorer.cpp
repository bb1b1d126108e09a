// The explorer's entry: the framework window with its status bar, the row
// of image buttons, their commands, and the frame loop.
#include "explorer.h"

#include <quorvel.h>
#include <commctrl.h>

#include <cstdio>

using namespace quorvel;

namespace explorer {

namespace {

ViewState g_view;

// Clicks arrive as WM_COMMAND with the button's identifier; the framework
// hands every command to GETINPUTCOMMAND.
LRESULT CALLBACK OnCommand(HWND, UINT, WPARAM wparam, LPARAM) {
    switch (LOWORD(wparam)) {
    case kIsometricButton:
        g_view.flat = false;
        break;
    case kFlatButton:
        g_view.flat = true;
        break;
    case kLightButton:
        g_view.light = !g_view.light;
        break;
    case kTwoSidedButton:
        g_view.two_sided = !g_view.two_sided;
        break;
    }
    return 0;
}

// The status bar's three parts: the projection, the drag angles and depth,
// and the time a frame takes.
void AskForStatusBar() {
    SHOWSTATUSBAR = true;
    MAXSTATUSITEM = 3;
    STATUSITEM[1] = 180;
    STATUSITEM[2] = 520;
    STATUSITEM[3] = -1;
}

void SetPart(int part, const char* text) {
    SendMessageA(HSTATUS, SB_SETTEXTA, WPARAM(part), reinterpret_cast<LPARAM>(text));
}

// New texts at most four times a second: each one repaints the bar, and a
// bar that changed every frame would cost an upload every frame.
class StatusTexts {
  public:
    explicit StatusTexts(const ViewState& view) : view_(view), since_(GetTickCount()) {}
    void Frame() {
        ++frames_;
        const DWORD now = GetTickCount();
        if (!first_ && now - since_ < 250) return;
        char text[96];
        SetPart(0, view_.flat ? "Vista 2D" : "Vista isometrica");
        std::snprintf(text, sizeof text, "Rotazione %.0f / %.0f   Profondit\xE0 %.1f", double(XROT),
                      double(YROT), double(DEPTH));
        SetPart(1, text);
        if (!first_) {
            std::snprintf(text, sizeof text, "%.1f ms per fotogramma",
                          double(now - since_) / double(frames_));
            SetPart(2, text);
        }
        first_ = false;
        since_ = now;
        frames_ = 0;
    }

  private:
    const ViewState& view_;
    DWORD since_;
    int frames_ = 0;
    bool first_ = true;
};

// Each button takes the pictures named by BMPTYPE while it is created.
void CreateButtons() {
    for (const ButtonPlace& b : kButtons) {
        BMPTYPE = b.pictures;
        CreateWindowExA(0, SZHOVERCLASS, "", WS_CHILD | WS_VISIBLE, b.x, b.y, kButtonSide,
                        kButtonSide, HWINDOW, reinterpret_cast<HMENU>(intptr_t(b.id)),
                        GetModuleHandleA(nullptr), nullptr);
    }
    BMPTYPE.clear();
}

} // namespace

} // namespace explorer

int RunExplorer() {
    using namespace explorer;
    g_view = ViewState{};
    SHOWMENUBAR = true; // lets GETINPUTCOMMAND see the buttons' commands
    GETINPUTCOMMAND = OnCommand;
    AskForStatusBar();
    MSPEED = 1;

    OGLWINDOWSETTING(ARROW, "", GENERIC, "");
    CREATEOGLWINDOW("Quorvel explorer", 800, 600, 32, false);
    SETGLREFRACTIVE();
    SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
    LoadSceneTextures();
    CreateButtons();

    StatusTexts status(g_view);
    do {
        SETGLMSG();
        status.Frame();
        DrawScene(g_view);
        SwapBuffers(DCWINDOW);
    } while (ACTIVE);

    DELETEOGLWINDOW();
    return 0;
}
