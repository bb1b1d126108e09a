// The explorer's tests share this: a run of its real entry with actions
// at chosen frames, clicks on its buttons, and looks at presented pictures.
#pragma once

#include "explorer.h"

#include <quorvel.h>
#include <commctrl.h>
#include <win32/testing.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The explorer changes its GL state after the first frames, and Mesa's
// software renderer then compiles new code on the main thread; the leak
// checker's walk over that thread's dynamic TLS faults in its own tracer (a
// fatal error of the checker, not a finding). Without the TLS walk the
// checker can only report more, never hide a leak. Read only by the
// sanitizer runtime; the environment's options still apply on top.
// Each test program includes this header once.
extern "C" const char* __lsan_default_options() {
    return "use_tls=0";
}

namespace explorer_run {

using Image = qv::testing::PresentedImage;

// One run: at each listed frame the action runs after that frame was
// presented; pictures are kept of the frames asked for; Escape goes in
// after the last frame.
struct Script {
    std::map<int, std::function<void(HWND)>> actions;
    std::vector<int> keep;
    int frames = 0;
    int status = -1;
    std::map<int, Image> kept;
    // Where the client area begins in the kept pictures: the window
    // presents its menu bar above it.
    int client_top = 0;

    void Go() {
        setenv("QUORVEL_VIDEO", "offscreen", 1);
        int presented = 0;
        qv::testing::CapturePresented(true);
        qv::testing::SetPresentHook([&](HWND window) {
            ++presented;
            for (int k : keep)
                if (k == presented) {
                    qv::testing::LastPresented(window, kept[k]);
                    RECT client{};
                    GetClientRect(window, &client);
                    client_top = kept[k].height - client.bottom;
                }
            if (auto it = actions.find(presented); it != actions.end()) it->second(window);
            if (presented == frames) qv::testing::InjectKey(window, VK_ESCAPE, true);
        });
        status = RunExplorer();
        qv::testing::SetPresentHook({});
        qv::testing::CapturePresented(false);
    }
};

// A click on a button, spread over frames: the framework's pump takes one
// message a frame.
inline void ClickButton(Script& run, int frame, explorer::Command id) {
    for (const explorer::ButtonPlace& b : explorer::kButtons) {
        if (b.id != id) continue;
        const int x = b.x + explorer::kButtonSide / 2, y = b.y + explorer::kButtonSide / 2;
        run.actions[frame] = [=](HWND w) { qv::testing::InjectMouseMove(w, x, y); };
        run.actions[frame + 3] = [=](HWND w) { qv::testing::InjectButton(w, 1, true, x, y); };
        run.actions[frame + 6] = [=](HWND w) { qv::testing::InjectButton(w, 1, false, x, y); };
    }
}

// The first column from the left, on row y, whose colour is not the
// background's (the top-left pixel below the buttons).
inline int LeftEdge(const Image& img, int y) {
    const uint8_t* bg = &img.rgba[size_t(img.width) * 4 * 100];
    for (int x = 0; x < img.width; ++x) {
        const uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
        if (std::abs(p[0] - bg[0]) + std::abs(p[1] - bg[1]) + std::abs(p[2] - bg[2]) > 24) return x;
    }
    return img.width;
}

inline uint32_t At(const Image& img, int x, int y) {
    const uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

// What the status bar's part shows now.
inline std::string StatusText(int part) {
    const LRESULT length = SendMessageA(quorvel::HSTATUS, SB_GETTEXTLENGTHA, WPARAM(part), 0);
    std::string text(size_t(LOWORD(length)) + 1, '\0');
    SendMessageA(quorvel::HSTATUS, SB_GETTEXTA, WPARAM(part),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(size_t(LOWORD(length)));
    return text;
}

// What a menu choice posts: the item's identifier and 0.
inline void PostCommand(HWND window, explorer::Command command) {
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

} // namespace explorer_run
