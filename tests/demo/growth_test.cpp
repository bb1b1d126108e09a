// A thousand frames of the demo with a user's input: nothing the program
// holds may grow. No live object of the layer, no GL texture and no display
// list more at the end than after the first frames.
#include "demo.h"
#include "resource_census.h"
#include "scripted_input.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr long kFrames = 1000;
constexpr long kSettled = 50;             // frames before the first census
constexpr long kQuietFrom = kFrames - 60; // input stops so that Escape ends the run on time

TEST(Growth, AThousandFramesWithInputHoldNothingMore) {
    qv::testing::SetMessageBoxResponder(
        [](HWND, const std::string&, const std::string&, UINT) { return IDNO; });
    long frame = 0;
    census::Census settled, last;
    qv::testing::SetPresentHook([&](HWND window) {
        ++frame;
        if (frame == kSettled) settled = census::Take();
        if (frame < kQuietFrom) scripted_input::Play(window, frame);
        if (frame == kFrames - 1) {
            last = census::Take();
            qv::testing::InjectKey(window, VK_ESCAPE, true);
        }
    });
    EXPECT_EQ(RunIsometricDemo(), 0);
    qv::testing::SetPresentHook({});

    EXPECT_EQ(frame, kFrames);
    EXPECT_GT(settled.textures, 0u); // the census sees the scene's textures
    EXPECT_EQ(last.textures, settled.textures);
    EXPECT_EQ(last.display_lists, settled.display_lists);
    EXPECT_EQ(last.live, settled.live);
    EXPECT_EQ(last.live.windows, 1u);
}

} // namespace
