// A user's hand on the demo's window, frame by frame: the mouse circling,
// left drags, right clicks and key presses. Little enough each frame that
// the demo's one message a frame keeps up, so the queue never grows.
// Shared by the growth test and the soak benchmark.
#pragma once

#include <windows.h>
#include <win32/testing.h>

#include <cmath>
#include <iterator>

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

// The explorer's row of image buttons: every 40 frames the pointer comes
// onto the next button (its hover look), presses and releases it (its
// pressed look and a click), then leaves across the scene, with a left drag
// now and then.
template <class Buttons>
void PlayOverButtons(HWND window, long frame, const Buttons& buttons, int side) {
    const auto& b = buttons[(frame / 40) % std::size(buttons)];
    const int x = b.x + side / 2, y = b.y + side / 2;
    switch (frame % 40) {
    case 0:
        qv::testing::InjectMouseMove(window, x, y);
        break;
    case 3:
        qv::testing::InjectButton(window, 1, true, x, y);
        break;
    case 5:
        qv::testing::InjectButton(window, 1, false, x, y);
        break;
    case 8:
        qv::testing::InjectMouseMove(window, 400, 300);
        break;
    case 12:
        qv::testing::InjectButton(window, 1, true, 400, 300);
        break;
    case 14:
        qv::testing::InjectMouseMove(window, 430, 310);
        break;
    case 16:
        qv::testing::InjectButton(window, 1, false, 430, 310);
        break;
    default:
        break;
    }
}

} // namespace scripted_input
