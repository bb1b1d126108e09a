// A user's hand on the demo's window, frame by frame: the mouse circling,
// left drags, right clicks and key presses. Little enough each frame that
// the demo's one message a frame keeps up, so the queue never grows.
// Shared by the growth test and the soak benchmark.
#pragma once

#include <windows.h>
#include <win32/testing.h>

#include <cmath>

namespace scripted_input {

inline void Play(HWND window, long frame) {
    const double angle = double(frame % 360) * 3.14159265358979 / 180.0;
    const int x = 160 + int(120 * std::cos(angle)), y = 110 + int(90 * std::sin(angle));
    qv::testing::InjectMouseMove(window, x, y);
    switch (frame % 60) {
    case 5:
        qv::testing::InjectButton(window, 1, true, x, y);
        break;
    case 15:
        qv::testing::InjectButton(window, 1, false, x, y);
        break;
    case 25:
        qv::testing::InjectButton(window, 3, true, x, y);
        break;
    case 27:
        qv::testing::InjectButton(window, 3, false, x, y);
        break;
    case 35:
        qv::testing::InjectKey(window, 'W', true);
        break;
    case 40:
        qv::testing::InjectKey(window, 'W', false);
        break;
    case 45:
        qv::testing::InjectKey(window, VK_LEFT, true);
        break;
    case 47:
        qv::testing::InjectKey(window, VK_LEFT, false);
        break;
    default:
        break;
    }
}

} // namespace scripted_input
