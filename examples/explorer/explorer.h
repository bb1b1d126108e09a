// The explorer application: the isometric scene under the framework window,
// with a menu bar, a context menu, a status bar and a row of image buttons
// that switch the view and the lighting. Its commands, keys and button
// layout are public so that tests can drive them.
#pragma once

#include <cstdint>

// Opens the window, runs the frame loop until the window goes (Escape, Exit
// or closing it) and returns the process exit status.
int RunExplorer();

namespace explorer {

// The identifiers the buttons and the menus post in WM_COMMAND; a key
// produces the same command.
enum Command : int32_t {
    kIsometricView = 101,
    kFlatView = 102,
    kLightOn = 103,       // turns the lighting on or off
    kTwoSidedLight = 104, // turns two-sided lighting on or off
    kSavePicture = 110,
    kExit = 111,
};

struct ButtonPlace {
    Command id;
    const char* pictures; // the BMPTYPE stem, relative to the working folder
    int32_t x, y;         // in the window's client area
};

// Pictures are 40 by 40; the row runs along the top left of the window.
inline constexpr int32_t kButtonSide = 40;
inline constexpr ButtonPlace kButtons[] = {
    {kIsometricView, "buttons/iso", 10, 10},
    {kFlatView, "buttons/flat", 56, 10},
    {kLightOn, "buttons/light", 102, 10},
    {kTwoSidedLight, "buttons/sides", 148, 10},
};

// The keys of the commands, shown as the menus' accelerator texts. Escape,
// which ends the program, is the framework's own key.
struct KeyBinding {
    Command command;
    uint8_t key;  // virtual-key code
    bool control; // with Control held
};
inline constexpr KeyBinding kKeys[] = {
    {kIsometricView, '1', false}, {kFlatView, '2', false},   {kLightOn, 'L', false},
    {kTwoSidedLight, 'T', false}, {kSavePicture, 'S', true},
};

// What the buttons, menus and keys switch; the frame reads it.
struct ViewState {
    bool flat = false;      // the 2D plan instead of the isometric view
    bool light = true;      // lighting on
    bool two_sided = false; // two-sided lighting
};

// The scene (explorer_scene.cpp): textures once, then one frame at a time.
void LoadSceneTextures();
void DrawScene(const ViewState& view);

} // namespace explorer
