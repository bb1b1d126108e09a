// quorvel-explorer-snapshot: runs the explorer headless, moves the pointer
// onto one of its buttons as a user would, and writes what the window
// presented last as a PNG.
//
//   quorvel-explorer-snapshot [--out FILE] [--dir DIR] [--hover N]
//
// N is the button from the left, 1 to 4 (0: none; default 2, the 2D view).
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

int Usage(const char* problem) {
    std::fprintf(stderr,
                 "quorvel-explorer-snapshot: %s\n"
                 "usage: quorvel-explorer-snapshot [--out FILE] [--dir DIR] [--hover N]\n",
                 problem);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string out = "explorer.png", dir;
    int hover = 2;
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
    qv::testing::CapturePresented(true);
    qv::testing::SetPresentHook([&](HWND window) {
        ++presented;
        if (presented == kMoveAfter && hover > 0) {
            const explorer::ButtonPlace& b = explorer::kButtons[hover - 1];
            qv::testing::InjectMouseMove(window, b.x + explorer::kButtonSide / 2,
                                         b.y + explorer::kButtonSide / 2);
        }
        qv::testing::LastPresented(window, image);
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
