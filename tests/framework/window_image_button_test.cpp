// Image buttons driven through the host's real input path: modes, capture
// and the click posted to the parent, the shape, placement, several buttons
// at once, missing and bad pictures, and what destroying a button releases.
#include <quorvel.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image_test_files.h"

using namespace quorvel;

namespace {

// A namespace-scope object, so it is constructed before any test runs and destroyed after all of
// them.
image_test::FolderCleanup g_cleanup;

// The pictures: 24 by 24, a disk of radius 11 about (11.5, 11.5) in the
// look's colour, magenta outside it.
constexpr int kSide = 24;
// Compared with what Shown returns, so these are written in its 0x00RRGGBB order; each look has
// its own colour, so the picture seen on screen tells which mode is showing.
constexpr uint32_t kNormal = 0x2040C0, kHover = 0x40C040, kPressed = 0xC04020;
constexpr uint32_t kMagenta = 0xFF00FF;

image_test::Bmp Disk(uint32_t colour, int side = kSide) {
    image_test::Bmp bmp = image_test::Plain(side, side, 24, kMagenta);
    // For 24 pixels, c = 11.5 and r = 11. Pixel (12, 12), the centre point kCentre, is 0.25 + 0.25
    // = 0.5 from the middle in squared distance, well inside 121. Pixel (1, 1), the corner point
    // kCorner, gives 110.25 + 110.25 = 220.5, which is outside and stays magenta. The 40 and 8
    // sizes give c = 19.5, r = 19 and c = 3.5, r = 3.
    const double c = (side - 1) / 2.0, r = side / 2.0 - 1;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if ((x - c) * (x - c) + (y - c) * (y - c) <= r * r)
                bmp.pixels[size_t(y) * size_t(side) + size_t(x)] = colour;
    return bmp;
}

// Writes the three pictures under a stem and makes it BMPTYPE.
std::string UsePictures(const std::string& stem, const image_test::Bmp& normal,
                        const image_test::Bmp& hover, const image_test::Bmp& pressed) {
    // The three looks share one stem and differ by the letter before the extension: N, H and P.
    image_test::Write(stem + "N.BMP", normal);
    image_test::Write(stem + "H.BMP", hover);
    image_test::Write(stem + "P.BMP", pressed);
    // The next button's pictures come from BMPTYPE, so it has to be set before MakeButton; the
    // tests reassign it to pick the pictures for each button.
    BMPTYPE = image_test::Folder() + "/" + stem;
    return BMPTYPE;
}

// Pump fills this from the queue. Only posted WM_COMMAND messages pass through it; a sent one
// bypasses the queue and would not be counted.
std::vector<MSG> g_commands; // WM_COMMAND as the parent's queue delivered them

LRESULT CALLBACK ParentProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    // The parent handles nothing itself; clicks are observed in Pump, not here.
    return DefWindowProcA(h, m, wp, lp);
}

int32_t Mode(HWND button) {
    // The mode is kept as a pointer-sized integer in a window property; a missing property reads
    // as null, which gives 0.
    return int32_t(reinterpret_cast<intptr_t>(GetPropA(button, HOVERMODE)));
}

// The colour the window last presented at a client point, 0x00RRGGBB.
uint32_t Shown(HWND window, POINT at) {
    qv::testing::PresentedImage image;
    // 0xFFFFFFFF when nothing was presented, which matches none of the colours, so a comparison
    // fails instead of passing by chance.
    if (!qv::testing::LastPresented(window, image)) return 0xFFFFFFFF;
    // Four RGBA bytes per pixel, rows of image.width pixels; the alpha byte is dropped when the
    // colour is packed.
    const uint8_t* p = &image.rgba[(size_t(at.y) * size_t(image.width) + size_t(at.x)) * 4];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

// The picture each mode shows.
uint32_t LookOf(int32_t mode) {
    // Mode 2 is hover and mode 3 is pressed; 1 and every other value show the normal picture.
    return mode == 2 ? kHover : mode == 3 ? kPressed : kNormal;
}

// Counts the button's properties still there when WM_NCDESTROY arrives.
int g_properties_left = 0;
LRESULT CALLBACK PropertiesLeftProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    // The properties are counted before the message is forwarded, so a nonzero count means the
    // button still held them when WM_NCDESTROY arrived.
    if (m == WM_NCDESTROY)
        for (const char* name : {NORMALBMP, HOVERBMP, PRESSBMP, HOVERMODE, BUTTONRGN})
            g_properties_left += GetPropA(h, name) != nullptr;
    // Forwards to the button's own handler, so its usual destruction still runs.
    return HOVERBUTTONHANDLER(h, m, wp, lp);
}

class ImageButton : public ::testing::Test {
  protected:
    void SetUp() override {
        WINDOWREGISTER();
        WNDCLASSA wc{};
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = "ButtonParent";
        // RegisterClassA returns 0 in every SetUp after the first because the class already
        // exists; creation below still uses the class registered the first time.
        RegisterClassA(&wc);
        // Captioned: the client area begins 3 right of and 19 below the
        // outer corner, at (103, 119) on screen.
        parent_ = CreateWindowExA(0, "ButtonParent", "buttons", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                  100, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(parent_);
        UsePictures("round", Disk(kNormal), Disk(kHover), Disk(kPressed));
        // Presented frames must be captured for Shown to read them later.
        qv::testing::CapturePresented(true);
        // Handles the creation and first paint messages before the test starts.
        Pump();
    }
    void TearDown() override {
        // Destroying the parent also destroys any buttons still attached to it; the check allows
        // for tests that destroyed the parent already.
        if (IsWindow(parent_)) DestroyWindow(parent_);
        Pump();
        // Clears BMPTYPE so the next test starts with no picture stem.
        BMPTYPE.clear();
    }
    HWND MakeButton(int x, int y, int id, int width = 5, int height = 5) {
        // The id passed as the HMENU of a child window is its control id, and it comes back as the
        // wParam of the WM_COMMAND. The 5 by 5 size only holds when no picture can be loaded.
        HWND b = CreateWindowExA(0, SZHOVERCLASS, "", WS_CHILD | WS_VISIBLE, x, y, width, height,
                                 parent_, HMENU(intptr_t(id)), GetModuleHandleA(nullptr), nullptr);
        Pump();
        return b;
    }
    // Dispatches everything queued; the parent's WM_COMMAND are recorded as
    // the queue delivered them.
    static void Pump() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            // Recorded before dispatch, in the order the queue delivered them.
            if (m.message == WM_COMMAND) g_commands.push_back(m);
            DispatchMessageA(&m);
        }
    }
    void Move(int x, int y) {
        qv::testing::InjectMouseMove(parent_, x, y);
        Pump();
    }
    void Button(int which, bool down, int x, int y) {
        // which is 1 for the left button and 3 for the right one, matching the uses in the tests
        // below.
        qv::testing::InjectButton(parent_, which, down, x, y);
        Pump();
    }
    HWND parent_ = nullptr;
};

// Parent client points: the button sits at (10, 30), so its centre is at
// (22, 42); (11, 31) is a magenta corner; (150, 150) is the bare parent.
constexpr POINT kCentre{22, 42}, kCorner{11, 31}, kAway{150, 150};

TEST_F(ImageButton, ModesCaptureAndClicksFollowTheMouse) {
    enum Kind { MoveTo, LeftDown, LeftUp, RightDown, RightUp };
    struct Step {
        Kind kind;
        POINT at;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int32_t mode;
        bool captured;
        size_t clicks;
    } cases[] = {
        {"onto the shape, no button down: hover", {{MoveTo, kCentre}}, 2, true, 0},
        {"onto and off again: normal", {{MoveTo, kCentre}, {MoveTo, kAway}}, 1, false, 0},
        {"press: pressed", {{MoveTo, kCentre}, {LeftDown, kCentre}}, 3, true, 0},
        {"press and release over it: the click, then normal",
         {{MoveTo, kCentre}, {LeftDown, kCentre}, {LeftUp, kCentre}},
         1,
         false,
         1},
        {"press, drag off, release: nothing",
         {{MoveTo, kCentre}, {LeftDown, kCentre}, {MoveTo, kAway}, {LeftUp, kAway}},
         1,
         false,
         0},
        {"moved in with the left button held: pressed at once, and the release clicks",
         {{LeftDown, kAway}, {MoveTo, kCentre}, {LeftUp, kCentre}},
         1,
         false,
         1},
        {"moved in with the left button held", {{LeftDown, kAway}, {MoveTo, kCentre}}, 3, true, 0},
        {"moved in with only the right button held: pressed; its release changes nothing",
         {{RightDown, kAway}, {MoveTo, kCentre}, {RightUp, kCentre}},
         3,
         true,
         0},
        {"a click on a magenta corner reaches the parent",
         {{MoveTo, kCorner}, {LeftDown, kCorner}, {LeftUp, kCorner}},
         1,
         false,
         0},
    };
    // A fresh button for each case, always with id 41 at (10, 30), so the case's steps alone
    // determine its mode, capture and clicks.
    for (const Case& c : cases) {
        HWND button = MakeButton(10, 30, 41);
        ASSERT_TRUE(button) << c.what;
        g_commands.clear();
        for (const Step& s : c.steps) {
            if (s.kind == MoveTo) Move(s.at.x, s.at.y);
            if (s.kind == LeftDown || s.kind == LeftUp)
                Button(1, s.kind == LeftDown, s.at.x, s.at.y);
            if (s.kind == RightDown || s.kind == RightUp)
                Button(3, s.kind == RightDown, s.at.x, s.at.y);
        }
        EXPECT_EQ(Mode(button), c.mode) << c.what;
        // What the parent shows: the mode's picture inside the shape, the
        // parent itself where the picture is magenta.
        EXPECT_EQ(Shown(parent_, kCentre), LookOf(c.mode)) << c.what;
        // Magenta is never shown: where the picture is magenta, the parent shows through.
        EXPECT_NE(Shown(parent_, kCorner), kMagenta) << c.what;
        EXPECT_EQ(GetCapture() == button, c.captured) << c.what;
        ASSERT_EQ(g_commands.size(), c.clicks) << c.what;
        for (const MSG& m : g_commands) {
            EXPECT_EQ(m.hwnd, parent_) << c.what;
            EXPECT_EQ(m.wParam, WPARAM(41)) << c.what;
            // The posted WM_COMMAND carries 0 in lParam, not the button's handle.
            EXPECT_EQ(m.lParam, 0) << c.what;
        }
        // Releasing capture and then injecting both button releases means the next case starts
        // with no button held. The right-button case leaves its button down otherwise.
        ReleaseCapture();
        DestroyWindow(button);
        Button(1, false, kAway.x, kAway.y);
        Button(3, false, kAway.x, kAway.y);
        Pump();
    }
}

TEST_F(ImageButton, ItKeepsItsPlaceTakesItsPicturesSizeAndIsShaped) {
    HWND button = MakeButton(10, 30, 41);
    ASSERT_TRUE(button);
    RECT r;
    GetWindowRect(button, &r);
    // Client origin (103, 119) plus the requested (10, 30); the 5 by 5 size asked for is replaced
    // by the picture's 24 by 24.
    EXPECT_EQ(r.left, 103 + 10);
    EXPECT_EQ(r.top, 119 + 30);
    EXPECT_EQ(r.right - r.left, kSide);
    EXPECT_EQ(r.bottom - r.top, kSide);
    EXPECT_EQ(Mode(button), 1);
    for (const char* name : {NORMALBMP, HOVERBMP, PRESSBMP, BUTTONRGN})
        EXPECT_TRUE(GetPropA(button, name)) << name;
    // The window region follows the disk: the centre hits the button, while the magenta corner
    // falls through to the parent.
    EXPECT_EQ(ChildWindowFromPoint(parent_, kCentre), button);
    EXPECT_EQ(ChildWindowFromPoint(parent_, kCorner), parent_);
}

TEST_F(ImageButton, DestroyingItRemovesItsPropertiesAndReleasesEverything) {
    // Creating and destroying a first button keeps whatever the first use of the picture code
    // allocates out of the counts taken below.
    HWND spare = MakeButton(100, 30, 42); // first use of the picture code is not counted
    DestroyWindow(spare);
    Pump();
    const auto before = qv::testing::CountLiveObjects();
    HWND button = MakeButton(10, 30, 41);
    ASSERT_TRUE(button);
    // The properties are gone by the time WM_NCDESTROY arrives.
    SetWindowLongPtrA(button, GWLP_WNDPROC, LONG_PTR(&PropertiesLeftProc));
    DestroyWindow(button);
    EXPECT_EQ(g_properties_left, 0);
    const auto after = qv::testing::CountLiveObjects();
    EXPECT_EQ(after.dcs, before.dcs);
    EXPECT_EQ(after.bitmaps, before.bitmaps);
    EXPECT_EQ(after.palettes, before.palettes);
    EXPECT_EQ(after.regions, before.regions);
    // A message to a button that went with its parent reaches nothing.
    HWND orphan = MakeButton(10, 30, 43);
    DestroyWindow(parent_);
    // The button went with its parent; SendMessageA to a destroyed window returns 0, and no click
    // may be posted.
    EXPECT_EQ(SendMessageA(orphan, WM_MOUSEMOVE, 0, MAKELPARAM(12, 12)), 0);
    EXPECT_EQ(SendMessageA(orphan, WM_LBUTTONUP, 0, 0), 0);
    Pump();
    EXPECT_TRUE(g_commands.empty());
    EXPECT_EQ(qv::testing::CountLiveObjects().regions, before.regions);
}

TEST_F(ImageButton, SeveralButtonsKeepTheirOwnModes) {
    // The right button's centre is (72, 42), that is, kCentre moved 50 to the right.
    HWND left = MakeButton(10, 30, 41), right = MakeButton(60, 30, 42);
    Move(kCentre.x, kCentre.y);
    EXPECT_EQ(Mode(left), 2);
    EXPECT_EQ(Mode(right), 1);
    // Straight from one to the other: the first sees the mouse leave because
    // it holds the capture, and the next move reaches the second.
    Move(kCentre.x + 50, kCentre.y);
    Move(kCentre.x + 50, kCentre.y + 1);
    EXPECT_EQ(Mode(left), 1);
    EXPECT_EQ(Mode(right), 2);
    EXPECT_EQ(Shown(parent_, kCentre), kNormal);
    EXPECT_EQ(Shown(parent_, POINT{kCentre.x + 50, kCentre.y}), kHover);
    Button(1, true, kCentre.x + 50, kCentre.y + 1);
    Button(1, false, kCentre.x + 50, kCentre.y + 1);
    ASSERT_EQ(g_commands.size(), 1u);
    EXPECT_EQ(g_commands[0].wParam, WPARAM(42));
}

TEST_F(ImageButton, WithoutItsPicturesItKeepsItsSizeHasNoShapeAndStillClicks) {
    const auto before = qv::testing::CountLiveObjects();
    BMPTYPE = image_test::Folder() + "/missing";
    // Asks for 40 by 20, which is kept because no picture loads.
    HWND button = MakeButton(10, 30, 41, 40, 20);
    ASSERT_TRUE(button);
    RECT r;
    GetWindowRect(button, &r);
    EXPECT_EQ(r.left, 113);
    EXPECT_EQ(r.top, 149);
    EXPECT_EQ(r.right - r.left, 40);
    EXPECT_EQ(r.bottom - r.top, 20);
    EXPECT_EQ(Mode(button), 1);
    for (const char* name : {NORMALBMP, HOVERBMP, PRESSBMP, BUTTONRGN})
        EXPECT_FALSE(GetPropA(button, name)) << name;
    // It paints nothing: the parent's own picture shows through.
    const uint32_t parent_look = Shown(parent_, POINT{150, 150});
    EXPECT_EQ(Shown(parent_, POINT{12, 32}), parent_look);
    // Its whole rectangle is hit, moves change nothing, a click still posts.
    Move(11, 31);
    EXPECT_EQ(Mode(button), 1);
    Button(1, true, 11, 31);
    EXPECT_EQ(Mode(button), 3);
    Button(1, false, 11, 31);
    ASSERT_EQ(g_commands.size(), 1u);
    EXPECT_EQ(g_commands[0].wParam, WPARAM(41));
    DestroyWindow(button);
    const auto after = qv::testing::CountLiveObjects();
    EXPECT_EQ(after.dcs, before.dcs);
    EXPECT_EQ(after.bitmaps, before.bitmaps);
    EXPECT_EQ(after.regions, before.regions);
}

TEST_F(ImageButton, BadPicturesAndNamesNeitherCrashNorLeak) {
    std::vector<uint8_t> good = image_test::Encode(Disk(kNormal));
    std::vector<uint8_t> damaged = good;
    // Overwriting the first byte breaks the "BM" signature that every BMP file begins with.
    damaged[0] = 'X';
    // 60 bytes keep only the start of the file, cutting off the picture data.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + 60);
    image_test::Bmp wide = image_test::Plain(65536, 1, 24, kNormal);
    image_test::Bmp zero = image_test::Plain(0, 0, 24, kNormal);
    image_test::Bmp mono = image_test::Plain(24, 24, 1, 1);
    mono.palette = {0xFF00FF, 0x2040C0};
    // A folder named exactly like the normal picture, so opening that path finds a directory
    // instead of a file.
    std::filesystem::create_directories(image_test::Folder() + "/folderN.BMP");
    struct Case {
        const char* what;
        std::string stem;
        bool normal_loads;
    } cases[] = {
        {"damaged", "damaged", false},     {"truncated", "truncated", false},
        {"zero size", "zero", false},      {"65536 wide", "wide", true},
        {"one bit a pixel", "mono", true}, {"looks of different sizes", "sizes", true},
        {"a folder", "folder", false},     {"a 300-character path", std::string(300, 'x'), false},
    };
    image_test::WriteBytes("damagedN.BMP", damaged);
    image_test::WriteBytes("truncatedN.BMP", truncated);
    image_test::Write("zeroN.BMP", zero);
    image_test::Write("wideN.BMP", wide);
    image_test::Write("monoN.BMP", mono);
    UsePictures("sizes", Disk(kNormal), Disk(kHover, 40), Disk(kPressed, 8));
    for (const Case& c : cases) {
        const auto before = qv::testing::CountLiveObjects();
        BMPTYPE = image_test::Folder() + "/" + c.stem;
        HWND button = MakeButton(10, 30, 41, 40, 20);
        ASSERT_TRUE(button) << c.what;
        RECT r;
        GetWindowRect(button, &r);
        EXPECT_EQ(r.left, 113) << c.what;
        EXPECT_EQ(GetPropA(button, NORMALBMP) != nullptr, c.normal_loads) << c.what;
        // When the normal picture fails, the requested 40 by 20 must stay; when it loads, the size
        // follows the picture and is not checked here.
        if (!c.normal_loads) {
            EXPECT_EQ(r.right - r.left, 40) << c.what;
        }
        // Every look, shown and painted.
        Move(12, 32);
        Button(1, true, 12, 32);
        UpdateWindow(button);
        Button(1, false, 12, 32);
        DestroyWindow(button);
        Pump();
        const auto after = qv::testing::CountLiveObjects();
        EXPECT_EQ(after.dcs, before.dcs) << c.what;
        EXPECT_EQ(after.bitmaps, before.bitmaps) << c.what;
        EXPECT_EQ(after.palettes, before.palettes) << c.what;
        EXPECT_EQ(after.regions, before.regions) << c.what;
    }
}

} // namespace
