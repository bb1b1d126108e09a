// Save picture: the frame just drawn, read back from GL before the swap,
// written as a PNG beside the program under a name no earlier picture has.
#pragma once

#include <windows.h>

#include <string>

namespace explorer {

struct SavedPicture {
    bool saved = false;
    std::string path;   // the file written, or the one that could not be
    std::string reason; // why not, when not saved
};

// Reads the client area of `window` from the current context's back buffer
// and writes it. Call after drawing the frame and before swapping.
SavedPicture SaveFramePicture(HWND window);

// The status bar's text for the outcome.
std::string DescribeSave(const SavedPicture& result);

} // namespace explorer
