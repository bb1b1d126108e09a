// The explorer's menus: the bar (File, View, Light), the context menu with
// the View and Light commands, and the marks that show the current state.
#pragma once

#include <windows.h>

#include "explorer.h"

namespace explorer {

// Gives `window` its menu bar, marked to show `view`.
void CreateMenuBar(HWND window, const ViewState& view);

// Opens the context menu at the pointer and returns when it closes; a
// choice arrives afterwards as a WM_COMMAND posted to `window`.
void TrackContextMenu(HWND window, const ViewState& view);

// Sets the radio bullet of the view and the check marks of the light in
// `menu` and its drop-downs to `view`. A NULL menu is left alone.
void MarkViewState(HMENU menu, const ViewState& view);

} // namespace explorer
