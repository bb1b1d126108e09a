// The explorer's menus: the bar's structure and starting marks, commands
// from the menus switching the view, and the marks following every way the
// state changes (menu, button, key).
#include "explorer_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace explorer_run;
using explorer::Command;

std::string ItemText(HMENU menu, int position) {
    char text[128] = {};
    GetMenuStringA(menu, UINT(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

// The item's type and state as GetMenuItemInfoA gives them.
MENUITEMINFOA ItemInfo(HMENU menu, UINT command) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID;
    GetMenuItemInfoA(menu, command, FALSE, &info);
    return info;
}

bool Checked(HMENU menu, Command command) {
    return (GetMenuState(menu, UINT(command), MF_BYCOMMAND) & MF_CHECKED) != 0;
}

// The marks of the four state commands, as a word: the checked ones named.
std::string Marks(HMENU menu) {
    std::string marks;
    if (Checked(menu, explorer::kIsometricView)) marks += "iso ";
    if (Checked(menu, explorer::kFlatView)) marks += "flat ";
    if (Checked(menu, explorer::kLightOn)) marks += "light ";
    if (Checked(menu, explorer::kTwoSidedLight)) marks += "two-sided ";
    return marks;
}

TEST(ExplorerMenu, TheBarHoldsFileViewAndLightWithTheStartingMarks) {
    Script run;
    bool looked = false;
    run.actions[2] = [&](HWND w) {
        looked = true;
        HMENU bar = GetMenu(w);
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(GetMenuItemCount(bar), 3);
        EXPECT_EQ(ItemText(bar, 0), "&File");
        EXPECT_EQ(ItemText(bar, 1), "&View");
        EXPECT_EQ(ItemText(bar, 2), "&Light");
        const struct {
            int title;
            std::vector<UINT> ids;
            std::vector<std::string> texts;
        } drop_downs[] = {
            {0,
             {explorer::kSavePicture, 0, explorer::kExit},
             {"&Save picture\tCtrl+S", "", "E&xit\tEsc"}},
            {1, {explorer::kIsometricView, explorer::kFlatView}, {"&Isometric\t1", "&2D plan\t2"}},
            {2, {explorer::kLightOn, explorer::kTwoSidedLight}, {"&On\tL", "&Two-sided\tT"}},
        };
        for (const auto& d : drop_downs) {
            SCOPED_TRACE(ItemText(bar, d.title));
            HMENU sub = GetSubMenu(bar, d.title);
            ASSERT_NE(sub, nullptr);
            ASSERT_EQ(GetMenuItemCount(sub), int(d.ids.size()));
            for (size_t i = 0; i < d.ids.size(); ++i) {
                EXPECT_EQ(GetMenuItemID(sub, int(i)), d.ids[i]);
                EXPECT_EQ(ItemText(sub, int(i)), d.texts[i]);
                const bool separator = (GetMenuState(sub, UINT(i), MF_BYPOSITION) & MF_SEPARATOR);
                EXPECT_EQ(separator, d.ids[i] == 0) << "item " << i;
            }
        }
        // Isometric is the chosen one of a radio pair; the light is on and
        // one-sided.
        EXPECT_EQ(Marks(bar), "iso light ");
        EXPECT_TRUE(ItemInfo(bar, explorer::kIsometricView).fType & MFT_RADIOCHECK);
        EXPECT_FALSE(ItemInfo(bar, explorer::kLightOn).fType & MFT_RADIOCHECK);
    };
    run.frames = 4;
    run.Go();
    EXPECT_TRUE(looked);
    EXPECT_EQ(run.status, 0);
}

// Each step changes the state one way; the marks are read a few frames
// later, once the pump has taken what the step queued.
TEST(ExplorerMenu, TheMarksFollowMenuCommandsButtonsAndKeys) {
    Script run;
    const struct {
        const char* step;
        std::function<void(Script&, int)> act;
        const char* marks;
    } steps[] = {
        {"the menu's 2D plan",
         [](Script& r, int f) {
             r.actions[f] = [](HWND w) { PostCommand(w, explorer::kFlatView); };
         },
         "flat light "},
        {"the isometric button",
         [](Script& r, int f) { ClickButton(r, f, explorer::kIsometricView); }, "iso light "},
        {"the light button", [](Script& r, int f) { ClickButton(r, f, explorer::kLightOn); },
         "iso "},
        {"the key T",
         [](Script& r, int f) {
             r.actions[f] = [](HWND w) { qv::testing::InjectKey(w, 'T', true); };
             r.actions[f + 2] = [](HWND w) { qv::testing::InjectKey(w, 'T', false); };
         },
         "iso two-sided "},
        {"the key 2",
         [](Script& r, int f) {
             r.actions[f] = [](HWND w) { qv::testing::InjectKey(w, '2', true); };
             r.actions[f + 2] = [](HWND w) { qv::testing::InjectKey(w, '2', false); };
         },
         "flat two-sided "},
        {"the menu's light",
         [](Script& r, int f) {
             r.actions[f] = [](HWND w) { PostCommand(w, explorer::kLightOn); };
         },
         "flat light two-sided "},
    };
    constexpr int kStepFrames = 12;
    std::vector<std::string> seen(std::size(steps));
    for (size_t i = 0; i < std::size(steps); ++i) {
        const int at = 5 + int(i) * kStepFrames;
        steps[i].act(run, at);
        run.actions[at + kStepFrames - 1] = [&seen, i](HWND w) { seen[i] = Marks(GetMenu(w)); };
    }
    run.keep = {4, 5 + kStepFrames - 1};
    run.frames = 5 + int(std::size(steps)) * kStepFrames;
    run.Go();
    EXPECT_EQ(run.status, 0);
    for (size_t i = 0; i < std::size(steps); ++i)
        EXPECT_EQ(seen[i], steps[i].marks) << "after " << steps[i].step;
    // The menu's 2D plan showed the plan: the floor's left edge one column
    // on every row, as the 2D button gives it.
    const Image& flat = run.kept[5 + kStepFrames - 1];
    ASSERT_GT(flat.width, 0);
    for (int y : {150, 300, 450})
        EXPECT_NEAR(LeftEdge(flat, y), 140, 2) << "row " << y;
    EXPECT_NE(run.kept[4].rgba, flat.rgba);
}

// The second item of a drop-down whose top edge is at client row `top`:
// below the menu's 3-pixel edge, past a first item at least 19 pixels high
// (a font's cell and its padding), and well inside the second.
POINT SecondItem(int left, int top) {
    return POINT{left + 24, top + 3 + 19 + 8};
}

void Click(HWND w, POINT at, int button) {
    qv::testing::InjectMouseMove(w, at.x, at.y);
    qv::testing::InjectButton(w, button, true, at.x, at.y);
    qv::testing::InjectButton(w, button, false, at.x, at.y);
}

void Type(HWND w, UINT key, bool down) {
    qv::testing::InjectKey(w, key, down);
}

// A person's clicks and keys, all queued at once: the menu's modal loop
// takes them while the frame loop waits in it. "2D plan" is the second item
// of both the View drop-down and the context menu. I has no key of its own
// in the explorer, so only the menu can make it choose Isometric.
TEST(ExplorerMenu, TheBarByMouseOrKeyboardAndTheContextMenuChooseTheirItems) {
    const struct {
        const char* way;
        explorer::Command from;
        std::function<void(HWND)> choose;
        bool flat;
    } ways[] = {
        {"View, then 2D plan", explorer::kIsometricView,
         [](HWND w) {
             RECT title{};
             ASSERT_TRUE(GetMenuItemRect(w, GetMenu(w), 1, &title));
             POINT corner{title.left, title.bottom};
             ScreenToClient(w, &corner);
             Click(w, POINT{corner.x + 10, corner.y - 8}, 1);
             Click(w, SecondItem(corner.x, corner.y), 1);
         },
         true},
        {"a right click, then 2D plan", explorer::kIsometricView,
         [](HWND w) {
             Click(w, POINT{400, 300}, 3);
             Click(w, SecondItem(400, 300), 1);
         },
         true},
        {"Alt+V, then I", explorer::kFlatView,
         [](HWND w) {
             Type(w, VK_MENU, true);
             Type(w, 'V', true);
             Type(w, 'V', false);
             Type(w, VK_MENU, false);
             Type(w, 'I', true);
             Type(w, 'I', false);
         },
         false},
    };
    Script run;
    std::vector<std::string> marks(std::size(ways));
    for (size_t i = 0; i < std::size(ways); ++i) {
        const int at = 5 + int(i) * 20;
        const explorer::Command from = ways[i].from;
        run.actions[at - 2] = [from](HWND w) { PostCommand(w, from); };
        run.actions[at] = ways[i].choose;
        run.actions[at + 15] = [&marks, i](HWND w) { marks[i] = Marks(GetMenu(w)); };
        run.keep.push_back(at + 15);
    }
    run.frames = 5 + int(std::size(ways)) * 20;
    run.Go();
    EXPECT_EQ(run.status, 0);
    for (size_t i = 0; i < std::size(ways); ++i) {
        SCOPED_TRACE(ways[i].way);
        EXPECT_EQ(marks[i], ways[i].flat ? "flat light " : "iso light ");
        const Image& picture = run.kept[5 + int(i) * 20 + 15];
        ASSERT_GT(picture.width, 0);
        if (ways[i].flat) {
            for (int y : {150, 300, 450})
                EXPECT_NEAR(LeftEdge(picture, y), 140, 2) << "row " << y;
        } else {
            EXPECT_GT(std::abs(LeftEdge(picture, 180) - LeftEdge(picture, 270)), 40);
        }
    }
}

} // namespace
