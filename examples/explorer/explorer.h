// The explorer application: the isometric scene under the framework window,
// with a status bar and a row of image buttons that switch the view and the
// lighting. Its button layout is public so that tests can click them.
#pragma once

#include <cstdint>

// Opens the window, runs the frame loop until the window goes (Escape or
// closing it) and returns the process exit status.
int RunExplorer();

namespace explorer {

// The control identifiers the buttons post in WM_COMMAND.
enum ButtonId : int32_t {
    kIsometricButton = 101,
    kFlatButton = 102,
    kLightButton = 103,
    kTwoSidedButton = 104,
};

struct ButtonPlace {
    ButtonId id;
    const char* pictures; // the BMPTYPE stem, relative to the working folder
    int32_t x, y;         // in the window's client area
};

// Pictures are 40 by 40; the row runs along the top left of the window.
inline constexpr int32_t kButtonSide = 40;
inline constexpr ButtonPlace kButtons[] = {
    {kIsometricButton, "buttons/iso", 10, 10},
    {kFlatButton, "buttons/flat", 56, 10},
    {kLightButton, "buttons/light", 102, 10},
    {kTwoSidedButton, "buttons/sides", 148, 10},
};

// What the buttons switch; the frame reads it.
struct ViewState {
    bool flat = false;      // the 2D plan instead of the isometric view
    bool light = true;      // lighting on
    bool two_sided = false; // two-sided lighting
};

// The scene (explorer_scene.cpp): textures once, then one frame at a time.
void LoadSceneTextures();
void DrawScene(const ViewState& view);

} // namespace explorer
