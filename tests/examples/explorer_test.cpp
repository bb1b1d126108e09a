// The explorer run headless through its real entry, driven by input pushed
// through the host the way a user's would be: its buttons switch the view
// and the lighting, and Escape or Exit end it with status 0.
#include "explorer_run.h"

#include <gtest/gtest.h>

namespace {

using namespace explorer_run;

TEST(Explorer, TheFlatButtonShowsThePlanAndEscapeEndsWithStatusZero) {
    Script run;
    run.keep = {4, 30};
    ClickButton(run, 5, explorer::kFlatView);
    run.frames = 30;
    run.Go();
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.kept.size(), 2u);
    const Image &iso = run.kept[4], &flat = run.kept[30];
    ASSERT_EQ(flat.width, iso.width);
    EXPECT_NE(flat.rgba, iso.rgba);
    // The buttons over the scene: their pictures inside their shapes, the
    // scene where the pictures are magenta.
    const uint32_t background = At(iso, 5, 100);
    const int top = run.client_top; // the buttons' places are in the client area
    for (const explorer::ButtonPlace& b : explorer::kButtons) {
        const int side = explorer::kButtonSide;
        EXPECT_EQ(At(iso, b.x + 1, top + b.y + 1), background) << b.pictures;
        EXPECT_NE(At(iso, b.x + side / 2, top + b.y + side / 2), background) << b.pictures;
        EXPECT_NE(At(iso, b.x + side / 2, top + b.y + 1), 0xFF00FFu) << b.pictures;
    }
    // The status bar along the bottom, in both views.
    EXPECT_EQ(At(iso, 400, iso.height - 3), At(flat, 400, flat.height - 3));
    EXPECT_NE(At(iso, 400, iso.height - 3), background);
    // The plan shows the square floor face on: its left edge is one column
    // (0.7 of 4 units of an 800-pixel-wide view, column 140) on every row.
    // The isometric floor is a diamond, whose left edge moves from row to
    // row.
    for (int y : {150, 300, 450}) {
        EXPECT_NEAR(LeftEdge(flat, y), 140, 2) << "row " << y;
    }
    EXPECT_GT(std::abs(LeftEdge(iso, 180) - LeftEdge(iso, 270)), 40);
}

TEST(Explorer, TheTwoSidedAndLightButtonsChangeThePicture) {
    Script run;
    run.keep = {4, 20, 36};
    ClickButton(run, 5, explorer::kTwoSidedLight);
    ClickButton(run, 21, explorer::kLightOn);
    run.frames = 36;
    run.Go();
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.kept.size(), 3u);
    EXPECT_NE(run.kept[4].rgba, run.kept[20].rgba);  // the sheet's back lit as a face of its own
    EXPECT_NE(run.kept[20].rgba, run.kept[36].rgba); // no lighting at all
}

TEST(Explorer, ExitEndsTheProgramAsEscapeDoesAndLeavesNothingAlive) {
    const qv::testing::LiveObjects before = qv::testing::CountLiveObjects();
    Script run;
    int presented_after_exit = 0;
    run.actions[5] = [](HWND w) { PostCommand(w, explorer::kExit); };
    for (int frame = 6; frame < 40; ++frame)
        run.actions[frame] = [&](HWND) { ++presented_after_exit; };
    run.frames = 40;
    run.Go();
    EXPECT_EQ(run.status, 0);
    // The command is taken by the next frame's pump; that frame ends the
    // loop.
    EXPECT_LE(presented_after_exit, 1);
    EXPECT_EQ(qv::testing::CountLiveObjects(), before); // the menus went with the window
}

} // namespace
