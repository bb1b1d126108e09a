// The explorer's status bar: the projection, the drag angles and depth, and
// the time a frame takes, with room for a notice such as where a picture
// went.
#pragma once

#include <windows.h>

#include <string>

#include "explorer.h"

namespace explorer {

// Asks the framework for the bar's three parts; call before the window is
// created.
void AskForStatusBar();

class StatusTexts {
  public:
    explicit StatusTexts(const ViewState& view);
    // Called once a frame; new texts at most four times a second.
    void Frame();
    // Shown at once in the middle part, in place of the angles, for a few
    // seconds.
    void Notice(const std::string& text);

  private:
    const ViewState& view_;
    DWORD since_;
    DWORD notice_since_ = 0;
    int frames_ = 0;
    bool first_ = true;
    bool notice_ = false;
};

} // namespace explorer
