// The explorer run headless through its real entry, driven by input pushed
// through the host the way a user's would be: its buttons switch the view
// and the lighting, and Escape ends it with status 0.
#include "explorer.h"

#include <quorvel.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

// The explorer changes its GL state after the first frames, and Mesa's
// software renderer then compiles new code on the main thread; the leak
// checker's walk over that thread's dynamic TLS faults in its own tracer (a
// fatal error of the checker, not a finding). Without the TLS walk the
// checker can only report more, never hide a leak. Read only by the
// sanitizer runtime; the environment's options still apply on top.
extern "C" const char* __lsan_default_options() {
    return "use_tls=0";
}

namespace {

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

    void Go() {
        setenv("QUORVEL_VIDEO", "offscreen", 1);
        int presented = 0;
        qv::testing::CapturePresented(true);
        qv::testing::SetPresentHook([&](HWND window) {
            ++presented;
            for (int k : keep)
                if (k == presented) qv::testing::LastPresented(window, kept[k]);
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
void ClickButton(Script& run, int frame, explorer::ButtonId id) {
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
int LeftEdge(const Image& img, int y) {
    const uint8_t* bg = &img.rgba[size_t(img.width) * 4 * 100];
    for (int x = 0; x < img.width; ++x) {
        const uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
        if (std::abs(p[0] - bg[0]) + std::abs(p[1] - bg[1]) + std::abs(p[2] - bg[2]) > 24) return x;
    }
    return img.width;
}

uint32_t At(const Image& img, int x, int y) {
    const uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

TEST(Explorer, TheFlatButtonShowsThePlanAndEscapeEndsWithStatusZero) {
    Script run;
    run.keep = {4, 30};
    ClickButton(run, 5, explorer::kFlatButton);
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
    for (const explorer::ButtonPlace& b : explorer::kButtons) {
        const int side = explorer::kButtonSide;
        EXPECT_EQ(At(iso, b.x + 1, b.y + 1), background) << b.pictures;
        EXPECT_NE(At(iso, b.x + side / 2, b.y + side / 2), background) << b.pictures;
        EXPECT_NE(At(iso, b.x + side / 2, b.y + 1), 0xFF00FFu) << b.pictures;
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
    ClickButton(run, 5, explorer::kTwoSidedButton);
    ClickButton(run, 21, explorer::kLightButton);
    run.frames = 36;
    run.Go();
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.kept.size(), 3u);
    EXPECT_NE(run.kept[4].rgba, run.kept[20].rgba);  // the sheet's back lit as a face of its own
    EXPECT_NE(run.kept[20].rgba, run.kept[36].rgba); // no lighting at all
}

} // namespace
