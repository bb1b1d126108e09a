// The explorer's entry: the framework window with its status bar, the row
// of image buttons, their commands, and the frame loop.
#include "explorer.h"

#include <quorvel.h>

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
    SHOWSTATUSBAR = true;
    MSPEED = 1;

    OGLWINDOWSETTING(ARROW, "", GENERIC, "");
    CREATEOGLWINDOW("Quorvel explorer", 800, 600, 32, false);
    SETGLREFRACTIVE();
    SETGLLIGHT(GL_LIGHT0, 0, 0, 0, 0.1f);
    LoadSceneTextures();
    CreateButtons();

    do {
        SETGLMSG();
        DrawScene(g_view);
        SwapBuffers(DCWINDOW);
    } while (ACTIVE);

    DELETEOGLWINDOW();
    return 0;
}
