// The explorer's entry: the framework window with its menus, status bar and
// image buttons, the one place every command changes the state, and the
// frame loop.
#include "explorer.h"
#include "explorer_menus.h"
#include "explorer_status.h"
#include "picture_file.h"

#include <quorvel.h>

#include <iterator>

using namespace quorvel;

namespace explorer {

namespace {

ViewState g_view;
bool g_save_requested = false;

// Every command, whether from a button, a menu or a key, lands here, and
// the menus' marks follow the state from here alone.
void Apply(int32_t command) {
    switch (command) {
    case kIsometricView:
        g_view.flat = false;
        break;
    case kFlatView:
        g_view.flat = true;
        break;
    case kLightOn:
        g_view.light = !g_view.light;
        break;
    case kTwoSidedLight:
        g_view.two_sided = !g_view.two_sided;
        break;
    case kSavePicture:
        // The frame is read back once it is drawn, before the swap.
        g_save_requested = true;
        return;
    case kExit:
        // As Escape does: the framework's window procedure ends the loop.
        SendMessageA(HWINDOW, WM_DESTROY, 0, 0);
        return;
    default:
        return;
    }
    MarkViewState(GetMenu(HWINDOW), g_view);
}

// Menu choices and button clicks arrive as WM_COMMAND with the identifier
// in the low word; the framework hands every command to GETINPUTCOMMAND.
LRESULT CALLBACK OnCommand(HWND, UINT, WPARAM wparam, LPARAM) {
    Apply(LOWORD(wparam));
    return 0;
}

void OnCreateMenuBar() {
    CreateMenuBar(HWINDOW, g_view);
}

void OnContextMenu() {
    TrackContextMenu(HWINDOW, g_view);
}

// The keys act on being pressed, once per press: SETKEY holds them while
// they are down.
class KeyCommands {
  public:
    void Frame() {
        const bool control = SETKEY[VK_CONTROL] != 0;
        for (size_t i = 0; i < std::size(kKeys); ++i) {
            const bool down = SETKEY[kKeys[i].key] != 0 && control == kKeys[i].control;
            if (down && !down_[i]) Apply(kKeys[i].command);
            down_[i] = down;
        }
    }

  private:
    bool down_[std::size(kKeys)] = {};
};

// Each button takes the pictures named by BMPTYPE while it is created. A
// button stays where it is made only under a client area that begins 3
// pixels right of and 19 below the window's corner, and moves by the
// difference otherwise: the menu bar (and another system's caption) moves
// the client area down, so the buttons are made that much higher.
void CreateButtons() {
    RECT outer{};
    GetWindowRect(HWINDOW, &outer);
    POINT origin{0, 0};
    ClientToScreen(HWINDOW, &origin);
    const int dx = origin.x - outer.left - 3, dy = origin.y - outer.top - 19;
    for (const ButtonPlace& b : kButtons) {
        BMPTYPE = b.pictures;
        CreateWindowExA(0, SZHOVERCLASS, "", WS_CHILD | WS_VISIBLE, b.x - dx, b.y - dy, kButtonSide,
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
    g_save_requested = false;
    SHOWMENUBAR = true;
    CREATEMENUBAR = OnCreateMenuBar;
    CREATEMOUSEMENU = OnContextMenu;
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
    KeyCommands keys;
    do {
        SETGLMSG();
        keys.Frame();
        status.Frame();
        DrawScene(g_view);
        if (g_save_requested) {
            g_save_requested = false;
            status.Notice(DescribeSave(SaveFramePicture(HWINDOW)));
        }
        SwapBuffers(DCWINDOW);
    } while (ACTIVE);

    DELETEOGLWINDOW();
    return 0;
}
