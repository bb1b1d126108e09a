// Save picture: the frame as drawn, written as a PNG beside the program
// under a new name each time and named in the status bar; a write that
// fails is reported there, leaves no file and does not stop the program.
#include "explorer_run.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace {

using namespace explorer_run;

constexpr const char* kSaved = "Picture saved as ";
constexpr const char* kNotSaved = "Picture not saved as ";

// The path a notice names, up to the ": " of a reason; empty when the
// text is not of that kind.
std::string PathIn(const std::string& notice, const std::string& kind) {
    if (notice.rfind(kind, 0) != 0) return {};
    const std::string rest = notice.substr(kind.size());
    return rest.substr(0, rest.find(": "));
}

bool Decode(const std::string& path, Image& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) != 0;
}

bool Exists(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

// One run, so that no other test writes pictures into the same folder
// meanwhile: a save that cannot be written first, then two that can.
TEST(ExplorerSave, AFailedWriteLeavesNoFileAndEachSaveWritesTheFrameAsANewPng) {
    // A file size limit makes every write past 4 KiB fail (EFBIG) even for
    // root; the signal it would raise is ignored, as the write's error is
    // what the program sees.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit unlimited = limit;
    limit.rlim_cur = 4096;

    Script run;
    std::string failed, first, second;
    bool left = true;
    run.actions[3] = [&](HWND w) {
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        PostCommand(w, explorer::kSavePicture);
    };
    run.actions[6] = [&](HWND) {
        setrlimit(RLIMIT_FSIZE, &unlimited);
        failed = StatusText(1);
        const std::string path = PathIn(failed, kNotSaved);
        left = !path.empty() && Exists(path);
    };
    run.actions[7] = [](HWND w) { PostCommand(w, explorer::kSavePicture); };
    run.actions[10] = [&](HWND) { first = StatusText(1); };
    run.actions[11] = [](HWND w) { PostCommand(w, explorer::kSavePicture); };
    run.actions[14] = [&](HWND) { second = StatusText(1); };
    run.keep = {16};
    run.frames = 16;
    run.Go();
    setrlimit(RLIMIT_FSIZE, &unlimited);
    EXPECT_EQ(run.status, 0);

    // The failure is told with the file's name and the system's reason, and
    // what was written of the file is gone.
    ASSERT_FALSE(PathIn(failed, kNotSaved).empty()) << failed;
    EXPECT_NE(failed.find(": "), std::string::npos) << "no reason given: " << failed;
    EXPECT_FALSE(left) << "a cut-short picture was left";

    const std::string a = PathIn(first, kSaved), b = PathIn(second, kSaved);
    ASSERT_FALSE(a.empty()) << first;
    ASSERT_FALSE(b.empty()) << second;
    EXPECT_NE(a, b) << "the second picture replaced the first";
    char program[4096] = {};
    GetModuleFileNameA(nullptr, program, sizeof program);
    const std::string folder(program, std::string(program).rfind('/') + 1);
    EXPECT_EQ(a.substr(0, folder.size()), folder);

    // The picture is the client area's GL frame: what the window presented,
    // apart from the children drawn over it. Both are laid bottom-left on
    // bottom-left (where GL anchors the viewport); the rows compared lie
    // between the buttons and the status bar.
    const Image& shown = run.kept[16];
    for (const std::string& path : {a, b}) {
        SCOPED_TRACE(path);
        Image saved;
        ASSERT_TRUE(Decode(path, saved));
        EXPECT_GT(saved.width, 700);
        EXPECT_GT(saved.height, 500);
        ASSERT_LE(saved.width, shown.width);
        ASSERT_LE(saved.height, shown.height);
        int differing = 0;
        for (int y = 60; y < saved.height - 30; ++y) {
            const int sy = y + shown.height - saved.height;
            for (int x = 0; x < saved.width; ++x)
                for (int c = 0; c < 3; ++c)
                    differing +=
                        saved.rgba[(size_t(y) * size_t(saved.width) + size_t(x)) * 4 + size_t(c)] !=
                        shown.rgba[(size_t(sy) * size_t(shown.width) + size_t(x)) * 4 + size_t(c)];
        }
        EXPECT_EQ(differing, 0);
        std::remove(path.c_str());
    }
}

} // namespace
