// The menu bar of a top-level window: what SetMenu refuses, a menu going
// with its window, the titles' rectangles in the band above the client
// area, and default processing turning a click on the bar and the menu
// keys into WM_SYSCOMMAND.
#include "conformance.h"

#include <vector>

namespace {

constexpr DWORD kCaptioned = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// The WM_SYSCOMMANDs sent, kept from default processing: what they would
// do (track the menu) is not checked here.
struct Command {
    WPARAM wp;
    LPARAM lp;
};
std::vector<Command> commands;

// Window procedure of the test class: every WM_SYSCOMMAND is recorded and answered with 0, so
// default processing never acts on it, while all other messages get default processing.
LRESULT CALLBACK Recording(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_SYSCOMMAND) {
        commands.push_back({wparam, lparam});
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

// Bar order: position 0 is the "File" drop-down holding Open (10), and position 1 is the "Help"
// item (20).
HMENU Bar() {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 10, "&Open");
    AppendMenuA(bar, MF_POPUP, UINT_PTR(file), "&File");
    AppendMenuA(bar, MF_STRING, 20, "&Help");
    return bar;
}

HWND Window(HMENU menu) {
    return CreateWindowExA(0, "ConformanceMenuBar", "bar", kCaptioned, 100, 100, 400, 300, nullptr,
                           menu, conformance::Instance(), nullptr);
}

POINT ClientOrigin(HWND window) {
    POINT p{0, 0};
    ClientToScreen(window, &p);
    return p;
}

void SetMenuRefusesWhatIsNotABar() {
    std::printf("  SetMenu's refusals\n");
    HWND top = Window(nullptr);
    HWND child = CreateWindowExA(0, "ConformanceMenuBar", "child", WS_CHILD, 0, 0, 10, 10, top,
                                 nullptr, conformance::Instance(), nullptr);
    HMENU menu = Bar();
    // A WS_CHILD window cannot carry a menu bar, so SetMenu refuses it and the menu stays unowned.
    CHECK(!SetMenu(child, menu));
    // A handle made and then destroyed, so it names no menu at all.
    HMENU gone = CreateMenu();
    DestroyMenu(gone);
    SetLastError(0);
    CHECK(!SetMenu(top, gone));
    CHECK_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    SetLastError(0);
    // Creating a window with the destroyed menu fails with the same error as SetMenu.
    CHECK(Window(gone) == nullptr);
    CHECK_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    // Taking the menu away with nullptr succeeds, and DrawMenuBar still succeeds on the window
    // left with no bar.
    CHECK(SetMenu(top, nullptr));
    CHECK(DrawMenuBar(top));
    DestroyWindow(top);
    CHECK(IsMenu(menu)); // never set: not the window's to destroy
    DestroyMenu(menu);
}

void OneMenuOnTwoWindows() {
    std::printf("  one menu on two windows\n");
    HMENU menu = Bar();
    HMENU file = GetSubMenu(menu, 0);
    HWND first = Window(menu);
    HWND second = Window(nullptr);
    CHECK(SetMenu(second, menu));
    CHECK(GetMenu(first) == menu);
    CHECK(GetMenu(second) == menu);
    // Destroying the first window destroys the shared menu and its drop-down, although the second
    // window still names it.
    DestroyWindow(first);
    CHECK(!IsMenu(menu));
    CHECK(!IsMenu(file));
    // GetMenu still hands back the handle that is now gone.
    CHECK(GetMenu(second) == menu);
    // The second window's menu is cleared, so it no longer names the destroyed menu when it is
    // destroyed.
    CHECK(SetMenu(second, nullptr));
    DestroyWindow(second);
}

void TitlesLieSideBySideInTheBand() {
    std::printf("  the titles' rectangles\n");
    HMENU menu = Bar();
    HWND window = Window(menu);
    const POINT origin = ClientOrigin(window);
    RECT file{}, help{};
    CHECK(GetMenuItemRect(window, menu, 0, &file));
    CHECK(GetMenuItemRect(window, menu, 1, &help));
    std::printf("    client top %ld; File (%ld, %ld)-(%ld, %ld), Help from %ld\n", long(origin.y),
                long(file.left), long(file.top), long(file.right), long(file.bottom),
                long(help.left));
    // File's title must lie in the band one SM_CYMENU high that ends at the client area's top
    // edge.
    CHECK(file.top >= origin.y - GetSystemMetrics(SM_CYMENU));
    CHECK(file.bottom <= origin.y);
    CHECK(file.left >= origin.x);
    CHECK(file.right > file.left);
    // Help's title begins exactly where File's title ends, with no gap between them.
    CHECK_EQ(help.left, file.right);
    // The middle of File's rectangle, in screen coordinates as WM_NCHITTEST expects, must hit
    // HTMENU.
    const POINT in_file{(file.left + file.right) / 2, (file.top + file.bottom) / 2};
    CHECK_EQ(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(in_file.x, in_file.y)), HTMENU);
    DestroyWindow(window);
}

// Default processing of the bar's click and of the menu keys, fed to
// DefWindowProcA as the message loop would dispatch them.
void ClicksAndKeysBecomeSystemCommands() {
    std::printf("  into menu mode\n");
    HWND window = Window(Bar());
    // In key messages, bit 29 marks Alt held, bits 30 and 31 mark a key already down and being
    // released, and the "| 1" in the cases is a repeat count of 1.
    const LPARAM alt = LPARAM(1) << 29, up = (LPARAM(1) << 30) | (LPARAM(1) << 31);
    // The click's point is expected back unchanged as the SC_MOUSEMENU lParam.
    const LPARAM point = MAKELPARAM(120, 130);
    struct Step {
        UINT message;
        WPARAM wp;
        LPARAM lp;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        bool sends;
        WPARAM command;
        LPARAM lp;
    } cases[] = {
        {"click on the bar", {{WM_NCLBUTTONDOWN, HTMENU, point}}, true, SC_MOUSEMENU, point},
        {"Alt alone",
         {{WM_SYSKEYDOWN, VK_MENU, alt | 1}, {WM_SYSKEYUP, VK_MENU, up | 1}},
         true,
         SC_KEYMENU,
         0},
        {"F10 pressed", {{WM_SYSKEYDOWN, VK_F10, 1}}, false, 0, 0},
        {"F10 released", {{WM_KEYUP, VK_F10, up | 1}}, true, SC_KEYMENU, 0},
        {"Alt with Shift between",
         {{WM_SYSKEYDOWN, VK_MENU, alt | 1},
          {WM_SYSKEYDOWN, VK_SHIFT, alt | 1},
          {WM_SYSKEYUP, VK_SHIFT, alt | up | 1},
          {WM_SYSKEYUP, VK_MENU, up | 1}},
         false,
         0,
         0},
        {"Alt+F's character", {{WM_SYSCHAR, 'f', alt | 1}}, true, SC_KEYMENU, 'f'},
    };
    for (const Case& c : cases) {
        commands.clear();
        for (const Step& s : c.steps)
            DefWindowProcA(window, s.message, s.wp, s.lp);
        std::printf("    %s: %d command(s)", c.what, int(commands.size()));
        for (const Command& got : commands)
            std::printf(" 0x%04lX %ld", (unsigned long)got.wp, long(got.lp));
        std::printf("\n");
        // Each case expects exactly one command, or none when sends is false.
        CHECK_EQ(commands.size(), c.sends ? 1 : 0);
        // The emptiness test keeps a failed count check from indexing an empty vector.
        if (c.sends && !commands.empty()) {
            // The low four bits of a WM_SYSCOMMAND wParam are used internally by the system, so
            // only the upper bits are compared.
            CHECK_EQ(commands[0].wp & 0xFFF0, c.command);
            CHECK_EQ(commands[0].lp, c.lp);
        }
    }
    DestroyWindow(window);
}

} // namespace

int main() {
    // Without the registered class no window can be made, so main gives up at once.
    if (!conformance::RegisterTestClass("ConformanceMenuBar", Recording)) return 1;
    SetMenuRefusesWhatIsNotABar();
    OneMenuOnTwoWindows();
    TitlesLieSideBySideInTheBand();
    ClicksAndKeysBecomeSystemCommands();
    return conformance::Report("menu_bar");
}
