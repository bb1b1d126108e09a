// quorvel-explorer-snapshot: runs the explorer headless, moves the pointer
// onto one of its buttons or opens one of its menus as a user would, and
// writes what the window presented last (with the menu open) as a PNG.
//
//   quorvel-explorer-snapshot [--out FILE] [--dir DIR] [--hover N] [--menu M]
//
// N is the button from the left, 1 to 4 (0: none; default 2, the 2D view).
// M is the menu bar's title from the left, 1 to 3 (0: none, the default):
// a click opens its drop-down and the pointer rests on its second item.
// Exits with the explorer's own status; 2 for a bad option; 1 when the
// picture could not be written.
#include "explorer.h"
#include "png_file.h"

#include <windows.h>
#include <win32/testing.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The pointer goes onto the button after the first frames; a few frames
// later the button shows its hover look, and Escape ends the run.
constexpr int kMoveAfter = 2, kEscapeAfter = 8;

// While a menu is open the frame loop waits inside the menu's modal loop;
// the window is told when that loop has nothing left to do (WM_ENTERIDLE),
// and by then it has presented the menu over the last frame.
WNDPROC explorer_proc = nullptr;
qv::testing::PresentedImage* menu_picture = nullptr;
bool menu_taken = false;

LRESULT CALLBACK TakeMenuPicture(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_ENTERIDLE && wparam == MSGF_MENU && !menu_taken)
        menu_taken = qv::testing::LastPresented(window, *menu_picture);
    return CallWindowProcA(explorer_proc, window, message, wparam, lparam);
}

// A click on the title opens its drop-down; the pointer then moves onto the
// second item, below the menu's edge and a first item at least 19 pixels
// high.
void OpenMenu(HWND window, int title) {
    RECT r{};
    if (!GetMenuItemRect(window, GetMenu(window), UINT(title - 1), &r)) return;
    POINT corner{r.left, r.bottom};
    ScreenToClient(window, &corner);
    const int x = corner.x + 10, y = corner.y - 8;
    explorer_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TakeMenuPicture)));
    qv::testing::InjectMouseMove(window, x, y);
    qv::testing::InjectButton(window, 1, true, x, y);
    qv::testing::InjectButton(window, 1, false, x, y);
    qv::testing::InjectMouseMove(window, corner.x + 24, corner.y + 3 + 19 + 8);
}

int Usage(const char* problem) {
    std::fprintf(
        stderr,
        "quorvel-explorer-snapshot: %s\n"
        "usage: quorvel-explorer-snapshot [--out FILE] [--dir DIR] [--hover N] [--menu M]\n",
        problem);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string out = "explorer.png", dir;
    int hover = 2, menu = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (i + 1 >= argc) return Usage("every option needs a value");
        const std::string value = argv[++i];
        if (name == "--out" && !value.empty()) {
            out = value;
        } else if (name == "--dir" && !value.empty()) {
            dir = value;
        } else if (name == "--hover" && value.size() == 1 && value[0] >= '0' && value[0] <= '4') {
            hover = value[0] - '0';
        } else if (name == "--menu" && value.size() == 1 && value[0] >= '0' && value[0] <= '3') {
            menu = value[0] - '0';
        } else {
            return Usage(("bad option " + std::string(name) + " " + value).c_str());
        }
    }
    // A relative output name is taken from where the tool was started.
    if (!out.empty() && out[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) out = std::string(cwd) + "/" + out;
    }
    if (!dir.empty() && chdir(dir.c_str()) != 0) return Usage(("no folder " + dir).c_str());
    setenv("QUORVEL_VIDEO", "offscreen", 1);

    int presented = 0;
    qv::testing::PresentedImage image;
    menu_picture = &image;
    qv::testing::CapturePresented(true);
    qv::testing::SetPresentHook([&](HWND window) {
        ++presented;
        if (presented == kMoveAfter && menu > 0) {
            OpenMenu(window, menu);
        } else if (presented == kMoveAfter && hover > 0) {
            const explorer::ButtonPlace& b = explorer::kButtons[hover - 1];
            qv::testing::InjectMouseMove(window, b.x + explorer::kButtonSide / 2,
                                         b.y + explorer::kButtonSide / 2);
        }
        if (!menu_taken) qv::testing::LastPresented(window, image);
        if (presented == kEscapeAfter) qv::testing::InjectKey(window, VK_ESCAPE, true);
    });
    const int status = RunExplorer();
    qv::testing::SetPresentHook({});

    std::FILE* file = std::fopen(out.c_str(), "wb");
    std::string error = file ? "" : "cannot open " + out;
    bool written = file && snapshot::WritePng(file, image.width, image.height, image.rgba, error);
    if (file) written = std::fclose(file) == 0 && written;
    if (!written) {
        std::fprintf(stderr, "quorvel-explorer-snapshot: %s\n", error.c_str());
        return 1;
    }
    std::printf("wrote %s (%dx%d)\n", out.c_str(), image.width, image.height);
    return status;
}
